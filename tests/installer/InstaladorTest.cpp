/*
 * Runs the installer against a host folder prepared by the fixture and checks what it leaves
 * behind: tables, keys, zero-length rules, parameter and catalogue rows, and the messages shown.
 * The usual path is to seed the database through a connection closed before the run, call corre(),
 * then look at the result through a new connection. Other tests build an Instalador themselves,
 * hand it a connection with usaBaseDatos and call single steps, so that one step or one error can
 * be seen alone. Messages and notices gather in the fixture, and corre() empties both first, so
 * checks after it concern the latest run.
 */
#include "HostFixture.h"

#include "installer/CadenaVacia.h"
#include "installer/CatalogoEnvio.h"
#include "installer/DefinicionTabla.h"
#include "installer/Instalador.h"
#include "installer/TablasModulo.h"
#include "platform/ini/Profile.h"

#include "support/Messages.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new object for each test, so no test sees the folder, messages or notices of
// another; two runs inside one test do share the folder, which the repeat-run tests rely on.
class InstaladorTest : public ::testing::Test {
protected:
    // Builds a new Instalador for each run, so a second call starts from what the first left on
    // disk and not from state kept in the object. The result is the installer's own exit value,
    // Correcto or Terminado in the checks below.
    int corre()
    {
        mensajes.shown.clear();
        avisos.clear();
        Instalador inst(host.iniPath);
        inst.setAvisos([this](const QString& t) { avisos << t; });
        return inst.InicioInstalador();
    }

    QStringList textos() const { return mensajes.texts(); }

    // The catalogue and the parameter table as they stand, to show a failed run lost nothing.
    QStringList foto()
    {
        auto db = host.open();
        // Sorting by the joined text makes two snapshots comparable with == whatever order the
        // rows are stored in. Only the joined columns take part: a change in indice or
        // Correl_Param does not show here.
        QStringList out = kvtest::Column(*db, "SELECT formulario || '|' || tabla_o || '|' || tabla_d FROM envio_t ORDER BY 1");
        out += kvtest::Column(*db, "SELECT Numero || '|' || Argumento || '|' || Funcion FROM PARAM ORDER BY 1");
        return out;
    }

    HostFixture host;
    kvtest::ScriptedMessages mensajes;
    // Notices from the setAvisos callback, kept apart from the messages: a table that already
    // exists gives a notice, while a refused value gives a message.
    QStringList avisos;
};

