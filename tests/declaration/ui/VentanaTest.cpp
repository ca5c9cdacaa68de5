/*
 * Opens the declaration window in the test process, works its boxes, buttons and tabs, and checks
 * the texts, the model's flags and the rows left in the database. RegistroFalso puts a callback
 * under a register's name, so a key in an assisted box runs the callback, which answers through
 * the window's PonTexto. Scripts for modal dialogs go into dialogos and answers to questions into
 * mensajes before the action that raises them, because that action does not return until they are
 * closed. The operation, declarant and sent flag in the shared estado must be set before the
 * window is opened on an existing declaration.
 */
#include "support/Anfitrion.h"
#include "support/NombresPrueba.h"
#include "support/Maquina.h"

#include "declaration/ui/Controles.h"
#include "declaration/ui/Dialogos.h"
#include "declaration/ui/Frm0728.h"
#include "declaration/ui/VentanasDeclaracion.h"
#include "shell/ui/Ventanas.h"

#include "shell/AppState.h"
#include "shell/ModGen.h"

#include "platform/db/FailureHook.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Units.h"
#include "support/DeclaranteDemo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QApplication>
#include <QClipboard>
#include <QAbstractItemView>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <QTest>

namespace {

// Gives the part after the bar in RegistroFalso::aperturas. Ninguno gives an empty text, so "107|"
// reads as box 107 opened without a mode and "|MODIFICA" as no box, opened to modify.
QString Modo(ModoEntrada m)
{
    switch (m) {
    case ModoEntrada::Nuevo:
        return QStringLiteral("NUEVO");
    case ModoEntrada::Modifica:
        return QStringLiteral("MODIFICA");
    // Breaks out to the shared return, which also serves a value outside the enumerators. With no
    // default label, a compiler can warn when a new mode is added and not handled here.
    case ModoEntrada::Ninguno:
        break;
    }
    return {};
}

// A stand-in for a register that is not built yet: records how it was opened and writes a
// fixed total into the box it serves.
struct RegistroFalso {
    // The key for both the registration and its removal, so it must not change during the object's
    // life.
    QString nombre;
    // One "box|mode" entry per opening, in order. The tests check its size as well as its content,
    // to catch a register opened twice or not at all.
    QStringList aperturas;
    // Null means the register closes without writing. That differs from an empty text that is not
    // null, which would be written and blank the box.
    QString total;
    RegistroFalso(const char* n, QString t = {}) : nombre(QString::fromLatin1(n)), total(std::move(t))
    {
        // The callback keeps this, so the object must stay where it was built for as long as the
        // name is registered. Tests declare it before the window, so the window is destroyed
        // first.
        RegistraVentanaDeclaracion(nombre, [this](const PedidoVentana& p) {
            aperturas << p.sCasilla + QLatin1Char('|') + Modo(p.modo);
            // The box number is tested as well because some windows serve no particular box: toInt
            // on an empty text gives 0, and the total would be aimed at a box 0.
            if (!total.isNull() && !p.sCasilla.isEmpty())
                p.ventana->PonTexto(p.sCasilla.toInt(), total);
        });
    }
    // Removes the callback before the object it points to is gone, so that a later test cannot
    // call into a dead register.
    ~RegistroFalso() { QuitaVentanaDeclaracion(nombre); }
};

class VentanaTest : public VentanaPrueba {};

// The register or dialog each assisted box opens, and the box it is told it serves.
struct CasoAsistida {
    int casilla;
    // Empty for a box that opens no window.
    const char* ventana;
    // Empty when the window is not told a box, as for 102; the box's own number when several boxes
    // share one window and it has to know which of them to fill.
    const char* sCasilla;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of CasoAsistida.
// Without it a failure would list the struct's raw bytes instead of the box number.
void PrintTo(const CasoAsistida& c, std::ostream* os) { *os << c.casilla; }

// Built on the plain parameterised fixture and not on VentanaPrueba, because DestinoDeCasilla is a
// free function that needs neither a window nor a database.
class AssistedBoxTest : public ::testing::TestWithParam<CasoAsistida> {};

TEST_P(AssistedBoxTest, OpensItsWindowForItsBox)
{
    const DestinoCasilla d = DestinoDeCasilla(GetParam().casilla);
    EXPECT_EQ(d.ventana, QString::fromLatin1(GetParam().ventana));
    EXPECT_EQ(d.sCasilla, QString::fromLatin1(GetParam().sCasilla));
}

// Boxes 107, 355 and 522 share one register and differ in the number passed to it; 151 and 120 are
// the cases that lead nowhere. The box number becomes the test's name, as in Box107, so a box may
// appear once in this list.
INSTANTIATE_TEST_SUITE_P(
    VentanaTest, AssistedBoxTest,
    ::testing::Values(CasoAsistida{102, ventanas::kFicta, ""}, CasoAsistida{107, ventanas::kRet, "107"},
                      CasoAsistida{355, ventanas::kRet, "355"}, CasoAsistida{522, ventanas::kRet, "522"},
                      CasoAsistida{117, ventanas::kAmazonia, ""}, CasoAsistida{122, ventanas::kFext, ""},
                      CasoAsistida{125, ventanas::kEjercicioAnt, "125"}, CasoAsistida{156, ventanas::kEjercicioAnt, "156"},
                      CasoAsistida{127, ventanas::kPagCta, ""}, CasoAsistida{133, ventanas::kPagos, "133"},
                      CasoAsistida{358, ventanas::kPagos, "358"}, CasoAsistida{132, ventanas::kNorma, "132"},
                      CasoAsistida{157, ventanas::kNorma, "157"}, CasoAsistida{200, ventanas::kExoneradas, ""},
                      CasoAsistida{201, ventanas::kInafectas, ""}, CasoAsistida{151, "", ""}, CasoAsistida{120, "", ""}),
    [](const ::testing::TestParamInfo<CasoAsistida>& i) { return "Box" + std::to_string(i.param.casilla); });

// Checks the state before a declarant is chosen: the hint has been shown, boxes 200 and 201 and
// the two income tabs are closed, and the amounts that depend on the year alone are already in
// place.
TEST_F(VentanaTest, NewDeclarationShowsTheHintAndTheEmptyIdentification)
{
    auto w = abre();
    // Stops the test here when no dialog was opened, because first() must not be called on an
    // empty list.
    ASSERT_FALSE(titulosDialogos.isEmpty());
    EXPECT_EQ(titulosDialogos.first(), QStringLiteral(" 744 Renta Anual 2012 Persona Natural - Otras Rentas - v 1.0 "));
    EXPECT_TRUE(w->CmbRuc()->isVisibleTo(w.get()));
    EXPECT_GE(w->CmbRuc()->count(), 4);
    EXPECT_FALSE(w->TxtValor(200)->isEnabled());
    EXPECT_FALSE(w->TxtValor(201)->isEnabled());
    EXPECT_FALSE(w->tab0743()->isTabEnabled(ctl::kPrimera));
    EXPECT_FALSE(w->tab0743()->isTabEnabled(ctl::kTrabajo));
    EXPECT_EQ(w->TxtValor(351)->text(), QStringLiteral("(18250)"));
    // The label's ceiling is computed from the year's tax unit: 24 times 3,650 is 87,600. The
    // 18250 in box 351 is 5 times the same unit.
    EXPECT_EQ(w->Caption(ctl::kLblDeduccion107),
              QStringLiteral("Deducción (20% del monto consignado en la casilla 107 - Máximo S/ 87,600)"));
    // The opening itself fills boxes such as 351, and that must not count as a change, or Salir
    // would ask to save a declaration nobody touched.
    EXPECT_FALSE(w->modelo().bCambios);
}

// A control name the model drives that the window does not carry is reported, once, instead of being
// passed over (opened here without the test host's check, which would fail this test for it).
TEST_F(VentanaTest, AControlNameTheWindowDoesNotCarryIsReported)
{
    estado.iOperacion = Operacion::Nueva;
    // Built directly instead of through abre(), so the operation has to be set and Form_Load
    // called by hand, in that order.
    Frm0728 w(estado);
    ASSERT_TRUE(w.Form_Load());
    EXPECT_TRUE(w.controlesDesconocidos().isEmpty()) << w.controlesDesconocidos().join(u',').toStdString();
    // An element of one of its arrays that the window does not have.
    w.modelo().setControlTexto(ctl::prueba::kNoExiste, QStringLiteral("x"));
    // The same missing element is driven a second time, through another property, to show that the
    // list keeps one entry per name and not one per call.
    w.modelo().setControlHabilitado(ctl::prueba::kNoExiste, false);
    EXPECT_EQ(w.controlesDesconocidos(), QStringList{QStringLiteral("optSom(99)")});
    // The list is also published as a Qt property, which lets code that sees just a QWidget read
    // it. Both must agree.
    EXPECT_EQ(w.property("controlesDesconocidos").toStringList(), w.controlesDesconocidos());
}

// Follows one amount from the register through the whole column: the register writes box 107, and
// the window computes the deduction, the net income, the tax and the balance from it, then opens
// or closes the boxes that depend on the balance.
TEST_F(VentanaTest, DeclarantWorkIncomeAndBox107FillTheWorkColumn)
{
    RegistroFalso ret(ventanas::kRet, QStringLiteral("1000000"));
    auto w = nuevaCon(kRuc);
    EXPECT_EQ(w->TxtValor(801)->text(), QStringLiteral("QUISPE"));
    EXPECT_EQ(w->TxtValor(802)->text(), QStringLiteral("MAMANI"));
    // The given names are those the combo item carries after the two surnames.
    EXPECT_TRUE(w->TxtValor(803)->text().startsWith(QStringLiteral("ROSA")));
    // Skips the first 13 characters of the item, the 11-digit RUC and the two that follow it, to
    // reach the names. The trailing space in the comparison makes sure box 803 holds the given
    // names whole and not just their beginning.
    EXPECT_TRUE(w->CmbRuc()->currentText().mid(13).startsWith(QStringLiteral("QUISPE MAMANI ") + w->TxtValor(803)->text()
                                                              + QLatin1Char(' ')));
    EXPECT_EQ(estado.sRucDeclarante, kRuc);

    kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kChkConcepto, ctl::kConceptoTrabajo)));
    EXPECT_TRUE(mostro(QStringLiteral("El Tipo de Renta seleccionado no podrá ser cambiado posteriormente en esta "
                                      "declaración, verifique")));
    EXPECT_TRUE(w->tab0743()->isTabEnabled(ctl::kTrabajo));

    // A digit in the assisted box opens its register, which writes the total; the digit never
    // reaches the box.
    QTest::keyClick(w->TxtValor(107), '1');
    ASSERT_EQ(ret.aperturas, QStringList{QStringLiteral("107|")});
    // The register's text stays as it was written, without separators, while the computed boxes
    // below carry them.
    EXPECT_EQ(w->TxtValor(107)->text(), QStringLiteral("1000000"));
    // 20% of 1,000,000 would be 200,000, which is over the ceiling, so the box takes 87,600. The
    // parentheses mark an amount that is subtracted.
    EXPECT_EQ(w->TxtValor(507)->text(), QStringLiteral("(87,600)"));
    // 1,000,000 less 87,600 leaves 912,400; a further 25,550, which is 7 times the tax unit of
    // 3,650, brings it to 886,850.
    EXPECT_EQ(w->TxtValor(517)->text(), QStringLiteral("886,850"));
    EXPECT_EQ(w->TxtValor(120)->text(), QStringLiteral("242,403"));
    EXPECT_EQ(w->TxtValor(141)->text(), QStringLiteral("0"));
    // Nothing has been entered that would reduce the tax, so the balance equals box 120 in full.
    // This is what closes the refund choice and opens the interest box below.
    EXPECT_EQ(w->TxtValor(142)->text(), QStringLiteral("242,403"));
    EXPECT_FALSE(w->TxtValor(140)->isEnabled()); // no balance in favour: no refund choice
    EXPECT_TRUE(w->TxtValor(145)->isEnabled());  // a balance due: interest can be typed
    EXPECT_FALSE(w->TxtValor(145)->isReadOnly());
    EXPECT_TRUE(w->modelo().bCambios);
}

