#include "platform/runtime/SafeFile.h"

#include "support/EntradasAjenas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

using namespace rt;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

int ModeOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class SafeFile : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
        out = dir.filePath("out");
        victim = dir.filePath("victim.txt");
        WriteAll(victim, "keep me");
    }
    // A symbolic link at `name` in the output folder pointing at the victim file.
    QString linkAt(const QString& name)
    {
        QString link = QDir(out).filePath(name);
        EXPECT_TRUE(QFile::link(victim, link));
        return link;
    }

    QTemporaryDir dir;
    QString out;
    QString victim;
};

} // namespace

TEST_F(SafeFile, WritesWholeFileAndReplacesOldContent)
{
    const QString path = QDir(out).filePath("a.txt");
    const Status first = WriteFileAtomically(path, "first version, longer");
    ASSERT_TRUE(first.ok()) << first.reason().toStdString();
    const Status second = WriteFileAtomically(path, "second");
    ASSERT_TRUE(second.ok()) << second.reason().toStdString();
    EXPECT_EQ(ReadAll(path), "second");
    EXPECT_EQ(Entries(out), QStringList{"a.txt"});
}

TEST_F(SafeFile, SymlinkAtTargetIsReplacedNotFollowed)
{
    const QString link = linkAt("KV000.LOGON");
    const Status written = WriteFileAtomically(link, "secret", 0600);
    ASSERT_TRUE(written.ok()) << written.reason().toStdString();
    EXPECT_EQ(ReadAll(victim), "keep me");
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(link), "secret");
    EXPECT_EQ(ModeOf(link), 0600);

    // The streaming form as well.
    const QString link2 = linkAt("report.ERR");
    AtomicFile f(link2);
    const Status opened = f.open();
    ASSERT_TRUE(opened.ok()) << opened.reason().toStdString();
    EXPECT_TRUE(f.write("line 1\n"));
    EXPECT_TRUE(f.write("line 2\n"));
    const Status committed = f.commit();
    ASSERT_TRUE(committed.ok()) << committed.reason().toStdString();
    EXPECT_EQ(ReadAll(victim), "keep me");
    EXPECT_FALSE(QFileInfo(link2).isSymLink());
    EXPECT_EQ(ReadAll(link2), "line 1\nline 2\n");
}

TEST_F(SafeFile, FailureLeavesTargetAndNoTemporary)
{
    // The name is taken by a folder: the rename fails after the temporary was written.
    const QString blocked = QDir(out).filePath("busy");
    ASSERT_TRUE(QDir(out).mkdir("busy"));
    const Status refused = WriteFileAtomically(blocked, "data");
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.reason().isEmpty());
    EXPECT_EQ(Entries(out), QStringList{"busy"});

    // A missing folder: nothing is created anywhere.
    EXPECT_FALSE(WriteFileAtomically(QDir(out).filePath("no/such/file"), "data").ok());
    EXPECT_EQ(Entries(out), QStringList{"busy"});

    // A streaming file abandoned (explicitly or by going out of scope) leaves the old content.
    const QString path = QDir(out).filePath("spool.txt");
    WriteAll(path, "old");
    {
        AtomicFile f(path);
        ASSERT_TRUE(f.open().ok());
        ASSERT_TRUE(f.write("half written"));
        EXPECT_EQ(Entries(out).size(), 3); // busy, the temporary, spool.txt
    }
    {
        AtomicFile f(path);
        ASSERT_TRUE(f.open().ok());
        ASSERT_TRUE(f.write("half written"));
        f.abandon();
        EXPECT_FALSE(f.commit().ok());
    }
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ((Entries(out)), (QStringList{"busy", "spool.txt"}));
}

TEST_F(SafeFile, ModesAppliedOrKept)
{
    const QString path = QDir(out).filePath("m.txt");
    ASSERT_TRUE(WriteFileAtomically(path, "x", 0640).ok());
    EXPECT_EQ(ModeOf(path), 0640);
    // The default keeps the replaced file's mode.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0604), 0);
    ASSERT_TRUE(WriteFileAtomically(path, "y").ok());
    EXPECT_EQ(ModeOf(path), 0604);
    // An explicit mode is exact whatever the umask.
    const mode_t old = ::umask(077);
    ASSERT_TRUE(WriteFileAtomically(path, "z", 0660).ok());
    ::umask(old);
    EXPECT_EQ(ModeOf(path), 0660);
}

