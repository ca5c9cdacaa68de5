#include "../EntornoHost.h"

#include "shell/ui/MDIFrm.h"
#include "shell/ui/Arranque.h"

#include "platform/host/HostWindowProbe.h"
#include "platform/host/SingleInstanceLock.h"
#include "platform/runtime/SafeFile.h"

#include "support/EntradasAjenas.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <functional>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Arranque : public HostFixture {
protected:
    void TearDown() override
    {
        principal.reset();
        HostFixture::TearDown();
    }
    QTemporaryDir bloqueos;
    host::FakeHostWindowProbe sonda;
    std::unique_ptr<MDIFrm> principal;
};

} // namespace

TEST_F(Arranque, RefusesToRunWithoutAVisibleHostWindow)
{
    struct Caso {
        const char* titulo;
        bool visible;
    };
    const Caso casos[] = {{nullptr, false}, {"Velquora", false}, {"Velquora ", true}, {"velquora", true}};
    for (const Caso& c : casos) {
        sonda.clear();
        if (c.titulo)
            sonda.addWindow(QString::fromLatin1(c.titulo), c.visible);
        host::SingleInstanceLock bloqueo(bloqueos.path());
        mensajes.shown.clear();
        estado.sEjercicio.clear();
        estado.iSemana = 5;
        principal = Main(estado, sonda, bloqueo);
        EXPECT_FALSE(principal) << (c.titulo ? c.titulo : "(none)");
        ASSERT_EQ(mensajes.shown.size(), 1);
        EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("Debe ejecutar este módulo desde el Integrador del XDV"));
        EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Error al ejecutar el módulo"));
        EXPECT_EQ(mensajes.shown[0].icon, rt::MsgIcon::Critical);
        EXPECT_EQ(sonda.lastTitle(), QStringLiteral("Velquora"));
        EXPECT_FALSE(bloqueo.isLocked());
        // The year and week are set before the host test.
        EXPECT_EQ(estado.sEjercicio, QStringLiteral("2012"));
        EXPECT_EQ(estado.iSemana, 0);
    }
}

TEST_F(Arranque, ShowsTheMainWindowBesideTheHost)
{
    sonda.addWindow(QStringLiteral("Otra ventana"));
    sonda.addWindow(QStringLiteral("Velquora"));
    host::SingleInstanceLock bloqueo(bloqueos.path());
    principal = Main(estado, sonda, bloqueo);
    ASSERT_TRUE(principal);
    EXPECT_TRUE(principal->isVisible());
    EXPECT_TRUE(bloqueo.isLocked());
    EXPECT_TRUE(estado.dbBase);
    EXPECT_TRUE(mensajes.shown.isEmpty());
    EXPECT_TRUE(estado.objUtilitario);
}

TEST_F(Arranque, SecondInstanceEndsAloneWithItsMessage)
{
    sonda.addWindow(QStringLiteral("Velquora"));
    host::SingleInstanceLock primero(bloqueos.path());
    ASSERT_TRUE(primero.tryLock(QString::fromLatin1(kNombreInstancia)));

    host::SingleInstanceLock segundo(bloqueos.path());
    principal = Main(estado, sonda, segundo);
    EXPECT_FALSE(principal);
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("La Aplicación ya se encuentra en ejecución"));
    EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Declaración Pago Anual Impuesto a la Renta"));
    EXPECT_EQ(mensajes.shown[0].icon, rt::MsgIcon::Information);
    EXPECT_TRUE(primero.isLocked());
    EXPECT_FALSE(estado.dbBase);
}

