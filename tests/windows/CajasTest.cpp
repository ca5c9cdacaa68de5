// Every box that takes input, in every window of the program, keeps what the user types. The walk
// opens each window as the program does (RecorridoVentanas) and finds its boxes among its children,
// on every tab; each box is entered as a user enters it (a click, Tab from the control before it,
// Shift+Tab from the control after it, and a click again), each time with a value already in it (each
// value holds a 1 and a 2, which a box of one choice takes), given a new value key by key and left
// with Tab. The box must then hold what was typed; the declaration window's boxes are saved with its
// Grabar and their stored rows read back. An amount box that keeps whole units must refuse "82.50"
// aloud and keep nothing larger, and keep what is typed once the message is answered; one that keeps
// cents must refuse "2500.755" aloud and keep nothing rounded; both take "1,500" as one thousand five
// hundred and refuse "2500,50" aloud, never keeping it as 250050. Each amount box keeps whole the
// widest amount its digits allow, typed with its separators over an empty box and over a value (the
// declaration window's stored and read back), and refuses one more integer digit aloud, naming its
// limit, with the text kept: the digits each box keeps come from a table written from the windows'
// descriptions, and an amount box the table does not know is a fault. Each document box of the
// declaration window takes and stores an 11-digit RUC and a 12-character carnet or passport.
//
// A message box is modal: the keys typed while it is up go to it, never into the box. The walk's
// messages are answered at once, so it stops typing at a message, as a user's keys would.

#include "CifrasCajas.h"
#include "ContenidoCortado.h"
#include "Recorrido.h"

#include "declaration/model/Casillas.h"
#include "declaration/store/TablasDeclaracion.h"
#include "declaration/model/ControlesVentana.h"
#include "declaration/model/ReglasVentana.h"
#include "declaration/ui/Controles.h"
#include "declaration/ui/DialogoMontos.h"
#include "declaration/ui/Frm0728.h"

#include "registers/withholding/NombresRetencion.h"
#include "registers/withholding/ui/VentanaRegistro.h"

#include "shell/AppState.h"
#include "shell/ModGen.h"

#include "platform/db/Database.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/MaskedBox.h"
#include "platform/ui/Roles.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"

#include "support/Database.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QClipboard>
#include <QMap>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <optional>

namespace {

// Where a box is: the names of its named ancestors within its window, then its own name.
// A box's text read as a number (separators, parentheses and blanks aside); false when it is none.
bool Numero(const QString& texto, rt::Decimal* valor)
{
    QString t = texto;
    t.remove(QLatin1Char(',')).remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char(' '));
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char('-'))
            return false;
    *valor = rt::Decimal::parse(t).value_or(rt::Decimal());
    return true;
}

// True when every character of `parte` stands in `todo`, in order: the box kept what was typed (or
// part of it, as its key filter and length allow) and nothing else.
bool Subsecuencia(const QString& parte, const QString& todo)
{
    qsizetype j = 0;
    for (QChar c : parte) {
        j = todo.indexOf(c, j);
        if (j < 0)
            return false;
        ++j;
    }
    return true;
}

// The integer digits of an amount text.
int Enteros(const QString& texto)
{
    int n = 0;
    for (QChar c : texto.section(QLatin1Char('.'), 0, 0))
        n += c.isDigit() ? 1 : 0;
    return n;
}

// How a box is entered.
enum class Entrada { Clic,
                     Tab,
                     ShiftTab };

const char* NombreEntrada(Entrada e)
{
    switch (e) {
    case Entrada::Clic:
        return "a click";
    case Entrada::Tab:
        return "Tab";
    case Entrada::ShiftTab:
        return "Shift+Tab";
    }
    return "";
}

// What a box holds: its digits (an amount, a number), letters, or it takes neither of the probes.
enum class Clase { Cifras,
                   Letras,
                   Ninguna };

class Cajas : public RecorridoVentanas {
protected:
    void visita(QWidget* w) override
    {
        if (!w->isWindow())
            return;
        soloCierra = true;
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << Nombre(w).toStdString();
        encontradas[Nombre(w)] += 0;
        if (auto* d = qobject_cast<Frm0728*>(w)) {
            declaracion_ = d;
            preparaDeclaracion(d);
        }
        QSet<QWidget*> probadas;
        QSet<QPair<QTabWidget*, int>> pestanas;
        enCadaPestana(w, probadas, pestanas);
        if (declaracion_ && w->isVisible()) {
            grabaYLee(declaracion_);
            documentos(declaracion_);
        }
        declaracion_ = nullptr;
        soloCierra = false;
    }

    // The declaration window with every income type ticked, so that its boxes take input.
    // The declaration the walks open to change: a new one of the demo declarant, saved.
    void guardaDeclaracionDeLaDemo()
    {
        auto w = nuevaCon(QStringLiteral("10123456781"));
        Teclea(w->TxtValor(116), QStringLiteral("5000"));
        for (const ctl::Nombre opcion : {ctl::kOptRectifica.en(0), ctl::kOptSom.en(0), ctl::kOptElabora.en(1)})
            kvtest::ClickBox(w->Control(opcion));
        w->Cmdgeneral_Click(1);
    }

    static void preparaDeclaracion(Frm0728* d)
    {
        // The demo declarant chosen from the list.
        QComboBox* combo = d->CmbRuc();
        for (int i = 0; i < combo->count(); ++i)
            if (combo->isEnabled() && combo->itemText(i).startsWith(QLatin1String("10123456781")) && combo->currentIndex() != i) {
                combo->setCurrentIndex(i);
                emit combo->activated(i);
            }
        for (int i = 1; i <= 9; ++i)
            if (auto* chk = qobject_cast<QCheckBox*>(d->Control(ctl::kChkConcepto.en(i))))
                if (chk->isEnabled() && chk->isVisible() && !chk->isChecked())
                    chk->click();
        // The questions of the identification answered, so that the other tabs open.
        for (const ctl::Nombre opcion : {ctl::kOptRectifica.en(0), ctl::kOptSom.en(0), ctl::kOptElabora.en(1)})
            if (auto* o = qobject_cast<QAbstractButton*>(d->Control(opcion)))
                if (o->isEnabled() && o->isVisible() && !o->isChecked())
                    kvtest::ClickBox(o);
    }

    // The boxes shown, then those of each tab of each tab control, in turn.
    void enCadaPestana(QWidget* ventana, QSet<QWidget*>& probadas, QSet<QPair<QTabWidget*, int>>& pestanas)
    {
        Asienta();
        for (ui::TextBox* caja : ventana->findChildren<ui::TextBox*>()) {
            if (probadas.contains(caja) || !tomaTexto(ventana, caja))
                continue;
            probadas.insert(caja);
            prueba(ventana, caja);
            // A box may have closed the window; the rest is not reached.
            if (!ventana->isVisible())
                return;
        }
        CadaPestanaNueva(ventana, pestanas, [&] { enCadaPestana(ventana, probadas, pestanas); });
    }

    static bool tomaTexto(QWidget* ventana, const ui::TextBox* caja)
    {
        return caja->isVisibleTo(ventana) && caja->isEnabled() && !caja->isReadOnly() && !qobject_cast<const ui::MaskedBox*>(caja)
               && caja->focusPolicy() != Qt::NoFocus;
    }

    // The control that Tab leaves for the box, or Shift+Tab when `antes` is false; nullptr when none.
    static QWidget* vecino(QWidget* ventana, QWidget* caja, bool antes)
    {
        QWidget* w = caja;
        for (int i = 0; i < 500; ++i) {
            w = antes ? w->previousInFocusChain() : w->nextInFocusChain();
            if (!w || w == caja)
                return nullptr;
            if (w->window() == ventana && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(ventana)
                && !qobject_cast<QTabWidget*>(w))
                return w;
        }
        return nullptr;
    }

    // Enters the box; false (a fault noted) when it did not take the focus.
    static bool entra(QWidget* ventana, ui::TextBox* caja, Entrada como)
    {
        if (como == Entrada::Clic) {
            QTest::mouseClick(caja, Qt::LeftButton, {}, caja->rect().center());
        } else {
            QWidget* desde = vecino(ventana, caja, como == Entrada::Tab);
            if (!desde)
                return false;
            desde->setFocus(Qt::OtherFocusReason);
            Asienta();
            if (desde->hasFocus())
                QTest::keyClick(desde, Qt::Key_Tab, como == Entrada::Tab ? Qt::NoModifier : Qt::ShiftModifier);
        }
        Asienta();
        // Another control, or a refusal of the control before, may keep the focus; a box that the
        // window does not let be entered takes no input.
        return caja->hasFocus();
    }

    // Types into the focused box, up to a message (the keys after it would go to the message), and
    // leaves it with Tab unless told not to; the text it had before leaving.
    QString teclea(ui::TextBox* caja, const QString& texto, bool deja = true)
    {
        const qsizetype antes = mensajes.shown.size();
        for (QChar c : texto) {
            if (mensajes.shown.size() > antes)
                break;
            QTest::keyClick(caja, c.toLatin1());
        }
        QString escrito = caja->text();
        if (deja && caja->hasFocus())
            QTest::keyClick(caja, Qt::Key_Tab);
        Asienta();
        return escrito;
    }

    // A numbered box of the declaration window, whose save is checked.
    [[nodiscard]] int casillaDeclaracion(const ui::TextBox* caja) const
    {
        if (!declaracion_ || caja->window() != declaracion_ || !caja->property("casilla").isValid())
            return 0;
        return caja->property("casilla").toInt();
    }

    // The box left holding what was typed: its save must store it.
    void espera(ui::TextBox* caja, const QString& donde, const QString& escrito)
    {
        if (const int n = casillaDeclaracion(caja))
            esperados_[n] = {caja, donde, escrito};
    }

    // The declaration's Grabar pressed; each box still showing what was typed into it must have its
    // row hold it.
    void grabaYLee(Frm0728* d)
    {
        auto* grabar = qobject_cast<QAbstractButton*>(d->Control(ctl::Elemento(ctl::kCmdGeneral, ctl::kGrabar)));
        if (!grabar || !grabar->isEnabled()) {
            faltas << QStringLiteral("the declaration's Grabar cannot be pressed");
            return;
        }
        mensajes.clear();
        QTest::mouseClick(grabar, Qt::LeftButton);
        Asienta();
        ++grabaciones;
        for (auto it = esperados_.constBegin(); it != esperados_.constEnd(); ++it) {
            const Esperado& e = it.value();
            if (!e.caja)
                continue;
            // A later rule may have cleared or replaced the box: only what it still shows is checked.
            rt::Decimal muestra, tecleado;
            const bool igual = e.caja->text().trimmed() == e.escrito
                               || (Numero(e.caja->text(), &muestra) && Numero(e.escrito, &tecleado) && muestra == tecleado);
            if (!igual)
                continue;
            ++leidas;
            const QString guardado = declaracion_->estado().dbBase->scalar(QStringLiteral("SELECT I_VALOR FROM DET WHERE DOC_ID_D=? AND CASILLA=?"),
                                                                           {kDeclarante, QStringLiteral("%1").arg(it.key(), 3, 10, QLatin1Char('0'))})
                                         .value()
                                         .toString();
            if (QString(guardado).remove(QLatin1Char(' ')).remove(QLatin1Char('-')) != QString(e.escrito).remove(QLatin1Char(',')))
                faltas << e.donde + QStringLiteral(": typed %1, the save stores \"%2\"; the save said: %3").arg(e.escrito, guardado, mensajes.texts().join(QStringLiteral(" / ")));
        }
        esperados_.clear();
    }

