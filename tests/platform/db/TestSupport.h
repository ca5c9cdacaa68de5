#pragma once

#include "platform/db/Database.h"

#include "support/Database.h"
#include "support/Environment.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <initializer_list>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// Test helpers: a scratch database of the shared test support (a folder of its own, the workgroup
// file and one account) opened with a short busy timeout; the tables each test needs are its own,
// since their shapes are what this layer is tested on.
class DbFixture : public ::testing::Test {
protected:
    static constexpr const char* kUser = kvtest::kUser;
    static constexpr const char* kPassword = kvtest::kPassword;

    void SetUp() override
    {
        ASSERT_TRUE(scratch);
        scratch.close();
        db = openDb();
        ASSERT_TRUE(db);
    }

    // Another connection to the database; without `err` a failure fails the test.
    std::unique_ptr<db::Database> openDb(db::DbError* err = nullptr) { return scratch.openAnother(err); }

    // Runs a statement that must succeed.
    void exec(const QString& sql, const QVariantList& params = {}) { ASSERT_TRUE(kvtest::Exec(*db, sql, params)); }

    // Workgroup accounts the tests make themselves take the cheapest key derivation too: the tests
    // open the database many times.
    kvtest::ScopedEnv cheapAccounts{"KV744_PASSWORD_COST", "minimum"};
    kvtest::ScratchDatabase scratch{QStringLiteral("host.db"), false};
    QTemporaryDir& dir = scratch.dir;
    const QString& dbPath = scratch.path;
    const QString& wgPath = scratch.workgroupPath;
    std::unique_ptr<db::Database> db;
};

// A plain SQLite connection, as another program would hold one.
struct RawConnection {
    explicit RawConnection(const QString& path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(h, 50);
    }
    ~RawConnection() { sqlite3_close_v2(h); }
    int exec(const char* sql) { return sqlite3_exec(h, sql, nullptr, nullptr, nullptr); }
    sqlite3* h = nullptr;
};

// What the database file alone holds, read without its log: the file copied by itself into another folder and
// read there with SQLite directly.
inline QStringList FileAloneHolds(const QString& path, const QString& sql)
{
    QTemporaryDir elsewhere;
    const QString copy = elsewhere.filePath(QStringLiteral("solo.db"));
    if (!elsewhere.isValid() || !QFile::copy(path, copy))
        return {QStringLiteral("(no copy)")};
    QStringList out;
    sqlite3* h = nullptr;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(copy).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW)
            out.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(h);
    return out;
}

// A program of a test in a process of its own: forked with a pipe each way, it runs `body` and ends with its
// result. The test and the program pass single characters (put, get). The process never outlives the object:
// one not finished when it goes (a failed assertion left the test early) is killed and reaped, so nothing is
// left waiting on a pipe.
class ForkedProgram {
public:
    explicit ForkedProgram(const std::function<int(ForkedProgram&)>& body)
    {
        int toChild[2];
        int fromChild[2];
        if (::pipe2(toChild, O_CLOEXEC) != 0)
            return;
        if (::pipe2(fromChild, O_CLOEXEC) != 0) {
            closeAll({toChild[0], toChild[1]});
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            closeAll({toChild[1], fromChild[0]});
            in_ = toChild[0];
            out_ = fromChild[1];
            ::_exit(body(*this));
        }
        closeAll({toChild[0], fromChild[1]});
        in_ = fromChild[0];
        out_ = toChild[1];
        if (pid_ < 0) {
            closeAll({in_, out_});
            in_ = out_ = -1;
        }
    }
    ~ForkedProgram()
    {
        if (pid_ > 0)
            kill();
        closeAll({in_, out_});
    }
    ForkedProgram(const ForkedProgram&) = delete;
    ForkedProgram& operator=(const ForkedProgram&) = delete;

    [[nodiscard]] bool started() const { return pid_ > 0; }
    [[nodiscard]] pid_t pid() const { return pid_; }

    // One character to the other side; false when it cannot be sent.
    bool put(char c) { return out_ >= 0 && ::write(out_, &c, 1) == 1; }
    // The next character from the other side, or 0 when none came within `ms` (or the other side has ended).
    char get(int ms = 30000)
    {
        pollfd p{in_, POLLIN, 0};
        char c = 0;
        if (in_ < 0 || ::poll(&p, 1, ms) != 1 || ::read(in_, &c, 1) != 1)
            return 0;
        return c;
    }
    // The test's side: waits (at most `ms`) for the program to end; its exit status, or -1 when it was killed
    // (by a signal, or here after the wait).
    int finish(int ms = 30000)
    {
        for (int waited = 0; pid_ > 0; waited += 10) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (waited >= ms)
                break;
            ::usleep(10000);
        }
        kill();
        return -1;
    }
    // Ends the program at once (SIGKILL) and reaps it.
    void kill()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    static void closeAll(std::initializer_list<int> fds)
    {
        for (int fd : fds)
            if (fd >= 0)
                ::close(fd);
    }
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
};

// The body of a reader another program keeps open: a read transaction over the file's log, 'r' once it holds it
// ('n' when it could not), held until the test sends 'e'; ends 0 once its transaction ended well.
inline int HoldsAReadUntilTold(ForkedProgram& self, const QString& path)
{
    RawConnection raw(path);
    const bool ok = raw.exec("BEGIN") == SQLITE_OK && raw.exec("SELECT count(*) FROM sqlite_master") == SQLITE_OK;
    self.put(ok ? 'r' : 'n');
    if (self.get(-1) != 'e')
        return 1;
    return raw.exec("COMMIT") == SQLITE_OK ? 0 : 2;
}
