// The real KV744 beside the host stand-in, on a virtual X server.
#include "TeclasX11.h"
#include "../../platform/db/TestSupport.h"

#include "../../management/import/MiembrosPrueba.h"
#include "../../management/import/ZipPrueba.h"

#include "hoststub/HostFolder.h"
#include "management/import/ArchivoPersonalizado.h"
#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"

#include "platform/host/HostWindowProbe.h"

#include "support/Database.h"
#include "support/Host.h"
#include "support/Maquina.h"
#include "support/WorkFolder.h"
#include "platform/host/XvfbServer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kTitulo = QStringLiteral("0744 Renta Anual 2012 - Persona Natural - Otras Rentas - v 1.0");

void termina(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(3000);
    }
}

class Programa : public ::testing::Test {
protected:
    explicit Programa(kvtest::HostFolder::Layout layout = kvtest::HostFolder::Layout::Host) : host{layout} {}

    void SetUp() override
    {
        const QString bin = QCoreApplication::applicationDirPath();
        kv744 = QDir(bin).filePath(QStringLiteral("KV744"));
        velquora = QDir(bin).filePath(QStringLiteral("velquora"));
        if (testsupport::XvfbServer::binary().isEmpty() || !QFileInfo::exists(kv744) || !QFileInfo::exists(velquora)) {
            kvtest::FaltaEnLaMaquina("Xvfb, KV744 or velquora not available");
            GTEST_SKIP() << "Xvfb, KV744 or velquora not available";
        }

        // Nothing reads the programs' messages: a full pipe would stop them.
        for (QProcess* p : {&anfitrion, &programa, &segundo}) {
            p->setStandardOutputFile(QProcess::nullDevice());
            p->setStandardErrorFile(runtime.filePath(p->objectName() + QStringLiteral("err.txt")), QIODevice::Append);
        }
        // A display of its own, numbered by the server itself. -noreset: the probe opens a connection for each
        // look, and a server that resets whenever its last client leaves refuses a program that connects during
        // the reset.
        ASSERT_TRUE(servidor.start()) << "Xvfb did not start";
        pantalla = servidor.display();

        entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("DISPLAY"), pantalla);
        entorno.remove(QStringLiteral("QT_QPA_PLATFORM"));
        ASSERT_TRUE(host.ok);
        entorno.insert(QStringLiteral("WINDIR"), host.windir);
        entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        kvtest::SinBusDeSesion(entorno, runtime.path());
        entorno.remove(QStringLiteral("KV744_LOGON_USER"));
        entorno.remove(QStringLiteral("KV744_LOGON_PASSWORD"));
    }

    void TearDown() override
    {
        termina(segundo);
        termina(programa);
        termina(anfitrion);
        servidor.stop();
    }

    QString leeErrores() const
    {
        QFile f(runtime.filePath(QStringLiteral("err.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Starts the program once and waits for its window: false when the program ends first or no window
    // comes within a bound far above a start's fraction of a second (the failure then shows the program's
    // messages).
    bool arranca(host::X11HostWindowProbe& sonda, QProcess& p, const QString& exe, const QString& titulo)
    {
        p.setProcessEnvironment(entorno);
        termina(p);
        p.start(exe, {});
        if (!p.waitForStarted(5000))
            return false;
        // A start takes about half a second, two under the sanitizers; a loaded machine running the
        // sanitized suite beside other work has been seen to need more than twenty. The wait ends as soon
        // as the window shows, so a generous limit costs a passing run nothing.
        const QDeadlineTimer limite(60000);
        while (!limite.hasExpired()) {
            if (sonda.visibleTopLevelWindowTitled(titulo))
                return true;
            if (p.waitForFinished(100))
                return false;
        }
        return false;
    }

    QString kv744, velquora, pantalla;
    QTemporaryDir runtime;
    kvtest::HostFolder host;
    QProcessEnvironment entorno;
    testsupport::XvfbServer servidor{"1280x1024x24", true};
    QProcess anfitrion, programa, segundo;
};

// A host folder with the module installed, where the declaration window opens.
class ProgramaInstalado : public Programa {
protected:
    ProgramaInstalado() : Programa(kvtest::HostFolder::Layout::Installed) {}
};

// Whether a window of that title shows within a bound far above what a start or an opening takes.
bool Aparece(host::X11HostWindowProbe& sonda, const QString& titulo)
{
    const QDeadlineTimer limite(60000);
    while (!limite.hasExpired()) {
        if (sonda.visibleTopLevelWindowTitled(titulo))
            return true;
        QThread::msleep(50);
    }
    return false;
}

} // namespace

TEST_F(Programa, StartsBesideTheHostAndOnlyOnce)
{
    host::X11HostWindowProbe sonda(pantalla);

    // Without the host window the program ends with its message.
    EXPECT_TRUE(arranca(sonda, programa, kv744, QStringLiteral("Error al ejecutar el módulo")))
        << sonda.visibleTopLevelTitles().join(QStringLiteral(" | ")).toStdString() << " state " << int(programa.state())
        << " exit " << programa.exitCode() << "/" << int(programa.exitStatus()) << " " << leeErrores().toStdString();
    EXPECT_FALSE(sonda.visibleTopLevelWindowTitled(kTitulo));
    termina(programa);

    ASSERT_TRUE(arranca(sonda, anfitrion, velquora, QStringLiteral("Velquora")))
        << sonda.visibleTopLevelTitles().join(QStringLiteral(" | ")).toStdString() << " " << leeErrores().toStdString();
    ASSERT_TRUE(arranca(sonda, programa, kv744, kTitulo)) << leeErrores().toStdString();

    // A second start shows the single-instance message; the first keeps running.
    EXPECT_TRUE(arranca(sonda, segundo, kv744, QStringLiteral("Declaración Pago Anual Impuesto a la Renta")));
    EXPECT_FALSE(programa.waitForFinished(0)); // takes in an end of the first meanwhile
    EXPECT_EQ(programa.state(), QProcess::Running);
    EXPECT_TRUE(sonda.visibleTopLevelWindowTitled(kTitulo));
}

TEST_F(Programa, StartsFromTheFolderAboveARelativeWindir)
{
    // As the README runs it: WINDIR names the INI's folder relatively, from the folder that holds it.
    // The program changes to the host folder before it connects; the logon file beside the INI is
    // still found, so the database opens and the main window stays.
    host::X11HostWindowProbe sonda(pantalla);
    ASSERT_TRUE(arranca(sonda, anfitrion, velquora, QStringLiteral("Velquora"))) << leeErrores().toStdString();
    const QFileInfo windir(host.windir);
    entorno.insert(QStringLiteral("WINDIR"), windir.fileName());
    programa.setWorkingDirectory(windir.absolutePath());
    ASSERT_TRUE(arranca(sonda, programa, kv744, kTitulo))
        << sonda.visibleTopLevelTitles().join(QStringLiteral(" | ")).toStdString() << " state " << int(programa.state()) << " "
        << leeErrores().toStdString();
    // The main window takes its title once the database is open and its error table read: the program that
    // shows it connected, and is still running.
    EXPECT_EQ(programa.state(), QProcess::Running) << leeErrores().toStdString();
    EXPECT_FALSE(sonda.visibleTopLevelWindowTitled(QStringLiteral("Error de Conección")))
        << sonda.visibleTopLevelTitles().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(Programa, LinkedDatabaseHasTheSideFilesBesideItsTargetChecked)
{
    // The database reached through a symbolic link: SQLite keeps its side files beside the file the link leads
    // to. A FIFO there, or a second name of another file, ends the program with the connection message instead
    // of a program that never shows a window, or one that writes into the other file.
    const QString destino = host.root.filePath(QStringLiteral("datos/") + QFileInfo(host.dbPath).fileName());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(destino).absolutePath()));
    ASSERT_TRUE(QFile::rename(host.dbPath, destino));
    ASSERT_TRUE(QFile::link(destino, host.dbPath));
    const QString carta = host.root.filePath(QStringLiteral("carta.txt"));
    {
        QFile f(carta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Una carta que no es de la base.\n");
    }
    host::X11HostWindowProbe sonda(pantalla);
    ASSERT_TRUE(arranca(sonda, anfitrion, velquora, QStringLiteral("Velquora"))) << leeErrores().toStdString();

    const QByteArray diario = QFile::encodeName(destino + QStringLiteral("-journal"));
    ASSERT_EQ(::mkfifo(diario.constData(), 0600), 0);
    EXPECT_TRUE(arranca(sonda, programa, kv744, QStringLiteral("Error de Conección")))
        << "a FIFO beside the target: " << sonda.visibleTopLevelTitles().join(QStringLiteral(" | ")).toStdString();
    termina(programa);
    ASSERT_EQ(::unlink(diario.constData()), 0);

    const QByteArray registro = QFile::encodeName(destino + QStringLiteral("-wal"));
    ASSERT_EQ(::link(QFile::encodeName(carta).constData(), registro.constData()), 0);
    EXPECT_TRUE(arranca(sonda, programa, kv744, QStringLiteral("Error de Conección")))
        << "a second name beside the target: " << sonda.visibleTopLevelTitles().join(QStringLiteral(" | ")).toStdString();
    termina(programa);
    ASSERT_EQ(::unlink(registro.constData()), 0);
    QFile f(carta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Una carta que no es de la base.\n"));

    // Through the link as it is, the program starts: its main window takes its title once the database is open.
    ASSERT_TRUE(arranca(sonda, programa, kv744, kTitulo)) << leeErrores().toStdString();
    EXPECT_EQ(programa.state(), QProcess::Running) << leeErrores().toStdString();
    EXPECT_FALSE(sonda.visibleTopLevelWindowTitled(QStringLiteral("Error de Conección")));
}

// KV744 opens its database on a second thread while it builds its main window. Idle at its main window, and with a
// declaration window open (Declaraciones > Nueva, and the hint that comes first accepted), it empties the log that
// another program's save left once the reader that kept it ends: the database file alone, copied by itself, then
// holds the save.
TEST_F(ProgramaInstalado, IdleItEmptiesTheLogAnotherProgramsSaveLeftOnceItsReaderEnds)
{
    host::X11HostWindowProbe sonda(pantalla);
    ASSERT_TRUE(arranca(sonda, anfitrion, velquora, QStringLiteral("Velquora"))) << leeErrores().toStdString();
    ASSERT_TRUE(arranca(sonda, programa, kv744, kTitulo)) << leeErrores().toStdString();
    const QString base = host.dbPath;
    const QString registro = base + QStringLiteral("-wal");
    const QString windir = host.windir;
    const QString consulta = QStringLiteral("SELECT x FROM guardado ORDER BY x");
    QStringList guardados;
    for (const bool conDeclaracion : {false, true}) {
        SCOPED_TRACE(conDeclaracion ? "with a declaration window open" : "at its main window");
        if (conDeclaracion) {
            const QString aviso = QStringLiteral(" 744 Renta Anual 2012 Persona Natural - Otras Rentas - v 1.0 ");
            ASSERT_TRUE(kvtest::PulsaTeclasX11(pantalla.toStdString(), kTitulo.toStdString(), {{"d", true}, {"n"}}));
            ASSERT_TRUE(Aparece(sonda, aviso)) << sonda.visibleTopLevelTitles().join(QStringLiteral(" | ")).toStdString();
            ASSERT_TRUE(kvtest::PulsaTeclasX11(pantalla.toStdString(), aviso.toStdString(), {{"Return"}}));
            ASSERT_TRUE(Aparece(sonda, QStringLiteral("0744 XDV Renta Anual 2012 - Persona Natural - Otras Rentas - v 1.0")))
                << sonda.visibleTopLevelTitles().join(QStringLiteral(" | ")).toStdString();
        }
        ForkedProgram lector([&](ForkedProgram& self) { return HoldsAReadUntilTold(self, base); });
        ASSERT_EQ(lector.get(), 'r');
        const int valor = int(guardados.size()) + 1;
        ForkedProgram otro([&](ForkedProgram& /*self*/) {
            db::DbError e;
            const std::unique_ptr<db::Database> conexion = kvtest::OpenHost(windir, &e);
            if (!conexion)
                return 1;
            return conexion->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS guardado (x INT)")).ok()
                           && conexion->execute(QStringLiteral("INSERT INTO guardado VALUES (?)"), {valor}).ok()
                       ? 0
                       : 2;
        });
        ASSERT_EQ(otro.finish(), 0);
        guardados << QString::number(valor);
        ASSERT_GT(QFileInfo(registro).size(), 0) << "the reader did not keep the log: nothing to show";
        ASSERT_TRUE(lector.put('e'));
        ASSERT_EQ(lector.finish(), 0);
        // The program looks every half second; a loaded machine may take far longer to let it.
        const QDeadlineTimer limite(30000);
        while (!(QFileInfo(registro).size() == 0 && FileAloneHolds(base, consulta) == guardados) && !limite.hasExpired())
            QThread::msleep(100);
        EXPECT_EQ(QFileInfo(registro).size(), 0);
        EXPECT_EQ(FileAloneHolds(base, consulta), guardados);
        EXPECT_EQ(programa.state(), QProcess::Running) << leeErrores().toStdString();
    }
}

namespace {

// A program of the concurrency actor (ACTOR_EXE) on the test's host, in a process of its own: the first line it
// prints, waited for within a bound far above what a verb takes; it is then killed (a hold it has goes with it).
QString PrimeraDelActor(const QProcessEnvironment& entorno, const QStringList& argumentos)
{
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.start(QStringLiteral(ACTOR_EXE), argumentos);
    const QDeadlineTimer limite(60000);
    while (!p.canReadLine() && p.state() != QProcess::NotRunning && !limite.hasExpired())
        (void)p.waitForReadyRead(100);
    const QString linea = p.canReadLine() ? QString::fromUtf8(p.readLine()).trimmed()
                                          : QStringLiteral("(nothing) ") + QString::fromUtf8(p.readAllStandardError());
    termina(p);
    return linea;
}

// How many shown top-level windows have that title.
qsizetype Ventanas(host::X11HostWindowProbe& sonda, const QString& titulo)
{
    return sonda.visibleTopLevelTitles().count(titulo);
}

} // namespace

// The demo declaration open in the program (Modificar), its lock file removed, then the whole work folder: the
// program takes its hold again at the name, so another program's hold, Eliminar, Recuperar of a sent version and
// import of a personalised file are refused and change nothing. Then, the program stopped meanwhile, another
// program deletes it before the program looks again: the program's Grabar says so and writes nothing back. Once the
// program has ended, that Recuperar and import go through.
TEST_F(ProgramaInstalado, ADeclarationItHasOpenStaysHeldWhenItsLockFileIsRemovedAndIsNotWrittenBackOverADeletion)
{
    const QString ruc = QStringLiteral("10123456781");
    ASSERT_EQ(PrimeraDelActor(entorno, {QStringLiteral("save"), QStringLiteral("1"), ruc}), QStringLiteral("ok 1001"));
    // A sent version to restore, and a good personalised file of the declarant to import.
    const hoststub::HostResult enviada = hoststub::SendDeclaration(host.dir, ruc);
    ASSERT_TRUE(enviada.ok) << enviada.error.toStdString();
    const QString correl = enviada.notes.value(0);
    const QString zip = host.root.filePath(NombreArchivoEsperado(ComponenteUtilitario(), ruc));
    {
        QList<EntradaZip> entradas;
        for (const auto& [m, datos] : MiembrosBuenos(DigitoVerificador(QStringLiteral("2010000001")),
                                                     DigitoVerificador(QStringLiteral("2020000002"))))
            entradas.append({NombreMiembro(QFileInfo(zip).fileName(), m), datos});
        ASSERT_TRUE(EscribeArchivo(zip, ConstruyeZip(entradas)));
    }
    // The working declaration changed since it was sent: a restore that went through would show.
    {
        const std::unique_ptr<db::Database> conexion = host.open();
        ASSERT_TRUE(conexion);
        ASSERT_TRUE(kvtest::Exec(*conexion, QStringLiteral("UPDATE DET SET I_VALOR = '2002' WHERE DOC_ID_D = ? AND CASILLA = '133'"), {ruc}));
    }
    const QString tmp = host.sysPath + QStringLiteral("TMP");
    const QString archivo = tmp + QStringLiteral("/0744-") + ruc + QStringLiteral("-2012-0.lck");
    host::X11HostWindowProbe sonda(pantalla);
    ASSERT_TRUE(arranca(sonda, anfitrion, velquora, QStringLiteral("Velquora"))) << leeErrores().toStdString();
    ASSERT_TRUE(arranca(sonda, programa, kv744, kTitulo)) << leeErrores().toStdString();
    const QString lista = QStringLiteral("Modificar Formulario");
    const QString ventana = QStringLiteral("0744 XDV Renta Anual 2012 - Persona Natural - Otras Rentas - v 1.0");
    ASSERT_TRUE(kvtest::PulsaTeclasX11(pantalla.toStdString(), kTitulo.toStdString(), {{"d", true}, {"m"}}));
    ASSERT_TRUE(Aparece(sonda, lista)) << sonda.visibleTopLevelTitles().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(kvtest::PulsaTeclasX11(pantalla.toStdString(), lista.toStdString(), {{"Return"}}));
    const QString aviso = QStringLiteral(" 744 Renta Anual 2012 Persona Natural - Otras Rentas - v 1.0 ");
    ASSERT_TRUE(Aparece(sonda, aviso)) << sonda.visibleTopLevelTitles().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(kvtest::PulsaTeclasX11(pantalla.toStdString(), aviso.toStdString(), {{"Return"}}));
    ASSERT_TRUE(Aparece(sonda, ventana)) << sonda.visibleTopLevelTitles().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(kvtest::LockFileHeldWithin(archivo));

    // The rows stored of the declaration, as a program opening the database reads them.
    const auto cuenta = [&](const char* tabla) {
        const std::unique_ptr<db::Database> conexion = host.open();
        const db::Result<QVariant> n =
            conexion ? conexion->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE doc_id_d = ?").arg(QLatin1String(tabla)), {ruc})
                     : db::Result<QVariant>(db::DbError::make(db::jet::FileNotFound));
        return n.ok() ? n->toInt() : -1;
    };
    ASSERT_GT(cuenta("DET"), 0);
    ASSERT_EQ(cuenta("CAB"), 1);
    // Every row of every table, as a program opening the database reads them.
    const auto volcado = [&] {
        const std::unique_ptr<db::Database> conexion = host.open();
        return conexion ? kvtest::Dump(*conexion) : QStringLiteral("(no database)");
    };
    const QString antes = volcado();
    const QString negada = QStringLiteral("refused Registro bloqueado. Intente luego");
    for (const bool carpetaEntera : {false, true}) {
        SCOPED_TRACE(carpetaEntera ? "work folder removed" : "lock file removed");
        ASSERT_TRUE(carpetaEntera ? QDir(tmp).removeRecursively() : QFile::remove(archivo));
        ASSERT_TRUE(kvtest::LockFileHeldWithin(archivo));
        EXPECT_EQ(PrimeraDelActor(entorno, {QStringLiteral("hold"), tmp, ruc}), negada);
        EXPECT_EQ(PrimeraDelActor(entorno, {QStringLiteral("delete"), QStringLiteral("-"), ruc}), negada);
        EXPECT_EQ(PrimeraDelActor(entorno, {QStringLiteral("restore"), correl, ruc}),
                  QStringLiteral("refused No se recupero la información. Registro bloqueado. Intente luego"));
        EXPECT_EQ(PrimeraDelActor(entorno, {QStringLiteral("import"), zip, ruc}), negada);
        EXPECT_EQ(volcado(), antes);
    }

    const pid_t pid = pid_t(programa.processId());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    ASSERT_TRUE(QFile::remove(archivo));
    const QString eliminada = PrimeraDelActor(entorno, {QStringLiteral("delete"), QStringLiteral("-"), ruc});
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    ASSERT_EQ(eliminada, QStringLiteral("ok"));
    ASSERT_EQ(cuenta("CAB"), 0);
    ASSERT_TRUE(kvtest::LockFileHeldWithin(archivo));
    ASSERT_TRUE(kvtest::PulsaTeclasX11(pantalla.toStdString(), ventana.toStdString(), {{"g", true}}));
    // The message shows over the window, under the window's title.
    const QDeadlineTimer limite(60000);
    while (Ventanas(sonda, ventana) < 2 && !limite.hasExpired())
        QThread::msleep(50);
    EXPECT_EQ(Ventanas(sonda, ventana), 2) << sonda.visibleTopLevelTitles().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(cuenta("CAB"), 0);
    EXPECT_EQ(cuenta("DET"), 0);
    EXPECT_EQ(programa.state(), QProcess::Running) << leeErrores().toStdString();

    // The program gone, nothing holds the declaration: the same Recuperar and import go through.
    termina(programa);
    EXPECT_EQ(PrimeraDelActor(entorno, {QStringLiteral("restore"), correl, ruc}), QStringLiteral("ok"));
    EXPECT_EQ(cuenta("CAB"), 1);
    EXPECT_EQ(PrimeraDelActor(entorno, {QStringLiteral("import"), zip, ruc}), QStringLiteral("ok"));
}