TEST_F(InstaladorTest, FirstRunBuildsTablesKeysGrantsRowsAndCatalogue)
{
    {
        auto db = host.open();
        // The host's two rows test how parameter rows are matched. '97' is found and must be
        // overwritten; '1' has no trailing blank, so it must not be taken for the installer's '1
        // '.
        ASSERT_TRUE(db->execute("INSERT INTO PARAM VALUES ('044', '97', 'viejo', '9')").ok());
        ASSERT_TRUE(db->execute("INSERT INTO PARAM VALUES ('044', '1', 'sin blanco', '')").ok());
        // A report code the installer also writes, with another description and type. The exact
        // list checked later shows that the row is replaced and not doubled.
        ASSERT_TRUE(db->execute("INSERT INTO reportes VALUES ('RP0026', 'otra', 3)").ok());
        // One stale row of form 0744, which must go when the form's rows are loaded, and one row
        // of form 0621, which must stay because the load concerns a single form.
        ASSERT_TRUE(db->execute("INSERT INTO envio_t (formulario, tabla_o, tabla_d, tabla_ext) "
                                "VALUES ('0744', 'VIEJA', 'VIEJA', ''), ('0621', 'CAB', 'CAB', '')")
                        .ok());
    }
    ASSERT_EQ(corre(), Instalador::Correcto) << textos().join("\n").toStdString();
    EXPECT_TRUE(mensajes.shown.isEmpty()) << textos().join("\n").toStdString();

    auto db = host.open();
    db::TableDefs& defs = db->tableDefs();
    // Counts the text fields that accept "" in the finished database, over the tables of the
    // module.
    int permitidos = 0;
    for (const TablaModulo& t : TablasModulo()) {
        const QString nombre = QLatin1String(t.nombre);
        ASSERT_TRUE(defs.tableExists(nombre)) << t.nombre;
        EXPECT_EQ(defs.primaryKeyName(nombre), QLatin1String(t.nombreClave)) << t.nombre;
        EXPECT_EQ(defs.primaryKey(nombre), t.camposClave) << t.nombre;
        const QList<db::FieldDef> campos = defs.fields(nombre);
        // Has to stop the test on a mismatch: the loop below indexes t.campos by the number of
        // fields found in the database.
        ASSERT_EQ(campos.size(), t.campos.size()) << t.nombre;
        for (int i = 0; i < campos.size(); ++i) {
            EXPECT_EQ(campos[i].name, QLatin1String(t.campos[i].nombre)) << t.nombre;
            EXPECT_EQ(campos[i].type, TipoCampo(t.campos[i].tipo)) << t.nombre << "." << t.campos[i].nombre;
            if (t.campos[i].tipo == Tipo::Text) {
                EXPECT_EQ(campos[i].size, t.campos[i].ancho) << t.nombre << "." << t.campos[i].nombre;
                const bool permitido = defs.allowZeroLength(nombre, campos[i].name);
                // Checked in both directions: a listed field must accept "", and a text field that
                // is not listed must refuse it.
                EXPECT_EQ(permitido, CamposCadenaVacia(nombre).contains(campos[i].name)) << t.nombre << "." << t.campos[i].nombre;
                permitidos += permitido ? 1 : 0;
            }
        }
    }
    // The loop compares the database with the module's own list, so a name dropped from that list
    // would still agree on both sides. The fixed total catches such a change, and must be updated
    // when a grant is added or removed on purpose.
    EXPECT_EQ(permitidos, 93);
    // "" goes into a granted field and is refused elsewhere.
    EXPECT_TRUE(db->execute("INSERT INTO TMP_F0731FIDEI VALUES (1, '1', 1, '2', 1, '', 1, '', '10')").ok());
    EXPECT_EQ(db->execute("INSERT INTO TMP_F0735DIFCAS VALUES ('100', '1', '', '0')").number, db::jet::ZeroLengthRefused);

    // The host's '97' was updated in place; its own '1' stays beside '1 '.
    EXPECT_EQ(kvtest::Count(*db, "SELECT COUNT(*) FROM PARAM"), 165 + 2);
    // The two columns are joined into one string, so this checks both at once: neither 'viejo' nor
    // the old Correl_Param '9' may survive the update.
    EXPECT_EQ(kvtest::Column(*db, "SELECT Funcion || Correl_Param FROM PARAM WHERE Numero = '044' AND Argumento = '97'"),
              QStringList{"TRABAJADOR ESPECIAL ONP S.VAL. TRAB. ONP(S)2 08 111110 03 "
                          "1111111111111111111111101101100101111001110                        1 5 1000"});
    EXPECT_EQ(kvtest::Count(*db, "SELECT COUNT(*) FROM PARAM WHERE Argumento = '98'"), 0);
    EXPECT_EQ(kvtest::Column(*db, "SELECT Funcion FROM PARAM WHERE Numero = '044' AND Argumento = '1'"),
              QStringList{"sin blanco"});
    EXPECT_EQ(kvtest::Column(*db, "SELECT codrep || '|' || descripcion || '|' || tipo FROM reportes ORDER BY codrep"),
              (QStringList{"RP0026|Reporte del formulario 744|1",
                           QString::fromUtf8("RP0027|Resumen de declaración generada - 0744|1")}));
    EXPECT_EQ(kvtest::Count(*db, "SELECT COUNT(*) FROM envio_t WHERE formulario = '0744'"), 20);
    EXPECT_EQ(kvtest::Count(*db, "SELECT COUNT(*) FROM envio_t WHERE tabla_o = 'VIEJA'"), 0);
    EXPECT_EQ(kvtest::Count(*db, "SELECT COUNT(*) FROM envio_t WHERE formulario = '0621'"), 1);
    // SQLite turns a REAL into text with a decimal part, so "5.0" shows that c_semana holds a
    // floating-point 5. The two bars together show that tabla_ext is empty and not null, since a
    // null would make the whole joined value null.
    EXPECT_EQ(kvtest::Column(*db, "SELECT tabla_o || '|' || tabla_d || '|' || tabla_ext || '|' || indice || '|' || c_semana "
                                  "FROM envio_t WHERE formulario = '0744' AND tabla_o = 'CAB'"),
              QStringList{"CAB|CAB||1|5.0"});
}

