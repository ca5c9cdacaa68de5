// The layout of the declaration window at its opening size and below it: the debt grid in the room
// of its tab, its scroll bars and the wheel; the keys that press its buttons and turn its tabs.

#include "support/Anfitrion.h"

#include "declaration/ui/Controles.h"
#include "declaration/ui/Frm0728.h"
#include "declaration/ui/VentanasDeclaracion.h"

#include "platform/ui/Keyboard.h"
#include "platform/ui/TabControl.h"
#include "support/DeclaranteDemo.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

namespace {

class DisposicionTest : public VentanaPrueba {
protected:
    std::unique_ptr<Frm0728> deuda()
    {
        estado.iOperacion = Operacion::Modifica;
        estado.sRucDeclarante = kRuc;
        auto w = abre();
        w->show();
        w->tab0743()->forceTab(ctl::kDeuda);
        asienta();
        return w;
    }
    static void asienta()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
        }
    }
    // Whether the widget shows whole inside the debt grid's view.
    static bool seVe(Frm0728& w, const QWidget* hijo)
    {
        QWidget* vista = w.findChild<QWidget*>(ctl::kVistaDeuda);
        const QRect r(hijo->mapTo(vista, QPoint(0, 0)), hijo->size());
        return hijo->isVisible() && vista->rect().contains(r);
    }
    // The window as small as the original one (its other tabs would keep it larger).
    static void encoge(Frm0728& w)
    {
        w.layout()->setSizeConstraint(QLayout::SetNoConstraint);
        w.setMinimumSize(0, 0);
        w.resize(Tw(9615), Tw(6825));
        asienta();
    }
    static QScrollBar* barra(Frm0728& w, ctl::Nombre nombre) { return static_cast<QScrollBar*>(w.Control(nombre)); }
    // One notch of the wheel over a box of the grid.
    static void rueda(QWidget* sobre, QPoint giro, Qt::KeyboardModifiers teclas = Qt::NoModifier)
    {
        const QPointF punto(sobre->width() / 2.0, sobre->height() / 2.0);
        QWheelEvent e(punto, sobre->mapToGlobal(punto), QPoint(), giro, Qt::NoButton, teclas, Qt::NoScrollPhase, false);
        // As from the mouse: passed on to the parents of a box that leaves it.
        QSpontaneKeyEvent::setSpontaneous(&e);
        qApp->notify(sobre, &e);
        asienta();
    }
};

TEST_F(DisposicionTest, ThePaymentMethodIsOnTheDebtTabItsMessagesName)
{
    auto w = deuda();
    QWidget* pago = w->Control(ctl::kFormaDePago);
    ASSERT_TRUE(pago);
    // The consistency messages say "(dato ubicado en el rubro Determinación de la Deuda)".
    // (The caption may be wrapped onto two lines.)
    EXPECT_EQ(w->tab0743()->tabText(ctl::kDeuda).replace(QLatin1Char('\n'), QLatin1Char(' ')),
              QStringLiteral("Determinación de la Deuda"));
    QWidget* pagina = w->tab0743()->currentWidget();
    EXPECT_TRUE(pagina->isAncestorOf(pago));
    EXPECT_TRUE(pago->isVisible());
    EXPECT_TRUE(pagina->rect().contains(QRect(pago->mapTo(pagina, QPoint(0, 0)), pago->size())));
    w->tab0743()->forceTab(ctl::kIdentificacion);
    asienta();
    EXPECT_FALSE(pago->isVisible());
}

