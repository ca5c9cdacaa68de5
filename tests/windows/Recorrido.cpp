/*
 * Walks the program's windows by two routes: a runner that replaces how dialogs are run, and a
 * timer that looks for modal windows running their own exec(). Both record a window before
 * visiting it, press its "&Nuevo" if it has one, and then leave it, so an entry window opened on
 * the way is visited by the same code. The count of visitadas is how the walk knows that a window
 * opened. SetUp has to install both routes before recorreTodas opens anything.
 */
#include "Recorrido.h"

#include "ContenidoCortado.h"

#include "program/VentanasPrograma.h"

#include "declaration/ui/Controles.h"
#include "declaration/ui/Frm0728.h"
#include "declaration/ui/VentanasDeclaracion.h"

#include "registers/withholding/NombresRetencion.h"

#include "shell/AppState.h"
#include "shell/ModGen.h"
#include "shell/ui/MDIFrm.h"
#include "shell/ui/Ventanas.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTabWidget>
#include <QApplication>
#include <QDialog>
#include <QFile>

void RecorridoVentanas::SetUp()
{
    VentanaPrueba::SetUp();
    RegistraVentanasPrograma();
    // The dialogs run through the dialog runner are shown, visited and left.
    FijaEjecutorDialogo([this](QDialog& d) {
        if (soloCierra)
            return int(QDialog::Rejected);
        // Marked before it is shown: if the timer fires during the visit, it finds the dialog in
        // vistas_ and leaves it open.
        marca(&d);
        d.show();
        ve(&d);
        if (auto* declaracion = qobject_cast<Frm0728*>(&d))
            abreLasDeLaDeclaracion(*declaracion);
        else if (QAbstractButton* nuevo = botonNuevo(&d)) {
            preparaNuevo(&d);
            // An entry run through this same runner is visited inside click(), so the list is left
            // only after its entry.
            nuevo->click();
        }
        // The visit may already have closed the dialog; deja() is only for one still on screen.
        if (d.isVisible())
            deja(&d);
        d.hide();
        return int(QDialog::Rejected);
    });
    // The windows that run their own exec(): visited once shown, then left.
    vigia_.setInterval(20);
    QObject::connect(&vigia_, &QTimer::timeout, [this] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        if (soloCierra) {
            // The window under visit is in vistas_ and stays open; only one that opened over it is
            // closed.
            if (!vistas_.contains(w))
                cierra(w);
            return;
        }
        if (vistas_.contains(w)) {
            // A list back from the entry its "&Nuevo" opened.
            if (pulsadas_.remove(w))
                cierra(w);
            return;
        }
        marca(w);
        ve(w);
        if (QAbstractButton* nuevo = botonNuevo(w)) {
            preparaNuevo(w);
            // Remembered so that a later tick, finding this list on top again, closes it. If the
            // click opens no modal window, the next tick closes the list just the same.
            pulsadas_.insert(w);
            // Queued, because the click may not return until the entry closes: this handler must
            // end first for the timer to fire again and visit that entry.
            QTimer::singleShot(0, nuevo, &QAbstractButton::click);
            return;
        }
        cierra(w);
    });
    vigia_.start();
}

void RecorridoVentanas::TearDown()
{
    // Stopped before the base class tears down, so that no tick acts on a window meanwhile.
    vigia_.stop();
    VentanaPrueba::TearDown();
}