TEST_F(InstaladorTest, SecondRunRenewsTheSevenWorkTablesAndKeepsTheRest)
{
    {
        // Put in place before the first run, so that even this run meets a work table that already
        // exists and has to renew it instead of merely creating it.
        auto db = host.open();
        // Stored in small letters with an older layout.
        ASSERT_TRUE(db->execute("CREATE TABLE tmp_f0724divid (num_RUC TEXT(11))").ok());
        ASSERT_TRUE(db->execute("INSERT INTO tmp_f0724divid VALUES ('20100000001')").ok());
    }
    ASSERT_EQ(corre(), Instalador::Correcto) << textos().join("\n").toStdString();
    {
        auto db = host.open();
        EXPECT_EQ(db->tableDefs().fields("TMP_F0724DIVID").size(), 5);
        // Lookups ignore case, so finding the table proves little. The stored name in capitals,
        // with five fields instead of one, shows that the old table was replaced and not altered.
        EXPECT_EQ(db->tableDefs().storedName("TMP_F0724DIVID"), "TMP_F0724DIVID");
        // Rows for both sides of the rule: TMP_F0728RET and TMP_F0735CORREL are emptied by the
        // next run, the other three keep theirs. TMP_F0731PAGOS is among those kept in spite of
        // its prefix, so the prefix does not decide which tables are renewed.
        for (const char* sql : {"INSERT INTO TMP_F0728RET VALUES (107, '201201', '20100000001', 'X', '10')",
                                "INSERT INTO TMP_F0735CORREL VALUES ('107', 3)",
                                // One statement over two lines.
                                // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
                                "INSERT INTO TMP_F0731PAGOS VALUES ('141', '201201', '1662', '1', '2012-02-01', "
                                "'1', '0', '1', '1', '0')",
                                "INSERT INTO F0731CONDOMI VALUES (6, '10000000001', '2012', '0744', 1, '1', '000001')",
                                "INSERT INTO PARAM VALUES ('976', '9589', 'PERU', '')"})
            ASSERT_TRUE(db->execute(sql).ok()) << sql;
        // Changes a row the installer owns; the next run must put its own text back.
        ASSERT_TRUE(db->execute("UPDATE PARAM SET Funcion = 'cambiado' WHERE Numero = '856'").ok());
    }
    // Taken after the edits above. Only the sizes are compared at the end, because the text of row
    // '856' is meant to differ.
    const QStringList antes = foto();
    ASSERT_EQ(corre(), Instalador::Correcto) << textos().join("\n").toStdString();
    auto db = host.open();
    EXPECT_EQ(kvtest::Count(*db, "SELECT COUNT(*) FROM TMP_F0728RET"), 0);
    EXPECT_EQ(kvtest::Count(*db, "SELECT COUNT(*) FROM TMP_F0735CORREL"), 0);
    EXPECT_EQ(kvtest::Count(*db, "SELECT COUNT(*) FROM TMP_F0731PAGOS"), 1);
    EXPECT_EQ(kvtest::Count(*db, "SELECT COUNT(*) FROM F0731CONDOMI"), 1);
    // The installer's 165 rows and the one added above. No '97' row is among them: the host had
    // none here, and the installer updates that row without creating it. This is why the first-run
    // test, which seeds '97' and '1', expects 165 + 2.
    EXPECT_EQ(kvtest::Count(*db, "SELECT COUNT(*) FROM PARAM"), 166);
    EXPECT_EQ(kvtest::Column(*db, "SELECT Funcion FROM PARAM WHERE Numero = '856'"), QStringList{"1.0 07/01/2013     790"});
    // Still 20 and not 40: loading the catalogue again replaces the form's rows.
    EXPECT_EQ(kvtest::Count(*db, "SELECT COUNT(*) FROM envio_t"), 20);
    EXPECT_EQ(antes.size(), foto().size());
}

TEST_F(InstaladorTest, AnotherConnectionFindsEveryWorkTableThroughoutARun)
{
    // The first run creates the tables, so during the second one a missing table can only come
    // from its renewal.
    ASSERT_EQ(corre(), Instalador::Correcto) << textos().join("\n").toStdString();
    QStringList marcas;
    for (int i = 0; i < TablasTemporalesBorradas().size(); ++i)
        marcas << "?";
    // One statement counts the tables together, so each look sees a single state of the schema. If
    // a table were dropped in one transaction and created in another, a look between them would
    // count one too few. The upper() lets names stored in small letters match.
    const QString sql = "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND upper(name) IN ("
                        + marcas.join(", ") + ")";
    QVariantList nombres;
    for (const QString& t : TablasTemporalesBorradas())
        nombres << t;

    // A second run, watched from another connection: each look is one read of the schema.
    auto otra = host.open();
    ASSERT_TRUE(otra);
    // The one variable both threads use while the watcher runs, hence atomic. The counters and
    // primera belong to the watcher until join(), after which the test may read them.
    std::atomic<bool> fin{false};
    int miradas = 0;
    int faltas = 0;
    QString primera;
    std::thread vigia([&] {
        while (!fin.load()) {
            const db::Result<QVariant> n = otra->scalar(sql, nombres);
            ++miradas;
            // A failed read counts as a miss too, so a watcher that is locked out fails the test
            // as surely as a missing table. Testing ok() first keeps the value from being read
            // when there is none.
            if (!n.ok() || n->toInt() != nombres.size()) {
                // The increment comes after the comparison, so the first miss alone is described
                // and later ones are just counted.
                if (faltas++ == 0)
                    primera = n.ok() ? QString("%1 of %2 work tables").arg(n->toInt()).arg(nombres.size())
                                     : QString("error %1 %2").arg(n.error().number).arg(n.error().description);
            }
        }
    });
    const int salida = corre();
    // The flag must be set before join(), or the watcher would loop for ever. No check that can
    // leave the test may stand between starting the thread and joining it: destroying a joinable
    // std::thread ends the whole program.
    fin = true;
    vigia.join();
    EXPECT_EQ(salida, Instalador::Correcto) << textos().join("\n").toStdString();
    // Without at least one look, zero misses would prove nothing.
    EXPECT_GT(miradas, 0);
    EXPECT_EQ(faltas, 0) << faltas << " of " << miradas << " looks; first: " << primera.toStdString();
}

