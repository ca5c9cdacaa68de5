// Flows through the real windows, offscreen: the declaration window opens the registers of its
// boxes, the register windows are driven by clicks and keys, and the totals come back into the
// boxes with their recalculation.

#include "../VentanasRegistro.h"

#include "support/NombresPrueba.h"

#include "registers/withholding/ui/CasillasFrm0728.h"
#include "registers/withholding/ui/VentanasRetencion.h"

#include "declaration/ui/Controles.h"
#include "declaration/ui/Dialogos.h"
#include "declaration/ui/Frm0728.h"

#include "shell/AppState.h"
#include "shell/ModGen.h"

#include "platform/ui/Grid.h"
#include "platform/ui/TextBox.h"
#include "registers/withholding/NombresRetencion.h"

#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>

namespace {

// Drives nested modal windows from callbacks queued in dialogos, then checks the boxes, the
// messages and the database tables. A test queues one callback per expected dialog, outermost
// first, before the key press or click that opens the first of them. An outer callback's click on
// a new-entry button returns after the inner dialogs have run, so its next lines already see what
// they stored. An empty queue afterwards proves that the expected dialogs opened. The fixture's
// estado, mensajes, titulosDialogos and dialogos are shared by callbacks and test body, so
// leftovers are cleared where a test opens several boxes in turn.
class VentanasTest : public VentanasRegistro {
protected:
    std::unique_ptr<Frm0728> declaracion() { return nuevaDeclaracion({2}); }
    // A voucher typed into frmRetDet and accepted.
    static void Comprobante(QDialog& d, const char* tipo, const char* periodo, const char* numero, const char* fecha,
                            const char* importe)
    {
        // The voucher window stays open after its accept button, so calls can follow one another
        // in the same window; Cmddetalle_1 is what leaves it.
        ClaveDeComprobante(d, tipo, periodo, numero, fecha);
        Escribe(d, ctl::ret::kTxtImporte, QString::fromLatin1(importe));
        Clic(d, ctl::ret::kCmddetalle_0);
    }
    // Every field of a voucher but its amount.
    static void ClaveDeComprobante(QDialog& d, const char* tipo, const char* periodo, const char* numero, const char* fecha)
    {
        // The series is fixed at 0001, so vouchers are told apart by the number, period and date
        // the caller passes. The type is picked from a combo box, the other fields are typed.
        Escribe(d, ctl::ret::kMkePeriodo, QString::fromLatin1(periodo));
        Elige(d, ctl::ret::kCmbRetencion, QString::fromLatin1(tipo));
        Escribe(d, ctl::ret::kTxtSerOri, QStringLiteral("0001"));
        Escribe(d, ctl::ret::kTxtNumOri, QString::fromLatin1(numero));
        Escribe(d, ctl::ret::kMskFecEmiOri, QString::fromLatin1(fecha));
    }
    // The voucher window shown and active, every field but its amount typed.
    static void ComprobanteActivo(QDialog& det)
    {
        // Qt gives keyboard focus to widgets of the active window, and activation arrives
        // asynchronously. Without this wait the clicks that move focus, and the later hasFocus
        // checks, would not behave as they do for a user.
        det.show();
        det.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&det));
        // The amount is left out so that the caller can type it with real key and mouse events,
        // which is where the refusals under test arise.
        ClaveDeComprobante(det, "02", "03", "00000001", "15032012");
    }
};

TEST_F(VentanasTest, Box107VouchersAndACreditNoteReachTheBoxAndItsChain)
{
    auto w = declaracion();
    const QString pagador = DigitoVerificador(QStringLiteral("2010000001"));
    // The list is queued first because it opens first. Its first click opens the header, whose
    // callback runs inside that click, and the header in turn opens the voucher window; the
    // closing click on button 3 comes after both have finished.
    dialogos << [&](QDialog& lista) {
        EXPECT_EQ(lista.objectName(), QStringLiteral("frmRet"));
        Clic(lista, ctl::ret::kCmdDividendos.en(0));
        Clic(lista, ctl::ret::kCmdDividendos.en(3));
        return lista.result();
    };
    dialogos << [&](QDialog& cab) {
        EXPECT_EQ(cab.objectName(), QStringLiteral("frmRetCab"));
        Elige(cab, ctl::ret::kCboTipo, QStringLiteral("06"));
        Escribe(cab, ctl::ret::kTxtrucdes, pagador);
        Escribe(cab, ctl::ret::kTxtNombre_3, QStringLiteral("acme sa"));
        Clic(cab, ctl::ret::kCmdDetalle.en(0));
        // Once the vouchers are in, the payer's number is locked, so the stored lines cannot be
        // left under a different key.
        EXPECT_FALSE(cab.findChild<QLineEdit*>(ctl::ret::kTxtrucdes)->isEnabled());
        // Three vouchers give three rows. Row 2, counted from zero, is the type 07 voucher: typed
        // as 100000, it shows in parentheses because it counts as negative.
        EXPECT_EQ(static_cast<frmRetCab&>(cab).gridRet()->rowCount(), 3);
        EXPECT_EQ(static_cast<frmRetCab&>(cab).gridRet()->shownText(2, 4), QStringLiteral("(100,000.00)"));
        Clic(cab, ctl::ret::kCmdDetalle.en(3));
        return cab.result();
    };
    dialogos << [&](QDialog& det) {
        EXPECT_EQ(det.windowTitle(), QStringLiteral("Casilla 107 - Detalle del Comprobante"));
        // The amounts are chosen to give a round total with one subtraction: 600000 + 500000 -
        // 100000 = 1000000.
        Comprobante(det, "02", "03", "00000001", "15032012", "600000");
        Comprobante(det, "02", "04", "00000002", "15042012", "500000");
        Comprobante(det, "07", "05", "00000003", "15052012", "100000");
        Clic(det, ctl::ret::kCmddetalle_1);
        return det.result();
    };
    QTest::keyClick(w->TxtValor(107), Qt::Key_Return);
    EXPECT_TRUE(dialogos.isEmpty());
    // Titles are kept in opening order from zero: the list is 0, the header 1, so this reads the
    // header's title.
    EXPECT_EQ(titulosDialogos.value(1), QStringLiteral("Casilla 107 - Renta bruta obtenida por el ejercicio individual "
                                                       "(Profesión,arte,ciencia u oficio)"));
    // The sign is stored with the row, not just drawn by the grid, and the type picked as "07" is
    // found as the number 7.
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT mto_imp_cp FROM TMP_F0731RETDET WHERE tip_cp=7")).value().toString(), QStringLiteral("-100000.00"));
    // The name typed as "acme sa" is stored in capitals, and the header's total already has the
    // credit note taken off.
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT des_razon || '|' || mto_total FROM TMP_F0735RETCAB")).value().toString(),
              QStringLiteral("ACME SA|1000000.00"));
    // The list's total reads as a typed amount does, and as the box reads after reopening.
    EXPECT_EQ(w->TxtValor(107)->text(), QStringLiteral("1,000,000"));
    // Nobody typed into 517 or 120. Their values show that the total coming back from the register
    // set off the recalculation, not merely a change of text in 107.
    EXPECT_EQ(w->TxtValor(517)->text(), QStringLiteral("886,850"));
    EXPECT_EQ(w->TxtValor(120)->text(), QStringLiteral("242,403"));
    EXPECT_EQ(w->modelo().maxLength(107), 18);

    // Saved and reopened, the register's rows come back.
    auto volcado = [this] { return VentanasRegistro::volcado({"TMP_F0735RETCAB", "TMP_F0731RETDET", "TMP_F0735CORREL"}); };
    // Five rows are expected: one header, three vouchers and one in the numbering table. The dump
    // is kept to be compared with the same tables after reopening.
    const QStringList antes = volcado();
    EXPECT_EQ(antes.size(), 5);
    // Saving copies the register to tables without the TMP_ prefix. The row count there is a fatal
    // check, because the comparison after reopening means nothing if no voucher was saved.
    graba(*w);
    ASSERT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM F0731RETDET")).value().toInt(), 3) << textos().join('\n').toStdString();
    // The first window is destroyed before the declaration is reopened, so the box text checked
    // below belongs to the second window.
    w.reset();
    auto otra = reabre();
    EXPECT_EQ(volcado(), antes);
    EXPECT_EQ(otra->TxtValor(107)->text(), QStringLiteral("1,000,000"));

    // The list looked through with the arrow keys and left changes nothing: leaving the
    // declaration asks no question.
    dialogos << [&](QDialog& lista) {
        ui::Grid* grid = static_cast<frmRet&>(lista).Grid_Dividendos();
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Up);
        Clic(lista, QStringLiteral("CmdDividendos(3)"));
        return lista.result();
    };
    // Earlier messages are dropped here, so the check on the save question looks at what is said
    // from this point on.
    mensajes.shown.clear();
    QTest::keyClick(otra->TxtValor(107), Qt::Key_Return);
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_EQ(otra->TxtValor(107)->text(), QStringLiteral("1,000,000"));
    // Two checks are needed: the question was not asked, and the window really closed. Without the
    // second, an exit that did nothing would pass too.
    otra->Cmdgeneral_Click(ctl::kSalir);
    EXPECT_FALSE(mostro(QStringLiteral("¿El formulario ha sido modificado, desea guardar los cambios?")));
    EXPECT_TRUE(otra->Cerrada());
}