TEST_F(VentanaTest, AssistedBoxOpensOnDigitEnterAndDoubleClickButNotOnLetters)
{
    RegistroFalso norma(ventanas::kNorma);
    auto w = nuevaCon(kRuc);
    kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kChkConcepto, ctl::kConceptoTrabajo)));
    CajaFoco* caja = w->TxtValor(132);
    ASSERT_TRUE(caja->isEnabled());
    QTest::keyClick(caja, 'a');
    EXPECT_TRUE(norma.aperturas.isEmpty());
    EXPECT_TRUE(w->modelo().bCambios);
    QTest::keyClick(caja, '5');
    QTest::keyClick(caja, Qt::Key_Return);
    // Calls the double-click handler directly; the two openings before it came through key events.
    w->TxtValor_DblClick(132);
    EXPECT_EQ(norma.aperturas.size(), 3);
    EXPECT_EQ(norma.aperturas.value(0), QStringLiteral("132|"));
    // The fake register has no total to write, so an empty box after three openings shows that the
    // 5 was used up as a trigger and never entered as text.
    EXPECT_TRUE(caja->text().isEmpty());
    // Delete cannot empty a box whose amount comes from its register.
    w->PonTexto(132, QStringLiteral("(1,000)"));
    // Delete removes the character after the caret. At the end of the text it would do nothing
    // anyway, and the check would pass without testing the refusal.
    caja->setCursorPosition(0);
    QTest::keyClick(caja, Qt::Key_Delete);
    EXPECT_EQ(caja->text(), QStringLiteral("(1,000)"));
}

