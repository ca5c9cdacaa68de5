#include "platform/ini/Profile.h"

#include "support/EntradasAjenas.h"
#include "support/Environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ini;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class Profile : public testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath("KV000.INI"); }
};

} // namespace

TEST_F(Profile, ReadsWithClassicSemantics)
{
    writeAll(path(), "; host settings\r\n"
                     "orphan=before any section\r\n"
                     "[Options]\r\n"
                     "  SysPath =  /srv/host/  \r\n"
                     "DBName=\"KV000.DB\"\r\n"
                     "Empty=\r\n"
                     ";SysUser=commented\r\n"
                     "SysUser=ANA\r\n"
                     "SysUser=second\r\n"
                     "[ other ]\r\n"
                     "SysUser=BETO\r\n");
    struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Options", "SysPath", "/srv/host/"},
        {"OPTIONS", "syspath", "/srv/host/"},
        {"Options", "DBName", "KV000.DB"},
        {"Options", "Empty", ""},
        {"Options", "SysUser", "ANA"},
        {"Other", "SysUser", "BETO"},
        {"Options", "Missing", ""},
        {"Missing", "SysPath", ""},
        {"", "orphan", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadProfileString(path(), c.section, c.key).toStdString(), c.value) << c.section << "/" << c.key;
    EXPECT_EQ(ReadProfileString(dir.filePath("none.ini"), "Options", "SysPath"), "");
    EXPECT_FALSE(ReadProfileString(dir.filePath("none.ini"), "Options", "SysPath").isNull());
    EXPECT_EQ(ReadProfileString(path(), "Options", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ReadProfileString(path(), "Options", "Empty", "dflt"), "");
    EXPECT_EQ(ReadProfileKeys(path(), "options"), QStringList({"SysPath", "DBName", "Empty", "SysUser", "SysUser"}));
}

TEST_F(Profile, ReadsWindows1252AndUtf8)
{
    writeAll(path(), "[Options]\nSysUser=Pe\xf1"
                     "a\n");
    EXPECT_EQ(ReadProfileString(path(), "Options", "SysUser"), QStringLiteral("Peña"));
    writeAll(path(), "\xef\xbb\xbf[Options]\nSysUser=Pe\xc3\xb1"
                     "a\n");
    EXPECT_EQ(ReadProfileString(path(), "Options", "SysUser"), QStringLiteral("Peña"));
}

TEST_F(Profile, WriteCreatesFileAndSectionAndKeepsOtherLines)
{
    ASSERT_TRUE(WriteProfileString(path(), "Options", "SysPath", "/srv/host"));
    EXPECT_EQ(readAll(path()), "[Options]\nSysPath=/srv/host\n");

    writeAll(path(), "; keep me\r\n[Options]\r\nSysPath=/old\r\nDBName=a.db\r\n\r\n[Other]\r\nX=1\r\n");
    ASSERT_TRUE(WriteProfileString(path(), "OPTIONS", "syspath", QStringLiteral("/nuevo/año")));
    ASSERT_TRUE(WriteProfileString(path(), "Options", "SysUser", "ANA"));
    ASSERT_TRUE(WriteProfileString(path(), "Third", "K", "v"));
    EXPECT_EQ(readAll(path()), QByteArray("; keep me\r\n[Options]\r\nSysPath=/nuevo/a\xc3\xb1o\r\nDBName=a.db\r\n"
                                          "SysUser=ANA\r\n\r\n[Other]\r\nX=1\r\n[Third]\r\nK=v\r\n"));
    EXPECT_EQ(ReadProfileString(path(), "options", "SYSPATH"), QStringLiteral("/nuevo/año"));
}

TEST_F(Profile, WriteRefusesTextThatWouldChangeTheFileStructure)
{
    writeAll(path(), "[Options]\nSysPath=/a\n");
    EXPECT_FALSE(WriteProfileString(path(), "Options", "SysPath", "/b\n[Evil]\nX=1"));
    EXPECT_FALSE(WriteProfileString(path(), "Options", "Sys=Path", "v"));
    EXPECT_FALSE(WriteProfileString(path(), "Opt]ions", "K", "v"));
    EXPECT_FALSE(WriteProfileString(path(), "Options", "", "v"));
    EXPECT_EQ(readAll(path()), "[Options]\nSysPath=/a\n");
    EXPECT_FALSE(WriteProfileString(dir.filePath("no/such/folder/x.ini"), "A", "B", "C"));
}

TEST_F(Profile, LocateIniUsesWindirThenXdgConfigHome)
{
    {
        const kvtest::ScopedEnv windir("WINDIR", dir.path().toUtf8());
        EXPECT_EQ(LocateIni("KV000.INI"), dir.filePath("KV000.INI"));
        writeAll(dir.filePath("kv000.ini"), "[Options]\n");
        EXPECT_EQ(LocateIni("KV000.INI"), dir.filePath("kv000.ini")); // differing only in case
    }
    const kvtest::ScopedEnv sinWindir("WINDIR", QByteArray());
    {
        const kvtest::ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg/config");
        EXPECT_EQ(LocateIni("KV000.INI"), "/xdg/config/KV000.INI");
    }
    const kvtest::ScopedEnv sinXdg("XDG_CONFIG_HOME", QByteArray());
    const kvtest::ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(LocateIni("KV000.INI"), "/home/someone/.config/KV000.INI");
}

namespace {

struct FileId {
    ino_t inode = 0;
    bool operator==(const FileId& o) const { return inode == o.inode; }
};

FileId idOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return {st.st_ino};
}

} // namespace