TEST_F(SafeFile, CreateNewFileRefusesAnyExistingName)
{
    const QString path = QDir(out).filePath("lock");
    {
        Result<std::unique_ptr<QFile>> created = CreateNewFile(path, 0600);
        ASSERT_TRUE(created.ok()) << created.reason().toStdString();
        const std::unique_ptr<QFile> f = created.take();
        EXPECT_EQ(f->write("pid"), 3);
    }
    EXPECT_EQ(ReadAll(path), "pid");
    EXPECT_EQ(ModeOf(path), 0600);
    const Result<std::unique_ptr<QFile>> taken = CreateNewFile(path);
    EXPECT_FALSE(taken.ok());
    EXPECT_FALSE(taken.reason().isEmpty());

    const QString link = linkAt("lock2");
    EXPECT_FALSE(CreateNewFile(link).ok());
    EXPECT_EQ(ReadAll(victim), "keep me");
    // A dangling link is refused too: it is not followed to create its target.
    const QString dangling = QDir(out).filePath("lock3");
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dangling));
    EXPECT_FALSE(CreateNewFile(dangling).ok());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("nowhere")));
}

// What another account may leave at a name the programs open, lock or clean up: each call answers at once (in a
// child process, so that one that would wait fails instead of stopping the test) and leaves the entry as it was.
// Only a regular file is ever opened; a held one is opened and locked by no one else, and never removed.
TEST_F(SafeFile, NothingButARegularFileIsOpenedLockedOrRemoved)
{
    using kvtest::Entrada;
    const struct {
        const char* llamada;
        std::function<QString(const QString&)> corre; // "ok", or the refusal
    } llamadas[] = {
        {"OpenRegularFile", [](const QString& ruta) {
             const Result<int> r = OpenRegularFile(ruta, O_RDONLY);
             return r.ok() ? QStringLiteral("ok") : r.reason();
         }},
        {"OpenLockFile", [](const QString& ruta) {
             const Result<int> r = OpenLockFile(ruta);
             return r.ok() ? QStringLiteral("ok") : r.reason();
         }},
        {"RemoveUnheldFile", [](const QString& ruta) { return RemoveUnheldFile(ruta) ? QStringLiteral("removed") : QStringLiteral("kept"); }},
        {"ReadRegularFile", [](const QString& ruta) {
             QByteArray leido;
             switch (ReadRegularFile(ruta, 1024, &leido, false)) {
             case FileRead::Ok:
                 return QStringLiteral("read ") + QString::fromLatin1(leido);
             case FileRead::Missing:
                 return QStringLiteral("missing");
             case FileRead::NotRegular:
                 return QStringLiteral("not regular");
             case FileRead::TooLarge:
                 return QStringLiteral("too large");
             case FileRead::Failed:
                 break;
             }
             return QStringLiteral("failed");
         }},
    };
    for (const Entrada e : kvtest::kEntradas) {
        SCOPED_TRACE(kvtest::NombreDe(e));
        const QString ruta = QDir(out).filePath(QStringLiteral(".KV000.db-walid.0badf00d.tmp"));
        kvtest::EntradaPuesta puesta = kvtest::PonEntrada(e, ruta, victim);
        if (kvtest::FaltaLaEntrada(puesta))
            continue;
        ASSERT_TRUE(puesta.hecha);
        const QByteArray antes = kvtest::Huella(ruta);
        for (const auto& l : llamadas) {
            SCOPED_TRACE(l.llamada);
            const std::optional<QString> r = kvtest::EnUnHijo([&] { return l.corre(ruta); }, 5000);
            ASSERT_TRUE(r) << "it waited";
            if (l.llamada == std::string("ReadRegularFile")) {
                // A held file is read (reading takes no lock); a link is not followed; anything else is never opened.
                EXPECT_EQ(*r, e == Entrada::Bloqueado ? "read ajeno\n" : e == Entrada::Enlace ? "missing"
                                                                                              : "not regular");
            } else if (e == Entrada::Bloqueado) {
                EXPECT_EQ(*r, l.llamada == std::string("RemoveUnheldFile") ? "kept" : "ok");
            } else if (l.llamada == std::string("RemoveUnheldFile")) {
                EXPECT_EQ(*r, "kept");
            } else {
                EXPECT_TRUE(r->startsWith(QStringLiteral("no es un archivo común sino ") + kvtest::PalabrasDe(e)))
                    << r->toStdString();
                EXPECT_TRUE(r->contains(QStringLiteral("debe quitarlo de esa carpeta"))) << r->toStdString();
            }
            EXPECT_EQ(kvtest::Huella(ruta), antes);
        }
        EXPECT_EQ(ReadAll(victim), "keep me");
        ASSERT_TRUE(kvtest::QuitaEntrada(e, ruta, puesta));
    }
}