    // Each document box of the declaration window given an 11-digit RUC, then a 12-character carnet
    // or passport, its type chosen by typing its code into its combo; each saved and read back.
    void documentos(Frm0728* d)
    {
        if (auto* o = qobject_cast<QAbstractButton*>(d->Control(ctl::Elemento(ctl::kOptElabora, ctl::kElaboraRepresentante))))
            if (o->isEnabled() && !o->isChecked())
                kvtest::ClickBox(o);
        if (auto* o = qobject_cast<QAbstractButton*>(d->Control(ctl::Elemento(ctl::kOptInmueble, ctl::kInmuebleSi))))
            if (o->isEnabled() && !o->isChecked()) {
                MuestraPestana(d, o);
                kvtest::ClickBox(o);
            }
        const QList<QPair<QStringList, QString>> documentos = {
            {{QStringLiteral("06")}, QStringLiteral("20111222330")},
            {{QStringLiteral("04"), QStringLiteral("07")}, QStringLiteral("123456789012")},
        };
        for (const auto& [codigos, numero] : documentos) {
            // A combo's search by typing starts afresh once its keys are this far apart.
            QTest::qWait(QApplication::keyboardInputInterval() + 50);
            for (int k : {301, 235, 204, 205, 206, 224, 225, 226, 227}) {
                auto* combo = qobject_cast<QComboBox*>(d->Control(ctl::Elemento(ctl::kCmbTipDoc, k)));
                const int n = ventana::CajaDeCombo(k);
                ui::TextBox* caja = d->TxtValor(n);
                if (!combo || !caja || !combo->isEnabled())
                    continue;
                QString codigo;
                for (const QString& c : codigos)
                    if (codigo.isEmpty() && combo->findText(c, Qt::MatchStartsWith) >= 0)
                        codigo = c;
                if (codigo.isEmpty())
                    continue;
                const QString donde = Nombre(d) + QStringLiteral(" > document box %1 of type %2").arg(n).arg(codigo);
                MuestraPestana(d, combo);
                combo->setFocus(Qt::TabFocusReason);
                Asienta();
                QTest::keyClicks(combo, codigo);
                Asienta();
                if (!combo->currentText().startsWith(codigo)) {
                    faltas << donde + QStringLiteral(": typing the code chooses \"%1\"").arg(combo->currentText());
                    continue;
                }
                mensajes.clear();
                if (!entra(d, caja, Entrada::Clic)) {
                    faltas << donde + QStringLiteral(": the box takes no focus");
                    continue;
                }
                const QString escrito = teclea(caja, numero);
                ++documentosProbados;
                if (escrito != numero)
                    faltas << donde + QStringLiteral(": typed %1, shows \"%2\"").arg(numero, escrito);
                else
                    espera(caja, donde, numero);
            }
            grabaYLee(d);
        }
    }

    void prueba(QWidget* ventana, ui::TextBox* caja)
    {
        const QString donde = Nombre(ventana) + QStringLiteral(" > ") + Ruta(caja);
        ++encontradas[Nombre(ventana)];
        // The kind of the box: digits, else letters, typed after a click.
        mensajes.clear();
        if (!entra(ventana, caja, Entrada::Clic)) {
            ++sinProbar;
            return;
        }
        Clase clase = Clase::Ninguna;
        const QString antes = caja->text();
        for (const QString& sonda : {QStringLiteral("4321"), QStringLiteral("KLMN")}) {
            for (QChar c : sonda)
                QTest::keyClick(caja, c.toLatin1());
            Asienta();
            if (!caja->hasFocus() || caja->text() != antes) {
                clase = sonda.front().isDigit() ? Clase::Cifras : Clase::Letras;
                break;
            }
        }
        if (clase == Clase::Ninguna || !caja->hasFocus()) {
            // It takes neither (a choice of one key), or typing opened its own window (an assisted box).
            ++sinProbar;
            return;
        }
        // A window whose amount boxes take typing has them walked.
        if (clase == Clase::Cifras && caja->isAmount())
            conMontos.insert(Nombre(ventana));
        // Typed into the box holding `antes`: the typing replaced it.
        const QString sonda = clase == Clase::Cifras ? QStringLiteral("4321") : QStringLiteral("KLMN");
        if (!Subsecuencia(caja->text(), sonda) || caja->text().isEmpty())
            faltas << donde + QStringLiteral(": entered by a click holding \"%1\", typed %2, shows \"%3\"").arg(antes, sonda, caja->text());
        QTest::keyClick(caja, Qt::Key_Tab);
        Asienta();
        if (!mensajes.shown.isEmpty()) {
            ++sinProbar; // the box refuses such a value (a check digit, a range)
            return;
        }
        const QList<QPair<Entrada, QString>> intentos = {
            {Entrada::Tab, clase == Clase::Cifras ? QStringLiteral("5412") : QStringLiteral("PQRS")},
            {Entrada::ShiftTab, clase == Clase::Cifras ? QStringLiteral("6521") : QStringLiteral("TUVW")},
            {Entrada::Clic, clase == Clase::Cifras ? QStringLiteral("7231") : QStringLiteral("XYZA")},
        };
        bool importe = false, centimos = false;
        for (const auto& [como, valor] : intentos) {
            const QString tenia = caja->text();
            const QString donde2 = donde + QStringLiteral(" entered by %1 holding \"%2\"").arg(QLatin1String(NombreEntrada(como)), tenia);
            if (!entra(ventana, caja, como))
                continue;
            mensajes.clear();
            const QString escrito = teclea(caja, valor);
            const QString queda = caja->text();
            if (!Subsecuencia(escrito, valor) || escrito.isEmpty()) {
                faltas << donde2 + QStringLiteral(": typed %1, shows \"%2\"").arg(valor, escrito);
                continue;
            }
            if (!mensajes.shown.isEmpty())
                continue; // refused on leaving: a value the box does not take
            rt::Decimal v;
            if (clase == Clase::Cifras) {
                if (!Numero(queda, &v) || v != rt::Decimal::parse(escrito).value_or(rt::Decimal()))
                    faltas << donde2 + QStringLiteral(": typed %1, keeps \"%2\"").arg(escrito, queda);
                importe = queda.contains(QLatin1Char(',')) || caja->isAmount();
                centimos = queda.contains(QLatin1Char('.'));
            } else if (queda.trimmed() != escrito) {
                faltas << donde2 + QStringLiteral(": typed %1, keeps \"%2\"").arg(escrito, queda);
            }
            espera(caja, donde2, escrito);
        }
        if (!importe)
            return;
        // An amount: whole units refuse a point, cents refuse a third decimal; aloud, keeping nothing
        // larger or rounded.
        const QString decimales = centimos ? QStringLiteral("2500.755") : QStringLiteral("82.50");
        const rt::Decimal tope = rt::Decimal::parse(centimos ? QStringLiteral("2500.75") : QStringLiteral("82")).value();
        const QString donde3 = donde + QStringLiteral(" (%1) typed %2").arg(centimos ? QStringLiteral("cents") : QStringLiteral("whole units"), decimales);
        ++(centimos ? conCentimos : enteras);
        if (!entra(ventana, caja, Entrada::Clic))
            return;
        mensajes.clear();
        teclea(caja, decimales);
        Asienta();
        rt::Decimal v;
        if (mensajes.shown.isEmpty())
            faltas << donde3 + QStringLiteral(": no message; keeps \"%1\"").arg(caja->text());
        if (Numero(caja->text(), &v) && v > tope && v != rt::Decimal::parse(decimales).value_or(rt::Decimal()))
            faltas << donde3 + QStringLiteral(": keeps \"%1\"").arg(caja->text());
        // A refused value takes the focus back to the box: a valid value is typed over it.
        if (caja->hasFocus()) {
            teclea(caja, QStringLiteral("7"));
            if (caja->hasFocus())
                faltas << donde3 + QStringLiteral(": a valid value typed over the refused one does not let the box go");
        }
        if (!centimos)
            digitosTrasElMensaje(ventana, caja, donde);
        comas(ventana, caja, donde, centimos);
        if (!caja->isAmount())
            faltas << donde + QStringLiteral(": keeps an amount but is not declared to keep amounts");
        anchos(ventana, caja, donde);
    }

    // The widest amounts the box keeps, typed key by key with their separators over an empty box and
    // over a value, are kept whole (and, in the declaration window, stored); one more integer digit
    // is refused aloud by a message that names the limit, the text kept as it was. The widest over a
    // value comes last, for the save to read it back.
    void anchos(QWidget* ventana, ui::TextBox* caja, const QString& donde)
    {
        int fila = -1;
        const std::optional<Cifras> cifras = CifrasDe(ventana, caja, &fila);
        if (!cifras) {
            faltas << donde + QStringLiteral(": an amount box whose digits the table does not give");
            return;
        }
        filasVistas.insert(fila);
        ++anchosProbadas;
        const Cifras c = *cifras;
        QStringList casos = c.decimales > 0 ? QStringList{QStringLiteral("123,456,789.12"), QStringLiteral("1,234,567,890.12"), QStringLiteral("999,999,999,999.99")}
                                            : QStringList{QStringLiteral("1,500,000,000"), QStringLiteral("999,999,999,999")};
        casos.prepend(Nueves(c.enteros + 1, c.decimales));
        casos.removeAll(Nueves(c.enteros, c.decimales));
        casos << Nueves(c.enteros, c.decimales);
        // Refused first: what a box keeps is checked at the end.
        std::stable_sort(casos.begin(), casos.end(), [&](const QString& a, const QString& b) { return (Enteros(a) > c.enteros) > (Enteros(b) > c.enteros); });
        const QString tipo = QStringLiteral(" (%1 integer digits, %2 decimals)").arg(c.enteros).arg(c.decimales);
        for (const QString& tecleado : casos) {
            const bool cabe = Enteros(tecleado) <= c.enteros;
            const rt::Decimal valor = rt::AmountOf(tecleado);
            for (bool vacia : {true, false}) {
                const QString donde2 = donde + tipo + QStringLiteral(" typed %1 over %2").arg(tecleado, vacia ? QStringLiteral("an empty box") : QStringLiteral("a value"));
                if (!entra(ventana, caja, Entrada::Clic)) {
                    faltas << donde2 + QStringLiteral(": the box takes no focus");
                    return;
                }
                mensajes.clear();
                if (vacia) {
                    caja->selectAll();
                    QTest::keyClick(caja, Qt::Key_Backspace);
                }
                // Key by key; a message stops the typing, as it takes the keys that follow.
                QString antes;
                bool alTeclear = false;
                for (QChar ch : tecleado) {
                    antes = caja->text();
                    QTest::keyClick(caja, ch.toLatin1());
                    if (!mensajes.shown.isEmpty()) {
                        alTeclear = true;
                        break;
                    }
                }
                const QString escrito = caja->text();
                if (!alTeclear)
                    sale(ventana, caja, Salida::Tab);
                ++anchosTecleados;
                rt::Decimal v;
                const bool numero = rt::ParseNumber(caja->text(), &v);
                if (cabe) {
                    if (!mensajes.shown.isEmpty())
                        faltas << donde2 + QStringLiteral(": refused (%1); shows \"%2\"").arg(mensajes.texts().join(QStringLiteral(" / ")), caja->text());
                    else if (!numero || v.abs() != valor)
                        faltas << donde2 + QStringLiteral(": shows \"%1\" before leaving, keeps \"%2\"").arg(escrito, caja->text());
                    else if (caja->hasFocus())
                        faltas << donde2 + QStringLiteral(": the box does not let go of \"%1\"").arg(caja->text());
                    else
                        espera(caja, donde2, tecleado);
                    recupera(caja);
                    continue;
                }
                const QString dicho = mensajes.texts().join(QStringLiteral(" / "));
                // Refused at a key, the text is what it was before that key; on leaving, as typed.
                const QString queda = alTeclear ? antes : escrito;
                if (mensajes.shown.isEmpty())
                    faltas << donde2 + QStringLiteral(": no message; shows \"%1\", keeps \"%2\"").arg(escrito, caja->text());
                else if (!dicho.contains(QStringLiteral("como máximo %1 enteros").arg(c.enteros)))
                    faltas << donde2 + QStringLiteral(": refused with \"%1\", which does not name the limit").arg(dicho);
                if (!mensajes.shown.isEmpty() && (caja->text() != queda || !caja->hasFocus()))
                    faltas << donde2 + QStringLiteral(": refused, but the box %1 the focus and shows \"%2\" for \"%3\"").arg(caja->hasFocus() ? QStringLiteral("keeps") : QStringLiteral("lost"), caja->text(), queda);
                if (numero && !v.isZero() && v.abs() != valor && !caja->hasFocus())
                    faltas << donde2 + QStringLiteral(": keeps the cut amount \"%1\"").arg(caja->text());
                // What the refused digit left (its separators saying one digit more) is left with Tab:
                // told by the limit again, never as a decimal comma.
                if (alTeclear && caja->hasFocus()) {
                    mensajes.clear();
                    sale(ventana, caja, Salida::Tab);
                    const QString dejado = mensajes.texts().join(QStringLiteral(" / "));
                    if (!mensajes.shown.isEmpty() && !dejado.contains(QStringLiteral("como máximo %1 enteros").arg(c.enteros)))
                        faltas << donde2 + QStringLiteral(": \"%1\" left with Tab is refused with \"%2\", which does not name the limit").arg(caja->text(), dejado);
                }
                recupera(caja);
            }
        }
    }

