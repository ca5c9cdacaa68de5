#include "platform/db/LogEmptying.h"

#include "platform/db/Database.h"
#include "platform/db/LogRecord.h"
#include "platform/db/OneSave.h"
#include "platform/db/Opening.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

#include <memory>
#include <mutex>
#include <utility>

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

// The idle looks of one connection. The connection's emptying and its timer meet here: the timer is made, runs and
// is deleted on the application's thread; the emptying may go on any thread (the mutex waits for a look in course).
struct LogEmptying::Watch {
    std::mutex mutex;
    LogEmptying* emptying = nullptr; // nullptr once the connection's emptying has gone
    QTimer* timer = nullptr;
};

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
    if (watch_) {
        const std::lock_guard<std::mutex> lock(watch_->mutex);
        watch_->emptying = nullptr;
        // On another thread, the timer's next look finds the connection gone and goes with it.
        if (watch_->timer && watch_->timer->thread() == QThread::currentThread())
            delete std::exchange(watch_->timer, nullptr);
    }
    sqlite3_wal_hook(h_, nullptr, nullptr);
    if (held_)
        (void)EmptyLogWithoutWaiting(h_, "main");
}

void LogEmptying::hold()
{
    const ConnectionLock connection(h_);
    held_ = true;
}

void LogEmptying::release()
{
    const ConnectionLock connection(h_);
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
    // Only the thread that runs Qt's event loop has timers: the program's main thread.
    QCoreApplication* app = QCoreApplication::instance();
    if (watch_ || log_.isEmpty() || !app)
        return;
    // The looks of a connection opened on another thread run under its mutex; one without (SQLite built
    // single-threaded) is left to its commits and its close.
    if (QThread::currentThread() != app->thread() && !sqlite3_db_mutex(h_))
        return;
    try {
        auto watch = std::make_shared<Watch>();
        watch->emptying = this;
        const auto start = [watch] { startLooks(watch); };
        if (QMetaObject::invokeMethod(app, start, Qt::QueuedConnection))
            watch_ = std::move(watch);
    } catch (...) { // NOLINT(bugprone-empty-catch): looks that cannot be asked for are not an error
        // No looks yet: the next failed emptying asks again; the next commit or the last close empties the log.
    }
}

void LogEmptying::startLooks(const std::shared_ptr<Watch>& watch)
{
    const std::lock_guard<std::mutex> lock(watch->mutex);
    if (!watch->emptying || watch->timer)
        return;
    try {
        auto timer = std::make_unique<QTimer>();
        timer->setInterval(kIdleRetryMs);
        QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [watch] {
            try {
                look(watch);
            } catch (...) { // NOLINT(bugprone-empty-catch): nothing may leave a timer's slot
                // The next look tries again.
            }
        });
        timer->start();
        watch->timer = timer.release();
    } catch (...) { // NOLINT(bugprone-empty-catch): a timer that cannot be made is not an error
        // No timer: the next commit or the last close empties the log.
    }
}

void LogEmptying::look(const std::shared_ptr<Watch>& watch)
{
    const std::lock_guard<std::mutex> lock(watch->mutex);
    if (!watch->emptying) {
        // Inside its own signal: deleted once it has returned.
        if (QTimer* timer = std::exchange(watch->timer, nullptr)) {
            timer->stop();
            timer->deleteLater();
        }
        return;
    }
    // Between the calls of any other thread that uses the connection, never amid one: one in course is let be, and
    // the next look comes.
    const ConnectionLock connection(watch->emptying->h_, false);
    if (connection.taken())
        watch->emptying->emptyIfIdle();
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
