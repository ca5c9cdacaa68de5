#include "platform/host/HostWindowProbe.h"
#include "platform/host/ShellOpen.h"
#include "platform/host/SingleInstanceLock.h"
#include "XvfbServer.h"

#include "support/EntradasAjenas.h"
#include "support/Environment.h"
#include "support/Maquina.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <vector>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// ---------------------------------------------------------------- fake probe

// A test that would skip for want of a tool fails under CI, and only there.
TEST(FaltaEnLaMaquina, FallaEnCIYSoloAlli)
{
    {
        const kvtest::ScopedEnv ci("KV744_CI", "1");
        EXPECT_NONFATAL_FAILURE(kvtest::FaltaEnLaMaquina("Xvfb is not installed"), "Xvfb is not installed");
    }
    const kvtest::ScopedEnv fuera("KV744_CI", QByteArray());
    kvtest::FaltaEnLaMaquina("Xvfb is not installed"); // no failure recorded
}

TEST(FakeHostWindowProbe, MatchesOnlyVisibleExactTitles)
{
    host::FakeHostWindowProbe probe;
    probe.addWindow(QStringLiteral("Velquora"), false);
    probe.addWindow(QStringLiteral("Velquora "));
    probe.addWindow(QStringLiteral("VELQUORA"));
    EXPECT_FALSE(probe.visibleTopLevelWindowTitled(QStringLiteral("Velquora")));
    probe.addWindow(QStringLiteral("Velquora"));
    EXPECT_TRUE(probe.visibleTopLevelWindowTitled(QStringLiteral("Velquora")));
    EXPECT_FALSE(probe.visibleTopLevelWindowTitled(QStringLiteral("velquora")));
    EXPECT_FALSE(probe.visibleTopLevelWindowTitled(QString()));
    EXPECT_EQ(probe.calls(), 4);
    EXPECT_EQ(probe.lastTitle(), QString());
}

// ---------------------------------------------------------------- single-instance lock

TEST(SingleInstanceLock, SecondHolderInSameProcessIsRefusedUntilRelease)
{
    QTemporaryDir dir;
    host::SingleInstanceLock first(dir.path());
    host::SingleInstanceLock second(dir.path());
    ASSERT_TRUE(first.tryLock(QStringLiteral("KV744")));
    EXPECT_TRUE(first.tryLock(QStringLiteral("KV744"))) << "a holder asking again keeps its lock";
    EXPECT_FALSE(second.tryLock(QStringLiteral("KV744")));
    EXPECT_FALSE(second.isLocked());
    EXPECT_TRUE(second.tryLock(QStringLiteral("TAB744"))) << "other programs have their own lock";
    first.release();
    host::SingleInstanceLock third(dir.path());
    EXPECT_TRUE(third.tryLock(QStringLiteral("KV744")));
}

TEST(SingleInstanceLock, DestructionReleases)
{
    QTemporaryDir dir;
    {
        host::SingleInstanceLock lock(dir.path());
        ASSERT_TRUE(lock.tryLock(QStringLiteral("KV744")));
    }
    host::SingleInstanceLock again(dir.path());
    EXPECT_TRUE(again.tryLock(QStringLiteral("KV744")));
}

// Runs tryLock in a child process and returns its answer.
bool lockInChildProcess(const QString& dir, const QString& name)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        host::SingleInstanceLock lock(dir);
        ::_exit(lock.tryLock(name) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SingleInstanceLock, AnotherProcessIsRefusedWhileHeld)
{
    QTemporaryDir dir;
    EXPECT_TRUE(lockInChildProcess(dir.path(), QStringLiteral("KV744"))) << "a child's lock ends with it";
    host::SingleInstanceLock lock(dir.path());
    ASSERT_TRUE(lock.tryLock(QStringLiteral("KV744")));
    EXPECT_FALSE(lockInChildProcess(dir.path(), QStringLiteral("KV744")));
    lock.release();
    EXPECT_TRUE(lockInChildProcess(dir.path(), QStringLiteral("KV744")));
}

