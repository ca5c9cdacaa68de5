#pragma once

// How the layer opens a database or workgroup file: the name is resolved once, the file found there is checked
// before SQLite may touch it, and exactly that file is opened. Not part of the public interface; the layer's
// openings use it, and the tests of the opening.

#include "platform/db/DbError.h"
#include "platform/db/LogRecord.h"
#include "platform/db/Result.h"

#include <QString>

#include <functional>
#include <memory>

#include <sys/types.h>

struct sqlite3;

namespace db::detail {

// What a file is before SQLite may touch it: SQLite itself would take an empty file (or any file of fewer than
// 100 bytes) for a new database and write a header into it.
enum class FileKind { Missing,
                      Database,
                      Other,
                      Unreadable };

// A file as it was checked.
struct CheckedFile {
    QString name; // as the caller gave it, for messages
    // The file SQLite is given: the name resolved once (SQLite follows symbolic links, in the folders of the name
    // too, and keeps its side files beside the file it reaches), or the name itself when nothing resolves.
    QString path;
    FileKind kind = FileKind::Missing;
    // Which file it was, for a regular file that could be opened.
    dev_t device = 0;
    ino_t inode = 0;
    long long birthSec = 0;
    unsigned birthNsec = 0;
    [[nodiscard]] FileIdentity identity() const { return {device, inode, birthSec, birthNsec}; }
};

// Resolves `name` and looks at the file there without following a link and without waiting on a FIFO: its kind
// (a database by its header) and which file it is.
[[nodiscard]] CheckedFile ExamineFile(const QString& name);

// SQLite opens the side files of a database as it finds them: it would wait for ever on a FIFO at one of their
// names, read or write a device, and write through a second name of another file (a hard link) into that file.
// A side file at `path` (the file SQLite uses) that is there and is no regular file (a link included), or that has
// more than one name, is refused by its name (3045).
[[nodiscard]] DbError CheckSideFiles(const QString& path);

// 3045 for a file found swapped at `name` between its check and its opening.
[[nodiscard]] DbError ChangedWhileOpening(const QString& name);
// 3045 for a database no longer at `name` while a connection holds it (another file renamed over it).
[[nodiscard]] DbError ReplacedWhileOpen(const QString& name);

// Whether the file `h` holds is still the file at its name: false once another file took the name (or the file
// was removed). A connection that cannot tell (a database in memory) counts as in place.
[[nodiscard]] bool StillAtItsName(sqlite3* h);

// SQLite finds a database's log and its index by the database's name. A program that still holds a file that
// another file replaced at that name keeps using them: an opening of the new file would share them with it. So
// when the index (`path`-shm) is held by another connection, the opening goes on only when each holder is proven
// to hold the checked file too (other processes: their locks on it, in /proc/locks, or the one lock F_GETLK
// shows; this process: the connections it has open); else the index is refused by its name (3045). A holder that
// cannot be named (F_GETLK's pid 0: a process outside this pid namespace) is not shown to hold the file.
// `inUseForIt`, when given, tells whether the index is held, and only by programs shown to hold the file.
[[nodiscard]] DbError CheckSideFilesHolders(const CheckedFile& file, bool* inUseForIt = nullptr);

// Closes a connection made by OpenCheckedFile, and forgets which file it held. A connection whose file is no longer
// at its name moves the pages of its log into that file first (MovePagesIntoHeldFile).
struct CloseConnection {
    void operator()(sqlite3* h) const;
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

// Opens the checked file and no other: SQLite is given its resolved path and refuses a symbolic link anywhere on it
// (SQLITE_OPEN_NOFOLLOW); the descriptor SQLite opens is compared with the checked device and inode as it is
// opened (SQLite's system call "open" passes through this layer, and so does every look-up of the name while the
// opening runs), SQLite must hold it under the name checked (it names its side files after it), the name must
// still lead to it, and those side files are checked again, their index for holders of another file too
// (CheckSideFilesHolders), and a log there with pages must be shown to be the checked file's (CheckLogBelongs) unless
// programs of that file hold it. SQLite opens it through the layer's VFS (GuardedVfs), which records the file each
// log it starts is written for. A name swapped between the check and the opening, or swapped and swapped back while
// SQLite opens it (for a link, another file, a folder that leads elsewhere), is refused with 3045 before anything
// is read. A failure of SQLite's own opening becomes the caller's error through `failed`, given SQLite's result.
[[nodiscard]] Result<Connection> OpenCheckedFile(const CheckedFile& file, int flags,
                                                 const std::function<DbError(int rc)>& failed);

} // namespace db::detail