// A 107 voucher amount holding "1,50" left by a click into another box is refused aloud, the text
// kept as typed and the focus back in the box; its Aceptar pressed meanwhile stores nothing.
TEST_F(VentanasTest, AVoucherAmountWithADecimalCommaIsNeverStored)
{
    auto w = declaracion();
    const QString pagador = DigitoVerificador(QStringLiteral("2010000001"));
    // The list and header callbacks just lead to the voucher window, where the checks of this test
    // are made.
    dialogos << [&](QDialog& lista) {
        Clic(lista, ctl::ret::kCmdDividendos.en(0));
        Clic(lista, ctl::ret::kCmdDividendos.en(3));
        return lista.result();
    };
    dialogos << [&](QDialog& cab) {
        Elige(cab, ctl::ret::kCboTipo, QStringLiteral("06"));
        Escribe(cab, ctl::ret::kTxtrucdes, pagador);
        Escribe(cab, ctl::ret::kTxtNombre_3, QStringLiteral("acme sa"));
        Clic(cab, ctl::ret::kCmdDetalle.en(0));
        Clic(cab, ctl::ret::kCmdDetalle.en(3));
        return cab.result();
    };
    dialogos << [&](QDialog& det) {
        ComprobanteActivo(det);
        auto* importe = det.findChild<ui::TextBox*>(ctl::ret::kTxtImporte);
        auto* serie = det.findChild<ui::TextBox*>(ctl::ret::kTxtSerOri);
        auto* aceptar = det.findChild<QPushButton*>(ctl::ret::kCmddetalle_0);
        // Both ways out of the amount are tried: into another text box, and onto the accept
        // button, where one click both takes the focus away and asks to store.
        for (QWidget* sale : {static_cast<QWidget*>(serie), static_cast<QWidget*>(aceptar)}) {
            // A real mouse click gives the box its focus, and the pending events are run before
            // typing so that focus handling has finished. On the second pass the refused text from
            // the first is still in the box.
            QTest::mouseClick(importe, Qt::LeftButton, {}, importe->rect().center());
            QApplication::processEvents();
            QTest::keyClicks(importe, QStringLiteral("1,50"));
            // Cleared after typing and before leaving, so the single message counted below comes
            // from leaving the box.
            mensajes.shown.clear();
            QTest::mouseClick(sale, Qt::LeftButton, {}, sale->rect().center());
            QApplication::processEvents();
            EXPECT_TRUE(mostro(QStringLiteral("Registre los decimales después de un punto"))) << sale->objectName().toStdString();
            // Exactly one message: with the accept button as the way out, the refusal on leaving
            // must not be followed by a second one from the button itself.
            EXPECT_EQ(mensajes.shown.size(), 1) << textos().join('\n').toStdString();
            EXPECT_TRUE(importe->hasFocus()) << sale->objectName().toStdString();
            EXPECT_EQ(importe->text(), QStringLiteral("1,50"));
            // The count stays at zero on both passes, which for the accept button proves that the
            // click was not carried out once the amount was refused.
            EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM TMP_F0731RETDET")).value().toInt(), 0);
        }
        // Completed, the group is a thousands separator: one thousand five hundred is stored.
        QTest::keyClick(importe, Qt::Key_End);
        // One more digit turns "1,50" into "1,500", so the comma now sets off a full group of
        // three and the same button stores 1500.00.
        QTest::keyClicks(importe, QStringLiteral("0"));
        QTest::mouseClick(aceptar, Qt::LeftButton, {}, aceptar->rect().center());
        QApplication::processEvents();
        EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT mto_imp_cp FROM TMP_F0731RETDET")).value().toString(), QStringLiteral("1500.00"))
            << textos().join('\n').toStdString();
        Clic(det, ctl::ret::kCmddetalle_1);
        return det.result();
    };
    QTest::keyClick(w->TxtValor(107), Qt::Key_Return);
    EXPECT_TRUE(dialogos.isEmpty());
}