TEST_F(DisposicionTest, DebtGridShowsWholeInItsTabAtTheOpeningSize)
{
    auto w = deuda();
    QWidget* pagina = w->tab0743()->currentWidget();
    QWidget* vista = w->findChild<QWidget*>(ctl::kVistaDeuda);
    ASSERT_TRUE(vista);
    EXPECT_TRUE(pagina->rect().contains(QRect(vista->mapTo(pagina, QPoint(0, 0)), vista->size())));
    // Every box of the three columns and every row label, the amounts to pay included.
    const QWidget* detalle = w->Control(ctl::kFraDetalle);
    int cajas = 0;
    for (const QLineEdit* caja : detalle->findChildren<QLineEdit*>()) {
        if (caja->isHidden())
            continue;
        ++cajas;
        EXPECT_TRUE(seVe(*w, caja)) << caja->objectName().toStdString();
    }
    EXPECT_GE(cajas, 35);
    for (int n : {166, 366, 168, 120, 146})
        EXPECT_TRUE(seVe(*w, w->TxtValor(n))) << n;
    for (const QLabel* l : w->Control(ctl::kFraEtiquetas)->findChildren<QLabel*>()) {
        EXPECT_TRUE(seVe(*w, l)) << l->text().toStdString();
        EXPECT_LE(l->sizeHint().width(), l->width()) << l->text().toStdString();
    }
    // Nothing to page: the bars are not shown.
    EXPECT_FALSE(barra(*w, ctl::kHScroll1)->isVisible());
    EXPECT_FALSE(barra(*w, ctl::kHsDeuda)->isVisible());
    // Each column under its heading.
    QList<QLabel*> titulos;
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->isVisible() && l->text().startsWith(QStringLiteral("Rentas de ")) && l->wordWrap())
            titulos << l;
    ASSERT_EQ(titulos.size(), 3);
    for (int n : {153, 357, 120}) {
        const int x = w->TxtValor(n)->mapTo(w.get(), QPoint(w->TxtValor(n)->width() / 2, 0)).x();
        int bajo = 0;
        for (QLabel* t : titulos) {
            const int izquierda = t->mapTo(w.get(), QPoint(0, 0)).x();
            if (x > izquierda && x < izquierda + t->width())
                ++bajo;
        }
        EXPECT_EQ(bajo, 1) << n;
    }
}

TEST_F(DisposicionTest, DebtGridPagesWithItsBarsAndTheWheelWhenTheViewIsSmaller)
{
    auto w = deuda();
    const QSize apertura = w->size();
    encoge(*w);
    QScrollBar* filas = barra(*w, ctl::kHsDeuda);
    QScrollBar* columnas = barra(*w, ctl::kHScroll1);
    ASSERT_TRUE(filas->isVisible());
    ASSERT_TRUE(columnas->isVisible());
    EXPECT_FALSE(seVe(*w, w->TxtValor(166)));
    EXPECT_FALSE(seVe(*w, w->TxtValor(120)));

    // The wheel over a box turns the row bar a step a notch; at the bottom the last row shows.
    rueda(w->TxtValor(153), QPoint(0, -120));
    EXPECT_EQ(filas->value(), 2);
    EXPECT_EQ(w->modelo().control(ctl::kFraDetalle).top, -2645);
    rueda(w->TxtValor(153), QPoint(0, -240));
    EXPECT_EQ(filas->value(), 3);
    EXPECT_TRUE(seVe(*w, w->TxtValor(166)));
    EXPECT_TRUE(seVe(*w, w->Control(ctl::kLblPagosPrevios)));
    rueda(w->TxtValor(166), QPoint(0, 120));
    EXPECT_EQ(filas->value(), 2);

    // Sideways (or with Shift) it pages the columns: the work-income column shows.
    rueda(w->TxtValor(166), QPoint(0, 120));
    EXPECT_EQ(filas->value(), 1);
    const int antes = w->Control(ctl::kFraDetalle)->x();
    rueda(w->TxtValor(153), QPoint(0, -120), Qt::ShiftModifier);
    EXPECT_EQ(columnas->value(), 1);
    EXPECT_EQ(w->Caption(ctl::Elemento(ctl::kLabel3, 1)), QStringLiteral("Rentas de Trabajo y/o Fuente Extranjera"));
    EXPECT_EQ(w->Control(ctl::kFraDetalle)->x(), antes - (w->TxtValor(357)->x() - w->TxtValor(153)->x()));
    EXPECT_TRUE(seVe(*w, w->TxtValor(120)));
    rueda(w->TxtValor(120), QPoint(120, 0));
    EXPECT_EQ(columnas->value(), 0);
    EXPECT_EQ(w->Caption(ctl::Elemento(ctl::kLabel3, 0)), QStringLiteral("Rentas de Capital - Primera Categoría"));

    // Back at the opening size the whole grid shows again from its start.
    columnas->setValue(1);
    filas->setValue(3);
    w->resize(apertura);
    asienta();
    EXPECT_FALSE(filas->isVisible());
    EXPECT_EQ(filas->value(), 1);
    EXPECT_EQ(columnas->value(), 0);
    EXPECT_EQ(w->modelo().control(ctl::kFraDetalle).left, 5400);
    EXPECT_TRUE(seVe(*w, w->TxtValor(166)));
    EXPECT_TRUE(seVe(*w, w->TxtValor(153)));
}