// Delete is refused in the boxes whose amounts come from their registers, and only there; no box
// takes a paste, by Shift+Insert or the menu key, and the clipboard keeps what it held.
TEST_F(VentanaTest, DeleteIsRefusedOnlyInRegisterBoxesAndNoBoxTakesAPaste)
{
    auto w = nuevaCon(kRuc);
    // The four boxes below belong to different income types, so all three are ticked; otherwise
    // the ASSERT on isEnabled would stop the loop.
    for (int concepto : {ctl::kConceptoPrimera, ctl::kConceptoTrabajo, ctl::kConceptoSegunda})
        kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kChkConcepto, concepto)));
    QApplication::clipboard()->setText(QStringLiteral("999"));
    const struct {
        int casilla;
        bool suprime;
    } casos[] = {{107, false}, {132, false}, {355, false}, {116, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.casilla);
        CajaFoco* caja = w->TxtValor(c.casilla);
        ASSERT_TRUE(caja->isEnabled());
        // Written through the window and not typed, because a digit typed into a register box
        // would open its register instead.
        w->PonTexto(c.casilla, QStringLiteral("1,000"));
        caja->setCursorPosition(0);
        QTest::keyClick(caja, Qt::Key_Delete);
        // Box 116 loses its first character, so "1,000" becomes ",000": the key edits the raw
        // text, and the separators are not rebuilt while the box is being edited.
        EXPECT_EQ(caja->text(), c.suprime ? QStringLiteral(",000") : QStringLiteral("1,000"));
        const QString antes = caja->text();
        QTest::keyClick(caja, Qt::Key_Insert, Qt::ShiftModifier);
        QTest::keyClick(caja, Qt::Key_Menu);
        EXPECT_EQ(caja->text(), antes);
    }
    // Guards against refusing the paste by emptying the clipboard, which would destroy what the
    // user had copied in another program.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("999"));
}

// The closed declarant combo shows the whole RUC, also after a choice; its drop-down the RUC and
// the whole names of every item, however long.
TEST_F(VentanaTest, DeclarantComboShowsTheWholeRucAndWholeNames)
{
    // The names are lengthened in CONT before the window is built, so that its combo and name
    // boxes are filled with the long ones.
    ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("UPDATE CONT SET Apellido_m=?, Nombre_1=? WHERE Doc_id_d=?"),
                                       {QStringLiteral("VILLANUEVA DE LAS CASAS ALTAS"), QStringLiteral("MARIA DE LOS ANGELES"), kRuc})
                    .ok());
    auto w = nuevaCon(kRuc);
    QComboBox* combo = w->CmbRuc();
    EXPECT_EQ(w->TxtValor(802)->text(), QStringLiteral("VILLANUEVA DE LAS CASAS ALTAS"));
    w->show();
    QStyleOptionComboBox opcion;
    opcion.initFrom(combo);
    // Asks the style for the area left to the text. The combo's full width also includes the frame
    // and the arrow button, so it could be wide enough while the last digits were still hidden.
    const QRect campo = combo->style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, combo);
    EXPECT_GE(campo.width(), combo->fontMetrics().horizontalAdvance(kRuc));
    EXPECT_EQ(combo->width(), w->AnchoCmbRuc());

    int largo = 0;
    for (int i = 0; i < combo->count(); ++i) {
        const QString item = combo->itemText(i);
        const QString visible = item.left(item.size() - 6).trimmed(); // the name lengths close the item
        largo = std::max(largo, combo->view()->fontMetrics().horizontalAdvance(visible));
    }
    // The list gets its real width when it is shown, so the viewport is measured after the popup
    // has been exposed and not before.
    combo->showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(combo->view()->window()));
    EXPECT_GE(combo->view()->viewport()->width(), largo);
    // With an elide mode set, a name too long for the list would be cut with an ellipsis, so the
    // width check alone would not prove that the names are readable.
    EXPECT_EQ(combo->view()->textElideMode(), Qt::ElideNone);
    combo->hidePopup();
    w->hide();
}

// The declarant combo cannot be typed into (the arrows and letters change nothing), but Tab still
// leaves it.
TEST_F(VentanaTest, DeclarantComboTakesNoKeysButTabMovesOn)
{
    auto w = nuevaCon(kRuc);
    QComboBox* combo = w->CmbRuc();
    w->show();
    w->activateWindow();
    // Keyboard focus needs an active window, which some platforms do not give to a test. The lack
    // is passed to FaltaEnLaMaquina before the skip, because GTEST_SKIP leaves the test at once.
    if (!QTest::qWaitForWindowActive(w.get())) {
        kvtest::FaltaEnLaMaquina("no active window on this platform");
        GTEST_SKIP() << "no active window on this platform";
    }
    combo->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(combo->hasFocus());
    const int elegido = combo->currentIndex();
    // In an ordinary closed combo the arrows and End move the choice and a letter jumps to a
    // matching item. Here such a move would change the declarant without the user having picked
    // one.
    for (auto tecla : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Q})
        QTest::keyClick(combo, tecla);
    EXPECT_EQ(combo->currentIndex(), elegido);
    EXPECT_EQ(estado.sRucDeclarante, kRuc);
    QTest::keyClick(combo, Qt::Key_Tab);
    EXPECT_FALSE(combo->hasFocus());
    w->hide();
}

// A register not part of this version says so and leaves its box as it is.
TEST_F(VentanaTest, UnregisteredRegisterSaysSoAndLeavesTheBoxAsItIs)
{
    // Registrations are made through free functions and do not belong to a window, so the name is
    // removed here instead of trusting that nothing else has registered it.
    QuitaVentanaDeclaracion(QString::fromLatin1(ventanas::kPagCta));
    auto w = nuevaCon(kRuc);
    kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kChkConcepto, ctl::kConceptoTrabajo)));
    w->PonTexto(127, QStringLiteral("(500)"));
    // Ticking the income type has already raised its own message. Clearing it lets the size check
    // below prove that the key press raises exactly one.
    mensajes.shown.clear();
    QTest::keyClick(w->TxtValor(127), '1');
    EXPECT_EQ(w->TxtValor(127)->text(), QStringLiteral("(500)"));
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown[0].text, QString::fromUtf8(kMensajeVentanaNoDisponible));
}