    // Whole units: "5." refused aloud; once the message is answered, a click into the box and "83"
    // typed make 583.
    void digitosTrasElMensaje(QWidget* ventana, ui::TextBox* caja, const QString& donde)
    {
        const QString donde4 = donde + QStringLiteral(" (whole units) typed 5., answered the message, clicked and typed 83");
        if (!entra(ventana, caja, Entrada::Clic))
            return;
        mensajes.clear();
        teclea(caja, QStringLiteral("5."), false);
        if (mensajes.shown.isEmpty() || !caja->hasFocus()) {
            faltas << donde4 + QStringLiteral(": no message, or the box lost the keyboard; shows \"%1\"").arg(caja->text());
            return;
        }
        QPoint fin = caja->rect().center();
        for (int x = caja->width() - 1; x > 0; --x)
            if (caja->cursorPositionAt(QPoint(x, caja->height() / 2)) == caja->text().size()) {
                fin = QPoint(x, caja->height() / 2);
                break;
            }
        QTest::mouseClick(caja, Qt::LeftButton, {}, fin);
        mensajes.clear();
        const QString escrito = teclea(caja, QStringLiteral("83"));
        rt::Decimal v;
        if (!mensajes.shown.isEmpty())
            return; // the box refuses the value on leaving (a range)
        if (!Numero(caja->text(), &v) || v != rt::Decimal(583))
            faltas << donde4 + QStringLiteral(": shows \"%1\" before leaving, keeps \"%2\"").arg(escrito, caja->text());
        else
            espera(caja, donde4, QStringLiteral("583"));
        ++trasMensaje;
    }

    // How a box is left.
    enum class Salida { Tab,
                        ShiftTab,
                        Enter,
                        Clic,
                        OtraPestana };

    // Leaves the box as a user does; another box of the window takes a click.
    void sale(QWidget* ventana, ui::TextBox* caja, Salida como)
    {
        switch (como) {
        case Salida::Tab:
            QTest::keyClick(caja, Qt::Key_Tab);
            break;
        case Salida::ShiftTab:
            QTest::keyClick(caja, Qt::Key_Tab, Qt::ShiftModifier);
            break;
        case Salida::Enter:
            QTest::keyClick(caja, Qt::Key_Return);
            if (caja->hasFocus() && mensajes.shown.isEmpty())
                QTest::keyClick(caja, Qt::Key_Tab); // a box that Enter does not move on from
            break;
        case Salida::Clic:
            if (ui::TextBox* otra = otraCaja(ventana, caja))
                QTest::mouseClick(otra, Qt::LeftButton, {}, otra->rect().center());
            else
                QTest::keyClick(caja, Qt::Key_Tab);
            break;
        case Salida::OtraPestana:
            if (!clicEnOtraPestana(ventana, caja))
                QTest::keyClick(caja, Qt::Key_Tab);
            break;
        }
        Asienta();
    }

    // A click on another tab of the tab control that holds the box; false when none holds it.
    static bool clicEnOtraPestana(QWidget* ventana, const ui::TextBox* caja)
    {
        for (QTabWidget* t : ventana->findChildren<QTabWidget*>()) {
            const int actual = t->currentIndex();
            if (actual < 0 || !t->widget(actual)->isAncestorOf(caja))
                continue;
            for (int i = 0; i < t->count(); ++i)
                if (i != actual && t->isTabEnabled(i)) {
                    QTabBar* barra = t->tabBar();
                    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
                    return true;
                }
        }
        return false;
    }

    static ui::TextBox* otraCaja(QWidget* ventana, const ui::TextBox* caja)
    {
        for (ui::TextBox* t : ventana->findChildren<ui::TextBox*>())
            if (t != caja && t->window() == ventana && t->isVisible() && t->isEnabled() && !t->isReadOnly() && (t->focusPolicy() & Qt::ClickFocus)
                && !qobject_cast<ui::MaskedBox*>(t))
                return t;
        return nullptr;
    }

    // Types key by key, over an empty box (its text deleted first) or over what it holds (selected
    // on entry, so typing replaces it); the keys stop at a message, whose answer is taken.
    void tecleaEn(ui::TextBox* caja, const QString& texto, bool vacia)
    {
        if (vacia) {
            caja->selectAll();
            QTest::keyClick(caja, Qt::Key_Backspace);
        }
        const qsizetype antes = mensajes.shown.size();
        for (QChar c : texto) {
            if (mensajes.shown.size() > antes)
                break;
            QTest::keyClick(caja, c.toLatin1());
        }
    }

    // Back to a valid value when the box kept the keyboard after a refusal.
    void recupera(ui::TextBox* caja)
    {
        if (!caja->hasFocus())
            return;
        mensajes.clear();
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Backspace);
        teclea(caja, QStringLiteral("7"));
    }

    // What a preparer types into an amount box, key by key, left in each way, over an empty box and
    // over a value: what the box keeps is the amount typed, or a refusal aloud with the text as typed,
    // never another number.
    void comas(QWidget* ventana, ui::TextBox* caja, const QString& donde, bool centimos)
    {
        struct Fila {
            const char* tecleado;
            const char* centimos; // the value a cents box keeps; "" refused
            const char* enteros;  // the value a whole-unit box keeps; "" refused
            const char* nunca;    // a value no box may keep
        };
        static const Fila tabla[] = {
            {"3,000.50", "3000.50", "3000", "300"},
            {"1,250", "1250", "1250", "125"},
            {"1,500,000.50", "1500000.50", "1500000", "150000050"},
            {"1,50", "", "", "150"},
            {"1500,50", "", "", "150050"},
            {"2500.755", "", "2500", "2500.76"},
        };
        const Salida salidas[] = {Salida::Tab, Salida::ShiftTab, Salida::Enter, Salida::Clic, Salida::OtraPestana};
        const char* nombresSalida[] = {"Tab", "Shift+Tab", "Enter", "a click on another box", "a click on another tab"};
        const QString tipo = centimos ? QStringLiteral(" (cents)") : QStringLiteral(" (whole units)");
        int vuelta = 0;
        for (const Fila& f : tabla) {
            for (bool vacia : {true, false}) {
                const int s = vuelta++ % 5;
                const QString tecleado = QString::fromLatin1(f.tecleado);
                const QString esperado = QString::fromLatin1(centimos ? f.centimos : f.enteros);
                const QString donde2 = donde + tipo + QStringLiteral(" typed %1 over %2, left by %3").arg(tecleado, vacia ? QStringLiteral("an empty box") : QStringLiteral("a value"), QLatin1String(nombresSalida[s]));
                if (!entra(ventana, caja, Entrada::Clic))
                    return;
                mensajes.clear();
                tecleaEn(caja, tecleado, vacia);
                const QString escrito = caja->text();
                const bool mensajeAlTeclear = !mensajes.shown.isEmpty();
                if (!mensajeAlTeclear)
                    sale(ventana, caja, salidas[s]);
                // What the box's text means by the one rule (a refused text kept as typed means none).
                rt::Decimal v;
                const bool numero = rt::ParseNumber(caja->text(), &v);
                if (numero && v.abs() == rt::Decimal::parse(QString::fromLatin1(f.nunca)).value_or(rt::Decimal(-1)))
                    faltas << donde2 + QStringLiteral(": keeps \"%1\"").arg(caja->text());
                if (esperado.isEmpty() && mensajes.shown.isEmpty())
                    faltas << donde2 + QStringLiteral(": no message; shows \"%1\", keeps \"%2\"").arg(escrito, caja->text());
                else if (esperado.isEmpty() && caja->hasFocus() && caja->text() != escrito)
                    faltas << donde2 + QStringLiteral(": refused, but the text \"%1\" became \"%2\"").arg(escrito, caja->text());
                else if (!esperado.isEmpty() && mensajes.shown.isEmpty() && (!numero || v.abs() != rt::Decimal::parse(esperado).value()))
                    faltas << donde2 + QStringLiteral(": shows \"%1\" before leaving, keeps \"%2\"").arg(escrito, caja->text());
                else if (!esperado.isEmpty() && mensajes.shown.isEmpty() && !caja->hasFocus())
                    espera(caja, donde2, esperado);
                ++conComa;
                ++comasEn[Nombre(ventana)];
                recupera(caja);
            }
        }
        // "1500," answered and typed on: never 150050. "1,5" refused, cleared, "2500": 2500.
        if (!entra(ventana, caja, Entrada::Clic))
            return;
        mensajes.clear();
        tecleaEn(caja, QStringLiteral("1500,"), true);
        QTest::keyClick(caja, Qt::Key_Return);
        Asienta();
        if (caja->hasFocus()) {
            tecleaEn(caja, QStringLiteral("50"), false);
            sale(ventana, caja, Salida::Tab);
            rt::Decimal v;
            if (rt::ParseNumber(caja->text(), &v) && v.abs() == rt::Decimal(150050))
                faltas << donde + tipo + QStringLiteral(" typed 1500, answered, typed 50: keeps \"%1\"").arg(caja->text());
            recupera(caja);
        }
        if (!entra(ventana, caja, Entrada::Clic))
            return;
        mensajes.clear();
        tecleaEn(caja, QStringLiteral("1,5"), true);
        sale(ventana, caja, Salida::Tab);
        if (caja->hasFocus() && !mensajes.shown.isEmpty()) {
            mensajes.clear();
            tecleaEn(caja, QStringLiteral("2500"), true);
            const QString escrito = caja->text();
            sale(ventana, caja, Salida::Tab);
            rt::Decimal v;
            if (!mensajes.shown.isEmpty() || !Numero(caja->text(), &v) || v != rt::Decimal(2500))
                faltas << donde + tipo + QStringLiteral(" typed 1,5, refused, cleared and typed 2500: shows \"%1\", keeps \"%2\"; %3").arg(escrito, caja->text(), mensajes.texts().join(QStringLiteral(" / ")));
            else if (!caja->hasFocus())
                espera(caja, donde + tipo + QStringLiteral(" typed 2500 after a refused 1,5"), QStringLiteral("2500"));
            recupera(caja);
        }
        comaDejadaConClic(ventana, caja, donde + tipo);
    }

    // "1,50" left by a click into another box of the window: refused aloud, the text as typed, the
    // focus back in the box; a valid value typed over it lets the box go.
    void comaDejadaConClic(QWidget* ventana, ui::TextBox* caja, const QString& donde)
    {
        ui::TextBox* otra = nullptr;
        for (ui::TextBox* t : ventana->findChildren<ui::TextBox*>())
            if (t != caja && t->window() == ventana && t->isVisible() && t->isEnabled() && (t->focusPolicy() & Qt::ClickFocus)) {
                otra = t;
                break;
            }
        if (!otra || !entra(ventana, caja, Entrada::Clic))
            return;
        const QString donde5 = donde + QStringLiteral(" typed 1,50 and clicked into %1").arg(Ruta(otra));
        mensajes.clear();
        teclea(caja, QStringLiteral("1,50"), false);
        if (!mensajes.shown.isEmpty() || !caja->hasFocus())
            return; // refused as typed
        QTest::mouseClick(otra, Qt::LeftButton, {}, otra->rect().center());
        Asienta();
        ++comaConClic;
        if (mensajes.shown.isEmpty() || !caja->hasFocus() || caja->text() != QLatin1String("1,50")) {
            faltas << donde5 + QStringLiteral(": %1 message(s); the box %2 the focus, shows \"%3\"").arg(mensajes.shown.size()).arg(caja->hasFocus() ? QStringLiteral("keeps") : QStringLiteral("lost"), caja->text());
            return;
        }
        mensajes.clear();
        teclea(caja, QStringLiteral("7"));
        if (caja->hasFocus() && mensajes.shown.isEmpty())
            faltas << donde5 + QStringLiteral(": a valid value typed over the refused one does not let the box go");
    }

    struct Esperado {
        QPointer<ui::TextBox> caja;
        QString donde;
        QString escrito;
    };
    QMap<int, Esperado> esperados_;
    const QString kDeclarante = QStringLiteral("10123456781");

    Frm0728* declaracion_ = nullptr;

