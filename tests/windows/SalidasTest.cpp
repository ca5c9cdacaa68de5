// Leaving a window never depends on what its boxes hold. The walk opens every window as the program
// does (RecorridoVentanas) and finds its amount boxes among its children, on every tab. A box is given a
// value of one of three kinds that are refused (a decimal comma, one integer digit past the box's limit,
// a third decimal), left with Tab as a user leaves it, and then the window is left by one of its exits
// (a click on Salir or Cancelar, its close box, Escape where the window closes with it): the window
// closes, no question is asked, and nothing of the refused text is stored. Each exit closes the window,
// so the walk is run once for each kind and exit, each run trying another amount box of each window.
//
// The boxes a window computes are found by typing into each amount box and seeing which other boxes
// change. A computed box whose feeders take their widest amounts goes past its limit: it can be left
// for the box that feeds it without a word, and each exit leaves the window from it.
//
// The declaration window is tried the same way, opened afresh for each box, kind and exit.

#include "CifrasCajas.h"
#include "ContenidoCortado.h"
#include "Recorrido.h"

#include "declaration/model/ControlesVentana.h"
#include "declaration/ui/Controles.h"
#include "declaration/ui/Frm0728.h"

#include "shell/AppState.h"

#include "platform/db/Database.h"
#include "platform/runtime/MessageService.h"
#include "platform/ui/MaskedBox.h"
#include "platform/ui/TextBox.h"

#include "support/Database.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMap>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <iostream>

namespace {

// How a window is left.
enum class Salida { Boton,
                    Cierre,
                    Escape };

const char* NombreSalida(Salida s)
{
    switch (s) {
    case Salida::Boton:
        return "a click on its exit button";
    case Salida::Cierre:
        return "its close box";
    case Salida::Escape:
        return "Escape";
    }
    return "";
}

// What is typed into an amount box: a value refused one way.
enum class Rehusado { Coma,
                      DigitoDeMas,
                      TercerDecimal };

// The windows that close with Escape: the breakdown dialogs of the declaration.
const QSet<QString> kCierranConEscape = {QStringLiteral("frmFicta"), QStringLiteral("frmEjercicioAnt"), QStringLiteral("FrmExoneradas"),
                                         QStringLiteral("FrmInafectas")};

// The integer digits an amount box keeps while typed into, and whether it keeps cents: the walks' table
// (CifrasDe); a declaration box with no typing limit is tried as a typed one.
QPair<int, int> CifrasTecleadas(const QWidget* ventana, const ui::TextBox* caja)
{
    int fila = -1;
    if (const std::optional<Cifras> c = CifrasDe(ventana, caja, &fila))
        return {c->enteros, c->decimales};
    return caja->property("casilla").isValid() ? QPair<int, int>{12, 0} : QPair<int, int>{10, 2};
}

// What is typed for a kind, and the digits no stored row may hold afterwards.
QPair<QString, QStringList> Valor(Rehusado r, QPair<int, int> cifras)
{
    switch (r) {
    case Rehusado::Coma:
        return {QStringLiteral("7531,86"), {QStringLiteral("753186"), QStringLiteral("7531.86")}};
    case Rehusado::DigitoDeMas: {
        QString digitos = QStringLiteral("86420864208642");
        digitos.truncate(cifras.first + 1);
        return {digitos, {digitos}};
    }
    case Rehusado::TercerDecimal:
        return {QStringLiteral("4321.876"), {QStringLiteral("4321.876"), QStringLiteral("4321.88")}};
    }
    return {};
}

bool EsPregunta(const rt::MessageRequest& r)
{
    return r.buttons == rt::MsgButtons::YesNo || r.buttons == rt::MsgButtons::YesNoCancel;
}

// The button that leaves the window, found by what a user reads on it.
QAbstractButton* BotonSalida(QWidget* ventana)
{
    for (const char* texto : {"Salir", "Cancelar"})
        for (QAbstractButton* b : ventana->findChildren<QAbstractButton*>())
            if (b->window() == ventana && b->text().remove(QLatin1Char('&')) == QLatin1String(texto) && b->isVisible() && b->isEnabled())
                return b;
    return nullptr;
}

bool TomaMontos(QWidget* ventana, const ui::TextBox* caja)
{
    return caja->window() == ventana && caja->isAmount() && caja->isVisibleTo(ventana) && caja->isEnabled() && !caja->isReadOnly()
           && !qobject_cast<const ui::MaskedBox*>(caja) && caja->focusPolicy() != Qt::NoFocus;
}

class Salidas : public RecorridoVentanas {
protected:
    void visita(QWidget* w) override
    {
        if (!w->isWindow() || qobject_cast<Frm0728*>(w))
            return;
        soloCierra = true;
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w);
        // The amount boxes of every tab, and the boxes they compute.
        QList<ui::TextBox*> cajas;
        QSet<QPair<QTabWidget*, int>> pestanas;
        std::function<void()> junta = [&] {
            for (ui::TextBox* c : w->findChildren<ui::TextBox*>())
                if (!cajas.contains(c) && TomaMontos(w, c))
                    cajas << c;
        };
        junta();
        CadaPestanaNueva(w, pestanas, junta);
        if (!cajas.isEmpty()) {
            ++ventanasConMontos;
            montos += int(cajas.size());
            if (buscaCalculadas)
                (void)calculadas(w, cajas);
            else
                rehusaYSale(w, cajas.at(vuelta % cajas.size()));
        }
        soloCierra = false;
    }