void MuestraPestana(QWidget* ventana, QWidget* w)
{
    // With nested tab controls, the page holding w is selected at each level. A page passed as w
    // is not its own ancestor and selects nothing.
    for (auto* t : ventana->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            if (t->widget(i)->isAncestorOf(w) && t->currentIndex() != i)
                t->setCurrentIndex(i);
    Asienta();
}

void CadaPestanaNueva(QWidget* ventana, QSet<QPair<QTabWidget*, int>>& vistas, const std::function<void()>& visita)
{
    for (QTabWidget* t : ventana->findChildren<QTabWidget*>()) {
        if (!t->isVisibleTo(ventana))
            continue;
        for (int i = 0; i < t->count(); ++i) {
            // A disabled tab is not recorded, so a later walk with the same set can still take it
            // once enabled.
            if (vistas.contains({t, i}) || !t->isTabEnabled(i))
                continue;
            // Recorded before the visit, which may walk the window again and would otherwise
            // repeat this tab without end.
            vistas.insert({t, i});
            t->setCurrentIndex(i);
            visita();
        }
    }
}

QString RecorridoVentanas::Nombre(const QWidget* w)
{
    QString nombre = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (!w->windowTitle().isEmpty())
        nombre += QStringLiteral(" \"") + w->windowTitle() + QLatin1Char('"');
    return nombre;
}

// A window visited (a window closed may be followed by another at the same address).
void RecorridoVentanas::marca(QWidget* w)
{
    vistas_.insert(w);
    // The slot uses w only as a key, since the widget part is already gone when destroyed is
    // emitted. It writes to this fixture, so the fixture must outlive the window.
    QObject::connect(w, &QObject::destroyed, [this, w] {
        vistas_.remove(w);
        pulsadas_.remove(w);
    });
}

void RecorridoVentanas::cierra(QWidget* w)
{
    if (auto* d = qobject_cast<QDialog*>(w))
        d->done(QDialog::Rejected);
    else
        w->close();
}

// The button of a list that opens its entry window for a new line, when it can be pressed.
QAbstractButton* RecorridoVentanas::botonNuevo(QWidget* w)
{
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->text() == QLatin1String("&Nuevo") && b->isVisibleTo(w) && b->isEnabled())
            return b;
    return nullptr;
}

// A payer's header opens the entry of its lines once it names a payer: a RUC and its name, after the
// source of the income where the box asks for one, chosen and typed as a user does.
void RecorridoVentanas::preparaNuevo(QWidget* w)
{
    if (w->objectName() != QLatin1String("frmRetCab"))
        return;
    auto elige = [w](const QString& nombre, const QString& codigo) {
        auto* c = w->findChild<QComboBox*>(nombre);
        if (!c || !c->isVisible() || !c->isEnabled())
            return;
        // An empty codigo matches any text, so it takes the first item that is not blank; "06"
        // takes the first item starting with 06.
        for (int i = 0; i < c->count(); ++i)
            if (!c->itemText(i).trimmed().isEmpty() && c->itemText(i).startsWith(codigo)) {
                c->setCurrentIndex(i);
                // setCurrentIndex does not emit activated, which a user's choice does, so it is
                // emitted by hand.
                emit c->activated(i);
                return;
            }
    };
    auto escribe = [w](const QString& nombre, const QString& texto) {
        auto* t = w->findChild<QLineEdit*>(nombre);
        if (!t || !t->isEnabled())
            return;
        // Taking the focus also makes the box filled before lose it, so the RUC box is left before
        // the name is typed.
        t->setFocus(Qt::OtherFocusReason);
        t->selectAll();
        QTest::keyClick(t, Qt::Key_Backspace);
        QTest::keyClicks(t, texto);
    };
    elige(ctl::ret::kCboFuente, QString());
    elige(ctl::ret::kCboTipo, QStringLiteral("06"));
    escribe(ctl::ret::kTxtrucdes, DigitoVerificador(QStringLiteral("2010000001")));
    escribe(ctl::ret::kTxtNombre.en(3), QStringLiteral("ACME"));
    Asienta();
}

void RecorridoVentanas::ve(QWidget* w)
{
    Asienta();
    // Noted before the visit, which may close the window; callers compare the list's size to tell
    // whether anything opened.
    visitadas << Nombre(w);
    visita(w);
}