// What another account may leave at the names the start opens: at the single-instance lock's, the program ends at
// once with a message that names the file (not "already running"); at a temporary name of the log's record, which
// the opening clears away, it starts as usual. Each entry is left as it was.
TEST_F(Arranque, NothingAtItsFileNamesMakesTheStartWaitOrEnd)
{
    sonda.addWindow(QStringLiteral("Velquora"));
    // A start that waited would never come back: the alarm ends the test program instead.
    struct Alarma {
        Alarma() { ::alarm(120); }
        ~Alarma() { ::alarm(0); }
    } alarma;
    const QString fuera = bloqueos.filePath(QStringLiteral("fuera.txt"));
    {
        QFile f(fuera);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString cerrojo = host::SingleInstanceLock::lockFilePathFor(QString::fromLatin1(kNombreInstancia), bloqueos.path());
    const QString temporal = QFileInfo(host.dbPath).absolutePath() + QStringLiteral("/.") + QFileInfo(host.dbPath).fileName()
                             + QStringLiteral("-walid.0badf00d.tmp");
    for (const kvtest::Entrada e : kvtest::kEntradas) {
        SCOPED_TRACE(kvtest::NombreDe(e));
        for (const QString& ruta : {cerrojo, temporal}) {
            SCOPED_TRACE(ruta.toStdString());
            kvtest::EntradaPuesta puesta = kvtest::PonEntrada(e, ruta, fuera);
            if (kvtest::FaltaLaEntrada(puesta))
                continue;
            ASSERT_TRUE(puesta.hecha);
            const QByteArray antes = kvtest::Huella(ruta);
            mensajes.shown.clear();
            host::SingleInstanceLock bloqueo(bloqueos.path());
            principal = Main(estado, sonda, bloqueo);
            if (ruta == temporal) {
                EXPECT_TRUE(principal);
                EXPECT_TRUE(mensajes.shown.isEmpty());
            } else {
                EXPECT_FALSE(principal);
                ASSERT_EQ(mensajes.shown.size(), 1);
                const QString esperado = e == kvtest::Entrada::Bloqueado
                                             ? QStringLiteral("La Aplicación ya se encuentra en ejecución")
                                             : QStringLiteral("El archivo de bloqueo ") + cerrojo
                                                   + QStringLiteral(" no es un archivo común sino ") + kvtest::PalabrasDe(e);
                EXPECT_TRUE(mensajes.shown[0].text.startsWith(esperado)) << mensajes.shown[0].text.toStdString();
            }
            principal.reset();
            estado.Reinicia();
            bloqueo.release();
            if (ruta == temporal)
                QFile::remove(cerrojo); // the lock file of that start
            EXPECT_EQ(kvtest::Huella(ruta), antes);
            ASSERT_TRUE(kvtest::QuitaEntrada(e, ruta, puesta));
        }
    }
}

// Without a runtime folder the lock file is in this account's folder of the temporary folder: another account's
// folder at that name ends the start at once, as a lock file that cannot be used does, with a message naming the
// folder, its owner and what to do (never "already running"), on standard error too. The folder is neither used nor
// changed.
TEST_F(Arranque, AnotherAccountsFolderAtTheLockFoldersNameEndsTheStartNamingIt)
{
    if (::geteuid() != 0) {
        kvtest::FaltaEnLaMaquina("needs root to give a folder to another account");
        GTEST_SKIP() << "needs root to give a folder to another account";
    }
    sonda.addWindow(QStringLiteral("Velquora"));
    const kvtest::ScopedEnv sinRuntime("XDG_RUNTIME_DIR", QByteArray());
    const kvtest::ScopedEnv temporal("TMPDIR", QFile::encodeName(bloqueos.path()));
    const QString carpeta = bloqueos.filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name));
    ASSERT_TRUE(QDir().mkdir(carpeta));
    const uid_t otra = kvtest::CuentaPropia(0);
    ASSERT_EQ(::chown(QFile::encodeName(carpeta).constData(), otra, otra), 0);
    // Closed to others, as such a folder is made.
    ASSERT_EQ(::chmod(QFile::encodeName(carpeta).constData(), 0700), 0);
    const QByteArray antes = kvtest::Huella(carpeta);
    host::SingleInstanceLock bloqueo;
    testing::internal::CaptureStderr();
    principal = Main(estado, sonda, bloqueo);
    const QString error = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_FALSE(principal);
    EXPECT_FALSE(estado.dbBase);
    ASSERT_EQ(mensajes.shown.size(), 1);
    const QString texto = QStringLiteral("La carpeta del archivo de bloqueo %1 es de la cuenta %2 y no de esta: la cuenta %2 "
                                         "debe borrarla")
                              .arg(carpeta)
                              .arg(otra);
    EXPECT_EQ(mensajes.shown[0].text, texto);
    EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Declaración Pago Anual Impuesto a la Renta"));
    EXPECT_EQ(mensajes.shown[0].icon, rt::MsgIcon::Critical);
    EXPECT_EQ(error.split(QLatin1Char('\n')).filter(QStringLiteral("KV744")), QStringList{QStringLiteral("KV744: ") + texto})
        << error.toStdString();
    EXPECT_EQ(kvtest::Huella(carpeta), antes);
    EXPECT_TRUE(QDir(carpeta).isEmpty());
}

