/*
 * Checks the restore of a sent version over the working tables. A test typically stores a
 * declaration, sends it to get its version number, alters the working rows, queues the answer to
 * the overwrite question and only then restores, since the question is asked during the call. The
 * outcome is judged by comparing working rows with their H twins, or dumps taken before and after
 * when nothing may change. The last suite repeats one restore with a failure placed at each
 * statement in turn, until a run completes without meeting it.
 */
#include "HostGestion.h"

#include "management/EliminaDeclaracion.h"
#include "management/ModRecuperar.h"

namespace {

class RecuperaTest : public HostGestion {
protected:
    // The declarant is passed with two trailing blanks, so the restores made through this helper
    // also check that the padded key finds the rows stored without them.
    db::Result<Recuperacion> recupera(const QString& correl)
    {
        return RecuperaDeclaracion(estado, QStringLiteral("0744"), kRuc + QStringLiteral("  "),
                                   QStringLiteral("2012"), correl);
    }

    // The rows of the key in a working table, and those of the sent version in its twin, over the
    // working table's fields that the twin has too (CAB without estado and control).
    QPair<QStringList, QStringList> comparables(const QString& tabla, const QString& correl)
    {
        // Names are compared in lower case because the two tables may spell a field differently;
        // the working table's own spelling, quoted, goes into the statements.
        QStringList enHistoria;
        for (const db::FieldDef& f : base().tableDefs().fields(QLatin1Char('H') + tabla))
            enHistoria << f.name.toLower();
        QStringList campos;
        for (const db::FieldDef& f : base().tableDefs().fields(tabla)) {
            const QString n = f.name.toLower();
            if (enHistoria.contains(n) && !(tabla == "CAB" && (n == "estado" || n == "control")))
                campos << QLatin1Char('"') + f.name + QLatin1Char('"');
        }
        const QString cond = QStringLiteral(" WHERE doc_id_d = ? AND periodo = '2012' AND formulario = '0744'");
        // Sorting by the compared fields makes the result independent of insertion order: the same
        // set of rows gives equal lists even though the restore wrote them anew.
        const QString orden = QStringLiteral(" ORDER BY ") + campos.join(u',');
        return {filas(QStringLiteral("SELECT %1 FROM %2").arg(campos.join(u','), tabla) + cond + orden, {kRuc}),
                filas(QStringLiteral("SELECT %1 FROM H%2").arg(campos.join(u','), tabla) + cond + QStringLiteral(" AND correl = ?") + orden,
                      {kRuc, correl})};
    }

    // Changes the working declaration after a sending: other values, one row more, one row less,
    // the import marker gone, a row of another week.
    void cambia()
    {
        // These updates have no condition, so they also change the other declarant's rows. A test
        // that wants to prove those rows untouched by the restore must read them after this call.
        ejecuta(QStringLiteral("UPDATE CAB SET fec_pro = 'B', estado = 0"));
        ejecuta(QStringLiteral("UPDATE F0731PAGOS SET mto_trib = '999'"));
        fila(QStringLiteral("F0731FEXT"), kRuc, QStringLiteral("2012"), 0, QStringLiteral("NUEVA"));
        ejecuta(QStringLiteral("DELETE FROM F0728ITF"));
        ejecuta(QStringLiteral("DELETE FROM F0731IMPORTA"));
        fila(QStringLiteral("DET"), kRuc, QStringLiteral("2012"), 3, QStringLiteral("S"),
             {{QStringLiteral("CASILLA"), QStringLiteral("100")}});
    }
};

TEST_F(RecuperaTest, RoundTripGivesBackTheSentVersionWithStateNineAndTheImportMarker)
{
    declaracion(kRuc, QStringLiteral("2012"), 0, QStringLiteral("A"), QStringLiteral("1"));
    declaracion(kOtroRuc);
    const QString primero = envia(kRuc);
    // Made between the two sendings, so the versions can be told apart by this field: the first
    // holds 1 and the second 555, while cambia later leaves 999 in the working row.
    ejecuta(QStringLiteral("UPDATE F0731PAGOS SET mto_trib = '555'"));
    const QString segundo = envia(kRuc);
    ASSERT_EQ(primero, QStringLiteral("001"));
    ASSERT_EQ(segundo, QStringLiteral("002"));
    cambia();
    // Read after cambia for the reason given there; the restore must leave both the other
    // declarant's rows and the history as they are now.
    const QStringList otro = filas(QStringLiteral("SELECT * FROM F0731PAGOS WHERE doc_id_d = ?"), {kOtroRuc});
    const QStringList historia = filas(QStringLiteral("SELECT * FROM HDET ORDER BY rowid"));

    mensajes.queue(rt::MsgAnswer::Yes);
    const db::Result<Recuperacion> r = recupera(primero);
    ASSERT_TRUE(r.ok()) << r.error().description.toStdString();
    ASSERT_EQ(*r, Recuperacion::Hecha);
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("Periodo destino ya tiene una declaración activa. ¿Desea sobreescribirla?"));
    EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Recuperar"));