// Uses a real click on the tab bar, so the window's check on leaving the tab runs. The refusal has
// to leave the tab where it was and also say why.
TEST_F(VentanaTest, LeavingTheFirstTabWithoutDeclarantStaysThere)
{
    auto w = abre();
    mensajes.shown.clear();
    QTabBar* barra = w->tab0743()->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(ctl::kDeuda).center());
    EXPECT_EQ(w->tab0743()->currentIndex(), ctl::kIdentificacion);
    ASSERT_FALSE(mensajes.shown.isEmpty());
    EXPECT_EQ(mensajes.shown.first().text, QStringLiteral("Debe seleccionar un declarante"));
    EXPECT_EQ(mensajes.shown.first().icon, rt::MsgIcon::Critical);
}

// Whether the chosen declarant already has a declaration of the year cannot be read: the error is
// shown and the identification stays in front, never taken for "no declaration".
TEST_F(VentanaTest, AFailedCountOfTheDeclarantsDeclarationsIsNoAnswer)
{
    estado.iOperacion = Operacion::Nueva;
    auto w = abre();
    // Renaming the table makes the count fail as a real read error would. It is done after the
    // opening, so that the opening itself does not fail and the error belongs to the choice of
    // declarant.
    ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("ALTER TABLE CAB RENAME TO CAB_APARTE")).ok());
    mensajes.shown.clear();
    QComboBox* combo = w->CmbRuc();
    int indice = -1;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).startsWith(kRuc))
            indice = i;
    ASSERT_GE(indice, 0);
    combo->setCurrentIndex(indice);
    // Qt emits activated when a user picks an item, not when setCurrentIndex is called, so the
    // signal is sent by hand to run the window's reaction to a choice.
    emit combo->activated(indice);
    EXPECT_EQ(w->tab0743()->currentIndex(), ctl::kIdentificacion);
    ASSERT_FALSE(mensajes.shown.isEmpty());
    EXPECT_TRUE(mensajes.shown.last().text.startsWith(QStringLiteral("Error : "))) << textos().join('\n').toStdString();
}

// The income type, the rectification and the personalised-file answers are enough for this
// declarant to pass the first tab's check. Once it is left, the declarant and the income type are
// frozen, since the later tabs are built on them.
TEST_F(VentanaTest, LeavingAPassingFirstTabFreezesItsAnswers)
{
    auto w = nuevaCon(kRuc);
    kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kChkConcepto, ctl::kConceptoTrabajo)));
    kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptRectifica, ctl::kNo)));
    kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptSom, ctl::kNo)));
    QTabBar* barra = w->tab0743()->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(ctl::kTrabajo).center());
    EXPECT_EQ(w->tab0743()->currentIndex(), ctl::kTrabajo) << textos().join('\n').toStdString();
    EXPECT_FALSE(w->Control(ctl::Elemento(ctl::kChkConcepto, ctl::kConceptoTrabajo))->isEnabled());
    EXPECT_FALSE(w->CmbRuc()->isEnabled());
    EXPECT_TRUE(w->Control(ctl::Elemento(ctl::kOptSom, ctl::kNo))->isEnabled()); // only "Si" is frozen
}

// Answering yes needs a declarant, so the window shows the message and takes the answer back to
// none at all, not to No. The import button must stay closed with it.
TEST_F(VentanaTest, PersonalisedFileYesWithoutDeclarantIsUndone)
{
    auto w = abre();
    kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptSom, ctl::kSi)));
    EXPECT_TRUE(mostro(QStringLiteral("Debe seleccionar un declarante (dato ubicado en el rubro Identificación)")));
    EXPECT_EQ(w->modelo().opcion(ctl::kOptSom), -1);
    // The button is checked as well as the model: Qt ignores setChecked(false) on the checked
    // button of an exclusive group, so the widget could still show an answer the model no longer
    // has.
    EXPECT_FALSE(static_cast<QRadioButton*>(w->Control(ctl::Elemento(ctl::kOptSom, ctl::kSi)))->isChecked());
    EXPECT_FALSE(w->Control(ctl::Elemento(ctl::kCmdGeneral, ctl::kImportar))->isEnabled());
}

// Answering No would erase the breakdown behind box 200, so the window asks first. A refusal has
// to restore the earlier option and keep the amounts; an acceptance clears the breakdown and its
// total and closes the box.
TEST_F(VentanaTest, ExemptIncomeNoAsksAndKeepsTheBreakdownOnNo)
{
    auto w = nuevaCon(kRuc);
    kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptExonera, ctl::kSi)));
    EXPECT_TRUE(w->TxtValor(200)->isEnabled());
    w->PonTexto(535, QStringLiteral("1,000"));
    // Box 200 is not written here: it follows from box 535, the one part of the breakdown that
    // holds an amount.
    EXPECT_EQ(w->TxtValor(200)->text(), QStringLiteral("1,000"));

    // Queued before the click, because the question is asked while the click is still being
    // handled.
    mensajes.queue(rt::MsgAnswer::No);
    kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptExonera, ctl::kNo)));
    EXPECT_TRUE(mostro(QStringLiteral("Ya ha registrado datos en el asistente de la casilla 200. Si cambia se borrará "
                                      "esta información. ¿Esta seguro?")));
    EXPECT_EQ(w->modelo().opcion(ctl::kOptExonera), 1);
    EXPECT_EQ(w->TxtValor(535)->text(), QStringLiteral("1,000"));

    mensajes.queue(rt::MsgAnswer::Yes);
    kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptExonera, ctl::kNo)));
    EXPECT_EQ(w->modelo().opcion(ctl::kOptExonera), 0);
    EXPECT_TRUE(w->TxtValor(535)->text().isEmpty());
    EXPECT_TRUE(w->TxtValor(200)->text().isEmpty());
    EXPECT_FALSE(w->TxtValor(200)->isEnabled());
}

// Choosing the taxpayer as preparer fills the representative's boxes from the declarant and closes
// their frame, so the copies cannot drift from the original. Choosing the representative empties
// them again, so that the declarant's data is not left behind as another person's.
TEST_F(VentanaTest, ContribuyenteCopiesTheDeclarantIntoTheLegalRepresentative)
{
    auto w = nuevaCon(kRuc);
    kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptElabora, ctl::kElaboraContribuyente)));
    EXPECT_EQ(w->TxtValor(811)->text(), QStringLiteral("QUISPE"));
    EXPECT_EQ(w->TxtValor(813)->text(), w->TxtValor(803)->text());
    EXPECT_TRUE(w->TxtValor(813)->text().startsWith(QStringLiteral("ROSA")));
    EXPECT_EQ(w->TxtValor(302)->text(), kRuc);
    // The combo's text begins with the document type's code; 06 is the type that goes with the RUC
    // copied into box 302.
    EXPECT_TRUE(w->TextoCombo(301).startsWith(QStringLiteral("06")));
    EXPECT_FALSE(w->Control(ctl::kFraLegal)->isEnabled());
    kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptElabora, ctl::kElaboraRepresentante)));
    EXPECT_TRUE(w->TxtValor(811)->text().isEmpty());
    EXPECT_TRUE(w->TextoCombo(301).isEmpty());
}