// Another program's save waits in the log (a reader kept it from the file) and this program's checkpoints cannot
// write the log's record (here the size limit of the process, which root too is held to): the idle look's checkpoint
// stops, and the program says so once, naming the log, the record and what to do; its close, stopped again, says
// nothing more.
TEST_F(Arranque, ACheckpointTheRecordStopsIsToldOnce)
{
    sonda.addWindow(QStringLiteral("Velquora"));
    host::SingleInstanceLock bloqueo(bloqueos.path());
    principal = Main(estado, sonda, bloqueo);
    ASSERT_TRUE(principal);
    ASSERT_TRUE(estado.dbBase);
    const QString log = host.dbPath + QStringLiteral("-wal");
    {
        auto otra = host.open();
        auto lector = host.open();
        ASSERT_TRUE(otra && lector);
        ASSERT_TRUE(lector->execute(QStringLiteral("BEGIN")).ok());
        ASSERT_TRUE(lector->scalar(QStringLiteral("SELECT COUNT(*) FROM CONT")).ok());
        ASSERT_TRUE(otra->execute(QStringLiteral("INSERT INTO CONT (Tip_doc_d, Doc_id_d, Nombre, Tipo_Ingreso, Usuario) "
                                                 "VALUES (6, '20999999991', 'GUARDADO EN EL LOG', 2, 'ADMIN')"))
                        .ok());
        ASSERT_TRUE(lector->execute(QStringLiteral("COMMIT")).ok());
    }
    ASSERT_GT(QFileInfo(log).size(), 0) << "the save did not wait in the log";
    mensajes.shown.clear();
    // No file of the process may grow while the limit holds; it is put back however the test ends.
    struct Limite {
        struct rlimit antes {};
        void (*senal)(int) = SIG_DFL;
        bool puesto = false;
        Limite()
        {
            if (::getrlimit(RLIMIT_FSIZE, &antes) != 0)
                return;
            senal = std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit ninguno = antes;
            ninguno.rlim_cur = 0;
            puesto = ::setrlimit(RLIMIT_FSIZE, &ninguno) == 0;
        }
        ~Limite()
        {
            (void)::setrlimit(RLIMIT_FSIZE, &antes);
            std::signal(SIGXFSZ, senal);
        }
    };
    {
        const Limite limite;
        ASSERT_TRUE(limite.puesto);
        for (QDeadlineTimer plazo(20000); mensajes.shown.isEmpty() && !plazo.hasExpired();)
            QTest::qWait(50);
        ASSERT_EQ(mensajes.shown.size(), 1) << "the idle look said nothing";
        QTest::qWait(2 * 500); // two more idle looks, stopped too
        MDIFrm::FijaTerminador([] {});
        principal->mnuSalir_Click();
        MDIFrm::FijaTerminador({});
    }
    ASSERT_EQ(mensajes.shown.size(), 1);
    const QString texto = mensajes.shown[0].text;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Error Número : 3043\nError de disco o de red. (") + log
                                 + QStringLiteral(" guarda cambios grabados que no pasaron a ") + host.dbPath))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("no se pueda escribir ") + host.dbPath + QStringLiteral("-walid: una copia de ")
                               + host.dbPath + QStringLiteral(" sola no los tiene.")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("chmod u+w ") + host.dbPath + QStringLiteral("-walid"))) << texto.toStdString();
    EXPECT_EQ(mensajes.shown[0].icon, rt::MsgIcon::Critical);
    EXPECT_GT(QFileInfo(log).size(), 0) << "the log was emptied";
}

TEST_F(Arranque, DatabaseFailureEndsTheProgram)
{
    sonda.addWindow(QStringLiteral("Velquora"));
    ASSERT_TRUE(QFile::remove(host.workgroupPath));
    host::SingleInstanceLock bloqueo(bloqueos.path());
    principal = Main(estado, sonda, bloqueo);
    EXPECT_FALSE(principal);
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Error de Conección"));
}