TEST_F(Profile, FileChangesOnlyWhenAValueDoes)
{
    writeAll(path(), "[Options]\nSysPath = \"/srv/host\"\nSysUser=ANA\n");
    const FileId before = idOf(path());
    // Values that read back as they already do leave the file alone, bytes and inode.
    ASSERT_TRUE(WriteProfileString(path(), "options", "SYSPATH", "/srv/host"));
    ASSERT_TRUE(WriteProfileString(path(), "Options", "SysUser", "\"ANA\""));
    EXPECT_EQ(readAll(path()), "[Options]\nSysPath = \"/srv/host\"\nSysUser=ANA\n");
    EXPECT_TRUE(idOf(path()) == before);
    // A new value replaces the file as a whole.
    ASSERT_TRUE(WriteProfileString(path(), "Options", "SysUser", "BETO"));
    EXPECT_EQ(readAll(path()), "[Options]\nSysPath = \"/srv/host\"\nSysUser=BETO\n");
    EXPECT_FALSE(idOf(path()) == before);
}

TEST_F(Profile, MissingFileCreatedOnlyWhenAllowed)
{
    EXPECT_FALSE(WriteProfileString(path(), "Options", "SysPath", "/x", IfMissing::Refuse));
    EXPECT_FALSE(QFileInfo::exists(path()));
    writeAll(path(), "[Options]\n");
    EXPECT_TRUE(WriteProfileString(path(), "Options", "SysPath", "/x", IfMissing::Refuse));
    EXPECT_EQ(ReadProfileString(path(), "Options", "SysPath"), "/x");
}

TEST_F(Profile, WrittenOverALinkNeverThroughIt)
{
    const QString victim = dir.filePath("victim.txt");
    writeAll(victim, "[Options]\nSysPath=/victim\n");
    ASSERT_TRUE(QFile::link(victim, path()));
    ASSERT_TRUE(WriteProfileString(path(), "Options", "SysPath", "/mine"));
    EXPECT_EQ(readAll(victim), "[Options]\nSysPath=/victim\n");
    EXPECT_FALSE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(ReadProfileString(path(), "Options", "SysPath"), "/mine");
}