// The colour a box is drawn on: the commonest colour of a ring inside its frame, where no text reaches.
QColor FondoDibujado(QWidget* caja)
{
    const QImage imagen = caja->grab().toImage();
    QMap<QRgb, int> cuenta;
    // The inset is 3 pixels at the left and top and 4 at the right and bottom. Just the top and
    // bottom rows of this rectangle are counted: in an image of 100 by 20, rows 3 and 15, columns
    // 3 to 95.
    const QRect anillo = imagen.rect().adjusted(3, 3, -4, -4);
    for (int x = anillo.left(); x <= anillo.right(); ++x)
        for (int y : {anillo.top(), anillo.bottom()})
            ++cuenta[imagen.pixel(x, y)];
    // Zero may not occur in the image; value() then gives a count of 0, so the first colour found
    // replaces it. On equal counts the colour with the lower value stays, because the map is
    // walked in key order.
    QRgb comun = 0;
    for (auto it = cuenta.constBegin(); it != cuenta.constEnd(); ++it)
        if (it.value() > cuenta.value(comun))
            comun = it.key();
    return QColor(comun);
}

// Every box that takes no input is drawn on the one read-only grey, whatever made it so: the legal
// representative copied from the declarant, a computed amount, a box without its option.
TEST_F(VentanaTest, BoxesThatTakeNoInputAreDrawnOnTheOneReadOnlyGrey)
{
    auto w = nuevaCon(kRuc);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->tab0743()->forceTab(ctl::kIdentificacion);
    kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptElabora, ctl::kElaboraContribuyente)));
    QApplication::processEvents();
    const QColor gris = ui::colorFromVb(quint32(colores::kGris));
    for (int n : {811, 812, 813, 302}) {
        SCOPED_TRACE(n);
        CajaFoco* caja = w->TxtValor(n);
        // A box may refuse input by being disabled or by being read-only, and either is accepted
        // here; the colour has to be the same in both cases.
        EXPECT_FALSE(caja->isEnabled() && !caja->isReadOnly()) << "takes input";
        EXPECT_EQ(FondoDibujado(caja).name(), gris.name());
    }
    // Taking input again, a box shows its own colour.
    kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptElabora, ctl::kElaboraRepresentante)));
    QApplication::processEvents();
    ASSERT_TRUE(w->TxtValor(811)->isEnabled());
    EXPECT_EQ(FondoDibujado(w->TxtValor(811)).name(), QColor(Qt::white).name());
    w->tab0743()->forceTab(ctl::kTrabajo);
    QApplication::processEvents();
    // These are computed amounts on the work tab, disabled without any option having been chosen
    // for them.
    for (int n : {509, 510, 517}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(w->TxtValor(n)->isEnabled());
        EXPECT_EQ(FondoDibujado(w->TxtValor(n)).name(), gris.name());
    }
}

// A stored dividend row shows in the grid of a working and of a sent declaration; a double click
// opens it only in a working one.
class DividendGridTest : public VentanaPrueba, public ::testing::WithParamInterface<bool> {};

TEST_P(DividendGridTest, OpensItsRowUnlessTheDeclarationWasSent)
{
    RegistroFalso retenciones(ventanas::kRetenciones);
    const bool enviada = GetParam();
    estado.iOperacion = Operacion::Modifica;
    estado.bEnviada = enviada;
    estado.sRucDeclarante = kRuc;
    estado.sCorrel = QStringLiteral("001");
    // A sent declaration is read from its own table, where Correl is part of the key, so the row
    // is planted in the table that matches the flag.
    const QString tabla = enviada ? QStringLiteral("HF0724DIVIDEND") : QStringLiteral("F0724DIVIDEND");
    const QString columnas = enviada ? QStringLiteral("tip_doc_d, doc_id_d, periodo, formulario, Correl, num_RUC, "
                                                      "des_entpagadora, fec_retenida, mto_distribuido, mto_retenido")
                                     : QStringLiteral("tip_doc_d, doc_id_d, periodo, formulario, num_RUC, "
                                                      "des_entpagadora, fec_retenida, mto_distribuido, mto_retenido");
    // The values must follow the order of columnas: four key values, then Correl for a sent
    // declaration, then the five of the row. That makes 9 placeholders, or 10 when sent.
    QVariantList valores = {6, kRuc, QString::fromLatin1(kEjercicio), QString::fromLatin1(kFormulario)};
    if (enviada)
        valores << estado.sCorrel;
    valores << QStringLiteral("20100047218") << QStringLiteral("BANCO") << QStringLiteral("2012-05-10")
            << QStringLiteral("1000") << QStringLiteral("41");
    ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + columnas
                                           + QStringLiteral(") VALUES (?,?,?,?,?,?,?,?,?") + (enviada ? ",?)" : ")"),
                                       valores)
                    .ok());
    auto w = abre();
    ASSERT_EQ(w->Grid_Dividendos()->rowCount(), 1);
    EXPECT_EQ(w->Caption(ctl::kLblCtdRetenciones), QStringLiteral("Cantidad de Retenciones: 1"));
    EXPECT_EQ(w->Caption(ctl::kLblTotalDistribuido), QStringLiteral("1,000"));
    // Emitting the grid's signal reaches the window's handler without depending on where the row
    // is drawn.
    emit w->Grid_Dividendos()->rowDoubleClicked(0);
    EXPECT_EQ(retenciones.aperturas.size(), enviada ? 0 : 1);
    if (!enviada) {
        // The row is opened to modify it, and no box number is passed because the window is opened
        // from the grid.
        EXPECT_EQ(retenciones.aperturas.value(0), QStringLiteral("|MODIFICA"));
    }
    EXPECT_EQ(titulosDialogos.isEmpty(), enviada); // no hint for a sent declaration
}

