// Flows through the real windows, offscreen: the declaration window opens the payment and credit
// registers of its boxes and the trust and co-owner entries of its grids; the windows are driven by
// clicks and keys, and the totals come back into the boxes with their recalculation.

#include "../VentanasRegistro.h"

#include "registers/payments/ui/RegistroVentanasPagos.h"
#include "registers/payments/ui/VentanasPagos.h"
#include "registers/withholding/ui/CasillasFrm0728.h"

#include "declaration/model/Casillas.h"
#include "declaration/ui/Controles.h"
#include "declaration/ui/Dialogos.h"
#include "declaration/ui/Frm0728.h"

#include "shell/AppState.h"
#include "shell/ModGen.h"

#include "platform/ui/Grid.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Units.h"
#include "registers/withholding/NombresRetencion.h"
#include "registers/payments/NombresPagos.h"

#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <functional>

namespace {

// The next control that Tab reaches from w.
QWidget* Siguiente(QWidget* w)
{
    // The focus chain is a ring, so the walk ends when it comes back to w, and the result is null
    // if no other control qualifies. The test asks isHidden, which looks at the control itself;
    // isVisible would also be false for each child of a dialog that has not been shown.
    for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain())
        if ((n->focusPolicy() & Qt::TabFocus) && n->isEnabled() && !n->isHidden())
            return n;
    return nullptr;
}

QString Etiqueta(QDialog& d, const QString& nombre)
{
    auto* l = d.findChild<QLabel*>(nombre);
    // A label that is missing gives a text no expectation uses, so the comparison fails with a
    // readable value instead of crashing on a null pointer.
    return l ? l->text() : QStringLiteral("<none>");
}

// Tests queue one handler per window in `dialogos` before the action that opens it. Windows take
// the handlers in the order they open, so a list's handler goes first and the handler of the entry
// it opens goes second, although the second runs and ends inside a click made by the first. An
// empty queue at the end proves that each expected window did open.
class VentanasPagosTest : public VentanasRegistro {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and the payment windows are registered after it, so
        // they are in place before a test builds its declaration.
        VentanasRegistro::SetUp();
        RegistraVentanasPagos();
    }
    std::unique_ptr<Frm0728> declaracion() { return nuevaDeclaracion({1, 2, 3}); }
    // The trust entry of the third trust row, then a new payment entry of box 133, each given to `prueba` and
    // cancelled.
    void FideicomisoYPago(Frm0728& w, const std::function<void(QDialog&)>& enFideicomiso,
                          const std::function<void(QDialog&)>& enPago)
    {
        // The handlers capture the parameters by reference. This holds because both windows open
        // and close before this method returns.
        dialogos << [&](QDialog& d) {
            enFideicomiso(d);
            return int(QDialog::Rejected);
        };
        // The trust entry opens and is cancelled inside this call, so its handler is already used
        // up when the next two are queued.
        w.cmdFideicomisos_Click(3);
        // The list only has to open a new entry. Its result is returned without pressing its exit
        // button, as no test using this helper needs the box to be written.
        dialogos << [&](QDialog& lista) {
            Clic(lista, ctl::pag::kCmdITF_0);
            return lista.result();
        };
        dialogos << [&](QDialog& det) {
            enPago(det);
            return int(QDialog::Rejected);
        };
        QTest::keyClick(w.TxtValor(133), Qt::Key_Return);
        EXPECT_TRUE(dialogos.isEmpty());
    }
};

TEST_F(VentanasPagosTest, Box133PaymentsGoToTheBoxInParenthesesAndTheTaxableIncomeToBox100)
{
    auto w = declaracion();
    dialogos << [&](QDialog& lista) {
        EXPECT_EQ(lista.objectName(), QStringLiteral("frmPagos"));
        EXPECT_EQ(lista.windowTitle(), QStringLiteral("Casilla 133 - Pagos Directos de Impto a la Rta de 1era Categoría"));
        // In a list window button 0 adds, 1 changes, 2 deletes and 3 leaves. The click returns
        // only when the entry window has closed, so the totals read below already include both
        // payments.
        Clic(lista, ctl::pag::kCmdITF_0);
        EXPECT_EQ(Etiqueta(lista, ctl::ret::kLblTotal_ITF), QStringLiteral("170"));
        EXPECT_EQ(Etiqueta(lista, ctl::pag::kLblTotal_trib), QStringLiteral("3,400"));
        EXPECT_EQ(static_cast<VentanaListaPagos&>(lista).Grid_ITF()->rowCount(), 2);
        Clic(lista, ctl::pag::kCmdITF.en(3));
        return lista.result();
    };
    dialogos << [&](QDialog& det) {
        EXPECT_EQ(det.objectName(), QStringLiteral("frmPagosDet"));
        // Only the month is typed; the box completes it with the year of the declaration, so "04"
        // reads "04/2012" afterwards.
        Escribe(det, ctl::pag::kMkePeriodo, QStringLiteral("03"));
        Elige(det, ctl::pag::kCboFormulario, QStringLiteral("5703"));
        // The order number loses its leading zeros on the way to the table: "0011" is stored as
        // 11.
        Escribe(det, ctl::pag::kTxtOrden, QStringLiteral("0011"));
        Escribe(det, ctl::pag::kMskFecPag, QStringLiteral("15062012"));
        Escribe(det, ctl::pag::kTxtMonto.en(0), QStringLiteral("50"));
        // Amount 0 is the payment, 2 the total paid and 3 the taxable income. With no interest
        // typed the total equals the payment, 50.00.
        EXPECT_EQ(det.findChild<QLineEdit*>(ctl::pag::kTxtMonto.en(3))->text(), QStringLiteral("1,000.00"));
        EXPECT_EQ(det.findChild<QLineEdit*>(ctl::pag::kTxtMonto.en(2))->text(), QStringLiteral("50.00"));
        // In the entry window button 0 saves and button 1 leaves. Saving a new payment keeps the
        // window open for another one, so one visit can store several lines.
        Clic(det, ctl::pag::kCmdITF_0);
        // The next payment: form 5751 types the taxable income first.
        Escribe(det, ctl::pag::kMkePeriodo, QStringLiteral("04"));
        auto* fecha = det.findChild<QLineEdit*>(ctl::pag::kMskFecPag);
        // This is the order before form 5751 is chosen: Tab goes from the date to the payment. It
        // is checked here so that the later check proves a change and not a fixed order.
        EXPECT_EQ(Siguiente(fecha), det.findChild<QLineEdit*>(ctl::pag::kTxtMonto.en(0)));
        Elige(det, ctl::pag::kCboFormulario, QStringLiteral("5751"));
        EXPECT_EQ(det.findChild<QLineEdit*>(ctl::pag::kTxtMonto.en(0))->text(), QStringLiteral("0.00"));
        // The taxable income now comes right after the date, above the payments.
        EXPECT_EQ(Siguiente(fecha), det.findChild<QLineEdit*>(ctl::pag::kTxtMonto.en(3)));
        Escribe(det, ctl::pag::kTxtOrden, QStringLiteral("12"));
        Escribe(det, ctl::pag::kMskFecPag, QStringLiteral("15062012"));
        Escribe(det, ctl::pag::kTxtMonto.en(3), QStringLiteral("2400"));
        // The income is the typed amount under this form and the payment is derived from it: 5% of
        // 2,400 is 120.00.
        EXPECT_EQ(det.findChild<QLineEdit*>(ctl::pag::kTxtMonto.en(0))->text(), QStringLiteral("120.00"));
        Clic(det, ctl::pag::kCmdITF_0);
        Clic(det, ctl::pag::kCmdITF_1);
        return det.result();
    };
    // Return on the box opens its register and runs the whole exchange queued above. The lines
    // after this one see the declaration with the list already closed.
    QTest::keyClick(w->TxtValor(133), Qt::Key_Return);
    EXPECT_TRUE(dialogos.isEmpty());
    // The table keeps plain decimals without thousands separators. The box and the labels show the
    // same amounts rounded to whole units and grouped.
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT group_concat(num_ord || ':' || mto_trib || ':' || mto_gravado, ' ') FROM TMP_F0731PAGOS")).value().toString(),
              QStringLiteral("11:50.00:1000.00 12:120.00:2400.00"));
    EXPECT_EQ(w->TxtValor(133)->text(), QStringLiteral("(170)"));
    EXPECT_EQ(w->TxtValor(100)->text(), QStringLiteral("3,400"));
}