TEST_F(Profile, ConcurrentWritersLoseNoKey)
{
    writeAll(path(), "; shared by several programs\n[Options]\n");
    constexpr int kWriters = 6;
    constexpr int kKeys = 50;
    std::atomic<int> refused{0};
    std::vector<std::thread> writers;
    writers.reserve(kWriters);
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            for (int k = 0; k < kKeys; ++k)
                if (!WriteProfileString(path(), "Options", QStringLiteral("W%1K%2").arg(w).arg(k), QString::number(k)))
                    ++refused;
        });
    }
    for (auto& t : writers)
        t.join();
    EXPECT_EQ(refused.load(), 0);
    const QStringList keys = ReadProfileKeys(path(), "Options");
    EXPECT_EQ(keys.size(), kWriters * kKeys);
    for (int w = 0; w < kWriters; ++w)
        for (int k = 0; k < kKeys; ++k)
            EXPECT_EQ(ReadProfileString(path(), "Options", QStringLiteral("W%1K%2").arg(w).arg(k)), QString::number(k));
    EXPECT_TRUE(readAll(path()).startsWith("; shared by several programs\n"));
}

namespace {

// Runs `work` on a thread of its own and waits for it at most `limitMs`: a call that blocks for ever
// fails the test instead of hanging it (the thread is left behind, blocked).
template <typename T>
std::optional<T> WithinLimit(int limitMs, std::function<T()> work)
{
    auto promise = std::make_shared<std::promise<T>>();
    std::future<T> result = promise->get_future();
    std::thread([promise, work = std::move(work)] { promise->set_value(work()); }).detach();
    if (result.wait_for(std::chrono::milliseconds(limitMs)) != std::future_status::ready)
        return std::nullopt;
    return result.get();
}

} // namespace

// What is at the INI's name may be anything a user can make there: a FIFO nobody writes, a link to a
// device that never ends, a file of one endless line. None is read past the cap or waited for: each
// reads as a missing file, and a write leaves it as it is.
TEST_F(Profile, NonRegularOrOversizedFileReadsAsMissingWithoutWaiting)
{
    const QByteArray grande = "[Options]\nSysPath=" + QByteArray(kMaxFileBytes, 'x') + "\n";
    struct Caso {
        const char* nombre;
        std::function<void(const QString&)> crea;
    };
    const Caso casos[] = {
        {"FIFO", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); }},
        {"link to /dev/zero", [](const QString& p) { ASSERT_TRUE(QFile::link("/dev/zero", p)); }},
        {"file past the cap", [&](const QString& p) { writeAll(p, grande); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir d;
        const QString ini = d.filePath("KV000.INI");
        c.crea(ini);
        const auto huella = [&ini] {
            struct stat st {};
            ::lstat(QFile::encodeName(ini).constData(), &st);
            return std::pair<unsigned, qint64>(st.st_mode, st.st_size);
        };
        const auto antes = huella();
        const auto leido = WithinLimit<QString>(20000, [file = ini] { return ReadProfileString(file, "Options", "SysPath", "none"); });
        ASSERT_TRUE(leido.has_value()) << "the read waited without limit";
        EXPECT_EQ(*leido, "none");
        const auto escrito = WithinLimit<bool>(20000, [file = ini] { return WriteProfileString(file, "Options", "SysPath", "/srv"); });
        ASSERT_TRUE(escrito.has_value()) << "the write waited without limit";
        EXPECT_FALSE(*escrito);
        EXPECT_EQ(huella(), antes) << "the file was replaced";
    }
}