INSTANTIATE_TEST_SUITE_P(VentanaTest, DividendGridTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Sent" : "Working"; });

// Both rows have the same payer number and differ in their date, so the deletion must use the
// whole key to remove one of them. The apostrophe in the number would break a statement that
// pasted the value into its text.
TEST_F(VentanaTest, DeletingADividendFindsItsRowByItsKey)
{
    // These rows are put in before the opening, which must clear the work table: if they survived,
    // the grid below would count 4 rows instead of 2.
    for (const char* fecha : {"2012-05-10", "2012-06-10"})
        ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("INSERT INTO TMP_F0724DIVID VALUES (?,?,?,?,?)"),
                                           {QStringLiteral("2010'004721"), QStringLiteral("X"), QString::fromLatin1(fecha),
                                            QStringLiteral("100"), QStringLiteral("4")})
                        .ok());
    estado.iOperacion = Operacion::Modifica;
    estado.sRucDeclarante = kRuc;
    auto w = std::make_unique<Frm0728>(estado);
    // The work copies are filled by the opening; fill them after it, as a register would.
    ASSERT_TRUE(w->Form_Load());
    for (const char* fecha : {"2012-05-10", "2012-06-10"})
        ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("INSERT INTO TMP_F0724DIVID VALUES (?,?,?,?,?)"),
                                           {QStringLiteral("2010'004721"), QStringLiteral("X"), QString::fromLatin1(fecha),
                                            QStringLiteral("100"), QStringLiteral("4")})
                        .ok());
    w->Get_Dividendos();
    ASSERT_EQ(w->Grid_Dividendos()->rowCount(), 2);
    // Rows count from 0, so this selects the second one, the row of June; the May row must be the
    // one left.
    w->Grid_Dividendos()->setCurrentRow(1);
    mensajes.queue(rt::MsgAnswer::Yes);
    w->CmdDividendos_Click(ctl::kEliminar);
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM TMP_F0724DIVID")).value().toInt(), 1);
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT fec_retenida FROM TMP_F0724DIVID")).value().toString().left(10),
              QStringLiteral("2012-05-10"));
    // The box follows the list after the deletion: two rows of 100 less one leave 100.
    EXPECT_EQ(w->TxtValor(118)->text(), QStringLiteral("100"));
    // Answering No keeps the row.
    mensajes.queue(rt::MsgAnswer::No);
    w->CmdDividendos_Click(ctl::kEliminar);
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM TMP_F0724DIVID")).value().toInt(), 1);
}

// A dividend list whose count or sum cannot be read keeps its labels (the error shown), so box 118,
// which follows the distributed total, keeps its value instead of being blanked.
TEST_F(VentanaTest, AFailedDividendReadNeverBlanksBox118)
{
    RegistroFalso retenciones(ventanas::kRetenciones);
    estado.iOperacion = Operacion::Modifica;
    estado.sRucDeclarante = kRuc;
    auto w = std::make_unique<Frm0728>(estado);
    ASSERT_TRUE(w->Form_Load());
    // An ASSERT leaves just the function it stands in, which must return void; a failed insert
    // therefore ends this lambda while the test goes on.
    auto dividendo = [this](const char* fecha, const char* monto) {
        ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("INSERT INTO TMP_F0724DIVID VALUES (?,?,?,?,?)"),
                                           {QStringLiteral("20100047218"), QStringLiteral("X"), QString::fromLatin1(fecha),
                                            QString::fromLatin1(monto), QStringLiteral("4")})
                        .ok());
    };
    dividendo("2012-05-10", "1000");
    w->Cuenta_y_Suma_Dividendos();
    w->CmdDividendos_Click(ctl::kNuevo); // the register closes; box 118 follows the list
    ASSERT_EQ(w->TxtValor(118)->text(), QStringLiteral("1,000"));

    dividendo("2012-06-10", "500");
    // Resets the counter, then runs the reads once without a failure to learn how many database
    // steps they take. The loop below can then fail each step in turn, and keeps covering them all
    // if a read is added.
    db::failure::reset();
    w->Cuenta_y_Suma_Dividendos();
    const long long lecturas = db::failure::counts().steps;
    ASSERT_GE(lecturas, 3); // the count and the two sums
    for (long long n = 1; n <= lecturas; ++n) {
        SCOPED_TRACE(n);
        // The counting run above has already moved the label to 1,500. It is put back to 1,000 so
        // that a label kept after a failed read can be told from one that was refreshed.
        w->modelo().setControlTexto(ctl::kLblTotalDistribuido, QStringLiteral("1,000"));
        mensajes.shown.clear();
        db::failure::failAt(n);
        w->Cuenta_y_Suma_Dividendos();
        // Disarms the failure before the button is pressed, so that any read made by the button
        // succeeds. The box still shows 1,000 although the rows add up to 1,500, which proves that
        // it follows the label.
        db::failure::reset();
        w->CmdDividendos_Click(ctl::kNuevo);
        EXPECT_EQ(w->TxtValor(118)->text(), QStringLiteral("1,000"));
        // One failed step gives one message, whichever of the reads it hits.
        ASSERT_EQ(mensajes.shown.size(), 1);
        EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Error"));
    }
    w->Cuenta_y_Suma_Dividendos();
    w->CmdDividendos_Click(ctl::kNuevo);
    // With the reads working again the total catches up: 1,000 and 500 make 1,500.
    EXPECT_EQ(w->TxtValor(118)->text(), QStringLiteral("1,500"));

    // Rows that cannot be read show the error and an empty grid, never the rows read before.
    w->Get_Dividendos();
    ASSERT_EQ(w->Grid_Dividendos()->rowCount(), 2);
    mensajes.shown.clear();
    db::failure::failAt(1);
    w->Get_Dividendos();
    db::failure::reset();
    EXPECT_EQ(w->Grid_Dividendos()->rowCount(), 0);
    ASSERT_FALSE(mensajes.shown.isEmpty());
    EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Error"));
}

// The dialog adds its parts into the total, and saving it writes the total to box 102 and the
// parts to boxes 557 and 558; box 501 is then computed from 102. Here 1,000 and 234 give 1,234.
TEST_F(VentanaTest, ImputedRentDialogWritesBox102)
{
    auto w = nuevaCon(kRuc);
    kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kChkConcepto, ctl::kConceptoPrimera)));
    // The script runs in place of the user when the dialog opens. Its cast relies on the next
    // dialog being this one, so nothing else may open a dialog between here and the key press.
    dialogos << [](QDialog& d) {
        auto& f = static_cast<frmFicta&>(d);
        Teclea(f.TxtMonto(0), QStringLiteral("1000"));
        f.TxtMonto_LostFocus(0);
        Teclea(f.TxtMonto(1), QStringLiteral("234"));
        f.TxtMonto_LostFocus(1);
        EXPECT_EQ(f.TxtTotal()->text(), QStringLiteral("1,234"));
        f.CmdGrabar_Click();
        return d.result();
    };
    QTest::keyClick(w->TxtValor(102), Qt::Key_Return);
    // Index 0 is the hint shown when the new declaration was opened, so the dialog's own title is
    // the second entry.
    EXPECT_EQ(titulosDialogos.value(1), QStringLiteral("Detalle Casilla 102"));
    EXPECT_EQ(w->TxtValor(102)->text(), QStringLiteral("1,234"));
    EXPECT_EQ(w->TxtValor(557)->text(), QStringLiteral("1,000"));
    EXPECT_EQ(w->TxtValor(558)->text(), QStringLiteral("234"));
    EXPECT_EQ(w->TxtValor(501)->text(), QStringLiteral("1,234"));
}