// The 133 list shows every amount of a payment in one form, the taxable income among them; Modificar
// opens the payment with its key (period, form, order) drawn on the one read-only grey.
TEST_F(VentanasPagosTest, Box133ListShowsItsAmountsInOneFormAndModificarShowsTheKeyReadOnly)
{
    auto w = declaracion();
    // The row goes straight into the table, past the entry window. Its amounts do not follow the
    // 5% rate (5% of 2,011.00 would be 100.55), so the list must show what is stored and not a
    // figure worked out again.
    ASSERT_TRUE(estado.dbBase
                    ->execute(QStringLiteral("INSERT INTO TMP_F0731PAGOS VALUES ('133','201203','5703','0011','2012-05-01','1000.50','0.00',"
                                             "'1000.50','2011.00','0')"))
                    .ok());
    // Colours are compared below through their names, which turns them into "#rrggbb" text and
    // makes a mismatch readable in the failure message.
    const QColor gris = ui::colorFromVb(quint32(colores::kGris));
    dialogos << [&](QDialog& lista) {
        ui::Grid* grid = static_cast<VentanaListaPagos&>(lista).Grid_ITF();
        EXPECT_EQ(grid->rowCount(), 1);
        QStringList montos;
        for (int c = 4; c <= 7; ++c)
            montos << grid->shownText(0, c);
        // Joining the four amount columns lets one comparison cover them all and show the whole
        // row when it fails.
        EXPECT_EQ(montos.join(QLatin1Char(' ')), QStringLiteral("1,000.50 0.00 1,000.50 2,011.00"));
        // The change button works on the current row, so the row is chosen before the click.
        grid->setCurrentRow(0);
        Clic(lista, ctl::pag::kCmdITF_1);
        Clic(lista, ctl::pag::kCmdITF.en(3));
        return lista.result();
    };
    dialogos << [&](QDialog& det) {
        auto* formulario = det.findChild<QComboBox*>(ctl::pag::kCboFormulario);
        EXPECT_TRUE(formulario->currentText().startsWith(QStringLiteral("5703")));
        EXPECT_FALSE(formulario->isEnabled());
        // Drawn with the read-only grey, not with the face of a list that takes a choice.
        EXPECT_EQ(formulario->palette().color(QPalette::Disabled, QPalette::Button).name(), gris.name());
        for (ctl::Nombre n : {ctl::pag::kMkePeriodo, ctl::pag::kTxtOrden}) {
            auto* caja = det.findChild<QLineEdit*>(n);
            EXPECT_FALSE(caja->isEnabled()) << n.texto().toStdString();
            EXPECT_EQ(caja->palette().color(QPalette::Disabled, QPalette::Base).name(), gris.name()) << n.texto().toStdString();
        }
        Clic(det, ctl::pag::kCmdITF_1);
        return det.result();
    };
    QTest::keyClick(w->TxtValor(133), Qt::Key_Return);
    EXPECT_TRUE(dialogos.isEmpty());
}

// The entry window and the list behind it are checked together: a save must reach the list at
// once, not only when the entry closes, and a save that fails must change neither the list nor the
// typed line.
TEST_F(VentanasPagosTest, TheListBehindShowsEachStoredPaymentAndAFailedWriteKeepsTheTypedLine)
{
    auto w = declaracion();
    dialogos << [&](QDialog& lista) {
        Clic(lista, ctl::pag::kCmdITF_0);
        Clic(lista, ctl::pag::kCmdITF.en(3));
        return lista.result();
    };
    dialogos << [&](QDialog& det) {
        // The entry window's parent has to be the list itself; that is how the test reaches the
        // grid while the entry is still open.
        auto* lista = qobject_cast<VentanaListaPagos*>(det.parentWidget());
        EXPECT_TRUE(lista);
        QDialog vacia;
        QDialog& detras = lista ? static_cast<QDialog&>(*lista) : vacia;
        auto pago = [&](const char* mes, const char* orden, const char* monto) {
            Escribe(det, ctl::pag::kMkePeriodo, QString::fromLatin1(mes));
            Elige(det, ctl::pag::kCboFormulario, QStringLiteral("5703"));
            Escribe(det, ctl::pag::kTxtOrden, QString::fromLatin1(orden));
            Escribe(det, ctl::pag::kMskFecPag, QStringLiteral("15062012"));
            Escribe(det, ctl::pag::kTxtMonto.en(0), QString::fromLatin1(monto));
            Clic(det, ctl::pag::kCmdITF_0);
        };
        // The first payment is saved normally, so there is a row and a total that the refused
        // write must leave as they are.
        pago("03", "11", "50");
        EXPECT_EQ(lista ? lista->Grid_ITF()->rowCount() : -1, 1);
        EXPECT_EQ(Etiqueta(detras, ctl::ret::kLblCtd_ITF), QStringLiteral("Cantidad de registros: 1"));
        EXPECT_EQ(Etiqueta(detras, ctl::ret::kLblTotal_ITF), QStringLiteral("50"));

        // The write refused by the database: its message, the window open with the typed line.
        EXPECT_TRUE(estado.dbBase->execute(QStringLiteral("CREATE TRIGGER bloqueo BEFORE INSERT ON TMP_F0731PAGOS "
                                                          "BEGIN SELECT RAISE(ABORT, 'bloqueado'); END"))
                        .ok());
        // Messages from the first, successful save are dropped here. Otherwise its success text
        // would still be found and the check that no success was announced would fail.
        mensajes.shown.clear();
        pago("04", "12", "70");
        EXPECT_NE(det.result(), int(QDialog::Accepted));
        EXPECT_FALSE(mostro(QStringLiteral("La información fue grabada satisfactoriamente. ")));
        EXPECT_FALSE(textos().isEmpty());
        EXPECT_EQ(det.findChild<QLineEdit*>(ctl::pag::kTxtOrden)->text(), QStringLiteral("12"));
        // The month typed as "04" stays completed to "04/2012", so the refused line can be sent
        // again without typing.
        EXPECT_EQ(det.findChild<QLineEdit*>(ctl::pag::kMkePeriodo)->text(), QStringLiteral("04/2012"));
        EXPECT_EQ(lista ? lista->Grid_ITF()->rowCount() : -1, 1);
        // The trigger must go before the next click, which repeats the save with the values still
        // in the boxes: 50 + 70 = 120.
        EXPECT_TRUE(estado.dbBase->execute(QStringLiteral("DROP TRIGGER bloqueo")).ok());
        // Accepted again once the database takes it.
        Clic(det, ctl::pag::kCmdITF_0);
        EXPECT_EQ(lista ? lista->Grid_ITF()->rowCount() : -1, 2);
        EXPECT_EQ(Etiqueta(detras, ctl::ret::kLblTotal_ITF), QStringLiteral("120"));
        Clic(det, ctl::pag::kCmdITF_1);
        return det.result();
    };
    QTest::keyClick(w->TxtValor(133), Qt::Key_Return);
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT group_concat(num_ord || ':' || mto_trib, ' ') FROM TMP_F0731PAGOS")).value().toString(),
              QStringLiteral("11:50.00 12:70.00"));
    // The box takes the total in parentheses only after the list has been left. The refused
    // attempt adds nothing: one more 70 would have given 190.
    EXPECT_EQ(w->TxtValor(133)->text(), QStringLiteral("(120)"));
    // Boxes 133 and 100 written by the register open the co-owner question of a new declaration.
    EXPECT_TRUE(w->Control(ctl::kOptCondomino.en(0))->isEnabled());
    EXPECT_TRUE(w->Control(ctl::kFraCondominios)->isEnabled());
}

