#pragma once

// The log of a connection emptied so that at rest the database file alone holds every save. After each commit (the
// connection's hook, sqlite3_wal_hook: the one place every transaction of the layer ends) the log's pages are moved
// into the database file and the log emptied, without waiting; a program reading the log meanwhile keeps it, and the
// connection then tries again while its program is idle (a timer of the thread that owns it, when that thread runs
// Qt's event loop), until the log is empty. A save of several commits (OneSave) holds the emptying until it ends.
// Not part of the public interface.

#include <memory>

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

    // How often an idle connection tries again to empty a log a reader kept.
    static constexpr int kIdleRetryMs = 500;

private:
    static int afterCommit(void* self, sqlite3* h, const char* schema, int pages);
    // Empties the log now; when a reader keeps it, again once idle.
    void empty();
    void emptyIfIdle();

    sqlite3* h_;
    bool held_ = false;
    std::unique_ptr<QTimer> idle_;
};

} // namespace db::detail