    static bool entra(QWidget* ventana, ui::TextBox* caja)
    {
        MuestraPestana(ventana, caja);
        QTest::mouseClick(caja, Qt::LeftButton, {}, caja->rect().center());
        Asienta();
        return caja->hasFocus();
    }

    void teclea(ui::TextBox* caja, const QString& texto)
    {
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Backspace);
        const qsizetype antes = mensajes.shown.size();
        for (QChar c : texto) {
            if (mensajes.shown.size() > antes)
                break;
            QTest::keyClick(caja, c.toLatin1());
        }
    }

    // The box entered with a click and given its widest amount key by key, then left with Tab unless a
    // message stopped the typing; false when it takes no focus.
    bool llenaAlMaximo(QWidget* ventana, ui::TextBox* caja)
    {
        if (!entra(ventana, caja))
            return false;
        mensajes.clear();
        const QPair<int, int> cifras = CifrasTecleadas(ventana, caja);
        teclea(caja, Nueves(cifras.first, cifras.second));
        if (caja->hasFocus() && mensajes.shown.isEmpty())
            QTest::keyClick(caja, Qt::Key_Tab);
        Asienta();
        return true;
    }

    // The window left by the run's exit; false when it has no such exit.
    bool sale(QWidget* ventana)
    {
        switch (salida) {
        case Salida::Boton:
            if (QAbstractButton* b = BotonSalida(ventana)) {
                QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
                break;
            }
            return false;
        case Salida::Cierre:
            ventana->close();
            break;
        case Salida::Escape:
            if (!kCierranConEscape.contains(ventana->objectName()))
                return false;
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : ventana, Qt::Key_Escape);
            break;
        }
        Asienta();
        return true;
    }

    // Every cell of the tables the declaration and its registers are kept in.
    QString almacenado() const
    {
        QStringList r;
        for (const QString& t : kvtest::Rows(*estado.dbBase, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND "
                                                                            "(name LIKE 'TMP%' OR name LIKE 'F07%' OR name IN ('CAB','DET'))")))
            r << kvtest::Rows(*estado.dbBase, QStringLiteral("SELECT * FROM ") + t);
        return r.join(QLatin1Char('\n')).remove(QLatin1Char(','));
    }

    // A refused value in the box, left with Tab, then the window left by the run's exit.
    void rehusaYSale(QWidget* ventana, ui::TextBox* caja)
    {
        const QString donde = Nombre(ventana) + QStringLiteral(" > ") + caja->objectName();
        const auto [texto, nunca] = Valor(rehusado, CifrasTecleadas(ventana, caja));
        if (!entra(ventana, caja))
            return;
        ContestaNo contesta(mensajes);
        mensajes.clear();
        teclea(caja, texto);
        // Refused as typed (the box's own limit: the key is dropped, and what the box keeps is a
        // value it accepts, which an exit may ask about) or as it was left (nothing of it is accepted,
        // and no question is asked): either way the box keeps the focus.
        const bool alTeclear = !mensajes.shown.isEmpty();
        if (caja->hasFocus() && !alTeclear)
            QTest::keyClick(caja, Qt::Key_Tab);
        Asienta();
        if (mensajes.shown.isEmpty() || !caja->hasFocus())
            return;
        mensajes.clear();
        if (!sale(ventana))
            return;
        ++combinaciones;
        const QString como = donde + QStringLiteral(" holding \"%1\", left by %2").arg(texto, QLatin1String(NombreSalida(salida)));
        if (ventana->isVisible()) {
            faltas << como + QStringLiteral(": the window stays; %1").arg(textos().join(QStringLiteral(" / ")));
            cierra(ventana);
        }
        // Nothing refuses the text again on the way out (a message shown as the button is pressed
        // would take the click), and no question is asked about a text never accepted. The exit may
        // tell, once, that the text was not kept.
        int avisos = 0;
        for (const rt::MessageRequest& m : mensajes.shown)
            if (m.text == kTextoNoConservado)
                ++avisos;
            else if (!EsPregunta(m))
                faltas << como + QStringLiteral(": refuses again: \"%1\"").arg(m.text);
            else if (!alTeclear)
                faltas << como + QStringLiteral(": asks \"%1\"").arg(m.text);
        if (avisos > 1)
            faltas << como + QStringLiteral(": tells %1 times that the text was not kept").arg(avisos);
        const QString guardado = almacenado();
        for (const QString& n : nunca)
            if (guardado.contains(n))
                faltas << como + QStringLiteral(": %1 is stored").arg(n);
    }

    static void cierra(QWidget* w)
    {
        if (auto* d = qobject_cast<QDialog*>(w))
            d->done(QDialog::Rejected);
    }

    // The boxes the window computes from the amount boxes, each tried: its feeders given their
    // widest amounts, a move back to a feeder, then the run's exit. False when there are none.
    bool calculadas(QWidget* ventana, const QList<ui::TextBox*>& cajas)
    {
        // The boxes each amount box changes as it is typed into.
        QMap<ui::TextBox*, QList<ui::TextBox*>> alimentan;
        ContestaNo contesta(mensajes);
        const QList<ui::TextBox*> todas = ventana->findChildren<ui::TextBox*>();
        for (ui::TextBox* a : cajas) {
            QMap<ui::TextBox*, QString> antes;
            for (ui::TextBox* t : todas)
                antes[t] = t->text();
            if (!llenaAlMaximo(ventana, a))
                continue;
            for (ui::TextBox* t : todas)
                if (t != a && t->text() != antes[t] && t->isAmount() && !qobject_cast<ui::MaskedBox*>(t))
                    alimentan[t] << a;
        }
        bool probada = false;
        for (auto it = alimentan.constBegin(); it != alimentan.constEnd(); ++it) {
            ui::TextBox* c = it.key();
            const QString donde = Nombre(ventana) + QStringLiteral(" > computed ") + c->objectName();
            if (!encontradas.contains(donde)) {
                encontradas.insert(donde);
                ++calculadasHalladas;
            }
            if (probada || !c->isEnabled() || !c->isVisible() || c->focusPolicy() == Qt::NoFocus)
                continue;
            probada = true;
            // Its feeders given their widest amounts once more (the search typed over it too).
            for (ui::TextBox* a : it.value()) {
                llenaAlMaximo(ventana, a);
            }
            if (!entra(ventana, c)) {
                faltas << donde + QStringLiteral(": takes no focus");
                continue;
            }
            // Back to the box that feeds it, without a word.
            ui::TextBox* fuente = it.value().front();
            mensajes.clear();
            QTest::mouseClick(fuente, Qt::LeftButton, {}, fuente->rect().center());
            Asienta();
            ++movidas;
            if (!fuente->hasFocus() || !mensajes.shown.isEmpty())
                faltas << donde + QStringLiteral(" holding \"%1\": a click on %2 %3; %4").arg(c->text(), fuente->objectName(), fuente->hasFocus() ? QStringLiteral("moves") : QStringLiteral("does not move"), textos().join(QStringLiteral(" / ")));
            if (!entra(ventana, c))
                continue;
            mensajes.clear();
            if (!sale(ventana))
                continue;
            ++salidasCalculadas;
            // The feeders' values are accepted changes, which an exit may ask about; nothing else is said.
            for (const rt::MessageRequest& m : mensajes.shown)
                if (!EsPregunta(m))
                    faltas << donde + QStringLiteral(" left by %1: says \"%2\"").arg(QLatin1String(NombreSalida(salida)), m.text);
            if (ventana->isVisible()) {
                faltas << donde + QStringLiteral(" holding \"%1\", left by %2: the window stays; %3").arg(c->text(), QLatin1String(NombreSalida(salida)), textos().join(QStringLiteral(" / ")));
                cierra(ventana);
            }
        }
        return probada;
    }