// The handlers queued are the list, the entry for a new line and the entry for changing it, in the
// order in which the clicks of the list open them.
TEST_F(VentanasPagosTest, ForeignCreditLineAndItsClosingQuestion)
{
    auto w = declaracion();
    dialogos << [&](QDialog& lista) {
        EXPECT_EQ(lista.objectName(), QStringLiteral("frmFext"));
        Clic(lista, ctl::pag::kCmdITF_0);
        // One row only: Chile was saved, and the second country chosen was given up when the entry
        // closed.
        EXPECT_EQ(static_cast<VentanaListaPagos&>(lista).Grid_ITF()->rowCount(), 1);
        EXPECT_EQ(static_cast<VentanaListaPagos&>(lista).Grid_ITF()->shownText(0, 0).trimmed(), QStringLiteral("CHILE"));
        // No row is selected here beforehand, so the list must have a current row of its own after
        // an addition for the change button to have something to open.
        Clic(lista, ctl::pag::kCmdITF_1);
        Clic(lista, ctl::pag::kCmdITF.en(3));
        return lista.result();
    };
    dialogos << [&](QDialog& det) {
        // The country is picked by its code, and the label beside the combo box must follow with
        // the name.
        Elige(det, ctl::pag::kCboPais, QStringLiteral("9211"));
        EXPECT_EQ(Etiqueta(det, ctl::pag::kLblPais), QStringLiteral("CHILE"));
        Escribe(det, ctl::pag::kTxtMtoSaldo, QStringLiteral("1234.5"));
        Clic(det, ctl::pag::kCmdExtranjero_0);
        // A second country is chosen after the save. This alone, with no amount typed, counts as
        // an unsaved change and brings up the closing question.
        Elige(det, ctl::pag::kCboPais, QStringLiteral("9013"));
        // Salir with a country chosen and not saved: Cancel stays, No closes.
        mensajes.queue(rt::MsgAnswer::Cancel);
        Clic(det, ctl::pag::kCmdExtranjero_1);
        EXPECT_TRUE(det.isVisible() || det.result() == 0);
        // The answer is queued before the click because the question is asked and answered inside
        // it. The same applies to each queued answer in these tests.
        mensajes.queue(rt::MsgAnswer::No);
        Clic(det, ctl::pag::kCmdExtranjero_1);
        return det.result();
    };
    // Modificar shows the stored amount as the list does, and Salir leaves it unasked.
    dialogos << [&](QDialog& det) {
        EXPECT_EQ(det.findChild<QLineEdit*>(QString(ctl::pag::kTxtMtoSaldo))->text(), QStringLiteral("1,234.50"));
        // No answer is queued for this exit. Opening a stored line and leaving it untouched must
        // not raise the question.
        Clic(det, ctl::pag::kCmdExtranjero_1);
        return det.result();
    };
    QTest::keyClick(w->TxtValor(122), Qt::Key_Return);
    EXPECT_TRUE(dialogos.isEmpty());
    // The two questions are those answered with Cancel and with No. A third would mean that the
    // untouched line had also been asked about.
    EXPECT_EQ(textos().filter(QStringLiteral("¿Desea guardar los cambios?")).size(), 2);
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT cod_pais || ':' || mto_retenido FROM TMP_F0731FEXT")).value().toString(), QStringLiteral("9211:1234.50"));
    // The stored 1234.50 keeps its cents, and the box rounds the half up to 1,235 and shows it as
    // a credit, in parentheses.
    EXPECT_EQ(w->TxtValor(122)->text(), QStringLiteral("(1,235)"));
}

TEST_F(VentanasPagosTest, TrustAndCoOwnerEntriesRefreshTheDeclarationsGrids)
{
    auto w = declaracion();
    // A RUC has eleven digits and the last one checks the others, so the ten fixed digits are
    // completed before they are typed in the entry.
    const QString fiduciario = DigitoVerificador(QStringLiteral("2010000001"));
    dialogos << [&](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("FrmFide731"));
        Elige(d, ctl::pag::kCboFiduciario, QStringLiteral("06"));
        Escribe(d, ctl::pag::kTxtNumDoc, fiduciario);
        Elige(d, ctl::pag::kCboFideicomitente, QStringLiteral("01"));
        Escribe(d, ctl::pag::kTxtNumDoc1, QStringLiteral("12345678"));
        Elige(d, ctl::pag::kCboPatrimonio, QStringLiteral("2"));
        Elige(d, ctl::pag::kCboFideicomiso, QStringLiteral("1"));
        Escribe(d, ctl::pag::kTxtMtoSaldo, QStringLiteral("2500.75"));
        Clic(d, ctl::pag::kCmdFideicomiso_0);
        // The entry is left with the second button after saving, and the grid and total of the
        // declaration are read only when the call that opened it has returned.
        Clic(d, ctl::pag::kCmdFideicomiso_1);
        return d.result();
    };
    w->cmdFideicomisos_Click(3);
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_EQ(w->TDBGrid1()->rowCount(), 1);
    // The total keeps its cents here, unlike the numbered boxes, which show whole units.
    EXPECT_EQ(w->TotalFideicomiso(), QStringLiteral("2,500.75"));

    dialogos << [&](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("frmCondominio"));
        // Whichever type is chosen, its description box shows the whole name: the box is laid out
        // at least as wide as the widest (the dialogs of these tests are never shown).
        auto* tipos = d.findChild<QComboBox*>(ctl::pag::kCboTipo);
        auto* descripcion = d.findChild<QLineEdit*>(ctl::pag::kTxtDescDoc1);
        EXPECT_TRUE(tipos && descripcion);
        // The pointers are tested again in the loop because a failed EXPECT does not stop the
        // handler.
        for (int i = 0; tipos && descripcion && i < tipos->count(); ++i) {
            // The first two characters of each item are its code, which is what the helper needs
            // to choose it.
            Elige(d, ctl::pag::kCboTipo, tipos->itemText(i).left(2));
            const int marco = descripcion->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, descripcion);
            // The space for text is the box's width less its frame on both sides and five pixels
            // more: a box 200 wide with a frame of 1 leaves 193. The larger of width and minimum
            // width is taken because an unshown window may not have been laid out yet, so its
            // current width alone may say little.
            const int ancho = std::max(descripcion->width(), descripcion->minimumWidth()) - 2 * marco - 4 - 1;
            EXPECT_GE(ancho, descripcion->fontMetrics().horizontalAdvance(descripcion->text()))
                << descripcion->text().toStdString();
        }
        // The loop leaves the last type chosen, so the type is set again before a document number
        // of eight digits is typed.
        Elige(d, ctl::pag::kCboTipo, QStringLiteral("01"));
        Escribe(d, ctl::pag::kTxtNumRUC, QStringLiteral("87654321"));
        Clic(d, ctl::pag::kCmddetalle_0);
        Clic(d, ctl::pag::kCmddetalle_1);
        return d.result();
    };
    w->cmdCondominio_Click(0);
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_EQ(w->dbGridCon()->rowCount(), 1);
    // The count of co-owners is kept as text, and it must follow the entry as the grid does.
    EXPECT_EQ(*w->NumSuministros(), QStringLiteral("1"));
}

