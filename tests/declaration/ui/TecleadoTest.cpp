// What a preparer types into the declaration window, by mouse and keyboard on the shown window,
// is what the save stores; looking without typing changes nothing; after a message the keyboard is
// where the message points.

#include "support/Anfitrion.h"
#include "support/Database.h"

#include "declaration/model/Casillas.h"
#include "declaration/model/ControlesVentana.h"
#include "declaration/ui/Controles.h"
#include "declaration/ui/Frm0728.h"
#include "declaration/ui/VentanasDeclaracion.h"

#include "shell/AppState.h"

#include "platform/db/FailureHook.h"
#include "platform/runtime/Formulario.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/TabControl.h"
#include "support/DeclaranteDemo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

class TecleadoTest : public VentanaPrueba {
protected:
    // Shows the window as the program does, active, so that clicks and keys reach it.
    static void Muestra(Frm0728& w)
    {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    // A new declaration of the demo declarant with the identification answered, shown.
    std::unique_ptr<Frm0728> nuevaContestada(int concepto = ctl::kConceptoTrabajo)
    {
        auto w = nuevaCon(kRuc);
        kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kChkConcepto, concepto)));
        kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptRectifica, ctl::kNo)));
        kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptSom, ctl::kNo)));
        kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptElabora, ctl::kElaboraRepresentante)));
        Muestra(*w);
        return w;
    }

    // A click into the box, as a user enters it.
    static void Entra(QWidget* caja)
    {
        QTest::mouseClick(caja, Qt::LeftButton, {}, caja->rect().center());
        QApplication::processEvents();
    }

    // The document type chosen by typing its code into the closed combo, as a user does.
    static void EligeTipo(Frm0728& w, int combo, const QString& codigo)
    {
        auto* c = static_cast<QComboBox*>(w.Control(ctl::Elemento(ctl::kCmbTipDoc, combo)));
        c->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(c, codigo);
        ASSERT_TRUE(c->currentText().startsWith(codigo)) << combo;
    }

    // Where a click puts the caret after the text's last character.
    static QPoint FinDelTexto(QLineEdit* c)
    {
        for (int x = c->width() - 1; x > 0; --x)
            if (c->cursorPositionAt(QPoint(x, c->height() / 2)) == c->text().size())
                return {x, c->height() / 2};
        return c->rect().center();
    }

    static void Pulsa(Frm0728& w, int boton)
    {
        auto* b = static_cast<QAbstractButton*>(w.Control(ctl::Elemento(ctl::kCmdGeneral, boton)));
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // The stored row of a box of the demo declarant's working declaration; Null when none.
    QVariant almacenado(int n) const
    {
        return estado.dbBase->scalar(QStringLiteral("SELECT I_VALOR FROM DET WHERE DOC_ID_D=? AND CASILLA=?"),
                                     {kRuc, QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'))})
            .value();
    }
};

// The document boxes take as many characters as their chosen type has: an 11-digit RUC for the
// landlord, a 12-character carnet for the representative, both stored whole.
TEST_F(TecleadoTest, DocumentBoxesTakeTheLengthOfTheirType)
{
    auto w = nuevaContestada();
    EligeTipo(*w, 301, QStringLiteral("04"));
    Entra(w->TxtValor(302));
    QTest::keyClicks(w->TxtValor(302), QStringLiteral("123456789012"));
    QTest::keyClick(w->TxtValor(302), Qt::Key_Tab);
    EXPECT_EQ(w->TxtValor(302)->text(), QStringLiteral("123456789012"));

    w->tab0743()->setCurrentIndex(ctl::kComplementaria);
    w->SSTab3()->setCurrentIndex(ctl::kAlquileres);
    kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptInmueble, ctl::kInmuebleSi)));
    EligeTipo(*w, 204, QStringLiteral("06"));
    Entra(w->TxtValor(208));
    QTest::keyClicks(w->TxtValor(208), QStringLiteral("20111222330"));
    QTest::keyClick(w->TxtValor(208), Qt::Key_Tab);
    EXPECT_EQ(w->TxtValor(208)->text(), QStringLiteral("20111222330"));

    Pulsa(*w, ctl::kGrabar);
    EXPECT_EQ(almacenado(302).toString(), QStringLiteral("123456789012")) << textos().join('\n').toStdString();
    EXPECT_EQ(almacenado(208).toString(), QStringLiteral("20111222330"));
}