public:
    bool buscaCalculadas = false;
    Rehusado rehusado = Rehusado::Coma;
    Salida salida = Salida::Boton;
    int vuelta = 0;
    QStringList faltas;
    QSet<QString> encontradas;
    int ventanasConMontos = 0;
    int montos = 0;
    int combinaciones = 0;
    int calculadasHalladas = 0;
    int movidas = 0;
    int salidasCalculadas = 0;
};

TEST_F(Salidas, EveryExitLeavesEveryWindowWhateverItsBoxesHold)
{
    int cuentaVueltas = 0;
    int ventanas = 0;
    int montosVistos = 0;
    for (Salida s : {Salida::Boton, Salida::Cierre, Salida::Escape})
        for (Rehusado r : {Rehusado::Coma, Rehusado::DigitoDeMas, Rehusado::TercerDecimal}) {
            salida = s;
            rehusado = r;
            vuelta = cuentaVueltas++;
            visitadas.clear();
            recorreTodas();
            ventanas = std::max(ventanas, int(visitadas.size()));
            montosVistos = std::max(montosVistos, montos);
            montos = 0;
        }
    // The computed boxes, left by each exit the register windows have.
    buscaCalculadas = true;
    for (Salida s : {Salida::Boton, Salida::Cierre}) {
        salida = s;
        visitadas.clear();
        recorreTodas();
    }
    const std::string cuenta = QStringLiteral("windows visited %1, with amount boxes %2, amount boxes %3; refusals left by an exit %4; "
                                              "computed boxes found %5, left for their feeder %6, left by an exit %7")
                                   .arg(ventanas)
                                   .arg(ventanasConMontos / 11)
                                   .arg(montosVistos)
                                   .arg(combinaciones)
                                   .arg(calculadasHalladas)
                                   .arg(movidas)
                                   .arg(salidasCalculadas)
                                   .toStdString();
    EXPECT_GT(combinaciones, 0) << cuenta;
    EXPECT_GT(calculadasHalladas, 0) << cuenta;
    EXPECT_GT(salidasCalculadas, 0) << cuenta;
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString() << "\n"
                                  << cuenta;
    QStringList halladas(encontradas.begin(), encontradas.end());
    halladas.sort();
    std::cout << cuenta << "\n"
              << halladas.join('\n').toStdString() << "\n";
}