public:
    QStringList faltas;
    QMap<QString, int> encontradas;
    int sinProbar = 0;
    int enteras = 0;
    int conCentimos = 0;
    int trasMensaje = 0;
    int conComa = 0;
    int comaConClic = 0;
    // The windows with an amount box that takes typing, and the amounts typed into each.
    QSet<QString> conMontos;
    QMap<QString, int> comasEn;
    int documentosProbados = 0;
    int grabaciones = 0;
    int leidas = 0;
    // The amount boxes whose widest amounts were typed, the amounts typed, and the rows of the
    // table of digits that met a box.
    int anchosProbadas = 0;
    int anchosTecleados = 0;
    QSet<int> filasVistas;
};

TEST_F(Cajas, EveryBoxKeepsWhatIsTypedHoweverItIsEntered)
{
    guardaDeclaracionDeLaDemo();
    mensajes.clear();
    recorreTodas();
    QStringList resumen;
    for (auto it = encontradas.constBegin(); it != encontradas.constEnd(); ++it)
        resumen << it.key() + QStringLiteral(": ") + QString::number(it.value());
    const std::string cuenta = QStringLiteral("boxes found:\n%1\nwhole units %2, cents %3, not tried %4\n"
                                              "typed after a message %5, with a comma %6, document boxes %7, "
                                              "saves %8, stored rows read %9, a comma left by a click %10, "
                                              "amount boxes given their widest amounts %11 (amounts typed %12)")
                                   .arg(resumen.join('\n'))
                                   .arg(enteras)
                                   .arg(conCentimos)
                                   .arg(sinProbar)
                                   .arg(trasMensaje)
                                   .arg(conComa)
                                   .arg(documentosProbados)
                                   .arg(grabaciones)
                                   .arg(leidas)
                                   .arg(comaConClic)
                                   .arg(anchosProbadas)
                                   .arg(anchosTecleados)
                                   .toStdString();
    EXPECT_GT(enteras, 0) << cuenta;
    EXPECT_GT(conCentimos, 0) << cuenta;
    EXPECT_GT(trasMensaje, 0) << cuenta;
    EXPECT_GT(comaConClic, 0) << cuenta;
    EXPECT_GT(conComa, 0) << cuenta;
    EXPECT_GE(documentosProbados, 4) << cuenta;
    EXPECT_GT(leidas, 0) << cuenta;
    for (const QString& v : conMontos)
        EXPECT_GT(comasEn.value(v), 0) << v.toStdString() << ": its amount boxes were not walked";
    for (int i = 0; i < int(kCifras.size()); ++i)
        EXPECT_TRUE(filasVistas.contains(i)) << kCifras[i].ventana << " > " << kCifras[i].caja << ": no such amount box was walked";
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString() << "\n"
                                  << cuenta;
    std::cout << cuenta << "\n";
}

// Every road into a box passes its filter, and every road out of it runs its leaving first. The walk
// opens every window as the program does and, in every box of every tab that takes typing, types a
// value key by key; then each road in that is no typing: each printable key with Alt and with Ctrl
// (but the window's access keys and the box's editing commands), Ctrl+V and Shift+Insert, a text
// dropped, the middle button over a selection: the box must hold what was typed and nothing else,
// without a word. Then each road out, the value typed afresh each time: Tab (what the others are held
// to), a click into another box, and each button of the window that reads its boxes and keeps it open
// (the declaration's Validar and Grabar), by a click and by its Alt key: the box must show what Tab
// leaves, and the declaration's Grabar must store what it stores after Tab. The roads that close the
// window (its Aceptar and its exit, by a click and by its Alt key, and its close box) are one to a walk:
// the walk is run for each, from each box of every window in turn, and the box must show what Tab leaves
// once the window is gone. Where such a road stores, what it stores is read back: a part of a breakdown
// dialog left by Aceptar (its row after the declaration's Grabar, against the row Tab then Aceptar stores,
// both read from the database), a withholding line or record left by
// Aceptar (the rows it writes, against those Tab then Aceptar writes). The declaration window is left in those
// walks too, once the windows it opens were visited, from one box of each kind its own tables give, a
// box a walk: by Validar then Grabar and by Grabar (a click, their keys), by Salir (a click, its key) and
// its close box answered Yes; each road over another value stored must store what Tab then Grabar stores.
// A click on Aceptar (the declaration's Grabar) and the close box are taken once more with another
// program's window active first, as a window manager closes a window it does not activate and as a
// click reaches a window before it is activated: the program has no active window and no focus widget,
// and what is stored must still be what Tab then Aceptar (or Grabar) stores.
class Caminos : public Cajas {
protected:
    // How a window is left at the end of its visit.
    enum class Cierre { Ninguno,
                        TabAceptar,
                        AceptarClic,
                        AceptarTecla,
                        SalidaClic,
                        SalidaTecla,
                        CajaCierre };