TEST_F(VentanasTest, Box130PeriodLinesMoveTheBalanceBoxes)
{
    auto w = declaracion();
    const QString agente = DigitoVerificador(QStringLiteral("2010000001"));
    // The checks after the first click run when the header and the line window have already
    // closed, so they see the final total of the register.
    dialogos << [&](QDialog& lista) {
        Clic(lista, ctl::ret::kCmdDividendos.en(0));
        EXPECT_EQ(lista.findChild<QLabel*>(ctl::ret::kLblTotal_Retencion)->text(), QStringLiteral("1,500"));
        // The list holds one row per payer, not per month: two months of the same agent still give
        // one row.
        EXPECT_EQ(static_cast<frmRet&>(lista).Grid_Dividendos()->rowCount(), 1);
        Clic(lista, ctl::ret::kCmdDividendos.en(3));
        return lista.result();
    };
    dialogos << [&](QDialog& cab) {
        // This box's header offers no type to choose. isVisibleTo asks whether the combo would
        // show if the dialog did, so the answer does not depend on the dialog being on screen.
        EXPECT_FALSE(cab.findChild<QComboBox*>(ctl::ret::kCboTipo)->isVisibleTo(&cab));
        Escribe(cab, ctl::ret::kTxtrucdes, agente);
        Escribe(cab, ctl::ret::kTxtNombre_3, QStringLiteral("AGENTE"));
        Clic(cab, ctl::ret::kCmdDetalle.en(0));
        Clic(cab, ctl::ret::kCmdDetalle.en(3));
        return cab.result();
    };
    dialogos << [&](QDialog& linea) {
        EXPECT_EQ(linea.objectName(), QStringLiteral("frmOtrasdet"));
        // Each press of CmdITF_0 stores the line and leaves the window ready for the next, so
        // several months go in through one opening; CmdITF_1 leaves.
        Escribe(linea, ctl::ret::kMkePeriodo, QStringLiteral("01"));
        Escribe(linea, ctl::ret::kTxtMtoRetenido, QStringLiteral("1000"));
        Clic(linea, ctl::ret::kCmdITF_0);
        Escribe(linea, ctl::ret::kMkePeriodo, QStringLiteral("02"));
        Escribe(linea, ctl::ret::kTxtMtoRetenido, QStringLiteral("500"));
        Clic(linea, ctl::ret::kCmdITF_0);
        // The same month once more: refused, the typed line stays on screen, its amount left as Tab
        // leaves it.
        Escribe(linea, ctl::ret::kMkePeriodo, QStringLiteral("02"));
        // The repeated month carries a different amount on purpose: had it been added, the total
        // would be 1,507, and had it replaced the earlier line, 1,007. The list still reads 1,500.
        Escribe(linea, ctl::ret::kTxtMtoRetenido, QStringLiteral("7"));
        Clic(linea, ctl::ret::kCmdITF_0);
        EXPECT_EQ(linea.findChild<QLineEdit*>(ctl::ret::kTxtMtoRetenido)->text(), QStringLiteral("7.00"));
        Clic(linea, ctl::ret::kCmdITF_1);
        return linea.result();
    };
    // Taken before the register opens, so the later comparison shows that the balance moved
    // because of it and did not hold this value from the start.
    const QString antes141 = w->TxtValor(141)->text();
    QTest::keyClick(w->TxtValor(130), Qt::Key_Return);
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_TRUE(mostro(QStringLiteral("Los datos que desea registrar ya fueron ingresados. ")));
    // 1000 + 500 = 1500, shown in parentheses because the box counts as a subtraction. The same
    // amount reaches 141, while 142 reads zero.
    EXPECT_EQ(w->TxtValor(130)->text(), QStringLiteral("(1,500)"));
    EXPECT_NE(w->TxtValor(141)->text(), antes141);
    EXPECT_EQ(w->TxtValor(141)->text(), QStringLiteral("(1,500)"));
    EXPECT_EQ(w->TxtValor(142)->text(), QStringLiteral("0"));
}

TEST_F(VentanasTest, Box519DonationsUpToFifty)
{
    auto w = declaracion();
    // Rows are put straight into the working table to stop one short of the limit of fifty. The
    // donor number is the same in all, and the dates run day by day from 1 January to 18 February
    // 2012, so no two rows are equal.
    for (int i = 0; i < 49; ++i)
        ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("INSERT INTO TMP_F0735RETCAB (casilla, tip_doc_ret, num_doc_ret, des_razon, mto_total, "
                                                          "fec_donacion, ind_importa) VALUES ('519', 6, ?, 'ONG', '10.00', ?, '0')"),
                                           {DigitoVerificador(QStringLiteral("2010000001")), QDate(2012, 1, 1).addDays(i)})
                        .ok());
    const QString donatario = DigitoVerificador(QStringLiteral("2010000002"));
    // Fills in one donation and accepts it. The date is typed as day and month without a year, so
    // "0105" means 1 May. The window stays open afterwards, which lets a second donation be tried
    // at once.
    auto dona = [&](QDialog& d, const char* fecha) {
        Escribe(d, ctl::ret::kTxtNumRUC, donatario);
        Escribe(d, ctl::ret::kTxtRazon, QStringLiteral("CARIDAD"));
        Escribe(d, ctl::ret::kMskFec_donacion, QString::fromLatin1(fecha));
        Escribe(d, ctl::ret::kTxtMtoRetenido, QStringLiteral("100"));
        Clic(d, ctl::ret::kCmdITF_0);
    };
    // The first click opens the entry, which fills the last place. The second must be refused
    // before any dialog opens, which is why a single entry callback is queued for two clicks.
    dialogos << [&](QDialog& lista) {
        Clic(lista, ctl::ret::kCmdDividendos.en(0));
        Clic(lista, ctl::ret::kCmdDividendos.en(0));
        EXPECT_EQ(static_cast<frmRet&>(lista).Grid_Dividendos()->rowCount(), 50);
        Clic(lista, ctl::ret::kCmdDividendos.en(3));
        return lista.result();
    };
    dialogos << [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Detalle de la Casilla 519 - Donaciones - Hasta el 10% de la suma de las casillas 512 y 116"));
        // The first donation becomes row 50 and is accepted. The second, dated a day later, would
        // be row 51 and is refused, with one message and its text left on screen.
        dona(d, "0105");
        dona(d, "0205");
        EXPECT_EQ(textos().filter(QStringLiteral("Sólo se permite registrar hasta 50 donantes")).size(), 1) << textos().join(QLatin1Char(0x0a)).toStdString();
        EXPECT_EQ(d.findChild<QLineEdit*>(ctl::ret::kTxtNumRUC)->text(), donatario);
        Clic(d, ctl::ret::kCmdITF_1);
        return d.result();
    };
    QTest::keyClick(w->TxtValor(519), Qt::Key_Return);
    EXPECT_TRUE(dialogos.isEmpty());
    // The limit is told twice: once inside the entry for the second donation, and once by the list
    // when a new entry is asked for with fifty rows stored.
    EXPECT_EQ(textos().filter(QStringLiteral("Sólo se permite registrar hasta 50 donantes")).size(), 2);
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM TMP_F0735RETCAB WHERE casilla='519'")).value().toInt(), 50);
    // 49 × 10 + 100 = 590; the refused donation of 100 is not in the total.
    EXPECT_EQ(w->TxtValor(519)->text(), QStringLiteral("(590)"));
}

