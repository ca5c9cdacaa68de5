// Runs the real TAB744 program on a host folder, the way the host's setup runs it.
#include "HostFixture.h"

#include "installer/CadenaVacia.h"
#include "installer/TablasModulo.h"
#include "platform/ini/Profile.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What one finished child process left behind. A codigo of -1 stands for a process that crashed,
// so a crash cannot pass for the exit statuses 0 and 1 that the tests compare with.
struct Salida {
    int codigo = -1;
    QString error;
};

// The host folder reaches the program through WINDIR, with no argument naming it. A run longer
// than 60 seconds is recorded as a failure by an EXPECT, so the caller still gets a Salida back
// and goes on to its own checks.
Salida ejecuta(const QString& programa, const QStringList& argumentos, const QString& windir)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("WINDIR", windir);
    // The child inherits the test's environment; both logon variables are taken out so that values
    // set in the calling shell do not reach the run.
    env.remove("KV744_LOGON_USER");
    env.remove("KV744_LOGON_PASSWORD");
    p.setProcessEnvironment(env);
    p.start(programa, argumentos);
    EXPECT_TRUE(p.waitForFinished(60000)) << programa.toStdString();
    Salida s;
    // The exit code has a meaning only after a normal exit, hence the status is looked at first.
    s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.error = QString::fromUtf8(p.readAllStandardError());
    return s;
}

Salida tab744(const QString& windir) { return ejecuta(QStringLiteral(TAB744_PATH), {}, windir); }

// Database of the host folder described by the INI in windir.
std::unique_ptr<db::Database> abre(const QString& windir) { return kvtest::OpenHost(windir); }

// Counts the lines of the load file that hold something, the number of envio_t rows expected after
// an install. Trimming drops the CR of a CRLF ending and the empty piece after the last newline:
// "a\r\nb\r\n" splits into "a\r", "b\r" and "", and counts as 2.
int lineasCarga(const QString& windir)
{
    // The file name is joined to SysPath with no separator between them, so the value in the INI
    // has to end in a slash.
    const QString sys = ini::ReadProfileString(windir + "/KV000.INI", "Options", "SysPath");
    QFile f(sys + "tmp/env744.txt");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    int n = 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        n += l.trimmed().isEmpty() ? 0 : 1;
    return n;
}