// The declaration window (opened here, not by the walk, which would close it): a saved declaration opened again, a decimal comma typed into one of its
// amount boxes and refused as the box is left, then Salir or the close box: the window closes without
// a question and its stored boxes are as they were.
class SalidasDeclaracion : public VentanaPrueba {};

TEST_F(SalidasDeclaracion, TheDeclarationWindowIsLeftWhateverItsBoxesHold)
{
    const QString ruc = QStringLiteral("10123456781");
    grabaDeclaracionNueva(ruc, ctl::kConceptoTrabajo);
    const QStringList antes = filasDet(ruc);
    QStringList fallas;
    int probadas = 0;
    for (Salida s : {Salida::Boton, Salida::Cierre})
        for (int n : {116}) {
            auto w = abre();
            w->show();
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
            ui::TextBox* caja = w->TxtValor(n);
            if (!caja)
                continue;
            MuestraPestana(w.get(), caja);
            if (!TomaMontos(w.get(), caja)) {
                fallas << QStringLiteral("box %1 takes no typing").arg(n);
                continue;
            }
            const QString como = QStringLiteral("box %1 holding 7531,86, left by %2").arg(n).arg(QLatin1String(NombreSalida(s)));
            ContestaNo contesta(mensajes);
            MuestraPestana(w.get(), caja);
            QTest::mouseClick(caja, Qt::LeftButton, {}, caja->rect().center());
            Asienta();
            if (!caja->hasFocus())
                continue;
            mensajes.clear();
            caja->selectAll();
            QTest::keyClicks(caja, QStringLiteral("7531,86"));
            QTest::keyClick(caja, Qt::Key_Tab);
            Asienta();
            if (mensajes.shown.isEmpty() || !caja->hasFocus()) {
                fallas << como + QStringLiteral(": the comma is not refused");
                continue;
            }
            mensajes.clear();
            if (s == Salida::Boton) {
                auto* b = static_cast<QAbstractButton*>(w->Control(ctl::Elemento(ctl::kCmdGeneral, ctl::kSalir)));
                QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
            } else {
                w->close();
            }
            Asienta();
            ++probadas;
            if (!w->Cerrada())
                fallas << como + QStringLiteral(": the window stays; ") + textos().join(QStringLiteral(" / "));
            for (const rt::MessageRequest& m : mensajes.shown)
                if (EsPregunta(m))
                    fallas << como + QStringLiteral(": asks \"%1\"").arg(m.text);
            if (filasDet(ruc) != antes)
                fallas << como + QStringLiteral(": the stored boxes changed");
        }
    EXPECT_GT(probadas, 0);
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join('\n').toStdString();
}

} // namespace