// Both breakdown dialogs reach a norm register by a double click on one of their amounts, but they
// get the result by different ways: one is written by the list and the other copies the box
// afterwards. Both must end with the same figure in the dialog and in its box.
TEST_F(VentanasPagosTest, NormsFromTheBreakdownDialogsWriteTheirBoxAndTheDialogsAmount)
{
    auto w = declaracion();
    auto linea = [&](const QString& titulo) {
        // The title is captured by value because this lambda runs after `linea` has returned, when
        // a reference to its parameter would no longer be valid.
        dialogos << [&, titulo](QDialog& lista) {
            EXPECT_EQ(lista.windowTitle(), titulo);
            Clic(lista, ctl::pag::kCmdITF_0);
            Clic(lista, ctl::pag::kCmdITF.en(3));
            return lista.result();
        };
        dialogos << [&](QDialog& det) {
            Elige(det, ctl::pag::kCboNorma, QStringLiteral("9"));
            // The norm number is typed in lower case and stored in upper case, "X-1". The amount
            // keeps its cents in the table, 1500.40, and reaches the box as 1,500.
            Escribe(det, ctl::pag::kTxtnumero, QStringLiteral("x-1"));
            Escribe(det, ctl::pag::kTxtMtoRetenido, QStringLiteral("1500.40"));
            Clic(det, ctl::pag::kCmdITF_0);
            Clic(det, ctl::pag::kCmdITF_1);
            return det.result();
        };
    };
    // Box 201's dialog: a double click opens the register and copies nothing; the list itself
    // writes the dialog's amount.
    {
        linea(QStringLiteral("Casilla - Otras rentas inafectas "));
        // The dialog lives only inside these braces, so box 540 is checked once it has been
        // destroyed and must hold the amount by itself.
        FrmInafectas dialogo(*w, w.get());
        dialogo.TxtMonto_DblClick(5);
        EXPECT_TRUE(dialogos.isEmpty());
        EXPECT_EQ(dialogo.TxtMonto(5)->text(), QStringLiteral("1,500"));
    }
    EXPECT_EQ(w->TxtValor(540)->text(), QStringLiteral("1,500"));
    // Box 200's dialog copies box 386 once the list has closed.
    {
        linea(QStringLiteral("Casilla - Otras rentas exoneradas "));
        FrmExoneradas dialogo(*w, w.get());
        // Amount 4 of this dialog belongs to box 386, as amount 5 of the other one belongs to box
        // 540.
        dialogo.TxtMonto_DblClick(4);
        EXPECT_TRUE(dialogos.isEmpty());
        EXPECT_EQ(dialogo.TxtMonto(4)->text(), QStringLiteral("1,500"));
    }
    EXPECT_EQ(w->TxtValor(386)->text(), QStringLiteral("1,500"));
    // The norm registers share one table and are told apart by the box number in each row, so
    // neither save may replace the other's line.
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT group_concat(casilla || ':' || num_nor || ':' || mto_retenido, ' ') "
                                                   "FROM TMP_F0731NORMAS"))
                  .value()
                  .toString(),
              QStringLiteral("540:X-1:1500.40 386:X-1:1500.40"));
}

// The taxable income of this register comes from the tax without interest at a rate of 12%: 120 /
// 0.12 = 1,000. The interest of 10.40 enters only the total paid, 130.40.
TEST_F(VentanasPagosTest, RentedPropertyWindowsOpenedDirectly)
{
    auto w = declaracion();
    // The context keeps a pointer to this object and the list works through it. It is declared
    // before the list so that it is destroyed after it.
    CasillasFrm0728 casillas(*w);
    auto lista = frmPredios(ContextoDeLaDeclaracion(estado, &casillas), w.get());
    dialogos << [&](QDialog& l) {
        Clic(l, ctl::pag::kCmdITF_0);
        EXPECT_EQ(Etiqueta(l, ctl::ret::kLblTotal_ITF), QStringLiteral("1,000.00"));
        Clic(l, ctl::pag::kCmdITF.en(3));
        return l.result();
    };
    dialogos << [&](QDialog& det) {
        EXPECT_EQ(det.objectName(), QStringLiteral("frmPrediosdet"));
        Escribe(det, ctl::pag::kMkePeriodo, QStringLiteral("03"));
        Elige(det, ctl::pag::kCboFideicomitente, QStringLiteral("01"));
        Escribe(det, ctl::pag::kTxtNumDoc1, QStringLiteral("12345678"));
        Escribe(det, ctl::pag::kTxtFormulario, QStringLiteral("1683"));
        Escribe(det, ctl::pag::kTxtOrden, QStringLiteral("55"));
        Escribe(det, ctl::pag::kMskFecPag, QStringLiteral("15042012"));
        Escribe(det, ctl::pag::kTxtMonto.en(0), QStringLiteral("120"));
        Escribe(det, ctl::pag::kTxtMonto.en(1), QStringLiteral("10.40"));
        EXPECT_EQ(det.findChild<QLineEdit*>(ctl::pag::kTxtMonto.en(2))->text(), QStringLiteral("130.40"));
        Clic(det, ctl::pag::kCmdITF_0);
        // Only the end of the last message is compared, since text may come before the sentence
        // that confirms the save.
        EXPECT_TRUE(textos().last().endsWith(QStringLiteral("La información fue grabada satisfactoriamente. ")));
        Clic(det, ctl::pag::kCmdITF_1);
        return det.result();
    };
    // The list is shown directly and takes the first handler; its add button then opens the entry,
    // which takes the second.
    MuestraVentana(*lista);
    EXPECT_TRUE(dialogos.isEmpty()) << textos().join(QLatin1Char('\n')).toStdString();
    // In this table mto_trib holds the taxable income, whereas in TMP_F0731PAGOS the column of
    // that name holds the payment. Queries over both must not treat them alike.
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT mto_tot_pag || ':' || mto_trib FROM TMP_F0731PREDIO")).value().toString(),
              QStringLiteral("130.40:1000.00"));
    EXPECT_EQ(w->TxtValor(100)->text(), QStringLiteral("1,000"));
}

