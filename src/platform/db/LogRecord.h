#pragma once

// Which database file a write-ahead log at a database's name was written for. SQLite finds a database's log by
// the database's name and applies whatever it finds there to the file it opens; a file put at the name takes a log
// written for another. So the layer's connections go through a VFS of their own over SQLite's unix VFS (LogVfs):
// each time SQLite starts a log (the 32-byte header at the start of a file opened as a log), the VFS first records,
// beside the database (`<db>-walid`, LogRecordFormat.h: written over the one there in place when this account may,
// else made anew and renamed over it), the file the connection holds (inode and birth time), the salts of the new
// header (with those of the header it replaces when those were the same file's) and the hash of each page of the
// file (PageHashes.h), which the checkpoint rules keep true (CheckpointRules.h). An opening then shows a log with
// pages to belong to the file it opens, by the record and the file's bytes, before SQLite may read it
// (CheckLogBelongs). Not part of the public interface.

#include "platform/db/DbError.h"

#include <QString>

#include <sys/types.h>

struct sqlite3;
struct sqlite3_mutex;

namespace db::detail {

// A file, told apart from any other: a file removed and another made at the same place may have its device and
// inode, not its birth time (0 where the file system does not keep one).
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    long long birthSec = 0;
    unsigned birthNsec = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file open at `fd`; false when it cannot be read.
[[nodiscard]] bool IdentityOf(int fd, FileIdentity* out);

// What the write that would start a log returns when the log's record cannot be written (an I/O error of the write,
// with an extended code of our own): the log is not started, and the layer reports it as 3043 naming the record
// (RecordNotWritten). A checkpoint's first write into the database file, or its sync, returns it too when the
// record cannot be marked or settled (CheckpointRules.h): the checkpoint stops and the log keeps its pages.
constexpr int kRecordNotWritten = 10 | (201 << 8); // SQLITE_IOERR | 201 << 8

// 3043 naming the record of the database file SQLite opened as `database`.
[[nodiscard]] DbError RecordNotWritten(const QString& database);

// A checkpoint of the database file SQLite opened as `database` was stopped by its record (kRecordNotWritten): the
// log keeps the saves, and the file alone lacks them. The first one of the program is kept for it to tell
// (db::TakeStoppedCheckpoint), as 3043 naming the log, the record and what to do, and the program's notice is asked
// for on the application's thread. Runs inside SQLite's calls: throws nothing.
void NoteStoppedCheckpoint(const char* database) noexcept;

// The name of the layer's VFS (registered on the first call), or nullptr when SQLite's unix VFS is not there to
// stand on.
[[nodiscard]] const char* GuardedVfs();

// The file the database connection opened next on this thread holds, set by the opening for the time of
// sqlite3_open_v2 (nullptr afterwards): its logs are recorded as this file's.
void ExpectHeldFile(const FileIdentity* held);

// 3045 naming `path`-wal when the log there holds pages that cannot be shown to belong to `file` (the file at
// `path`): with a sound record of another file, or a file whose bytes are no state the record keeps, "… guarda
// cambios hechos en otro archivo …" and the commands that move the log aside; with no record, a damaged one (its
// checksum tells any change), one of an earlier form or one of another log of the file, "… puede guardar cambios de
// este archivo que no pasaron a él, y no se puede saber si son suyos …" naming the record and its account, and the
// commands that copy the file and the log and bring the log into the file. A log that is absent, holds no page or
// has no valid header is nothing SQLite would apply, and goes.
[[nodiscard]] DbError CheckLogBelongs(const QString& path, const FileIdentity& file);

// A connection whose database file is no longer at its name moves the pages of its log into the file it holds
// (a checkpoint through its own descriptors, the log emptied), so that no page of it waits at the name for a file
// put there. Only a connection that has its log open does, and only when the log's record shows it to have been
// started for the file the connection holds (a log opened after the name changed is the other file's).
// `wait`: within the connection's busy timeout, else without waiting. Nothing for a connection
// whose file is in place.
void MovePagesIntoHeldFile(sqlite3* h, bool wait);

// Removes the temporaries left beside `path` by programs that ended while they made its record (those nobody holds).
void RemoveLeftTemporaries(const QString& path);

// Moves the log's pages into the database file and empties the log (a checkpoint that truncates it), without
// waiting: a program reading the log keeps it, another program's checkpoint or write stops it, and so does a
// record that cannot be marked or settled (CheckpointRules.h). True when the log was emptied and its record
// settled. Runs under the connection's mutex.
bool EmptyLogWithoutWaiting(sqlite3* h, const char* schema);

// The connection's own mutex held for the scope (that of a serialized connection, as the layer opens them; nothing
// for one SQLite does not serialize): the calls of the scope run with no call of another thread amid them. Without
// `wait`, it is taken only when no other thread holds it (taken()).
class ConnectionLock {
public:
    explicit ConnectionLock(sqlite3* h, bool wait = true);
    ~ConnectionLock();
    ConnectionLock(const ConnectionLock&) = delete;
    ConnectionLock& operator=(const ConnectionLock&) = delete;

    [[nodiscard]] bool taken() const { return taken_; }

private:
    sqlite3_mutex* mutex_;
    bool taken_ = true;
};

} // namespace db::detail