    void visita(QWidget* w) override
    {
        if (!w->isWindow())
            return;
        soloCierra = true;
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w);
        ++ventanas;
        auto* d = qobject_cast<Frm0728*>(w);
        if (d) {
            preparaDeclaracion(d);
            declaracionAbierta_ = d;
        }
        teclasDeAcceso_ = teclasDeAcceso(w);
        // A widget of a window closed may be followed by another at the same address.
        valores_.clear();
        tab_.clear();
        QList<ui::TextBox*> cajas;
        QSet<QPair<QTabWidget*, int>> pestanas;
        std::function<void()> junta = [&] {
            Asienta();
            for (ui::TextBox* c : w->findChildren<ui::TextBox*>())
                if (!cajas.contains(c) && c->window() == w && c->isVisibleTo(w) && c->isEnabled() && !c->isReadOnly() && c->focusPolicy() != Qt::NoFocus)
                    cajas << c;
        };
        junta();
        CadaPestanaNueva(w, pestanas, junta);
        if (cierre == Cierre::Ninguno) {
            QStringList probadas;
            for (ui::TextBox* c : cajas) {
                if (!w->isVisible())
                    break;
                if (caminos(w, c, d))
                    probadas << Ruta(c);
                // A box of the declaration that Tab lets go, for its closing roads.
                if (const int n = d ? c->property("casilla").toInt() : 0; n && tab_.contains(c) && !casillasProbadas.contains(n)) {
                    casillasProbadas << n;
                    valorDeCasilla_[n] = valores_.value(c);
                }
            }
            if (!d)
                masCajas = std::max(masCajas, int(probadas.size()));
            probadasPor_[Nombre(w)] = probadas;
        } else if (const QStringList probadas = probadasPor_.value(Nombre(w)); !d && vuelta < probadas.size()) {
            // The box tried in the first walk, found again by where it is.
            for (ui::TextBox* c : cajas)
                if (Ruta(c) == probadas.at(vuelta) && w->isVisible() && valorDe(w, c)) {
                    cierra(w, c);
                    break;
                }
        }
        soloCierra = false;
    }

    // The window's access keys (Alt and a letter of a caption) and shortcuts, which a key with Alt or
    // Ctrl is meant to press, and the editing commands of a box.
    static QSet<QKeyCombination> teclasDeAcceso(QWidget* w)
    {
        QSet<QKeyCombination> r;
        auto mnemonico = [&r](const QString& texto) {
            const QKeySequence k = QKeySequence::mnemonic(texto);
            if (!k.isEmpty())
                r.insert(k[0]);
        };
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (auto* b = qobject_cast<QAbstractButton*>(c))
                mnemonico(b->text());
            else if (auto* l = qobject_cast<QLabel*>(c))
                mnemonico(l->text());
            else if (auto* g = qobject_cast<QGroupBox*>(c))
                mnemonico(g->title());
            else if (auto* t = qobject_cast<QTabBar*>(c))
                for (int i = 0; i < t->count(); ++i)
                    mnemonico(t->tabText(i));
            for (QAction* a : c->actions()) {
                mnemonico(a->text());
                for (const QKeySequence& k : a->shortcuts())
                    if (!k.isEmpty())
                        r.insert(k[0]);
            }
        }
        for (QAction* a : w->findChildren<QAction*>()) {
            mnemonico(a->text());
            for (const QKeySequence& k : a->shortcuts())
                if (!k.isEmpty())
                    r.insert(k[0]);
        }
        for (int k = QKeySequence::HelpContents; k <= QKeySequence::Cancel; ++k)
            for (const QKeySequence& s : QKeySequence::keyBindings(QKeySequence::StandardKey(k)))
                if (s.count() == 1 && s[0].keyboardModifiers() != Qt::AltModifier)
                    r.insert(s[0]);
        return r;
    }

    // The box entered by a click and given its value key by key; false (not tried) when it takes no
    // focus, refuses the value or opens a window of its own.
    bool tecleaValor(QWidget* ventana, ui::TextBox* caja)
    {
        activa(ventana);
        MuestraPestana(ventana, caja);
        if (!entra(ventana, caja, Entrada::Clic))
            return false;
        mensajes.clear();
        const QString antes = caja->text();
        for (const QString& valor : {QStringLiteral("2500"), QStringLiteral("KLMN")}) {
            caja->selectAll();
            QTest::keyClick(caja, Qt::Key_Backspace);
            const bool vaciada = caja->text().isEmpty();
            for (QChar c : valor)
                QTest::keyClick(caja, c.toLatin1());
            Asienta();
            if (!caja->hasFocus() || !mensajes.shown.isEmpty())
                return false;
            // It took the typing: it shows a text, other than it held or after it was emptied (a value
            // stored by an earlier walk's Aceptar is the same value).
            if (!caja->text().isEmpty() && (caja->text() != antes || vaciada)) {
                valores_[caja] = valor;
                return true;
            }
        }
        return false;
    }

    // Another program's window takes the keyboard, in the walks that take their road so: none of the
    // program's windows is active and it has no focus widget.
    void otroPrograma(const QString& donde)
    {
        if (!conOtroPrograma)
            return;
        if (!otro_) {
            otro_ = std::make_unique<QWidget>();
            otro_->setWindowTitle(QStringLiteral("Another program"));
            // Above the program's modal windows, as another program's window is.
            otro_->setWindowModality(Qt::ApplicationModal);
            otro_->resize(200, 100);
        }
        otro_->show();
        otro_->activateWindow();
        (void)QTest::qWaitForWindowActive(otro_.get());
        if (QApplication::activeWindow() != otro_.get() || QApplication::focusWidget()) {
            ++faltasSalida;
            fueraDeCamino << donde + QStringLiteral(": another program's window does not take the keyboard");
        }
    }
    // The other program's window gone, back to the program's.
    void sinOtroPrograma()
    {
        if (otro_)
            otro_->hide();
    }

    // The window active again (a window a button opened and closed may leave none active).
    static void activa(QWidget* ventana)
    {
        if (QApplication::activeWindow() == ventana)
            return;
        ventana->activateWindow();
        (void)QTest::qWaitForWindowActive(ventana);
    }

    // The value the box takes, known from an earlier walk or found now.
    bool valorDe(QWidget* ventana, ui::TextBox* caja)
    {
        if (!valores_.contains(caja))
            return tecleaValor(ventana, caja);
        return true;
    }

    // The box given its value again (or `valor`), entered by a click.
    bool retecla(QWidget* ventana, ui::TextBox* caja) { return retecla(ventana, caja, valores_.value(caja)); }
    bool retecla(QWidget* ventana, ui::TextBox* caja, const QString& valor)
    {
        activa(ventana);
        MuestraPestana(ventana, caja);
        if (!entra(ventana, caja, Entrada::Clic))
            return false;
        mensajes.clear();
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Backspace);
        for (QChar c : valor)
            QTest::keyClick(caja, c.toLatin1());
        Asienta();
        return caja->hasFocus() && mensajes.shown.isEmpty();
    }

    // Each road in that is no typing, over the value typed: the box keeps it, and says nothing.
    void entradas(QWidget* ventana, ui::TextBox* caja, const QString& donde)
    {
        const QString tecleado = caja->text();
        QApplication::clipboard()->setText(QStringLiteral("9x,5."));
        if (QApplication::clipboard()->supportsSelection())
            QApplication::clipboard()->setText(QStringLiteral("9x,5."), QClipboard::Selection);
        auto mira = [&](const QString& camino) {
            ++caminosEntrada;
            if (caja->text() == tecleado && caja->hasFocus() && mensajes.shown.isEmpty())
                return true;
            faltas << donde + QStringLiteral(" holding \"%1\", %2: shows \"%3\"%4%5").arg(tecleado, camino, caja->text(), caja->hasFocus() ? QString() : QStringLiteral(", the box lost the keyboard"), mensajes.shown.isEmpty() ? QString() : QStringLiteral(", says ") + mensajes.texts().join(QStringLiteral(" / ")));
            ++faltasEntrada;
            return false;
        };
        for (Qt::KeyboardModifier m : {Qt::AltModifier, Qt::ControlModifier}) {
            for (char c = 0x21; c < 0x7f; ++c) {
                const Qt::Key k = QTest::asciiToKey(c);
                if (teclasDeAcceso_.contains(QKeyCombination(m, k)))
                    continue;
                QTest::keyClick(caja, c, m);
                if (!mira(QStringLiteral("%1+%2").arg(m == Qt::AltModifier ? QStringLiteral("Alt") : QStringLiteral("Ctrl"), QChar(c)))) {
                    if (!caja->hasFocus() || !ventana->isVisible())
                        return;
                    mensajes.clear();
                    caja->setText(tecleado); // back to the value typed, to try the next key
                }
            }
        }
        QTest::keyClick(caja, Qt::Key_V, Qt::ControlModifier);
        if (!mira(QStringLiteral("Ctrl+V")))
            return;
        QTest::keyClick(caja, Qt::Key_Insert, Qt::ShiftModifier);
        if (!mira(QStringLiteral("Shift+Insert")))
            return;
        QMimeData datos;
        datos.setText(QStringLiteral("9x,5."));
        const QPoint centro = caja->rect().center();
        QDragEnterEvent entraArrastre(centro, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(caja, &entraArrastre);
        QDropEvent suelta(QPointF(centro), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(caja, &suelta);
        if (!mira(QStringLiteral("a text dropped")))
            return;
        QTest::mouseClick(caja, Qt::MiddleButton, {}, centro);
        (void)mira(QStringLiteral("the middle button"));
    }

    // The button's Alt key pressed from the box; false when the button has none.
    static bool pulsaTecla(QWidget* desde, QAbstractButton* b)
    {
        const QKeySequence k = QKeySequence::mnemonic(b->text());
        if (k.isEmpty())
            return false;
        const QPointer<QAbstractButton> boton(b);
        QTest::keyClick(desde, k[0].key(), k[0].keyboardModifiers());
        // A button pressed by its key is shown down a moment before it acts: over once it is up again (or gone
        // with its window).
        (void)QTest::qWaitFor([&] { return !boton || !boton->isDown(); }, 10000);
        Asienta();
        return true;
    }

    // The declaration's stored row of box n.
    [[nodiscard]] QString filaDet(Frm0728* d, int n) const
    {
        return d->estado().dbBase->scalar(QStringLiteral("SELECT I_VALOR FROM DET WHERE DOC_ID_D=? AND CASILLA=?"), {QStringLiteral("10123456781"), QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'))}).value().toString().trimmed();
    }

    // The roads in, then the roads out that keep the window open, each over the value typed afresh.
    // False when the box was not tried.
    bool caminos(QWidget* ventana, ui::TextBox* caja, Frm0728* d)
    {
        const QString donde = Nombre(ventana) + QStringLiteral(" > ") + Ruta(caja);
        if (!tecleaValor(ventana, caja)) {
            ++sinProbar;
            return false;
        }
        ++cajasProbadas;
        ++probadasEn[Nombre(ventana)];
        entradas(ventana, caja, donde);
        if (!ventana->isVisible())
            return true;
        // Tab: what every other road is held to.
        if (!retecla(ventana, caja))
            return true;
        QTest::keyClick(caja, Qt::Key_Tab);
        Asienta();
        if (!mensajes.shown.isEmpty() || caja->hasFocus())
            return true; // refused as it is left (a check digit, a range): no road out is compared
        const QString conTab = caja->text();
        tab_[caja] = conTab;
        ++caminosSalida;
        const int n = d && caja->property("casilla").isValid() ? caja->property("casilla").toInt() : 0;
        auto compara = [&](const QString& camino, const QString& guardadoConTab = QString(), bool leeFila = false) {
            ++caminosSalida;
            if (caja->text() != conTab) {
                ++faltasSalida;
                fueraDeCamino << donde + QStringLiteral(" typed %1, left by %2: shows \"%3\", Tab leaves \"%4\"").arg(valores_.value(caja), camino, caja->text(), conTab);
            } else if (leeFila && filaDet(d, n) != guardadoConTab) {
                ++faltasSalida;
                fueraDeCamino << donde + QStringLiteral(" typed %1, left by %2: stores \"%3\", Tab then Grabar stores \"%4\"").arg(valores_.value(caja), camino, filaDet(d, n), guardadoConTab);
            }
        };
        if (ui::TextBox* otra = otraCaja(ventana, caja); otra && retecla(ventana, caja)) {
            QTest::mouseClick(otra, Qt::LeftButton, {}, otra->rect().center());
            Asienta();
            compara(QStringLiteral("a click into ") + Ruta(otra));
        }
        if (!d)
            return true;
        // The declaration's buttons that read its boxes and keep it open.
        auto* validar = qobject_cast<QAbstractButton*>(d->Control(ctl::Elemento(ctl::kCmdGeneral, ctl::kValidar)));
        auto* grabar = qobject_cast<QAbstractButton*>(d->Control(ctl::Elemento(ctl::kCmdGeneral, ctl::kGrabar)));
        QString guardado;
        if (n && grabar && grabar->isEnabled()) {
            // What Tab then Grabar stores.
            if (retecla(ventana, caja)) {
                QTest::keyClick(caja, Qt::Key_Tab);
                Asienta();
                QTest::mouseClick(grabar, Qt::LeftButton);
                Asienta();
                guardado = filaDet(d, n);
            }
        }
        for (QAbstractButton* b : {validar, grabar}) {
            if (!b || !b->isEnabled() || !b->isVisible())
                continue;
            const bool lee = n && b == grabar;
            if (retecla(ventana, caja)) {
                QTest::mouseClick(b, Qt::LeftButton);
                Asienta();
                compara(QStringLiteral("a click on ") + b->text(), guardado, lee);
            }
            if (ventana->isVisible() && retecla(ventana, caja) && pulsaTecla(caja, b))
                compara(b->text().remove(QLatin1Char('&')) + QStringLiteral(" by its key"), guardado, lee);
        }
        return true;
    }

    // The declaration window, once the windows it opens were visited, left from one box of its
    // representative set (one box of each kind, a walk for each) by the roads of the walk's kind.
    void deja(QWidget* w) override
    {
        auto* d = qobject_cast<Frm0728*>(w);
        if (!d || cierre == Cierre::Ninguno || cierre == Cierre::TabAceptar || vuelta >= representativas.size() || declaracionDejada_)
            return;
        declaracionDejada_ = true;
        soloCierra = true;
        dejaDeclaracion(d, representativas.at(vuelta));
        soloCierra = false;
    }

    // The kind of a declaration box as the window's own tables give it: how it is edited, whether it is
    // stored as typed, the sign its list gives it and whether it is read as an absolute value.
    static QString Clase(int n)
    {
        static const char* const kClases[] = {"plain amount", "amount in parentheses", "refund choice", "amount to pay", "RUC", "document number",
                                              "name", "breakdown total", "general"};
        return QStringLiteral("%1%2%3%4")
            .arg(QLatin1String(kClases[int(casillas::ClaseDe(n))]))
            .arg(casillas::SeGuardaComoTexto(n) ? QStringLiteral(", stored as typed") : QString())
            .arg(casillas::SignoDeLista(n) != 0 ? QStringLiteral(", its list's sign") : QString())
            .arg(casillas::EsAbsoluta(n) ? QStringLiteral(", read as absolute") : QString());
    }

    // One box of each kind among those tried, the first met.
    static QList<int> PorClase(const QList<int>& casillas)
    {
        QList<int> r;
        QSet<QString> clases;
        for (int n : casillas)
            if (!clases.contains(Clase(n))) {
                clases.insert(Clase(n));
                r << n;
            }
        return r;
    }

    [[nodiscard]] static QAbstractButton* botonGeneral(Frm0728* d, int i)
    {
        auto* b = qobject_cast<QAbstractButton*>(d->Control(ctl::Elemento(ctl::kCmdGeneral, i)));
        return b && b->isVisible() && b->isEnabled() ? b : nullptr;
    }

    // The box given `valor` afresh, left with Tab and saved by a click on Grabar: what is stored, or
    // none when the box refuses the value as it is left.
    std::optional<QString> grabaConTab(Frm0728* d, ui::TextBox* caja, int n, const QString& valor)
    {
        QAbstractButton* grabar = botonGeneral(d, ctl::kGrabar);
        if (!grabar || !retecla(d, caja, valor))
            return std::nullopt;
        QTest::keyClick(caja, Qt::Key_Tab);
        Asienta();
        if (!mensajes.shown.isEmpty() || caja->hasFocus())
            return std::nullopt;
        QTest::mouseClick(grabar, Qt::LeftButton);
        Asienta();
        return filaDet(d, n);
    }

    // Box n typed its value and left by each road of the walk's kind: Validar then Grabar, or Grabar, by
    // a click or by their keys (the window kept open); Salir by a click or by its key, or the close box,
    // the question answered Yes (the window closed). Each road starts over another value stored, and
    // must store what Tab then Grabar stores and leave the text Tab leaves.
    void dejaDeclaracion(Frm0728* d, int n)
    {
        ui::TextBox* caja = d->TxtValor(n);
        const QString donde = Nombre(d) + QStringLiteral(" > box %1 (%2)").arg(n).arg(Clase(n));
        ContestaNo contesta(mensajes);
        // The value the first walk typed into it.
        const QString valor = valorDeCasilla_.value(n);
        if (!caja || valor.isEmpty()) {
            ++faltasSalida;
            fueraDeCamino << donde + QStringLiteral(": not found");
            return;
        }
        const QString otro = valor.front().isDigit() ? QStringLiteral("1357") : QStringLiteral("PQRS");
        const std::optional<QString> conTab = grabaConTab(d, caja, n, valor);
        if (!conTab) {
            ++faltasSalida;
            fueraDeCamino << donde + QStringLiteral(" typed %1: Tab then Grabar refuses it; %2").arg(valor, mensajes.texts().join(QStringLiteral(" / ")));
            return;
        }
        const QString textoTab = caja->text();
        struct Pulsacion {
            int boton; // a general button; -1 the close box
            bool tecla;
        };
        const bool tecla = cierre == Cierre::AceptarTecla || cierre == Cierre::SalidaTecla;
        QList<QList<Pulsacion>> caminos;
        if (cierre == Cierre::AceptarClic || cierre == Cierre::AceptarTecla)
            caminos = {{{ctl::kValidar, tecla}, {ctl::kGrabar, tecla}}, {{ctl::kGrabar, tecla}}};
        else if (cierre == Cierre::SalidaClic || cierre == Cierre::SalidaTecla)
            caminos = {{{ctl::kSalir, tecla}}};
        else
            caminos = {{{-1, false}}};
        for (const QList<Pulsacion>& camino : caminos) {
            // Another value stored first, so that only the road can store the value again.
            const std::optional<QString> antes = grabaConTab(d, caja, n, otro);
            if (!antes || *antes == *conTab || !retecla(d, caja, valor)) {
                ++faltasSalida;
                fueraDeCamino << donde + QStringLiteral(": %1 typed and saved stores \"%2\", as %3 does").arg(otro, antes.value_or(QStringLiteral("nothing")), valor);
                return;
            }
            QStringList nombres;
            Contesta si(mensajes, rt::MsgAnswer::Yes);
            for (const Pulsacion& p : camino) {
                // Back in the window, as a user is once a window Validar opened is closed.
                activa(d);
                QAbstractButton* b = p.boton < 0 ? nullptr : botonGeneral(d, p.boton);
                otroPrograma(donde);
                if (p.boton < 0) {
                    nombres << QStringLiteral("the close box");
                    d->close();
                    Asienta();
                } else if (!b) {
                    nombres << QStringLiteral("(button %1 cannot be pressed)").arg(p.boton);
                } else if (p.tecla) {
                    nombres << b->text().remove(QLatin1Char('&')) + QStringLiteral(" by its key");
                    (void)pulsaTecla(caja, b);
                } else {
                    nombres << QStringLiteral("a click on ") + b->text().remove(QLatin1Char('&'));
                    QTest::mouseClick(b, Qt::LeftButton);
                    Asienta();
                }
                sinOtroPrograma();
            }
            if (conOtroPrograma) {
                nombres << QStringLiteral("(another program's window active first)");
                ++conOtro;
            }
            const QString guardado = filaDet(d, n);
            const bool cerrada = !d->isVisible();
            ++caminosSalida;
            ++caminosDeclaracion;
            cierres += cerrada ? 1 : 0;
            if (caja->text() != textoTab || guardado != *conTab) {
                ++faltasSalida;
                fueraDeCamino << donde + QStringLiteral(" typed %1 over %2 stored, left by %3: shows \"%4\" and stores \"%5\"; Tab then Grabar shows \"%6\" and stores \"%7\"").arg(valor, otro, nombres.join(QStringLiteral(" then ")), caja->text(), guardado, textoTab, *conTab);
            }
            if (cerrada)
                return;
            if (cierre != Cierre::AceptarClic && cierre != Cierre::AceptarTecla) {
                ++faltasSalida;
                fueraDeCamino << donde + QStringLiteral(" left by %1 answered Yes: the window stays; %2").arg(nombres.join(QStringLiteral(" then ")), mensajes.texts().join(QStringLiteral(" / ")));
            }
        }
    }

    // The rows of the declaration's work tables, where the registers store, by table and row id.
    [[nodiscard]] QMap<QString, QString> filasRegistro() const
    {
        QMap<QString, QString> r;
        for (const QString& t : TablasTemporales()) {
            auto consulta = estado.dbBase->openRecordset(QStringLiteral("SELECT rowid, * FROM ") + t);
            if (!consulta.ok())
                continue;
            const std::unique_ptr<db::Recordset> filas = consulta.take();
            for (filas->MoveFirst(); !filas->Eof(); filas->MoveNext()) {
                QStringList valores;
                for (int i = 1; i < filas->FieldCount(); ++i)
                    valores << filas->FieldName(i) + QLatin1Char('=') + filas->Fields(i).toString();
                r[t + QLatin1Char('|') + filas->Fields(0).toString()] = t + QLatin1Char('|') + valores.join(QLatin1Char(','));
            }
        }
        return r;
    }

    // The rows written since `antes` (without their row ids), the new ones taken out again so that
    // the same row can be stored once more.
    QStringList quitaNuevas(const QMap<QString, QString>& antes)
    {
        QStringList escritas;
        const QMap<QString, QString> ahora = filasRegistro();
        for (auto it = ahora.constBegin(); it != ahora.constEnd(); ++it) {
            if (antes.value(it.key()) == it.value())
                continue;
            escritas << it.value();
            if (!antes.contains(it.key()))
                (void)estado.dbBase->execute(QStringLiteral("DELETE FROM ") + it.key().section(QLatin1Char('|'), 0, 0) + QStringLiteral(" WHERE rowid=?"), {it.key().section(QLatin1Char('|'), 1)});
        }
        return escritas;
    }

    // A box of the window given a text key by key from its start, when it is shown, enabled and not the
    // box tried; false when it is not.
    static bool llena(QWidget* ventana, const ui::TextBox* tratada, ctl::Nombre nombre, const QString& texto)
    {
        auto* caja = ventana->findChild<ui::TextBox*>(nombre);
        if (!caja || caja == tratada || !caja->isVisible() || !caja->isEnabled())
            return false;
        QTest::mouseClick(caja, Qt::LeftButton, {}, QPoint(2, caja->height() / 2));
        Asienta();
        caja->selectAll();
        if (qobject_cast<ui::MaskedBox*>(caja))
            caja->setCursorPosition(0);
        else
            QTest::keyClick(caja, Qt::Key_Backspace);
        QTest::keyClicks(caja, texto);
        Asienta();
        return true;
    }

    // What a register entry asks for besides the box tried before its Aceptar stores a row: the period of
    // a withholding line; the RUC and name of a record without lines (a donation's date too). False when
    // the window asks for more than the walk fills.
    static bool preparaAceptar(QWidget* ventana, const ui::TextBox* caja)
    {
        if (llena(ventana, caja, ctl::ret::kMkePeriodo, QStringLiteral("12")))
            return true;
        if (!llena(ventana, caja, ctl::ret::kTxtNumRUC, DigitoVerificador(QStringLiteral("2010000001")))
            || !llena(ventana, caja, ctl::ret::kTxtRazon, QStringLiteral("ACME")))
            return false;
        (void)llena(ventana, caja, ctl::ret::kMskFec_donacion, QStringLiteral("1506"));
        return true;
    }

    // A register entry whose Aceptar stores a row once what it asks for is filled: the rows that the box
    // typed, left with Tab and a click on Aceptar stores, then those the walk's road stores (by a click
    // on Aceptar or by its key, the box still holding the keyboard), must be the same. Both are taken
    // back. False when the window is no such entry.
    bool aceptaYLee(QWidget* ventana, ui::TextBox* caja, QAbstractButton* aceptar)
    {
        if (!qobject_cast<VentanaRegistro*>(ventana) || !aceptar || !valorDe(ventana, caja))
            return false;
        const QString donde = Nombre(ventana) + QStringLiteral(" > ") + Ruta(caja);
        const QMap<QString, QString> antes = filasRegistro();
        ContestaNo contesta(mensajes);
        if (!preparaAceptar(ventana, caja) || !retecla(ventana, caja))
            return false;
        QTest::keyClick(caja, Qt::Key_Tab);
        Asienta();
        if (!mensajes.shown.isEmpty() || caja->hasFocus())
            return false;
        QTest::mouseClick(aceptar, Qt::LeftButton);
        Asienta();
        const QStringList conTab = quitaNuevas(antes);
        if (conTab.isEmpty())
            return false; // its Aceptar stores nothing with what the walk fills
        ++filasLeidas;
        ++caminosSalida;
        conFilas << Nombre(ventana);
        QString camino;
        if (!ventana->isVisible() || !preparaAceptar(ventana, caja) || !retecla(ventana, caja)) {
            ++faltasSalida;
            fueraDeCamino << donde + QStringLiteral(": after Aceptar stored a row the entry takes no other");
            return true;
        }
        if (cierre == Cierre::AceptarClic) {
            camino = QStringLiteral("a click on Aceptar") + (conOtroPrograma ? QStringLiteral(" with another program's window active") : QString());
            otroPrograma(donde);
            QTest::mouseClick(aceptar, Qt::LeftButton);
            Asienta();
            sinOtroPrograma();
            conOtro += conOtroPrograma ? 1 : 0;
        } else {
            camino = QStringLiteral("Aceptar by its key");
            (void)pulsaTecla(caja, aceptar);
        }
        const QStringList conCamino = quitaNuevas(antes);
        if (conCamino != conTab) {
            ++faltasSalida;
            fueraDeCamino << donde + QStringLiteral(" typed %1, left by %2: stores %3; Tab then Aceptar stores %4").arg(valores_.value(caja), camino, conCamino.join(QStringLiteral("; ")), conTab.join(QStringLiteral("; ")));
        }
        return true;
    }

    // The number of the declaration box that a part of a breakdown dialog is stored under (the bold
    // number beside it); 0 when it shows none.
    static int NumeroDeParte(QWidget* ventana, const ui::TextBox* caja)
    {
        if (!qobject_cast<DialogoMontos*>(ventana))
            return 0;
        const QString nombre = caja->objectName();
        const int i = nombre.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0).toInt();
        auto* numero = ventana->findChild<QLabel*>(ctl::kLblNumero.en(i));
        return numero ? numero->text().toInt() : 0;
    }

    // The button of the window with that caption, shown and enabled.
    static QAbstractButton* boton(QWidget* ventana, const QString& texto)
    {
        for (QAbstractButton* b : ventana->findChildren<QAbstractButton*>())
            if (b->window() == ventana && b->text().remove(QLatin1Char('&')) == texto && b->isVisible() && b->isEnabled())
                return b;
        return nullptr;
    }

    // The walk's road out that closes the window, from the box holding its value typed afresh: the box
    // must show what Tab leaves.
    void cierra(QWidget* ventana, ui::TextBox* caja)
    {
        QAbstractButton* b = nullptr;
        if (cierre == Cierre::AceptarClic || cierre == Cierre::AceptarTecla || cierre == Cierre::TabAceptar)
            b = qobject_cast<Frm0728*>(ventana) ? nullptr : boton(ventana, QStringLiteral("Aceptar"));
        else if (cierre == Cierre::SalidaClic || cierre == Cierre::SalidaTecla)
            b = ui::exitOf(ventana);
        if (cierre != Cierre::CajaCierre && !b)
            return;
        // The walk that gives each part of a breakdown dialog the row Tab then Aceptar stores.
        if (cierre == Cierre::TabAceptar) {
            tabYAceptar(ventana, caja, b);
            return;
        }
        // A register entry whose Aceptar stores a row: the row is compared.
        if ((cierre == Cierre::AceptarClic || cierre == Cierre::AceptarTecla) && aceptaYLee(ventana, caja, b))
            return;
        // Tab's value, unless an earlier walk knows it.
        if (!tab_.contains(caja)) {
            if (!retecla(ventana, caja))
                return;
            QTest::keyClick(caja, Qt::Key_Tab);
            Asienta();
            if (!mensajes.shown.isEmpty() || caja->hasFocus())
                return;
            tab_[caja] = caja->text();
        }
        if (!retecla(ventana, caja))
            return;
        ContestaNo contesta(mensajes);
        QString camino;
        switch (cierre) {
        case Cierre::AceptarClic:
        case Cierre::SalidaClic:
            camino = QStringLiteral("a click on ") + b->text();
            otroPrograma(Nombre(ventana) + QStringLiteral(" > ") + Ruta(caja));
            QTest::mouseClick(b, Qt::LeftButton);
            Asienta();
            sinOtroPrograma();
            break;
        case Cierre::AceptarTecla:
        case Cierre::SalidaTecla:
            camino = b->text().remove(QLatin1Char('&')) + QStringLiteral(" by its key");
            if (!pulsaTecla(caja, b))
                return;
            break;
        case Cierre::CajaCierre:
            camino = QStringLiteral("the close box");
            otroPrograma(Nombre(ventana) + QStringLiteral(" > ") + Ruta(caja));
            ventana->close();
            Asienta();
            sinOtroPrograma();
            break;
        case Cierre::Ninguno:
        case Cierre::TabAceptar:
            return;
        }
        ++caminosSalida;
        ++cierres;
        if (conOtroPrograma) {
            camino += QStringLiteral(" with another program's window active");
            ++conOtro;
        }
        if (caja->text() != tab_.value(caja)) {
            ++faltasSalida;
            fueraDeCamino << Nombre(ventana) + QStringLiteral(" > ") + Ruta(caja)
                                 + QStringLiteral(" typed %1, left by %2: shows \"%3\", Tab leaves \"%4\"").arg(valores_.value(caja), camino, caja->text(), tab_.value(caja));
        }
        // A part of a breakdown dialog, written into the declaration by Aceptar: the declaration's Grabar
        // stores it under its number as the declaration stores the text Tab leaves.
        const int parte = NumeroDeParte(ventana, caja);
        const bool aceptar = cierre == Cierre::AceptarClic || cierre == Cierre::AceptarTecla;
        if (!parte || !aceptar || ventana->isVisible() || !declaracionAbierta_ || !declaracionAbierta_->isVisible())
            return;
        QAbstractButton* grabar = botonGeneral(declaracionAbierta_, ctl::kGrabar);
        if (!grabar)
            return;
        activa(declaracionAbierta_);
        QTest::mouseClick(grabar, Qt::LeftButton);
        Asienta();
        ++partesLeidas;
        if (!conTabYAceptar.contains(parte)) {
            ++faltasSalida;
            fueraDeCamino << Nombre(ventana) + QStringLiteral(" > ") + Ruta(caja) + QStringLiteral(": no row stored by Tab then Aceptar to compare %1 with").arg(camino);
            return;
        }
        const QString esperado = conTabYAceptar.value(parte);
        if (filaDet(declaracionAbierta_, parte) != esperado) {
            ++faltasSalida;
            fueraDeCamino << Nombre(ventana) + QStringLiteral(" > ") + Ruta(caja)
                                 + QStringLiteral(" typed %1, left by %2, then the declaration's Grabar: stores %3 = \"%4\", Tab leaves \"%5\" (Tab then Aceptar stored \"%6\")").arg(valores_.value(caja), camino).arg(parte).arg(filaDet(declaracionAbierta_, parte), tab_.value(caja), esperado);
        }
    }

    // A part of a breakdown dialog given its value, left with Tab and the dialog accepted by a click on
    // Aceptar, then the declaration's Grabar: the row stored under the part's number, which the walks by
    // Aceptar's roads must store.
    void tabYAceptar(QWidget* ventana, ui::TextBox* caja, QAbstractButton* aceptar)
    {
        const int parte = NumeroDeParte(ventana, caja);
        if (!parte || !declaracionAbierta_ || !declaracionAbierta_->isVisible() || !retecla(ventana, caja))
            return;
        ContestaNo contesta(mensajes);
        QTest::keyClick(caja, Qt::Key_Tab);
        Asienta();
        if (!mensajes.shown.isEmpty() || caja->hasFocus())
            return;
        QTest::mouseClick(aceptar, Qt::LeftButton);
        Asienta();
        QAbstractButton* grabar = botonGeneral(declaracionAbierta_, ctl::kGrabar);
        if (ventana->isVisible() || !grabar)
            return;
        activa(declaracionAbierta_);
        QTest::mouseClick(grabar, Qt::LeftButton);
        Asienta();
        conTabYAceptar[parte] = filaDet(declaracionAbierta_, parte);
    }

    QSet<QKeyCombination> teclasDeAcceso_;
    // By window, where the boxes the first walk tried are.
    QMap<QString, QStringList> probadasPor_;
    // By box of the window visited, the value it takes and what Tab leaves of it.
    QMap<ui::TextBox*, QString> valores_;
    QMap<ui::TextBox*, QString> tab_;
    // The declaration window of the walk, while it is open; whether this walk left it from a box.
    QPointer<Frm0728> declaracionAbierta_;
    QMap<int, QString> valorDeCasilla_;
    std::unique_ptr<QWidget> otro_;
    bool declaracionDejada_ = false;

public:
    // The declaration's boxes the first walk tried and Tab let go, and one of each kind of them,
    // which the closing walks leave the declaration from, one box a walk.
    QList<int> casillasProbadas;
    QList<int> representativas;
    int caminosDeclaracion = 0;
    int partesLeidas = 0;
    // By part number of a breakdown dialog, the row Tab then Aceptar stores.
    QMap<int, QString> conTabYAceptar;
    // The register rows stored by Aceptar and compared, and the windows that stored them.
    int filasLeidas = 0;
    QSet<QString> conFilas;
    QMap<QString, int> probadasEn;
    // The roads out that did not leave what Tab leaves.
    QStringList fueraDeCamino;
    Cierre cierre = Cierre::Ninguno;
    // Whether the walk's road is taken with another program's window active first; the roads so taken.
    bool conOtroPrograma = false;
    int conOtro = 0;
    // The box of each window the walk closes it from, and the most boxes a window has but the
    // declaration (which its own test leaves from a box).
    int vuelta = 0;
    int masCajas = 0;
    int ventanas = 0;
    int cajasProbadas = 0;
    int caminosEntrada = 0;
    int caminosSalida = 0;
    int cierres = 0;
    int faltasEntrada = 0;
    int faltasSalida = 0;
};

// The walks that close the windows are shared out among four tests by the box they leave each window from (the
// nth box of each window in test n modulo 4). The four run in one process, one after another: the first of them
// takes the first walk, and the others take what it found and the state it left instead of walking again (a test
// run alone takes its own).
class CaminosPorTramo : public Caminos, public ::testing::WithParamInterface<int> {
public:
    static constexpr int kTramos = 4;

protected:
    // Every row of each table, as the statements that put it back (its rowid and each value as stored), by table.
    static QMap<QString, QStringList> Filas(db::Database& db)
    {
        QMap<QString, QStringList> r;
        for (const QString& tabla : kvtest::Column(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"))) {
            const QStringList columnas = kvtest::Column(db, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {tabla});
            QStringList valores{QStringLiteral("quote(rowid)")};
            QStringList nombres{QStringLiteral("rowid")};
            for (const QString& c : columnas) {
                valores << QStringLiteral("quote(\"%1\")").arg(c);
                nombres << QStringLiteral("\"%1\"").arg(c);
            }
            QStringList& filas = r[tabla];
            for (const QString& fila : kvtest::Column(db, QStringLiteral("SELECT ") + valores.join(QStringLiteral("||','||")) + QStringLiteral(" FROM \"") + tabla + QStringLiteral("\" ORDER BY rowid")))
                filas << QStringLiteral("INSERT INTO \"%1\"(%2) VALUES(%3)").arg(tabla, nombres.join(QLatin1Char(',')), fila);
        }
        return r;
    }

    // What the first walk found and the state it left, which the closing walks start from.
    struct PrimerRecorrido {
        int tramo = 0;
        QMap<QString, QStringList> filas;
        QString volcado;
        DeclaracionEnMano declaracion;
        TipoConsulta tipoConsulta = TipoConsulta::Ninguna;
        QString archivoReporte;
        QMap<QString, QStringList> probadasPor;
        QMap<int, QString> valorDeCasilla;
        QList<int> casillasProbadas;
        QMap<QString, int> probadasEn;
        int ventanasVistas = 0;
        int masCajas = 0;
        int cajasProbadas = 0;
        int sinProbar = 0;
        int caminosEntrada = 0;
        int caminosSalida = 0;
        int cierres = 0;
        int faltasEntrada = 0;
        int faltasSalida = 0;
    };
    static std::optional<PrimerRecorrido>& primerRecorrido()
    {
        static std::optional<PrimerRecorrido> p;
        return p;
    }

    void guardaPrimerRecorrido(int tramo, int ventanasVistas)
    {
        PrimerRecorrido p;
        p.tramo = tramo;
        p.filas = Filas(*estado.dbBase);
        p.volcado = kvtest::Dump(*estado.dbBase);
        p.declaracion = estado.declaracion();
        p.tipoConsulta = estado.nTipoConsulta;
        p.archivoReporte = estado.sArchivoReporte;
        p.probadasPor = probadasPor_;
        p.valorDeCasilla = valorDeCasilla_;
        p.casillasProbadas = casillasProbadas;
        p.probadasEn = probadasEn;
        p.ventanasVistas = ventanasVistas;
        p.masCajas = masCajas;
        p.cajasProbadas = cajasProbadas;
        p.sinProbar = sinProbar;
        p.caminosEntrada = caminosEntrada;
        p.caminosSalida = caminosSalida;
        p.cierres = cierres;
        p.faltasEntrada = faltasEntrada;
        p.faltasSalida = faltasSalida;
        // A walk that met a failure of its own is not handed on: the next test walks again.
        if (!::testing::Test::HasFailure())
            primerRecorrido() = std::move(p);
    }

    // The database put back as the first walk left it (the tables it changed since rewritten), the state and
    // what the walk found taken up again.
    void tomaPrimerRecorrido(const PrimerRecorrido& p, int& ventanasVistas)
    {
        db::Database& db = *estado.dbBase;
        const QMap<QString, QStringList> ahora = Filas(db);
        ASSERT_EQ(ahora.keys(), p.filas.keys()) << "the tables are not those the first walk left";
        {
            db::Transaction t(db);
            ASSERT_TRUE(t.beginError().ok()) << t.beginError().description.toStdString();
            for (auto it = p.filas.constBegin(); it != p.filas.constEnd(); ++it) {
                if (ahora.value(it.key()) == it.value())
                    continue;
                ASSERT_TRUE(kvtest::Exec(db, QStringLiteral("DELETE FROM \"") + it.key() + QLatin1Char('"')));
                for (const QString& fila : it.value())
                    ASSERT_TRUE(kvtest::Exec(db, fila));
            }
            const db::DbError e = t.commit();
            ASSERT_TRUE(e.ok()) << e.description.toStdString();
        }
        ASSERT_EQ(kvtest::Dump(db), p.volcado) << "the database is not as the first walk left it";
        estado.declaracion() = p.declaracion;
        estado.nTipoConsulta = p.tipoConsulta;
        estado.sArchivoReporte = p.archivoReporte;
        probadasPor_ = p.probadasPor;
        valorDeCasilla_ = p.valorDeCasilla;
        casillasProbadas = p.casillasProbadas;
        probadasEn = p.probadasEn;
        ventanasVistas = p.ventanasVistas;
        masCajas = p.masCajas;
        cajasProbadas = p.cajasProbadas;
        sinProbar = p.sinProbar;
        caminosEntrada = p.caminosEntrada;
        caminosSalida = p.caminosSalida;
        cierres = p.cierres;
        faltasEntrada = p.faltasEntrada;
        faltasSalida = p.faltasSalida;
    }
};

TEST_P(CaminosPorTramo, EveryRoadIntoABoxPassesItsFilterAndEveryRoadOutLeavesItAsTabDoes)
{
    const int tramo = GetParam();
    guardaDeclaracionDeLaDemo();
    int ventanasVistas = 0;
    auto recorre = [&] {
        mensajes.clear();
        visitadas.clear();
        ventanas = 0;
        declaracionDejada_ = false;
        recorreTodas();
        ventanasVistas = std::max(ventanasVistas, ventanas);
    };
    // The first walk, unless an earlier test of this run took it: its faults are those of the test that walked.
    QString primero;
    if (const std::optional<PrimerRecorrido>& p = primerRecorrido()) {
        primero = QStringLiteral("the first walk reused from test %1 (its faults are checked there)").arg(p->tramo);
        ASSERT_NO_FATAL_FAILURE(tomaPrimerRecorrido(*p, ventanasVistas));
    } else {
        primero = QStringLiteral("the first walk taken here");
        cierre = Cierre::Ninguno;
        recorre();
        guardaPrimerRecorrido(tramo, ventanasVistas);
    }
    // The declaration is left from one box of each kind of those tried (the kinds its own tables give).
    representativas = PorClase(casillasProbadas);
    QStringList clases;
    for (int n : representativas)
        clases << QStringLiteral("%1 (%2)").arg(n).arg(Clase(n));
    // Each road that closes a window, from each box of every window in turn: a walk for each box.
    // First the rows Tab then Aceptar stores for each part of a breakdown dialog, which the roads by
    // Aceptar must store; before each of those walks the parts' rows are taken out of the declaration, so
    // that only the road can store them again.
    // Then a click on Aceptar and the close box once more, with another program's window active first.
    const QList<QPair<Cierre, bool>> salidas = {{Cierre::TabAceptar, false}, {Cierre::AceptarClic, false}, {Cierre::AceptarTecla, false}, {Cierre::SalidaClic, false}, {Cierre::SalidaTecla, false}, {Cierre::CajaCierre, false}, {Cierre::AceptarClic, true}, {Cierre::CajaCierre, true}};
    for (const auto& [c, otro] : salidas)
        for (vuelta = tramo; vuelta < std::max(masCajas, int(representativas.size())); vuelta += CaminosPorTramo::kTramos) {
            cierre = c;
            conOtroPrograma = otro;
            if (c == Cierre::AceptarClic || c == Cierre::AceptarTecla)
                for (auto it = conTabYAceptar.constBegin(); it != conTabYAceptar.constEnd(); ++it)
                    (void)estado.dbBase->execute(QStringLiteral("DELETE FROM DET WHERE DOC_ID_D=? AND CASILLA=?"),
                                                 {QStringLiteral("10123456781"), QStringLiteral("%1").arg(it.key(), 3, 10, QLatin1Char('0'))});
            recorre();
        }
    QStringList ventanasConFilas(conFilas.begin(), conFilas.end());
    ventanasConFilas.sort();
    const std::string cuenta = QStringLiteral("windows %1, boxes tried %2 (not tried %3); roads in %4, faults %5; roads out %6 (closing the window %7), faults %8; "
                                              "the declaration left from %9 by %10 roads read back from DET; breakdown parts read back %11; register rows read back %12 (%13); "
                                              "roads out taken with another program's window active %14; %15")
                                   .arg(ventanasVistas)
                                   .arg(cajasProbadas)
                                   .arg(sinProbar)
                                   .arg(caminosEntrada)
                                   .arg(faltasEntrada)
                                   .arg(caminosSalida)
                                   .arg(cierres)
                                   .arg(faltasSalida)
                                   .arg(clases.join(QStringLiteral(", ")))
                                   .arg(caminosDeclaracion)
                                   .arg(partesLeidas)
                                   .arg(filasLeidas)
                                   .arg(ventanasConFilas.join(QStringLiteral(", ")))
                                   .arg(conOtro)
                                   .arg(primero)
                                   .toStdString();
    EXPECT_GT(cajasProbadas, 0) << cuenta;
    // Among them a loss, stored negative, and a plain typed amount.
    EXPECT_TRUE(std::ranges::any_of(representativas, [](int n) { return casillas::ClaseDe(n) == casillas::Clase::MontoParentesis && casillas::SignoDeLista(n) == 0; })) << cuenta;
    EXPECT_TRUE(std::ranges::any_of(representativas, [](int n) { return casillas::ClaseDe(n) == casillas::Clase::MontoSimple; })) << cuenta;
    // Ten roads out of the declaration from each of its boxes this test leaves it from.
    int dejadas = 0;
    for (int v = tramo; v < int(representativas.size()); v += CaminosPorTramo::kTramos)
        ++dejadas;
    EXPECT_EQ(caminosDeclaracion, 10 * dejadas) << cuenta;
    EXPECT_GT(conOtro, 0) << cuenta;
    EXPECT_GT(cierres, 0) << cuenta;
    // Each part a breakdown dialog stores by Tab then Aceptar is left by the roads by Aceptar too.
    EXPECT_EQ(partesLeidas > 0, !conTabYAceptar.isEmpty()) << cuenta;
    // The second box of the windows is among them the part of a breakdown dialog and the entry of a register
    // whose Aceptar stores a row: those roads are read back there at least.
    if (tramo == 1) {
        EXPECT_GT(partesLeidas, 0) << cuenta;
        EXPECT_GT(filasLeidas, 0) << cuenta;
    }
    // The roads out first: a road in that fails fails in every box.
    EXPECT_TRUE(fueraDeCamino.isEmpty()) << fueraDeCamino.join('\n').toStdString() << "\n"
                                         << cuenta;
    EXPECT_TRUE(faltas.isEmpty()) << faltas.mid(0, 100).join('\n').toStdString() << "\n... " << faltas.size() << " faults\n"
                                  << cuenta;
    for (auto it = probadasEn.constBegin(); it != probadasEn.constEnd(); ++it)
        std::cout << it.key().toStdString() << ": " << it.value() << "\n";
    std::cout << cuenta << "\n";
}

INSTANTIATE_TEST_SUITE_P(Tramos, CaminosPorTramo, ::testing::Range(0, CaminosPorTramo::kTramos));

} // namespace

namespace {

// Every box that takes no typing (filled by its register or its breakdown dialog, or by the window
// alone), in every window the program opens, takes no editing either. The walk finds such a box as a
// user does: entered by a click, neither letters nor digits typed into it change it (a digit that opens
// its register opens it, and the register is closed); an empty one is given a text by the program, as
// its register writes it. Then every key the platform binds to an editing
// command (QKeySequence's standard editing keys, each of their bindings, and the line editor's own
// Ctrl+D, Ctrl+H, Ctrl+K, Ctrl+U and Ctrl+W), pressed with the caret at its start, at its end and over
// its whole text selected, and a text an input method commits replacing a character: the box must keep
// its text, and the declaration's Grabar must store its row as before, the work tables of the registers
// unchanged.
class SinEdicion : public Caminos {
protected:
    void visita(QWidget* w) override
    {
        if (!w->isWindow())
            return;
        soloCierra = true;
        activa(w);
        ++ventanasVistas;
        auto* d = qobject_cast<Frm0728*>(w);
        if (d)
            preparaDeclaracion(d);
        QSet<QWidget*> vistas;
        QSet<QPair<QTabWidget*, int>> pestanas;
        const std::function<void()> cada = [&] {
            Asienta();
            for (ui::TextBox* c : w->findChildren<ui::TextBox*>()) {
                if (vistas.contains(c) || c->window() != w || !c->isVisibleTo(w) || !c->isEnabled() || c->focusPolicy() == Qt::NoFocus
                    || qobject_cast<ui::MaskedBox*>(c))
                    continue;
                vistas.insert(c);
                if (w->isVisible())
                    pruebaSinEdicion(w, c, d);
            }
        };
        cada();
        CadaPestanaNueva(w, pestanas, cada);
        soloCierra = false;
    }

    // Whether the box, entered by a click, takes no typing: neither the letters nor the digits probed
    // change it, and it keeps the keyboard.
    bool noTomaTexto(QWidget* ventana, ui::TextBox* caja)
    {
        activa(ventana);
        MuestraPestana(ventana, caja);
        if (!entra(ventana, caja, Entrada::Clic))
            return false;
        const QString antes = caja->text();
        for (const QString& sonda : {QStringLiteral("KLMN"), QStringLiteral("4321")}) {
            for (QChar c : sonda) {
                QTest::keyClick(caja, c.toLatin1());
                Asienta();
                activa(ventana);
                if (!ventana->isVisible() || caja->text() != antes)
                    return false;
            }
        }
        MuestraPestana(ventana, caja);
        return entra(ventana, caja, Entrada::Clic) && caja->text() == antes;
    }

    // The editing keys: each binding of the standard editing keys, then the line editor's own.
    static QList<QPair<QString, QKeyCombination>> TeclasDeEdicion()
    {
        const QPair<QKeySequence::StandardKey, const char*> estandar[] = {
            {QKeySequence::Delete, "Delete"},
            {QKeySequence::Backspace, "Backspace"},
            {QKeySequence::DeleteEndOfWord, "DeleteEndOfWord"},
            {QKeySequence::DeleteStartOfWord, "DeleteStartOfWord"},
            {QKeySequence::DeleteEndOfLine, "DeleteEndOfLine"},
            {QKeySequence::DeleteCompleteLine, "DeleteCompleteLine"},
            {QKeySequence::Cut, "Cut"},
            {QKeySequence::Undo, "Undo"},
            {QKeySequence::Redo, "Redo"},
            {QKeySequence::Paste, "Paste"},
        };
        QList<QPair<QString, QKeyCombination>> r;
        QSet<QKeyCombination> vistas;
        for (const auto& [tecla, nombre] : estandar)
            for (const QKeySequence& s : QKeySequence::keyBindings(tecla))
                if (s.count() == 1 && !vistas.contains(s[0])) {
                    vistas.insert(s[0]);
                    r << qMakePair(QStringLiteral("%1 (%2)").arg(QLatin1String(nombre), s.toString()), s[0]);
                }
        for (Qt::Key k : {Qt::Key_D, Qt::Key_H, Qt::Key_K, Qt::Key_U, Qt::Key_W})
            if (const QKeyCombination c(Qt::ControlModifier, k); !vistas.contains(c)) {
                vistas.insert(c);
                r << qMakePair(QKeySequence(c).toString(), c);
            }
        return r;
    }

    void pruebaSinEdicion(QWidget* ventana, ui::TextBox* caja, Frm0728* d)
    {
        ContestaNo contesta(mensajes);
        if (!noTomaTexto(ventana, caja))
            return;
        const QString donde = Nombre(ventana) + QStringLiteral(" > ") + Ruta(caja);
        // An empty box is written by the program, as its register or dialog writes it, so that an
        // edit has something to take away.
        if (caja->text().trimmed().isEmpty())
            caja->setText(QStringLiteral("3,500"));
        const int n = d && caja->property("casilla").isValid() ? caja->property("casilla").toInt() : 0;
        QAbstractButton* grabar = d ? botonGeneral(d, ctl::kGrabar) : nullptr;
        auto guarda = [&] {
            if (!grabar || !n)
                return QString();
            QTest::mouseClick(grabar, Qt::LeftButton);
            Asienta();
            return filaDet(d, n);
        };
        const QString filaAntes = guarda();
        const QMap<QString, QString> registrosAntes = filasRegistro();
        if (!entra(ventana, caja, Entrada::Clic))
            return;
        ++cajasSinTeclear;
        const QString texto = caja->text();
        QStringList cambian;
        auto mira = [&](const QString& camino) {
            ++caminosEdicion;
            if (caja->text() == texto)
                return;
            cambian << QStringLiteral("%1 leaves \"%2\"").arg(camino, caja->text());
            caja->setText(texto);
        };
        for (const auto& [nombre, tecla] : TeclasDeEdicion()) {
            for (int donde2 = 0; donde2 < 3 && ventana->isVisible(); ++donde2) {
                activa(ventana);
                if (!caja->hasFocus() && !entra(ventana, caja, Entrada::Clic))
                    break;
                if (donde2 == 0)
                    QTest::keyClick(caja, Qt::Key_Home);
                else if (donde2 == 1)
                    QTest::keyClick(caja, Qt::Key_End);
                else
                    caja->selectAll();
                QTest::keyClick(caja, tecla.key(), tecla.keyboardModifiers());
                Asienta();
                mira(nombre + (donde2 == 0 ? QStringLiteral(" at the start") : donde2 == 1 ? QStringLiteral(" at the end")
                                                                                           : QStringLiteral(" over the text selected")));
            }
        }
        if (ventana->isVisible() && (caja->hasFocus() || entra(ventana, caja, Entrada::Clic))) {
            QTest::keyClick(caja, Qt::Key_End);
            QInputMethodEvent compone(QString(), {});
            compone.setCommitString(QStringLiteral("X"), -1, 1);
            QApplication::sendEvent(caja, &compone);
            Asienta();
            mira(QStringLiteral("an input method's commit of X replacing the character before the caret"));
        }
        if (!cambian.isEmpty()) {
            ++faltasEdicion;
            faltasSinEdicion << donde + QStringLiteral(" holding \"%1\": ").arg(texto) + cambian.join(QStringLiteral("; "));
        }
        if (!ventana->isVisible())
            return;
        activa(ventana);
        const QString filaDespues = guarda();
        if (filaDespues != filaAntes)
            faltasSinEdicion << donde + QStringLiteral(": Grabar stored \"%1\" before the keys, \"%2\" after them").arg(filaAntes, filaDespues);
        if (filasRegistro() != registrosAntes)
            faltasSinEdicion << donde + QStringLiteral(": the keys changed the registers' rows");
    }

public:
    int ventanasVistas = 0;
    int cajasSinTeclear = 0;
    int caminosEdicion = 0;
    int faltasEdicion = 0;
    QStringList faltasSinEdicion;
};

TEST_F(SinEdicion, EveryBoxThatTakesNoTypingTakesNoEditingKeyNorInputMethod)
{
    guardaDeclaracionDeLaDemo();
    mensajes.clear();
    recorreTodas();
    const std::string cuenta = QStringLiteral("windows %1, boxes that take no typing %2, editing roads %3, boxes edited %4")
                                   .arg(ventanasVistas)
                                   .arg(cajasSinTeclear)
                                   .arg(caminosEdicion)
                                   .arg(faltasEdicion)
                                   .toStdString();
    EXPECT_GT(cajasSinTeclear, 0) << cuenta;
    EXPECT_TRUE(faltasSinEdicion.isEmpty()) << faltasSinEdicion.join('\n').toStdString() << "\n"
                                            << cuenta;
    std::cout << cuenta << "\n";
}

} // namespace