// Over an open declaration: the window or dialog of every assisted box, then the registered
// windows that no box opens, each for a new entry.
void RecorridoVentanas::abreLasDeLaDeclaracion(Frm0728& w)
{
    QSet<QString> porCasilla;
    for (int n = 1; n < 1000; ++n) {
        const DestinoCasilla d = DestinoDeCasilla(n);
        if (d.ventana.isEmpty())
            continue;
        // Boxes sharing a window each open it; the set only keeps the second loop from opening it
        // again.
        porCasilla.insert(d.ventana);
        w.ActivaCasilla(n);
    }
    QFile lista(estado.sSysPath + QStringLiteral("Mens.txt"));
    // A failure returns from this function alone: the windows below stay unopened, while the
    // caller's walk goes on.
    ASSERT_TRUE(lista.open(QIODevice::WriteOnly));
    lista.write("Debe seleccionar un declarante (dato ubicado en el rubro Identificación)\r\n");
    lista.close();
    estado.sArchivoReporte = lista.fileName();
    for (const QString& nombre : VentanasDeclaracionRegistradas()) {
        if (porCasilla.contains(nombre))
            continue;
        PedidoVentana p;
        p.ventana = &w;
        p.padre = &w;
        p.bNuevo = true;
        p.modo = ModoEntrada::Nuevo;
        const int antes = visitadas.size();
        AbreVentanaDeclaracion(nombre, p);
        // Greater, not one more: the window may open others, which are counted too.
        EXPECT_GT(visitadas.size(), antes) << nombre.toStdString() << " did not open";
    }
}

void RecorridoVentanas::recorreTodas()
{
    MDIFrm principal(estado);
    principal.show();
    principal.pCuadra();
    ve(&principal);

    // Windows whose content depends on the state are opened once for each case.
    struct Caso {
        const char* ventana;
        std::function<void(EstadoAplicacion&)> prepara;
    };
    const QList<Caso> casos = {
        {kVentanaBancos, [](EstadoAplicacion& e) { e.nTipoConsulta = TipoConsulta::Profesiones; }},
        {kVentanaBancos, [](EstadoAplicacion& e) { e.nTipoConsulta = TipoConsulta::Bancos; }},
        {kVentanaBancos, [](EstadoAplicacion& e) { e.nTipoConsulta = TipoConsulta::Uit; }},
        {kVentanaListaDeclaraciones, [](EstadoAplicacion& e) { e.bListaEnviadas = false; }},
        {kVentanaListaEnviadas, [](EstadoAplicacion& e) { e.bListaEnviadas = true; }},
        {kVentanaImprimir, [](EstadoAplicacion& e) { e.bListaEnviadas = false; }},
        {kVentanaImprimir, [](EstadoAplicacion& e) { e.bListaEnviadas = true; }},
        {kVentanaDeclaracion,
         [](EstadoAplicacion& e) {
             e.iOperacion = Operacion::Modifica;
             e.sRucDeclarante = QStringLiteral("10123456781");
             e.bEnviada = false;
         }},
    };
    QStringList abiertas;
    for (const QString& nombre : VentanasRegistradas()) {
        bool conCasos = false;
        for (const Caso& c : casos) {
            if (nombre != QLatin1String(c.ventana))
                continue;
            conCasos = true;
            // The state set here is not restored, so it carries over to the windows opened later.
            c.prepara(estado);
            const int antes = visitadas.size();
            EXPECT_TRUE(AbreVentana(nombre, estado));
            if (visitadas.size() > antes)
                abiertas << nombre;
        }
        if (!conCasos) {
            const int antes = visitadas.size();
            EXPECT_TRUE(AbreVentana(nombre, estado));
            if (visitadas.size() > antes)
                abiertas << nombre;
        }
    }
    // A window with several cases is added once for each: kVentanaBancos, opened three times, is
    // reduced to one entry. Order matters in the comparison, and holds because the loop follows
    // the registry.
    abiertas.removeDuplicates();
    EXPECT_EQ(abiertas, VentanasRegistradas()) << "windows visited:\n"
                                               << visitadas.join('\n').toStdString();
}
