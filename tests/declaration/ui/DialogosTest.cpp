#include "support/Anfitrion.h"

#include "declaration/model/ControlesVentana.h"
#include "declaration/ui/Controles.h"
#include "declaration/ui/DialogoMontos.h"
#include "declaration/ui/Dialogos.h"
#include "declaration/ui/Frm0728.h"
#include "declaration/ui/VentanasDeclaracion.h"

#include "shell/AppState.h"

#include "support/Database.h"

#include "platform/db/Database.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/TabControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

class DialogosTest : public VentanaPrueba {
protected:
    void SetUp() override
    {
        VentanaPrueba::SetUp();
        estado.sRucDeclarante = QStringLiteral("10123456781");
        estado.iOperacion = Operacion::Modifica;
        w = abre();
    }
    void TearDown() override
    {
        w.reset();
        VentanaPrueba::TearDown();
    }
    std::unique_ptr<Frm0728> w;
};

TEST_F(DialogosTest, HintCaption)
{
    EXPECT_EQ(Dialog_Inicial::Titulo(QStringLiteral("2012")),
              QStringLiteral(" 744 Renta Anual 2012 Persona Natural - Otras Rentas - v 1.0 "));
}

TEST_F(DialogosTest, AmountsShowBareDigitsWhileEditedAndSeparatorsAfter)
{
    frmFicta f(*w, w.get());
    Teclea(f.TxtMonto(0), QStringLiteral("12a34567"));
    EXPECT_EQ(f.TxtMonto(0)->text(), QStringLiteral("1234567"));
    f.TxtMonto_LostFocus(0);
    EXPECT_EQ(f.TxtMonto(0)->text(), QStringLiteral("1,234,567"));
    f.TxtMonto_GotFocus(0);
    EXPECT_EQ(f.TxtMonto(0)->text(), QStringLiteral("1234567"));
    EXPECT_EQ(f.TxtMonto(0)->limit(), 10);
}

TEST_F(DialogosTest, ImputedRentRefusesAZeroTotalAndAcceptsEmpty)
{
    {
        frmFicta f(*w, w.get());
        f.TxtMonto(0)->setText(QStringLiteral("0"));
        EXPECT_EQ(f.TxtTotal()->text(), QStringLiteral("0"));
        f.CmdGrabar_Click();
        EXPECT_TRUE(mostro(QStringLiteral("El valor total debe ser mayor a cero")));
        EXPECT_TRUE(w->TxtValor(557)->text().isEmpty());
        EXPECT_EQ(mensajes.shown.last().title, QStringLiteral("Detalle Casilla 102"));
    }
    w->PonTexto(557, QStringLiteral("500"));
    w->PonTexto(102, QStringLiteral("500"));
    frmFicta f(*w, w.get());
    f.TxtMonto(0)->setText(QString());
    EXPECT_TRUE(f.TxtTotal()->text().isEmpty());
    f.CmdGrabar_Click();
    EXPECT_TRUE(w->TxtValor(102)->text().isEmpty());
}

// The previous-year balance of boxes 125 and 156: the balance less what was applied in the two
// years after it; a negative total is refused and the box keeps its amount.
struct CasoSaldoAnterior {
    const char* nombre;
    int casilla;
    QStringList montos;
    const char* total;
    bool acepta;
    QList<int> cajas;
};

void PrintTo(const CasoSaldoAnterior& c, std::ostream* os) { *os << c.nombre; }

class PreviousYearBalanceTest : public DialogosTest, public ::testing::WithParamInterface<CasoSaldoAnterior> {};