TEST_F(VentanasTest, RegistersFilledThroughTheWindowsComeBackAfterSavingAndReopening)
{
    auto w = nuevaDeclaracion({2, 3});
    // The rate the dividend entry works with, set before that window opens: 1000 × 0.041 = 41, the
    // withheld amount expected in the dump below.
    estado.dTasaDividendo = rt::Decimal::parse(QStringLiteral("0.041")).value();
    // Each register gets a number of its own, so a row stored under the wrong box or table would
    // show in the comparison.
    const QString agente = DigitoVerificador(QStringLiteral("2010000001"));
    const QString donatario = DigitoVerificador(QStringLiteral("2010000002"));
    const QString banco = DigitoVerificador(QStringLiteral("2010000003"));
    const QString empresa = DigitoVerificador(QStringLiteral("2010000004"));
    // A list whose Nuevo opens the next dialog, then Salir.
    auto nuevoYSalir = [&] {
        // This and the next two helpers only queue callbacks; nothing opens until abreCasilla.
        // They must therefore be called in the order the dialogs will open: list, header, lines.
        dialogos << [&](QDialog& lista) {
            Clic(lista, ctl::ret::kCmdDividendos.en(0));
            Clic(lista, ctl::ret::kCmdDividendos.en(3));
            return lista.result();
        };
    };
    // A header whose Nuevo opens the line window, then Aceptar.
    auto cabecera = [&](const std::function<void(QDialog&)>& identifica) {
        // The function is captured by value: the callback runs after cabecera has returned, when a
        // reference to its argument, often a temporary, would no longer be valid.
        dialogos << [identifica](QDialog& cab) {
            identifica(cab);
            Clic(cab, ctl::ret::kCmdDetalle.en(0));
            Clic(cab, ctl::ret::kCmdDetalle.en(3));
            return cab.result();
        };
    };
    // Period lines typed into frmOtrasdet, then Salir.
    auto periodos = [&](const QList<QPair<const char*, const char*>>& lineas) {
        // Copied for the same reason: the list is a temporary at the call and is gone by the time
        // the window opens.
        dialogos << [lineas](QDialog& linea) {
            for (const auto& [mes, monto] : lineas) {
                Escribe(linea, ctl::ret::kMkePeriodo, QString::fromLatin1(mes));
                Escribe(linea, ctl::ret::kTxtMtoRetenido, QString::fromLatin1(monto));
                Clic(linea, ctl::ret::kCmdITF_0);
            }
            Clic(linea, ctl::ret::kCmdITF_1);
            return linea.result();
        };
    };
    // Opens the box and checks that the queued dialogs were all used. What remains is then thrown
    // away, so a failure in one box does not hand its callbacks to the dialogs of the next.
    auto abreCasilla = [&](int casilla) {
        QTest::keyClick(w->TxtValor(casilla), Qt::Key_Return);
        EXPECT_TRUE(dialogos.isEmpty()) << casilla;
        dialogos.clear();
    };

    // Box 130: a withholding agent with two months.
    nuevoYSalir();
    cabecera([&](QDialog& cab) {
        Escribe(cab, ctl::ret::kTxtrucdes, agente);
        Escribe(cab, ctl::ret::kTxtNombre_3, QStringLiteral("AGENTE"));
    });
    periodos({{"01", "1000"}, {"02", "500"}});
    abreCasilla(130);
    // Box 350: a gain through the stock exchange (a generated SIN RUC number) in one month.
    nuevoYSalir();
    // No number is typed here, just the source. The rows expected below carry the generated number
    // C0000001.
    cabecera([](QDialog& cab) { Elige(cab, ctl::ret::kCboFuente, QStringLiteral("02")); });
    periodos({{"03", "2000"}});
    abreCasilla(350);
    // Box 519: one donation; box 522: one bank.
    nuevoYSalir();
    // The donation and bank registers have no header step: the list opens the entry directly, so
    // one callback follows nuevoYSalir instead of two.
    dialogos << [&](QDialog& d) {
        Escribe(d, ctl::ret::kTxtNumRUC, donatario);
        Escribe(d, ctl::ret::kTxtRazon, QStringLiteral("CARIDAD"));
        Escribe(d, ctl::ret::kMskFec_donacion, QStringLiteral("0105"));
        Escribe(d, ctl::ret::kTxtMtoRetenido, QStringLiteral("100"));
        Clic(d, ctl::ret::kCmdITF_0);
        Clic(d, ctl::ret::kCmdITF_1);
        return d.result();
    };
    abreCasilla(519);
    nuevoYSalir();
    dialogos << [&](QDialog& d) {
        Escribe(d, ctl::ret::kTxtNumRUC, banco);
        Escribe(d, ctl::ret::kTxtRazon, QStringLiteral("BANCO"));
        Escribe(d, ctl::ret::kTxtMtoRetenido, QStringLiteral("35"));
        Clic(d, ctl::ret::kCmdITF_0);
        Clic(d, ctl::ret::kCmdITF_1);
        return d.result();
    };
    abreCasilla(522);
    // A dividend.
    dialogos << [&](QDialog& d) {
        Escribe(d, ctl::ret::kTxtNumRUC, empresa);
        Escribe(d, ctl::ret::kTxtEntidad, QStringLiteral("EMPRESA"));
        Escribe(d, ctl::ret::kMskFec_Retencion, QStringLiteral("10052012"));
        Escribe(d, ctl::ret::kTxtMontoDistribuido, QStringLiteral("1000"));
        Clic(d, ctl::ret::kCmdRetenciones_0);
        Clic(d, ctl::ret::kCmdRetenciones_1);
        return d.result();
    };
    // The dividend entry is opened by the declaration's own button, with no list window in
    // between, so it is the first and sole dialog queued.
    w->CmdDividendos_Click(0);
    EXPECT_TRUE(dialogos.isEmpty());

    auto volcado = [this] {
        return VentanasRegistro::volcado({"TMP_F0735RETCAB", "TMP_F0731DETRTA", "TMPF0741RETCAB", "TMPF0741DETRTA", "TMP_F0724DIVID"});
    };
    const QStringList antes = volcado();
    // Header rows that are not donations still carry a date: this fixed one takes the place of an
    // empty value, as the rows of boxes 130 and 522 show.
    const QString fechaSinDonacion = QStringLiteral("1899-01-01");
    // The expected rows stand in plain text order, not in the order the tables are passed to
    // volcado: "TMPF" comes before "TMP_" because F sorts before the underscore. A new row has to
    // be inserted at its sorted place.
    const QStringList esperado{
        QStringLiteral("TMPF0741DETRTA|350|02|80|C0000001|201203|2000.00|0"),
        QStringLiteral("TMPF0741RETCAB|350|02|80|C0000001|<null>|2000.00|0"),
        QStringLiteral("TMP_F0724DIVID|%1|EMPRESA|2012-05-10|1000|41").arg(empresa),
        QStringLiteral("TMP_F0731DETRTA|130|6|%1|201201|1000.00|0").arg(agente),
        QStringLiteral("TMP_F0731DETRTA|130|6|%1|201202|500.00|0").arg(agente),
        QStringLiteral("TMP_F0735RETCAB|130|6|%1|AGENTE|<null>|<null>|<null>|1500.00|%2|0").arg(agente, fechaSinDonacion),
        QStringLiteral("TMP_F0735RETCAB|519|6|%1|CARIDAD|<null>|<null>|<null>|100.00|2012-05-01|0").arg(donatario),
        QStringLiteral("TMP_F0735RETCAB|522|6|%1|BANCO|<null>|<null>|<null>|35.00|%2|0").arg(banco, fechaSinDonacion),
    };
    EXPECT_EQ(antes, esperado);
    // The boxes as whole units, without separators or parentheses.
    auto casillas = [](Frm0728& v) {
        QStringList r;
        // Separators and parentheses are stripped, so "(1,500)" compares as 1500. The comparison
        // is therefore about the size of the amounts, not their sign.
        for (int casilla : {118, 130, 350, 519, 522})
            r << QString::number(casilla) + QLatin1Char('=') + v.TxtValor(casilla)->text().remove(QRegularExpression(QStringLiteral("[,()]")));
        return r;
    };
    const QStringList cajas = casillas(*w);
    // 118 is filled by the dividend, and 130 by its two months, 1000 + 500. The others each hold
    // the single amount typed.
    EXPECT_EQ(cajas, (QStringList{QStringLiteral("118=1000"), QStringLiteral("130=1500"), QStringLiteral("350=2000"),
                                  QStringLiteral("519=100"), QStringLiteral("522=35")}));

    graba(*w);
    // Saved tables do not all keep the working name without its prefix, as with F0724DIVIDEND for
    // TMP_F0724DIVID, so they are listed by hand. Each must have rows before the reopened data is
    // compared.
    for (const char* tabla : {"F0735RETCAB", "F0731DETRTA", "F0741RETCAB", "F0741DETRTA", "F0724DIVIDEND"})
        ASSERT_GT(estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM ") + QString::fromLatin1(tabla)).value().toInt(), 0)
            << tabla << textos().join('\n').toStdString();
    w.reset();
    auto otra = reabre();
    EXPECT_EQ(volcado(), antes);
    EXPECT_EQ(casillas(*otra), cajas);
    // The dividend has no list window of its own, so its return is also checked in the grid inside
    // the declaration.
    EXPECT_EQ(otra->Grid_Dividendos()->rowCount(), 1);
}

TEST_F(VentanasTest, ASentDeclarationOpensEveryListReadOnly)
{
    const QString ruc = DigitoVerificador(QStringLiteral("2010000001"));
    // One payer with one month is stored for box 111, the box whose detail is opened below. The
    // inserts are fatal checks, since an empty list would have no payer to show.
    ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("INSERT INTO TMP_F0735RETCAB (casilla, tip_doc_ret, num_doc_ret, des_razon, mto_total, "
                                                      "fec_donacion, ind_importa) VALUES ('111', 6, ?, 'ACME', '10.00', '1899-01-01', '0')"),
                                       {ruc})
                    .ok());
    ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("INSERT INTO TMP_F0731DETRTA VALUES ('111', 6, ?, '201201', '10.00', '0')"), {ruc}).ok());
    ContextoRegistro ctx = ContextoDeLaDeclaracion(estado, nullptr);
    // The sent state is set by hand in the context before the lists are built, because each list
    // is examined straight after its construction.
    ctx.bEnviada = true;
    for (int caja : {107, 108, 111, 130, 131, 350, 355, 359, 519, 522}) {
        frmRet lista(ctx, QString::number(caja));
        // Boxes 359, 519 and 522 have no payer detail to look at, so in a sent declaration their
        // button 1 is disabled too, leaving just the way out.
        const bool detalle = caja != 359 && caja != 519 && caja != 522;
        // Buttons 0 and 2 are locked whatever the box; 1 depends on whether there is detail, and 3
        // must remain enabled or the list could not be left.
        for (int i : {0, 2})
            EXPECT_FALSE(lista.control(ctl::ret::kCmdDividendos.en(i))->isEnabled()) << caja;
        EXPECT_EQ(lista.control(ctl::ret::kCmdDividendos.en(1))->isEnabled(), detalle) << caja;
        EXPECT_TRUE(lista.control(ctl::ret::kCmdDividendos.en(3))->isEnabled());
        // Only box 111 has a stored payer, so the steps that open one are run for it alone.
        if (caja != 111)
            continue;
        EXPECT_EQ(static_cast<QPushButton*>(lista.control(ctl::ret::kCmdDividendos.en(1)))->text(), QStringLiteral("&Detalle"));
        // The grid's double click does nothing; Detalle shows the payer with only Salir.
        emit lista.Grid_Dividendos()->rowDoubleClicked(0);
        // A dialog opened by the double click would have left its title here. No earlier turn of
        // the loop opened one either, so empty means that nothing happened.
        EXPECT_TRUE(titulosDialogos.isEmpty());
        dialogos << [&](QDialog& cab) {
            // Buttons 0 to 3 are disabled, the accept button 3 among them, so this header has to
            // be left through button 4.
            for (int i = 0; i < 4; ++i)
                EXPECT_FALSE(cab.findChild<QPushButton*>(ctl::ret::kCmdDetalle.en(i))->isEnabled()) << i;
            EXPECT_EQ(static_cast<frmRetCab&>(cab).gridRet()->rowCount(), 1);
            Clic(cab, ctl::ret::kCmdDetalle.en(4));
            return cab.result();
        };
        Clic(lista, ctl::ret::kCmdDividendos.en(1));
        EXPECT_TRUE(dialogos.isEmpty());
        // This header is the first dialog opened through the queue in this test, hence title 0.
        EXPECT_EQ(titulosDialogos.value(0), QStringLiteral("Casilla 111 - Total Rentas de quinta categoría"));
    }
}