// After "Registre sólo montos enteros" has been answered, what is typed into the box is kept,
// after a click into it as well.
TEST_F(TecleadoTest, DigitsTypedAfterTheWholeUnitMessageAreKept)
{
    auto w = nuevaContestada();
    w->tab0743()->setCurrentIndex(ctl::kTrabajo);
    CajaFoco* c = w->TxtValor(116);
    Entra(c);
    QTest::keyClicks(c, QStringLiteral("1."));
    EXPECT_TRUE(mostro(QStringLiteral("Registre sólo montos enteros")));
    EXPECT_EQ(c->text(), QStringLiteral("1"));
    QTest::mouseClick(c, Qt::LeftButton, {}, FinDelTexto(c));
    QTest::keyClicks(c, QStringLiteral("83"));
    QTest::keyClick(c, Qt::Key_Tab);
    EXPECT_EQ(c->text(), QStringLiteral("183"));
    Pulsa(*w, ctl::kGrabar);
    EXPECT_EQ(almacenado(116).toString(), QStringLiteral("183"));
}

// A comma is a thousands separator or nothing: one that cannot be one is refused aloud when the box
// is left, its text as typed, never read as a larger amount; what the box does with a key depends on
// its text alone, never on an earlier refusal.
TEST_F(TecleadoTest, ADecimalCommaIsRefusedAloud)
{
    auto w = nuevaContestada();
    w->tab0743()->setCurrentIndex(ctl::kTrabajo);
    CajaFoco* c = w->TxtValor(116);
    const QString mensaje = QStringLiteral("Registre sólo montos enteros");

    // "2500," then, after the refusal is answered, "50": refused as a whole, never 250050.
    Entra(c);
    QTest::keyClicks(c, QStringLiteral("2500,"));
    EXPECT_EQ(c->text(), QStringLiteral("2500,"));
    QTest::keyClick(c, Qt::Key_Return);
    EXPECT_TRUE(mostro(mensaje));
    EXPECT_TRUE(c->hasFocus());
    QTest::keyClicks(c, QStringLiteral("50"));
    EXPECT_EQ(c->text(), QStringLiteral("2500,50"));
    mensajes.clear();
    QTest::keyClick(c, Qt::Key_Tab);
    EXPECT_TRUE(mostro(mensaje));
    EXPECT_TRUE(c->hasFocus());
    EXPECT_EQ(c->text(), QStringLiteral("2500,50"));

    // "1,5" refused, cleared, "2500": every digit is kept and the box is left.
    mensajes.clear();
    c->selectAll();
    QTest::keyClick(c, Qt::Key_Backspace);
    QTest::keyClicks(c, QStringLiteral("1,5"));
    QTest::keyClick(c, Qt::Key_Tab);
    EXPECT_TRUE(mostro(mensaje));
    EXPECT_EQ(c->text(), QStringLiteral("1,5"));
    mensajes.clear();
    c->selectAll();
    QTest::keyClick(c, Qt::Key_Backspace);
    QTest::keyClicks(c, QStringLiteral("2500"));
    EXPECT_TRUE(mensajes.shown.isEmpty()) << textos().join('\n').toStdString();
    EXPECT_EQ(c->text(), QStringLiteral("2500"));
    QTest::keyClick(c, Qt::Key_Tab);
    EXPECT_FALSE(c->hasFocus());
    EXPECT_EQ(c->text(), QStringLiteral("2,500"));

    // A separator in its place is kept as typed and read as one.
    mensajes.clear();
    Entra(c);
    QTest::keyClicks(c, QStringLiteral("1,500"));
    QTest::keyClick(c, Qt::Key_Tab);
    EXPECT_TRUE(mensajes.shown.isEmpty()) << textos().join('\n').toStdString();
    EXPECT_EQ(c->text(), QStringLiteral("1,500"));
    Pulsa(*w, ctl::kGrabar);
    EXPECT_EQ(almacenado(116).toString(), QStringLiteral("1500"));
}