TEST_F(VentanasPagosTest, AdvancePaymentChangedAndDeletedThroughTheList)
{
    auto w = declaracion();
    // Two rows that differ only in their order number let the checks tell which one was changed
    // and which was deleted.
    for (const char* orden : {"1", "2"})
        ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("INSERT INTO TMP_F0731PAGCTA VALUES ('127','201202','5703',?,'2012-06-15','','','',"
                                                          "'100.00','100.00','','100.00','1')"),
                                           {QString::fromLatin1(orden)})
                        .ok());
    dialogos << [&](QDialog& lista) {
        auto& l = static_cast<VentanaListaPagos&>(lista);
        EXPECT_EQ(Etiqueta(lista, ctl::ret::kLblTotal_ITF), QStringLiteral("200"));
        // The second row is chosen so that a list going back to its first row after the change
        // would be noticed.
        l.Grid_ITF()->setCurrentRow(1);
        Clic(lista, ctl::pag::kCmdITF_1);
        EXPECT_EQ(l.lista().posicion(), 1);
        // The first payment stays at 100 and the second goes from 100 to 300, hence 400.
        EXPECT_EQ(Etiqueta(lista, ctl::ret::kLblTotal_ITF), QStringLiteral("400"));
        // Deleting asks for confirmation. The row deleted is the one just changed, as the position
        // has not moved.
        mensajes.queue(rt::MsgAnswer::Yes);
        Clic(lista, ctl::pag::kCmdITF.en(2));
        EXPECT_EQ(l.Grid_ITF()->rowCount(), 1);
        Clic(lista, ctl::pag::kCmdITF.en(3));
        return lista.result();
    };
    dialogos << [&](QDialog& det) {
        EXPECT_EQ(det.objectName(), QStringLiteral("frmPagCtaDet"));
        // The order number is part of the key of the line, so it is shown but cannot be edited
        // while changing it.
        EXPECT_FALSE(det.findChild<QLineEdit*>(ctl::pag::kTxtOrden)->isEnabled());
        EXPECT_EQ(det.findChild<QLineEdit*>(ctl::pag::kTxtOrden)->text(), QStringLiteral("2"));
        auto* pago = det.findChild<QLineEdit*>(ctl::pag::kTxtMonto.en(3));
        pago->setFocus();
        // The old amount is selected first so that the typed digits replace it instead of being
        // added to it.
        pago->selectAll();
        Teclea(pago, QStringLiteral("300"));
        Clic(det, ctl::pag::kCmdITF_0);
        return det.result();
    };
    QTest::keyClick(w->TxtValor(127), Qt::Key_Return);
    EXPECT_TRUE(dialogos.isEmpty());
    // What is left is the first row exactly as inserted, with its last column still 1: changing
    // and deleting the neighbour must not touch it.
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT group_concat(num_ord || ':' || mto_trib || ':' || ind_importa) FROM TMP_F0731PAGCTA")).value().toString(),
              QStringLiteral("1:100.00:1"));
    EXPECT_EQ(w->TxtValor(127)->text(), QStringLiteral("(100)"));
}

// Rows are put straight into the temporary tables, saved, and read back by a new window. Several
// leave fields empty, null or zero on purpose, because the round trip has to bring each of them
// back in the same form.
TEST_F(VentanasPagosTest, SavedAndReopenedTheRegistersRowsComeBack)
{
    auto w = declaracion();
    const QString ruc = DigitoVerificador(QStringLiteral("2010000001"));
    const QStringList filas = {
        QStringLiteral("INSERT INTO TMP_F0731PAGOS VALUES ('133','201203','5703','11','2012-06-15','50.00','','50.00','1000.00','0')"),
        QStringLiteral("INSERT INTO TMP_F0731PAGOS VALUES ('128','201204','5709','12','2012-06-15','10.00','1.00','11.00','','0')"),
        QStringLiteral("INSERT INTO TMP_F0731PAGOS VALUES ('358','201205','5715','13','2012-06-15','20.00','','20.00','','0')"),
        QStringLiteral("INSERT INTO TMP_F0731PAGCTA VALUES ('127','201202','0746','7','2011-06-15','100.00','50.00','0.00','200.00','350.00',"
                       "'10.00','360.00','0')"),
        QStringLiteral("INSERT INTO TMP_F0731FEXT VALUES ('122','9211','1234.50')"),
        QStringLiteral("INSERT INTO TMP_F0731NORMAS VALUES ('132',3,'DS-1','0','0','40.00')"),
        QStringLiteral("INSERT INTO TMP_F0731NORMAS VALUES ('540',9,'X','0','0','15.00')"),
        QStringLiteral("INSERT INTO TMP_F0731NORMAS VALUES ('157',1,'L-2','0','0','25.00')"),
        QStringLiteral("INSERT INTO TMP_F0731NORMAS VALUES ('386',2,'DL-3','0','0','35.00')"),
        QStringLiteral("INSERT INTO TMP_F0735RETCAB VALUES ('117',6,'%1','SELVA SA',NULL,NULL,NULL,'1234.40','1899-01-01','0')").arg(ruc),
        QStringLiteral("INSERT INTO TMP_F0731FIDEI VALUES (6,'%1',1,'12345678',7,'JOYAS',1,'','5000.00')").arg(ruc),
        QStringLiteral("INSERT INTO TMP_F0731CONDOMI VALUES (1,'87654321')"),
    };
    for (const QString& f : filas)
        ASSERT_TRUE(estado.dbBase->execute(f).ok()) << f.toStdString();
    // The lambda has the name of the fixture's method, which is why the call inside is qualified.
    // It fixes the seven tables so that both dumps cover the same rows.
    auto volcado = [this] {
        return VentanasRegistro::volcado({"TMP_F0731PAGOS", "TMP_F0731PAGCTA", "TMP_F0731FEXT", "TMP_F0731NORMAS", "TMP_F0735RETCAB",
                                          "TMP_F0731FIDEI", "TMP_F0731CONDOMI"});
    };
    const QStringList antes = volcado();
    // The dump gives one entry per row, so twelve inserts must give twelve. Without this check two
    // dumps missing the same table would still compare equal.
    ASSERT_EQ(antes.size(), filas.size());
    // The trust row did not come through its window, so the declaration is made to read it before
    // saving. The stored total of 5000 depends on this.
    w->Get_Fideicomiso();
    graba(*w);
    ASSERT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM F0731PAGOS")).value().toInt(), 3) << textos().join('\n').toStdString();
    // The trust total is stored as its pseudo-box.
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT I_VALOR FROM DET WHERE CASILLA='553'")).value().toString(), QStringLiteral("5000"));
    // The first window is destroyed before the declaration is opened again, so nothing it held in
    // memory can supply the rows compared below.
    w.reset();
    auto otra = reabre();
    EXPECT_EQ(volcado(), antes);
    EXPECT_EQ(otra->TDBGrid1()->rowCount(), 1);
    EXPECT_EQ(otra->dbGridCon()->rowCount(), 1);
}

// One register driven through its windows: two lines typed, the second one changed, the first
// deleted; Salir writes the box and the boxes that follow it recompute.
struct Recorrido {
    int casilla;
    std::function<void(QDialog&, int)> llena; // types line 0 or 1 into the entry window
    std::function<void(QDialog&)> cambia;     // changes the amount of the line opened
    QString aceptar;                          // the entry's buttons
    QString salir;
    QString tabla;
    QString montos;                          // the stored fields of the line left ("a || '|' || b")
    QString guardado;                        // those amounts
    QString texto;                           // the box after Salir
    // This is called for each register without testing it, so a register with nothing to check
    // needs an empty lambda: calling an unset std::function throws.
    std::function<void(Frm0728&)> siguen;    // checks a box or group that follows it
    std::function<void(Frm0728&)> abre = {}; // opens the list; none: the box's dispatch
};

// The amount is typed by keys over the selected text, so that the window's own reactions to typing
// run as for a user. The ASSERT leaves only this function; the handler that called it goes on.
void Monto(QDialog& d, const QString& nombre, const QString& texto)
{
    auto* w = d.findChild<QLineEdit*>(nombre);
    ASSERT_TRUE(w) << nombre.toStdString();
    w->setFocus();
    w->selectAll();
    Teclea(w, texto);
}