// A KV000.INI that cannot be read, is not there or has no [Options] is named, with what is wrong, in the message
// that ends the program: never taken for a missing workgroup file. The file is left as it was.
TEST_F(Arranque, IniWithoutOptionsIsNamedWithWhatIsWrong)
{
    sonda.addWindow(QStringLiteral("Velquora"));
    const QString ini = host.iniPath;
    const QByteArray nombre = QFile::encodeName(ini);
    QFile leido(ini);
    ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
    const QByteArray original = leido.readAll();
    leido.close();
    QByteArray utf16("\xFF\xFE");
    const QString texto = QString::fromUtf8(original);
    utf16.append(reinterpret_cast<const char*>(texto.utf16()), texto.size() * 2);
    QByteArray sinOpciones = original;
    sinOpciones.replace("[Options]", "[Opciones]");
    const struct {
        const char* caso;
        std::function<bool()> prepara;
        const char* motivo;
    } casos[] = {
        {"FIFO", [&] { return ::mkfifo(nombre.constData(), 0600) == 0; }, "no es un archivo común"},
        {"empty", [&] { return rt::WriteFileAtomically(ini, QByteArray()).ok(); }, "está vacío"},
        {"UTF-16", [&] { return rt::WriteFileAtomically(ini, utf16).ok(); }, "no es un texto en UTF-8 ni en Windows-1252"},
        {"over 1 MiB", [&] { return rt::WriteFileAtomically(ini, original + QByteArray(1024 * 1024, ';')).ok(); }, "pasa de 1048576 bytes"},
        {"a zero byte", [&] { return rt::WriteFileAtomically(ini, original + QByteArray(1, '\0')).ok(); },
         "no es un texto en UTF-8 ni en Windows-1252"},
        {"missing", [] { return true; }, "No se encuentra el archivo"},
        {"without [Options]", [&] { return rt::WriteFileAtomically(ini, sinOpciones).ok(); }, "no tiene la sección [Options]"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(QFile::remove(ini));
        ASSERT_TRUE(c.prepara());
        struct stat antes {};
        ::lstat(nombre.constData(), &antes);
        mensajes.shown.clear();
        host::SingleInstanceLock bloqueo(bloqueos.path());
        principal = Main(estado, sonda, bloqueo);
        EXPECT_FALSE(principal);
        EXPECT_FALSE(estado.dbBase);
        ASSERT_EQ(mensajes.shown.size(), 1);
        EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Error de Conección"));
        EXPECT_TRUE(mensajes.shown[0].text.contains(ini) && mensajes.shown[0].text.contains(QString::fromUtf8(c.motivo)))
            << mensajes.shown[0].text.toStdString();
        struct stat despues {};
        ::lstat(nombre.constData(), &despues);
        EXPECT_EQ(despues.st_ino, antes.st_ino) << "the INI was written";
        EXPECT_EQ(despues.st_size, antes.st_size) << "the INI was written";
        ::unlink(nombre.constData());
        ASSERT_TRUE(rt::WriteFileAtomically(ini, original).ok());
    }
    // The INI as it was: the program starts.
    mensajes.shown.clear();
    host::SingleInstanceLock bloqueo(bloqueos.path());
    principal = Main(estado, sonda, bloqueo);
    EXPECT_TRUE(principal);
    EXPECT_TRUE(mensajes.shown.isEmpty());
}

// A start that fails writes its message as one line on standard error too, for a program started from a
// script or a remote shell whose window nobody sees: no host window, a second instance, a database that
// does not open.
TEST_F(Arranque, AFailedStartWritesItsMessageAsOneLineOnStandardError)
{
    struct Caso {
        const char* que;
        std::function<void()> prepara;
    };
    host::SingleInstanceLock primero(bloqueos.path());
    const Caso casos[] = {
        {"no host window", [] {}},
        {"a second instance",
         [&] {
             sonda.addWindow(QStringLiteral("Velquora"));
             ASSERT_TRUE(primero.tryLock(QString::fromLatin1(kNombreInstancia)));
         }},
        {"no database",
         [&] {
             primero.release();
             sonda.addWindow(QStringLiteral("Velquora"));
             ASSERT_TRUE(QFile::remove(host.workgroupPath));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        sonda.clear();
        mensajes.shown.clear();
        c.prepara();
        host::SingleInstanceLock bloqueo(bloqueos.path());
        testing::internal::CaptureStderr();
        principal = Main(estado, sonda, bloqueo);
        const QString error = QString::fromStdString(testing::internal::GetCapturedStderr());
        EXPECT_FALSE(principal);
        ASSERT_FALSE(mensajes.shown.isEmpty());
        // (Qt's own notes on the test's platform aside.)
        EXPECT_EQ(error.split(QLatin1Char('\n')).filter(QStringLiteral("KV744")),
                  QStringList{QStringLiteral("KV744: ") + mensajes.shown.last().text.simplified()})
            << error.toStdString();
    }
}