// However box 116 is left (a click into another box, Shift+Tab, a click on Grabar), a comma that is
// no thousands separator is refused aloud, the text kept as typed and the focus back in the box; a
// Grabar pressed meanwhile stores nothing larger.
TEST_F(TecleadoTest, ADecimalCommaIsRefusedHoweverTheBoxIsLeft)
{
    auto w = nuevaContestada();
    w->tab0743()->setCurrentIndex(ctl::kTrabajo);
    CajaFoco* c = w->TxtValor(116);
    const QString mensaje = QStringLiteral("Registre sólo montos enteros");
    Entra(c);
    QTest::keyClicks(c, QStringLiteral("25000"));
    QTest::keyClick(c, Qt::Key_Tab);
    Pulsa(*w, ctl::kGrabar);
    ASSERT_EQ(almacenado(116).toString(), QStringLiteral("25000")) << textos().join('\n').toStdString();

    QTabBar* pestanas = w->tab0743()->tabBar();
    const std::function<void()> sales[] = {
        [&] { Entra(w->TxtValor(107)); },
        [&] { QTest::keyClick(c, Qt::Key_Tab, Qt::ShiftModifier); },
        [&] { QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(ctl::kComplementaria).center()); },
        [&] {
            // The shortcut's click comes after its press is shown.
            QSignalSpy clic(w->Control(ctl::Elemento(ctl::kCmdGeneral, ctl::kGrabar)), SIGNAL(clicked(bool)));
            QTest::keyClick(c, Qt::Key_G, Qt::AltModifier);
            EXPECT_TRUE(clic.count() > 0 || clic.wait(10000)) << "Alt+G did not click Grabar";
        },
        [&] { Pulsa(*w, ctl::kGrabar); },
    };
    for (const auto& sal : sales) {
        Entra(c);
        QTest::keyClicks(c, QStringLiteral("1,50"));
        mensajes.clear();
        sal();
        QApplication::processEvents();
        EXPECT_TRUE(mostro(mensaje)) << textos().join('\n').toStdString();
        EXPECT_EQ(mensajes.shown.size(), 1);
        EXPECT_EQ(w->tab0743()->currentIndex(), ctl::kTrabajo);
        EXPECT_TRUE(c->hasFocus());
        EXPECT_EQ(c->text(), QStringLiteral("1,50"));
        EXPECT_EQ(almacenado(116).toString(), QStringLiteral("25000"));
        // Completed, the group is a thousands separator and the box is left.
        QTest::keyClick(c, Qt::Key_End);
        QTest::keyClicks(c, QStringLiteral("0"));
        mensajes.clear();
        QTest::keyClick(c, Qt::Key_Tab);
        EXPECT_TRUE(mensajes.shown.isEmpty()) << textos().join('\n').toStdString();
        EXPECT_FALSE(c->hasFocus());
    }
    Pulsa(*w, ctl::kGrabar);
    EXPECT_EQ(almacenado(116).toString(), QStringLiteral("1500"));
}