TEST_F(VentanasTest, EveryListNamesOnlyItsControlsAndAMisspeltNameIsReported)
{
    ContextoRegistro ctx = ContextoDeLaDeclaracion(estado, nullptr);
    // The box number decides what a list shows, so the check is repeated for each one: a wrong
    // name used for a single box would otherwise go unnoticed.
    for (int caja : {107, 108, 111, 130, 131, 350, 355, 359, 519, 522}) {
        frmRet lista(ctx, QString::number(caja));
        // The unknown names are read after this pass, so names used while updating the window are
        // covered as well as those used while building it.
        lista.refleja();
        EXPECT_TRUE(lista.controlesDesconocidos().isEmpty()) << caja << lista.controlesDesconocidos().join(u',').toStdString();
    }
    // A name the window does not have, written by the model or asked to take the focus, is a
    // fault that shows, not a state that goes nowhere.
    frmRet lista(ctx, QStringLiteral("111"));
    // Both mistakes are made inside one action, one by writing a text and one by asking for the
    // focus, and both names must be reported.
    lista.actua([&] {
        // Names of no control of this window: the declaration window's, and an element no window has.
        lista.lista().setTexto(ctl::prueba::kDeLaDeclaracion, QStringLiteral("1"));
        lista.lista().pideFoco(ctl::prueba::kNoExiste);
    });
    QStringList desconocidos = lista.controlesDesconocidos();
    // Sorted so that the test does not depend on which name was recorded first; capitals sort
    // before small letters, so LblTotalFid leads.
    desconocidos.sort();
    EXPECT_EQ(desconocidos, QStringList({QStringLiteral("LblTotalFid"), QStringLiteral("optSom(99)")}));
    // The same names are published as a property of the window, so they can be read by name
    // without knowing its class. The comparison is unsorted: the order must match too.
    EXPECT_EQ(lista.property("controlesDesconocidos").toStringList(), lista.controlesDesconocidos());
}