// What the issue asks to see after a first run.
void compruebaInstalacion(db::Database& db, int lineas)
{
    db::TableDefs& defs = db.tableDefs();
    // Adds up, over all the module's tables, the text fields that accept a zero-length value. One
    // grant more or less in a single table changes the total, so a change to the table definitions
    // has to be matched in the 93 below.
    int permitidos = 0;
    for (const TablaModulo& t : TablasModulo()) {
        const QString nombre = QLatin1String(t.nombre);
        // The later checks on this table mean nothing without it, so the function stops here. An
        // ASSERT leaves only this function: the caller runs on, with the test already marked as
        // failed.
        ASSERT_TRUE(defs.tableExists(nombre)) << t.nombre;
        EXPECT_EQ(defs.primaryKeyName(nombre), QLatin1String(t.nombreClave)) << t.nombre;
        EXPECT_EQ(defs.primaryKey(nombre), t.camposClave) << t.nombre;
        for (const db::FieldDef& f : defs.fields(nombre))
            permitidos += f.type == db::FieldType::Text && defs.allowZeroLength(nombre, f.name) ? 1 : 0;
    }
    EXPECT_EQ(permitidos, 93);
    EXPECT_TRUE(db.execute("INSERT INTO F0731PAGOS VALUES (6, '10000000001', '2012', '0744', '141', '201201', "
                           "'1662', '1', '2012-02-01', '', '', '', '', '0', '000001')")
                    .ok());
    // The same row as above but for two values: the period, and the last-but-one value, now ''
    // instead of '0'. The four '' before it were accepted in the first insert, so the refusal
    // comes from that one column, which has no grant.
    EXPECT_EQ(db.execute("INSERT INTO F0731PAGOS VALUES (6, '10000000001', '2012', '0744', '141', '201202', "
                         "'1662', '1', '2012-02-01', '', '', '', '', '', '000001')")
                  .number,
              db::jet::ZeroLengthRefused);
    // Takes the accepted row out again. The check runs twice on the same database when a second
    // install is tested, and would otherwise meet its own row on the second insert.
    EXPECT_EQ(db.execute("DELETE FROM F0731PAGOS").number, 0);

    // Of number '004' only six arguments are counted, so other rows under that number do not
    // disturb the total. On a second run the same 165 shows that no row was added twice.
    const QStringList nuestras = kvtest::Column(db, "SELECT Numero || '/' || Argumento FROM PARAM WHERE Numero IN "
                                                    "('044', '404', '916', '992', '996', '998', '913', '919', '678', '679', "
                                                    "'979', '833', '233', '680', '856') OR (Numero = '004' AND Argumento IN "
                                                    "('53', '09', '54', '50', '51', '56'))");
    EXPECT_EQ(nuestras.size(), 165);
    EXPECT_EQ(kvtest::Column(db, "SELECT Funcion || '#' || Correl_Param FROM PARAM WHERE Numero = '044' AND Argumento = '1 '"),
              QStringList{"DOC. NACIONAL DE IDENTIDAD     DNI         2 08 111110 03 "
                          "111111111111111111111111110111110111111111011                      1 5 1#002"});
    // The '#' makes the end of the value visible. In SQLite a null operand turns the whole
    // concatenation into null, so a text ending in '#' also tells an empty Correl_Param from a
    // null one.
    EXPECT_EQ(kvtest::Column(db, "SELECT Funcion || '#' || Correl_Param FROM PARAM WHERE Numero = '004' AND Argumento = '53'"),
              QStringList{"HSBC BANK PERU S.A.                  HSBC        15 1 2 3 110#"});
    EXPECT_EQ(kvtest::Column(db, "SELECT codrep || '|' || descripcion || '|' || tipo FROM reportes "
                                 "WHERE codrep IN ('RP0026', 'RP0027') ORDER BY codrep"),
              (QStringList{"RP0026|Reporte del formulario 744|1",
                           QString::fromUtf8("RP0027|Resumen de declaración generada - 0744|1")}));
    EXPECT_EQ(kvtest::Count(db, "SELECT COUNT(*) FROM envio_t WHERE formulario = '0744'"), lineas);
}

// Needs a folder where the program has already run once. It alters the database by hand, runs the
// program again and checks which rows were cleared, which were kept and that the first install's
// result still holds.
void compruebaSegundaCorrida(const QString& windir)
{
    {
        // The enclosing block closes this connection before the program opens the same database.
        auto db = abre(windir);
        ASSERT_TRUE(db);
        // A work table in small letters with an earlier layout, which the installer does not make.
        ASSERT_TRUE(db->tableDefs().dropTable("TMP_F0728ITF").ok());
        ASSERT_TRUE(db->execute("CREATE TABLE tmp_f0728itf (num_RUC TEXT(11))").ok());
        ASSERT_TRUE(db->execute("INSERT INTO tmp_f0728itf VALUES ('20100000001')").ok());
        // One row in each of three tables that the second run treats differently: TMP_F0735DIFCAS
        // must come out empty, while F0735DIFCAS and TMP_F0731FEXT keep theirs. The TMP_ prefix
        // alone does not mean that a table is cleared.
        ASSERT_TRUE(db->execute("INSERT INTO TMP_F0735DIFCAS VALUES ('100', '1', '1', '0')").ok());
        ASSERT_TRUE(db->execute("INSERT INTO F0735DIFCAS VALUES (6, '10000000001', '2012', '0744', '100', '1', '1', "
                                "'0', '000001')")
                        .ok());
        ASSERT_TRUE(db->execute("INSERT INTO TMP_F0731FEXT VALUES ('108', '9249', '10')").ok());
    }
    const Salida s = tab744(windir);
    EXPECT_EQ(s.codigo, 0) << s.error.toStdString();
    EXPECT_TRUE(s.error.isEmpty()) << s.error.toStdString();
    auto db = abre(windir);
    ASSERT_TRUE(db);
    // Table lookup ignores case, so the stored spelling is compared. Together with 3 fields in
    // place of the single num_RUC and no rows left, it shows that the old table was replaced, not
    // merely found.
    EXPECT_EQ(db->tableDefs().storedName("TMP_F0728ITF"), "TMP_F0728ITF");
    EXPECT_EQ(db->tableDefs().fields("TMP_F0728ITF").size(), 3);
    EXPECT_EQ(kvtest::Count(*db, "SELECT COUNT(*) FROM TMP_F0728ITF"), 0);
    EXPECT_EQ(kvtest::Count(*db, "SELECT COUNT(*) FROM TMP_F0735DIFCAS"), 0);
    EXPECT_EQ(kvtest::Count(*db, "SELECT COUNT(*) FROM F0735DIFCAS"), 1);
    EXPECT_EQ(kvtest::Count(*db, "SELECT COUNT(*) FROM TMP_F0731FEXT"), 1);
    // The load file is read after the run and gives the expected envio_t rows: a second run that
    // added its rows to the first ones would show twice the number.
    compruebaInstalacion(*db, lineasCarga(windir));
}