// Salir leaves without saving: an amount refused for its comma is discarded, not refused again, and
// what is stored stays as it was.
TEST_F(TecleadoTest, SalirDiscardsARefusedAmount)
{
    auto w = nuevaContestada();
    w->tab0743()->setCurrentIndex(ctl::kTrabajo);
    CajaFoco* c = w->TxtValor(116);
    Entra(c);
    QTest::keyClicks(c, QStringLiteral("25000"));
    QTest::keyClick(c, Qt::Key_Tab);
    Pulsa(*w, ctl::kGrabar);
    ASSERT_EQ(almacenado(116).toString(), QStringLiteral("25000")) << textos().join('\n').toStdString();

    Entra(c);
    QTest::keyClicks(c, QStringLiteral("1,50"));
    mensajes.clear();
    mensajes.queue(rt::MsgAnswer::Yes); // should the window still ask to save, it saves what was accepted
    Pulsa(*w, ctl::kSalir);
    QApplication::processEvents();
    EXPECT_FALSE(mostro(QStringLiteral("Registre sólo montos enteros"))) << textos().join('\n').toStdString();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(almacenado(116).toString(), QStringLiteral("25000"));
}

// Entering boxes and leaving them without typing, or a register that writes back the total the
// box holds, leaves the declaration unchanged: Salir closes without asking.
TEST_F(TecleadoTest, LookingWithoutTypingLeavesTheDeclarationUnchanged)
{
    struct Registro {
        Registro()
        {
            RegistraVentanaDeclaracion(QString::fromLatin1(ventanas::kRet), [](const PedidoVentana& p) {
                if (!p.sCasilla.isEmpty())
                    p.ventana->PonTexto(p.sCasilla.toInt(), QStringLiteral("5100"));
            });
        }
        ~Registro() { QuitaVentanaDeclaracion(QString::fromLatin1(ventanas::kRet)); }
    } registro;
    {
        auto w = nuevaContestada();
        w->tab0743()->setCurrentIndex(ctl::kTrabajo);
        Entra(w->TxtValor(107));
        QTest::keyClick(w->TxtValor(107), Qt::Key_Return);
        Entra(w->TxtValor(116));
        QTest::keyClicks(w->TxtValor(116), QStringLiteral("20000"));
        QTest::keyClick(w->TxtValor(116), Qt::Key_Tab);
        Pulsa(*w, ctl::kGrabar);
        ASSERT_EQ(almacenado(116).toString(), QStringLiteral("20000")) << textos().join('\n').toStdString();
    }
    estado.iOperacion = Operacion::Modifica;
    estado.sRucDeclarante = kRuc;
    auto w = abre();
    Muestra(*w);
    w->tab0743()->setCurrentIndex(ctl::kTrabajo);
    EXPECT_EQ(w->TxtValor(107)->text(), QStringLiteral("5,100"));
    Entra(w->TxtValor(107));
    QTest::keyClick(w->TxtValor(107), Qt::Key_Return); // the register writes the same total
    Entra(w->TxtValor(116));
    QTest::keyClick(w->TxtValor(116), Qt::Key_Tab);
    Entra(w->TxtValor(116));
    EXPECT_EQ(w->TxtValor(116)->text(), QStringLiteral("20000"));
    QTest::keyClick(w->TxtValor(116), Qt::Key_Backtab);
    EXPECT_EQ(w->TxtValor(116)->text(), QStringLiteral("20,000"));
    mensajes.clear();
    Pulsa(*w, ctl::kSalir);
    EXPECT_FALSE(mostro(QStringLiteral("¿El formulario ha sido modificado, desea guardar los cambios?")));
    EXPECT_TRUE(w->Cerrada());
}

// A count of the rows a register wrote that cannot be read is shown, and counts as a change:
// Salir still offers to save.
TEST_F(TecleadoTest, AnUnreadableCountOfChangedRowsIsAChange)
{
    struct Registro {
        Registro()
        {
            RegistraVentanaDeclaracion(QString::fromLatin1(ventanas::kRet), [](const PedidoVentana&) {
                // Only looked at: nothing written. The count read after it fails.
                db::failure::failAt(1);
            });
        }
        ~Registro() { QuitaVentanaDeclaracion(QString::fromLatin1(ventanas::kRet)); }
    } registro;
    auto w = nuevaContestada();
    w->tab0743()->setCurrentIndex(ctl::kTrabajo);
    w->PonCambios(false);
    Entra(w->TxtValor(107));
    QTest::keyClick(w->TxtValor(107), Qt::Key_Return);
    db::failure::reset();
    EXPECT_TRUE(std::any_of(mensajes.shown.begin(), mensajes.shown.end(),
                            [](const rt::MessageRequest& m) { return m.text.contains(QStringLiteral("fallo provocado")); }))
        << textos().join('\n').toStdString();
    EXPECT_TRUE(w->modelo().bCambios);
}