// Sets environment variables for as long as it lives (a null value unsets one).
class Entorno {
public:
    explicit Entorno(std::initializer_list<std::pair<const char*, const char*>> valores)
    {
        for (const auto& [nombre, valor] : valores)
            guardados_.push_back(std::make_unique<kvtest::ScopedEnv>(nombre, valor ? QByteArray(valor) : QByteArray()));
    }

private:
    std::vector<std::unique_ptr<kvtest::ScopedEnv>> guardados_;
};

// The name of an account, as a message gives it: its name, else its number.
QString NombreDeCuenta(uid_t uid)
{
    const struct passwd* cuenta = ::getpwuid(uid);
    return cuenta ? QString::fromLocal8Bit(cuenta->pw_name) : QString::number(uid);
}

// The lock files' folder without a runtime folder: this account's in the temporary folder `tmp`.
QString CarpetaDeBloqueos(const QString& tmp)
{
    return QDir(tmp).filePath(QStringLiteral("runtime-") + NombreDeCuenta(::geteuid()));
}

// Without a runtime folder the lock file is in this account's folder of the temporary folder, where this account's
// programs, or root, may still leave something at its name: a FIFO, a folder, a link, a device node or another
// account's file is refused, unopened and unchanged, with a message naming it and what to do; a file of this account
// that another process holds is another copy, as before.
TEST(SingleInstanceLock, OnlyARegularFileOfThisAccountInTheTemporaryFolderIsLocked)
{
    QTemporaryDir dir;
    const QString fuera = dir.filePath(QStringLiteral("fuera.txt"));
    {
        QFile f(fuera);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    const Entorno sinRuntime({{"XDG_RUNTIME_DIR", nullptr}, {"TMPDIR", QFile::encodeName(dir.path()).constData()}});
    const QString ruta = host::SingleInstanceLock::lockFilePathFor(QStringLiteral("KV744"));
    ASSERT_EQ(QFileInfo(ruta).absolutePath(), CarpetaDeBloqueos(dir.path()));
    ASSERT_TRUE(QDir().mkdir(CarpetaDeBloqueos(dir.path())));
    for (const kvtest::Entrada e : kvtest::kEntradas) {
        SCOPED_TRACE(kvtest::NombreDe(e));
        kvtest::EntradaPuesta puesta = kvtest::PonEntrada(e, ruta, fuera);
        if (kvtest::FaltaLaEntrada(puesta))
            continue;
        ASSERT_TRUE(puesta.hecha);
        const QByteArray antes = kvtest::Huella(ruta);
        host::SingleInstanceLock lock;
        EXPECT_FALSE(lock.tryLock(QStringLiteral("KV744")));
        if (e == kvtest::Entrada::Bloqueado) {
            EXPECT_EQ(lock.refusal(), QString()) << "another copy holds it";
        } else {
            EXPECT_TRUE(lock.refusal().startsWith(QStringLiteral("El archivo de bloqueo ") + ruta
                                                  + QStringLiteral(" no es un archivo común sino ") + kvtest::PalabrasDe(e)))
                << lock.refusal().toStdString();
        }
        EXPECT_EQ(kvtest::Huella(ruta), antes);
        ASSERT_TRUE(kvtest::QuitaEntrada(e, ruta, puesta));
    }
    EXPECT_EQ(QFile(fuera).size(), 7);

    // Another account's regular file at the name: refused, never locked.
    if (::geteuid() != 0) {
        kvtest::FaltaEnLaMaquina("needs root to give a file to another account");
        return;
    }
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const uid_t otra = kvtest::CuentaPropia(0);
    ASSERT_EQ(::chown(QFile::encodeName(ruta).constData(), otra, otra), 0);
    host::SingleInstanceLock lock;
    EXPECT_FALSE(lock.tryLock(QStringLiteral("KV744")));
    EXPECT_EQ(lock.refusal(), QStringLiteral("El archivo de bloqueo %1 es de la cuenta %2 y no de esta: la cuenta %2 debe borrarlo")
                                  .arg(ruta)
                                  .arg(otra));
    ASSERT_TRUE(QFile::remove(ruta));
    EXPECT_TRUE(lock.tryLock(QStringLiteral("KV744")));
    EXPECT_EQ(lock.refusal(), QString());
}

// Without a runtime folder the lock file is in a folder of this account alone in the temporary folder: made there
// for this account alone, or made so where it gives more. What any account leaves at the lock file's name in the
// temporary folder itself is no longer in the way. What is at the folder's name and is no folder of this account (a
// folder of another account; a file, a FIFO, a link or a device node of any) is neither used nor changed: the lock
// is refused, naming the folder, whose it is and what that account must do.
TEST(SingleInstanceLock, WithoutARuntimeFolderTheLockIsInAFolderOfThisAccountAlone)
{
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 01777), 0) << "a temporary folder";
    const QString propia = dir.filePath(QStringLiteral("propia"));
    ASSERT_TRUE(QDir().mkdir(propia));
    ASSERT_EQ(::chmod(QFile::encodeName(propia).constData(), 0700), 0);
    const Entorno sinRuntime({{"XDG_RUNTIME_DIR", nullptr}, {"TMPDIR", QFile::encodeName(dir.path()).constData()}});
    const QString carpeta = CarpetaDeBloqueos(dir.path());
    const QByteArray nombreCarpeta = QFile::encodeName(carpeta);
    const QString kv = QStringLiteral("KV744");
    const bool root = ::geteuid() == 0;
    const uid_t otra = kvtest::CuentaPropia(0);
    auto modo = [](const QByteArray& nombre) {
        struct stat st {};
        return ::lstat(nombre.constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };

    // At the name the lock file had in the temporary folder itself, anything of any account.
    const QString antigua = dir.filePath(QFileInfo(host::SingleInstanceLock::lockFilePathFor(kv)).fileName());
    for (const kvtest::Entrada e : kvtest::kEntradas) {
        SCOPED_TRACE(kvtest::NombreDe(e));
        kvtest::EntradaPuesta puesta = kvtest::PonEntrada(e, antigua, propia);
        if (kvtest::FaltaLaEntrada(puesta))
            continue;
        ASSERT_TRUE(puesta.hecha);
        if (root) {
            ASSERT_EQ(::lchown(QFile::encodeName(antigua).constData(), otra, otra), 0);
        }
        const QByteArray antes = kvtest::Huella(antigua);
        host::SingleInstanceLock lock;
        EXPECT_TRUE(lock.tryLock(kv)) << lock.refusal().toStdString();
        EXPECT_EQ(lock.lockFilePath(), host::SingleInstanceLock::lockFilePathFor(kv));
        EXPECT_EQ(QFileInfo(lock.lockFilePath()).absolutePath(), carpeta);
        EXPECT_EQ(modo(nombreCarpeta), 0700);
        EXPECT_EQ(kvtest::Huella(antigua), antes);
        ASSERT_TRUE(kvtest::QuitaEntrada(e, antigua, puesta));
    }

    // This account's folder, opened to others since: for this account alone again.
    ASSERT_EQ(::chmod(nombreCarpeta.constData(), 0777), 0);
    {
        host::SingleInstanceLock lock;
        EXPECT_TRUE(lock.tryLock(kv)) << lock.refusal().toStdString();
        EXPECT_EQ(modo(nombreCarpeta), 0700);
    }
    ASSERT_TRUE(QDir(carpeta).removeRecursively());

    // At the folder's name: another account's folder, else anything of another account (of this one without root).
    // A link leads to a folder of this account alone, which is left empty.
    const uid_t duena = root ? otra : ::geteuid();
    if (!root)
        kvtest::FaltaEnLaMaquina("needs root to give entries to another account");
    for (const kvtest::Entrada e : kvtest::kEntradas) {
        if (e == kvtest::Entrada::Carpeta && !root)
            continue;
        SCOPED_TRACE(kvtest::NombreDe(e));
        kvtest::EntradaPuesta puesta = kvtest::PonEntrada(e, carpeta, propia);
        if (kvtest::FaltaLaEntrada(puesta))
            continue;
        ASSERT_TRUE(puesta.hecha);
        ASSERT_EQ(::lchown(nombreCarpeta.constData(), duena, duena), 0);
        const QByteArray antes = kvtest::Huella(carpeta);
        host::SingleInstanceLock lock;
        EXPECT_FALSE(lock.tryLock(kv));
        const QString cuenta = NombreDeCuenta(duena);
        QString esperado;
        switch (e) {
        case kvtest::Entrada::Carpeta:
            esperado = QStringLiteral("es de la cuenta %1 y no de esta: la cuenta %1 debe borrarla").arg(cuenta);
            break;
        case kvtest::Entrada::Bloqueado:
            esperado = QStringLiteral("no es una carpeta sino un archivo de la cuenta %1: la cuenta %1 debe quitarlo de %2")
                           .arg(cuenta, dir.path());
            break;
        default:
            esperado = QStringLiteral("no es una carpeta sino %1 de la cuenta %2: la cuenta %2 debe quitarlo de %3")
                           .arg(kvtest::PalabrasDe(e), cuenta, dir.path());
        }
        EXPECT_EQ(lock.refusal(), QStringLiteral("La carpeta del archivo de bloqueo ") + carpeta + u' ' + esperado);
        EXPECT_FALSE(lock.isLocked());
        EXPECT_EQ(kvtest::Huella(carpeta), antes);
        if (e == kvtest::Entrada::Carpeta) {
            EXPECT_TRUE(QDir(carpeta).isEmpty());
        }
        EXPECT_TRUE(QDir(propia).isEmpty());
        EXPECT_EQ(modo(QFile::encodeName(propia)), 0700);
        ASSERT_TRUE(kvtest::QuitaEntrada(e, carpeta, puesta));
    }

    // Taken away: made again, for this account alone.
    host::SingleInstanceLock lock;
    EXPECT_TRUE(lock.tryLock(kv)) << lock.refusal().toStdString();
    EXPECT_EQ(modo(nombreCarpeta), 0700);
}

