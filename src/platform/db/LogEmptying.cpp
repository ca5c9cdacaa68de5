#include "platform/db/LogEmptying.h"

#include "platform/db/LogRecord.h"
#include "platform/db/OneSave.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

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

LogEmptying::LogEmptying(sqlite3* h) : h_(h) { sqlite3_wal_hook(h_, afterCommit, this); }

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
    if (EmptyLogWithoutWaiting(h_, "main")) {
        if (idle_)
            idle_->stop();
        return;
    }
    // Only a thread that runs Qt's event loop has timers: the program's main thread.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    try {
        if (!idle_) {
            idle_ = std::make_unique<QTimer>();
            idle_->setInterval(kIdleRetryMs);
            QObject::connect(idle_.get(), &QTimer::timeout, [this] { emptyIfIdle(); });
        }
        if (!idle_->isActive())
            idle_->start();
    } catch (...) { // NOLINT(bugprone-empty-catch): a timer that cannot be made is not an error
        // No timer: the next commit or the last close empties the log.
    }
}

void LogEmptying::emptyIfIdle()
{
    // A transaction or a statement in course: its end, or the next tick.
    if (held_ || !sqlite3_get_autocommit(h_) || AnyStatementBusy(h_))
        return;
    if (EmptyLogWithoutWaiting(h_, "main"))
        idle_->stop();
}

} // namespace db::detail

namespace db {

OneSave::OneSave(Database& db) : db_(db) { db_.logEmptying_->hold(); }

OneSave::~OneSave() { db_.logEmptying_->release(); }

} // namespace db