// Nothing of a sent declaration but its order number and verifier takes input: the spouse's RUC
// is grey and takes no typing.
TEST_F(TecleadoTest, ASentDeclarationsSpouseRucTakesNoTyping)
{
    estado.iOperacion = Operacion::Modifica;
    estado.bEnviada = true;
    estado.sRucDeclarante = kRuc;
    estado.sCorrel = QStringLiteral("001");
    auto w = abre();
    Muestra(*w);
    w->tab0743()->setCurrentIndex(ctl::kComplementaria);
    w->SSTab3()->setCurrentIndex(ctl::kDatos);
    auto* ruc = static_cast<QLineEdit*>(w->Control(ctl::kTxtRucConyuge));
    const QString antes = w->Texto(236);
    EXPECT_FALSE(ruc->isEnabled());
    EXPECT_EQ(w->modelo().control(ctl::kTxtRucConyuge).colorFondo, colores::kGris);
    Entra(ruc);
    QTest::keyClicks(ruc, QStringLiteral("10456"));
    EXPECT_EQ(w->Texto(236), antes);
}

// A sent declaration saved with a wrong verifier from another tab: the message, then the keyboard
// on the verifier box, its tab shown.
TEST_F(TecleadoTest, AWrongVerifierTakesTheKeyboardToTheVerifierBox)
{
    estado.iOperacion = Operacion::Modifica;
    estado.bEnviada = true;
    estado.sRucDeclarante = kRuc;
    estado.sCorrel = QStringLiteral("001");
    auto w = abre();
    Muestra(*w);
    auto* orden = static_cast<QLineEdit*>(w->Control(ctl::kTxtOrden));
    auto* verifica = static_cast<QLineEdit*>(w->Control(ctl::kTxtVerifica));
    Entra(orden);
    QTest::keyClicks(orden, QStringLiteral("123456789"));
    Entra(verifica);
    QTest::keyClicks(verifica, QStringLiteral("00"));
    QTest::mouseClick(w->tab0743()->tabBar(), Qt::LeftButton, {},
                      w->tab0743()->tabBar()->tabRect(ctl::kComplementaria).center());
    ASSERT_EQ(w->tab0743()->currentIndex(), ctl::kComplementaria);
    w->SSTab3()->setFocus(Qt::TabFocusReason);
    mensajes.clear();
    Pulsa(*w, ctl::kGrabar);
    ASSERT_TRUE(mostro(QStringLiteral("     El dígito Verificador es incorrecto"))) << textos().join('\n').toStdString();
    EXPECT_TRUE(verifica->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), verifica);
}