TEST(Programa, InstallsOnAFixtureHostFolderAndAgain)
{
    HostFixture host;
    const Salida s = tab744(host.windir);
    ASSERT_EQ(s.codigo, 0) << s.error.toStdString();
    EXPECT_TRUE(s.error.isEmpty()) << s.error.toStdString();
    auto db = host.open();
    compruebaInstalacion(*db, 20);
    // Closes the test's own connection before the next run; compruebaSegundaCorrida opens new
    // ones.
    db.reset();
    compruebaSegundaCorrida(host.windir);
}

// A KV000.INI that cannot be read, is not there or has no [Options] is named with what is wrong: it is no host
// left uninstalled, which an [Options] without SysPath still tells.
TEST(Programa, UnreadableIniIsNamedWithWhy)
{
    // One folder serves all the cases. Each puts its own thing at the INI's path and the end of
    // the loop removes it, since mkfifo, symlink and mkdir fail on a name that is already taken.
    QTemporaryDir windir;
    const QString ini = windir.path() + "/KV000.INI";
    const QByteArray nombre = QFile::encodeName(ini);
    const QByteArray texto("[Options]\r\nSysPath=/nowhere/\r\n");
    // Little-endian UTF-16: the byte order mark FF FE, then each ASCII character followed by a
    // zero byte, so "[O" becomes 5B 00 4F 00.
    QByteArray utf16("\xFF\xFE");
    for (const char c : texto)
        utf16.append(c).append('\0');
    // The ASSERTs return from this lambda only, not from the test that calls it.
    auto escribe = [&](const QByteArray& bytes) {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    // The prepara functions run in the loop, not while the table is built. The oversized and
    // zero-byte cases begin with the valid texto, so only the added bytes can cause the refusal:
    // 30 bytes of texto plus 1048576 semicolons make 1048606, over the limit.
    const struct {
        const char* caso;
        std::function<void()> prepara;
        const char* motivo;
    } casos[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(nombre.constData(), 0600), 0); }, "no es un archivo común"},
        {"device", [&] { ASSERT_EQ(::symlink("/dev/zero", nombre.constData()), 0); }, "no es un archivo común"},
        {"folder", [&] { ASSERT_TRUE(QDir().mkdir(ini)); }, "no es un archivo común"},
        {"UTF-16", [&] { escribe(utf16); }, "no es un texto en UTF-8 ni en Windows-1252"},
        {"empty", [&] { escribe(QByteArray()); }, "está vacío"},
        {"over 1 MiB", [&] { escribe(texto + QByteArray(1024 * 1024, ';')); }, "pasa de 1048576 bytes"},
        {"a zero byte", [&] { escribe(texto + QByteArray(1, '\0')); }, "no es un texto en UTF-8 ni en Windows-1252"},
        {"missing", [] {}, "No se encuentra el archivo"},
        {"without [Options]", [&] { escribe("[Opciones]\r\nSysPath=/nowhere/\r\n"); }, "no tiene la sección [Options]"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        c.prepara();
        // A program that waited on the FIFO or read the endless device would run into the time
        // limit of ejecuta and fail there.
        const Salida s = tab744(windir.path());
        EXPECT_EQ(s.codigo, 1);
        EXPECT_TRUE(s.error.contains(ini) && s.error.contains(QString::fromUtf8(c.motivo))) << s.error.toStdString();
        EXPECT_FALSE(s.error.contains("Debe instalar primero el XDV")) << s.error.toStdString();
        // A folder needs rmdir. For the device case unlink removes the symbolic link, not
        // /dev/zero itself.
        if (QFileInfo(ini).isDir())
            ASSERT_TRUE(QDir().rmdir(ini));
        else
            (void)::unlink(nombre.constData()); // nothing there in the missing case
    }
    // An [Options] without SysPath: the host was never installed.
    escribe("[Options]\r\nDBName=KV000.db\r\n");
    const Salida s = tab744(windir.path());
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.error.contains("Debe instalar primero el XDV")) << s.error.toStdString();
}