// A box left by a button's Alt key while it still holds the keyboard is left as Tab leaves it: box 115
// (losses of earlier years, shown in parentheses and stored negative) typed "2500" and left by Grabar's
// Alt+G, or by Salir's Alt+S answered Yes, stores -2500; the close box answered Yes, -2700; and so
// does the close box pressed while another program holds the keyboard (its window active, none of the
// program's), as the window manager closes a window it does not activate first.
TEST_F(SalidasDeclaracion, AButtonPressedByItsKeyFromABoxStoresWhatTabWouldLeave)
{
    const QString ruc = QStringLiteral("10123456781");
    grabaDeclaracionNueva(ruc, ctl::kConceptoTrabajo);
    struct Caso {
        const char* como;
        int boton; // the general button pressed by its key; -1 the close box
        Qt::Key tecla;
        const char* tecleado;
        const char* guardado;
        bool otroPrograma = false;
    };
    const Caso casos[] = {
        {"Grabar by Alt+G", ctl::kGrabar, Qt::Key_G, "2500", "-2500"},
        {"Salir by Alt+S, saving", ctl::kSalir, Qt::Key_S, "2600", "-2600"},
        {"the close box, saving", -1, Qt::Key_unknown, "2700", "-2700"},
        {"the close box with another program's window active, saving", -1, Qt::Key_unknown, "2800", "-2800", true},
    };
    for (const Caso& c : casos) {
        auto w = abre();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        ui::TextBox* caja = w->TxtValor(115);
        ASSERT_NE(caja, nullptr);
        MuestraPestana(w.get(), caja);
        QTest::mouseClick(caja, Qt::LeftButton, {}, caja->rect().center());
        Asienta();
        ASSERT_TRUE(caja->hasFocus()) << c.como;
        caja->selectAll();
        QTest::keyClicks(caja, QString::fromLatin1(c.tecleado));
        // Another program's window takes the keyboard: none of the program's is active.
        QWidget otro;
        if (c.otroPrograma) {
            otro.setWindowTitle(QStringLiteral("Another program"));
            otro.resize(200, 100);
            otro.show();
            otro.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&otro)) << c.como;
            ASSERT_FALSE(w->isActiveWindow()) << c.como;
            ASSERT_EQ(QApplication::focusWidget(), nullptr) << c.como;
        }
        mensajes.clear();
        mensajes.queue(rt::MsgAnswer::Yes);
        if (c.boton < 0)
            w->close();
        else
            QTest::keyClick(caja, c.tecla, Qt::AltModifier);
        QTest::qWait(250); // a button pressed by its key is shown down a moment before it acts
        Asienta();
        const QString guardado = estado.dbBase->scalar(QStringLiteral("SELECT I_VALOR FROM DET WHERE DOC_ID_D=? AND CASILLA='115'"), {ruc}).value().toString().trimmed();
        EXPECT_EQ(guardado, QString::fromLatin1(c.guardado)) << c.como << ": the box showed \"" << caja->text().toStdString() << "\"; "
                                                             << textos().join(QStringLiteral(" / ")).toStdString();
        if (!w->Cerrada())
            w->Cmdgeneral_Click(ctl::kSalir);
        mensajes.clear();
    }
}