    for (const QString& t : TablasEliminacion(false)) {
        // The marker is left out of the comparison with a history twin and counted separately
        // below.
        if (t == QLatin1String("F0731IMPORTA"))
            continue;
        const auto c = comparables(t, primero);
        // Two empty lists would compare equal, so the sent side must have rows for the comparison
        // to mean anything.
        EXPECT_FALSE(c.second.isEmpty()) << t.toStdString();
        EXPECT_EQ(c.first, c.second) << t.toStdString();
    }
    EXPECT_EQ(filas(QStringLiteral("SELECT estado, control FROM CAB WHERE doc_id_d = ?"), {kRuc}),
              QStringList{QStringLiteral("9|<null>")});
    EXPECT_EQ(cuenta(QStringLiteral("F0731IMPORTA"), QStringLiteral("doc_id_d = ?"), {kRuc}), 1);
    // The row of week 3 was added after the sending. It goes although the version is of week 0, so
    // the restore clears the working rows of the period beyond that week.
    EXPECT_EQ(cuenta(QStringLiteral("DET"), QStringLiteral("semana = 3")), 0);
    EXPECT_EQ(filas(QStringLiteral("SELECT mto_trib FROM F0731PAGOS WHERE doc_id_d = ?"), {kRuc}),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM F0731PAGOS WHERE doc_id_d = ?"), {kOtroRuc}), otro);
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM HDET ORDER BY rowid")), historia);

    // A second restore asks again, since a working declaration exists now.
    mensajes.shown.clear();
    mensajes.queue(rt::MsgAnswer::Yes);
    // valueOr turns an error into Rechazada, so the assertion fails on an error as it does on a
    // refusal.
    ASSERT_EQ(recupera(segundo).valueOr(Recuperacion::Rechazada), Recuperacion::Hecha);
    EXPECT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(filas(QStringLiteral("SELECT mto_trib FROM F0731PAGOS WHERE doc_id_d = ?"), {kRuc}),
              QStringList{QStringLiteral("555")});
}

TEST_F(RecuperaTest, WithoutWorkingDeclarationNoQuestionAndMarkerFollowsBox554)
{
    declaracion(kRuc, QStringLiteral("2012"), 0, QStringLiteral("A"), QStringLiteral("0"));
    const QString correl = envia(kRuc);
    // The false picks the working tables, so the sent version stays to be restored and there is
    // nothing to ask about.
    ASSERT_TRUE(EliminaDeclaracion(base(), {kRuc, QStringLiteral("0744"), QStringLiteral("2012"), 0, {}}, false).ok());
    // A marker left over from before goes: the sent box 554 says the file was not used.
    fila(QStringLiteral("F0731IMPORTA"), kRuc, QStringLiteral("2012"), 0, QStringLiteral("A"));

    const db::Result<Recuperacion> r = recupera(correl);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(*r, Recuperacion::Hecha);
    EXPECT_TRUE(mensajes.shown.isEmpty());
    EXPECT_EQ(cuenta(QStringLiteral("F0731IMPORTA")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("CAB"), QStringLiteral("estado = 9")), 1);
}

TEST_F(RecuperaTest, AFieldOfTheStoredSchemaThatIsNoPlainNameIsPassedOver)
{
    declaracion(kRuc);
    const QString correl = envia(kRuc);
    // A database changed by another program: both tables gained a column no statement can name plainly.
    ejecuta(QStringLiteral("ALTER TABLE F0731PAGOS ADD COLUMN \"x\"\"; --\" TEXT"));
    ejecuta(QStringLiteral("ALTER TABLE HF0731PAGOS ADD COLUMN \"x\"\"; --\" TEXT"));
    // The history row gets a value of its own, 777, and the working rows are deleted next, so
    // finding it afterwards proves that the ordinary fields were copied.
    ejecuta(QStringLiteral("UPDATE HF0731PAGOS SET mto_trib = '777'"));
    ASSERT_TRUE(EliminaDeclaracion(base(), {kRuc, QStringLiteral("0744"), QStringLiteral("2012"), 0, {}}, false).ok());

    const db::Result<Recuperacion> r = recupera(correl);
    ASSERT_TRUE(r.ok()) << r.error().description.toStdString();
    ASSERT_EQ(*r, Recuperacion::Hecha);
    EXPECT_EQ(filas(QStringLiteral("SELECT mto_trib FROM F0731PAGOS WHERE doc_id_d = ?"), {kRuc}),
              QStringList{QStringLiteral("777")});
}

TEST_F(RecuperaTest, DecliningTheOverwriteChangesNothing)
{
    declaracion(kRuc);
    const QString correl = envia(kRuc);
    cambia();
    const QString antes = volcado();
    mensajes.queue(rt::MsgAnswer::No);
    const db::Result<Recuperacion> r = recupera(correl);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r, Recuperacion::Rechazada);
    EXPECT_EQ(volcado(), antes);
    MuestraResultadoRecuperacion(r, QStringLiteral("Recuperar Declaración"));
    EXPECT_EQ(mensajes.shown.last().text, QStringLiteral("No se recupero la información."));
}