TEST_F(InstaladorTest, TableWithEarlierLayoutIsKeptAndGetsTheGrantsItCanTake)
{
    {
        // A layout the installer does not make (an earlier one), written by hand.
        auto db = host.open();
        // Has no primary key and a name in small letters. The run must find it under its name in
        // capitals and leave its nine columns alone.
        ASSERT_TRUE(db->execute("CREATE TABLE f0731pagos (tip_doc_d BYTE, doc_id_d TEXT(15), periodo TEXT(6), "
                                "formulario TEXT(4), casilla TEXT(3), mto_trib TEXT(15), mto_int TEXT(15), "
                                "des_otro TEXT(10), cnumero TEXT(6))")
                        .ok());
    }
    ASSERT_EQ(corre(), Instalador::Correcto) << textos().join("\n").toStdString();
    auto db = host.open();
    db::TableDefs& defs = db->tableDefs();
    EXPECT_EQ(defs.fields("F0731PAGOS").size(), 9);
    // A table that already exists is not given the module's key, as adding one could fail on the
    // rows it holds.
    EXPECT_TRUE(defs.primaryKey("F0731PAGOS").isEmpty());
    EXPECT_TRUE(defs.allowZeroLength("F0731PAGOS", "mto_trib"));
    EXPECT_TRUE(defs.allowZeroLength("F0731PAGOS", "mto_int"));
    // des_otro is outside the grants, so it shows that the rules reach an existing table field by
    // field and do not open the table as a whole.
    EXPECT_FALSE(defs.allowZeroLength("F0731PAGOS", "des_otro"));
    EXPECT_EQ(db->execute("INSERT INTO f0731pagos (des_otro) VALUES ('')").number, db::jet::ZeroLengthRefused);
}

