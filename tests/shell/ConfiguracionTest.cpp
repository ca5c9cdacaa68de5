#include "BaseShell.h"
#include "EntornoHost.h"

#include "../platform/db/TestSupport.h"

#include "platform/ini/Profile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

// A host folder of the stand-in, with KV000.INI in a folder of its own (WINDIR).
class Anfitrion : public EntornoHost {};

} // namespace

TEST_F(Anfitrion, LeeConfiguracion)
{
    (void)ini::WriteProfileString(host.iniPath, QStringLiteral("Options"), QStringLiteral("SysPath"), host.sysPath);
    (void)ini::WriteProfileString(host.iniPath, QStringLiteral("Options"), QStringLiteral("DBPath"), QStringLiteral("  /datos/  "));
    (void)ini::WriteProfileString(host.iniPath, QStringLiteral("Options"), QStringLiteral("DBName"), QStringLiteral("KV000.db"));
    LeeConfiguracion(estado);
    EXPECT_EQ(estado.sSysPath, host.sysPath);
    EXPECT_EQ(estado.sRutaBD, QStringLiteral("/datos/KV000.db"));
    EXPECT_EQ(estado.sRutaRpt, host.dir + QStringLiteral("/RPT"));
    EXPECT_EQ(estado.sRutaTmp, host.dir + QStringLiteral("/TMP"));
    EXPECT_EQ(estado.sSysUser, QString()); // missing key reads empty
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(host.dir).canonicalPath());

    // A SysPath without its trailing "/": the folders inside it are joined to it all the same.
    (void)ini::WriteProfileString(host.iniPath, QStringLiteral("Options"), QStringLiteral("SysPath"), host.dir);
    LeeConfiguracion(estado);
    EXPECT_EQ(estado.sRutaRpt, host.dir + QStringLiteral("/RPT"));
    EXPECT_EQ(estado.sRutaTmp, host.dir + QStringLiteral("/TMP"));
}

TEST_F(Anfitrion, AbreBaseDatosOpensTheHostDatabase)
{
    creaHost();
    LeeConfiguracion(estado);
    ASSERT_TRUE(AbreBaseDatos(estado));
    ASSERT_TRUE(estado.dbBase);
    EXPECT_TRUE(mensajes.shown.isEmpty());
    EXPECT_EQ(ini::ReadProfileString(host.iniPath, QStringLiteral("Options"), QStringLiteral("SystemDB")),
              estado.sSysPath + QStringLiteral("KV000.MDW"));
    // A second start writes the same value.
    ASSERT_TRUE(AbreBaseDatos(estado));
    EXPECT_EQ(ini::ReadProfileString(host.iniPath, QStringLiteral("Options"), QStringLiteral("SystemDB")),
              estado.sSysPath + QStringLiteral("KV000.MDW"));
}

TEST_F(Anfitrion, AbreBaseDatosFailuresShowTheConnectionMessage)
{
    creaHost();
    (void)ini::WriteProfileString(host.iniPath, QStringLiteral("Options"), QStringLiteral("DBPath"),
                                  ini::ReadProfileString(host.iniPath, QStringLiteral("Options"), QStringLiteral("DBPath")).chopped(1));
    LeeConfiguracion(estado);
    EXPECT_FALSE(AbreBaseDatos(estado));
    EXPECT_FALSE(estado.dbBase);
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Error de Conección"));
    EXPECT_EQ(mensajes.shown[0].icon, rt::MsgIcon::None);
    EXPECT_TRUE(mensajes.shown[0].text.endsWith(QStringLiteral("\n 3024"))) << mensajes.shown[0].text.toStdString();
    EXPECT_TRUE(mensajes.shown[0].text.startsWith(db::ErrorText(db::jet::FileNotFound) + QStringLiteral(" (") + estado.sRutaBD + QLatin1Char(')')))
        << mensajes.shown[0].text.toStdString();

    // A refused logon: the password never appears in the message.
    (void)ini::WriteProfileString(host.iniPath, QStringLiteral("Options"), QStringLiteral("DBPath"), estado.sSysPath);
    LeeConfiguracion(estado);
    const kvtest::ScopedEnv usuario("KV744_LOGON_USER", "intruso");
    const kvtest::ScopedEnv clave("KV744_LOGON_PASSWORD", "secreto9");
    EXPECT_FALSE(AbreBaseDatos(estado));
    EXPECT_EQ(mensajes.shown.size(), 2);
    EXPECT_FALSE(mensajes.shown.last().text.contains(QStringLiteral("secreto9")));
}

TEST_F(Anfitrion, AnOpeningStartedAheadIsTakenOnlyForTheSameFiles)
{
    creaHost();
    LeeConfiguracion(estado);
    AdelantaAperturaBaseDatos(estado);
    ASSERT_TRUE(estado.aperturaAdelantada);
    ASSERT_TRUE(AbreBaseDatos(estado));
    EXPECT_TRUE(estado.dbBase);
    EXPECT_FALSE(estado.aperturaAdelantada);
    EXPECT_TRUE(mensajes.shown.isEmpty());

    // Started ahead for the host's database, then the configuration names a file that is not there:
    // the file configured is the one opened, and its failure is what is shown.
    AdelantaAperturaBaseDatos(estado);
    estado.sRutaBD += QStringLiteral(".otra");
    EXPECT_FALSE(AbreBaseDatos(estado));
    EXPECT_FALSE(estado.dbBase);
    EXPECT_FALSE(estado.aperturaAdelantada);
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_TRUE(mensajes.shown[0].text.endsWith(QStringLiteral("\n 3024"))) << mensajes.shown[0].text.toStdString();

    // A failed opening started ahead is reported when it is taken, with the connection message.
    LeeConfiguracion(estado);
    const kvtest::ScopedEnv usuario("KV744_LOGON_USER", "intruso");
    const kvtest::ScopedEnv clave("KV744_LOGON_PASSWORD", "secreto9");
    AdelantaAperturaBaseDatos(estado);
    EXPECT_EQ(mensajes.shown.size(), 1);
    EXPECT_FALSE(AbreBaseDatos(estado));
    EXPECT_EQ(mensajes.shown.size(), 2);
    EXPECT_EQ(mensajes.shown.last().title, QStringLiteral("Error de Conección"));
}

