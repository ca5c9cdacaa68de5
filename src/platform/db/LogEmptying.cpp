#include "platform/db/LogEmptying.h"

#include "platform/db/Database.h"
#include "platform/db/LogRecord.h"
#include "platform/db/OneSave.h"
#include "platform/db/Opening.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

#include <sys/stat.h>

namespace db::detail {

namespace {

// Whether a statement of the connection is in course (a recordset reading): its snapshot keeps the log.
bool AnyStatementBusy(sqlite3* h)
{
    for (sqlite3_stmt* st = sqlite3_next_stmt(h, nullptr); st; st = sqlite3_next_stmt(h, st))
        if (sqlite3_stmt_busy(st))
            return true;
    return false;
}

} // namespace

LogEmptying::LogEmptying(sqlite3* h) : h_(h)
{
    const char* database = sqlite3_db_filename(h_, "main");
    if (database && *database)
        log_ = QByteArray(database) + "-wal";
    sqlite3_wal_hook(h_, afterCommit, this);
    watch();
}

LogEmptying::~LogEmptying()
{
    idle_.reset();
    sqlite3_wal_hook(h_, nullptr, nullptr);
    if (held_)
        (void)EmptyLogWithoutWaiting(h_, "main");
}

void LogEmptying::hold() { held_ = true; }

void LogEmptying::release()
{
    if (!held_)
        return;
    held_ = false;
    empty();
}

int LogEmptying::afterCommit(void* self, sqlite3* /*h*/, const char* /*schema*/, int /*pages*/)
{
    auto* emptying = static_cast<LogEmptying*>(self);
    try {
        if (!emptying->held_)
            emptying->empty();
    } catch (...) { // NOLINT(bugprone-empty-catch): nothing may leave SQLite's callback
        // The log stays: the next commit, the idle tick or the last close empties it.
    }
    return SQLITE_OK;
}

void LogEmptying::empty()
{
    failed_ = !EmptyLogWithoutWaiting(h_, "main");
    if (failed_)
        watch();
}

void LogEmptying::watch()
{
    // Only a thread that runs Qt's event loop has timers: the program's main thread.
    const QCoreApplication* app = QCoreApplication::instance();
    if (idle_ || log_.isEmpty() || !app || QThread::currentThread() != app->thread())
        return;
    try {
        idle_ = std::make_unique<QTimer>();
        idle_->setInterval(kIdleRetryMs);
        QObject::connect(idle_.get(), &QTimer::timeout, [this] {
            try {
                emptyIfIdle();
            } catch (...) { // NOLINT(bugprone-empty-catch): nothing may leave a timer's slot
                // The next look tries again.
            }
        });
        idle_->start();
    } catch (...) { // NOLINT(bugprone-empty-catch): a timer that cannot be made is not an error
        idle_.reset();
        // No timer: the next commit or the last close empties the log.
    }
}

void LogEmptying::emptyIfIdle()
{
    // A transaction or a statement in course: its end, or the next look. A connection whose file has moved
    // leaves the log at the name to that name's file (its own pages go into its file as it lets go).
    if (held_ || !sqlite3_get_autocommit(h_) || AnyStatementBusy(h_) || !StillAtItsName(h_))
        return;
    struct stat st {};
    if (::lstat(log_.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
        failed_ = false;
        seen_ = {};
        return;
    }
    const LogSeen now{st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    // A log another program is still writing (a save of several commits) is left to it until it is quiet.
    const bool quiet = now == seen_;
    seen_ = now;
    if (failed_ || quiet)
        failed_ = !EmptyLogWithoutWaiting(h_, "main");
}

} // namespace db::detail

namespace db {

OneSave::OneSave(Database& db) : db_(db) { db_.logEmptying_->hold(); }

OneSave::~OneSave() { db_.logEmptying_->release(); }

} // namespace db