TEST_F(InstaladorTest, TablesMadeByAnotherClientRefuseTheEmptyStringOutsideTheGrants)
{
    {
        // Plain SQLite tables, without the field rules: every text field takes "" until the run.
        auto db = host.open();
        // Goes straight to SQLite, past Database::execute, which would apply the field rules. The
        // row stored here has "" in both Mto_declar, which is granted, and Ind_diferen, which is
        // not, so the run meets a value that its own rules would refuse.
        ASSERT_EQ(sqlite3_exec(db->handle(),
                               "CREATE TABLE F0735DIFCAS (tip_doc_d BYTE, doc_id_d TEXT(15), periodo TEXT(6), "
                               "formulario TEXT(4), casilla TEXT(3), Mto_importa TEXT(15), Mto_declar TEXT(15), "
                               "Ind_diferen TEXT(1), cnumero TEXT(6));"
                               "INSERT INTO F0735DIFCAS VALUES (6, '10000000001', '2012', '0744', '100', '1', '', "
                               "'', '000001');"
                               "CREATE TABLE f0731fidei (tip_doc_d BYTE, doc_id_d TEXT(15), periodo TEXT(6), "
                               "formulario TEXT(4), tip_doc_fiduciario BYTE, num_doc_fiduciario TEXT(15), "
                               "des_tip_patrimonio TEXT(40), cnumero TEXT(6));",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    ASSERT_EQ(corre(), Instalador::Correcto) << textos().join("\n").toStdString();
    auto db = host.open();
    EXPECT_EQ(kvtest::Count(*db, "SELECT COUNT(*) FROM F0735DIFCAS WHERE Mto_declar = ''"), 1); // kept as stored
    EXPECT_EQ(db->tableDefs().fields("F0735DIFCAS").size(), 9);
    // The row already holds "" in this field, yet writing it again is refused: the rules act on
    // new writes and do not judge what is stored.
    EXPECT_EQ(db->execute("UPDATE F0735DIFCAS SET Ind_diferen = ''").number, db::jet::ZeroLengthRefused);
    // Here the empty value is Mto_importa, the sixth one; the other fields are filled, so the
    // refusal can come from that field alone.
    EXPECT_EQ(db->execute("INSERT INTO F0735DIFCAS VALUES (6, '10000000001', '2012', '0744', '101', '', '1', '0', "
                          "'000001')")
                  .number,
              db::jet::ZeroLengthRefused);
    // The pair differs in where the "" stands: des_tip_patrimonio accepts it, num_doc_fiduciario
    // in the next statement does not.
    EXPECT_TRUE(db->execute("INSERT INTO f0731fidei VALUES (6, '10000000001', '2012', '0744', 1, '1', '', '1')").ok());
    EXPECT_EQ(db->execute("INSERT INTO f0731fidei VALUES (6, '10000000001', '2012', '0744', 1, '', 'X', '1')").number,
              db::jet::ZeroLengthRefused);
}

TEST_F(InstaladorTest, GrantStepFindsItsTableInAnyCaseAndIgnoresTheRest)
{
    // No run takes place: usaBaseDatos hands over the open connection, so PermiteCadenaVacia can
    // be called alone on tables made without grants.
    Instalador inst(host.iniPath);
    inst.usaBaseDatos(host.open(), host.sysPath);
    db::TableDefs& defs = inst.dbDatos()->tableDefs();
    // The tables as an earlier installation left them, without the grants.
    for (const TablaModulo& t : TablasModulo())
        ASSERT_TRUE(defs.createTable(DefinicionTabla(t)).ok()) << t.nombre;
    EXPECT_FALSE(defs.allowZeroLength("TMP_F0731PAGOS", "mto_trib"));
    // NO_EXISTE must pass without a message or a counted failure. TMP_F0731PAGOS comes first in
    // small letters and then in capitals, so the second call also shows that granting twice does
    // no harm.
    for (const char* tabla : {"F0731DETRTA", "NO_EXISTE", "tmp_f0731pagos", "TMP_F0731PAGOS"})
        inst.PermiteCadenaVacia(tabla);
    EXPECT_TRUE(mensajes.shown.isEmpty());
    EXPECT_EQ(inst.sentenciasFallidas(), 0);
    EXPECT_FALSE(defs.allowZeroLength("F0731DETRTA", "mto_retenido"));
    for (const char* campo : {"mto_trib", "mto_int", "mto_tot_pag", "mto_gravado"})
        EXPECT_TRUE(defs.allowZeroLength("TMP_F0731PAGOS", campo)) << campo;
    EXPECT_FALSE(defs.allowZeroLength("TMP_F0731PAGOS", "ind_importa"));
    EXPECT_FALSE(defs.allowZeroLength("F0731PAGOS", "mto_trib")); // only the table named
}

TEST_F(InstaladorTest, StatementErrorsAreHandledByNumber)
{
    // One object takes the three kinds of error in turn, so the message, notice and failure counts
    // below add up over the whole test and depend on the order of the statements.
    Instalador inst(host.iniPath);
    inst.setAvisos([this](const QString& t) { avisos << t; });
    inst.usaBaseDatos(host.open(), host.sysPath);
    inst.EjecutaSentencia("CREATE TABLE X1 (a TEXT(3), CONSTRAINT PK_X1 PRIMARY KEY (a))");
    inst.EjecutaSentencia("ALTER TABLE X1 ADD CONSTRAINT PK_X1 PRIMARY KEY (a)"); // 3283: silent
    EXPECT_TRUE(mensajes.shown.isEmpty());
    // Four characters for a TEXT(3) field. The value is bound, so the width is checked on the
    // value itself and not on the SQL text.
    inst.EjecutaSentencia("INSERT INTO X1 VALUES (?)", {"abcd"}); // too wide: shown
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown[0].title, "Error al Ejecutar Sentencia SQL");
    EXPECT_TRUE(mensajes.shown[0].text.startsWith("Error Número : 3163\n")) << mensajes.shown[0].text.toStdString();
    EXPECT_EQ(mensajes.shown[0].icon, rt::MsgIcon::Critical);
    inst.EjecutaSentencia("CREATE TABLE X1 (a TEXT(3))"); // 3010: noted, nothing asked
    EXPECT_EQ(mensajes.shown.size(), 1);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains("X1")) << avisos[0].toStdString();
    // Just the refused value counts as a failure; the repeated key and the repeated table are what
    // a second installation meets normally.
    EXPECT_EQ(inst.sentenciasFallidas(), 1);
    EXPECT_TRUE(inst.ExisteTabla("X1"));
    EXPECT_FALSE(inst.ExisteTabla("x1")); // callers pass capitals
}

// Another database renamed over the one the installer holds (a backup put back during a run): every statement
// after it is refused, each told once and named (the table, field or row it writes), and the run ends at the
// first step that cannot go on without the database.
TEST_F(InstaladorTest, ADatabaseReplacedDuringARunNamesEachRefusedStatementOnce)
{
    // A complete installation first, so that the refusals below come from the replaced file and
    // not from missing tables.
    ASSERT_EQ(corre(), Instalador::Correcto) << textos().join("\n").toStdString();
    const QString nueva = host.sysPath + "nueva.db";
    const QString vieja = host.sysPath + "vieja.db";
    ASSERT_TRUE(QFile::copy(host.dbPath, nueva));
    Instalador inst(host.iniPath);
    inst.setAvisos([this](const QString& t) { avisos << t; });
    inst.usaBaseDatos(host.open(), host.sysPath);
    // Gives the old file a second name, so that it keeps one after the rename. The rename then
    // puts the copy under the original name in one step, while the installer's connection still
    // holds the old file.
    ASSERT_EQ(::link(QFile::encodeName(host.dbPath).constData(), QFile::encodeName(vieja).constData()), 0);
    ASSERT_EQ(::rename(QFile::encodeName(nueva).constData(), QFile::encodeName(host.dbPath).constData()), 0);
    mensajes.shown.clear();
    int salida = Instalador::Correcto;
    try {
        // Called directly and not through InicioInstalador, so the exception that ends a run
        // arrives here and its salida is kept. If nothing is thrown, salida stays Correcto and the
        // check for Terminado fails.
        inst.InstalaModulo();
    } catch (const Instalador::FinPrograma& fin) {
        salida = fin.salida;
    }
    // Two rows of one statement, outside a transaction: each named by its values.
    inst.EjecutaSentencia("INSERT INTO reportes VALUES (?, ?, ?)", {"RP9901", "uno", 1});
    inst.EjecutaSentencia("INSERT INTO reportes VALUES (?, ?, ?)", {"RP9902", "dos", 1});
    // Ended where the parameter rows could not begin, and said so by naming that step.
    EXPECT_EQ(salida, Instalador::Terminado);
    ASSERT_FALSE(mensajes.shown.isEmpty());
    // The step that ends the run is told under another title than the refused statements, which is
    // why the loop below skips it.
    EXPECT_TRUE(std::any_of(mensajes.shown.begin(), mensajes.shown.end(), [](const rt::MessageRequest& m) {
        return m.title == "TAB744" && m.text.startsWith("Error 3045: ") && m.text.endsWith("\nSentencia: BEGIN (filas de Param)");
    })) << textos().join("\n").toStdString();
    QStringList sentencias;
    for (const rt::MessageRequest& m : mensajes.shown) {
        if (m.title != "Error al Ejecutar Sentencia SQL")
            continue;
        const QStringList lineas = m.text.split('\n');
        // Number, description and statement, one line each. The size is asserted before the lines
        // are indexed.
        ASSERT_EQ(lineas.size(), 3) << m.text.toStdString();
        EXPECT_EQ(lineas[0], "Error Número : 3045");
        EXPECT_TRUE(lineas[1].contains("fue reemplazada mientras estaba abierta")) << m.text.toStdString();
        EXPECT_TRUE(lineas[2].startsWith("Sentencia: ")) << m.text.toStdString();
        sentencias << lineas[2];
    }
    // Messages and counted failures must match one to one: none is silent and none is told twice.
    EXPECT_EQ(sentencias.size(), inst.sentenciasFallidas());
    // A set drops duplicates, so equal sizes mean that no two messages name the same statement.
    EXPECT_EQ(QSet<QString>(sentencias.begin(), sentencias.end()).size(), sentencias.size()) << sentencias.join("\n").toStdString();
    // A renewal takes several SQL statements but is reported as one unit, under the name of its
    // table.
    for (const QString& tabla : TablasTemporalesBorradas())
        EXPECT_TRUE(sentencias.contains("Sentencia: renovación de la tabla " + tabla + " (DROP TABLE y CREATE TABLE)"))
            << tabla.toStdString();
    EXPECT_TRUE(sentencias.contains("Sentencia: reglas de los campos de la tabla F0735CORREL")) << sentencias.join("\n").toStdString();
    ASSERT_GE(sentencias.size(), 2);
    // Both inserts have the same SQL text and differ in their bound values alone. Without the
    // values in the message they would look alike, and the check for duplicates above would fail.
    EXPECT_EQ(sentencias.mid(sentencias.size() - 2),
              (QStringList{"Sentencia: INSERT INTO reportes VALUES (?, ?, ?) con ('RP9901', 'uno', 1)",
                           "Sentencia: INSERT INTO reportes VALUES (?, ?, ?) con ('RP9902', 'dos', 1)"}));
}

TEST_F(InstaladorTest, ConfigurationAndConnectionFailuresEndTheRunBeforeAnyChange)
{
    // prepara breaks one thing in a working folder. The message is compared by its start and its
    // end because the middle may hold a path that changes from run to run.
    struct Caso {
        const char* nombre;
        std::function<void(HostFixture&)> prepara;
        QString titulo;
        QString inicio;
        QString fin;
    };
    const QString conexion = QString::fromUtf8("Error de Conección");
    // Serves as both start and end of the expected text, which a message made of just these words
    // satisfies.
    const QString instalar = "Debe instalar primero el XDV ";
    const Caso casos[] = {
        {"no INI", [](HostFixture& h) { QFile::remove(h.iniPath); }, "Mensaje", "No se encuentra el archivo ", "/KV000.INI."},
        {"no [Options]",
         [](HostFixture& h) {
             // The file is removed and written again with the right key under another section, so
             // that it exists and can be read but has no [Options].
             QFile::remove(h.iniPath);
             (void)ini::WriteProfileString(h.iniPath, "Opciones", "SysPath", h.sysPath);
         },
         "Mensaje", "El archivo ", "/KV000.INI no tiene la sección [Options]."},
        {"empty SysPath", [](HostFixture& h) { h.setSysPath(""); }, "Mensaje", instalar, instalar},
        {"blank SysPath", [](HostFixture& h) { h.setSysPath("\"   \""); }, "Mensaje", instalar, instalar},
        {"missing database",
         [](HostFixture& h) { (void)ini::WriteProfileString(h.iniPath, "Options", "DBName", "falta.db"); }, conexion,
         db::ErrorText(db::jet::FileNotFound), "\n 3024"},
        {"no workgroup", [](HostFixture& h) { QFile::remove(h.sysPath + "KV000.MDW"); }, conexion,
         db::ErrorText(db::jet::WorkgroupMissing), "\n 3028"},
    };
    for (const Caso& c : casos) {
        // A folder for each case, since each one damages its own; corre() is not used because it
        // works on the fixture's folder.
        HostFixture h;
        c.prepara(h);
        mensajes.shown.clear();
        Instalador inst(h.iniPath);
        EXPECT_EQ(inst.InicioInstalador(), Instalador::Terminado) << c.nombre;
        ASSERT_EQ(mensajes.shown.size(), 1) << c.nombre;
        EXPECT_EQ(mensajes.shown[0].title, c.titulo) << c.nombre;
        EXPECT_TRUE(mensajes.shown[0].text.startsWith(c.inicio)) << c.nombre;
        EXPECT_TRUE(mensajes.shown[0].text.endsWith(c.fin)) << c.nombre;
        db::DbError e;
        auto db = h.open(&e);
        // Some cases leave nothing that can be opened, and then there is no table to look for.
        if (db) {
            EXPECT_FALSE(db->tableDefs().tableExists("F0731PAGOS")) << c.nombre;
        }
    }
}

TEST_F(InstaladorTest, LockedDatabaseGivesItsOwnText)
{
    // This connection must stay open through the run, as the lock goes with it. BEGIN EXCLUSIVE
    // takes the lock at once, without waiting for a first write.
    auto bloqueo = host.open();
    ASSERT_TRUE(bloqueo->execute("PRAGMA locking_mode = EXCLUSIVE").ok());
    ASSERT_TRUE(bloqueo->execute("BEGIN EXCLUSIVE").ok());
    EXPECT_EQ(corre(), Instalador::Terminado);
    ASSERT_EQ(mensajes.shown.size(), 1) << textos().join("\n").toStdString();
    // Compared whole, leading blank and spelling included, so a change to the installer's wording
    // has to be made here too.
    EXPECT_EQ(mensajes.shown[0].text, " 3051- La Base de datos esta bloqueda");
    EXPECT_EQ(mensajes.shown[0].title, QString::fromUtf8("Error de Conección"));
    // No icon here, unlike the critical one of a refused statement.
    EXPECT_EQ(mensajes.shown[0].icon, rt::MsgIcon::None);
    (void)bloqueo->execute("ROLLBACK");
}

TEST_F(InstaladorTest, DoubleSeparatorAtTheEndOfSysPathLosesOne)
{
    // host.sysPath already ends in a separator. So a value ending in two loses one, a value ending
    // in one is unchanged, and a value ending in three keeps two: a single separator is dropped,
    // not the whole series.
    const struct {
        QString valor;
        QString ruta;
    } casos[] = {
        {host.sysPath + "/", host.sysPath},
        {host.sysPath, host.sysPath},
        {host.sysPath + "//", host.sysPath + "/"},
    };
    for (const auto& c : casos) {
        host.setSysPath(c.valor);
        Instalador inst(host.iniPath);
        inst.setAvisos([this](const QString& t) { avisos << t; });
        ASSERT_EQ(inst.InicioInstalador(), Instalador::Correcto) << c.valor.toStdString();
        EXPECT_EQ(inst.rutaSistema(), c.ruta) << c.valor.toStdString();
    }
    auto db = host.open();
    // Three complete runs on the same folder still leave one set of catalogue rows.
    EXPECT_EQ(kvtest::Count(*db, "SELECT COUNT(*) FROM envio_t"), 20);
}

TEST_F(InstaladorTest, BadLoadFileLeavesTheCatalogueAsItWas)
{
    ASSERT_EQ(corre(), Instalador::Correcto);
    const QStringList antes = foto();
    // A well-formed line: thirteen fields, each closed by a bar, the last one included. It opens
    // each file below, so a loader that wrote line by line would have changed the catalogue before
    // reaching the bad line.
    const QByteArray buenas = "0744|CAB|CAB||1|1|1|2|4|3|12|0|5|\r\n";
    // In order: an apostrophe in a name, a blank line between two full ones, a last field without
    // its closing bar, 300 as indice, and a table name of twelve characters.
    const QByteArray malos[] = {
        buenas + "0744|DET|DE'T||2|1|1|2|4|3|0|0|5|\r\n",
        buenas + "\r\n0744|DET|DET||2|1|1|2|4|3|0|0|5|\r\n",
        buenas + "0744|DET|DET||2|1|1|2|4|3|0|0|5\r\n",
        buenas + "0744|DET|DET||300|1|1|2|4|3|0|0|5|\r\n",
        buenas + "0744|F0731IMPORTA|F0731IMPORTA||2|1|1|2|4|3|0|0|5|\r\n",
    };
    for (const QByteArray& malo : malos) {
        host.writeLoadFile(malo);
        EXPECT_EQ(corre(), Instalador::Terminado) << malo.constData();
        ASSERT_EQ(mensajes.shown.size(), 1) << malo.constData();
        EXPECT_TRUE(mensajes.shown[0].text.contains("queda como estaba")) << mensajes.shown[0].text.toStdString();
        // Compared in full and not by size, so a row rewritten with other names would show as
        // well.
        EXPECT_EQ(foto(), antes) << malo.constData();
    }
    const QString carga = host.sysPath + "tmp/env744.txt";
    QFile::remove(carga);
    EXPECT_EQ(corre(), Instalador::Terminado);
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_TRUE(mensajes.shown[0].text.startsWith("No se puede abrir el archivo"));
    EXPECT_EQ(foto(), antes);

    // Nothing but a regular file of a sane size is read: a file far too large, a link to a device that never
    // ends and a FIFO that no one writes are refused at once.
    const struct {
        // crea reports whether the file could be made, so that a failed preparation is not taken
        // for a refusal by the installer.
        const char* caso;
        std::function<bool()> crea;
        const char* texto;
    } ajenos[] = {
        {"far too large", [&] { QFile f(carga); return f.open(QIODevice::WriteOnly) && f.write(QByteArray(kMaxArchivoEnvio + 1, '|')) > 0; }, "pasa de"},
        {"link to /dev/zero", [&] { return QFile::link("/dev/zero", carga); }, "no es un archivo común"},
        {"FIFO", [&] { return ::mkfifo(QFile::encodeName(carga).constData(), 0600) == 0; }, "no es un archivo común"},
    };
    for (const auto& a : ajenos) {
        SCOPED_TRACE(a.caso);
        // Creating a link or a FIFO fails if the name is taken, so what the previous case left has
        // to go first. Removing the link leaves the device it points to alone.
        QFile::remove(carga);
        ASSERT_TRUE(a.crea());
        // Opening a FIFO to read normally waits for a writer, and /dev/zero has no end, so an
        // installer that read them would hang here instead of failing a check.
        EXPECT_EQ(corre(), Instalador::Terminado);
        ASSERT_EQ(mensajes.shown.size(), 1);
        EXPECT_TRUE(mensajes.shown[0].text.contains(QString::fromUtf8(a.texto))) << mensajes.shown[0].text.toStdString();
        EXPECT_TRUE(mensajes.shown[0].text.contains("queda como estaba")) << mensajes.shown[0].text.toStdString();
        EXPECT_EQ(foto(), antes);
    }
    QFile::remove(carga);
}

TEST_F(InstaladorTest, LaterLineOfTheSameTableWinsAndAnEmptyFileLeavesTheForm)
{
    // Both lines name the same table, once in capitals and once in small letters, so they count as
    // one row. The second gives tabla_d "B", tabla_ext " E " trimmed to "E", and indice 9, which
    // joined make "BE9".
    host.writeLoadFile("0744|CAB|A||1|1|1|2|4|3|12|0|5|\r\n0744|cab|B| E |9|0|0|1|1|1|1|1|1|\r\n");
    ASSERT_EQ(corre(), Instalador::Correcto) << textos().join("\n").toStdString();
    {
        auto db = host.open();
        EXPECT_EQ(kvtest::Column(*db, "SELECT tabla_d || tabla_ext || indice FROM envio_t WHERE formulario = '0744'"),
                  QStringList{"BE9"});
    }
    // A file with no line of the catalogue is refused like a malformed one: the run ends with an
    // error and the catalogue stays.
    for (const QByteArray& vacio : {QByteArray(), QByteArray("\r\n  \r\n")}) {
        // The second of these files is not empty, but it holds nothing except line ends and
        // blanks, and must be treated alike.
        host.writeLoadFile(vacio);
        EXPECT_EQ(corre(), Instalador::Terminado);
        ASSERT_EQ(mensajes.shown.size(), 1);
        EXPECT_TRUE(mensajes.shown[0].text.contains("queda como estaba")) << mensajes.shown[0].text.toStdString();
        auto db = host.open();
        // The row of the good load above must outlive both refusals, which shows that the old rows
        // are not lost when there is nothing to put in their place.
        EXPECT_EQ(kvtest::Column(*db, "SELECT tabla_d || tabla_ext || indice FROM envio_t WHERE formulario = '0744'"),
                  QStringList{"BE9"});
    }
}

} // namespace