// A FIFO put at the name after the entry was looked at, and before it is opened, is opened without waiting for its
// other end, and refused: another thread swaps a regular file and a FIFO at the name for as long as the opens go on
// (in a child process, so that one that would wait fails instead of stopping the test). Each open gives the regular
// file, whole, or refuses a FIFO; none waits.
TEST_F(SafeFile, AFifoPutAtTheNameBetweenTheLookAndTheOpenIsNotWaitedOn)
{
    const QString ruta = QDir(out).filePath(QStringLiteral("Mens.txt"));
    const QByteArray nombre = QFile::encodeName(ruta);
    const QByteArray comun = QFile::encodeName(QDir(out).filePath(QStringLiteral("comun")));
    const QByteArray vinculo = QFile::encodeName(QDir(out).filePath(QStringLiteral("vinculo")));
    const QByteArray fifo = QFile::encodeName(QDir(out).filePath(QStringLiteral("fifo")));
    WriteAll(QFile::decodeName(comun), "keep me");
    ASSERT_EQ(::link(comun.constData(), nombre.constData()), 0);
    // Names made beforehand, and system calls alone: the child forked meanwhile takes no lock of this thread's.
    std::atomic<bool> parar{false};
    std::atomic<long> cambios{0};
    std::thread cambia([&] {
        while (!parar.load()) {
            if (::mkfifo(fifo.constData(), 0600) == 0 && ::rename(fifo.constData(), nombre.constData()) == 0)
                cambios.fetch_add(1);
            if (::link(comun.constData(), vinculo.constData()) == 0 && ::rename(vinculo.constData(), nombre.constData()) == 0)
                cambios.fetch_add(1);
        }
    });
    const QString fifoRechazada = QStringLiteral("no es un archivo común sino una FIFO de la cuenta ");
    const std::optional<QString> r = kvtest::EnUnHijo(
        [&] {
            int abiertos = 0, rechazos = 0;
            for (const int flags : {O_RDONLY, O_WRONLY}) {
                for (int i = 0; i < 20000; ++i) {
                    const Result<int> abierto = OpenRegularFile(ruta, flags);
                    if (abierto.ok()) {
                        struct stat st {};
                        const bool comunEntero = ::fstat(*abierto, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 7;
                        ::close(*abierto);
                        if (!comunEntero)
                            return QStringLiteral("opened something else");
                        ++abiertos;
                    } else if (abierto.reason().startsWith(fifoRechazada)
                               // A FIFO opened for writing without its other end, the file back at the name since.
                               || (flags == O_WRONLY && abierto.reason() == QStringLiteral("no se puede abrir: ") + SystemErrorText(ENXIO))) {
                        ++rechazos;
                    } else {
                        return abierto.reason();
                    }
                }
            }
            return QStringLiteral("%1 %2").arg(abiertos > 0 ? "opened" : "none opened", rechazos > 0 ? "refused" : "none refused");
        },
        60000);
    parar = true;
    cambia.join();
    ASSERT_TRUE(r) << "an open waited for the FIFO's other end";
    EXPECT_EQ(*r, QStringLiteral("opened refused"));
    EXPECT_GT(cambios.load(), 0);
    EXPECT_EQ(ReadAll(victim), "keep me");
}

// Another account's file in a folder that keeps each account's files is rewritten in place under its lock: a
// program holding that lock makes the write wait a few seconds at most, then fail naming the file, its owner and
// what to do, with the file as it was and no temporary left. A lock let go within the wait is waited for.
TEST_F(SafeFile, AFileHeldByAnotherProgramIsGivenUpWithinSeconds)
{
    if (::geteuid() != 0) {
        kvtest::FaltaEnLaMaquina("needs root to give files to two other accounts");
        GTEST_SKIP() << "needs root to give files to two other accounts";
    }
    const uid_t carpeta = kvtest::CuentaPropia(0);
    const uid_t ajena = kvtest::CuentaPropia(1);
    ASSERT_EQ(::chown(QFile::encodeName(out).constData(), carpeta, carpeta), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(out).constData(), 01777), 0);
    const QString mens = QDir(out).filePath("Mens.txt");
    WriteAll(mens, "ajeno\n");
    ASSERT_EQ(::chown(QFile::encodeName(mens).constData(), ajena, ajena), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(mens).constData(), 0666), 0);
    {
        const kvtest::BloqueoAjeno bloqueo(mens, 60);
        ASSERT_TRUE(bloqueo.ok());
        const auto inicio = std::chrono::steady_clock::now();
        const std::optional<QString> r = kvtest::EnUnHijo(
            [&] {
                const Status s = WriteFileAtomically(mens, "nuevo\n", kHostMode);
                return s.ok() ? QStringLiteral("ok") : s.reason();
            },
            15000);
        ASSERT_TRUE(r) << "it waited for the lock";
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(10));
        EXPECT_EQ(*r, mens + QStringLiteral(" está bloqueado por otro programa (el archivo es de la cuenta %1): cierre el "
                                            "programa que lo usa, o espere a que termine, e intente de nuevo")
                                 .arg(ajena));
        EXPECT_EQ(ReadAll(mens), "ajeno\n");
        EXPECT_EQ(Entries(out), QStringList{"Mens.txt"});
    }
    {
        const kvtest::BloqueoAjeno breve(mens, 1);
        ASSERT_TRUE(breve.ok());
        const Status s = WriteFileAtomically(mens, "nuevo\n", kHostMode);
        EXPECT_TRUE(s.ok()) << s.reason().toStdString();
        EXPECT_EQ(ReadAll(mens), "nuevo\n");
    }
}

