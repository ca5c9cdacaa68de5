/*
 * Drives the payer header window of the withholding registers through its button and combo
 * handlers, then checks the temporary tables, the scripted messages and the focus it leaves. A
 * header is opened from a ListaPagadores, which gives it the box and, for an existing payer, the
 * current row, so the list is built first and outlives it. Lines reach the database as they are
 * added; the header row and the box counter are written on accepting, or on leaving with the
 * changes kept. Several tests fail each statement of an operation in turn to show that a save or
 * an undo is whole or absent.
 */
#include "BaseRegistros.h"

#include "registers/withholding/CabeceraPagador.h"

#include "platform/db/FailureHook.h"
#include "platform/runtime/Strings.h"
#include "registers/withholding/NombresRetencion.h"

#include <memory>
#include <tuple>

namespace {

// Helpers for reaching a given window state through the handlers a user would trigger. In
// cmdDetalle_Click, 0 adds a line, 2 deletes one, 3 accepts and 4 leaves.
class CabeceraPagadorTest : public BaseRegistros {
protected:
    // The line window stand-in: stores one period line of the payer in hand.
    CabeceraPagador::AbreLinea agregaLinea(const QString& monto = QStringLiteral("100.00"))
    {
        // The amount is captured by value because the callback runs later, inside
        // cmdDetalle_Click(0). The fixture is captured too, so the period counter goes on across
        // windows: the first call stores 201201, the second 201202.
        return [this, monto](CabeceraPagador& c) {
            ++lineasAgregadas;
            const QString per = QStringLiteral("2012%1").arg(lineasAgregadas, 2, 10, QLatin1Char('0'));
            ejecuta(QStringLiteral("INSERT INTO TMP_F0731DETRTA VALUES (?,?,?,?,?,'0')"),
                    {c.sCasilla(), c.tipo(), c.numero(), per, monto});
            // The row was inserted straight into the table, so the window must read its lines
            // again before it can count or total the new one.
            c.recargaLineas(c.tipo(), c.numero());
        };
    }
    // Selecting the entry does not stand for the click, so the handler is called by hand. A code
    // the box does not offer gives a negative index and ends this helper only, not the calling
    // test.
    void eligeTipo(CabeceraPagador& c, const QString& codigo)
    {
        ASSERT_GE(c.seleccionaEnCombo(ctl::ret::kCboTipo, codigo, 2), 0) << codigo.toStdString();
        c.CboTipo_Click();
    }
    // A null or invalid value becomes 0 through toInt, so a box with no counter row yet reads the
    // same as one whose counter has not moved.
    int contador(const QString& casilla)
    {
        return escalar(QStringLiteral("SELECT NUM_CORREL FROM TMP_F0735CORREL WHERE casilla=?"), {casilla}).toInt();
    }
    // A new SIN RUC header of box 108 with one line, accepted; its number.
    QString sinRucAceptado(ListaPagadores& lista)
    {
        // The line has to be added before accepting, as a header without lines is refused. The
        // number is read from the window after it closes, which works because closing only marks
        // the object and its texts remain.
        CabeceraPagador c(lista, true, agregaLinea());
        c.Form_Load();
        eligeTipo(c, QStringLiteral("80"));
        c.setTexto(ctl::ret::kTxtNombre_3, QStringLiteral("SIN RUC"));
        c.cmdDetalle_Click(0);
        c.cmdDetalle_Click(3);
        EXPECT_TRUE(c.cerrada);
        return c.texto(ctl::ret::kTxtrucdes);
    }
    // Number of the last period handed out by agregaLinea. Tests whose payer already has lines set
    // it first so that periods do not clash: with 5, the next line is 201206.
    int lineasAgregadas = 0;
};

// The number is offered when the type is chosen, but the counter moves only when the header is
// written. The whole run on box 108 takes the counter 0, 1, 2, 3 and then 5.
TEST_F(CabeceraPagadorTest, GeneratedNumbersFollowTheBoxCounterAndSkipTakenNumbers)
{
    ListaPagadores lista(ctx, QStringLiteral("108"));
    lista.Form_Load();
    {
        CabeceraPagador c(lista, true);
        c.Form_Load();
        eligeTipo(c, QStringLiteral("80"));
        EXPECT_EQ(c.texto(ctl::ret::kTxtrucdes), QStringLiteral("C0000001"));
        EXPECT_FALSE(c.habilitado(ctl::ret::kTxtrucdes));
        // Choosing the type twice must offer the same number; a counter advanced by the choice
        // would give C0000002 here.
        eligeTipo(c, QStringLiteral("80"));
        EXPECT_EQ(c.texto(ctl::ret::kTxtrucdes), QStringLiteral("C0000001")) << "choosing the type only reads";
        // Accepting without lines writes nothing and leaves the counter.
        c.setTexto(ctl::ret::kTxtNombre_3, QStringLiteral("X"));
        c.cmdDetalle_Click(3);
        EXPECT_EQ(ultimo(), QStringLiteral("Debe ingresar al menos un registro"));
        EXPECT_EQ(contador(QStringLiteral("108")), 0);
    }
    EXPECT_EQ(sinRucAceptado(lista), QStringLiteral("C0000001"));
    EXPECT_EQ(contador(QStringLiteral("108")), 1);
    EXPECT_EQ(sinRucAceptado(lista), QStringLiteral("C0000002"));
    // A RUC header consumes a number too.
    {
        CabeceraPagador c(lista, true, agregaLinea());
        c.Form_Load();
        eligeTipo(c, QStringLiteral("06"));
        c.setTexto(ctl::ret::kTxtrucdes, Ruc(QStringLiteral("2010000001")));
        c.setTexto(ctl::ret::kTxtNombre_3, QStringLiteral("ACME"));
        c.cmdDetalle_Click(0);
        c.cmdDetalle_Click(3);
        EXPECT_TRUE(c.cerrada);
    }
    // The RUC header keeps its typed RUC as document number, yet the counter goes from 2 to 3, so
    // the next generated number to try is C0000004.
    EXPECT_EQ(contador(QStringLiteral("108")), 3);
    // An imported header already holds the next number: it is skipped.
    ejecuta(QStringLiteral("INSERT INTO TMP_F0735RETCAB (casilla, tip_doc_ret, num_doc_ret, des_razon, mto_total, fec_donacion, ind_importa) "
                           "VALUES ('108', 80, 'C0000004', 'IMPORTADO', '1.00', '1899-01-01', '1')"));
    // From counter 3 the candidate C0000004 is found taken by the imported row, so C0000005 is
    // used. The counter then stores the number really used, 5, and not merely 3 + 1.
    EXPECT_EQ(sinRucAceptado(lista), QStringLiteral("C0000005"));
    EXPECT_EQ(contador(QStringLiteral("108")), 5);
    // The counter is per box.
    ListaPagadores otra(ctx, QStringLiteral("107"));
    CabeceraPagador c(otra, true);
    c.Form_Load();
    eligeTipo(c, QStringLiteral("80"));
    // Box 107 starts at its own first number although box 108 has reached 5 and holds a C0000001
    // of its own.
    EXPECT_EQ(c.texto(ctl::ret::kTxtrucdes), QStringLiteral("C0000001"));
}

// A read that fails while a number is generated (the counter, or whether a number is taken) gives
// no number, the error shown: never a number a header already holds.
TEST_F(CabeceraPagadorTest, AFailedReadGeneratesNoNumber)
{
    ListaPagadores lista(ctx, QStringLiteral("108"));
    lista.Form_Load();
    ejecuta(QStringLiteral("INSERT INTO TMP_F0735RETCAB (casilla, tip_doc_ret, num_doc_ret, des_razon, mto_total, fec_donacion, ind_importa) "
                           "VALUES ('108', 80, 'C0000001', 'IMPORTADO', '1.00', '1899-01-01', '1')"));
    CabeceraPagador c(lista, true);
    c.Form_Load();
    db::failure::reset();
    eligeTipo(c, QStringLiteral("80"));
    // A clean run measures how many steps choosing the type takes, and the loop then fails each of
    // them once. The imported header holds C0000001, so the right answer is C0000002.
    const long long lecturas = db::failure::counts().steps;
    ASSERT_EQ(c.texto(ctl::ret::kTxtrucdes), QStringLiteral("C0000002"));
    for (long long n = 1; n <= lecturas; ++n) {
        SCOPED_TRACE(n);
        // Emptied so that the number left by the previous round cannot pass for one generated in
        // this round.
        c.setTexto(ctl::ret::kTxtrucdes, QString());
        db::failure::failAt(n);
        eligeTipo(c, QStringLiteral("80"));
        // Failures are switched off before the checks, so that the injected one stays within the
        // choice of type.
        db::failure::reset();
        const QString numero = c.texto(ctl::ret::kTxtrucdes);
        // C0000001 is the value to rule out: it would come from treating a failed look-up as a
        // free number. C0000002 remains acceptable where the failed step did not affect the
        // number.
        EXPECT_TRUE(numero.isEmpty() || numero == QStringLiteral("C0000002")) << numero.toStdString();
    }
}

TEST_F(CabeceraPagadorTest, HeaderChecksInOrderWithTheirFocus)
{
    // One header as typed, and the first complaint expected. The four names follow the indexes of
    // kTxtNombre: 0 and 1 the surnames, 2 the given names, 3 the business name. A null mensaje
    // means the header is accepted and the focus stays untouched.
    struct Caso {
        const char* tipo;
        QString numero;
        const char* nombres[4];
        const char* mensaje;
        const char* foco;
    };
    const QString valido = Ruc(QStringLiteral("2010000001"));
    QString invalido = valido;
    // Changes only the check digit, the eleventh character, so the length check still passes.
    // Adding one modulo 10 gives a different digit in every case, for instance 4 becomes 5 and 9
    // becomes 0.
    invalido[10] = QChar(u'0' + (valido[10].digitValue() + 1) % 10);
    // The rows show that a name of one blank counts as missing, that one surname of the two is
    // enough, and that type 99 needs neither number nor names.
    const Caso casos[] = {
        {"06", ctx.sRucDeclarante, {"", "", "", "X"}, "El RUC es igual al del declarante", "txtrucdes"},
        {"06", QStringLiteral("123"), {"", "", "", "X"}, "La longitud del RUC no es válida", "txtrucdes"},
        {"01", QStringLiteral("123"), {"A", "B", "C", ""}, "La longitud del documento  no es válida", "txtrucdes"},
        {"06", invalido, {"", "", "", "X"}, "El número de RUC no es válido", "txtrucdes"},
        {"06", valido, {"", "", "", " "}, "Debe ingresar la razón social", "txtNombre(3)"},
        {"01", QStringLiteral("12345678"), {"", " ", "C", ""}, "Debe ingresar el apellido paterno o el apellido materno", "txtNombre(0)"},
        {"01", QStringLiteral("12345678"), {"", "B", "", ""}, "Debe ingresar los nombres", "txtNombre(2)"},
        {"01", QStringLiteral("12345678"), {"A", "", "C", ""}, nullptr, nullptr},
        {"99", QString(), {"", "", "", ""}, nullptr, nullptr},
    };
    // Box 359 offers the types of flag 95 (its type row is hidden and set to RUC for a new header).
    ListaPagadores lista(ctx, QStringLiteral("359"));
    for (const Caso& caso : casos) {
        // A new window for each row keeps names and numbers typed for one case out of the next.
        CabeceraPagador c(lista, true);
        c.Form_Load();
        eligeTipo(c, QString::fromLatin1(caso.tipo));
        // The number goes in after the type, because choosing a type can itself write the number
        // field, as type 80 does.
        c.setTexto(ctl::ret::kTxtrucdes, caso.numero);
        for (int i = 0; i < 4; ++i)
            c.setTexto(ctl::ret::kTxtNombre.en(i), QString::fromLatin1(caso.nombres[i]));
        // Messages and focus left by loading and choosing the type are dropped, so what is checked
        // below comes from ValidaCab alone.
        mensajes.shown.clear();
        c.foco.clear();
        EXPECT_EQ(c.ValidaCab(true), caso.mensaje == nullptr) << caso.tipo << " " << caso.numero.toStdString();
        EXPECT_EQ(ultimo(), QString::fromUtf8(caso.mensaje ? caso.mensaje : ""));
        EXPECT_EQ(c.foco, QString::fromLatin1(caso.foco ? caso.foco : ""));
        // Accepted cases show no message, so there is no last element whose title could be read.
        if (caso.mensaje) {
            EXPECT_EQ(mensajes.shown.last().title, QStringLiteral("Casilla 359 - Impuesto retenido sobre Rentas de Segunda categoría"));
        }
    }
    // A capital-gain header without a source.
    ListaPagadores ganancia(ctx, QStringLiteral("355"));
    CabeceraPagador c(ganancia, true);
    c.Form_Load();
    EXPECT_FALSE(c.ValidaCab(true));
    EXPECT_EQ(ultimo(), QStringLiteral("Debe seleccionar la fuente de la renta"));
    EXPECT_EQ(c.foco, ctl::ret::kCboFuente);
}

// For box 350 the type is not chosen by hand: source 02 sets type 80 with a generated number, and
// source 01 sets type 06 with a RUC to be typed.
TEST_F(CabeceraPagadorTest, TheSourceOfACapitalGainChoosesTheDocumentType)
{
    ListaPagadores lista(ctx, QStringLiteral("350"));
    CabeceraPagador c(lista, true);
    c.Form_Load();
    // The type follows from the source, so its combo stays locked; the name fields are hidden
    // until then.
    EXPECT_FALSE(c.habilitado(ctl::ret::kCboTipo));
    EXPECT_FALSE(c.visible(ctl::ret::kFranombres));
    c.seleccionaEnCombo(ctl::ret::kCboFuente, QStringLiteral("02"), 2);
    c.cboFuente_Click();
    EXPECT_EQ(c.codigoTipo(), QStringLiteral("80"));
    EXPECT_EQ(c.texto(ctl::ret::kTxtrucdes), QStringLiteral("C0000001"));
    EXPECT_EQ(c.texto(ctl::ret::kLblFuente), QStringLiteral("Directamente a través de la Bolsa de Valores de Lima"));
    EXPECT_FALSE(c.habilitado(ctl::ret::kFraRazon));
    c.seleccionaEnCombo(ctl::ret::kCboFuente, QStringLiteral("01"), 2);
    c.cboFuente_Click();
    EXPECT_EQ(c.codigoTipo(), QStringLiteral("06"));
    // Going from source 02 to 01 must drop the generated C0000001, which is no RUC; the field is
    // left empty with the focus on it.
    EXPECT_EQ(c.texto(ctl::ret::kTxtrucdes), QString());
    EXPECT_EQ(c.foco, ctl::ret::kTxtrucdes);
}

// Type 99 always carries the number 0 here, so a box can hold one such payer. The stored one is
// written before the list loads.
TEST_F(CabeceraPagadorTest, ASecondConsolidatedPayerIsRepeated)
{
    ListaPagadores lista(ctx, QStringLiteral("108"));
    pagador(QStringLiteral("108"), 99, QStringLiteral("0"), QString(), {{QStringLiteral("201201"), QStringLiteral("5.00")}});
    lista.Form_Load();
    int aperturas = 0;
    // Counts openings instead of adding a line, which shows that the duplicate is refused before
    // the line window opens.
    CabeceraPagador c(lista, true, [&](CabeceraPagador&) { ++aperturas; });
    c.Form_Load();
    eligeTipo(c, QStringLiteral("99"));
    EXPECT_EQ(c.numero(), QStringLiteral("0"));
    c.cmdDetalle_Click(0);
    EXPECT_EQ(aperturas, 0);
    EXPECT_EQ(ultimo(), QStringLiteral("Ya se ingresó este tipo y número de documento"));
}

// The lines of a new header are already in the table before the header exists, so leaving has to
// either remove them or write the header that owns them.
TEST_F(CabeceraPagadorTest, LeavingANewHeaderWithLinesAsksWhetherToKeepIt)
{
    ListaPagadores lista(ctx, QStringLiteral("108"));
    lista.Form_Load();
    {
        // No: its lines go, no header is written and the counter stays.
        CabeceraPagador c(lista, true, agregaLinea());
        c.Form_Load();
        eligeTipo(c, QStringLiteral("80"));
        c.setTexto(ctl::ret::kTxtNombre_3, QStringLiteral("X"));
        c.cmdDetalle_Click(0);
        EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM TMP_F0731DETRTA")).toInt(), 1);
        // The answer is queued before the click because the question is asked and answered inside
        // the handler.
        mensajes.queue(rt::MsgAnswer::No);
        c.cmdDetalle_Click(4);
        EXPECT_TRUE(c.cerrada);
        EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM TMP_F0731DETRTA")).toInt(), 0);
        EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM TMP_F0735RETCAB")).toInt(), 0);
        EXPECT_EQ(contador(QStringLiteral("108")), 0);
    }
    {
        // Yes: written with the message, the counter moves.
        CabeceraPagador c(lista, true, agregaLinea(QStringLiteral("250.50")));
        c.Form_Load();
        eligeTipo(c, QStringLiteral("80"));
        // The number offered to the header just discarded is offered again, since the counter
        // never moved.
        EXPECT_EQ(c.texto(ctl::ret::kTxtrucdes), QStringLiteral("C0000001"));
        c.setTexto(ctl::ret::kTxtNombre_3, QStringLiteral("X"));
        c.cmdDetalle_Click(0);
        mensajes.queue(rt::MsgAnswer::Yes);
        c.cmdDetalle_Click(4);
        EXPECT_TRUE(c.cerrada);
        EXPECT_TRUE(mostro(QStringLiteral("La información fue grabada satisfactoriamente. ")));
        EXPECT_EQ(filas(QStringLiteral("SELECT tip_doc_ret, num_doc_ret, des_razon, mto_total, fec_donacion, ind_importa FROM TMP_F0735RETCAB")),
                  QStringList{QStringLiteral("80|C0000001|X|250.50|01/01/1899|0")});
        EXPECT_EQ(contador(QStringLiteral("108")), 1);
        // The list shows the box total in whole units, 250.50 as 251, while the stored header
        // keeps the cents.
        EXPECT_EQ(lista.texto(ctl::ret::kLblTotal_Retencion), QStringLiteral("251"));
        // The count keeps the form the list gives it when it loads.
        EXPECT_EQ(lista.texto(ctl::ret::kLblCtd_Retenciones), QStringLiteral("Cantidad de registros: 1"));
    }
}

// Removing the last line does not remove the header: that waits for the exit question, where No
// keeps the window open and Yes deletes the row.
TEST_F(CabeceraPagadorTest, LeavingAnExistingHeaderWithoutLinesDeletesItOnlyWhenConfirmed)
{
    const QString ruc = Ruc(QStringLiteral("2010000001"));
    pagador(QStringLiteral("130"), 6, ruc, QStringLiteral("ACME"), {{QStringLiteral("201201"), QStringLiteral("7.00")}});
    ListaPagadores lista(ctx, QStringLiteral("130"));
    lista.Form_Load();
    CabeceraPagador c(lista, false);
    c.Form_Load();
    EXPECT_EQ(c.texto(ctl::ret::kTxtrucdes), ruc);
    EXPECT_EQ(c.texto(ctl::ret::kTxtNombre_3), QStringLiteral("ACME"));
    EXPECT_FALSE(c.habilitado(ctl::ret::kTxtrucdes));
    EXPECT_EQ(c.lineas().size(), 1);
    mensajes.queue(rt::MsgAnswer::Yes);
    c.cmdDetalle_Click(2);
    EXPECT_EQ(c.lineas().size(), 0);
    // This caption has a space before the colon, unlike the count shown by the list.
    EXPECT_EQ(c.texto(ctl::ret::kLblnumcom), QStringLiteral("Cantidad de registros : 0"));
    mensajes.queue(rt::MsgAnswer::No);
    c.cmdDetalle_Click(4);
    EXPECT_FALSE(c.cerrada);
    EXPECT_EQ(ultimo(), QStringLiteral("No ha ingresado detalle de la casilla, Si sale se borrará este registro. ¿Esta seguro?"));
    mensajes.queue(rt::MsgAnswer::Yes);
    c.cmdDetalle_Click(4);
    EXPECT_TRUE(c.cerrada);
    EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM TMP_F0735RETCAB")).toInt(), 0);
}

TEST_F(CabeceraPagadorTest, SalirAppliesTheTotalTestBeforeSavingAChangedHeader)
{
    const QString ruc = Ruc(QStringLiteral("2010000001"));
    // A hundred lines of the widest amount a line takes fill the header's twelve whole digits.
    QList<QPair<QString, QString>> lineas;
    // The periods run from 200000 to 200099. They need only be distinct, and they stay clear of
    // the 201206 added later.
    for (int i = 0; i < 100; ++i)
        lineas.append({QString::number(200000 + i), QStringLiteral("9999999999.99")});
    pagador(QStringLiteral("111"), 6, ruc, QStringLiteral("ACME"), lineas);
    ListaPagadores lista(ctx, QStringLiteral("111"));
    lista.Form_Load();
    lineasAgregadas = 5;
    // Kept as stored by the helper, to show afterwards that the refused exit did not touch the
    // row.
    const QString antes = escalar(QStringLiteral("SELECT mto_total FROM TMP_F0735RETCAB")).toString();
    CabeceraPagador c(lista, false, agregaLinea(QStringLiteral("9999999999.99")));
    c.Form_Load();
    // The sum was 100 x 9999999999.99 = 999999999999.00, and one more line makes it
    // 1009999999998.99.
    c.cmdDetalle_Click(0); // one more line: 13 integer digits
    c.cmdDetalle_Click(4);
    EXPECT_FALSE(c.cerrada);
    EXPECT_EQ(ultimo(), QStringLiteral("La suma total es demasiado grande"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT mto_total FROM TMP_F0735RETCAB")).toString(), antes);
    // Every line has the same amount, so deleting whichever is current brings the sum back to
    // 999999999999.00, which fits.
    c.setPosicionLinea(1);
    mensajes.queue(rt::MsgAnswer::Yes);
    c.cmdDetalle_Click(2);
    c.cmdDetalle_Click(4);
    EXPECT_TRUE(c.cerrada);
    EXPECT_EQ(escalar(QStringLiteral("SELECT mto_total FROM TMP_F0735RETCAB")).toString(), QStringLiteral("999999999999.00"));
}

TEST_F(CabeceraPagadorTest, AFailingHeaderSaveKeepsTheWindowAndWhatWasTyped)
{
    ListaPagadores lista(ctx, QStringLiteral("108"));
    lista.Form_Load();
    // A new SIN RUC header with one line, accepted with the nth statement failing (0: none);
    // sentencias: the statements Aceptar ran.
    long long sentencias = 0;
    // Empties headers, lines and counter first so that every run starts alike and meets the same
    // statements in the same order; otherwise the nth statement would differ between runs.
    auto acepta = [&](long long n) {
        ejecuta(QStringLiteral("DELETE FROM TMP_F0735RETCAB"));
        ejecuta(QStringLiteral("DELETE FROM TMP_F0731DETRTA"));
        ejecuta(QStringLiteral("DELETE FROM TMP_F0735CORREL"));
        lineasAgregadas = 0;
        // Held by pointer because the window is returned to the caller, which inspects its state
        // after Aceptar.
        auto c = std::make_unique<CabeceraPagador>(lista, true, agregaLinea());
        c->Form_Load();
        eligeTipo(*c, QStringLiteral("80"));
        c->setTexto(ctl::ret::kTxtNombre_3, QStringLiteral("X"));
        c->cmdDetalle_Click(0);
        mensajes.shown.clear();
        // Armed just before Aceptar, so loading the window and adding the line are not affected.
        // The count is read before reset.
        db::failure::failAt(n);
        c->cmdDetalle_Click(3);
        sentencias = db::failure::counts().steps;
        db::failure::reset();
        return c;
    };
    const QString guardada = QStringLiteral("80|C0000001|X|100.00");
    auto cabeceras = [this] { return filas(QStringLiteral("SELECT tip_doc_ret, num_doc_ret, des_razon, mto_total FROM TMP_F0735RETCAB")); };
    EXPECT_TRUE(acepta(0)->cerrada);
    // Copied because each later run of acepta overwrites sentencias, and the loop needs the length
    // of the clean run.
    const long long total = sentencias;
    // Without a minimum, a count of zero would let the loop below pass without testing a single
    // failure.
    ASSERT_GT(total, 5);
    ASSERT_EQ(cabeceras(), QStringList{guardada});

    // The key taken meanwhile: the database's text, nothing saved, the window open as typed.
    ejecuta(QStringLiteral("CREATE TRIGGER otro BEFORE INSERT ON TMP_F0735RETCAB BEGIN "
                           "INSERT INTO TMP_F0735RETCAB SELECT NEW.casilla, NEW.tip_doc_ret, NEW.num_doc_ret, 'OTRO', NULL, NULL, NULL, "
                           "'1.00', NEW.fec_donacion, '0'; END"));
    // The trigger writes a row with the same key just before the header's own insert, which then
    // collides. The trigger's row is undone along with the failed insert, hence no headers at all
    // afterwards.
    auto c = acepta(0);
    // Dropped at once, or each later run of acepta would collide as well.
    ejecuta(QStringLiteral("DROP TRIGGER otro"));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Registro ya existe lo ingresaron en ese momento")});
    EXPECT_FALSE(c->cerrada);
    EXPECT_EQ(c->texto(ctl::ret::kTxtrucdes), QStringLiteral("C0000001"));
    EXPECT_EQ(c->texto(ctl::ret::kTxtNombre_3), QStringLiteral("X"));
    EXPECT_EQ(cabeceras(), QStringList());
    EXPECT_EQ(contador(QStringLiteral("108")), 0);
    EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM TMP_F0731DETRTA")).toInt(), 1);

    // Any statement of Aceptar failing: either the header is saved whole and the window closes, or
    // nothing is saved, nothing is reported as saved and the window stays as typed.
    for (long long n = 1; n <= total; ++n) {
        auto v = acepta(n);
        const bool grabada = mostro(QStringLiteral("La información fue grabada satisfactoriamente. "));
        if (v->cerrada) {
            EXPECT_TRUE(grabada) << n;
            EXPECT_EQ(cabeceras(), QStringList{guardada}) << n;
            EXPECT_EQ(contador(QStringLiteral("108")), 1) << n;
        } else {
            EXPECT_FALSE(grabada) << n;
            EXPECT_FALSE(textos().isEmpty()) << n;
            EXPECT_EQ(cabeceras(), QStringList()) << n;
            EXPECT_EQ(contador(QStringLiteral("108")), 0) << n;
            EXPECT_EQ(v->texto(ctl::ret::kTxtrucdes), QStringLiteral("C0000001")) << n;
            EXPECT_EQ(v->texto(ctl::ret::kTxtNombre_3), QStringLiteral("X")) << n;
        }
        // The line was stored before Aceptar began, so it must survive both outcomes; losing it
        // would leave the open window showing a line that no longer exists.
        EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM TMP_F0731DETRTA")).toInt(), 1) << n;
    }

    // Salir of a changed existing header whose update fails: the window stays open.
    ejecuta(QStringLiteral("DELETE FROM TMP_F0735RETCAB"));
    ejecuta(QStringLiteral("DELETE FROM TMP_F0731DETRTA"));
    pagador(QStringLiteral("108"), 6, Ruc(QStringLiteral("2010000001")), QStringLiteral("ACME"), {{QStringLiteral("201201"), QStringLiteral("7.00")}});
    lista.Form_Load();
    // The next line gets period 201206, away from the existing 201201.
    lineasAgregadas = 5;
    CabeceraPagador existente(lista, false, agregaLinea(QStringLiteral("3.00")));
    existente.Form_Load();
    existente.cmdDetalle_Click(0);
    // Makes every update of the header table fail, while reads and the line already added are
    // unaffected.
    ejecuta(QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON TMP_F0735RETCAB BEGIN SELECT RAISE(ABORT, 'bloqueado'); END"));
    mensajes.shown.clear();
    existente.cmdDetalle_Click(4);
    ejecuta(QStringLiteral("DROP TRIGGER falla"));
    EXPECT_FALSE(existente.cerrada);
    // value(0) gives an empty request when nothing was shown, so a missing message fails the check
    // instead of reading past the list.
    EXPECT_EQ(mensajes.shown.value(0).title, QStringLiteral("Mensaje"));
    // Still the 7 written by the helper; a save with the added 3.00 would have stored a total of
    // ten.
    EXPECT_EQ(escalar(QStringLiteral("SELECT mto_total FROM TMP_F0735RETCAB")).toString(), QStringLiteral("7"));
}

// No to keeping the changes of a payer whose lines give no total puts its lines back in one step: with any
// statement of Salir failing, either the lines are as the window found them and the window closes, or
// they stay as the line window left them, the failure told, and the window stays open.
TEST_F(CabeceraPagadorTest, PuttingAPayersLinesBackOnNoIsWholeOrNothing)
{
    const QString ruc = Ruc(QStringLiteral("2010000001"));
    auto lineas = [this] { return filas(QStringLiteral("SELECT per_tri, mto_retenido, ind_importa FROM TMP_F0731DETRTA ORDER BY per_tri")); };
    const QStringList comoEstaban{QStringLiteral("201201|-5.00|0"), QStringLiteral("201202|10.00|0")};
    QStringList conLaNueva = comoEstaban;
    conLaNueva << QStringLiteral("201203|100.00|0");
    long long sentencias = 0;
    // Rebuilds the payer, adds a line, leaves answering No with the nth statement failing, and
    // returns whether the window closed. The tables stay as the exit left them, for the caller to
    // check.
    auto sale = [&](long long n) {
        ejecuta(QStringLiteral("DELETE FROM TMP_F0735RETCAB"));
        ejecuta(QStringLiteral("DELETE FROM TMP_F0731DETRTA"));
        pagador(QStringLiteral("108"), 6, ruc, QStringLiteral("ACME"), {{QStringLiteral("201201"), QStringLiteral("-5.00")}, {QStringLiteral("201202"), QStringLiteral("10.00")}});
        // The payer has 201201 and 201202, so the new line becomes 201203 and sorts last, as
        // conLaNueva expects.
        lineasAgregadas = 2;
        ListaPagadores lista(ctx, QStringLiteral("108"));
        lista.Form_Load();
        CabeceraPagador c(lista, false, agregaLinea());
        c.Form_Load();
        c.cmdDetalle_Click(0);
        EXPECT_EQ(lineas(), conLaNueva);
        // An answer left by a run that failed before its question is not taken for this one's.
        while (mensajes.pending() > 0)
            (void)mensajes.show({});
        mensajes.shown.clear();
        mensajes.queue(rt::MsgAnswer::No);
        db::failure::failAt(n);
        c.cmdDetalle_Click(4);
        sentencias = db::failure::counts().steps;
        db::failure::reset();
        return c.cerrada;
    };
    // With no failure, No closes the window and takes out only the added line.
    EXPECT_TRUE(sale(0));
    EXPECT_EQ(lineas(), comoEstaban);
    EXPECT_EQ(filas(QStringLiteral("SELECT des_razon, mto_total FROM TMP_F0735RETCAB")), QStringList{QStringLiteral("ACME|5")});
    const long long total = sentencias;
    ASSERT_GT(total, 3);
    int abiertas = 0;
    for (long long n = 1; n <= total; ++n) {
        if (sale(n)) {
            EXPECT_EQ(lineas(), comoEstaban) << n;
        } else {
            ++abiertas;
            EXPECT_EQ(lineas(), conLaNueva) << n;
            EXPECT_FALSE(textos().isEmpty()) << n; // the failure told
        }
        // Answering No never rewrites the header, so its total remains -5.00 + 10.00 = 5 whether
        // or not the lines could be restored.
        EXPECT_EQ(filas(QStringLiteral("SELECT des_razon, mto_total FROM TMP_F0735RETCAB")), QStringList{QStringLiteral("ACME|5")}) << n;
    }
    // The reads before the question and the statements that put the lines back (the delete, each insert)
    // each kept the window open.
    EXPECT_GE(abiertas, 5);
}

TEST_F(CabeceraPagadorTest, CreditNotesShowInParenthesesAndANegativeBoxTotalShowsZero)
{
    // The grid's amount column reads each line by its column's rule: a credit note (type 7) in parentheses,
    // an amount the rule refuses exactly as stored, never as another number.
    struct Caso {
        const char* casilla;
        QVariant tipo;
        const char* guardado;
        const char* mostrado;
    };
    // The sign is accepted for type 7 only, where the parentheses replace it. The last row has
    // eleven whole digits, one more than the widest line amount, so it is shown without
    // separators.
    const Caso casos[] = {
        {"107", 1, "1234.5", "1,234.50"},
        {"107", 7, "-250.00", "(250.00)"},
        {"107", 1, "-5.00", "-5.00"},
        {"107", 1, "abc", "abc"},
        {"108", {}, "2500", "2,500.00"},
        {"108", {}, "-5.00", "-5.00"},
        {"108", {}, "12345678901.00", "12345678901.00"},
    };
    for (const Caso& caso : casos) {
        ListaPagadores deCasilla(ctx, QString::fromLatin1(caso.casilla));
        deCasilla.Form_Load();
        // The window is not loaded: the column's rule depends on the list's box, 107 or 108, and
        // on the type passed in.
        CabeceraPagador cabecera(deCasilla, true);
        EXPECT_EQ(cabecera.TextoMontoLinea(QString::fromLatin1(caso.guardado), caso.tipo), QString::fromLatin1(caso.mostrado))
            << caso.casilla << " " << caso.guardado;
    }
    ejecuta(QStringLiteral("INSERT INTO TMP_F0735RETCAB (casilla, tip_doc_ret, num_doc_ret, mto_total, fec_donacion, ind_importa) "
                           "VALUES ('107', 80, 'C0000001', '-250.00', '1899-01-01', '0')"));
    ListaPagadores lista(ctx, QStringLiteral("107"));
    lista.Form_Load();
    CabeceraPagador c(lista, false);
    c.Form_Load();
    c.SumaTotal();
    // The only header of the box totals -250.00, yet the list's label shows 0 and not a negative
    // amount.
    EXPECT_EQ(lista.texto(ctl::ret::kLblTotal_Retencion), QStringLiteral("0"));
}

// Box, type and number are the same in both rows, so the source must take part in every total,
// save and deletion; leaving it out would mix 300.00 with 250.00.
TEST_F(CabeceraPagadorTest, APayerUnderTwoSourcesKeepsEachSourcesTotalAndDeletion)
{
    // As an import leaves them: the same payer in box 350 under sources 01 and 02.
    const QString ruc = Ruc(QStringLiteral("2010000001"));
    for (const auto& [fuente, per, monto] : {std::tuple{"01", "201201", "300.00"}, std::tuple{"02", "201202", "250.00"}}) {
        ejecuta(QStringLiteral("INSERT INTO TMPF0741RETCAB (casilla, fuente, tip_doc_ret, num_doc_ret, des_razon, mto_total, ind_importa) "
                               "VALUES ('350', ?, 6, ?, 'ACME', ?, '1')"),
                {QString::fromLatin1(fuente), ruc, QString::fromLatin1(monto)});
        ejecuta(QStringLiteral("INSERT INTO TMPF0741DETRTA (casilla, fuente, tip_doc_ret, num_RUC, per_tri, mto_retenido, ind_importa) "
                               "VALUES ('350', ?, 6, ?, ?, ?, '1')"),
                {QString::fromLatin1(fuente), ruc, QString::fromLatin1(per), QString::fromLatin1(monto)});
    }
    ListaPagadores lista(ctx, QStringLiteral("350"));
    lista.Form_Load();
    ASSERT_EQ(lista.cantidadFilas(), 2);
    // Leaves the list positioned on the row of the given source, which the next window or deletion
    // then works on. It returns void because FAIL requires that.
    auto fila = [&lista](const char* fuente) {
        for (int i = 0; i < lista.cantidadFilas(); ++i) {
            lista.setPosicion(i);
            if (lista.valorActual(QStringLiteral("fuente")).toString() == QLatin1String(fuente))
                return;
        }
        FAIL() << fuente;
    };
    auto cabeceras = [this] { return filas(QStringLiteral("SELECT fuente, mto_total FROM TMPF0741RETCAB ORDER BY fuente")); };
    auto lineas = [this] { return filas(QStringLiteral("SELECT fuente, mto_retenido FROM TMPF0741DETRTA ORDER BY fuente")); };

    // The header of source 01 totals its own line, and Aceptar stores that total.
    fila("01");
    {
        CabeceraPagador c(lista, false);
        c.Form_Load();
        ASSERT_EQ(c.codigoFuente(), QStringLiteral("01"));
        // Only the line of source 01 is summed; adding up the payer regardless of source would
        // give 550.
        EXPECT_EQ(*c.SumaMontoDet(), QStringLiteral("300"));
        c.cmdDetalle_Click(3);
        EXPECT_TRUE(c.cerrada);
    }
    EXPECT_EQ(cabeceras(), (QStringList{QStringLiteral("01|300.00"), QStringLiteral("02|250.00")}));
    // The box total still covers both sources: 300.00 + 250.00.
    EXPECT_EQ(lista.texto(ctl::ret::kLblTotal_Retencion), QStringLiteral("550"));

    // Deleting the payer of source 02 leaves source 01's header and line.
    lista.Get_RET();
    // The row is looked up again after the list is reloaded, as the earlier position need not hold
    // any more.
    fila("02");
    mensajes.queue(rt::MsgAnswer::Yes);
    lista.CmdDividendos_Click(2);
    EXPECT_EQ(cabeceras(), QStringList{QStringLiteral("01|300.00")});
    EXPECT_EQ(lineas(), QStringList{QStringLiteral("01|300.00")});
    // The label is brought up to date by the deletion itself, from 550 down to 300.
    EXPECT_EQ(lista.texto(ctl::ret::kLblTotal_Retencion), QStringLiteral("300"));
}

} // namespace