TEST(Programa, MessagesGoToStandardErrorAndTheStatusTellsTheRunEnded)
{
    QTemporaryDir windir;
    Salida s = tab744(windir.path()); // no INI at all
    EXPECT_EQ(s.codigo, 1);
    // With the final newline trimmed away, no newline may be left: the message is a single line.
    EXPECT_EQ(s.error.trimmed().count('\n'), 0) << s.error.toStdString();
    EXPECT_TRUE(s.error.contains("No se encuentra el archivo " + windir.path() + "/KV000.INI")) << s.error.toStdString();

    HostFixture host;
    // Counting fields from 1 between the bars gives 0744, CAB, CAB and then an empty fourth one,
    // the field the message has to name.
    host.writeLoadFile("0744|CAB|CAB||300|1|1|2|4|3|12|0|5|\r\n");
    s = tab744(host.windir);
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.error.contains("campo 4")) << s.error.toStdString();
}

// The database reached through a symbolic link: SQLite keeps its side files beside the file the link leads to,
// and those are the ones checked. A FIFO there, or a second name of another file, is refused by its name at once
// (a run that waits is ended and fails the test), and the other file keeps its bytes.
TEST(Programa, LinkedDatabaseHasTheSideFilesBesideItsTargetChecked)
{
    HostFixture host;
    const QString destino = host.root.filePath("datos/" + QFileInfo(host.dbPath).fileName());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(destino).absolutePath()));
    // The database moves first, because the link then takes over its old name. The INI is left as
    // it was and still leads to the database.
    ASSERT_TRUE(QFile::rename(host.dbPath, destino));
    ASSERT_TRUE(QFile::link(destino, host.dbPath));
    const QString carta = host.root.filePath("carta.txt");
    const QByteArray texto("Una carta que no es de la base.\n");
    {
        QFile f(carta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(texto), texto.size());
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("WINDIR", host.windir);
    env.remove("KV744_LOGON_USER");
    env.remove("KV744_LOGON_PASSWORD");
    for (const char* lateral : {"-journal", "-wal", "-shm"}) {
        for (const bool fifo : {true, false}) {
            const QByteArray nombre = QFile::encodeName(destino + lateral);
            SCOPED_TRACE(nombre.toStdString() + (fifo ? " FIFO" : " second name"));
            if (fifo)
                ASSERT_EQ(::mkfifo(nombre.constData(), 0600), 0);
            else
                ASSERT_EQ(::link(QFile::encodeName(carta).constData(), nombre.constData()), 0);
            // Started by hand rather than through ejecuta, for a shorter limit and an explicit
            // kill when the run hangs.
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(TAB744_PATH), {});
            const bool termino = p.waitForFinished(20000);
            EXPECT_TRUE(termino) << "the installer waited on the side file";
            if (!termino) {
                p.kill();
                // Waits for the killed process to be gone, so that it no longer holds the side
                // file when the next round begins.
                p.waitForFinished(5000);
            }
            const QString error = QString::fromUtf8(p.readAllStandardError());
            EXPECT_EQ(p.exitCode(), 1) << error.toStdString();
            EXPECT_TRUE(error.contains(destino + lateral)) << error.toStdString();
            // Frees the name for the next round. For the hard link only the second name goes and
            // carta.txt stays. The ASSERT also shows that the refused run left the side file in
            // place.
            ASSERT_EQ(::unlink(nombre.constData()), 0);
        }
    }
    QFile f(carta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), texto);
    // With the six obstacles gone the install works through the link, so the refusals above were
    // due to the side files and not to the link.
    const Salida s = tab744(host.windir);
    EXPECT_EQ(s.codigo, 0) << s.error.toStdString();
}

