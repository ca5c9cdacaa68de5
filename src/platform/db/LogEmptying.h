#pragma once

// The log of a connection emptied so that at rest the database file alone holds every save. After each commit (the
// connection's hook, sqlite3_wal_hook: the one place every transaction of the layer ends) the log's pages are moved
// into the database file and the log emptied, without waiting; a program reading the log meanwhile keeps it. While
// its program is idle (a timer of the application's thread, when a Qt application runs its event loop, whichever
// thread opened the connection), the connection also looks at the log at the database's name: one its own emptying
// left, or one another program's save left (a program that saved while a reader kept the log, and ended or has no
// event loop), is emptied as soon as nothing keeps it. A save of several commits (OneSave) holds the emptying until
// it ends. Not part of the public interface.
//
// A connection is used by one thread at a time: a program may open its database on a second thread and hand the
// connection to the application's thread, which uses it from then on. The idle look is a use of the application's
// thread, made under the connection's own mutex (the layer opens every connection serialized): no call another
// thread makes on the connection runs amid it. A connection SQLite cannot serialize is looked at only when the
// application's thread opened it.

#include <QByteArray>

#include <memory>

#include <sys/types.h>

struct sqlite3;

namespace db::detail {

class LogEmptying {
public:
    // Becomes the connection's hook after each commit; the connection must outlive it.
    explicit LogEmptying(sqlite3* h);
    // The hook is taken away, the log emptied when it was held. The idle looks end with it (any thread).
    ~LogEmptying();
    LogEmptying(const LogEmptying&) = delete;
    LogEmptying& operator=(const LogEmptying&) = delete;

    // Commits leave the log until release(), which empties it.
    void hold();
    void release();

    // How often an idle connection looks at the log and tries again to empty one a reader kept.
    static constexpr int kIdleRetryMs = 500;

private:
    // The idle looks of one connection, shared with its timer on the application's thread (LogEmptying.cpp).
    struct Watch;

    static int afterCommit(void* self, sqlite3* h, const char* schema, int pages);
    // Empties the log now; when a reader keeps it, again once idle.
    void empty();
    // The idle look: a log with pages that nobody is writing (its own emptying failed, or its size and time of
    // change are as the last look found them) is emptied, without waiting.
    void emptyIfIdle();
    // Starts the idle looks: their timer is made on the application's thread.
    void watch();
    // On the application's thread: the timer, unless the connection's emptying has gone meanwhile.
    static void startLooks(const std::shared_ptr<Watch>& watch);
    // On the application's thread, at each tick: the idle look, under the connection's mutex (let be while another
    // thread is inside a call on the connection); once the emptying has gone, the timer goes.
    static void look(const std::shared_ptr<Watch>& watch);

    // The log's size and time of change, as the last idle look found them.
    struct LogSeen {
        off_t size = 0;
        long long changedSec = 0;
        long changedNsec = 0;
        bool operator==(const LogSeen&) const = default;
    };

    sqlite3* h_;
    QByteArray log_; // the log at the database's name
    // Read by the idle look, written under the connection's mutex.
    bool held_ = false;
    bool failed_ = false; // the last emptying left pages: tried again at each idle look
    LogSeen seen_;
    std::shared_ptr<Watch> watch_; // once the looks are asked for
};

} // namespace db::detail