// A declaration whose foreign-income boxes 115, 116 and 122 hold amounts beyond the range of the exact
// numbers, written into its rows by another program: the opening names them, the computations a typed
// change runs from them give no wrapped number, and Validar, Grabar and Salir each end on numeric
// overflow naming a box, with the stored rows as they were.
TEST_F(TecleadoTest, AmountsBeyondTheRangeAreAnErrorAtEveryStepAndNeverStored)
{
    grabaDeclaracionNueva(kRuc, ctl::kConceptoTrabajo);
    const QString cuarenta(40, u'9');
    for (int n : {115, 116, 122})
        ponFilaDet(kRuc, n, cuarenta);
    const QStringList guardadas = filasDet(kRuc);
    auto w = abre();
    EXPECT_TRUE(mostro(QStringLiteral("Error : 3349 Descripción : Desbordamiento del campo numérico. (casillas 115, 116, 122) ")))
        << textos().join('\n').toStdString();
    for (int n : {115, 116, 122})
        EXPECT_EQ(w->Texto(n), cuarenta) << n;
    // Every box holds an amount of the window's width or the text stored beyond the range, never a
    // wrapped one nor the limit of a computation.
    auto sinNumeroEnvuelto = [&] {
        for (int n : casillas::Existentes()) {
            const rt::Decimal v = rt::AmountOf(w->Texto(n));
            EXPECT_TRUE(w->Texto(n) == cuarenta || v.abs() < rt::Decimal(qint64(1000000000000000LL))) << n << ": " << w->Texto(n).toStdString();
        }
    };
    Muestra(*w);
    w->tab0743()->setCurrentIndex(ctl::kTrabajo);
    Entra(w->TxtValor(115));
    QTest::keyClicks(w->TxtValor(115), QStringLiteral("100"));
    QTest::keyClick(w->TxtValor(115), Qt::Key_Tab);
    EXPECT_EQ(w->Texto(517), QString()); // 513 + 116 - 115 reaches the limit: no amount
    sinNumeroEnvuelto();

    // One message naming a box as beyond the range, with the text its path gives errors.
    auto desborde = [&](const QString& inicio) {
        return std::any_of(mensajes.shown.begin(), mensajes.shown.end(), [&](const rt::MessageRequest& m) {
            return m.text.startsWith(inicio + QStringLiteral("Desbordamiento del campo numérico. (casilla "));
        });
    };
    mensajes.clear();
    Pulsa(*w, ctl::kValidar);
    EXPECT_TRUE(desborde(QStringLiteral("Error : 3349 Descripción : "))) << textos().join('\n').toStdString();
    mensajes.clear();
    Pulsa(*w, ctl::kGrabar);
    EXPECT_TRUE(desborde(QStringLiteral("Error tecnico:  3349\n"))) << textos().join('\n').toStdString();
    EXPECT_EQ(filasDet(kRuc), guardadas);
    sinNumeroEnvuelto();

    // Salir: the comparison fails on the same error, and the save it offers too; then No leaves.
    mensajes.clear();
    mensajes.queue(rt::MsgAnswer::Ok);
    mensajes.queue(rt::MsgAnswer::Yes);
    Pulsa(*w, ctl::kSalir);
    EXPECT_TRUE(desborde(QStringLiteral("Error : 3349 Descripción : "))) << textos().join('\n').toStdString();
    EXPECT_TRUE(desborde(QStringLiteral("Error tecnico:  3349\n"))) << textos().join('\n').toStdString();
    EXPECT_FALSE(w->Cerrada());
    mensajes.queue(rt::MsgAnswer::Ok);
    mensajes.queue(rt::MsgAnswer::No);
    Pulsa(*w, ctl::kSalir);
    EXPECT_TRUE(w->Cerrada());
    EXPECT_EQ(filasDet(kRuc), guardadas);
}