TEST_P(PreviousYearBalanceTest, TotalsAndRefusesANegativeOne)
{
    const CasoSaldoAnterior& c = GetParam();
    const QString casilla = QString::number(c.casilla);
    w->PonTexto(c.casilla, QStringLiteral("9"));
    frmEjercicioAnt f(*w, w.get(), casilla);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Detalle de la casilla ") + casilla);
    EXPECT_EQ(f.findChild<QLabel*>(ctl::kLblNumero.en(0))->text(), QString::number(c.cajas[0]));
    for (int i = 0; i < 3; ++i)
        f.TxtMonto(i)->setText(c.montos[i]);
    EXPECT_EQ(f.TxtTotal()->text(), QString::fromLatin1(c.total));
    mensajes.shown.clear();
    f.CmdGrabar_Click();
    if (c.acepta) {
        EXPECT_EQ(w->Texto(c.casilla), QString::fromLatin1(c.total));
        EXPECT_EQ(w->Texto(c.cajas[0]), c.montos[0]);
    } else {
        EXPECT_TRUE(mostro(QStringLiteral("El total no puede ser menor a cero.")));
        EXPECT_EQ(w->Texto(c.casilla), QStringLiteral("9"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    DialogosTest, PreviousYearBalanceTest,
    ::testing::Values(CasoSaldoAnterior{"PartlyApplied", 125, {"1000", "300", "200"}, "500", true, {563, 564, 565}},
                      CasoSaldoAnterior{"OverApplied", 156, {"100", "300", ""}, "(200)", false, {368, 369, 370}},
                      CasoSaldoAnterior{"NotApplied", 125, {"700", "", ""}, "700", true, {563, 564, 565}},
                      CasoSaldoAnterior{"Empty", 156, {"", "", ""}, "", true, {368, 369, 370}}),
    [](const ::testing::TestParamInfo<CasoSaldoAnterior>& i) { return std::string(i.param.nombre); });

TEST_F(DialogosTest, ExemptIncomeCancelKeepsTypedRowsButTakesTheNormTotal)
{
    RegistraVentanaDeclaracion(QString::fromLatin1(ventanas::kNorma), [](const PedidoVentana& p) {
        p.ventana->PonTexto(p.sCasilla.toInt(), QStringLiteral("300"));
    });
    w->PonTexto(116, QStringLiteral("1,000"));
    {
        FrmExoneradas f(*w, w.get());
        Teclea(f.TxtMonto(0), QStringLiteral("700"));
        EXPECT_EQ(f.TxtTotal()->text(), QStringLiteral("700"));
        Teclea(f.TxtMonto(4), QStringLiteral("5")); // opens the norm register; the digit is not typed
        EXPECT_EQ(f.TxtMonto(4)->text(), QStringLiteral("300"));
        EXPECT_EQ(f.TxtTotal()->text(), QStringLiteral("1,000"));
        f.cmdCancelar_Click();
    }
    EXPECT_TRUE(w->Texto(535).isEmpty());
    EXPECT_EQ(w->Texto(386), QStringLiteral("300"));
    EXPECT_EQ(w->Texto(200), QStringLiteral("300"));
    EXPECT_EQ(w->Texto(518), QStringLiteral("1,300"));
    EXPECT_EQ(w->modelo().maxLength(200), 15);
    QuitaVentanaDeclaracion(QString::fromLatin1(ventanas::kNorma));
}

// The exempt breakdown keeps its capital-gains row hidden, caption and amount, and shows the others.
TEST_F(DialogosTest, TheExemptBreakdownHidesItsCapitalGainsRow)
{
    FrmExoneradas f(*w, w.get());
    f.show();
    int vistas = 0;
    for (const QLabel* l : f.findChildren<QLabel*>()) {
        if (l->text() == QStringLiteral("d) Ganancias de capital"))
            EXPECT_FALSE(l->isVisible());
        else if (l->text() == QStringLiteral("d) Otras rentas exoneradas") && l->isVisible())
            ++vistas;
    }
    EXPECT_EQ(vistas, 1);
    EXPECT_FALSE(f.TxtMonto(3)->isVisible());
    EXPECT_TRUE(f.TxtMonto(4)->isVisible());
}

// Escape in a breakdown is its cancel button: the norm total that came back is summed into box 200.
TEST_F(DialogosTest, EscapeClosesTheExemptBreakdownAsItsCancelButton)
{
    RegistraVentanaDeclaracion(QString::fromLatin1(ventanas::kNorma), [](const PedidoVentana& p) {
        p.ventana->PonTexto(p.sCasilla.toInt(), QStringLiteral("300"));
    });
    {
        FrmExoneradas f(*w, w.get());
        Teclea(f.TxtMonto(0), QStringLiteral("700"));
        QTest::keyClick(f.TxtMonto(4), Qt::Key_Return);
        QTest::keyClick(f.TxtMonto(0), Qt::Key_Escape);
        EXPECT_EQ(f.result(), int(QDialog::Accepted)); // closed the way the button closes it
    }
    EXPECT_TRUE(w->Texto(535).isEmpty());
    EXPECT_EQ(w->Texto(200), QStringLiteral("300"));
    EXPECT_EQ(w->Texto(518), QStringLiteral("300"));
    QuitaVentanaDeclaracion(QString::fromLatin1(ventanas::kNorma));
}

// A total counts only amounts the rule takes: a text refused for its comma adds nothing, never the
// number its digits would make.
TEST_F(DialogosTest, TotalsLeaveOutAnAmountRefusedForItsComma)
{
    frmFicta f(*w, w.get());
    f.show();
    Teclea(f.TxtMonto(0), QStringLiteral("1000"));
    Teclea(f.TxtMonto(1), QStringLiteral("2,50"));
    EXPECT_EQ(f.TxtMonto(1)->text(), QStringLiteral("2,50"));
    EXPECT_EQ(f.TxtTotal()->text(), QStringLiteral("1,000"));
    Teclea(f.TxtMonto(1), QStringLiteral("0"));
    EXPECT_EQ(f.TxtTotal()->text(), QStringLiteral("3,500"));
}

// Cancelar leaves without saving: a refused comma is discarded, not refused again, and the
// declaration keeps what it had.
TEST_F(DialogosTest, CancelLeavesARefusedCommaBehind)
{
    frmEjercicioAnt f(*w, w.get(), QStringLiteral("156"));
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::mouseClick(f.TxtMonto(0), Qt::LeftButton);
    QTest::keyClicks(f.TxtMonto(0), QStringLiteral("1,50"));
    mensajes.clear();
    auto* cancelar = f.findChild<QPushButton*>(QString(ctl::kCmdCancelar));
    ASSERT_NE(cancelar, nullptr);
    QTest::mouseClick(cancelar, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(mensajes.shown.isEmpty()) << textos().join('\n').toStdString();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(w->Texto(156).isEmpty());
}

TEST_F(DialogosTest, NonTaxableIncomeAcceptWritesItsSevenBoxes)
{
    FrmInafectas f(*w, w.get());
    EXPECT_EQ(FrmInafectas::Abierta(), &f);
    EXPECT_TRUE(f.TxtTotal()->text().isEmpty());
    f.TxtMonto(0)->setText(QStringLiteral("1,000"));
    f.TxtMonto(6)->setText(QStringLiteral("250"));
    EXPECT_EQ(f.TxtTotal()->text(), QStringLiteral("1,250"));
    Teclea(f.TxtMonto(5), QStringLiteral("x9")); // nothing registered: the row stays empty
    EXPECT_TRUE(f.TxtMonto(5)->text().isEmpty());
    f.CmdGrabar_Click();
    EXPECT_EQ(w->Texto(530), QStringLiteral("1,000"));
    EXPECT_EQ(w->Texto(387), QStringLiteral("250"));
    EXPECT_EQ(w->Texto(201), QStringLiteral("1,250"));
    EXPECT_EQ(w->Texto(518), QStringLiteral("1,250"));
}

// A breakdown row keeps ten digits: its widest amount, typed key by key with its separators into the
// row entered by a click, over an empty row and over a stored one, goes whole into its box with
// Aceptar and is stored whole by the declaration's Grabar; one digit more is refused aloud, naming
// the limit, and the row keeps what it had.
TEST_F(DialogosTest, ARowKeepsItsWidestAmountTypedWithSeparatorsAndRefusesOneDigitMore)
{
    struct Caso {
        const char* dialogo;
        std::function<std::unique_ptr<DialogoMontos>()> abre;
        int casilla; // the box of the first row
    };
    const Caso casos[] = {
        {"102", [this] { return std::make_unique<frmFicta>(*w, w.get()); }, 557},
        {"125", [this] { return std::make_unique<frmEjercicioAnt>(*w, w.get(), QStringLiteral("125")); }, 563},
        {"200", [this] { return std::make_unique<FrmExoneradas>(*w, w.get()); }, 535},
        {"201", [this] { return std::make_unique<FrmInafectas>(*w, w.get()); }, 530},
    };
    // A declaration that can be saved: every income type ticked, the identification answered.
    for (int i = 1; i <= 9; ++i)
        if (auto* chk = qobject_cast<QCheckBox*>(w->Control(ctl::kChkConcepto.en(i))); chk && chk->isEnabled() && !chk->isChecked())
            kvtest::ClickBox(chk);
    for (const ctl::Nombre opcion : {ctl::kOptRectifica.en(0), ctl::kOptSom.en(0), ctl::kOptElabora.en(1)})
        kvtest::ClickBox(w->Control(opcion));
    for (const Caso& c : casos) {
        for (const QString& antes : {QString(), QStringLiteral("2,500")}) {
            SCOPED_TRACE(std::string(c.dialogo) + " over \"" + antes.toStdString() + "\"");
            w->PonTexto(c.casilla, antes);
            std::unique_ptr<DialogoMontos> d = c.abre();
            d->show();
            d->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
            CajaFoco* fila = d->TxtMonto(0);
            QTest::mouseClick(fila, Qt::LeftButton, {}, fila->rect().center());
            ASSERT_TRUE(fila->hasFocus());
            mensajes.shown.clear();
            QTest::keyClicks(fila, "9,999,999,999");
            EXPECT_EQ(fila->text(), QStringLiteral("9,999,999,999"));
            EXPECT_TRUE(mensajes.shown.isEmpty()) << textos().join('\n').toStdString();
            QTest::keyClicks(fila, "9");
            EXPECT_EQ(fila->text(), QStringLiteral("9,999,999,999"));
            EXPECT_TRUE(mostro(QStringLiteral("Registre como máximo 10 enteros"))) << textos().join('\n').toStdString();
            QTest::mouseClick(d->findChild<QPushButton*>(ctl::kCmdGrabar), Qt::LeftButton);
            EXPECT_EQ(w->Texto(c.casilla), QStringLiteral("9,999,999,999"));
            w->Cmdgeneral_Click(ctl::kGrabar);
            EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT I_VALOR FROM DET WHERE DOC_ID_D=? AND CASILLA=?"), {estado.sRucDeclarante, QString::number(c.casilla)}).value().toString(),
                      QStringLiteral("9999999999"))
                << textos().join('\n').toStdString();
        }
    }
}

// Stored parts past the range of the exact numbers (two whose sum leaves it, or one beyond it, as
// another program can leave them): the total shows no number (never the limit's text, cut on the left
// into a plausible amount, nor a wrapped one), Aceptar is refused as numeric overflow naming box 102
// and writes nothing into the declaration, and the save that follows stores no wrapped 102, 501, 502
// or 503.
TEST_F(DialogosTest, ImputedRentTotalBeyondTheRangeShowsNoNumberAndIsRefused)
{
    w.reset();
    const QString ruc = QStringLiteral("10123456781");
    grabaDeclaracionNueva(ruc, ctl::kConceptoPrimera);
    const struct {
        QString p557, p558;
    } casos[] = {
        {QString(32, u'9'), QString(32, u'9')}, // inside the range; twice it is not
        {QString(40, u'9'), QStringLiteral("5")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.p557.size());
        ponFilaDet(ruc, 557, c.p557);
        ponFilaDet(ruc, 558, c.p558);
        ponFilaDet(ruc, 102, QStringLiteral("5"));
        const QStringList guardadas = filasDet(ruc);
        auto v = abre();
        v->show();
        v->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(v.get()));
        const QString antes102 = v->Texto(102);

        QString total = QStringLiteral("no abierto");
        QStringList alAceptar;
        bool cerroAlAceptar = true;
        dialogos << [&](QDialog& d) {
            auto& f = static_cast<frmFicta&>(d);
            f.show();
            total = f.TxtTotal()->text();
            mensajes.clear();
            QTest::mouseClick(f.CmdGrabar(), Qt::LeftButton);
            alAceptar = textos();
            cerroAlAceptar = !f.isVisible();
            QTest::mouseClick(f.cmdCancelar(), Qt::LeftButton);
            return d.result();
        };
        QTest::keyClick(v->TxtValor(102), Qt::Key_Return);
        ASSERT_EQ(titulosDialogos.last(), QStringLiteral("Detalle Casilla 102"));
        EXPECT_TRUE(total.isEmpty()) << total.toStdString();
        EXPECT_EQ(alAceptar, QStringList({QStringLiteral("Error|Error : 3349 Descripción : Desbordamiento del campo numérico. "
                                                         "(casilla 102) ")}));
        EXPECT_FALSE(cerroAlAceptar);
        EXPECT_EQ(v->Texto(102), antes102);

        QTest::mouseClick(v->Control(ctl::Elemento(ctl::kCmdGeneral, ctl::kGrabar)), Qt::LeftButton);
        EXPECT_EQ(filasDet(ruc), guardadas) << textos().join('\n').toStdString();
        v.reset();
    }
}

TEST_F(DialogosTest, SentDeclarationDialogsOnlyOfferSalir)
{
    estado.bEnviada = true;
    FrmInafectas f(*w, w.get());
    EXPECT_FALSE(f.CmdGrabar()->isEnabled());
    EXPECT_EQ(f.cmdCancelar()->text(), QStringLiteral("&Salir"));
    EXPECT_FALSE(f.TxtMonto(0)->isEnabled());
    EXPECT_TRUE(f.TxtMonto(5)->isEnabled());
    frmEjercicioAnt e(*w, w.get(), QStringLiteral("125"));
    EXPECT_FALSE(e.TxtMonto(2)->isEnabled());
    estado.bEnviada = false;
}

// Parts stored beyond the range, or whose sum leaves it, in each breakdown dialog: the dialog shows no
// part and no total as the limit's text (a part entered keeps its stored text), and after Cancelar no
// box nor label of the window shows it, the sums that reach it included (200 and 518); Grabar ends on
// numeric overflow naming a box (a part inside the range is still wider than any box), and the stored
// rows stay as they were.
TEST_F(DialogosTest, PartsAtTheLimitThenCancelarLeaveTheLimitInNoBox)
{
    w.reset();
    const QString ruc = QStringLiteral("10123456781");
    {
        auto n = nuevaCon(ruc);
        for (int concepto : {ctl::kConceptoPrimera, ctl::kConceptoTrabajo, ctl::kConceptoSegunda})
            kvtest::ClickBox(n->Control(ctl::Elemento(ctl::kChkConcepto, concepto)));
        kvtest::ClickBox(n->Control(ctl::Elemento(ctl::kOptRectifica, ctl::kNo)));
        kvtest::ClickBox(n->Control(ctl::Elemento(ctl::kOptSom, ctl::kNo)));
        kvtest::ClickBox(n->Control(ctl::Elemento(ctl::kOptElabora, ctl::kElaboraContribuyente)));
        kvtest::ClickBox(n->Control(ctl::Elemento(ctl::kOptExonera, ctl::kSi)));
        kvtest::ClickBox(n->Control(ctl::Elemento(ctl::kOptInafecta, ctl::kSi)));
        n->Cmdgeneral_Click(ctl::kGrabar);
        n->Cmdgeneral_Click(ctl::kSalir);
        ASSERT_TRUE(n->Cerrada()) << textos().join('\n').toStdString();
    }
    estado.iOperacion = Operacion::Modifica;
    estado.sRucDeclarante = ruc;
    const QString limite = rt::Decimal::limit().toString().left(20);
    const QString cuarenta(40, u'9');
    const QString treintaYDos(32, u'9');
    const struct {
        int casilla; // the box whose dialog shows the parts
        QList<QPair<int, QString>> partes;
    } casos[] = {
        {200, {{535, cuarenta}}},
        {200, {{535, treintaYDos}, {536, treintaYDos}}}, // Cancelar computes 200 and 518
        {201, {{530, treintaYDos}, {531, treintaYDos}}},
        {156, {{368, cuarenta}}},
        {125, {{563, cuarenta}}},
        {102, {{557, cuarenta}}},
        {102, {{557, treintaYDos}, {558, treintaYDos}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.casilla);
        SCOPED_TRACE(c.partes.size());
        EXPECT_TRUE(kvtest::Exec(*estado.dbBase, QStringLiteral("DELETE FROM DET WHERE DOC_ID_D=? AND CASILLA IN ('535', '536', '530', '531', "
                                                                "'368', '563', '557', '558', '200', '201', '518', '102', '125', '156')"),
                                 {ruc}));
        for (const auto& [parte, valor] : c.partes)
            ponFilaDet(ruc, parte, valor);
        const QStringList guardadas = filasDet(ruc);
        auto v = abre();
        v->show();
        v->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(v.get()));

        QStringList vistas; // what the dialog's parts and total showed
        bool abierto = false;
        dialogos << [&](QDialog& d) {
            abierto = true;
            // Shown as exec() shows it, the active window, so that a click into a part gives it the focus.
            d.show();
            QApplication::setActiveWindow(&d);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            for (CajaFoco* parte : d.findChildren<CajaFoco*>()) {
                if (!parte->isVisible() || !parte->isEnabled())
                    continue;
                QTest::mouseClick(parte, Qt::LeftButton, {}, parte->rect().center());
                EXPECT_EQ(QApplication::focusWidget(), parte);
                vistas << parte->text();
            }
            for (QLineEdit* caja : d.findChildren<QLineEdit*>())
                vistas << caja->text();
            QTest::mouseClick(static_cast<DialogoMontos&>(d).cmdCancelar(), Qt::LeftButton);
            return d.result();
        };
        // The tab that holds the box, then the box entered and Enter pressed in it, as a user does.
        for (int i = 0; i < v->tab0743()->count(); ++i)
            if (v->tab0743()->widget(i)->isAncestorOf(v->TxtValor(c.casilla)))
                v->tab0743()->setCurrentIndex(i);
        ASSERT_TRUE(v->TxtValor(c.casilla)->isEnabled());
        v->TxtValor(c.casilla)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(v->TxtValor(c.casilla), Qt::Key_Return);
        ASSERT_TRUE(abierto);
        dialogos.clear();
        for (const QString& t : vistas)
            EXPECT_FALSE(t.contains(limite)) << t.toStdString();
        for (QLineEdit* caja : v->findChildren<QLineEdit*>())
            EXPECT_FALSE(caja->text().contains(limite)) << caja->objectName().toStdString() << ": " << caja->text().toStdString();
        for (QLabel* etiqueta : v->findChildren<QLabel*>())
            EXPECT_FALSE(etiqueta->text().contains(limite)) << etiqueta->objectName().toStdString();

        mensajes.clear();
        QTest::mouseClick(v->Control(ctl::Elemento(ctl::kCmdGeneral, ctl::kGrabar)), Qt::LeftButton);
        EXPECT_TRUE(std::any_of(mensajes.shown.begin(), mensajes.shown.end(), [](const rt::MessageRequest& m) {
            return m.text.contains(QStringLiteral("3349")) && m.text.contains(QStringLiteral("Desbordamiento del campo numérico. (casilla "));
        })) << textos().join('\n').toStdString();
        EXPECT_EQ(filasDet(ruc), guardadas);
        v.reset();
    }
}

} // namespace