// The payment entries of boxes 127, 128, 133 and 358: line i in period 0(3+i)/2012, order 1i.
std::function<void(QDialog&, int)> Pago(const char* forma, const QString& monto, const QStringList& montos)
{
    // The arguments are captured by value because the returned function runs long after this call
    // has ended. With i = 0 it types period 03 and order 10, with i = 1 period 04 and order 11, so
    // the two lines never share a key.
    return [=](QDialog& d, int i) {
        Escribe(d, ctl::pag::kMkePeriodo, QStringLiteral("0%1").arg(3 + i));
        Elige(d, ctl::pag::kCboFormulario, QString::fromLatin1(forma));
        Escribe(d, ctl::pag::kTxtOrden, QStringLiteral("1%1").arg(i));
        Escribe(d, ctl::pag::kMskFecPag, QStringLiteral("15062012"));
        Monto(d, monto, montos.at(i));
    };
}

std::function<void(QDialog&, int)> Norma(const QStringList& montos)
{
    // The lines have the same norm type and differ in number, n0 and n1; the one that stays is
    // stored as N1.
    return [=](QDialog& d, int i) {
        Elige(d, ctl::pag::kCboNorma, QStringLiteral("1"));
        Escribe(d, ctl::pag::kTxtnumero, QStringLiteral("n%1").arg(i));
        Monto(d, ctl::pag::kTxtMtoRetenido, montos.at(i));
    };
}

std::function<void(QDialog&)> Cambia(const QString& campo, const QString& texto)
{
    return [=](QDialog& d) { Monto(d, campo, texto); };
}

std::function<void(Frm0728&)> Caja(int casilla, const QString& texto)
{
    // The box number is added to the failure message because this check is shared by many
    // registers and its own line would not tell which box failed.
    return [=](Frm0728& w) { EXPECT_EQ(w.TxtValor(casilla)->text(), texto) << casilla; };
}

TEST_F(VentanasPagosTest, EveryRegisterAddsChangesAndDeletesLinesAndWritesItsBox)
{
    const QStringList dos = {QStringLiteral("50"), QStringLiteral("80")};
    const QString aceptar = ctl::pag::kCmdITF_0;
    const QString salir = ctl::pag::kCmdITF_1;
    const QList<Recorrido> recorridos = {
        {133, Pago("5703", ctl::pag::kTxtMonto.en(0), dos), Cambia(ctl::pag::kTxtMonto.en(0), QStringLiteral("120")), aceptar,
         salir, QStringLiteral("TMP_F0731PAGOS"), QStringLiteral("mto_trib || '|' || mto_gravado"), QStringLiteral("120.00|2400.00"),
         QStringLiteral("(120)"), [](Frm0728& w) { Caja(100, QStringLiteral("2,400"))(w); Caja(153, QStringLiteral("120"))(w); Caja(161, QStringLiteral("0"))(w); }},
        {128, Pago("5709", ctl::pag::kTxtMonto.en(0), dos), Cambia(ctl::pag::kTxtMonto.en(1), QStringLiteral("5")), aceptar, salir,
         QStringLiteral("TMP_F0731PAGOS"), QStringLiteral("mto_trib || '|' || mto_tot_pag"), QStringLiteral("80.00|85.00"), QStringLiteral("(80)"),
         Caja(141, QStringLiteral("(80)"))},
        {358, Pago("5715", ctl::pag::kTxtMonto.en(0), dos), Cambia(ctl::pag::kTxtMonto.en(0), QStringLiteral("120")), aceptar,
         salir, QStringLiteral("TMP_F0731PAGOS"), QStringLiteral("mto_trib || '|' || mto_tot_pag"), QStringLiteral("120.00|120.00"), QStringLiteral("(120)"),
         Caja(360, QStringLiteral("(120)"))},
        {127, Pago("5703", ctl::pag::kTxtMonto.en(3), dos), Cambia(ctl::pag::kTxtMonto.en(3), QStringLiteral("120")), aceptar,
         salir, QStringLiteral("TMP_F0731PAGCTA"), QStringLiteral("mto_sin_int || '|' || mto_tot_pag"), QStringLiteral("120.00|120.00"),
         QStringLiteral("(120)"), Caja(141, QStringLiteral("(120)"))},
        {122,
         [](QDialog& d, int i) {
             // Each line needs its own country, as the country identifies a credit in this
             // register.
             Elige(d, ctl::pag::kCboPais, i == 0 ? QStringLiteral("9013") : QStringLiteral("9097"));
             Monto(d, ctl::pag::kTxtMtoSaldo, i == 0 ? QStringLiteral("50") : QStringLiteral("80"));
         },
         Cambia(QStringLiteral("TxtMtoSaldo"), QStringLiteral("120.40")), QStringLiteral("CmdExtranjero(0)"),
         QStringLiteral("CmdExtranjero(1)"), QStringLiteral("TMP_F0731FEXT"), QStringLiteral("cod_pais || '|' || mto_retenido"),
         QStringLiteral("9097|120.40"), QStringLiteral("(120)"), Caja(158, QStringLiteral("0"))},
        {132, Norma(dos), Cambia(QStringLiteral("TxtMtoRetenido"), QStringLiteral("120")), aceptar, salir,
         QStringLiteral("TMP_F0731NORMAS"), QStringLiteral("num_nor || '|' || mto_retenido"), QStringLiteral("N1|120.00"),
         QStringLiteral("(120)"), Caja(141, QStringLiteral("(120)"))},
        {157, Norma(dos), Cambia(QStringLiteral("TxtMtoRetenido"), QStringLiteral("120")), aceptar, salir,
         QStringLiteral("TMP_F0731NORMAS"), QStringLiteral("num_nor || '|' || mto_retenido"), QStringLiteral("N1|120.00"),
         QStringLiteral("(120)"), [](Frm0728&) {}},
        {117,
         [](QDialog& d, int i) {
             // The two payers get different numbers, made from 2010000001 and 2010000002 with
             // their check digits.
             Escribe(d, ctl::pag::kTxtNumRUC, DigitoVerificador(QStringLiteral("201000000%1").arg(i + 1)));
             Escribe(d, ctl::pag::kTxtNombre_3, QStringLiteral("SELVA"));
             Monto(d, ctl::pag::kTxtMtoRetenido, i == 0 ? QStringLiteral("50") : QStringLiteral("80"));
         },
         Cambia(ctl::pag::kTxtMtoRetenido, QStringLiteral("120")), aceptar, salir, QStringLiteral("TMP_F0735RETCAB"),
         QStringLiteral("des_razon || '|' || mto_total"), QStringLiteral("SELVA|120.00"), QStringLiteral("(120)"),
         [](Frm0728& w) { EXPECT_TRUE(w.modelo().control(ctl::kFraAmazonia).habilitado); }},
        // Nothing opens the rented-property list: it is shown over the declaration window directly.
        {100,
         [](QDialog& d, int i) {
             Escribe(d, ctl::pag::kMkePeriodo, QStringLiteral("0%1").arg(3 + i));
             Elige(d, ctl::pag::kCboFideicomitente, QStringLiteral("01"));
             // The tenants' numbers end in the line index, so the line left is recognised by
             // 12345671.
             Escribe(d, ctl::pag::kTxtNumDoc1, QStringLiteral("1234567%1").arg(i));
             Escribe(d, ctl::pag::kTxtFormulario, QStringLiteral("1683"));
             Escribe(d, ctl::pag::kTxtOrden, QStringLiteral("55"));
             Escribe(d, ctl::pag::kMskFecPag, QStringLiteral("15042012"));
             Monto(d, ctl::pag::kTxtMonto.en(0), i == 0 ? QStringLiteral("120") : QStringLiteral("60"));
             Monto(d, ctl::pag::kTxtMonto.en(1), QStringLiteral("10.40"));
         },
         Cambia(ctl::pag::kTxtMonto.en(0), QStringLiteral("24")), aceptar, salir, QStringLiteral("TMP_F0731PREDIO"),
         QStringLiteral("num_doc || '|' || mto_sin_int || '|' || mto_tot_pag || '|' || mto_trib"),
         QStringLiteral("12345671|24.00|34.40|200.00"), QStringLiteral("200"), Caja(501, QStringLiteral("200")),
         [this](Frm0728& w) {
             // The box adapter is local to this call. That is enough because the list is run to
             // its end and destroyed before the lambda returns.
             CasillasFrm0728 casillas(w);
             auto lista = frmPredios(ContextoDeLaDeclaracion(estado, &casillas), &w);
             MuestraVentana(*lista);
         }},
    };
    for (const Recorrido& r : recorridos) {
        // The trace adds the box number to each failure inside the loop, since all registers go
        // through the same lines.
        SCOPED_TRACE(r.casilla);
        auto w = declaracion();
        // Three handlers serve each register: the list, the entry that types two lines in one
        // visit and the entry that changes one of them. They refer to variables of this turn of
        // the loop and must be used before it ends.
        dialogos << [&](QDialog& lista) {
            auto& l = static_cast<VentanaListaPagos&>(lista);
            Clic(lista, ctl::pag::kCmdITF_0);
            EXPECT_EQ(l.Grid_ITF()->rowCount(), 2);
            // The second line is changed first and the first is deleted afterwards. Selecting the
            // row before each click keeps the result independent of where the list leaves its
            // position.
            l.Grid_ITF()->setCurrentRow(1);
            Clic(lista, ctl::pag::kCmdITF_1);
            mensajes.queue(rt::MsgAnswer::Yes);
            l.Grid_ITF()->setCurrentRow(0);
            Clic(lista, ctl::pag::kCmdITF.en(2));
            EXPECT_EQ(l.Grid_ITF()->rowCount(), 1);
            EXPECT_EQ(Etiqueta(lista, ctl::ret::kLblCtd_ITF), QStringLiteral("Cantidad de registros: 1"));
            Clic(lista, ctl::pag::kCmdITF.en(3));
            return lista.result();
        };
        dialogos << [&](QDialog& det) {
            for (int i = 0; i < 2; ++i) {
                r.llena(det, i);
                Clic(det, r.aceptar);
            }
            Clic(det, r.salir);
            return det.result();
        };
        dialogos << [&](QDialog& det) {
            r.cambia(det);
            Clic(det, r.aceptar);
            return det.result();
        };
        if (r.abre)
            r.abre(*w);
        else
            w->ActivaCasilla(r.casilla);
        EXPECT_TRUE(dialogos.isEmpty()) << textos().join(QLatin1Char('\n')).toStdString();
        // Handlers left by a register that failed are dropped here. Otherwise the next register's
        // windows would take them, and they would refer to a declaration already destroyed.
        dialogos.clear();
        EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM ") + r.tabla).value().toInt(), 1);
        EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT ") + r.montos + QStringLiteral(" FROM ") + r.tabla).value().toString(), r.guardado);
        EXPECT_EQ(w->TxtValor(r.casilla)->text(), r.texto);
        r.siguen(*w);
        // The window goes before its rows are deleted, and the tables are emptied so that the
        // count of one row and the stored amounts of the next register are its own. Several
        // registers share a table.
        w.reset();
        for (const QString& t : {QStringLiteral("TMP_F0731PAGOS"), QStringLiteral("TMP_F0731PAGCTA"), QStringLiteral("TMP_F0731FEXT"),
                                 QStringLiteral("TMP_F0731NORMAS"), QStringLiteral("TMP_F0735RETCAB"), QStringLiteral("TMP_F0731PREDIO")})
            ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("DELETE FROM ") + t).ok());
    }
}