// A box row another program left holding a text that is no number: the opening names the box, as it
// names one beyond the range, and shows the text as stored; Validar and Grabar end on it naming the
// box, and nothing deletes or changes the row (Salir's No leaves it too).
TEST_F(TecleadoTest, ABoxStoredAsNoNumberIsNamedAtTheOpeningAndItsRowIsKept)
{
    grabaDeclaracionNueva(kRuc, ctl::kConceptoTrabajo);
    for (const QString& texto : {QStringLiteral("abc"), QStringLiteral("1.2.3")}) {
        SCOPED_TRACE(texto.toStdString());
        ponFilaDet(kRuc, 116, texto);
        const QStringList guardadas = filasDet(kRuc);
        ASSERT_TRUE(guardadas.contains(QStringLiteral("116=") + texto));
        mensajes.clear();
        auto w = abre();
        // The one message naming the box, with the database layer's text of a conversion error.
        auto nombrada = [&](const QString& inicio) {
            return std::any_of(mensajes.shown.begin(), mensajes.shown.end(), [&](const rt::MessageRequest& m) {
                return m.text.startsWith(inicio) && m.text.contains(QStringLiteral("(casilla 116)"));
            });
        };
        EXPECT_TRUE(nombrada(QStringLiteral("Error : 3421 Descripción : "))) << textos().join('\n').toStdString();
        EXPECT_EQ(w->Texto(116), texto);
        Muestra(*w);
        w->tab0743()->setCurrentIndex(ctl::kTrabajo);
        mensajes.clear();
        Pulsa(*w, ctl::kValidar);
        EXPECT_TRUE(nombrada(QStringLiteral("Error : 3421 Descripción : "))) << textos().join('\n').toStdString();
        mensajes.clear();
        Pulsa(*w, ctl::kGrabar);
        EXPECT_TRUE(nombrada(QStringLiteral("Error tecnico:  3421\n"))) << textos().join('\n').toStdString();
        EXPECT_EQ(filasDet(kRuc), guardadas);
        EXPECT_EQ(w->Texto(116), texto);
        mensajes.queue(rt::MsgAnswer::Ok);
        mensajes.queue(rt::MsgAnswer::No);
        Pulsa(*w, ctl::kSalir);
        EXPECT_TRUE(w->Cerrada()) << textos().join('\n').toStdString();
        EXPECT_EQ(filasDet(kRuc), guardadas);
    }
}

// Box rows another program left holding an amount inside the range but wider than the box can ever
// show (more whole digits, once rounded to whole units, than its typing, list or computation gives it):
// the opening names the box as one beyond the range and puts the amount in as stored; Validar and
// Grabar end on it naming the box, and nothing changes its row until the preparer types another amount,
// which Grabar stores. The widest amount the box does show opens without a word.
TEST_F(TecleadoTest, AnAmountStoredWiderThanItsBoxIsNamedAtTheOpeningAndKeptUntilTyped)
{
    grabaDeclaracionNueva(kRuc, ctl::kConceptoTrabajo);
    const struct {
        int casilla;
        QString cabe;  // the widest the box shows
        QString ancho; // one digit wider
    } casos[] = {
        {116, QString(12, u'9'), QStringLiteral("1000000000000")},                 // typed: twelve digits
        {116, QStringLiteral("999999999999.4"), QStringLiteral("999999999999.5")}, // rounded as the box shows it
        {107, QString(13, u'9'), QStringLiteral("10000000000000")},                // its register's total
        {517, QString(13, u'9'), QStringLiteral("-10000000000000")},               // computed
    };
    for (const auto& caso : casos) {
        const int n = caso.casilla;
        SCOPED_TRACE(caso.ancho.toStdString());
        // One message naming the box, with the text its path gives errors.
        auto nombrada = [&](const QString& inicio) {
            return std::any_of(mensajes.shown.begin(), mensajes.shown.end(), [&](const rt::MessageRequest& m) {
                return m.text.startsWith(inicio + QStringLiteral("Desbordamiento del campo numérico. (casilla %1)").arg(n));
            });
        };
        ponFilaDet(kRuc, n, caso.cabe);
        mensajes.clear();
        abre().reset();
        EXPECT_TRUE(mensajes.shown.empty()) << textos().join('\n').toStdString();

        ponFilaDet(kRuc, n, caso.ancho);
        const std::string guardadas = filasDet(kRuc).join(u' ').toStdString();
        mensajes.clear();
        auto w = abre();
        EXPECT_TRUE(mostro(QStringLiteral("Error : 3349 Descripción : Desbordamiento del campo numérico. (casilla %1) ").arg(n)))
            << textos().join('\n').toStdString();
        EXPECT_EQ(w->Texto(n).toStdString(), caso.ancho.toStdString());
        Muestra(*w);
        w->tab0743()->setCurrentIndex(ctl::kTrabajo);
        mensajes.clear();
        Pulsa(*w, ctl::kValidar);
        EXPECT_TRUE(nombrada(QStringLiteral("Error : 3349 Descripción : "))) << textos().join('\n').toStdString();
        mensajes.clear();
        Pulsa(*w, ctl::kGrabar);
        EXPECT_TRUE(nombrada(QStringLiteral("Error tecnico:  3349\n"))) << textos().join('\n').toStdString();
        EXPECT_EQ(filasDet(kRuc).join(u' ').toStdString(), guardadas);
        EXPECT_EQ(w->Texto(n).toStdString(), caso.ancho.toStdString());
        if (!casillas::EsAsistida(n) && casillas::DisenoInicial(n) == casillas::Diseno::Digitada) {
            Entra(w->TxtValor(n));
            QTest::keyClicks(w->TxtValor(n), QStringLiteral("5000"));
            QTest::keyClick(w->TxtValor(n), Qt::Key_Tab);
            mensajes.clear();
            Pulsa(*w, ctl::kGrabar);
            EXPECT_EQ(almacenado(n).toString(), QStringLiteral("5000")) << textos().join('\n').toStdString();
            Pulsa(*w, ctl::kSalir);
        } else {
            mensajes.queue(rt::MsgAnswer::Ok);
            mensajes.queue(rt::MsgAnswer::No);
            Pulsa(*w, ctl::kSalir);
            EXPECT_EQ(filasDet(kRuc).join(u' ').toStdString(), guardadas);
        }
        EXPECT_TRUE(w->Cerrada()) << textos().join('\n').toStdString();
        ponFilaDet(kRuc, n, QStringLiteral("0"));
    }
}