// In a folder that keeps each account's files, what another account left at an output's name that is no regular
// file cannot be renamed over nor written: the write names it, what it is and whose, and leaves it as it was.
TEST_F(SafeFile, AnotherAccountsEntryThatIsNoRegularFileIsNamedNotReplaced)
{
    if (::geteuid() != 0) {
        kvtest::FaltaEnLaMaquina("needs root to act as three other accounts");
        GTEST_SKIP() << "needs root to act as three other accounts";
    }
    const uid_t carpeta = kvtest::CuentaPropia(0);
    const uid_t ajena = kvtest::CuentaPropia(1);
    const uid_t escritora = kvtest::CuentaPropia(2);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chown(QFile::encodeName(out).constData(), carpeta, carpeta), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(out).constData(), 01777), 0);
    const QString mens = QDir(out).filePath("Mens.txt");
    for (const kvtest::Entrada e : {kvtest::Entrada::Fifo, kvtest::Entrada::Carpeta, kvtest::Entrada::Enlace,
                                    kvtest::Entrada::Dispositivo}) {
        SCOPED_TRACE(kvtest::NombreDe(e));
        kvtest::EntradaPuesta puesta = kvtest::PonEntrada(e, mens, victim);
        if (kvtest::FaltaLaEntrada(puesta))
            continue;
        ASSERT_TRUE(puesta.hecha);
        ASSERT_EQ(::lchown(QFile::encodeName(mens).constData(), ajena, ajena), 0);
        const QByteArray antes = kvtest::Huella(mens);
        const std::optional<QString> r = kvtest::EnUnHijo(
            [&] {
                if (::setgid(escritora) != 0 || ::setuid(escritora) != 0)
                    return QStringLiteral("setuid failed");
                const Status s = WriteFileAtomically(mens, "nuevo\n");
                return s.ok() ? QStringLiteral("ok") : s.reason();
            },
            10000);
        ASSERT_TRUE(r) << "it waited";
        EXPECT_EQ(*r, mens + QStringLiteral(" no es un archivo común sino %1 de la cuenta %2: la cuenta %2 debe quitarlo de "
                                            "esa carpeta")
                                 .arg(kvtest::PalabrasDe(e))
                                 .arg(ajena));
        EXPECT_EQ(kvtest::Huella(mens), antes);
        EXPECT_EQ(Entries(out), QStringList{"Mens.txt"});
        if (e == kvtest::Entrada::Carpeta)
            ASSERT_TRUE(QDir().rmdir(mens));
        else
            ASSERT_TRUE(QFile::remove(mens));
    }
    EXPECT_EQ(ReadAll(victim), "keep me");
}