TEST_F(VentanasTest, TheDividendListOpensTheDividendEntry)
{
    auto w = declaracion();
    // Must be set before the entry opens, since the withheld amount is worked out from it.
    estado.dTasaDividendo = rt::Decimal::parse(QStringLiteral("0.041")).value();
    const QString empresa = DigitoVerificador(QStringLiteral("2010000003"));
    dialogos << [&](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("FrmRetenciones"));
        Escribe(d, ctl::ret::kTxtNumRUC, empresa);
        Escribe(d, ctl::ret::kTxtEntidad, QStringLiteral("empresa"));
        Escribe(d, ctl::ret::kMskFec_Retencion, QStringLiteral("10052012"));
        Escribe(d, ctl::ret::kTxtMontoDistribuido, QStringLiteral("1000"));
        // Read before anything is accepted: 1000 × 0.041 = 41 appears as soon as the distributed
        // amount has been typed.
        EXPECT_EQ(d.findChild<QLineEdit*>(ctl::ret::kTxtMontoRetenido)->text(), QStringLiteral("41"));
        Clic(d, ctl::ret::kCmdRetenciones_0);
        Clic(d, ctl::ret::kCmdRetenciones_1);
        return d.result();
    };
    w->CmdDividendos_Click(0);
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_EQ(w->Grid_Dividendos()->rowCount(), 1);
    // The name typed in small letters is stored in capitals, and both amounts are kept as whole
    // units without decimals.
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT des_entpagadora || '|' || mto_distribuido || '|' || mto_retenido FROM TMP_F0724DIVID")).value().toString(),
              QStringLiteral("EMPRESA|1000|41"));
    // The box receives the amount distributed, 1,000, and not what is left after withholding 41.
    EXPECT_EQ(w->TxtValor(118)->text(), QStringLiteral("1,000"));
}