// The year's tax unit stored so that it cannot be read as one (beyond the range, as a host may leave
// it, or no number): the opening is refused naming its row, before the window computes anything
// with it; stored back as the installer writes it, the declaration opens and computes box 507 and its
// label with it.
TEST_F(TecleadoTest, ATaxUnitThatCannotBeReadRefusesTheOpeningNamingItsRow)
{
    grabaDeclaracionNueva(kRuc, ctl::kConceptoTrabajo);
    ponFilaDet(kRuc, 107, QStringLiteral("100000"));
    auto uit = [&](const QString& funcion) {
        ASSERT_TRUE(kvtest::Exec(*estado.dbBase, QStringLiteral("UPDATE PARAM SET Funcion=? WHERE Numero='404' AND Argumento='20120101'"),
                                 {funcion}));
    };
    const struct {
        QString funcion;
        int numero;
    } casos[] = {{QString(40, u'9'), 3349}, {QStringLiteral("abc"), 3421}};
    for (const auto& caso : casos) {
        const QString& funcion = caso.funcion;
        const int numero = caso.numero;
        SCOPED_TRACE(funcion.toStdString());
        uit(funcion);
        mensajes.clear();
        Frm0728 w(estado);
        EXPECT_FALSE(w.Form_Load());
        const QString fila = QStringLiteral("(PARAM 404, Argumento 20120101, Funcion = \"%1\") ").arg(funcion);
        EXPECT_TRUE(std::any_of(mensajes.shown.begin(), mensajes.shown.end(), [&](const rt::MessageRequest& m) {
            return m.text.startsWith(QStringLiteral("Error : %1 Descripción : ").arg(numero)) && m.text.endsWith(fila);
        })) << textos().join('\n').toStdString();
        EXPECT_EQ(estado.dUit, rt::Decimal(3650)); // the one read at the last opening stays
    }
    uit(QStringLiteral("00003650.00"));
    mensajes.clear();
    auto w = abre();
    EXPECT_EQ(w->Texto(507), QStringLiteral("(20,000)")) << textos().join('\n').toStdString();
    bool etiqueta = false;
    for (QLabel* l : w->findChildren<QLabel*>())
        etiqueta = etiqueta || l->text().contains(QStringLiteral("Máximo S/ 87,600"));
    EXPECT_TRUE(etiqueta);
}

} // namespace
