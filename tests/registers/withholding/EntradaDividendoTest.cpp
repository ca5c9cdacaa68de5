/*
 * Drives the dividend entry window through its handlers, without a screen, and checks what it
 * leaves behind: field texts, focus, recorded messages and the rows of TMP_F0724DIVID. A window is
 * loaded first, then filled by setting texts and calling the handler that would follow, then
 * accepted with CmdRetenciones_Click(0), which validates, looks for a duplicate and writes.
 * Messages and rows outlive a window, so several tests clear them before the step they want to
 * judge. Failures are provoked with a trigger, an absent row or the database failure hook.
 */
#include "BaseRegistros.h"

#include "registers/withholding/EntradaDividendo.h"
#include "registers/withholding/NombresRetencion.h"

#include "platform/db/FailureHook.h"

#include <tuple>

namespace {

class EntradaDividendoTest : public BaseRegistros {
protected:
    // The callback captures the fixture and not the window, so it stays valid when the window is
    // returned by value. Form_Load has to run before a test touches the fields.
    EntradaDividendo nueva()
    {
        EntradaDividendo e(ctx, ModoEntrada::Nuevo, {}, [this] { ++refrescos; });
        e.Form_Load();
        return e;
    }
    // Fills a complete entry. The change handler is called last because it works out the
    // withholding from the dividend text: 1000 leaves 41 in TxtMontoRetenido. A test that wants
    // another withholding must set it after this call.
    void llena(EntradaDividendo& e, const QString& ruc, const QString& fecha, const QString& dividendo)
    {
        e.setTexto(ctl::ret::kTxtNumRUC, ruc);
        e.setTexto(ctl::ret::kTxtEntidad, QStringLiteral("EMPRESA SA"));
        e.setTexto(ctl::ret::kMskFec_Retencion, fecha);
        e.setTexto(ctl::ret::kTxtMontoDistribuido, dividendo);
        e.TxtMontoDistribuido_Change();
    }
    // Counts the refresh callbacks of the windows made with one. GoogleTest builds a new fixture
    // for each test, so the count starts at 0: a stored dividend brings it to 1 and a failed write
    // leaves it alone.
    int refrescos = 0;
};

TEST_F(EntradaDividendoTest, TheWithholdingIsProposedFromTheDividendRate)
{
    EntradaDividendo e = nueva();
    // 41 on 1,000 is a rate of 4.1 percent, so 12 gives 0.492, which is proposed as the whole
    // amount 0. The three texts go through the same window, so the last one also shows that
    // emptying the dividend clears an earlier proposal instead of leaving 0.
    for (auto [dividendo, retencion] : {std::pair{"1,000", "41"}, std::pair{"12", "0"}, std::pair{"", ""}}) {
        e.setTexto(ctl::ret::kTxtMontoDistribuido, QString::fromLatin1(dividendo));
        e.TxtMontoDistribuido_Change();
        EXPECT_EQ(e.texto(ctl::ret::kTxtMontoRetenido), QString::fromLatin1(retencion)) << dividendo;
    }
}

TEST_F(EntradaDividendoTest, AmountsLoseTheirSeparatorsOnEntryAndRegainThemOnLeaving)
{
    // One row is a round trip of an amount box: the text before, the text once the box has the
    // focus, and the text after leaving it. The two boxes differ on zero: entering the dividend
    // turns 0 into 0.00, while the withholding stays 0.
    struct Caso {
        ctl::Nombre campo;
        const char* texto;
        const char* alEntrar;
        const char* alSalir;
    };
    // The dividend is passed through FormatoMonto once; only the withholding is masked once more.
    const Caso casos[] = {
        {ctl::ret::kTxtMontoDistribuido, "1,234,567", "1234567", "1,234,567"},
        {ctl::ret::kTxtMontoDistribuido, "0", "0.00", "0"},
        {ctl::ret::kTxtMontoDistribuido, "", "", ""},
        {ctl::ret::kTxtMontoRetenido, "1,234", "1234", "1,234"},
        {ctl::ret::kTxtMontoRetenido, "0", "0", "0"},
        {ctl::ret::kTxtMontoRetenido, "", "", ""},
    };
    for (const Caso& caso : casos) {
        // A new window for each row keeps the text and length limit left by the row before out of
        // the result.
        EntradaDividendo e = nueva();
        const ctl::Nombre campo = caso.campo;
        e.setTexto(campo, QString::fromLatin1(caso.texto));
        e.Monto_GotFocus(campo);
        EXPECT_EQ(e.texto(campo), QString::fromLatin1(caso.alEntrar)) << caso.campo.texto().toStdString() << " " << caso.texto;
        // Twelve characters hold twelve bare digits. On leaving, the limit grows to 15, which
        // leaves room for the three separators of 123,456,789,012.
        EXPECT_EQ(e.maxLength(campo), 12);
        e.Monto_LostFocus(campo);
        EXPECT_EQ(e.texto(campo), QString::fromLatin1(caso.alSalir)) << caso.campo.texto().toStdString() << " " << caso.texto;
        EXPECT_EQ(e.maxLength(campo), 15);
    }
}

// However an amount box is left, a comma that is no thousands separator is refused aloud, the text
// kept as typed and the focus back in the box; Aceptar stores nothing larger.
TEST_F(EntradaDividendoTest, ADecimalCommaIsRefusedOnLeavingAndOnAccepting)
{
    for (const ctl::Nombre campo : {ctl::ret::kTxtMontoDistribuido, ctl::ret::kTxtMontoRetenido}) {
        EntradaDividendo e = nueva();
        // The entry is valid until the loop spoils one amount box, so a refusal can come from that
        // box alone.
        llena(e, Ruc(QStringLiteral("2010000003")), QStringLiteral("31/12/2012"), QStringLiteral("1000"));
        // Two digits follow the comma, so it cannot separate thousands. Dropping it would turn
        // 82,50 into 8250, a hundred times the amount meant.
        e.setTexto(campo, QStringLiteral("82,50"));
        mensajes.shown.clear();
        e.Monto_LostFocus(campo);
        EXPECT_TRUE(mostro(QStringLiteral("Registre sólo montos enteros"))) << campo.texto().toStdString();
        EXPECT_EQ(e.texto(campo), QStringLiteral("82,50"));
        EXPECT_EQ(e.foco, campo.texto());
        // Cleared so that the next message must come from Valida_Datos and not from leaving the
        // box.
        mensajes.shown.clear();
        EXPECT_FALSE(e.Valida_Datos());
        EXPECT_TRUE(mostro(QStringLiteral("Registre sólo montos enteros"))) << campo.texto().toStdString();
        EXPECT_EQ(e.foco, campo.texto());
    }
}

TEST_F(EntradaDividendoTest, DividendChecksInOrder)
{
    const QString ruc = Ruc(QStringLiteral("2010000001"));
    QString malo = ruc;
    // Moves the eleventh digit, the check digit, to the next one, with 9 wrapping to 0. Length and
    // prefix stay right, so only the check digit can be at fault.
    malo[10] = QChar(u'0' + (ruc[10].digitValue() + 1) % 10);
    struct Caso {
        QString ruc;
        const char* fecha;
        const char* dividendo;
        const char* retencion;
        const char* mensaje;
        const char* foco;
        // Rows that say nothing about the name get a valid one. Only the row that tests the name
        // overrides it, with two blanks, which count as no name.
        const char* entidad = "EMPRESA SA";
    };
    // Where a row has several faults, the message expected is that of the check that runs first:
    // the row with the blank name also has a date in 2011 and a dividend of 0, yet the name is
    // reported. The dates 31/12/2011 and 01/01/2013 lie one day outside 2012, and 31/12/2012 is
    // still accepted. An empty withholding is refused, but a typed 0 is a valid answer.
    const Caso casos[] = {
        {QString(), "10/05/2012", "100", "4", "Debe registrar el número de RUC", "TxtNumRUC"},
        {Ruc(QStringLiteral("1010000001")), "10/05/2012", "100", "4", "El número de RUC no aplica a la Distribución de dividendos", "TxtNumRUC"},
        {QStringLiteral("2010"), "10/05/2012", "100", "4", "Verifique la longitud del número de RUC", "TxtNumRUC"},
        {malo, "10/05/2012", "100", "4", "El número de RUC es inválido", "TxtNumRUC"},
        {ruc, "31/12/2011", "0", "4", "Debe registrar la razón social", "TxtEntidad", "  "},
        {ruc, "31/12/2011", "100", "4", "La Fecha de Pago del Dividendo no es válida", "MskFec_Retencion"},
        {ruc, "01/01/2013", "100", "4", "La Fecha de Pago del Dividendo no es válida", "MskFec_Retencion"},
        {ruc, "__/__/____", "100", "4", "La Fecha de Pago del Dividendo no es válida", "MskFec_Retencion"},
        {ruc, "31/12/2012", "0", "4", "Debe registrar el Dividendo Percibido", "TxtMontoDistribuido"},
        {ruc, "31/12/2012", "100", "", "Debe registrar la retención", "TxtMontoRetenido"},
        {ruc, "31/12/2012", "100", "0", nullptr, nullptr},
    };
    for (const Caso& caso : casos) {
        EntradaDividendo e = nueva();
        llena(e, caso.ruc, QString::fromLatin1(caso.fecha), QString::fromLatin1(caso.dividendo));
        e.setTexto(ctl::ret::kTxtEntidad, QString::fromLatin1(caso.entidad));
        // Set after llena, whose change handler has just proposed a withholding; for a dividend of
        // 100 that is 4. In the other order the proposal would overwrite the row's value, and the
        // empty withholding could not be tested.
        e.setTexto(ctl::ret::kTxtMontoRetenido, QString::fromLatin1(caso.retencion));
        mensajes.shown.clear();
        EXPECT_EQ(e.Valida_Datos(), caso.mensaje == nullptr) << caso.mensaje;
        // A valid row expects an empty text here, meaning that nothing was shown since the
        // clearing above.
        EXPECT_EQ(ultimo(), QString::fromUtf8(caso.mensaje ? caso.mensaje : ""));
        EXPECT_EQ(e.foco, QString::fromLatin1(caso.foco ? caso.foco : ""));
    }
    // A modification checks the name first, then the amounts.
    for (auto [entidad, dividendo, mensaje, foco] :
         {std::tuple{"", "100", "Debe registrar la razón social", "TxtEntidad"},
          std::tuple{"EMPRESA SA", "0", "Debe registrar el Dividendo Percibido", "TxtMontoDistribuido"}}) {
        EntradaDividendo m(ctx, ModoEntrada::Modifica, {ruc, QString::fromLatin1(entidad), QDate(2012, 5, 10), QString::fromLatin1(dividendo), QStringLiteral("4")}, {});
        m.Form_Load();
        mensajes.shown.clear();
        EXPECT_FALSE(m.Valida_Datos()) << mensaje;
        EXPECT_EQ(ultimo(), QString::fromUtf8(mensaje));
        EXPECT_EQ(m.foco, QString::fromLatin1(foco));
    }
    // 31/12/2012 only once that day has come.
    ctx.hoy = QDate(2012, 12, 30);
    EntradaDividendo e = nueva();
    // The table above accepts this date with the same RUC, name and dividend, so the refusal comes
    // from the current day in ctx.hoy being 30/12/2012.
    llena(e, ruc, QStringLiteral("31/12/2012"), QStringLiteral("100"));
    EXPECT_FALSE(e.Valida_Datos());
}

TEST_F(EntradaDividendoTest, SavingRefusingADuplicateAndModifying)
{
    const QString ruc = Ruc(QStringLiteral("2010000001"));
    EntradaDividendo e = nueva();
    llena(e, ruc, QStringLiteral("10/05/2012"), QStringLiteral("1000"));
    // Index 0 is Aceptar. After storing a new dividend the window stays open, empties its fields
    // for the next one and returns the focus to the RUC.
    e.CmdRetenciones_Click(0);
    EXPECT_EQ(refrescos, 1);
    EXPECT_FALSE(e.cerrada);
    EXPECT_EQ(e.texto(ctl::ret::kMskFec_Retencion), QStringLiteral("__/__/____"));
    EXPECT_EQ(e.foco, ctl::ret::kTxtNumRUC);
    // Same RUC and date with another dividend. It is still a duplicate, so the amount takes no
    // part in the comparison, and the refused text stays in the box.
    llena(e, ruc, QStringLiteral("10/05/2012"), QStringLiteral("5"));
    e.CmdRetenciones_Click(0);
    EXPECT_EQ(ultimo(), QStringLiteral("Datos ya fueron ingresados. "));
    EXPECT_EQ(e.texto(ctl::ret::kTxtMontoDistribuido), QStringLiteral("5"));
    // The stored row must still be the first one, 1000 with 41: the refused entry of 5 neither
    // replaced it nor was added to it.
    EXPECT_EQ(filas(QStringLiteral("SELECT num_RUC, des_entpagadora, fec_retenida, mto_distribuido, mto_retenido FROM TMP_F0724DIVID")),
              QStringList{QStringLiteral("%1|EMPRESA SA|10/05/2012|1000|41").arg(ruc)});

    // Modifying shows the stored withholding and keeps RUC and date.
    EntradaDividendo m(ctx, ModoEntrada::Modifica,
                       {ruc, QStringLiteral("EMPRESA SA"), QDate(2012, 5, 10), QStringLiteral("1000"), QStringLiteral("30")}, {});
    m.Form_Load();
    // The rate would propose 41 for 1000, so 30 shows that loading a record keeps its withholding
    // instead of working it out again.
    EXPECT_EQ(m.texto(ctl::ret::kTxtMontoRetenido), QStringLiteral("30"));
    EXPECT_FALSE(m.habilitado(ctl::ret::kTxtNumRUC));
    m.setTexto(ctl::ret::kTxtEntidad, QStringLiteral("OTRA"));
    m.CmdRetenciones_Click(0);
    // Unlike a new entry, a modification closes its window once it is stored.
    EXPECT_TRUE(m.cerrada);
    // The table held 41 before this save. Finding 30 shows that the window writes the values it
    // holds, and not just the name that was edited.
    EXPECT_EQ(filas(QStringLiteral("SELECT des_entpagadora, mto_retenido FROM TMP_F0724DIVID")), QStringList{QStringLiteral("OTRA|30")});
}

TEST_F(EntradaDividendoTest, ADatabaseFailureKeepsTheTypedDividend)
{
    const QString ruc = Ruc(QStringLiteral("2010000001"));
    // The same RUC and date written meanwhile by another user: the write fails as 3022.
    ejecuta(QStringLiteral("CREATE TRIGGER otro BEFORE INSERT ON TMP_F0724DIVID BEGIN "
                           "INSERT INTO TMP_F0724DIVID SELECT NEW.num_RUC, 'OTRA', NEW.fec_retenida, '1', '0'; END"));
    // The trigger acts during the insert itself, so the duplicate check made before it still finds
    // an empty table. The trigger's row takes the key and the window's own insert then fails. Both
    // rows go with the failed statement, which is why the count further down is 0.
    EntradaDividendo e = nueva();
    llena(e, ruc, QStringLiteral("10/05/2012"), QStringLiteral("1,000"));
    mensajes.shown.clear();
    e.CmdRetenciones_Click(0);
    ejecuta(QStringLiteral("DROP TRIGGER otro"));
    // The whole list is compared, so a message of success next to the error would fail the test.
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Registro ya existe lo ingresaron en ese momento")});
    EXPECT_FALSE(e.cerrada);
    EXPECT_EQ(refrescos, 0);
    EXPECT_EQ(e.texto(ctl::ret::kTxtNumRUC), ruc);
    EXPECT_EQ(e.texto(ctl::ret::kMskFec_Retencion), QStringLiteral("10/05/2012"));
    EXPECT_EQ(e.texto(ctl::ret::kTxtMontoDistribuido), QStringLiteral("1,000"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM TMP_F0724DIVID")).toInt(), 0);

    // A dividend deleted while it is being modified: 3020, through Aceptar and through the closing
    // question alike.
    for (bool alCerrar : {false, true}) {
        // The table is empty at this point, so the record handed to the window has no row behind
        // it, just as if another user had deleted it.
        EntradaDividendo m(ctx, ModoEntrada::Modifica,
                           {ruc, QStringLiteral("EMPRESA SA"), QDate(2012, 5, 10), QStringLiteral("1000"), QStringLiteral("41")},
                           [this] { ++refrescos; });
        m.Form_Load();
        m.setTexto(ctl::ret::kTxtEntidad, QStringLiteral("OTRA"));
        m.bModificado = true;
        mensajes.shown.clear();
        if (alCerrar) {
            // The answer has to be queued before Form_Unload asks its question. Yes means save,
            // and since the save fails, the result must be false so that the window and its text
            // are kept.
            mensajes.queue(rt::MsgAnswer::Yes);
            EXPECT_FALSE(m.Form_Unload());
        } else {
            m.CmdRetenciones_Click(0);
        }
        EXPECT_EQ(ultimo(), QStringLiteral("Registro ha sido eliminado por otro usuario")) << alCerrar;
        EXPECT_FALSE(mostro(QStringLiteral("La información fue grabada satisfactoriamente. "))) << alCerrar;
        EXPECT_FALSE(m.cerrada) << alCerrar;
        EXPECT_EQ(m.texto(ctl::ret::kTxtEntidad), QStringLiteral("OTRA")) << alCerrar;
        EXPECT_EQ(refrescos, 0);
        EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM TMP_F0724DIVID")).toInt(), 0);
    }
}

// Aceptar on a valid dividend with each statement failing in turn (the check of the RUC's length
// against the document types, the duplicate count, the write): the failure is shown as the
// database's error, never as a finding on what was typed, or the dividend is stored as a clean run
// stores it.
TEST_F(EntradaDividendoTest, AFailedReadIsShownAsAnErrorNeverAsAFinding)
{
    const QString ruc = Ruc(QStringLiteral("2010000001"));
    const QString consulta = QStringLiteral("SELECT num_RUC, des_entpagadora, fec_retenida, mto_distribuido, mto_retenido FROM TMP_F0724DIVID");
    // A complete run with no failure, used to learn the row and messages of a clean save. The
    // table is emptied first because the row of an earlier run would make this one a duplicate.
    auto acepta = [&] {
        ejecuta(QStringLiteral("DELETE FROM TMP_F0724DIVID"));
        EntradaDividendo e = nueva();
        llena(e, ruc, QStringLiteral("10/05/2012"), QStringLiteral("1000"));
        mensajes.shown.clear();
        e.CmdRetenciones_Click(0);
    };
    for (db::failure::Phase fase : {db::failure::Phase::Step, db::failure::Phase::Prepare}) {
        acepta();
        const QStringList limpia = filas(consulta);
        ASSERT_EQ(limpia.size(), 1);
        const QStringList mensajesLimpios = textos();
        // Counted from the entry's Aceptar only.
        ejecuta(QStringLiteral("DELETE FROM TMP_F0724DIVID"));
        EntradaDividendo e = nueva();
        llena(e, ruc, QStringLiteral("10/05/2012"), QStringLiteral("1000"));
        // Resetting here leaves the statements of loading and filling the window out of the count,
        // so total covers Aceptar alone.
        db::failure::reset();
        e.CmdRetenciones_Click(0);
        const long long total = db::failure::counts().of(fase);
        ASSERT_GT(total, 0);
        // Each pass repeats the same entry and fails one statement further on. If total were 3,
        // the passes would fail the first, the second and the third statement in turn.
        for (long long n = 1; n <= total; ++n) {
            SCOPED_TRACE(n);
            ejecuta(QStringLiteral("DELETE FROM TMP_F0724DIVID"));
            EntradaDividendo f = nueva();
            llena(f, ruc, QStringLiteral("10/05/2012"), QStringLiteral("1000"));
            mensajes.shown.clear();
            // Set after the window is loaded and filled, so that n counts the same statements as
            // total did.
            db::failure::failAt(n, fase);
            f.CmdRetenciones_Click(0);
            // Without this check, a pass in which no statement failed would look like a success.
            ASSERT_TRUE(db::failure::fired());
            // The hook is reset before filas reads the table, so the test's own query runs without
            // a failure set.
            db::failure::reset();
            EXPECT_FALSE(mostro(QStringLiteral("Verifique la longitud del número de RUC")));
            // A failure may still end in the same row as a clean run. If it does not, the user
            // must have been told something other than the clean messages, and the entry must be
            // kept.
            if (filas(consulta) != limpia) {
                EXPECT_NE(textos(), mensajesLimpios);
                EXPECT_FALSE(mensajes.shown.isEmpty());
                EXPECT_EQ(f.texto(ctl::ret::kTxtNumRUC), ruc); // what was typed is kept
            }
        }
    }
}

TEST_F(EntradaDividendoTest, ClosingWithARefusedDividendKeepsTheWindowOpen)
{
    EntradaDividendo e = nueva();
    bool sig = false;
    (void)e.Numero_KeyPress('2', &sig);
    llena(e, QStringLiteral("20"), QStringLiteral("10/05/2012"), QStringLiteral("100"));
    // The three answers in turn: Cancel keeps the window open, Yes tries to save and is stopped by
    // the two-digit RUC, and No closes without storing, which the final count of 0 confirms.
    mensajes.queue(rt::MsgAnswer::Cancel);
    EXPECT_FALSE(e.Form_Unload());
    mensajes.queue(rt::MsgAnswer::Yes);
    EXPECT_FALSE(e.Form_Unload());
    EXPECT_EQ(ultimo(), QStringLiteral("Verifique la longitud del número de RUC"));
    EXPECT_EQ(e.texto(ctl::ret::kTxtNumRUC), QStringLiteral("20"));
    mensajes.queue(rt::MsgAnswer::No);
    EXPECT_TRUE(e.Form_Unload());
    EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM TMP_F0724DIVID")).toInt(), 0);
}

} // namespace