// The program opens its database on a second thread while it builds its main window, and takes the connection on
// its own thread once the window needs it. Beside another program's save that a reader kept in the log, that
// connection, idle in the program's event loop, empties the log once the reader ends: the database file alone, copied
// by itself, then holds the save.
TEST_F(Anfitrion, TheConnectionOpenedAheadEmptiesTheLogAnotherProgramsSaveLeftOnceItsReaderEnds)
{
    static int argc = 1;
    static char nombre[] = "shell_tests";
    static char* argv[] = {nombre, nullptr};
    const std::unique_ptr<QCoreApplication> aplicacion(QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv));
    creaHost();
    LeeConfiguracion(estado);
    AdelantaAperturaBaseDatos(estado);
    ASSERT_TRUE(AbreBaseDatos(estado));
    const QString base = estado.sRutaBD;
    const QString registro = base + QStringLiteral("-wal");
    const QString windir = host.windir;
    ForkedProgram lector([&](ForkedProgram& self) { return HoldsAReadUntilTold(self, base); });
    ASSERT_EQ(lector.get(), 'r');
    ForkedProgram otro([&](ForkedProgram& /*self*/) {
        db::DbError e;
        const std::unique_ptr<db::Database> conexion = kvtest::OpenHost(windir, &e);
        if (!conexion)
            return 1;
        return conexion->execute(QStringLiteral("CREATE TABLE guardado (x INT)")).ok()
                       && conexion->execute(QStringLiteral("INSERT INTO guardado VALUES (7)")).ok()
                   ? 0
                   : 2;
    });
    ASSERT_EQ(otro.finish(), 0);
    ASSERT_GT(QFileInfo(registro).size(), 0) << "the reader did not keep the log: nothing to show";
    ASSERT_TRUE(lector.put('e'));
    ASSERT_EQ(lector.finish(), 0);
    const QString consulta = QStringLiteral("SELECT x FROM guardado");
    const QStringList guardado{QStringLiteral("7")};
    QDeadlineTimer limite(5000);
    while (!(QFileInfo(registro).size() == 0 && FileAloneHolds(base, consulta) == guardado) && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(QFileInfo(registro).size(), 0);
    EXPECT_EQ(FileAloneHolds(base, consulta), guardado);
}

TEST(MensajeConexion, Texts)
{
    EXPECT_EQ(MensajeConexion(db::DbError{3051, QStringLiteral("x")}), QStringLiteral(" 3051- Base esta bloqueda"));
    // A missing database is named by its own description, which names the file.
    EXPECT_EQ(MensajeConexion(db::DbError{3024, QStringLiteral("x")}), QStringLiteral("x\n 3024"));
    EXPECT_EQ(MensajeConexion(db::DbError{3028, QStringLiteral("x")}), db::ErrorText(3028) + QStringLiteral("\n 3028"));
}

class Sentencias : public BaseShell {};

TEST_F(Sentencias, EjecutaSQLBindsAndReports)
{
    EXPECT_TRUE(EjecutaSQL(estado.dbBase.get(), QStringLiteral("INSERT INTO CLAVES VALUES (?, ?)"), {QStringLiteral("O'NEIL"), QStringLiteral("0")}).ok());
    EXPECT_TRUE(EjecutaSQL(estado.dbBase.get(), QStringLiteral("DELETE FROM CLAVES WHERE Usuario = ?"), {QStringLiteral("NADIE")}).ok());
    EXPECT_TRUE(mensajes.shown.isEmpty());

    const db::DbError e = EjecutaSQL(estado.dbBase.get(), QStringLiteral("INSERT INTO CLAVES VALUES (?, ?)"), {QStringLiteral("o'neil"), QStringLiteral("1")});
    EXPECT_EQ(e.number, db::jet::DuplicateKey);
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("Error Número : 3022\n") + e.description);
    EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Error al Ejecutar Sentencia SQL"));
    EXPECT_EQ(mensajes.shown[0].icon, rt::MsgIcon::Critical);
}

TEST_F(Sentencias, VersionAndItsAddress)
{
    const kvtest::ScopedEnv sinServidor("KV744_VERSION_HOST", QByteArray());
    IniciaVersion(estado);
    EXPECT_EQ(estado.sVersion, QStringLiteral("1.0"));
    EXPECT_EQ(estado.sFechaVersion, QStringLiteral("15/01/2010"));
    EXPECT_TRUE(DireccionVerificaVersion(estado).endsWith(
        QStringLiteral("/xdv/xdvdown/independientes/independientes.htm?p=0744&v=1.0&f=15012010#p744")));

    param(QStringLiteral("856"), QStringLiteral("0744"), QStringLiteral("2.1 30/11/2012     790"));
    IniciaVersion(estado);
    EXPECT_EQ(estado.sVersion, QStringLiteral("2.1"));
    const kvtest::ScopedEnv servidor("KV744_VERSION_HOST", "https://descargas.prueba/");
    EXPECT_EQ(DireccionVerificaVersion(estado), QStringLiteral("https://descargas.prueba/xdv/xdvdown/independientes/"
                                                               "independientes.htm?p=0744&v=2.1&f=30112012#p744"));
}