TEST_F(RecuperaTest, CatalogueNameOutsideTheModuleTablesIsRefused)
{
    declaracion(kRuc);
    const QString correl = envia(kRuc);
    // A mixed-case spelling, to show that this name is skipped whatever its case and does not stop
    // the restore.
    for (const char* nombre : {"Control"})
        ejecuta(QStringLiteral("INSERT INTO envio_t (formulario, tabla_o, tabla_d, indice) VALUES ('0744', ?, 'X', 40)"),
                {QString::fromLatin1(nombre)});
    mensajes.queue(rt::MsgAnswer::Yes);
    EXPECT_EQ(recupera(correl).valueOr(Recuperacion::Rechazada), Recuperacion::Hecha); // CONTROL in any case is never restored

    // Three plain names that the restore does not accept, and one that would end a quoted name and
    // start another statement. They are stored through a bound parameter, so they reach the
    // catalogue exactly as written.
    for (const char* nombre : {"CONT", "F0731IMPORTA", "TMP_F0731PAGOS", "CAB\"; DROP TABLE CONT; --"}) {
        ejecuta(QStringLiteral("INSERT INTO envio_t (formulario, tabla_o, tabla_d, indice) VALUES ('0744', ?, 'X', 50)"),
                {QString::fromLatin1(nombre)});
        const QString antes = volcado();
        mensajes.queue(rt::MsgAnswer::Yes);
        const db::Result<Recuperacion> r = recupera(correl);
        EXPECT_FALSE(r.ok()) << nombre;
        EXPECT_EQ(r.error().number, db::jet::TableNotFound) << nombre;
        EXPECT_EQ(volcado(), antes) << nombre;
        // Removed so that the next name is judged alone.
        ejecuta(QStringLiteral("DELETE FROM envio_t WHERE indice = 50"));
    }
}

class RecuperaFallaTest : public RecuperaTest, public ::testing::WithParamInterface<db::failure::Phase> {};

TEST_P(RecuperaFallaTest, FailureAtAnyStatementLeavesEveryTableAsItWas)
{
    declaracion(kRuc);
    const QString correl = envia(kRuc);
    cambia();
    const QString antes = volcado();
    int fallos = 0;
    // The loop has no upper limit: n moves the failure one step further each time, and the first n
    // beyond the last step lets the restore finish and ends the test.
    for (long long n = 1;; ++n) {
        mensajes.shown.clear();
        mensajes.queue(rt::MsgAnswer::Yes);
        db::failure::failAt(n, GetParam());
        const db::Result<Recuperacion> r = recupera(correl);
        const bool disparo = db::failure::fired();
        // Whether it fired is read before the reset, and the reset comes before the dump and the
        // checks, so that those statements cannot meet the failure themselves.
        db::failure::reset();
        if (!disparo) {
            ASSERT_TRUE(r.ok());
            ASSERT_EQ(*r, Recuperacion::Hecha);
            break;
        }
        ++fallos;
        ASSERT_FALSE(r.ok()) << "sentencia " << n;
        ASSERT_EQ(r.error().number, db::jet::DiskError) << "sentencia " << n;
        // Besides proving the rollback, an unchanged dump means that the next turn starts from the
        // same data.
        ASSERT_EQ(volcado(), antes) << "sentencia " << n;
        ASSERT_EQ(integridad(), QStringLiteral("ok"));
        ASSERT_FALSE(base().inTransaction());
        MuestraResultadoRecuperacion(r, QStringLiteral("Recuperar Declaración"));
        ASSERT_TRUE(mensajes.shown.last().text.startsWith(QStringLiteral("No se recupero la información.\n")));
        ASSERT_TRUE(mensajes.shown.last().text.contains(QStringLiteral("3043")));
    }
    // Guards against a loop that ends too early: the commit must have failed at least once, and
    // the other phases must have failed at 40 points or more.
    EXPECT_GE(fallos, GetParam() == db::failure::Phase::Commit ? 1 : 40);
}

INSTANTIATE_TEST_SUITE_P(Fases, RecuperaFallaTest,
                         ::testing::Values(db::failure::Phase::Step, db::failure::Phase::Prepare, db::failure::Phase::Commit),
                         [](const ::testing::TestParamInfo<db::failure::Phase>& i) { return std::string(db::failure::NombreFase(i.param)); });

} // namespace
