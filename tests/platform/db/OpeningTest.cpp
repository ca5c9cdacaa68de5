// Opening hostile, shared and busy files: files that are no database, the files' modes, the workgroup's passwords
// and a schema changed by another program while opening.
#include "TestSupport.h"

#include "support/Maquina.h"

#include "platform/db/OneSave.h"
#include "platform/db/Opening.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using db::DbError;
namespace jet = db::jet;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

int ModeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

using OpeningTest = DbFixture;

} // namespace

TEST_F(OpeningTest, FileThatIsNoDatabaseIsRefusedAndLeftAsItWas)
{
    const QString user = QString::fromLatin1(kUser);
    const QString password = QString::fromLatin1(kPassword);
    const struct {
        const char* label;
        QByteArray content;
    } cases[] = {
        {"empty", QByteArray()},
        {"short text", QByteArray("hello")},
        {"text longer than a header", QByteArray(300, 'x')},
        {"another format's header", QByteArray("SQLite format 2\0", 16) + QByteArray(4080, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = dir.filePath(QStringLiteral("odd.db"));
        WriteAll(path, c.content);
        const QStringList before = Entries(dir.path());
        EXPECT_EQ(db::Database::open(path, wgPath, user, password).error().number, jet::UnrecognizedFormat);
        EXPECT_EQ(db::Database::create(path).error().number, jet::UnrecognizedFormat);
        // As the workgroup file, to open with (a workgroup that cannot be read) and to add an account to.
        EXPECT_EQ(db::Database::open(dbPath, path, user, password).error().number, jet::WorkgroupMissing);
        EXPECT_EQ(db::Database::createWorkgroup(path, user, password).number, jet::UnrecognizedFormat);
        EXPECT_EQ(ReadAll(path), c.content);
        EXPECT_EQ(Entries(dir.path()), before);
        QFile::remove(path);
    }
}

// A FIFO, a folder or a link at a side file of the database or of the workgroup is refused at once, by its name,
// by the opening, the creation and the account's addition. Should an opening wait on a FIFO all the same, a
// helper opens its other end and lets it go.
TEST_F(OpeningTest, SideFileThatIsNoRegularFileIsRefusedByItsName)
{
    db.reset();
    const QString user = QString::fromLatin1(kUser);
    const QString password = QString::fromLatin1(kPassword);
    std::atomic<bool> done{false};
    std::atomic<int> rescued{0};
    QByteArray fifo;
    std::mutex fifoMutex;
    std::thread rescuer([&] {
        while (!done) {
            QByteArray path;
            {
                const std::lock_guard<std::mutex> lock(fifoMutex);
                path = fifo;
            }
            const int fd = path.isEmpty() ? -1 : ::open(path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
                ++rescued;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    enum class Kind { Fifo,
                      Folder,
                      Link };
    for (const QString& base : {dbPath, wgPath}) {
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            for (const Kind kind : {Kind::Fifo, Kind::Folder, Kind::Link}) {
                const QString side = base + QLatin1String(suffix);
                SCOPED_TRACE(side.toStdString() + " kind " + std::to_string(int(kind)));
                const QByteArray name = QFile::encodeName(side);
                switch (kind) {
                case Kind::Fifo:
                    ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
                    break;
                case Kind::Folder:
                    ASSERT_TRUE(QDir().mkdir(side));
                    break;
                case Kind::Link:
                    ASSERT_EQ(::symlink("/dev/zero", name.constData()), 0);
                    break;
                }
                {
                    const std::lock_guard<std::mutex> lock(fifoMutex);
                    fifo = kind == Kind::Fifo ? name : QByteArray();
                }
                DbError e = db::Database::open(dbPath, wgPath, user, password).error();
                EXPECT_EQ(e.number, jet::SideFileUnusable);
                EXPECT_TRUE(e.description.contains(side)) << e.description.toStdString();
                if (base == dbPath) {
                    e = db::Database::create(dbPath).error();
                    EXPECT_EQ(e.number, jet::SideFileUnusable);
                    EXPECT_TRUE(e.description.contains(side)) << e.description.toStdString();
                } else {
                    e = db::Database::createWorkgroup(wgPath, QStringLiteral("otro"), password);
                    EXPECT_EQ(e.number, jet::SideFileUnusable);
                    EXPECT_TRUE(e.description.contains(side)) << e.description.toStdString();
                }
                {
                    const std::lock_guard<std::mutex> lock(fifoMutex);
                    fifo.clear();
                }
                if (kind == Kind::Folder)
                    ASSERT_TRUE(QDir().rmdir(side));
                else
                    ASSERT_EQ(::unlink(name.constData()), 0);
            }
        }
    }
    done = true;
    rescuer.join();
    EXPECT_EQ(rescued.load(), 0) << "an opening waited on a FIFO";
    // Nothing was left behind: the database opens and takes a write.
    db = openDb();
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->execute(QStringLiteral("CREATE TABLE despues (x INT)")).ok());
}

TEST_F(OpeningTest, DatabaseAndWorkgroupReadableByTheirOwnerOnly)
{
    const mode_t old = ::umask(022);
    const QString path = dir.filePath(QStringLiteral("new.db"));
    const QString wg = dir.filePath(QStringLiteral("new.mdw"));
    {
        auto creada = db::Database::create(path);
        ASSERT_TRUE(creada.ok());
        const std::unique_ptr<db::Database> created = creada.take();
        ASSERT_TRUE(created->execute(QStringLiteral("CREATE TABLE T (a LONG)")).ok());
        ASSERT_TRUE(db::Database::createWorkgroup(wg, QString::fromLatin1(kUser), QString::fromLatin1(kPassword)).ok());
        auto abierta = db::Database::open(path, wg, QString::fromLatin1(kUser), QString::fromLatin1(kPassword));
        ASSERT_TRUE(abierta.ok());
        const std::unique_ptr<db::Database> opened = abierta.take();
        ASSERT_TRUE(opened->execute(QStringLiteral("INSERT INTO T VALUES (1)")).ok());
        EXPECT_EQ(ModeOf(path + QStringLiteral("-wal")), 0600);
        EXPECT_EQ(ModeOf(path + QStringLiteral("-shm")), 0600);
    }
    ::umask(old);
    EXPECT_EQ(ModeOf(path), 0600);
    EXPECT_EQ(ModeOf(wg), 0600);
    // A mode the administrator set for a group is kept.
    ASSERT_EQ(::chmod(QFile::encodeName(wg).constData(), 0660), 0);
    ASSERT_TRUE(db::Database::createWorkgroup(wg, QStringLiteral("other"), QStringLiteral("pw")).ok());
    EXPECT_EQ(ModeOf(wg), 0660);
}

TEST_F(OpeningTest, PasswordsKeptWithASlowKeyDerivation)
{
    RawConnection wg(wgPath);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(wg.h, "SELECT salt, hash FROM accounts", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_type(st, 0), SQLITE_NULL);
    const QString hash = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    // Algorithm, cost and salt beside the hash.
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$v=19$m="))) << hash.toStdString();
    EXPECT_FALSE(hash.contains(QString::fromLatin1(kPassword)));

    // Without the test setting the library's interactive cost is used.
    const QString wg2 = dir.filePath(QStringLiteral("full.mdw"));
    {
        const kvtest::ScopedEnv interactive("KV744_PASSWORD_COST", QByteArray());
        ASSERT_TRUE(db::Database::createWorkgroup(wg2, QStringLiteral("ana"), QStringLiteral("Clave 1")).ok());
    }
    EXPECT_TRUE(ReadAll(wg2).contains("$argon2id$v=19$m=65536,t=2,p=1$"));
    EXPECT_TRUE(db::Database::open(dbPath, wg2, QStringLiteral("ANA"), QStringLiteral("Clave 1")).ok());
    EXPECT_EQ(db::Database::open(dbPath, wg2, QStringLiteral("ana"), QStringLiteral("clave 1")).error().number,
              jet::BadLogon);
}

TEST_F(OpeningTest, OldSha256AccountsStillLogOnAndMoveToTheNewForm)
{
    // An account as older workgroup files keep it: hex SHA-256 of the salt text and the password.
    const QByteArray salt = "00112233445566778899aabbccddeeff";
    const QByteArray oldHash = QCryptographicHash::hash(salt + "viejo", QCryptographicHash::Sha256).toHex();
    {
        RawConnection wg(wgPath);
        const QByteArray sql = "INSERT INTO accounts VALUES ('antiguo', '" + salt + "', '" + oldHash + "')";
        ASSERT_EQ(wg.exec(sql.constData()), SQLITE_OK);
    }
    EXPECT_EQ(db::Database::open(dbPath, wgPath, QStringLiteral("antiguo"), QStringLiteral("nuevo")).error().number,
              jet::BadLogon);
    EXPECT_TRUE(ReadAll(wgPath).contains(oldHash));
    EXPECT_TRUE(db::Database::open(dbPath, wgPath, QStringLiteral("antiguo"), QStringLiteral("viejo")).ok());
    EXPECT_FALSE(ReadAll(wgPath).contains(oldHash));
    EXPECT_TRUE(db::Database::open(dbPath, wgPath, QStringLiteral("Antiguo"), QStringLiteral("viejo")).ok());
    EXPECT_FALSE(db::Database::open(dbPath, wgPath, QStringLiteral("antiguo"), QStringLiteral("nuevo")).ok());
}

TEST_F(OpeningTest, OpeningWhileAnotherProgramChangesTheSchema)
{
    // A schema as wide as the installed one (tables with their rule triggers): reading it takes longer than the
    // other program, which does nothing else, takes to change it again.
    exec(QStringLiteral("BEGIN"));
    for (int i = 0; i < 300; ++i) {
        exec(QStringLiteral("CREATE TABLE T%1 (a INTEGER PRIMARY KEY, b TEXT, c TEXT, d REAL, e TEXT)").arg(i));
        exec(QStringLiteral("CREATE TRIGGER R%1 BEFORE INSERT ON T%1 WHEN NEW.b = '' "
                            "BEGIN SELECT RAISE(ABORT, 'cadena vacia en T%1.b'); END")
                 .arg(i));
    }
    exec(QStringLiteral("COMMIT"));
    db.reset();
    std::atomic<bool> stop{false};
    std::atomic<int> changes{0};
    // The installer's way: work tables dropped and made again, each rebuilt with its field rules.
    std::thread other([&] {
        RawConnection installer(dbPath);
        while (!stop) {
            (void)installer.exec("DROP TABLE W");
            if (installer.exec("CREATE TABLE W (a LONG, b TEXT(10), CONSTRAINT PK_W PRIMARY KEY (a))") == SQLITE_OK)
                ++changes;
        }
    });
    int failures = 0;
    DbError last;
    std::vector<std::unique_ptr<db::Database>> opened;
    for (int i = 0; i < 30; ++i) {
        DbError e;
        auto connection = openDb(&e);
        if (!connection) {
            ++failures;
            last = e;
            continue;
        }
        opened.push_back(std::move(connection));
    }
    stop = true;
    other.join();
    EXPECT_GT(changes.load(), 0);
    EXPECT_EQ(failures, 0) << last.number << " " << last.description.toStdString();
    for (const auto& connection : opened)
        EXPECT_EQ(connection->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name LIKE 'T%'")).value().toInt(), 300);
}

namespace {

// Runs `work` as a user the file modes bind: directly, or, for root (whom no mode stops), in a child process
// turned into the unprivileged user that owns `folder` and what it holds. Its result is `work`'s; -1 when the
// child could not be made.
int AsUnprivilegedUser(const QString& folder, const std::function<int()>& work)
{
    if (::geteuid() != 0)
        return work();
    const uid_t kUnprivileged = kvtest::CuentaPropia(0);
    const QByteArray root = QFile::encodeName(folder);
    if (::chown(root.constData(), kUnprivileged, kUnprivileged) != 0)
        return -1;
    for (const QString& entry : Entries(folder))
        if (::chown(QFile::encodeName(folder + QLatin1Char('/') + entry).constData(), kUnprivileged, kUnprivileged) != 0)
            return -1;
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::setgid(kUnprivileged) != 0 || ::setuid(kUnprivileged) != 0)
            ::_exit(100);
        ::_exit(work());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

// A program that opens the database while its file is read-only gets the -wal and -shm files SQLite makes
// then with that mode. Once the file may be written again, the next connection writes as before.
TEST_F(OpeningTest, DatabaseReadOnlyOnceIsWritableAgainOnceItsModeIs)
{
    db.reset();
    const QString user = QString::fromLatin1(kUser);
    const QString password = QString::fromLatin1(kPassword);
    const int result = AsUnprivilegedUser(dir.path(), [&] {
        if (::chmod(QFile::encodeName(dbPath).constData(), 0400) != 0)
            return 10;
        {
            auto soloLectura = db::Database::open(dbPath, wgPath, user, password);
            if (!soloLectura.ok())
                return 11;
            if (!(*soloLectura)->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")).ok())
                return 12;
        }
        if (::chmod(QFile::encodeName(dbPath).constData(), 0600) != 0)
            return 13;
        auto abierta = db::Database::open(dbPath, wgPath, user, password);
        if (!abierta.ok())
            return 14;
        const std::unique_ptr<db::Database> escritor = abierta.take();
        if (!escritor->execute(QStringLiteral("CREATE TABLE despues (x INT)")).ok())
            return 15; // refused as read-only
        if (!escritor->execute(QStringLiteral("INSERT INTO despues VALUES (1)")).ok())
            return 16;
        return 0;
    });
    EXPECT_EQ(result, 0) << "10-13: setting up; 14: reopening failed; 15-16: writes refused after the file was writable again";
}

namespace {

// Two accounts that share a host folder, for a test run by root (whom no mode stops): the database's owner and
// another one. Neither needs to be known to the system.
const uid_t kOwner = kvtest::CuentaPropia(0);
const uid_t kOther = kvtest::CuentaPropia(1);

// A group both accounts belong to, for a folder they share.
const gid_t kSharedGroup = kvtest::CuentaPropia(2);

// Turns this process into `uid`, its primary group `gid` (by default its own) and, when given, a member of
// `member` too; false when it cannot.
bool BecomeAccount(uid_t uid, gid_t gid = gid_t(-1), gid_t member = gid_t(-1))
{
    const int groups = member == gid_t(-1) ? 0 : 1;
    return ::setgroups(size_t(groups), groups ? &member : nullptr) == 0 && ::setgid(gid == gid_t(-1) ? uid : gid) == 0
           && ::setuid(uid) == 0;
}

// Runs `work` in a child process turned into `uid` (its group `gid`, by default its own, and a member of
// `member` when given); its result, or -1 when the child could not be made.
int AsAccount(uid_t uid, const std::function<int()>& work, gid_t gid = gid_t(-1), gid_t member = gid_t(-1))
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (!BecomeAccount(uid, gid, member))
            ::_exit(100);
        ::_exit(work());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// How a message names an account: its name, else its number.
QString OwnerLabel(uid_t uid)
{
    const struct passwd* entry = ::getpwuid(uid);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(qulonglong(uid));
}

uid_t OwnerOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_uid : uid_t(-1);
}

} // namespace

// A program of another account that only reads the database (0644, in a folder every account may write) leaves
// the -wal and -shm files it made, owned by it. The owner's next connection still writes: no connection holds
// them, so they are made anew. Where they cannot be (the folder's sticky bit keeps another account's files, or
// the reader is still at work) the owner's opening is refused with the files' names and their owner.
TEST_F(OpeningTest, SideFilesLeftByAReaderOfAnotherAccountDoNotStopTheOwnersWrites)
{
    if (::geteuid() != 0) {
        kvtest::FaltaEnLaMaquina("needs two accounts: run as root");
        GTEST_SKIP() << "needs two accounts: run as root";
    }
    db.reset();
    const QString user = QString::fromLatin1(kUser);
    const QString password = QString::fromLatin1(kPassword);
    const QByteArray folder = QFile::encodeName(dir.path());
    for (const QString& file : {dbPath, wgPath}) {
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), kOwner, kOwner), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    }
    ASSERT_EQ(::chown(folder.constData(), kOwner, kOwner), 0);
    ASSERT_EQ(::chmod(folder.constData(), 0777), 0);
    const QString wal = dbPath + QStringLiteral("-wal");
    const QString shm = dbPath + QStringLiteral("-shm");

    auto reads = [&] {
        auto reader = db::Database::open(dbPath, wgPath, user, password);
        if (!reader.ok())
            return 1;
        return (*reader)->openRecordset(QStringLiteral("SELECT count(*) FROM sqlite_master")).ok() ? 0 : 2;
    };
    auto writes = [&](DbError* refused) {
        auto abierta = db::Database::open(dbPath, wgPath, user, password);
        if (!abierta.ok()) {
            *refused = abierta.error();
            return 1;
        }
        const std::unique_ptr<db::Database> writer = abierta.take();
        if (!writer->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS despues (x INT)")).ok())
            return 2;
        return writer->execute(QStringLiteral("INSERT INTO despues VALUES (1)")).ok() ? 0 : 3;
    };

    // Writes after the other account's reading.
    ASSERT_EQ(AsAccount(kOther, reads), 0);
    ASSERT_TRUE(QFileInfo::exists(wal) && QFileInfo::exists(shm)) << "the reader left nothing: nothing to show";
    EXPECT_EQ(OwnerOf(wal), kOther);
    EXPECT_EQ(OwnerOf(shm), kOther);
    DbError refused;
    EXPECT_EQ(AsAccount(kOwner, [&] { return writes(&refused); }), 0) << "1: refused; 2-3: writes refused";
    for (const QString& side : {wal, shm})
        EXPECT_TRUE(!QFileInfo::exists(side) || OwnerOf(side) == kOwner) << side.toStdString();

    // A reader still at work holds them: the owner's opening waits for it as for a lock, then names them.
    ForkedProgram holder([&](ForkedProgram& self) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kOther) != 0 || ::setuid(kOther) != 0)
            return 100;
        auto reader = db::Database::open(dbPath, wgPath, user, password);
        const bool ok = reader.ok() && (*reader)->openRecordset(QStringLiteral("SELECT count(*) FROM sqlite_master")).ok();
        self.put(ok ? 'y' : 'n');
        return self.get(-1) == 'g' ? 0 : 102;
    });
    ASSERT_TRUE(holder.started());
    EXPECT_EQ(holder.get(), 'y');
    const int whileHeld = AsAccount(kOwner, [&] {
        DbError e;
        if (writes(&e) != 1)
            return 1;
        if (e.number != jet::SideFileUnusable || !e.description.contains(wal) || !e.description.contains(shm)
            || !e.description.contains(OwnerLabel(kOther)))
            return 2;
        return 0;
    });
    EXPECT_EQ(whileHeld, 0) << "1: not refused; 2: the message does not name the files and their owner";
    ASSERT_TRUE(holder.put('g'));
    EXPECT_EQ(holder.finish(), 0);
    EXPECT_EQ(AsAccount(kOwner, [&] { return writes(&refused); }), 0) << "the reader has ended";

    // A shared folder of another account that keeps each account's files (sticky bit, as /tmp): they cannot be
    // removed, and are named.
    ASSERT_EQ(::chown(folder.constData(), 0, 0), 0);
    ASSERT_EQ(::chmod(folder.constData(), 01777), 0);
    ASSERT_EQ(AsAccount(kOther, reads), 0);
    const int sticky = AsAccount(kOwner, [&] {
        DbError e;
        if (writes(&e) != 1)
            return 1;
        return e.number == jet::SideFileUnusable && e.description.contains(wal) && e.description.contains(shm) ? 0 : 2;
    });
    EXPECT_EQ(sticky, 0) << "1: not refused; 2: the message does not name the files";
}

// The log's record left by another account, which this one may neither write over (its mode) nor replace (the
// shared folder keeps each account's files, as /tmp): the save that must write it is refused, naming the record,
// the account whose it is and what that account must do; the database keeps what it held.
TEST_F(OpeningTest, RecordOfAnotherAccountThatCannotBeWrittenNamesItsOwnerAndTheRemedy)
{
    if (::geteuid() != 0) {
        kvtest::FaltaEnLaMaquina("needs two accounts: run as root");
        GTEST_SKIP() << "needs two accounts: run as root";
    }
    exec(QStringLiteral("CREATE TABLE antes (x INT)"));
    exec(QStringLiteral("INSERT INTO antes VALUES (1)"));
    // The record as a program of the other account leaves it (one killed while it held the database): the
    // last one closed goes with its log.
    const QString user = QString::fromLatin1(kUser);
    const QString password = QString::fromLatin1(kPassword);
    const QString record = dbPath + QStringLiteral("-walid");
    const QString copy = dir.path() + QStringLiteral("/walid.copia");
    ASSERT_TRUE(QFile::copy(record, copy)) << "no record while held: nothing to show";
    db.reset();
    for (const QString& side : {dbPath + QStringLiteral("-wal"), dbPath + QStringLiteral("-shm")})
        ASSERT_FALSE(QFileInfo::exists(side)) << side.toStdString();
    QFile::remove(record);
    ASSERT_TRUE(QFile::rename(copy, record));
    for (const QString& file : {dbPath, wgPath})
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), kOwner, kOwner), 0);
    ASSERT_EQ(::chown(QFile::encodeName(record).constData(), kOther, kOther), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(record).constData(), 0644), 0);
    const QByteArray folder = QFile::encodeName(dir.path());
    ASSERT_EQ(::chown(folder.constData(), 0, 0), 0);
    ASSERT_EQ(::chmod(folder.constData(), 01777), 0);

    const int refused = AsAccount(kOwner, [&] {
        db::DbError e;
        auto abierta = db::Database::open(dbPath, wgPath, user, password);
        if (!abierta.ok()) {
            e = abierta.error();
        } else {
            const std::unique_ptr<db::Database> writer = abierta.take();
            e = writer->execute(QStringLiteral("INSERT INTO antes VALUES (2)"));
            if (e.ok())
                return 1;
        }
        if (e.number != jet::DiskError || !e.description.contains(record))
            return 2;
        if (!e.description.contains(QStringLiteral("es de la cuenta %1 y esta cuenta no puede reemplazarlo ni escribirlo").arg(OwnerLabel(kOther))))
            return 3;
        if (!e.description.contains(QStringLiteral("la cuenta %1 debe borrarlo, o darle el grupo y los permisos de la base de datos").arg(OwnerLabel(kOther))))
            return 4;
        return 0;
    });
    EXPECT_EQ(refused, 0) << "1: the save was not refused; 2: not the record's error; 3: its owner not named; 4: no remedy";
    EXPECT_EQ(OwnerOf(record), kOther) << "the record was replaced";
    ASSERT_EQ(::chmod(folder.constData(), 0700), 0);
    auto again = openDb();
    ASSERT_TRUE(again);
    EXPECT_EQ(kvtest::Column(*again, QStringLiteral("SELECT x FROM antes")), QStringList{QStringLiteral("1")});
}