// Another account's folder at the lock folder's name that this account may not even open (mode 0700, as such a
// folder is made) is named with its owner and what to do, as one it may open is, never as a folder that "no se
// puede abrir". The start runs as an account of its own, since root opens any folder.
TEST(SingleInstanceLock, AnotherAccountsClosedFolderAtTheLockFoldersNameIsNamedWithItsOwner)
{
    if (::geteuid() != 0) {
        kvtest::FaltaEnLaMaquina("needs root to start a program as another account");
        GTEST_SKIP() << "needs root to start a program as another account";
    }
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 01777), 0) << "a temporary folder";
    const Entorno sinRuntime({{"XDG_RUNTIME_DIR", nullptr}, {"TMPDIR", QFile::encodeName(dir.path()).constData()}});
    const uid_t esta = kvtest::CuentaPropia(1);
    const uid_t otra = kvtest::CuentaPropia(0);
    const QString carpeta = QDir(dir.path()).filePath(QStringLiteral("runtime-") + NombreDeCuenta(esta));
    const QByteArray nombreCarpeta = QFile::encodeName(carpeta);
    ASSERT_TRUE(QDir().mkdir(carpeta));
    ASSERT_EQ(::chown(nombreCarpeta.constData(), otra, otra), 0);
    ASSERT_EQ(::chmod(nombreCarpeta.constData(), 0700), 0);
    const QByteArray antes = kvtest::Huella(carpeta);

    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(tubo[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(esta) != 0 || ::setuid(esta) != 0)
            ::_exit(2);
        host::SingleInstanceLock lock;
        const QByteArray rechazo = lock.tryLock(QStringLiteral("KV744")) ? QByteArray() : lock.refusal().toUtf8();
        [[maybe_unused]] const auto escrito = ::write(tubo[1], rechazo.constData(), size_t(rechazo.size()));
        ::_exit(lock.isLocked() ? 0 : 1);
    }
    ::close(tubo[1]);
    QByteArray rechazo;
    char trozo[512];
    for (ssize_t n; (n = ::read(tubo[0], trozo, sizeof trozo)) > 0;)
        rechazo.append(trozo, n);
    ::close(tubo[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "the lock is refused";
    const QString cuenta = NombreDeCuenta(otra);
    EXPECT_EQ(rechazo.toStdString(),
              QStringLiteral("La carpeta del archivo de bloqueo %1 es de la cuenta %2 y no de esta: la cuenta %2 debe borrarla")
                  .arg(carpeta, cuenta)
                  .toStdString());
    EXPECT_EQ(kvtest::Huella(carpeta), antes);
    EXPECT_TRUE(QDir(carpeta).isEmpty());
}

TEST(SingleInstanceLock, ScopedToTheSessionAndDisplay)
{
    QTemporaryDir dir;
    const QString kv = QStringLiteral("KV744");
    Entorno entorno{{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", nullptr}, {"XDG_SESSION_ID", "3"}};
    host::SingleInstanceLock primero(dir.path());
    ASSERT_TRUE(primero.tryLock(kv));
    struct Caso {
        const char *display, *wayland, *sesion;
        bool libre;
    };
    const Caso casos[] = {
        {":1", nullptr, "3", false},   // the same display and session
        {":1.0", nullptr, "3", false}, // the same display, its screen named
        {":2", nullptr, "3", true},    // another display
        {":1", nullptr, "4", true},    // another session
        {nullptr, "wayland-0", "3", true},
        {nullptr, nullptr, nullptr, true},
    };
    for (const Caso& c : casos) {
        Entorno otro{{"DISPLAY", c.display}, {"WAYLAND_DISPLAY", c.wayland}, {"XDG_SESSION_ID", c.sesion}};
        host::SingleInstanceLock segundo(dir.path());
        EXPECT_EQ(segundo.tryLock(kv), c.libre) << (c.display ? c.display : "-") << ' ' << (c.wayland ? c.wayland : "-")
                                                << ' ' << (c.sesion ? c.sesion : "-");
    }
    EXPECT_TRUE(QFileInfo(primero.lockFilePath()).fileName().startsWith(QStringLiteral("KV744-%1-").arg(getuid())));
}

// A program killed while it holds the lock leaves its file behind: the next start takes it over.
TEST(SingleInstanceLock, LockOfAKilledProgramIsTakenOver)
{
    QTemporaryDir dir;
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(tubo[0]);
        host::SingleInstanceLock lock(dir.path());
        const char listo = lock.tryLock(QStringLiteral("KV744")) ? '1' : '0';
        [[maybe_unused]] const auto escrito = ::write(tubo[1], &listo, 1);
        for (;;)
            ::pause();
    }
    ::close(tubo[1]);
    char listo = 0;
    ASSERT_EQ(::read(tubo[0], &listo, 1), 1);
    ::close(tubo[0]);
    EXPECT_EQ(listo, '1');
    host::SingleInstanceLock lock(dir.path());
    EXPECT_FALSE(lock.tryLock(QStringLiteral("KV744"))) << "held by a live program";
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(QFileInfo::exists(host::SingleInstanceLock::lockFilePathFor(QStringLiteral("KV744"), dir.path())));
    EXPECT_TRUE(lock.tryLock(QStringLiteral("KV744")));
}

TEST(SingleInstanceLock, NameNeverLeavesTheFolder)
{
    QTemporaryDir dir;
    host::SingleInstanceLock lock(dir.path());
    ASSERT_TRUE(lock.tryLock(QStringLiteral("../../etc/x y")));
    EXPECT_EQ(QFileInfo(lock.lockFilePath()).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo::exists(lock.lockFilePath()));
}

TEST(SingleInstanceLock, UnusableFolderIsARefusalNotACrash)
{
    host::SingleInstanceLock lock(QStringLiteral("/nonexistent/folder/for/locks"));
    EXPECT_FALSE(lock.tryLock(QStringLiteral("KV744")));
}

// ---------------------------------------------------------------- shell open

TEST(ShellOpen, RefusesEmptyTextAndMissingGuiApplication)
{
    EXPECT_FALSE(host::ShellOpen(QString()));
    EXPECT_FALSE(host::ShellOpen(QStringLiteral("   ")));
    // The test program runs a QCoreApplication only: no desktop to ask.
    EXPECT_FALSE(host::ShellOpen(QStringLiteral("https://example.invalid/")));
}

// A machine whose PATH holds only the named programs (stubs that do nothing), an xdg-mime that answers
// `handler` for https addresses, and the desktop entries given as name and text.
struct Escritorio {
    QStringList programas;
    QList<QPair<QString, QString>> enlaces; // a program that is a link to another one
    const char* handler;
    QList<QPair<QString, QString>> entradas;
    const char* browser; // $BROWSER, nullptr when unset
    bool ventana;        // what HasWebBrowser must answer
    const char* caso;
};

TEST(HasWebBrowser, CountsOnlyABrowserThatOpensAWindow)
{
    const QString firefox = QStringLiteral("[Desktop Entry]\nName=Firefox\nExec=firefox %u\nTerminal=false\n");
    const QString lynx = QStringLiteral("[Desktop Entry]\nName=Lynx\nExec=lynx %u\nTerminal=true\n");
    const QString lynxSinTerminal = QStringLiteral("[Desktop Entry]\nExec=lynx %u\n");
    const QString xdg = QStringLiteral("xdg-open");
    const Escritorio casos[] = {
        {{xdg, QStringLiteral("lynx")}, {}, "", {}, nullptr, false, "only lynx"},
        {{xdg, QStringLiteral("w3m"), QStringLiteral("elinks")}, {}, "", {}, nullptr, false, "w3m and elinks"},
        {{xdg, QStringLiteral("lynx")}, {{QStringLiteral("www-browser"), QStringLiteral("lynx")}}, "", {}, nullptr, false, "www-browser links to lynx"},
        {{xdg, QStringLiteral("firefox"), QStringLiteral("lynx")}, {}, "", {}, nullptr, true, "firefox beside lynx"},
        {{xdg, QStringLiteral("firefox")}, {{QStringLiteral("x-www-browser"), QStringLiteral("firefox")}}, "", {}, nullptr, true, "x-www-browser links to firefox"},
        {{xdg, QStringLiteral("lynx"), QStringLiteral("firefox")}, {}, "", {}, "lynx", false, "BROWSER=lynx"},
        {{xdg, QStringLiteral("firefox")}, {}, "", {}, "firefox %s", true, "BROWSER=firefox %s"},
        {{xdg, QStringLiteral("firefox"), QStringLiteral("lynx")}, {}, "lynx.desktop", {{QStringLiteral("lynx.desktop"), lynx}}, nullptr, false, "handler runs in a terminal"},
        {{xdg, QStringLiteral("firefox"), QStringLiteral("lynx")}, {}, "lynx.desktop", {{QStringLiteral("lynx.desktop"), lynxSinTerminal}}, nullptr, false, "handler is lynx"},
        {{xdg, QStringLiteral("firefox"), QStringLiteral("lynx")}, {}, "firefox.desktop", {{QStringLiteral("firefox.desktop"), firefox}}, nullptr, true, "handler is firefox"},
        {{xdg, QStringLiteral("lynx")}, {}, "gone.desktop", {}, nullptr, false, "handler without entry, then lynx"},
        {{xdg}, {}, "", {}, nullptr, false, "nothing"},
        {{QStringLiteral("lynx")}, {}, "", {}, nullptr, false, "no xdg-open, lynx"},
        {{QStringLiteral("firefox")}, {}, "", {}, nullptr, true, "no xdg-open, firefox"},
    };
    for (const Escritorio& c : casos) {
        SCOPED_TRACE(c.caso);
        QTemporaryDir bin, datos;
        auto guion = [&](const QString& nombre, const QByteArray& cuerpo) {
            QFile f(bin.filePath(nombre));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n" + cuerpo);
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        };
        for (const QString& p : c.programas)
            guion(p, "exit 0\n");
        for (const auto& [enlace, destino] : c.enlaces)
            ASSERT_TRUE(QFile::link(bin.filePath(destino), bin.filePath(enlace)));
        guion(QStringLiteral("xdg-mime"), QByteArray("echo '") + c.handler + "'\n");
        QDir(datos.path()).mkpath(QStringLiteral("applications"));
        for (const auto& [nombre, texto] : c.entradas) {
            QFile f(datos.filePath(QStringLiteral("applications/") + nombre));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(texto.toUtf8());
        }
        const kvtest::ScopedEnv path("PATH", bin.path().toLocal8Bit());
        const kvtest::ScopedEnv home("XDG_DATA_HOME", datos.path().toLocal8Bit());
        const kvtest::ScopedEnv dirs("XDG_DATA_DIRS", datos.filePath(QStringLiteral("ninguno")).toLocal8Bit());
        const kvtest::ScopedEnv browser("BROWSER", c.browser ? QByteArray(c.browser) : QByteArray());
        const kvtest::ScopedEnv defecto("DEFAULT_BROWSER", QByteArray());
        EXPECT_EQ(host::HasWebBrowser(), c.ventana);
    }
}

// ---------------------------------------------------------------- X11 probe

TEST(X11HostWindowProbe, NoDisplayMeansNoHostWindow)
{
    host::X11HostWindowProbe unreachable(QStringLiteral(":4987"));
    EXPECT_FALSE(unreachable.visibleTopLevelWindowTitled(QStringLiteral("Velquora")));

    const kvtest::ScopedEnv noDisplay("DISPLAY", QByteArray());
    host::X11HostWindowProbe fromEnvironment;
    EXPECT_FALSE(fromEnvironment.visibleTopLevelWindowTitled(QStringLiteral("Velquora")));
}

class X11ProbeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (testsupport::XvfbServer::binary().isEmpty()) {
            kvtest::FaltaEnLaMaquina("Xvfb is not installed");
            GTEST_SKIP() << "Xvfb is not installed";
        }
        if (!server_.start()) {
            kvtest::FaltaEnLaMaquina("Xvfb did not start");
            GTEST_SKIP() << "Xvfb did not start";
        }
        display_ = XOpenDisplay(server_.display().toLatin1().constData());
        ASSERT_NE(display_, nullptr);
    }
    void TearDown() override
    {
        if (display_)
            XCloseDisplay(display_);
    }

    Window makeWindow(Window parent)
    {
        Window w = XCreateSimpleWindow(display_, parent, 10, 10, 100, 80, 0, 0, 0);
        return w;
    }
    void setLatin1Name(Window w, const QByteArray& latin1) { XStoreName(display_, w, latin1.constData()); }
    void setUtf8Name(Window w, const QString& name)
    {
        const QByteArray utf8 = name.toUtf8();
        XChangeProperty(display_, w, XInternAtom(display_, "_NET_WM_NAME", False),
                        XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(utf8.constData()), utf8.size());
    }
    void setWmState(Window w)
    {
        const long state[2] = {1 /* NormalState */, 0};
        const Atom atom = XInternAtom(display_, "WM_STATE", False);
        XChangeProperty(display_, w, atom, atom, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(state), 2);
    }
    void sync() { XSync(display_, False); }

    testsupport::XvfbServer server_;
    Display* display_ = nullptr;
};