// Every total a register list or detail window writes is stored, once saved, with the sign that list
// gives it, whatever the box shows: a total written plain is stored positive though its box shows it
// between parentheses, one written between parentheses (boxes 117 and 133) negative.
TEST_F(VentanasPagosTest, EveryTotalAListWritesIsStoredWithTheListsSign)
{
    // Each case pairs the text a list hands over with the value expected in the saved declaration,
    // so the sign is followed from the list to the table without looking at how the box shows it.
    struct Caso {
        int casilla;
        const char* escrito;    // the text the list or window writes into the box
        const char* almacenado; // I_VALOR after Grabar
    };
    const Caso casos[] = {
        // Payments, credits and norms: the plain total, or between parentheses for 117 and 133.
        {133, "(2,000)", "-2000"},
        {100, "40,000", "40000"},
        {117, "(3,000)", "-3000"},
        {122, "2,100", "2100"},
        {127, "2,200", "2200"},
        {128, "2,300", "2300"},
        {358, "2,400", "2400"},
        {132, "2,500", "2500"},
        {157, "2,600", "2600"},
        {386, "2,700", "2700"},
        {540, "2,800", "2800"},
        // Payer and withholding lists: whole units.
        {107, "3100", "3100"},
        {108, "3200", "3200"},
        {111, "3300", "3300"},
        {130, "3400", "3400"},
        {131, "3500", "3500"},
        {359, "3600", "3600"},
        {519, "370", "370"},
        {522, "38", "38"},
        {350, "3900", "3900"},
        {355, "4000", "4000"},
    };
    auto w = declaracion();
    CasillasFrm0728 casillas(*w);
    // Totals are written below through the same kind of context that the register lists receive,
    // so no window has to be opened for each case.
    const ContextoRegistro ctx = ContextoDeLaDeclaracion(estado, &casillas);
    for (const Caso& c : casos) {
        // The box is checked to exist before writing, so that a wrong number in the table of cases
        // stops the test here with its number.
        ASSERT_TRUE(casillas::Existe(c.casilla)) << c.casilla;
        ctx.escribeCasilla(c.casilla, QString::fromLatin1(c.escrito));
    }
    // The previous years' balances: their detail window writes its total as a plain whole number.
    w->PonTexto(125, QStringLiteral("4100"));
    w->PonTexto(156, QStringLiteral("4200"));
    // The box shows a credit between parentheses, as a typed one.
    EXPECT_EQ(w->TxtValor(122)->text(), QStringLiteral("(2,100)"));
    graba(*w);
    // Rows are looked up by taxpayer and by the box number in its stored form, which NumeroCasilla
    // gives.
    auto det = [this](int casilla) {
        return estado.dbBase->scalar(QStringLiteral("SELECT I_VALOR FROM DET WHERE DOC_ID_D=? AND CASILLA=?"),
                                     {kRuc, casillas::NumeroCasilla(casilla)})
            .value()
            .toString();
    };
    // One box that the cases do not write is asserted first. If nothing was saved the test stops
    // here and prints the messages, instead of failing once for each case.
    ASSERT_EQ(det(116), QStringLiteral("5000")) << textos().join('\n').toStdString();
    for (const Caso& c : casos)
        EXPECT_EQ(det(c.casilla), QString::fromLatin1(c.almacenado)) << c.casilla << " written " << c.escrito;
    EXPECT_EQ(det(125), QStringLiteral("4100"));
    EXPECT_EQ(det(156), QStringLiteral("4200"));
    // Opened again, the credit shows as its list left it.
    w.reset();
    auto otra = reabre();
    EXPECT_EQ(otra->TxtValor(122)->text(), QStringLiteral("(2,100)"));
    // Boxes 122 and 133 look alike once reopened although one is stored as 2100 and the other as
    // -2000. The display must come from the rule of each box, not from the stored sign alone.
    EXPECT_EQ(otra->TxtValor(133)->text(), QStringLiteral("(2,000)"));
}