// A file that is no text of the encodings an INI is read in (a zero byte anywhere, UTF-16 with its byte order
// mark) gives no keys, though its section and keys would read as Latin letters: it is no INI. A write leaves it
// byte for byte as it was.
TEST_F(Profile, FileThatIsNoTextGivesNoKeysAndIsNotWrittenOver)
{
    const QByteArray texto("[Options]\nSysPath=/srv/host/\nDBName=KV000.db\n");
    QByteArray utf16("\xFF\xFE");
    for (const char c : texto)
        utf16.append(c).append('\0');
    const struct {
        const char* nombre;
        QByteArray bytes;
    } casos[] = {
        {"a zero byte", texto + QByteArray(1, '\0') + "\n"},
        {"a zero byte in a value", QByteArray("[Options]\nSysPath=/srv/\0host/\n", sizeof "[Options]\nSysPath=/srv/\0host/\n" - 1)},
        {"UTF-16 little-endian", utf16},
        {"UTF-16 big-endian", QByteArray("\xFE\xFF\0", 3) + utf16.mid(2).chopped(1)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        writeAll(path(), c.bytes);
        EXPECT_EQ(ReadProfileString(path(), "Options", "SysPath", "none"), "none");
        EXPECT_TRUE(ReadProfileKeys(path(), "Options").isEmpty());
        EXPECT_FALSE(HasProfileSection(path(), "Options"));
        EXPECT_FALSE(WriteProfileString(path(), "Options", "SystemDB", "/srv/host/KV000.MDW"));
        EXPECT_EQ(readAll(path()), c.bytes);
    }
    writeAll(path(), texto);
    EXPECT_EQ(ReadProfileString(path(), "Options", "SysPath"), "/srv/host/");
    EXPECT_TRUE(HasProfileSection(path(), "options"));
    EXPECT_FALSE(HasProfileSection(path(), "Otras"));
}

// The side lock is a regular file or nothing: a FIFO, a folder, a link or a device there gives up the write at once
// instead of hanging it, and one another process holds for a minute gives it up within the lock's wait. The entry
// and the INI are left as they were.
TEST_F(Profile, AnythingButAFreeRegularFileAtTheLockGivesUpTheWrite)
{
    const QString lock = dir.filePath(".KV000.INI.lock");
    const QString fuera = dir.filePath("fuera.txt");
    writeAll(fuera, "keep me");
    for (const kvtest::Entrada e : kvtest::kEntradas) {
        SCOPED_TRACE(kvtest::NombreDe(e));
        writeAll(path(), "[Options]\nSysPath=/a\n");
        kvtest::EntradaPuesta puesta = kvtest::PonEntrada(e, lock, fuera);
        if (kvtest::FaltaLaEntrada(puesta))
            continue;
        ASSERT_TRUE(puesta.hecha);
        const QByteArray antes = kvtest::Huella(lock);
        const QString file = path();
        const auto escrito = WithinLimit<bool>(20000, [file] { return WriteProfileString(file, "Options", "SysPath", "/b"); });
        ASSERT_TRUE(escrito.has_value()) << "the write waited for the lock without limit";
        EXPECT_FALSE(*escrito);
        EXPECT_EQ(readAll(path()), "[Options]\nSysPath=/a\n");
        EXPECT_EQ(kvtest::Huella(lock), antes);
        ASSERT_TRUE(kvtest::QuitaEntrada(e, lock, puesta));
    }
    EXPECT_EQ(readAll(fuera), "keep me");
}

// A holder of the lock that keeps changing the INI does not keep a writer waiting: the whole wait is bounded.
TEST_F(Profile, LockWaitIsBoundedWhileTheHolderKeepsChangingTheFile)
{
    writeAll(path(), "[Options]\nSysPath=/a\n");
    const int fd = ::open(QFile::encodeName(dir.filePath(".KV000.INI.lock")).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    std::atomic<bool> fin{false};
    std::atomic<bool> agotado{false};
    std::thread toque([&] {
        // Touches the file every 100 ms for at most 20 s or until the writer is done.
        for (int i = 0; i < 200 && !fin; ++i) {
            writeAll(path(), QStringLiteral("[Options]\nSysPath=/a\n;%1\n").arg(i).toUtf8());
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        agotado = !fin;
    });
    const bool escrito = WriteProfileString(path(), "Options", "SysPath", "/b");
    fin = true;
    toque.join();
    ::close(fd);
    EXPECT_FALSE(agotado.load()) << "the write waited for as long as the holder kept changing the file";
    EXPECT_FALSE(escrito);
}