// Box 203 holding a decimal comma ("1,50") and Validar, then Grabar, pressed four times by its key and
// four times by a click without the box being typed again, each message in a window of its own as the
// program shows it: each press tells the refusal once, never nothing, and the stored boxes are as Tab
// would leave them (as they were: the box is refused).
TEST_F(SalidasDeclaracion, EveryPressAfterARefusedLeavingTellsTheRefusalOnce)
{
    const QString ruc = QStringLiteral("10123456781");
    grabaDeclaracionNueva(ruc, ctl::kConceptoTrabajo);
    const QStringList antes = filasDet(ruc);
    auto w = abre();
    ui::TextBox* caja = w->TxtValor(203);
    ASSERT_NE(caja, nullptr);
    MensajesModales modales;
    for (int boton : {ctl::kValidar, ctl::kGrabar}) {
        const QStringList dicho = PulsaTrasRechazo(modales, *w, caja, qobject_cast<QAbstractButton*>(w->Control(ctl::Elemento(ctl::kCmdGeneral, boton))),
                                                   QStringLiteral("1,50"), 4);
        EXPECT_EQ(dicho.size(), 8);
        EXPECT_TRUE(UnaVezCadaPulsacion(dicho)) << (boton == ctl::kValidar ? "Validar: " : "Grabar: ") << dicho.join(QStringLiteral("; ")).toStdString();
    }
    EXPECT_EQ(filasDet(ruc), antes);
    w->Cmdgeneral_Click(ctl::kSalir);
}

// The declaration's Validar and Grabar, each pressed by its Alt key and by a click after box 116's
// leaving refused a decimal comma ("1,50"): neither acts, the refusal is told once either way, the same
// message, and the stored boxes are as they were.
TEST_F(SalidasDeclaracion, ValidarAndGrabarByTheirKeysAfterARefusedLeavingDoWhatAClickDoes)
{
    const QString ruc = QStringLiteral("10123456781");
    grabaDeclaracionNueva(ruc, ctl::kConceptoTrabajo);
    const QStringList antes = filasDet(ruc);
    auto w = abre();
    ui::TextBox* caja = w->TxtValor(116);
    ASSERT_NE(caja, nullptr);
    MuestraPestana(w.get(), caja);
    for (int boton : {ctl::kValidar, ctl::kGrabar}) {
        const QStringList dicho = PulsaTrasRechazo(mensajes, *w, caja, qobject_cast<QAbstractButton*>(w->Control(ctl::Elemento(ctl::kCmdGeneral, boton))), QStringLiteral("1,50"));
        EXPECT_TRUE(UnaVezYIgual(dicho)) << (boton == ctl::kValidar ? "Validar: " : "Grabar: ") << dicho.join(QStringLiteral("; ")).toStdString();
    }
    EXPECT_EQ(filasDet(ruc), antes);
    w->Cmdgeneral_Click(ctl::kSalir);
}