// The co-owner question depends on the amount in box 102, which arrives from a dialog and not from
// typing. It must open when the amount appears, and close and drop its answer when the amount
// goes.
TEST_F(VentanaTest, TheCoOwnerQuestionFollowsBox102WrittenByItsDialog)
{
    auto w = nuevaCon(kRuc);
    kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kChkConcepto, ctl::kConceptoPrimera)));
    QWidget* no = w->Control(ctl::Elemento(ctl::kOptCondomino, ctl::kNo));
    ASSERT_TRUE(no);
    EXPECT_FALSE(no->isEnabled());
    // The dialog as a user fills it: a typed amount and Grabar.
    auto monto = [this](const char* texto) {
        dialogos << [texto](QDialog& d) {
            auto* caja = d.findChild<QLineEdit*>(QStringLiteral("TxtMonto(0)"));
            // The second opening may start with the amount saved by the first. Selecting and
            // deleting it keeps the new text from being added to the old, and with an empty text
            // leaves the box blank.
            caja->selectAll();
            QTest::keyClick(caja, Qt::Key_Delete);
            Teclea(caja, QString::fromLatin1(texto));
            d.findChild<QPushButton*>(QStringLiteral("CmdGrabar"))->click();
            return d.result();
        };
    };
    monto("1000");
    QTest::keyClick(w->TxtValor(102), Qt::Key_Return);
    ASSERT_EQ(w->TxtValor(102)->text(), QStringLiteral("1,000"));
    EXPECT_TRUE(w->Control(ctl::kFraCondominios)->isEnabled());
    ASSERT_TRUE(no->isEnabled());
    kvtest::ClickBox(no);
    EXPECT_EQ(w->modelo().opcion(ctl::kOptCondomino), ctl::kNo);
    // The amount taken away, with no co-owner recorded: the question closes and loses its answer.
    monto("");
    QTest::keyClick(w->TxtValor(102), Qt::Key_Return);
    EXPECT_TRUE(w->TxtValor(102)->text().isEmpty());
    EXPECT_FALSE(no->isEnabled());
    EXPECT_EQ(w->modelo().opcion(ctl::kOptCondomino), -1);
}

// Carries a declaration through its whole life: created, saved, closed, opened again from its
// rows, changed and abandoned. It protects both the values and the change flag, which decides
// whether Salir asks.
TEST_F(VentanaTest, NewSaveCloseAndReopenKeepsTheValues)
{
    RegistroFalso ret(ventanas::kRet, QStringLiteral("1000000"));
    {
        // Lives in its own block, so the first window is destroyed before the second opens and the
        // values seen later must come from the database.
        auto w = nuevaCon(kRuc);
        kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kChkConcepto, ctl::kConceptoTrabajo)));
        kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptRectifica, ctl::kNo)));
        kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptSom, ctl::kNo)));
        kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptElabora, ctl::kElaboraContribuyente)));
        QTest::keyClick(w->TxtValor(107), Qt::Key_Return);
        Teclea(w->TxtValor(116), QStringLiteral("5000"));
        w->TxtValor_LostFocus(116);
        EXPECT_EQ(w->TxtValor(116)->text(), QStringLiteral("5,000"));
        mensajes.shown.clear();
        w->Cmdgeneral_Click(ctl::kGrabar);
        EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM CAB WHERE DOC_ID_D=?"), {kRuc}).value().toInt(), 1)
            << textos().join('\n').toStdString();
        EXPECT_FALSE(w->modelo().bCambios);
        // After its first save the declaration exists, so the window goes on as one being
        // modified, and the choice of declarant is replaced by the fixed number.
        EXPECT_EQ(estado.iOperacion, Operacion::Modifica);
        EXPECT_FALSE(w->CmbRuc()->isVisibleTo(w.get()));
        w->Cmdgeneral_Click(ctl::kSalir); // nothing changed since the save: closes without asking
        EXPECT_TRUE(w->Cerrada());
    }
    mensajes.shown.clear();
    // Set explicitly because the second window takes from estado what it has to open.
    estado.iOperacion = Operacion::Modifica;
    estado.sRucDeclarante = kRuc;
    auto w = abre();
    EXPECT_EQ(w->TextoNumRuc(), kRuc);
    EXPECT_EQ(w->TxtValor(801)->text(), QStringLiteral("QUISPE"));
    EXPECT_TRUE(static_cast<QCheckBox*>(w->Control(ctl::Elemento(ctl::kChkConcepto, ctl::kConceptoTrabajo)))->isChecked());
    EXPECT_TRUE(w->tab0743()->isTabEnabled(ctl::kTrabajo));
    EXPECT_EQ(w->TxtValor(107)->text(), QStringLiteral("1,000,000"));
    EXPECT_EQ(w->TxtValor(116)->text(), QStringLiteral("5,000"));
    // The 5,000 in box 116 adds 1,500 to the tax: with box 107 alone the result was 242,403, so
    // the last part of the income is taxed at 30%.
    EXPECT_EQ(w->TxtValor(120)->text(), QStringLiteral("243,903"));
    EXPECT_EQ(w->TxtValor(507)->text(), QStringLiteral("(87,600)"));
    EXPECT_EQ(w->TxtValor(811)->text(), QStringLiteral("QUISPE"));
    EXPECT_EQ(w->modelo().opcion(ctl::kOptRectifica), 0);
    EXPECT_EQ(w->modelo().opcion(ctl::kOptSom), 0);
    EXPECT_EQ(w->modelo().opcion(ctl::kOptElabora), 1);
    // A question left unanswered stays unanswered.
    EXPECT_EQ(w->modelo().opcion(ctl::kOptPor), -1);
    EXPECT_FALSE(static_cast<QRadioButton*>(w->Control(ctl::Elemento(ctl::kOptPor, ctl::kPorPersonal)))->isChecked());
    EXPECT_FALSE(static_cast<QRadioButton*>(w->Control(ctl::Elemento(ctl::kOptPor, ctl::kPorSociedadConyugal)))->isChecked());
    EXPECT_FALSE(w->modelo().bCambios);
    // Changed and left: the question, and No closes without saving.
    w->PonTexto(116, QStringLiteral("6,000"));
    mensajes.queue(rt::MsgAnswer::No);
    w->Cmdgeneral_Click(ctl::kSalir);
    EXPECT_TRUE(mostro(QStringLiteral("¿El formulario ha sido modificado, desea guardar los cambios?")));
    EXPECT_TRUE(w->Cerrada());
    // The stored amount is the bare number saved earlier: neither the 6,000 that was abandoned nor
    // the box's form with a separator.
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT I_VALOR FROM DET WHERE DOC_ID_D=? AND CASILLA='116'"), {kRuc}).value().toString(),
              QStringLiteral("5000"));
}