// A group of accounts sharing a host folder, each account with a primary group of its own and a member of the
// folder's group, the files given that group and mode 0660: each account writes in turn, whoever made the log's
// record, whether the folder gives its files its group (setgid) or not, and while it keeps each account's files
// (sticky): the record takes the database's group and mode. Written while the other account holds the database
// (its log and record in place) and after it has closed it.
TEST_F(OpeningTest, AccountsOfAGroupWriteInTurnInAFolderThatKeepsEachAccountsFiles)
{
    if (::geteuid() != 0) {
        kvtest::FaltaEnLaMaquina("needs two accounts: run as root");
        GTEST_SKIP() << "needs two accounts: run as root";
    }
    db.reset();
    const QString user = QString::fromLatin1(kUser);
    const QString password = QString::fromLatin1(kPassword);
    const QByteArray folder = QFile::encodeName(dir.path());
    const auto writes = [&](int x) {
        return [&, x] {
            auto abierta = db::Database::open(dbPath, wgPath, user, password);
            if (!abierta.ok())
                return 1;
            const std::unique_ptr<db::Database> writer = abierta.take();
            if (!writer->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS turnos (x INT)")).ok())
                return 2;
            return writer->execute(QStringLiteral("INSERT INTO turnos VALUES (?)"), {x}).ok() ? 0 : 3;
        };
    };
    for (const int mode : {03770, 01770}) {
        SCOPED_TRACE(mode == 03770 ? "folder 03770" : "folder 01770");
        for (const char* side : {"-wal", "-shm", "-walid"})
            QFile::remove(dbPath + QLatin1String(side));
        for (const QString& file : {dbPath, wgPath}) {
            ASSERT_EQ(::chown(QFile::encodeName(file).constData(), kOwner, kSharedGroup), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0660), 0);
        }
        ASSERT_EQ(::chown(folder.constData(), 0, kSharedGroup), 0);
        ASSERT_EQ(::chmod(folder.constData(), mode_t(mode)), 0);
        {
            auto reset = openDb();
            ASSERT_TRUE(reset);
            ASSERT_TRUE(kvtest::Exec(*reset, QStringLiteral("DROP TABLE IF EXISTS turnos")));
        }
        // In turn, each closing before the other opens.
        EXPECT_EQ(AsAccount(kOwner, writes(1), kOwner, kSharedGroup), 0) << "1: refused; 2-3: writes refused";
        EXPECT_EQ(AsAccount(kOther, writes(2), kOther, kSharedGroup), 0) << "1: refused; 2-3: writes refused";
        // Each while the other holds the database, its log and its record.
        for (const uid_t holderAccount : {kOwner, kOther}) {
            ForkedProgram holder([&](ForkedProgram& self) {
                if (!BecomeAccount(holderAccount, holderAccount, kSharedGroup))
                    return 100;
                auto held = db::Database::open(dbPath, wgPath, user, password);
                const bool ok = held.ok()
                                && (*held)->execute(QStringLiteral("INSERT INTO turnos VALUES (?)"), {10 + int(holderAccount % 2)}).ok();
                self.put(ok ? 'y' : 'n');
                return self.get(-1) == 'g' ? 0 : 102;
            });
            ASSERT_TRUE(holder.started());
            EXPECT_EQ(holder.get(), 'y');
            EXPECT_TRUE(QFileInfo::exists(dbPath + QStringLiteral("-walid"))) << "no record while held";
            const uid_t account = holderAccount == kOwner ? kOther : kOwner;
            EXPECT_EQ(AsAccount(account, writes(20 + int(account % 2)), account, kSharedGroup), 0)
                << "1: refused; 2-3: writes refused";
            ASSERT_TRUE(holder.put('g'));
            EXPECT_EQ(holder.finish(), 0);
        }
        auto again = openDb();
        ASSERT_TRUE(again);
        EXPECT_EQ(kvtest::Column(*again, QStringLiteral("SELECT x FROM turnos ORDER BY x")),
                  (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("11"),
                               QStringLiteral("20"), QStringLiteral("21")}));
    }
}