TEST_F(VentanasTest, TheWindowsBehindAnOpenEntryShowEachStoredLine)
{
    auto w = declaracion();
    const QString agente = DigitoVerificador(QStringLiteral("2010000001"));
    const QString donatario = DigitoVerificador(QStringLiteral("2010000002"));
    auto etiqueta = [](QWidget* d, const char* nombre) {
        auto* l = d ? d->findChild<QLabel*>(QString::fromLatin1(nombre)) : nullptr;
        return l ? l->text() : QStringLiteral("<none>");
    };
    // Box 130: the header behind the line window shows each month as it is stored.
    dialogos << [&](QDialog& lista) {
        Clic(lista, ctl::ret::kCmdDividendos.en(0));
        Clic(lista, ctl::ret::kCmdDividendos.en(3));
        return lista.result();
    };
    dialogos << [&](QDialog& cab) {
        Escribe(cab, ctl::ret::kTxtrucdes, agente);
        Escribe(cab, ctl::ret::kTxtNombre_3, QStringLiteral("AGENTE"));
        Clic(cab, ctl::ret::kCmdDetalle.en(0));
        Clic(cab, ctl::ret::kCmdDetalle.en(3));
        return cab.result();
    };
    // The checks on the header are made from inside the line window's callback, while that window
    // is still open. Made later, they could not tell a refresh per line from a single one on
    // closing.
    dialogos << [&](QDialog& linea) {
        // The header is reached as the parent of the line window. The failed check does not stop
        // the callback, so the uses below guard against null themselves.
        auto* cab = qobject_cast<frmRetCab*>(linea.parentWidget());
        EXPECT_TRUE(cab);
        const char* meses[] = {"01", "02"};
        for (int i = 0; i < 2; ++i) {
            Escribe(linea, ctl::ret::kMkePeriodo, QString::fromLatin1(meses[i]));
            Escribe(linea, ctl::ret::kTxtMtoRetenido, QStringLiteral("100"));
            Clic(linea, ctl::ret::kCmdITF_0);
            // After each accepted month the grid must have grown by exactly one row and the label
            // must agree with it.
            EXPECT_EQ(cab ? cab->gridRet()->rowCount() : -1, i + 1);
            EXPECT_EQ(etiqueta(cab, "lblnumcom"), QStringLiteral("Cantidad de registros : %1").arg(i + 1));
        }
        Clic(linea, ctl::ret::kCmdITF_1);
        return linea.result();
    };
    QTest::keyClick(w->TxtValor(130), Qt::Key_Return);
    EXPECT_TRUE(dialogos.isEmpty());
    // Drops any callback the first box left unused, so it cannot be run by the dialogs of box 519.
    dialogos.clear();

    // Box 519: the list behind the donation entry shows the row, the count and the total.
    dialogos << [&](QDialog& lista) {
        Clic(lista, ctl::ret::kCmdDividendos.en(0));
        Clic(lista, ctl::ret::kCmdDividendos.en(3));
        return lista.result();
    };
    dialogos << [&](QDialog& d) {
        // Here the parent is the list, as a donation has no header in between.
        auto* lista = qobject_cast<frmRet*>(d.parentWidget());
        EXPECT_TRUE(lista);
        Escribe(d, ctl::ret::kTxtNumRUC, donatario);
        Escribe(d, ctl::ret::kTxtRazon, QStringLiteral("CARIDAD"));
        Escribe(d, ctl::ret::kMskFec_donacion, QStringLiteral("0105"));
        Escribe(d, ctl::ret::kTxtMtoRetenido, QStringLiteral("100"));
        Clic(d, ctl::ret::kCmdITF_0);
        EXPECT_EQ(lista ? lista->Grid_Dividendos()->rowCount() : -1, 1);
        // This label has no space before its colon, while the header's "registros : " has one; the
        // two texts are compared exactly as each window writes them.
        EXPECT_EQ(etiqueta(lista, "LblCtd_Retenciones"), QStringLiteral("Cantidad de registros: 1"));
        EXPECT_EQ(etiqueta(lista, "LblTotal_Retencion"), QStringLiteral("100"));
        Clic(d, ctl::ret::kCmdITF_1);
        return d.result();
    };
    QTest::keyClick(w->TxtValor(519), Qt::Key_Return);
    EXPECT_TRUE(dialogos.isEmpty());
}

TEST_F(VentanasTest, ANameTypedOverOnAnExistingHeaderIsStoredBySalir)
{
    auto w = declaracion();
    const QString agente = DigitoVerificador(QStringLiteral("2010000001"));
    // The payer exists before the window opens, with one month under it, so the test goes through
    // button 1, which opens a stored header, instead of creating one.
    ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("INSERT INTO TMP_F0735RETCAB (casilla, tip_doc_ret, num_doc_ret, des_razon, mto_total, "
                                                      "fec_donacion, ind_importa) VALUES ('130', 6, ?, 'ACME', '10.00', '1899-01-01', '0')"),
                                       {agente})
                    .ok());
    ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("INSERT INTO TMP_F0731DETRTA VALUES ('130', 6, ?, '201201', '10.00', '0')"), {agente}).ok());
    dialogos << [&](QDialog& lista) {
        Clic(lista, ctl::ret::kCmdDividendos.en(1));
        Clic(lista, ctl::ret::kCmdDividendos.en(3));
        return lista.result();
    };
    dialogos << [&](QDialog& cab) {
        auto* nombre = cab.findChild<QLineEdit*>(ctl::ret::kTxtNombre_3);
        EXPECT_EQ(nombre->text(), QStringLiteral("ACME"));
        // The name is changed with key events and not by setting the text, so that the window
        // handles it as typing: the end of the line, then four deletions for the four letters of
        // ACME.
        nombre->setFocus();
        QTest::keyClick(nombre, Qt::Key_End);
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(nombre, Qt::Key_Backspace);
        Teclea(nombre, QStringLiteral("zeta sac"));
        EXPECT_EQ(nombre->text(), QStringLiteral("ZETA SAC"));
        // Leaves through button 4 and not the accept button 3. The new name must be stored all the
        // same, as the query at the end confirms.
        Clic(cab, ctl::ret::kCmdDetalle.en(4));
        return cab.result();
    };
    QTest::keyClick(w->TxtValor(130), Qt::Key_Return);
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT des_razon FROM TMP_F0735RETCAB WHERE casilla='130'")).value().toString(),
              QStringLiteral("ZETA SAC"));
}