TEST_F(VentanasPagosTest, ASentDeclarationOpensEveryRegisterReadOnly)
{
    // The state is set before the window is opened, so it opens as a change of an existing
    // declaration that has already been sent.
    estado.iOperacion = Operacion::Modifica;
    estado.bEnviada = true;
    estado.sRucDeclarante = kRuc;
    estado.sCorrel = QStringLiteral("001");
    auto w = abre();
    QList<int> soloLectura;
    auto lista = [&](int caja) {
        // The box number is captured by value because the handler outlives the call that makes it;
        // the rest is captured by reference and lives as long as the test.
        return [&, caja](QDialog& l) {
            bool bloqueada = true;
            // Adding, changing and deleting must all be disabled for the register to count as
            // read-only. The fourth button is left out because leaving must still work, as the
            // click below needs.
            for (int i = 0; i < 3; ++i)
                bloqueada = bloqueada && !l.findChild<QPushButton*>(ctl::pag::kCmdITF.en(i))->isEnabled();
            if (bloqueada)
                soloLectura << caja;
            Clic(l, ctl::pag::kCmdITF.en(3));
            return l.result();
        };
    };
    const QList<int> cajas = {117, 122, 127, 128, 132, 133, 157, 358};
    for (int caja : cajas) {
        // One handler is queued for each opening. If a register did not open, its handler would
        // stay and be taken by the next window, and the order of the collected boxes or the empty
        // queue would show it.
        dialogos << lista(caja);
        w->ActivaCasilla(caja);
    }
    // The norm registers of the breakdown dialogs of boxes 200 and 201.
    {
        FrmExoneradas exoneradas(*w, w.get());
        dialogos << lista(386);
        exoneradas.TxtMonto_DblClick(4);
        FrmInafectas inafectas(*w, w.get());
        dialogos << lista(540);
        inafectas.TxtMonto_DblClick(5);
    }
    EXPECT_TRUE(dialogos.isEmpty());
    // The comparison includes the order. A register that opened with a button still enabled is
    // missing from the list, so the difference names it.
    EXPECT_EQ(soloLectura, (cajas + QList<int>{386, 540}));
    // The trust and co-owner entries open from the declaration's own buttons, which a sent
    // declaration disables; a double click on the trust grid opens nothing.
    for (int i = ctl::kPrimerBotonFideicomisos; i < ctl::kPrimerBotonFideicomisos + 3; ++i)
        EXPECT_FALSE(w->Control(ctl::Elemento(ctl::kCmdFideicomisos, i))->isEnabled()) << i;
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(w->Control(ctl::Elemento(ctl::kCmdCondominio, i))->isEnabled()) << i;
    // The titles gathered while the registers were opened are cleared, so that any title found
    // afterwards can come only from the double click.
    titulosDialogos.clear();
    w->TDBGrid1_DblClick();
    EXPECT_TRUE(titulosDialogos.isEmpty());
}

} // namespace

// The trust entry's balance and a payment entry's payment keep ten whole digits and two decimals: the
// eleventh whole digit and a third decimal are refused at the key that types them, aloud, the text as it
// was, as the 107 voucher and the breakdown dialogs refuse them.
TEST_F(VentanasPagosTest, AnEleventhWholeDigitOrAThirdDecimalIsRefusedAtItsKey)
{
    auto w = declaracion();
    QStringList fallas;
    auto prueba = [&](const char* entrada, QDialog& d, ctl::Nombre monto) {
        // This test shows the window, because focus and key handling need an active one. Without
        // the wait the first keys could arrive before it is ready.
        d.show();
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        auto* caja = d.findChild<ui::TextBox*>(monto);
        ASSERT_TRUE(caja) << entrada;
        // The refused keys should be the last 1 of eleven digits, the 7 after two decimals, and
        // the last 1 of the grouped number, where the commas do not count as digits.
        for (const char* tecleado : {"12345678901", "1234.567", "1,234,567,890,1"}) {
            caja->setFocus();
            // Pending focus events are handled before the text is selected, so that the box's
            // reaction to receiving focus cannot undo the selection.
            QApplication::processEvents();
            caja->selectAll();
            mensajes.clear();
            QString antes;
            for (QChar c : QString::fromLatin1(tecleado)) {
                // The text is remembered before each key, so at the refusal it holds what the box
                // showed just before the key that was turned down.
                antes = caja->text();
                QTest::keyClick(caja, c.toLatin1());
                if (!mensajes.shown.isEmpty())
                    break;
            }
            // A sequence passes only with exactly one message, naming the ten whole digits, and
            // the text unchanged. If no key is refused the loop runs to the end with no message
            // and counts as a failure too.
            if (mensajes.shown.size() != 1 || !mensajes.texts().join(QString()).contains(QStringLiteral("10 enteros")) || caja->text() != antes)
                fallas << QStringLiteral("%1, typed %2: shows \"%3\"; says %4").arg(QLatin1String(entrada), QLatin1String(tecleado), caja->text(), textos().join(QStringLiteral(" / ")));
            // A short valid amount replaces the text, so the next sequence, or the closing of the
            // window, does not start from an amount at its limit.
            caja->selectAll();
            QTest::keyClicks(caja, QStringLiteral("5"));
        }
        d.hide();
    };
    FideicomisoYPago(
        *w, [&](QDialog& d) { prueba("the trust entry's balance", d, ctl::pag::kTxtMtoSaldo); },
        [&](QDialog& det) { prueba("the payment entry's payment", det, ctl::pag::kTxtMonto.en(0)); });
    // Failures are collected and reported together, so one run shows each entry and each sequence
    // that misbehaves.
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join('\n').toStdString();
}

// The trust entry's balance and a payment entry's payment given a decimal comma ("1,50"), refused as the
// box is left, then their Aceptar by its Alt key and by a click: the button does not act, the refusal
// is told once either way, the same message, and nothing is stored.
TEST_F(VentanasPagosTest, AceptarByItsKeyAfterARefusedLeavingDoesWhatAClickDoes)
{
    auto w = declaracion();
    // The tables are dumped before either window is opened. The same dump at the end proves that
    // neither entry stored the refused amount.
    const QStringList antes = volcado({"TMP_F0731FIDEI", "TMP_F0731PAGOS"});
    QStringList fallas;
    auto prueba = [&](const char* entrada, QDialog& d, ctl::Nombre monto, ctl::Nombre aceptar) {
        // The helper leaves the box with the refused text and presses the button both ways, and
        // returns what was said. The check then requires one message for each way and the same
        // text in both.
        const QStringList dicho = PulsaTrasRechazo(mensajes, d, d.findChild<ui::TextBox*>(monto), d.findChild<QPushButton*>(aceptar), QStringLiteral("1,50"));
        if (!UnaVezYIgual(dicho))
            fallas << QLatin1String(entrada) + QStringLiteral(": ") + dicho.join(QStringLiteral("; "));
        d.hide();
    };
    FideicomisoYPago(
        *w, [&](QDialog& d) { prueba("the trust entry's balance", d, ctl::pag::kTxtMtoSaldo, ctl::pag::kCmdFideicomiso_0); },
        [&](QDialog& det) { prueba("the payment entry's payment", det, ctl::pag::kTxtMonto.en(0), ctl::pag::kCmdITF_0); });
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join('\n').toStdString();
    EXPECT_EQ(volcado({"TMP_F0731FIDEI", "TMP_F0731PAGOS"}), antes);
}