// Opens a declaration marked as sent and checks that the order number still takes input while the
// amounts, the validation button and the dividend buttons do not. The breakdown windows may open,
// but must not write.
TEST_F(VentanaTest, SentDeclarationIsReadOnlyButForTheOrderNumber)
{
    estado.iOperacion = Operacion::Modifica;
    estado.bEnviada = true;
    estado.sRucDeclarante = kRuc;
    estado.sCorrel = QStringLiteral("001");
    auto w = abre();
    EXPECT_TRUE(w->Control(ctl::kTxtOrden)->isVisibleTo(w.get()));
    EXPECT_TRUE(w->Control(ctl::kTxtOrden)->isEnabled());
    EXPECT_FALSE(w->Control(ctl::Elemento(ctl::kCmdGeneral, ctl::kValidar))->isEnabled());
    EXPECT_FALSE(w->TxtValor(357)->isEnabled());
    EXPECT_EQ(w->modelo().colorFondo(357), colores::kGris);
    EXPECT_NE(w->modelo().colorFondo(356), colores::kGris); // kept as it was: its register still opens
    // Box 201 still opens its breakdown, read-only, and leaving it writes nothing.
    bool soloLectura = false;
    dialogos << [&](QDialog& d) {
        auto& f = static_cast<FrmInafectas&>(d);
        soloLectura = !f.CmdGrabar()->isEnabled() && !f.TxtMonto(0)->isEnabled()
                      && f.cmdCancelar()->text() == QStringLiteral("&Salir");
        // setText gets past the disabled box, which typing could not. If closing the dialog wrote
        // its boxes back, the 999 would turn up in the window and the check on box 530 would fail.
        f.TxtMonto(0)->setText(QStringLiteral("999"));
        f.cmdCancelar()->click();
        return int(QDialog::Rejected);
    };
    w->TxtValor_DblClick(201);
    EXPECT_EQ(titulosDialogos.value(0), QStringLiteral("Casilla 201 - Rentas Inafectas"));
    EXPECT_TRUE(soloLectura);
    EXPECT_TRUE(w->Texto(530).isEmpty());
    EXPECT_FALSE(w->Control(ctl::Elemento(ctl::kCmdDividendos, ctl::kNuevo))->isEnabled());
    // Typing in the order number marks it; leaving asks about it.
    Teclea(w->Control(ctl::kTxtOrden), QStringLiteral("12a3"));
    // The letter is dropped and the digits around it are joined, so 12a3 gives 123.
    EXPECT_EQ(w->TextoOrden(), QStringLiteral("123"));
    EXPECT_TRUE(estado.bOrdenModificado);
    // Yes asks for a save, which fails on the order number; the window must then stay open instead
    // of closing with the typed number lost.
    mensajes.queue(rt::MsgAnswer::Yes);
    w->Cmdgeneral_Click(ctl::kSalir);
    EXPECT_TRUE(mostro(QStringLiteral("El número de orden es incorrecto")));
    EXPECT_FALSE(w->Cerrada());
    // No more digits than the stored order number holds (HCAB.norden).
    static_cast<QLineEdit*>(w->Control(ctl::kTxtOrden))->clear();
    Teclea(w->Control(ctl::kTxtOrden), QStringLiteral("123456789012"));
    // Twelve digits are typed and the first ten are kept.
    EXPECT_EQ(w->TextoOrden(), QStringLiteral("1234567890"));
}

// Typing stops where the stored rows end: the names kept whole in one row at the row's width,
// the names split in two rows at 30 characters.
TEST_F(VentanaTest, NameBoxesTakeWhatTheirRowsHold)
{
    auto w = nuevaCon(kRuc);
    for (int n : {811, 812, 813, 814, 815, 890})
        EXPECT_EQ(w->TxtValor(n)->limit(), 100) << n;
    for (int n = 817; n <= 825; ++n)
        EXPECT_EQ(w->TxtValor(n)->limit(), 30) << n;
    // The spouse's names are open in a new declaration.
    ASSERT_TRUE(w->TxtValor(890)->isEnabled());
    // Four characters more than the row holds, so the limit is met by real typing. The box and the
    // window's own text for it must both stop at 100, or a longer name could still reach the save.
    Teclea(w->TxtValor(890), QString(104, QLatin1Char('A')));
    EXPECT_EQ(w->TxtValor(890)->text().size(), 100);
    EXPECT_EQ(w->Texto(890).size(), 100);
}

} // namespace

namespace {

// Real focus changes on a shown window: entering a box shows its bare number, leaving it the
// display form; a locked box hands the focus on.
TEST_F(VentanaTest, FocusFormatsTheBoxesOfAShownWindow)
{
    auto w = nuevaCon(kRuc);
    kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kChkConcepto, ctl::kConceptoTrabajo)));
    w->tab0743()->forceTab(ctl::kTrabajo);
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get())) {
        kvtest::FaltaEnLaMaquina("no active window on this platform");
        GTEST_SKIP() << "no active window on this platform";
    }
    CajaFoco* c116 = w->TxtValor(116);
    int salidas = 0;
    // Counts how often the box is left. The formatting hangs on leaving, so one departure must be
    // reported once, not again when the focus moves on through other controls.
    QObject::connect(c116, &CajaFoco::salio, [&] { ++salidas; });
    c116->setFocus(Qt::MouseFocusReason);
    Teclea(c116, QStringLiteral("1234"));
    QTest::keyClick(c116, Qt::Key_Return); // a general box: Enter moves on
    EXPECT_FALSE(c116->hasFocus());
    EXPECT_EQ(salidas, 1);
    EXPECT_EQ(c116->text(), QStringLiteral("1,234"));
    c116->setFocus(Qt::MouseFocusReason);
    // Entering removes the separator that leaving put in: 1234 becomes 1,234 and then 1234 again,
    // so the user edits plain digits.
    EXPECT_EQ(c116->text(), QStringLiteral("1234"));
    // A locked box passes the focus to the tab control, which on this tab hands it to box 107.
    w->modelo().setBloqueado(115, true);
    w->TxtValor(115)->setFocus(Qt::MouseFocusReason);
    // Box 116 is left even though the locked box does not keep the focus, so its text is formatted
    // here as well.
    EXPECT_EQ(salidas, 2);
    EXPECT_EQ(c116->text(), QStringLiteral("1,234"));
    EXPECT_TRUE(w->TxtValor(107)->hasFocus());
    w->hide();
}

} // namespace