// The lists of the complementary information (trusts, dividends), each button pressed by its Alt key
// while box 115 (losses of earlier years) still holds the keyboard with "2500" typed, its list's tab
// shown by clicks on the tabs: the box is left first, so that what the box holds when the list acts,
// and what Grabar then stores, is what Tab would leave.
TEST_F(SalidasDeclaracion, TheListButtonsByTheirKeysLeaveTheBoxFirst)
{
    const QString ruc = QStringLiteral("10123456781");
    grabaDeclaracionNueva(ruc, ctl::kConceptoTrabajo);
    auto teclea = [&](Frm0728& w) {
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        ui::TextBox* caja = w.TxtValor(115);
        MuestraPestana(&w, caja);
        QTest::mouseClick(caja, Qt::LeftButton, {}, caja->rect().center());
        Asienta();
        EXPECT_TRUE(caja->hasFocus());
        caja->selectAll();
        QTest::keyClicks(caja, QStringLiteral("2500"));
        return caja;
    };
    // What Tab leaves, and what Grabar then stores.
    QString tabDeja;
    QStringList tabGraba;
    {
        auto w = abre();
        QTest::keyClick(teclea(*w), Qt::Key_Tab);
        Asienta();
        tabDeja = w->Texto(115);
        mensajes.clear();
        w->Cmdgeneral_Click(ctl::kGrabar);
        tabGraba = filasDet(ruc);
        w->Cmdgeneral_Click(ctl::kSalir);
    }
    ASSERT_FALSE(tabDeja.isEmpty());
    const struct {
        ctl::Nombre grupo;
        int indice;
    } botones[] = {{ctl::kCmdFideicomisos, 3}, {ctl::kCmdFideicomisos, 4}, {ctl::kCmdFideicomisos, 5}, {ctl::kCmdDividendos, 0}, {ctl::kCmdDividendos, 1}, {ctl::kCmdDividendos, 2}};
    for (const auto& b : botones) {
        ASSERT_TRUE(kvtest::Exec(*estado.dbBase, QStringLiteral("UPDATE DET SET I_VALOR = '0' WHERE DOC_ID_D = ? AND CASILLA = '115'"), {ruc}));
        auto w = abre();
        ui::TextBox* caja = teclea(*w);
        auto* boton = qobject_cast<QAbstractButton*>(w->Control(ctl::Elemento(b.grupo, b.indice)));
        ASSERT_TRUE(boton);
        const std::string como = boton->text().toStdString() + " of " + b.grupo.texto().toStdString();
        // The list's tabs shown by clicks on them: a tab takes no focus, the box keeps the keyboard.
        for (QTabWidget* t : w->findChildren<QTabWidget*>())
            for (int i = 0; i < t->count(); ++i)
                if (t->widget(i)->isAncestorOf(boton) && t->currentIndex() != i)
                    QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(i).center());
        Asienta();
        ASSERT_TRUE(boton->isVisible()) << como;
        if (!caja->hasFocus())
            caja->setFocus();
        QString alActuar = QStringLiteral("<did not act>");
        dialogos << [&](QDialog& d) {
            alActuar = w->Texto(115);
            d.hide();
            return int(QDialog::Rejected);
        };
        mensajes.clear();
        const QKeySequence tecla = QKeySequence::mnemonic(boton->text());
        ASSERT_FALSE(tecla.isEmpty()) << como;
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : caja, tecla[0].key(), tecla[0].keyboardModifiers());
        (void)QTest::qWaitFor([&] { return !boton->isDown(); });
        Asienta();
        dialogos.clear();
        if (alActuar == QLatin1String("<did not act>"))
            alActuar = w->Texto(115); // the list told its message instead of opening
        EXPECT_EQ(alActuar, tabDeja) << como << "; " << textos().join(QStringLiteral(" / ")).toStdString();
        mensajes.clear();
        w->Cmdgeneral_Click(ctl::kGrabar);
        EXPECT_EQ(filasDet(ruc), tabGraba) << como;
        w->Cmdgeneral_Click(ctl::kSalir);
    }
}