TEST_F(X11ProbeTest, ExactTitlesOfViewableTopLevelWindows)
{
    const Window root = DefaultRootWindow(display_);

    // No window manager: top-level windows are the root's children.
    const Window plain = makeWindow(root);
    setLatin1Name(plain, "Velquora");
    XMapWindow(display_, plain);

    const Window blank = makeWindow(root);
    setLatin1Name(blank, "Trailing ");
    XMapWindow(display_, blank);

    const Window hidden = makeWindow(root);
    setLatin1Name(hidden, "Hidden");

    const Window utf8 = makeWindow(root);
    setLatin1Name(utf8, "fallback");
    setUtf8Name(utf8, QStringLiteral("Declaración"));
    XMapWindow(display_, utf8);

    // A window-manager frame without a title holding a client marked with WM_STATE.
    const Window frame = makeWindow(root);
    const Window client = makeWindow(frame);
    setLatin1Name(client, "Framed");
    setWmState(client);
    XMapWindow(display_, client);
    XMapWindow(display_, frame);

    // A mapped child of a mapped parent that is not a top-level client.
    const Window inner = makeWindow(plain);
    setLatin1Name(inner, "Inner");
    XMapWindow(display_, inner);
    sync();

    host::X11HostWindowProbe probe(server_.display());
    const struct {
        const char16_t* title;
        bool expected;
    } cases[] = {
        {u"Velquora", true},
        {u"velquora", false},
        {u"Velquora ", false},
        {u"Velquor", false},
        {u"Trailing ", true},
        {u"Trailing", false},
        {u"Hidden", false},
        {u"Declaración", true},
        {u"fallback", false},
        {u"Framed", true},
        {u"Inner", false},
        {u"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(probe.visibleTopLevelWindowTitled(QString::fromUtf16(c.title)), c.expected)
            << QString::fromUtf16(c.title).toStdString();

    // Hiding the host window is seen at the next call.
    XUnmapWindow(display_, plain);
    sync();
    EXPECT_FALSE(probe.visibleTopLevelWindowTitled(QStringLiteral("Velquora")));
}

TEST_F(X11ProbeTest, FindsAQtWidgetShownThroughXcb)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), server_.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const QTemporaryDir sinBus;
    kvtest::SinBusDeSesion(env, sinBus.path());
    child.setProcessEnvironment(env);
    child.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                {QStringLiteral("--show-window"), QStringLiteral("Velquora")});
    ASSERT_TRUE(child.waitForStarted());

    host::X11HostWindowProbe probe(server_.display());
    bool found = false;
    const QDeadlineTimer deadline(20000);
    while (!found && !deadline.hasExpired() && child.state() == QProcess::Running) {
        QThread::msleep(100);
        found = probe.visibleTopLevelWindowTitled(QStringLiteral("Velquora"));
    }
    const QString childErrors = QString::fromLocal8Bit(child.readAllStandardError());
    if (!found && child.state() != QProcess::Running && childErrors.contains(QLatin1String("platform plugin"))) {
        kvtest::FaltaEnLaMaquina("no xcb platform plugin");
        GTEST_SKIP() << "no xcb platform plugin: " << childErrors.toStdString();
    }
    EXPECT_TRUE(found) << childErrors.toStdString();
    EXPECT_FALSE(probe.visibleTopLevelWindowTitled(QStringLiteral("Velquora ")));
    child.kill();
    child.waitForFinished();
}

// Helper mode of this test program: shows one top-level widget until killed.
int showWindow(int argc, char** argv, const QString& title)
{
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle(title);
    w.resize(200, 100);
    w.show();
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && QByteArray(argv[1]) == "--show-window")
        return showWindow(argc, argv, QString::fromUtf8(argv[2]));
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