namespace {

// Moves a file into `folder` and leaves a symbolic link to it at its name: the database or workgroup file as an
// administrator may place it. Returns the file's new name.
QString MoveBehindALink(const QString& path, const QString& folder)
{
    QString target = folder + QLatin1Char('/') + QFileInfo(path).fileName();
    if (!QDir().mkpath(folder) || !QFile::rename(path, target) || !QFile::link(target, path))
        return {};
    return target;
}

} // namespace

// SQLite follows a link at the database's or the workgroup's name and keeps its side files beside the file the
// link leads to: those are the ones checked. A FIFO there is refused by its name, at once, and the linked files
// otherwise open and take writes.
TEST_F(OpeningTest, LinkedFilesHaveTheSideFilesBesideTheirTargetChecked)
{
    db.reset();
    const QString user = QString::fromLatin1(kUser);
    const QString password = QString::fromLatin1(kPassword);
    const QString realDb = MoveBehindALink(dbPath, dir.filePath(QStringLiteral("real")));
    const QString realWg = MoveBehindALink(wgPath, dir.filePath(QStringLiteral("otra")));
    ASSERT_FALSE(realDb.isEmpty());
    ASSERT_FALSE(realWg.isEmpty());
    std::atomic<bool> done{false};
    std::atomic<int> rescued{0};
    std::thread rescuer([&] {
        while (!done) {
            for (const QString& base : {realDb, realWg})
                for (const char* suffix : {"-journal", "-wal", "-shm"}) {
                    const int fd = ::open(QFile::encodeName(base + QLatin1String(suffix)).constData(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0) {
                        ::close(fd);
                        ++rescued;
                    }
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    for (const QString& base : {realDb, realWg}) {
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            const QString side = base + QLatin1String(suffix);
            SCOPED_TRACE(side.toStdString());
            const QByteArray name = QFile::encodeName(side);
            QFile::remove(side); // what an opening that should have been refused left
            EXPECT_EQ(::mkfifo(name.constData(), 0600), 0);
            DbError e = db::Database::open(dbPath, wgPath, user, password).error();
            EXPECT_EQ(e.number, jet::SideFileUnusable);
            EXPECT_TRUE(e.description.contains(side)) << e.description.toStdString();
            if (base == realDb) {
                e = db::Database::create(dbPath).error();
                EXPECT_FALSE(e.ok());
                EXPECT_TRUE(e.description.contains(side)) << e.description.toStdString();
            } else {
                e = db::Database::createWorkgroup(wgPath, QStringLiteral("otro"), password);
                EXPECT_TRUE(e.description.contains(side)) << e.description.toStdString();
            }
            EXPECT_EQ(::unlink(name.constData()), 0);
        }
    }
    done = true;
    rescuer.join();
    EXPECT_EQ(rescued.load(), 0) << "an opening waited on a FIFO";
    auto abierta = db::Database::open(dbPath, wgPath, user, password);
    ASSERT_TRUE(abierta.ok());
    const std::unique_ptr<db::Database> linked = abierta.take();
    EXPECT_TRUE(linked->execute(QStringLiteral("CREATE TABLE despues (x INT)")).ok());
    EXPECT_TRUE(QFileInfo::exists(realDb + QStringLiteral("-wal")));
    EXPECT_TRUE(QFileInfo(dbPath).isSymLink());
}

// A second name of another file at a side file's name is a regular file, but SQLite would write its journal, log
// or index into that other file: it is refused by its name, and the other file keeps its bytes.
TEST_F(OpeningTest, SideFileWithASecondNameIsRefusedAndTheOtherFileKept)
{
    db.reset();
    const QString user = QString::fromLatin1(kUser);
    const QString password = QString::fromLatin1(kPassword);
    const QString other = dir.filePath(QStringLiteral("carta.txt"));
    const QByteArray letter("Una carta que no es de la base.\n");
    WriteAll(other, letter);
    for (const QString& base : {dbPath, wgPath}) {
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            const QString side = base + QLatin1String(suffix);
            SCOPED_TRACE(side.toStdString());
            ASSERT_TRUE(QFile::exists(other));
            ASSERT_EQ(::link(QFile::encodeName(other).constData(), QFile::encodeName(side).constData()), 0);
            DbError e;
            {
                auto opened = db::Database::open(dbPath, wgPath, user, password);
                if (opened.ok())
                    (void)(*opened)->execute(
                        QStringLiteral("CREATE TABLE IF NOT EXISTS escrita (x INT); INSERT INTO escrita VALUES (1)"));
                EXPECT_FALSE(opened.ok());
                e = opened.error();
            }
            EXPECT_EQ(e.number, jet::SideFileUnusable);
            EXPECT_TRUE(e.description.contains(side)) << e.description.toStdString();
            if (base == dbPath) {
                e = db::Database::create(dbPath).error();
                EXPECT_FALSE(e.ok());
                EXPECT_TRUE(e.description.contains(side)) << e.description.toStdString();
            } else {
                e = db::Database::createWorkgroup(wgPath, QStringLiteral("otro"), password);
                EXPECT_TRUE(e.description.contains(side)) << e.description.toStdString();
            }
            EXPECT_EQ(ReadAll(other), letter);
            QFile::remove(side);
            if (!QFile::exists(other))
                WriteAll(other, letter);
        }
    }
    db = openDb();
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->execute(QStringLiteral("CREATE TABLE despues (x INT)")).ok());
}

// A folder copied by hard links (cp -al, a backup made of links) gives the log's record a second name. The record
// is only ever replaced whole, never written through its name: the database still opens and writes, and the copy
// keeps its bytes.
TEST_F(OpeningTest, ARecordWithASecondNameIsReplacedAndTheCopyKept)
{
    exec(QStringLiteral("CREATE TABLE t (x INT)"));
    exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    const QString record = dbPath + QStringLiteral("-walid");
    ASSERT_TRUE(QFileInfo(record).isFile()) << "no record: nothing to show";
    const QString copy = dir.filePath(QStringLiteral("copia") + QStringLiteral("-walid"));
    ASSERT_EQ(::link(QFile::encodeName(record).constData(), QFile::encodeName(copy).constData()), 0);
    const QByteArray kept = ReadAll(copy);
    DbError refused;
    auto another = openDb(&refused);
    ASSERT_TRUE(another) << refused.description.toStdString();
    another.reset();
    exec(QStringLiteral("INSERT INTO t VALUES (2)"));
    EXPECT_EQ(ReadAll(copy), kept);
    EXPECT_NE(ReadAll(record), kept) << "the record of the new log was not written";
    EXPECT_EQ(kvtest::Column(*db, QStringLiteral("SELECT x FROM t ORDER BY x")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

// The read-only leftovers of a reader of another account lie beside the file a link at the database's name leads
// to: the owner's connection through the link finds them there and still writes.
TEST_F(OpeningTest, SideFilesLeftByAnotherAccountBesideALinkedDatabaseDoNotStopTheOwner)
{
    if (::geteuid() != 0) {
        kvtest::FaltaEnLaMaquina("needs two accounts: run as root");
        GTEST_SKIP() << "needs two accounts: run as root";
    }
    db.reset();
    const QString user = QString::fromLatin1(kUser);
    const QString password = QString::fromLatin1(kPassword);
    const QString realDb = MoveBehindALink(dbPath, dir.filePath(QStringLiteral("real")));
    ASSERT_FALSE(realDb.isEmpty());
    for (const QString& file : {realDb, wgPath}) {
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), kOwner, kOwner), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    }
    for (const QString& folder : {dir.path(), dir.filePath(QStringLiteral("real"))}) {
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), kOwner, kOwner), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    }
    const int read = AsAccount(kOther, [&] {
        auto reader = db::Database::open(dbPath, wgPath, user, password);
        if (!reader.ok())
            return 1;
        return (*reader)->openRecordset(QStringLiteral("SELECT count(*) FROM sqlite_master")).ok() ? 0 : 2;
    });
    ASSERT_EQ(read, 0);
    ASSERT_EQ(OwnerOf(realDb + QStringLiteral("-shm")), kOther) << "the reader left nothing: nothing to show";
    const int written = AsAccount(kOwner, [&] {
        auto abierta = db::Database::open(dbPath, wgPath, user, password);
        if (!abierta.ok())
            return 1;
        const std::unique_ptr<db::Database> writer = abierta.take();
        if (!writer->execute(QStringLiteral("CREATE TABLE despues (x INT)")).ok())
            return 2;
        return writer->execute(QStringLiteral("INSERT INTO despues VALUES (1)")).ok() ? 0 : 3;
    });
    EXPECT_EQ(written, 0) << "1: refused; 2-3: writes refused";
}

// The name of a database is checked, then opened: a name swapped between the two for a link, another file or a
// folder that leads elsewhere, or a side file that turned into a FIFO meanwhile, is refused (3045) before SQLite
// reads anything through it, and the other file is left as it was. The name left as checked opens.
TEST_F(OpeningTest, ANameSwappedBetweenItsCheckAndItsOpeningIsRefused)
{
    db.reset();
    using db::detail::CheckedFile;
    const QString real = dir.filePath(QStringLiteral("real"));
    const QString other = dir.filePath(QStringLiteral("otra"));
    const QString checked = MoveBehindALink(dbPath, real);
    ASSERT_FALSE(checked.isEmpty());
    // Another database of the same name elsewhere, whose log is a FIFO: SQLite led there would wait on it.
    ASSERT_TRUE(QDir().mkpath(other));
    const QString elsewhere = other + QStringLiteral("/") + QFileInfo(checked).fileName();
    ASSERT_TRUE(QFile::copy(checked, elsewhere));
    ASSERT_EQ(::mkfifo(QFile::encodeName(elsewhere + QStringLiteral("-wal")).constData(), 0600), 0);
    const QByteArray otherBytes = ReadAll(elsewhere);
    const QString kept = dir.filePath(QStringLiteral("guardada.db"));
    auto rename = [](const QString& from, const QString& to) {
        return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    };

    const struct {
        const char* label;
        std::function<bool()> swap, undo;
    } cases[] = {
        {"a link to another database at the name",
         [&] { return rename(checked, kept) && QFile::link(elsewhere, checked); },
         [&] { return QFile::remove(checked) && rename(kept, checked); }},
        {"another database moved over the name",
         [&] { return rename(checked, kept) && QFile::copy(kept, dir.filePath(QStringLiteral("copia.db")))
                      && rename(dir.filePath(QStringLiteral("copia.db")), checked); },
         [&] { return rename(kept, checked); }},
        {"a folder on the way that leads elsewhere",
         [&] { return rename(real, real + QStringLiteral("-movida")) && QFile::link(other, real); },
         [&] { return QFile::remove(real) && rename(real + QStringLiteral("-movida"), real); }},
        {"a FIFO at the log",
         [&] { return ::mkfifo(QFile::encodeName(checked + QStringLiteral("-wal")).constData(), 0600) == 0; },
         [&] { return QFile::remove(checked + QStringLiteral("-wal")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const CheckedFile file = db::detail::ExamineFile(dbPath);
        ASSERT_EQ(file.path, checked);
        ASSERT_TRUE(file.kind == db::detail::FileKind::Database);
        ASSERT_TRUE(c.swap());
        auto opened = db::detail::OpenCheckedFile(file, SQLITE_OPEN_READWRITE,
                                                  [](int rc) { return DbError::make(jet::Generic, QString::number(rc)); });
        EXPECT_FALSE(opened.ok());
        if (!opened.ok()) {
            EXPECT_EQ(opened.error().number, jet::SideFileUnusable) << opened.error().description.toStdString();
        }
        ASSERT_TRUE(c.undo());
        EXPECT_EQ(ReadAll(elsewhere), otherBytes);
    }
    // Nothing swapped: the checked file opens, and the connection works through the link.
    const CheckedFile file = db::detail::ExamineFile(dbPath);
    auto opened = db::detail::OpenCheckedFile(file, SQLITE_OPEN_READWRITE,
                                              [](int rc) { return DbError::make(jet::Generic, QString::number(rc)); });
    ASSERT_TRUE(opened.ok()) << opened.error().description.toStdString();
    EXPECT_EQ(QFile::decodeName(sqlite3_db_filename(opened->get(), "main")), checked);
    auto abierta = db::Database::open(dbPath, wgPath, QString::fromLatin1(kUser), QString::fromLatin1(kPassword));
    ASSERT_TRUE(abierta.ok()) << abierta.error().description.toStdString();
    EXPECT_TRUE((*abierta)->execute(QStringLiteral("CREATE TABLE despues (x INT)")).ok());
}

namespace {

// SQLite's system calls "open" and "stat", wrapped by a test on top of what the layer puts there, to change the
// files at a name at the very moment SQLite opens or looks the name up, as another program could.
struct SystemCallWatch {
    using OpenCall = int (*)(const char*, int, int);
    using StatCall = int (*)(const char*, struct stat*);
    static inline sqlite3_syscall_ptr nextOpen = nullptr;
    static inline sqlite3_syscall_ptr nextStat = nullptr;
    static inline std::function<void(const char*)> beforeOpen, afterOpen, afterStat;

    SystemCallWatch()
    {
        vfs = sqlite3_vfs_find(nullptr);
        nextOpen = vfs->xGetSystemCall(vfs, "open");
        nextStat = vfs->xGetSystemCall(vfs, "stat");
        vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&Open));
        vfs->xSetSystemCall(vfs, "stat", reinterpret_cast<sqlite3_syscall_ptr>(&Stat));
    }
    ~SystemCallWatch()
    {
        vfs->xSetSystemCall(vfs, "open", nextOpen);
        vfs->xSetSystemCall(vfs, "stat", nextStat);
        beforeOpen = afterOpen = afterStat = nullptr;
    }
    static int Open(const char* path, int flags, int mode)
    {
        if (beforeOpen)
            beforeOpen(path);
        const int fd = reinterpret_cast<OpenCall>(nextOpen)(path, flags, mode);
        if (afterOpen)
            afterOpen(path);
        return fd;
    }
    static int Stat(const char* path, struct stat* st)
    {
        const int rc = reinterpret_cast<StatCall>(nextStat)(path, st);
        if (afterStat)
            afterStat(path);
        return rc;
    }
    sqlite3_vfs* vfs = nullptr;
};

bool Rename(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

db::Result<db::detail::Connection> OpenChecked(const db::detail::CheckedFile& file)
{
    return db::detail::OpenCheckedFile(file, SQLITE_OPEN_READWRITE,
                                       [](int rc) { return DbError::make(jet::Generic, QString::number(rc)); });
}

} // namespace

// The file SQLite holds is compared with the checked one as it is opened: another database put at the name as
// SQLite opens it is refused, whenever the checked file is put back. SQLite looks the name up as it opens the file
// (to warn of a file renamed while open) and again for its moved-file control; put back after the first look-up,
// the second finds the checked file, and put back after the second, every later look-up of the name finds it too,
// though the descriptor is the other file's. Nothing of the other file is written.
TEST_F(OpeningTest, ANameSwappedAndSwappedBackWhileSQLiteOpensItIsRefused)
{
    db.reset();
    const QString other = dir.filePath(QStringLiteral("otra.db"));
    const QString kept = dir.filePath(QStringLiteral("guardada.db"));
    ASSERT_TRUE(QFile::copy(dbPath, other));
    const QByteArray otherBytes = ReadAll(other);
    const db::detail::CheckedFile file = db::detail::ExamineFile(dbPath);
    ASSERT_TRUE(file.kind == db::detail::FileKind::Database);
    const QByteArray name = QFile::encodeName(file.path);
    // The look-up of the name after the opening at which the checked file is put back; 0: once the opening ends.
    for (const int backAt : {1, 2, 0}) {
        SCOPED_TRACE(backAt);
        bool swapped = false, swappedBack = false;
        int lookUps = 0;
        {
            SystemCallWatch watch;
            watch.beforeOpen = [&](const char* path) {
                if (!swapped && name == path)
                    swapped = Rename(file.path, kept) && Rename(other, file.path);
            };
            watch.afterStat = [&](const char* path) {
                if (swapped && !swappedBack && name == path && ++lookUps == backAt)
                    swappedBack = Rename(file.path, other) && Rename(kept, file.path);
            };
            auto opened = OpenChecked(file);
            if (swapped && !swappedBack)
                swappedBack = Rename(file.path, other) && Rename(kept, file.path);
            ASSERT_TRUE(swapped);
            ASSERT_TRUE(swappedBack);
            ASSERT_FALSE(opened.ok()) << "opened another file than the one checked";
            EXPECT_EQ(opened.error().number, jet::SideFileUnusable);
            EXPECT_TRUE(opened.error().description.contains(QStringLiteral("cambió mientras se abría")))
                << opened.error().description.toStdString();
        }
        EXPECT_EQ(ReadAll(other), otherBytes);
    }
    // Nothing swapped: the same file opens.
    auto opened = OpenChecked(db::detail::ExamineFile(dbPath));
    EXPECT_TRUE(opened.ok()) << opened.error().description.toStdString();
}

// SQLite refuses a link on the way to the checked file before it opens anything: a folder of the name that became a
// link (here to the very folder, moved) leads SQLite to no file behind it, and the opening is refused.
TEST_F(OpeningTest, AFolderOfTheNameThatBecameALinkLeadsSQLiteToNoFileBehindIt)
{
    db.reset();
    const QString folder = dir.filePath(QStringLiteral("carpeta"));
    const QString moved = dir.filePath(QStringLiteral("carpeta-movida"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/base.db");
    ASSERT_TRUE(QFile::copy(dbPath, path));
    const db::detail::CheckedFile file = db::detail::ExamineFile(path);
    ASSERT_TRUE(file.kind == db::detail::FileKind::Database);
    ASSERT_TRUE(Rename(folder, moved));
    ASSERT_TRUE(QFile::link(moved, folder));
    QStringList openedPaths;
    {
        SystemCallWatch watch;
        watch.beforeOpen = [&](const char* p) { openedPaths << QFile::decodeName(p); };
        auto opened = OpenChecked(file);
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.error().number, jet::SideFileUnusable) << opened.error().description.toStdString();
    }
    EXPECT_EQ(openedPaths, QStringList()) << "SQLite opened a file behind the link";
}

// Another database renamed over the one a connection holds: the connection stops at its next transaction and at
// the commit of one begun before, with the replacement named, and writes nothing into either file. An opening of
// the new file in the same process meanwhile is refused (the log's index is in use for the old file); once the
// old connection is gone, the new file opens with its own rows.
TEST_F(OpeningTest, ADatabaseReplacedWhileOpenStopsItsConnection)
{
    exec(QStringLiteral("CREATE TABLE t (x INT)"));
    exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    const QString old = dir.filePath(QStringLiteral("vieja.db"));
    const QString other = dir.filePath(QStringLiteral("nueva.db"));
    {
        auto nueva = db::Database::create(other);
        ASSERT_TRUE(nueva.ok());
        ASSERT_TRUE(kvtest::Exec(**nueva, QStringLiteral("CREATE TABLE t (x INT)")));
        ASSERT_TRUE(kvtest::Exec(**nueva, QStringLiteral("INSERT INTO t VALUES (100)")));
    }
    auto begunBefore = std::make_unique<db::Transaction>(*db);
    ASSERT_TRUE(begunBefore->beginError().ok());
    exec(QStringLiteral("INSERT INTO t VALUES (2)"));
    ASSERT_EQ(::link(QFile::encodeName(dbPath).constData(), QFile::encodeName(old).constData()), 0);
    ASSERT_TRUE(Rename(other, dbPath));

    const auto replaced = [](const DbError& e) {
        return e.number == jet::SideFileUnusable && e.description.contains(QStringLiteral("fue reemplazada mientras estaba abierta"));
    };
    const DbError atCommit = begunBefore->commit();
    EXPECT_TRUE(replaced(atCommit)) << atCommit.number << " " << atCommit.description.toStdString();
    EXPECT_FALSE(db->inTransaction());
    const struct {
        const char* label;
        std::function<DbError()> run;
    } cases[] = {
        {"a write in autocommit", [&] { return db->execute(QStringLiteral("INSERT INTO t VALUES (3)")); }},
        {"a write with values", [&] { return db->execute(QStringLiteral("INSERT INTO t VALUES (?)"), {4}); }},
        {"a prepared write", [&] { return db->prepare(QStringLiteral("INSERT INTO t VALUES (?)")).run({5}); }},
        {"a transaction", [&] { return db::Transaction(*db).beginError(); }},
        {"a read transaction", [&] { return db->execute(QStringLiteral("BEGIN DEFERRED")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const DbError e = c.run();
        EXPECT_TRUE(replaced(e)) << e.number << " " << e.description.toStdString();
        EXPECT_FALSE(db->inTransaction());
    }
    DbError refused;
    EXPECT_FALSE(openDb(&refused));
    EXPECT_EQ(refused.number, jet::SideFileUnusable);
    EXPECT_TRUE(refused.description.contains(QStringLiteral("en uso por otro archivo con ese nombre"))) << refused.description.toStdString();

    db.reset();
    auto now = openDb();
    ASSERT_TRUE(now);
    EXPECT_EQ(kvtest::Column(*now, QStringLiteral("SELECT x FROM t ORDER BY x")), QStringList{QStringLiteral("100")});
    auto was = db::Database::create(old);
    ASSERT_TRUE(was.ok());
    EXPECT_EQ(kvtest::IntegrityCheck(**was), QStringLiteral("ok"));
    EXPECT_EQ(kvtest::Column(**was, QStringLiteral("SELECT x FROM t ORDER BY x")), QStringList{QStringLiteral("1")});
}

// A program that holds the log's index but not the database (as one that ends holds it for a moment,
// its database closed first) keeps the index from this file; once it has let go, an opening that met
// it while it was letting go goes on.
TEST_F(OpeningTest, AnIndexHeldWithoutTheDatabaseIsRefusedUntilItsHolderLetsGo)
{
    exec(QStringLiteral("CREATE TABLE t (x INT)"));
    db.reset();
    const QString user = QString::fromLatin1(kUser);
    const QString password = QString::fromLatin1(kPassword);
    struct stat base {};
    ASSERT_EQ(::stat(QFile::encodeName(dbPath).constData(), &base), 0);
    ForkedProgram holder([&](ForkedProgram& self) {
        auto reader = db::Database::open(dbPath, wgPath, user, password);
        bool ok = reader.ok() && (*reader)->openRecordset(QStringLiteral("SELECT count(*) FROM t")).ok();
        // Its descriptors of the database closed: it keeps only the index (and its locks on it).
        if (DIR* fds = ::opendir("/proc/self/fd")) {
            std::vector<int> ofTheBase;
            while (dirent* e = ::readdir(fds)) {
                struct stat st {};
                const int n = std::atoi(e->d_name);
                if (n > 2 && ::fstat(n, &st) == 0 && st.st_dev == base.st_dev && st.st_ino == base.st_ino)
                    ofTheBase.push_back(n);
            }
            ::closedir(fds);
            ok = ok && !ofTheBase.empty();
            for (int n : ofTheBase)
                ::close(n);
        }
        self.put(ok ? 'y' : 'n');
        if (self.get(-1) != 'g')
            return 102;
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        return 0;
    });
    ASSERT_TRUE(holder.started());
    ASSERT_EQ(holder.get(), 'y');
    auto whileHeld = db::Database::open(dbPath, wgPath, user, password);
    ASSERT_FALSE(whileHeld.ok());
    EXPECT_EQ(whileHeld.error().number, jet::SideFileUnusable);
    EXPECT_TRUE(whileHeld.error().description.contains(QStringLiteral("está en uso por otro archivo con ese nombre")))
        << whileHeld.error().description.toStdString();
    // The holder lets go 60 ms after it is told to: the opening started now waits for it.
    ASSERT_TRUE(holder.put('g'));
    auto afterwards = db::Database::open(dbPath, wgPath, user, password);
    EXPECT_TRUE(afterwards.ok()) << (afterwards.ok() ? std::string() : afterwards.error().description.toStdString());
    EXPECT_EQ(holder.finish(), 0);
}

namespace {

// The bytes of a file, to tell whether an opening left it as it was.
QByteArray Digest(const QString& path)
{
    return QCryptographicHash::hash(ReadAll(path), QCryptographicHash::Sha256);
}

// Makes a database at `path` (table t, row 1) and leaves rows 2 to 4 committed only into its log: a reader keeps
// them from the file (no checkpoint can take them while it reads), then the writer and the reader are killed.
void LeavePagesInTheLog(const QString& path, const QString& workgroup)
{
    const QString user = QString::fromLatin1(kvtest::kUser);
    const QString password = QString::fromLatin1(kvtest::kPassword);
    {
        auto made = db::Database::create(path);
        ASSERT_TRUE(made.ok()) << made.error().description.toStdString();
        ASSERT_TRUE(kvtest::Exec(**made, QStringLiteral("CREATE TABLE t (x INT)")));
        ASSERT_TRUE(kvtest::Exec(**made, QStringLiteral("INSERT INTO t VALUES (1)")));
    }
    ForkedProgram reader([&](ForkedProgram& self) {
        auto r = db::Database::open(path, workgroup, user, password);
        const bool ok = r.ok() && (*r)->execute(QStringLiteral("BEGIN DEFERRED")).ok()
                        && (*r)->scalar(QStringLiteral("SELECT count(*) FROM t")).ok();
        self.put(ok ? 'r' : 'n');
        self.get(-1);
        return 0;
    });
    ASSERT_EQ(reader.get(), 'r');
    ForkedProgram writer([&](ForkedProgram& self) {
        auto w = db::Database::open(path, workgroup, user, password);
        bool ok = w.ok();
        for (int x = 2; ok && x <= 4; ++x)
            ok = (*w)->execute(QStringLiteral("INSERT INTO t VALUES (?)"), {x}).ok();
        self.put(ok ? 'w' : 'n');
        self.get(-1);
        return 0;
    });
    ASSERT_EQ(writer.get(), 'w');
    writer.kill();
    reader.kill();
    ASSERT_GT(QFileInfo(path + QStringLiteral("-wal")).size(), 0) << "nothing left in the log: nothing to show";
}

// Runs a command of the system; its standard output when it ended with 0.
std::optional<QString> RunCommand(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// A file system of its own, in a file of `folder`, mounted at `folder`/fs through a loop device. Mounted anew
// through another loop device (as a removable disk or a share comes back after a restart), its files keep their
// inodes and birth times and take another device number.
class LoopFileSystem {
public:
    explicit LoopFileSystem(const QString& folder)
        : image_(folder + QStringLiteral("/fs.img")), mountPoint_(folder + QStringLiteral("/fs"))
    {
        ok_ = QDir().mkpath(mountPoint_) && RunCommand(QStringLiteral("truncate"), {QStringLiteral("-s"), QStringLiteral("16M"), image_})
              && RunCommand(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-I"), QStringLiteral("256"), image_})
              && mountAnew();
    }
    ~LoopFileSystem()
    {
        unmount();
        for (const QString& device : devices_)
            (void)RunCommand(QStringLiteral("losetup"), {QStringLiteral("-d"), device});
    }
    LoopFileSystem(const LoopFileSystem&) = delete;
    LoopFileSystem& operator=(const LoopFileSystem&) = delete;

    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] const QString& path() const { return mountPoint_; }
    // Unmounts it and mounts it through a loop device it was not mounted through before (each stays attached
    // until the end, so the next one is another).
    bool mountAnew()
    {
        const std::optional<QString> device = RunCommand(QStringLiteral("losetup"), {QStringLiteral("-f"), QStringLiteral("--show"), image_});
        if (!device || device->isEmpty())
            return false;
        devices_ << *device;
        unmount();
        mounted_ = RunCommand(QStringLiteral("mount"), {*device, mountPoint_}).has_value();
        return mounted_;
    }

private:
    void unmount()
    {
        if (mounted_)
            mounted_ = !RunCommand(QStringLiteral("umount"), {mountPoint_});
    }
    QString image_;
    QString mountPoint_;
    QStringList devices_;
    bool mounted_ = false;
    bool ok_ = false;
};

dev_t DeviceOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_dev : dev_t(0);
}

} // namespace

// Writers killed with pages in the log (a reader kept them from the file: a checkpoint could not take them): the
// log goes into the file it was written for, and into no other. A database put at the name afterwards, every
// program ended, is refused by the log's name, and the three files stay as they are; the old file put back takes
// its log.
TEST_F(OpeningTest, ALogLeftByKilledProgramsGoesOnlyIntoTheFileItWasWrittenFor)
{
    const QString user = QString::fromLatin1(kUser);
    const QString password = QString::fromLatin1(kPassword);
    const QString wal = dbPath + QStringLiteral("-wal");
    const QString other = dir.filePath(QStringLiteral("nueva.db"));
    const QString old = dir.filePath(QStringLiteral("vieja.db"));
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "another file put at the name" : "the same file");
        db.reset();
        for (const QString& f : {dbPath, wal, dbPath + QStringLiteral("-shm"), other, old})
            QFile::remove(f);
        {
            auto nueva = db::Database::create(other);
            ASSERT_TRUE(nueva.ok());
            ASSERT_TRUE(kvtest::Exec(**nueva, QStringLiteral("CREATE TABLE t (x INT)")));
            ASSERT_TRUE(kvtest::Exec(**nueva, QStringLiteral("INSERT INTO t VALUES (100)")));
        }
        LeavePagesInTheLog(dbPath, wgPath);
        if (HasFatalFailure())
            return;

        const QStringList saved{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
        if (!replaced) {
            auto again = openDb();
            ASSERT_TRUE(again);
            EXPECT_EQ(kvtest::Column(*again, QStringLiteral("SELECT x FROM t ORDER BY x")), saved);
            continue;
        }
        ASSERT_EQ(::link(QFile::encodeName(dbPath).constData(), QFile::encodeName(old).constData()), 0);
        ASSERT_TRUE(Rename(other, dbPath));
        const QByteArray before[] = {Digest(dbPath), Digest(old), Digest(wal)};
        const DbError refusals[] = {
            db::Database::open(dbPath, wgPath, user, password).error(),
            db::Database::create(dbPath).error(),
        };
        for (const DbError& e : refusals) {
            EXPECT_EQ(e.number, jet::SideFileUnusable);
            EXPECT_TRUE(e.description.contains(wal)) << e.description.toStdString();
        }
        const QByteArray after[] = {Digest(dbPath), Digest(old), Digest(wal)};
        EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after))) << "a file was changed";
        // The old file back at its name: its log is its own.
        ASSERT_TRUE(Rename(dbPath, other));
        ASSERT_TRUE(Rename(old, dbPath));
        auto back = openDb();
        ASSERT_TRUE(back);
        EXPECT_EQ(kvtest::Column(*back, QStringLiteral("SELECT x FROM t ORDER BY x")), saved);
        back.reset();
        auto nueva = db::Database::create(other);
        ASSERT_TRUE(nueva.ok());
        EXPECT_EQ(kvtest::Column(**nueva, QStringLiteral("SELECT x FROM t ORDER BY x")), QStringList{QStringLiteral("100")});
    }
}

// A log left with pages by killed programs on a file system that comes back under another device number (a
// removable disk, a network or FUSE share, a btrfs volume, mounted anew after a power cut): the log lies beside
// its own file, and goes into it.
TEST_F(OpeningTest, ALogLeftByKilledProgramsIsTheFilesOwnOnItsFileSystemMountedAnew)
{
    if (::geteuid() != 0) {
        kvtest::FaltaEnLaMaquina("needs to mount a file system: run as root");
        GTEST_SKIP() << "needs to mount a file system: run as root";
    }
    LoopFileSystem fs(dir.path());
    ASSERT_TRUE(fs.ok()) << "no file system could be made and mounted here (mkfs.ext4, losetup, mount)";
    const QString path = fs.path() + QStringLiteral("/host.db");
    LeavePagesInTheLog(path, wgPath);
    if (HasFatalFailure())
        return;
    const dev_t before = DeviceOf(path);
    ASSERT_TRUE(fs.mountAnew());
    ASSERT_NE(DeviceOf(path), before) << "the same device number: nothing to show";
    auto again = db::Database::open(path, wgPath, QString::fromLatin1(kUser), QString::fromLatin1(kPassword));
    ASSERT_TRUE(again.ok()) << again.error().description.toStdString();
    EXPECT_EQ(kvtest::Column(**again, QStringLiteral("SELECT x FROM t ORDER BY x")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
}

// After a crash with saves in the log, the file's bytes decide whose the log is, not its times: a file touched
// (a backup tool, a sync) keeps the log's saves. With the record gone, nothing tells whose the log is: the opening
// says so truly, naming the record, and leaves the three files as they are; SQLite's own checkpoint (the README's
// remedy when the user knows the file is the log's) then brings the saves into the file.
TEST_F(OpeningTest, AfterACrashTheFilesBytesDecideAndALogWithoutItsRecordIsRefusedTruly)
{
    const QString wal = dbPath + QStringLiteral("-wal");
    const QString record = dbPath + QStringLiteral("-walid");
    const QStringList saved{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    db.reset();
    QFile::remove(dbPath);
    LeavePagesInTheLog(dbPath, wgPath);
    if (HasFatalFailure())
        return;
    // Its times set by hand, an hour apart from any the layer saw.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dbPath).constData(), &st), 0);
    const timespec times[2] = {{st.st_atim.tv_sec + 3600, 0}, {st.st_mtim.tv_sec + 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(dbPath).constData(), times, 0), 0);
    {
        DbError e;
        auto touched = openDb(&e);
        ASSERT_TRUE(touched) << "the file's own log was refused: " << e.description.toStdString();
        EXPECT_EQ(kvtest::Column(*touched, QStringLiteral("SELECT x FROM t ORDER BY x")), saved);
    }

    QFile::remove(dbPath);
    LeavePagesInTheLog(dbPath, wgPath);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(QFile::remove(record));
    const QByteArray before[] = {ReadAll(dbPath), ReadAll(wal)};
    DbError e;
    EXPECT_FALSE(openDb(&e));
    EXPECT_EQ(e.number, jet::SideFileUnusable);
    EXPECT_TRUE(e.description.contains(wal + QStringLiteral(" puede guardar cambios de este archivo que no pasaron a él, y "
                                                            "no se puede saber si son suyos")))
        << e.description.toStdString();
    EXPECT_TRUE(e.description.contains(record)) << e.description.toStdString();
    EXPECT_FALSE(e.description.contains(QStringLiteral("otro archivo"))) << e.description.toStdString();
    EXPECT_EQ(ReadAll(dbPath), before[0]);
    EXPECT_EQ(ReadAll(wal), before[1]);
    EXPECT_FALSE(QFileInfo::exists(record));
    // The README's remedy that keeps the log's saves.
    ASSERT_TRUE(RunCommand(QStringLiteral("sqlite3"), {dbPath, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);")}))
        << "sqlite3 could not be run";
    auto kept = openDb(&e);
    ASSERT_TRUE(kept) << e.description.toStdString();
    EXPECT_EQ(kvtest::Column(*kept, QStringLiteral("SELECT x FROM t ORDER BY x")), saved);
}

// A log is started only once the file it is written for is recorded beside it: a record that cannot be written
// (a folder at its name) fails the commit that would start the log, with a disk error, and loses nothing.
TEST_F(OpeningTest, ALogIsStartedOnlyOnceItsFileIsRecorded)
{
    exec(QStringLiteral("CREATE TABLE t (x INT)"));
    exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    const QString record = dbPath + QStringLiteral("-walid");
    ASSERT_TRUE(QFileInfo(record).isFile()) << "no record of the log";
    // The log emptied: the next commit starts it again.
    exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    ASSERT_TRUE(QFile::remove(record));
    ASSERT_TRUE(QDir().mkdir(record));
    const DbError refused = db->execute(QStringLiteral("INSERT INTO t VALUES (2)"));
    EXPECT_EQ(refused.number, jet::DiskError) << refused.description.toStdString();
    ASSERT_TRUE(QDir().rmdir(record));
    exec(QStringLiteral("INSERT INTO t VALUES (3)"));
    EXPECT_TRUE(QFileInfo(record).isFile());
    db.reset();
    auto again = openDb();
    ASSERT_TRUE(again);
    EXPECT_EQ(kvtest::Column(*again, QStringLiteral("SELECT x FROM t ORDER BY x")), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
}

namespace {

qint64 SizeOf(const QString& path)
{
    return QFileInfo(path).size();
}

// The size of the record of the database at `path` as its file is: 128 bytes, and a hash of 16 for each of its
// pages (of 4096 bytes).
qint64 RecordSizeOf(const QString& path)
{
    return 128 + 16 * ((SizeOf(path) + 4095) / 4096);
}

} // namespace

// At rest the log is empty: each commit ends by moving the log's pages into the database file and emptying the log,
// so that the file alone (a folder copied while the programs are open and idle) holds every save. A program reading
// meanwhile keeps the log's pages from the file; the next commit after it has ended moves them all.
TEST_F(OpeningTest, EachSaveLeavesTheDatabaseFileHoldingItAndTheLogEmpty)
{
    const QString wal = dbPath + QStringLiteral("-wal");
    const QString sql = QStringLiteral("SELECT x FROM t ORDER BY x");
    exec(QStringLiteral("CREATE TABLE t (x INT)"));
    exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    EXPECT_EQ(FileAloneHolds(dbPath, sql), QStringList{QStringLiteral("1")});
    EXPECT_EQ(SizeOf(wal), 0);
    {
        db::Transaction tx(*db);
        exec(QStringLiteral("INSERT INTO t VALUES (2)"));
        exec(QStringLiteral("UPDATE t SET x = 3 WHERE x = 2"));
        ASSERT_TRUE(tx.commit().ok());
    }
    EXPECT_EQ(FileAloneHolds(dbPath, sql), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_EQ(SizeOf(wal), 0);

    // Another program reading during the save.
    const QString user = QString::fromLatin1(kUser);
    const QString password = QString::fromLatin1(kPassword);
    ForkedProgram reader([&](ForkedProgram& self) {
        auto held = db::Database::open(dbPath, wgPath, user, password);
        if (!held.ok())
            return 1;
        // A read transaction kept open: its snapshot keeps the log's next pages from the file.
        const bool ok = (*held)->execute(QStringLiteral("BEGIN")).ok()
                        && (*held)->scalar(QStringLiteral("SELECT count(*) FROM t")).ok();
        self.put(ok ? 'y' : 'n');
        return self.get(-1) == 'g' ? 0 : 2;
    });
    ASSERT_TRUE(reader.started());
    ASSERT_EQ(reader.get(), 'y');
    exec(QStringLiteral("INSERT INTO t VALUES (4)"));
    EXPECT_EQ(kvtest::Column(*db, sql), (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")}));
    ASSERT_TRUE(reader.put('g'));
    EXPECT_EQ(reader.finish(), 0);
    exec(QStringLiteral("INSERT INTO t VALUES (5)"));
    EXPECT_EQ(FileAloneHolds(dbPath, sql),
              (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}));
    EXPECT_EQ(SizeOf(wal), 0);

    // The last close removes the log and its record together.
    db.reset();
    EXPECT_FALSE(QFileInfo::exists(wal));
    EXPECT_FALSE(QFileInfo::exists(dbPath + QStringLiteral("-walid")));
}

namespace {

// The application object an idle program's event loop needs, made for a test that runs its events (none when one is
// already there).
std::unique_ptr<QCoreApplication> EventLoopApplication()
{
    static int argc = 1;
    static char name[] = "platform_db_tests";
    static char* argv[] = {name, nullptr};
    return std::unique_ptr<QCoreApplication>(QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv));
}

} // namespace

// A reader of the log that ends without closing (killed while it reads) beside a program that saved meanwhile and
// is now idle: within a few seconds the idle program moves the log's pages into the file, so that the database file
// alone holds every save, whatever reader came and went.
TEST_F(OpeningTest, AnIdleProgramEmptiesTheLogOnceAKilledReaderNoLongerReadsIt)
{
    const std::unique_ptr<QCoreApplication> app = EventLoopApplication();
    const QString wal = dbPath + QStringLiteral("-wal");
    const QString sql = QStringLiteral("SELECT x FROM t ORDER BY x");
    exec(QStringLiteral("CREATE TABLE t (x INT)"));
    exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    // A plain SQLite reader, as the sqlite3 shell or a report tool holds one.
    ForkedProgram reader([&](ForkedProgram& self) {
        RawConnection raw(dbPath);
        const bool ok = raw.exec("BEGIN") == SQLITE_OK && raw.exec("SELECT count(*) FROM t") == SQLITE_OK;
        self.put(ok ? 'r' : 'n');
        self.get(-1);
        return 0;
    });
    ASSERT_EQ(reader.get(), 'r');
    exec(QStringLiteral("INSERT INTO t VALUES (2)"));
    exec(QStringLiteral("INSERT INTO t VALUES (3)"));
    ASSERT_GT(SizeOf(wal), 0) << "the reader did not keep the log: nothing to show";
    reader.kill();
    const QStringList all{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    QDeadlineTimer deadline(5000);
    while (!(SizeOf(wal) == 0 && FileAloneHolds(dbPath, sql) == all) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(SizeOf(wal), 0);
    EXPECT_EQ(FileAloneHolds(dbPath, sql), all);
}

// Another program's save that a reader kept in the log (a companion program that saved and ended, or one without an
// event loop), beside a program that is open and idle and saved nothing: once the reader ends, the idle program
// empties the log within a few seconds, so that the database file alone holds every save whoever made it. So
// whichever thread opened the idle program's connection: its application's thread, or a second thread that handed
// the connection to the application's thread once made (a program that opens its database while it builds its
// window).
TEST_F(OpeningTest, AnIdleProgramEmptiesTheLogAnotherProgramsSaveLeftOnceItsReaderEnds)
{
    const std::unique_ptr<QCoreApplication> app = EventLoopApplication();
    const QString wal = dbPath + QStringLiteral("-wal");
    const QString sql = QStringLiteral("SELECT x FROM t ORDER BY x");
    exec(QStringLiteral("CREATE TABLE t (x INT)"));
    exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    db.reset();
    const QString user = QString::fromLatin1(kUser);
    const QString password = QString::fromLatin1(kPassword);
    QStringList all{QStringLiteral("1")};
    for (const bool onASecondThread : {false, true}) {
        SCOPED_TRACE(onASecondThread ? "opened on a second thread" : "opened on the application's thread");
        const auto opening = [&] { return db::Database::open(dbPath, wgPath, user, password); };
        auto opened = onASecondThread ? std::async(std::launch::async, opening).get() : opening();
        ASSERT_TRUE(opened.ok()) << opened.error().description.toStdString();
        const std::unique_ptr<db::Database> idle = opened.take();
        ASSERT_EQ(kvtest::Column(*idle, sql), all);
        ForkedProgram reader([&](ForkedProgram& self) { return HoldsAReadUntilTold(self, dbPath); });
        ASSERT_EQ(reader.get(), 'r');
        const int first = int(all.size()) + 1;
        ForkedProgram saver([&](ForkedProgram& /*self*/) {
            auto other = db::Database::open(dbPath, wgPath, user, password);
            if (!other.ok())
                return 1;
            return (*other)->execute(QStringLiteral("INSERT INTO t VALUES (?)"), {first}).ok()
                           && (*other)->execute(QStringLiteral("INSERT INTO t VALUES (?)"), {first + 1}).ok()
                       ? 0
                       : 2;
        });
        ASSERT_EQ(saver.finish(), 0);
        ASSERT_GT(SizeOf(wal), 0) << "the reader did not keep the log: nothing to show";
        ASSERT_TRUE(reader.put('e'));
        ASSERT_EQ(reader.finish(), 0);
        all << QString::number(first) << QString::number(first + 1);
        QDeadlineTimer deadline(5000);
        while (!(SizeOf(wal) == 0 && FileAloneHolds(dbPath, sql) == all) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(SizeOf(wal), 0);
        EXPECT_EQ(FileAloneHolds(dbPath, sql), all);
    }
}

namespace {

// A program that saves one row after another into `path` until it is killed, telling the test the number of each
// save reported done ('0' + its number modulo 10: the test counts them).
int SavesUntilKilled(ForkedProgram& self, const QString& path, const QString& wgPath)
{
    auto writer = db::Database::open(path, wgPath, QString::fromLatin1(kvtest::kUser), QString::fromLatin1(kvtest::kPassword));
    if (!writer.ok())
        return 1;
    for (int i = 0;; ++i) {
        if (!(*writer)->execute(QStringLiteral("INSERT INTO t VALUES (?)"), {1000 + i}).ok())
            return 2;
        self.put('s');
    }
}

// Whether the database at `path` reads whole: its integrity checked, and its rows.
QStringList RowsIfWhole(db::Database& db)
{
    const QStringList check = kvtest::Column(db, QStringLiteral("PRAGMA integrity_check"));
    if (check != QStringList{QStringLiteral("ok")})
        return {QStringLiteral("malformed: ") + check.join(QLatin1Char(' '))};
    return kvtest::Column(db, QStringLiteral("SELECT x FROM t ORDER BY x"));
}

} // namespace

// Commits the user sees as one save (an installation's steps): the log keeps them until the save ends, then the
// database file alone holds them and the log is empty, the save ended as planned or left by an error; the next
// commits empty it each again.
TEST_F(OpeningTest, ASaveOfSeveralCommitsEmptiesTheLogOnceAtItsEnd)
{
    const QString wal = dbPath + QStringLiteral("-wal");
    const QString sql = QStringLiteral("SELECT x FROM t ORDER BY x");
    exec(QStringLiteral("CREATE TABLE t (x INT)"));
    {
        const db::OneSave save(*db);
        exec(QStringLiteral("INSERT INTO t VALUES (1)"));
        exec(QStringLiteral("INSERT INTO t VALUES (2)"));
        EXPECT_GT(SizeOf(wal), 0) << "a commit of the save emptied the log";
        EXPECT_EQ(FileAloneHolds(dbPath, sql), QStringList{});
    }
    EXPECT_EQ(FileAloneHolds(dbPath, sql), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(SizeOf(wal), 0);
    bool thrown = false;
    try {
        const db::OneSave save(*db);
        exec(QStringLiteral("INSERT INTO t VALUES (3)"));
        throw std::runtime_error("the save failed");
    } catch (const std::runtime_error&) {
        thrown = true;
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(FileAloneHolds(dbPath, sql), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(SizeOf(wal), 0);
    exec(QStringLiteral("INSERT INTO t VALUES (4)"));
    EXPECT_EQ(SizeOf(wal), 0);
}

// Bytes copied over the database itself, the program that wrote it killed at a random moment (in a save, in the
// checkpoint after it, in the writing of the log's record): the same file, so the same name, inode and birth time,
// but not what the log's pages were written on. The log is refused by its name and nothing changes, or there was no
// page left in it and the copy opens as it was: never the copy with the killed program's rows, never a malformed
// file.
TEST_F(OpeningTest, ABackupCopiedOverTheClosedDatabaseAfterACrashNeverTakesTheLog)
{
    exec(QStringLiteral("CREATE TABLE t (x INT)"));
    for (int i = 1; i <= 5; ++i)
        exec(QStringLiteral("INSERT INTO t VALUES (?)"), {i});
    db.reset();
    const QByteArray backup = ReadAll(dbPath);
    const QStringList base{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                           QStringLiteral("5")};
    const QString wal = dbPath + QStringLiteral("-wal");
    std::random_device seed;
    std::mt19937 random(seed());
    int refused = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        ForkedProgram writer([&](ForkedProgram& self) { return SavesUntilKilled(self, dbPath, wgPath); });
        ASSERT_TRUE(writer.started());
        ASSERT_EQ(writer.get(), 's');
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
        writer.kill();
        {
            QFile inPlace(dbPath);
            ASSERT_TRUE(inPlace.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(inPlace.write(backup), backup.size());
        }
        const QByteArray logBefore = ReadAll(wal);
        DbError e;
        auto opened = openDb(&e);
        if (!opened) {
            ++refused;
            EXPECT_EQ(e.number, jet::SideFileUnusable);
            EXPECT_TRUE(e.description.contains(wal)) << e.description.toStdString();
            EXPECT_EQ(ReadAll(dbPath), backup) << "the copy was changed";
            EXPECT_EQ(ReadAll(wal), logBefore) << "the log was changed";
            for (const char* side : {"-wal", "-shm", "-walid"})
                QFile::remove(dbPath + QLatin1String(side));
            continue;
        }
        EXPECT_EQ(RowsIfWhole(*opened), base) << "the copy took the killed program's log";
        opened.reset();
        if (HasFailure())
            return;
    }
    EXPECT_GT(refused, 0) << "no log was left with pages: nothing shown";
}

// A program killed at a random moment of its saves, with the checkpoint after each and the writing of the log's
// record: the next program always takes the file's own log, and finds every save reported done.
TEST_F(OpeningTest, AProgramKilledAnywhereInItsSavesLeavesItsLogToItsOwnFile)
{
    exec(QStringLiteral("CREATE TABLE t (x INT)"));
    db.reset();
    std::random_device seed;
    std::mt19937 random(seed());
    int next = 1000;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        ForkedProgram writer([&](ForkedProgram& self) {
            auto w = db::Database::open(dbPath, wgPath, QString::fromLatin1(kUser), QString::fromLatin1(kPassword));
            if (!w.ok())
                return 1;
            for (int i = next;; ++i) {
                if (!(*w)->execute(QStringLiteral("INSERT INTO t VALUES (?)"), {i}).ok())
                    return 2;
                self.put('s');
            }
        });
        ASSERT_TRUE(writer.started());
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
        writer.kill();
        int done = 0;
        while (writer.get(0) == 's')
            ++done;
        DbError e;
        auto opened = openDb(&e);
        ASSERT_TRUE(opened) << "the file's own log was refused: " << e.description.toStdString();
        const QStringList rows = RowsIfWhole(*opened);
        ASSERT_FALSE(!rows.isEmpty() && rows.first().startsWith(QLatin1String("malformed"))) << rows.first().toStdString();
        const int stored = int(kvtest::Column(*opened, QStringLiteral("SELECT count(*) FROM t WHERE x >= ?"), {next}).value(0).toInt());
        EXPECT_GE(stored, done) << "a save reported done was lost";
        next += stored + 1;
    }
}

namespace {

// A file's bytes and its time of change, to be put back as they were.
struct FileState {
    QByteArray bytes;
    timespec changed{};
};

FileState StateOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return {ReadAll(path), st.st_mtim};
}

// Writes `state` at `path` (into the file there, or a new one) with its time of change.
bool PutState(const QString& path, const FileState& state)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, state.bytes.constData(), size_t(state.bytes.size())) == state.bytes.size();
    const timespec times[2] = {state.changed, state.changed};
    return ::futimens(fd, times) == 0 && ::close(fd) == 0 && ok;
}

ino_t InodeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

namespace {

// A program to which something happens at the moment the `n`th of its writes into one file is done (by default it
// ends, SIGKILL): SQLite's own calls that write a file ("pwrite", "pwrite64", "write", "ftruncate") are replaced in
// it, through its VFS, by calls that count those made on that file. Set in a forked program alone, once it has opened
// the file.
struct AtWrite {
    static inline ino_t inode = 0;
    static inline int left = 0;
    static inline sqlite3_syscall_ptr real[4] = {};
    static inline std::function<void()> happens;

    static void count(int fd)
    {
        struct stat st {};
        if (left == 0 || ::fstat(fd, &st) != 0 || st.st_ino != inode)
            return;
        --left;
        if (left == 0)
            happens();
    }
    static ssize_t pwriteCall(int fd, const void* p, size_t n, off_t at)
    {
        const ssize_t done = reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(real[0])(fd, p, n, at);
        count(fd);
        return done;
    }
    static ssize_t pwrite64Call(int fd, const void* p, size_t n, off64_t at)
    {
        const ssize_t done = reinterpret_cast<ssize_t (*)(int, const void*, size_t, off64_t)>(real[1])(fd, p, n, at);
        count(fd);
        return done;
    }
    static ssize_t writeCall(int fd, const void* p, size_t n)
    {
        const ssize_t done = reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(real[2])(fd, p, n);
        count(fd);
        return done;
    }
    static int ftruncateCall(int fd, off_t size)
    {
        const int done = reinterpret_cast<int (*)(int, off_t)>(real[3])(fd, size);
        count(fd);
        return done;
    }
    static void end() { ::raise(SIGKILL); }
    static void arm(const QString& path, int n, std::function<void()> what = end)
    {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        inode = st.st_ino;
        left = n;
        happens = std::move(what);
        sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
        const char* names[] = {"pwrite", "pwrite64", "write", "ftruncate"};
        const sqlite3_syscall_ptr calls[] = {reinterpret_cast<sqlite3_syscall_ptr>(&pwriteCall),
                                             reinterpret_cast<sqlite3_syscall_ptr>(&pwrite64Call),
                                             reinterpret_cast<sqlite3_syscall_ptr>(&writeCall),
                                             reinterpret_cast<sqlite3_syscall_ptr>(&ftruncateCall)};
        for (int i = 0; i < 4; ++i) {
            real[i] = vfs->xGetSystemCall(vfs, names[i]);
            if (real[i])
                vfs->xSetSystemCall(vfs, names[i], calls[i]);
        }
    }
};

} // namespace

// A program killed at each write of the checkpoint after a save, one by one (the pages the save changed, those it
// added at the end, the file cut to its size), before the record's hashes of the file's pages are updated: the
// next program takes the file's own log (the record marked before the first write lets the file be its state with
// some of the log's pages in it), finds the save and a whole file. A copy of the file from before its last saves,
// or the crashed file with two bytes of one page changed, put over it after the crash, never takes the log.
TEST_F(OpeningTest, AProgramKilledAtEachWriteOfACheckpointLeavesItsLogToItsOwnFile)
{
    exec(QStringLiteral("CREATE TABLE t (x INT, y TEXT(255))"));
    exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 300) "
                        "INSERT INTO t SELECT x, ? FROM n"),
         {QString(180, QLatin1Char('a'))});
    db.reset();
    const QByteArray backup = ReadAll(dbPath);
    db = openDb();
    exec(QStringLiteral("UPDATE t SET y = ? WHERE x = 1"), {QString(180, QLatin1Char('c'))});
    db.reset();
    const QByteArray base = ReadAll(dbPath);
    const QStringList sides{QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-walid")};
    int kills = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        for (const QString& side : sides)
            QFile::remove(dbPath + side);
        WriteAll(dbPath, base);
        ForkedProgram writer([&](ForkedProgram&) {
            auto w = db::Database::open(dbPath, wgPath, QString::fromLatin1(kUser), QString::fromLatin1(kPassword));
            if (!w.ok())
                return 1;
            AtWrite::arm(dbPath, n);
            // One save: every row changed and longer, the file longer after it.
            return (*w)->execute(QStringLiteral("UPDATE t SET y = ?"), {QString(250, QLatin1Char('b'))}).ok() ? 0 : 2;
        });
        ASSERT_TRUE(writer.started());
        const int ended = writer.finish();
        if (ended == 0)
            break;
        ASSERT_EQ(ended, -1) << "the program failed on its own";
        ++kills;
        const FileState crashed = StateOf(dbPath);
        WriteAll(dbPath, backup);
        {
            DbError e;
            auto copy = openDb(&e);
            EXPECT_FALSE(copy) << "the copy took the log";
            EXPECT_EQ(e.number, jet::SideFileUnusable);
        }
        // A copy of the crashed file that differs from it in two bytes of one page: the top bits of two of its words.
        FileState altered = crashed;
        const qsizetype page = altered.bytes.size() / 4096 / 2 * 4096;
        altered.bytes[page + 7] = char(altered.bytes[page + 7] ^ 0x80);
        altered.bytes[page + 15] = char(altered.bytes[page + 15] ^ 0x80);
        ASSERT_TRUE(PutState(dbPath, altered));
        {
            DbError e;
            auto copy = openDb(&e);
            EXPECT_FALSE(copy) << "a copy differing in two bytes took the log";
            EXPECT_EQ(e.number, jet::SideFileUnusable);
        }
        ASSERT_TRUE(PutState(dbPath, crashed));
        DbError e;
        auto opened = openDb(&e);
        ASSERT_TRUE(opened) << "the file's own log was refused: " << e.description.toStdString();
        EXPECT_EQ(kvtest::Column(*opened, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
        EXPECT_EQ(kvtest::Column(*opened, QStringLiteral("SELECT count(*) FROM t WHERE length(y) = 250")),
                  QStringList{QStringLiteral("300")})
            << "the save was lost";
        if (HasFailure())
            return;
    }
    EXPECT_GT(kills, 10) << "the checkpoint wrote too few pages to show anything";
}

// A checkpoint whose record cannot be written: its mark before the checkpoint's first write into the file (the record
// made read-only before the save ends, as one this account may not write; or the write refused, in a program whose
// files may grow no larger than nothing, `ulimit -f 0`), or its settling after the writes (the record made read-only
// at the checkpoint's first write into the file). The checkpoint stops as a disk error naming the record, and the log
// keeps the save; a file the record cannot be marked for is not written on. A program killed then leaves a log the
// next program takes, with the save; once the record may be written, the next save empties the log into the file.
TEST_F(OpeningTest, ACheckpointWhoseRecordCannotBeWrittenStopsWithTheLogKept)
{
    const QString wal = dbPath + QStringLiteral("-wal");
    const QString record = dbPath + QStringLiteral("-walid");
    const QByteArray recordName = QFile::encodeName(record);
    const QString sql = QStringLiteral("SELECT x FROM t ORDER BY x");
    exec(QStringLiteral("CREATE TABLE t (x INT)"));
    exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    db.reset();
    const QString user = QString::fromLatin1(kUser);
    const QString password = QString::fromLatin1(kPassword);
    enum class Refused { MarkByItsMode,
                         MarkByTheSizeLimit,
                         SettlingByItsMode };
    struct Case {
        const char* what;
        Refused refused;
    };
    const Case cases[] = {{"its mark, by its mode", Refused::MarkByItsMode},
                          {"its mark, by the size limit", Refused::MarkByTheSizeLimit},
                          {"its settling, by its mode", Refused::SettlingByItsMode}};
    QStringList all{QStringLiteral("1")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = all;
        const int saved = int(all.size()) + 1;
        ForkedProgram program([&](ForkedProgram&) {
            return AsUnprivilegedUser(dir.path(), [&] {
                auto opened = db::Database::open(dbPath, wgPath, user, password);
                if (!opened.ok())
                    return 10;
                const std::unique_ptr<db::Database> w = opened.take();
                const auto readOnly = [&recordName] { (void)::chmod(recordName.constData(), 0444); };
                struct rlimit size {};
                if (::getrlimit(RLIMIT_FSIZE, &size) != 0)
                    return 11;
                {
                    const db::OneSave save(*w);
                    if (!w->execute(QStringLiteral("INSERT INTO t VALUES (?)"), {saved}).ok())
                        return 12;
                    if (c.refused == Refused::MarkByItsMode) {
                        readOnly();
                    } else if (c.refused == Refused::SettlingByItsMode) {
                        AtWrite::arm(dbPath, 1, readOnly);
                    } else {
                        struct rlimit none = size;
                        none.rlim_cur = 0;
                        if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &none) != 0)
                            return 13;
                    }
                }
                if (SizeOf(wal) == 0)
                    return 1;
                const DbError e = w->execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
                if (e.number != jet::DiskError || !e.description.contains(record))
                    return 2;
                if (SizeOf(wal) == 0)
                    return 3;
                if (::setrlimit(RLIMIT_FSIZE, &size) != 0)
                    return 14;
                if (c.refused != Refused::SettlingByItsMode && FileAloneHolds(dbPath, sql) != before)
                    return 4;
                // Ended as a program killed: nothing closed.
                ::_exit(0);
            });
        });
        ASSERT_TRUE(program.started());
        EXPECT_EQ(program.finish(), 0) << "10-14: setting up; 1: the log was emptied; 2: no disk error naming the "
                                          "record; 3: the log was emptied at a try; 4: the file was written on";
        all << QString::number(saved);
        ASSERT_EQ(::chmod(recordName.constData(), 0644), 0);
        DbError e;
        db = openDb(&e);
        ASSERT_TRUE(db) << "the file's own log was refused: " << e.description.toStdString();
        EXPECT_EQ(kvtest::Column(*db, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
        EXPECT_EQ(kvtest::Column(*db, sql), all);
        all << QString::number(saved + 1);
        exec(QStringLiteral("INSERT INTO t VALUES (?)"), {saved + 1});
        EXPECT_EQ(SizeOf(wal), 0);
        EXPECT_EQ(FileAloneHolds(dbPath, sql), all);
        db.reset();
    }
}

// A program that ends after it has recorded a new log and before it writes the log's header leaves the log it was
// about to replace, whose pages are all in the file already: that log is still shown to be the file's own (the
// record keeps the salts of the header it replaces), and the next program opens the file. Made here as the disk
// holds it then: the old log and the file put back, and the record of the new log.
TEST_F(OpeningTest, AProgramEndedBetweenTheRecordAndTheHeaderOfANewLogLeavesALogOfItsFile)
{
    const QString wal = dbPath + QStringLiteral("-wal");
    const QString record = dbPath + QStringLiteral("-walid");
    exec(QStringLiteral("CREATE TABLE t (x INT)"));
    exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    // A reader keeps the log from being emptied; once it ends, a checkpoint that does not empty the log moves
    // every page into the file.
    {
        auto reader = openDb();
        ASSERT_TRUE(reader);
        ASSERT_TRUE(kvtest::Exec(*reader, QStringLiteral("BEGIN")));
        ASSERT_FALSE(kvtest::Column(*reader, QStringLiteral("SELECT count(*) FROM t")).isEmpty());
        exec(QStringLiteral("INSERT INTO t VALUES (2)"));
    }
    ASSERT_EQ(kvtest::Column(*db, QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")).value(0), QStringLiteral("0"));
    const QByteArray oldLog = ReadAll(wal);
    ASSERT_GT(oldLog.size(), 32) << "the log was emptied: nothing to show";
    const FileState file = StateOf(dbPath);
    // The next commit starts a new log over it: its record is written first, as it is before the log's pages are
    // moved into the file (held until the save ends).
    QByteArray newRecord;
    {
        db::OneSave save(*db);
        exec(QStringLiteral("INSERT INTO t VALUES (3)"));
        newRecord = ReadAll(record);
    }
    db.reset();
    ASSERT_TRUE(PutState(dbPath, file));
    WriteAll(wal, oldLog);
    WriteAll(record, newRecord);
    DbError e;
    db = openDb(&e);
    ASSERT_TRUE(db) << "the file's own log was refused: " << e.description.toStdString();
    EXPECT_EQ(kvtest::Column(*db, QStringLiteral("SELECT x FROM t ORDER BY x")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

// A database removed and made again at its name is another file, even with the same inode (a file system often
// gives the freed one at once) and the same bytes and time of change (a copy put back with its times): only its
// birth time tells it. The log the old file's killed programs left is refused by its name. Made on a file system
// of the test's own (ext4 gives the inode just freed to the next file made there, and no other program takes it
// first); without one (not root), in the test's folder, where a busy machine may need many tries.
TEST_F(OpeningTest, AFileMadeAgainWithTheSameInodeIsToldByItsBirthTime)
{
    db.reset();
    std::optional<LoopFileSystem> fs;
    QString path = dbPath;
    if (::geteuid() == 0) {
        fs.emplace(dir.path());
        ASSERT_TRUE(fs->ok()) << "no file system could be made and mounted here (mkfs.ext4, losetup, mount)";
        path = fs->path() + QStringLiteral("/host.db");
    }
    QFile::remove(path);
    LeavePagesInTheLog(path, wgPath);
    if (HasFatalFailure())
        return;
    const QString wal = path + QStringLiteral("-wal");
    const FileState old = StateOf(path);
    const ino_t inode = InodeOf(path);
    struct statx made {};
    ASSERT_EQ(::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_BTIME, &made), 0);
    ASSERT_TRUE(made.stx_mask & STATX_BTIME) << "the file system keeps no birth times";
    // The new file's birth time is after the old one's: the clock files are stamped with has passed it.
    const auto stampedAfter = [&made] {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        return now.tv_sec > made.stx_btime.tv_sec || (now.tv_sec == made.stx_btime.tv_sec && now.tv_nsec > long(made.stx_btime.tv_nsec));
    };
    while (!stampedAfter())
        std::this_thread::yield();
    bool sameInode = false;
    for (int attempt = 0; attempt < (fs ? 1 : 400) && !sameInode; ++attempt) {
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(PutState(path, old));
        sameInode = InodeOf(path) == inode;
    }
    if (!sameInode) {
        ASSERT_FALSE(fs) << "the file system of the test's own gave the file made again another inode";
        kvtest::FaltaEnLaMaquina("the file system gave the file made again another inode (run as root for a file system of the test's own)");
        GTEST_SKIP() << "the file system gave the file made again another inode: nothing to show";
    }
    const QByteArray log = ReadAll(wal);
    DbError e;
    auto opened = db::Database::open(path, wgPath, QString::fromLatin1(kUser), QString::fromLatin1(kPassword));
    EXPECT_FALSE(opened.ok()) << "the old file's log was taken";
    if (!opened.ok())
        e = opened.error();
    EXPECT_EQ(e.number, jet::SideFileUnusable);
    EXPECT_TRUE(e.description.contains(wal)) << e.description.toStdString();
    EXPECT_EQ(ReadAll(wal), log);
}

// A record removed or damaged while a program holds the database is written again by its next save (each save
// starts a new log), so a program killed after it leaves a log that is still its file's own; one that cannot be
// written (a folder at its name) refuses the save with a disk error naming it. Temporaries of the
// record left by programs killed while they made it (nobody holds them) are removed by the next opening; one being
// written (held) is left.
TEST_F(OpeningTest, ARecordRemovedOrDamagedWhileHeldIsWrittenAgainAtTheNextSave)
{
    const QString record = dbPath + QStringLiteral("-walid");
    exec(QStringLiteral("CREATE TABLE t (x INT)"));
    const std::function<bool()> damages[] = {
        [&] { return QFile::remove(record); },
        [&] {
            WriteAll(record, QByteArray(7, 'x'));
            return true;
        },
        [&] {
            WriteAll(record, QByteArray(4096, '\0'));
            return true;
        },
    };
    int x = 1;
    for (const auto& damage : damages) {
        exec(QStringLiteral("INSERT INTO t VALUES (?)"), {x++});
        ASSERT_TRUE(damage());
        exec(QStringLiteral("INSERT INTO t VALUES (?)"), {x++});
        EXPECT_EQ(SizeOf(record), RecordSizeOf(dbPath)) << "the record was not written again";
    }
    ASSERT_TRUE(QFile::remove(record));
    ASSERT_TRUE(QDir().mkdir(record));
    const DbError refused = db->execute(QStringLiteral("INSERT INTO t VALUES (?)"), {x});
    EXPECT_EQ(refused.number, jet::DiskError);
    EXPECT_TRUE(refused.description.contains(record)) << refused.description.toStdString();
    ASSERT_TRUE(QDir().rmdir(record));
    exec(QStringLiteral("INSERT INTO t VALUES (?)"), {x});
    EXPECT_EQ(SizeOf(record), RecordSizeOf(dbPath)) << "the record was not written once it could be";
    const QString left = dir.filePath(QStringLiteral(".host.db-walid.0badf00d.tmp"));
    const QString held = dir.filePath(QStringLiteral(".host.db-walid.0c0ffee0.tmp"));
    WriteAll(left, QByteArray(3, 'x'));
    WriteAll(held, QByteArray(3, 'x'));
    const int holder = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    DbError e;
    auto another = openDb(&e);
    ASSERT_TRUE(another) << e.description.toStdString();
    EXPECT_FALSE(QFileInfo::exists(left)) << "a temporary nobody holds was left";
    EXPECT_TRUE(QFileInfo::exists(held)) << "a temporary being written was removed";
    ::close(holder);
}