TEST_F(DisposicionTest, DebtRowLabelsStayWholeAtEveryRowPosition)
{
    auto w = deuda();
    encoge(*w);
    for (int posicion : {2, 1, 3, 1}) {
        barra(*w, ctl::kHsDeuda)->setValue(posicion);
        asienta();
        for (ctl::Nombre nombre : {ctl::kLblRetenciones, ctl::kLblPagosPrevios, ctl::kLblCreditos}) {
            auto* l = static_cast<QLabel*>(w->Control(nombre));
            EXPECT_FALSE(l->isHidden()) << nombre.texto().toStdString() << " at " << posicion;
            EXPECT_LE(l->sizeHint().width(), l->width()) << nombre.texto().toStdString() << " at " << posicion;
        }
        EXPECT_EQ(w->Caption(ctl::kLblCreditos), QStringLiteral("Créditos con derecho a devolución"));
    }
}

TEST_F(DisposicionTest, EnterPressesTheFocusedButtonAndCtrlTabTurnsTheTabsThroughTheIdentificationCheck)
{
    ui::installKeyboardConventions();
    int validaciones = 0;
    RegistraVentanaDeclaracion(QString::fromLatin1(ventanas::kConsist), [&](const PedidoVentana&) { ++validaciones; });
    estado.iOperacion = Operacion::Nueva;
    auto w = abre();
    w->show();
    QApplication::setActiveWindow(w.get());
    auto* validar = static_cast<QPushButton*>(w->Control(ctl::Elemento(ctl::kCmdGeneral, ctl::kValidar)));
    validar->setFocus();
    QTest::keyClick(validar, Qt::Key_Return);
    EXPECT_EQ(validaciones, 1);
    QuitaVentanaDeclaracion(QString::fromLatin1(ventanas::kConsist));

    // No declarant chosen: the identification check keeps the first tab in front.
    mensajes.shown.clear();
    QTest::keyClick(validar, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(w->tab0743()->currentIndex(), ctl::kIdentificacion);
    EXPECT_TRUE(mostro(QStringLiteral("Debe seleccionar un declarante"))) << textos().join('\n').toStdString();

    // Answered: Ctrl+Tab and Ctrl+Shift+Tab go to the next and the previous tab.
    QComboBox* ruc = w->CmbRuc();
    ruc->setCurrentIndex(ruc->findText(kRuc, Qt::MatchStartsWith));
    w->CmbRuc_Click();
    Frm0728Modelo& m = w->modelo();
    for (int i = ctl::kConceptoPrimera; i <= ctl::kConceptoSegunda; ++i)
        m.setChkConcepto(i, 1);
    m.setOpcion(ctl::kOptRectifica, ctl::kNo);
    m.setOpcion(ctl::kOptSom, ctl::kNo);
    validar->setFocus();
    QTest::keyClick(validar, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(w->tab0743()->currentIndex(), ctl::kPrimera) << textos().join('\n').toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w->tab0743()->currentIndex(), ctl::kIdentificacion);
}

} // namespace