// Everything the installer writes into the schema, in one list: tables, keys, indexes and the rule triggers.
QStringList esquema(db::Database& db)
{
    // SQLite keeps a null sql for the indexes it makes itself, and without coalesce their whole
    // line would be null. Ordering by name makes two databases comparable whatever order their
    // objects were created in.
    return kvtest::Column(db, "SELECT type || ' ' || name || ': ' || coalesce(sql, '') FROM sqlite_master ORDER BY name");
}

// Three first installs started at once on one new database: none is refused a row another wrote, and the
// database ends as one install leaves it (every grant of "" in place, every parameter row once).
TEST(Programa, FirstInstallsRunAtOnceEndWithTheSchemaOfOne)
{
    // The reference: the schema left by one install running alone on a folder of its own.
    QStringList unaSola;
    {
        HostFixture host;
        const Salida s = tab744(host.windir);
        ASSERT_EQ(s.codigo, 0) << s.error.toStdString();
        unaSola = esquema(*host.open());
    }
    // How the processes interleave differs from run to run, so the race is repeated: 6 rounds of 3
    // make 18 installs, each round on a new host folder.
    constexpr int kRondas = 6;
    constexpr int kInstaladores = 3;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        SCOPED_TRACE(ronda);
        HostFixture host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("WINDIR", host.windir);
        env.remove("KV744_LOGON_USER");
        env.remove("KV744_LOGON_PASSWORD");
        // QProcess can be neither copied nor moved, hence the pointers. This loop starts all the
        // processes before the next one waits for any, so that they overlap.
        std::vector<std::unique_ptr<QProcess>> procesos;
        for (int i = 0; i < kInstaladores; ++i) {
            procesos.push_back(std::make_unique<QProcess>());
            procesos.back()->setProcessEnvironment(env);
            procesos.back()->start(QStringLiteral(TAB744_PATH), {});
        }
        for (auto& p : procesos) {
            ASSERT_TRUE(p->waitForFinished(120000));
            const int codigo = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
            const QString error = QString::fromUtf8(p->readAllStandardError());
            // On a loaded machine a wait for another installer's lock may pass the busy timeout: that run says so
            // (3260) and ends with 2, or with 1 when the wait was for the lock a whole step is written under. Any
            // other refusal (a row another installer wrote among them, a connection refused) is a fault.
            QStringList otros;
            for (const QString& l : error.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                if (l.contains("Error") && !l.contains("3260"))
                    otros << l;
            // Exit 2 with nothing but 3260 errors passes; exit 2 with one further "Error" line
            // does not. Exit 0 is accepted whatever was written.
            const bool esperoDeMas = (codigo == 1 || codigo == 2) && error.contains("3260") && otros.isEmpty();
            EXPECT_TRUE(codigo == 0 || esperoDeMas) << codigo << " " << error.toStdString();
        }
        auto db = host.open();
        ASSERT_TRUE(db);
        // A run may give up over a lock, but the database must still end complete, whichever
        // process finished the work.
        EXPECT_EQ(esquema(*db), unaSola);
        compruebaInstalacion(*db, 20);
    }
}

#ifdef VELQUORA_PATH
TEST(Programa, InstallsOnAHostFolderMadeByTheHostStandIn)
{
    QTemporaryDir windir;
    QTemporaryDir base;
    const QString dir = base.path() + "/host";
    const Salida init = ejecuta(QStringLiteral(VELQUORA_PATH), {"init", dir}, windir.path());
    ASSERT_EQ(init.codigo, 0) << init.error.toStdString();
    {
        // Shows that the new host folder has none of the module's tables yet, so what is found
        // later comes from the install.
        auto db = abre(windir.path());
        ASSERT_TRUE(db);
        EXPECT_FALSE(db->tableDefs().tableExists("F0731PAGOS"));
    }
    const Salida s = tab744(windir.path());
    ASSERT_EQ(s.codigo, 0) << s.error.toStdString();
    EXPECT_TRUE(s.error.isEmpty()) << s.error.toStdString();
    {
        auto db = abre(windir.path());
        ASSERT_TRUE(db);
        // The load file here is the one in the folder just made, so its lines are counted instead
        // of taking the 20 of the fixture.
        compruebaInstalacion(*db, lineasCarga(windir.path()));
    }
    compruebaSegundaCorrida(windir.path());
}
#endif

} // namespace
