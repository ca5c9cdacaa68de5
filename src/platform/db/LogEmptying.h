#pragma once

// The log of a connection emptied so that at rest the database file alone holds every save. After each commit (the
// connection's hook, sqlite3_wal_hook: the one place every transaction of the layer ends) the log's pages are moved
// into the database file and the log emptied, without waiting; a program reading the log meanwhile keeps it. While
// its program is idle (a timer of the thread that owns the connection, when that thread runs Qt's event loop), the
// connection also looks at the log at the database's name: one its own emptying left, or one another program's save
// left (a program that saved while a reader kept the log, and ended or has no event loop), is emptied as soon as
// nothing keeps it. A save of several commits (OneSave) holds the emptying until it ends. Not part of the public
// interface.

#include <QByteArray>

#include <memory>

#include <sys/types.h>

class QTimer;
struct sqlite3;

namespace db::detail {

class LogEmptying {
public:
    // Becomes the connection's hook after each commit; the connection must outlive it.
    explicit LogEmptying(sqlite3* h);
    // The hook is taken away, the log emptied when it was held.
    ~LogEmptying();
    LogEmptying(const LogEmptying&) = delete;
    LogEmptying& operator=(const LogEmptying&) = delete;

    // Commits leave the log until release(), which empties it.
    void hold();
    void release();

    // How often an idle connection looks at the log and tries again to empty one a reader kept.
    static constexpr int kIdleRetryMs = 500;

private:
    static int afterCommit(void* self, sqlite3* h, const char* schema, int pages);
    // Empties the log now; when a reader keeps it, again once idle.
    void empty();
    // The idle look: a log with pages that nobody is writing (its own emptying failed, or its size and time of
    // change are as the last look found them) is emptied, without waiting.
    void emptyIfIdle();
    // Starts the idle looks, on the thread that runs Qt's event loop.
    void watch();

    // The log's size and time of change, as the last idle look found them.
    struct LogSeen {
        off_t size = 0;
        long long changedSec = 0;
        long changedNsec = 0;
        bool operator==(const LogSeen&) const = default;
    };

    sqlite3* h_;
    QByteArray log_; // the log at the database's name
    bool held_ = false;
    bool failed_ = false; // the last emptying left pages: tried again at each idle look
    LogSeen seen_;
    std::unique_ptr<QTimer> idle_;
};

} // namespace db::detail