// A button that reads the boxes, pressed by its Alt key after a box's leaving refused its text, does
// what a click does: it does not act, and the refusal is told once either way, the same message. A 107
// voucher amount with a digit typed before its point, past the whole digits the voucher keeps; and a
// decimal comma ("1,50", refused as any amount box is left) in a 107 voucher and a 108 withholding line
// before their Aceptar, and in a part of the 102 breakdown before its Aceptar. Nothing is stored.
TEST_F(VentanasTest, AButtonPressedByItsKeyAfterARefusedLeavingDoesWhatAClickDoes)
{
    auto w = declaracion();
    const QString pagador = DigitoVerificador(QStringLiteral("2010000001"));
    // Mismatches are collected and reported together at the end, so one run tells about each
    // window and not just the first that fails.
    QStringList fallas;
    // Takes the messages of the key press and of the click, and notes the place if the refusal was
    // not told once and alike in both.
    auto mira = [&](const QString& donde, const QStringList& dicho) {
        if (!UnaVezYIgual(dicho))
            fallas << donde + QStringLiteral(": ") + dicho.join(QStringLiteral("; "));
    };
    // Queues the list and header steps shared by the 107 and 108 parts; the caller then queues the
    // innermost window and presses the key in the box.
    auto lineas = [&](const char* tipo) {
        dialogos << [&](QDialog& lista) {
            Clic(lista, ctl::ret::kCmdDividendos.en(0));
            Clic(lista, ctl::ret::kCmdDividendos.en(3));
            return lista.result();
        };
        // tipo is copied while the rest is held by reference: it is a parameter of lineas and no
        // longer exists when the callback runs, unlike pagador, which lives as long as the test.
        dialogos << [&, tipo](QDialog& cab) {
            // Some headers hide the type, as box 130's does, so it is chosen only where it can be
            // seen.
            if (auto* c = cab.findChild<QComboBox*>(ctl::ret::kCboTipo); c && c->isVisibleTo(&cab))
                Elige(cab, ctl::ret::kCboTipo, QString::fromLatin1(tipo));
            Escribe(cab, ctl::ret::kTxtrucdes, pagador);
            Escribe(cab, ctl::ret::kTxtNombre_3, QStringLiteral("acme sa"));
            Clic(cab, ctl::ret::kCmdDetalle.en(0));
            Clic(cab, ctl::ret::kCmdDetalle.en(3));
            return cab.result();
        };
    };
    // The 107 voucher.
    lineas("06");
    dialogos << [&](QDialog& det) {
        ComprobanteActivo(det);
        auto* importe = det.findChild<ui::TextBox*>(ctl::ret::kTxtImporte);
        auto* aceptar = det.findChild<QPushButton*>(ctl::ret::kCmddetalle_0);
        // The key is taken from the letter marked in the button's caption, so it follows the
        // caption if that changes. A caption with no marked letter would leave no key to press.
        const QKeySequence tecla = QKeySequence::mnemonic(aceptar->text());
        EXPECT_FALSE(tecla.isEmpty());
        QStringList dicho;
        // The same steps are run twice, first with the key and then with a click, and the two sets
        // of messages are compared afterwards.
        for (bool porTecla : {true, false}) {
            QTest::mouseClick(importe, Qt::LeftButton, {}, importe->rect().center());
            QApplication::processEvents();
            // The text left by the previous pass is selected so that typing replaces it and both
            // passes start alike.
            importe->selectAll();
            QTest::keyClicks(importe, QStringLiteral("123456789012.5"));
            // Home puts the cursor before the first digit, so the extra 1 lengthens the whole part
            // and not the decimals.
            QTest::keyClick(importe, Qt::Key_Home);
            mensajes.shown.clear();
            QTest::keyClicks(importe, QStringLiteral("1"));
            // Typing the extra digit raises no message; the refusal must come from leaving the
            // box, which is what the two ways of pressing are compared on.
            EXPECT_TRUE(mensajes.shown.isEmpty()) << textos().join('\n').toStdString();
            if (porTecla) {
                // The key goes to the amount box, which has the focus. Qt answers a button's Alt
                // key with an animated click: the button stays down for a moment and acts on
                // release, hence the wait until it is up again.
                QTest::keyClick(importe, tecla[0].key(), tecla[0].keyboardModifiers());
                (void)QTest::qWaitFor([&] { return !aceptar->isDown(); });
            } else {
                QTest::mouseClick(aceptar, Qt::LeftButton, {}, aceptar->rect().center());
            }
            QApplication::processEvents();
            // The second round is for events that the handlers of the first one post, such as a
            // focus change following a message.
            QApplication::processEvents();
            dicho << (porTecla ? QStringLiteral("by its key: ") : QStringLiteral("by a click: ")) + textos().join(QStringLiteral(" / "));
        }
        mira(QStringLiteral("the 107 voucher's Aceptar after a twelfth whole digit"), dicho);
        mira(QStringLiteral("the 107 voucher's Aceptar after \"1,50\""),
             PulsaTrasRechazo(mensajes, det, importe, aceptar, QStringLiteral("1,50")));
        // Checked after the long number and the decimal comma, by key and by click: none of those
        // presses may have stored a voucher.
        EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM TMP_F0731RETDET")).value().toInt(), 0);
        Clic(det, ctl::ret::kCmddetalle_1);
        return det.result();
    };
    QTest::keyClick(w->TxtValor(107), Qt::Key_Return);
    EXPECT_TRUE(dialogos.isEmpty());
    dialogos.clear();
    // A 108 withholding line.
    lineas("06");
    // Box 108 enters its lines in the same window as box 130, so the amount is the withheld one
    // and the accept button is CmdITF_0.
    dialogos << [&](QDialog& linea) {
        EXPECT_EQ(linea.objectName(), QStringLiteral("frmOtrasdet"));
        Escribe(linea, ctl::ret::kMkePeriodo, QStringLiteral("01"));
        mira(QStringLiteral("the 108 line's Aceptar after \"1,50\""),
             PulsaTrasRechazo(mensajes, linea, linea.findChild<ui::TextBox*>(ctl::ret::kTxtMtoRetenido), linea.findChild<QPushButton*>(ctl::ret::kCmdITF_0), QStringLiteral("1,50")));
        EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM TMP_F0731DETRTA")).value().toInt(), 0);
        // The amount still holds the refused text, so the window is hidden without pressing its
        // exit button, and the result is returned by hand.
        linea.hide();
        return int(QDialog::Rejected);
    };
    QTest::keyClick(w->TxtValor(108), Qt::Key_Return);
    EXPECT_TRUE(dialogos.isEmpty());
    dialogos.clear();
    // A part of the 102 breakdown.
    {
        // The breakdown would write into 102, so its text is kept to prove that the refused
        // presses left it alone.
        const QString antes102 = w->TxtValor(102)->text();
        // Built directly, outside the dialog queue. It lives in this block and is destroyed at its
        // end, before the declaration it refers to.
        frmFicta d(*w, w.get());
        ui::TextBox* parte = nullptr;
        // Takes the first text box that can really be typed into, passing over disabled, read-only
        // and hidden ones. isVisibleTo is used because the dialog has not been shown yet.
        for (ui::TextBox* c : d.findChildren<ui::TextBox*>())
            if (!parte && c->isEnabled() && !c->isReadOnly() && c->isVisibleTo(&d))
                parte = c;
        mira(QStringLiteral("the 102 breakdown's Aceptar after \"1,50\""),
             PulsaTrasRechazo(mensajes, d, parte, d.findChild<QPushButton*>(ctl::kCmdGrabar), QStringLiteral("1,50")));
        EXPECT_EQ(w->TxtValor(102)->text(), antes102);
        // Pressed four times by its key and four by a click, each message in a window of its own: told
        // every time.
        MensajesModales modales;
        // The final 4 is the number of presses for each way, so the messages of eight presses come
        // back and each press must have told its refusal once.
        const QStringList cuatro = PulsaTrasRechazo(modales, d, parte, d.findChild<QPushButton*>(ctl::kCmdGrabar), QStringLiteral("1,50"), 4);
        EXPECT_TRUE(UnaVezCadaPulsacion(cuatro)) << cuatro.join(QStringLiteral("; ")).toStdString();
        EXPECT_EQ(w->TxtValor(102)->text(), antes102);
    }
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join('\n').toStdString();
}

} // namespace
