#pragma once

#include "platform/runtime/Result.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <memory>

// Writing files without following symbolic links.
//
// A file is written whole into a new temporary file of the same folder (created with O_CREAT|O_EXCL|O_NOFOLLOW,
// so nothing already there is opened, a link included), flushed to disk and renamed over its name. The rename
// replaces whatever entry has that name, a symbolic link included, and never writes through it; readers see
// either the old file or the new one. QSaveFile is not used: it writes through a link at the target name.
//
// Modes: kDefaultMode keeps the mode of the regular file being replaced, and gives a new file the usual
// 0666 less the umask; kHostMode gives it the group and the mode of the host's database file (below); any other
// value is applied exactly (0600 for secrets, whatever the umask).
namespace rt {

constexpr int kDefaultMode = -1;
constexpr int kHostMode = -2;

// What the programs make in a host folder (folders, spool files, copies, lists, markers, locks, temporaries) takes
// the group and the mode of the host's database file, whatever the umask: where the database is the group's to
// write (a folder shared by a group of accounts), so is each of them, whether or not the folder gives its files
// its own group. The database file is the one the program opened last (db::Database::open and create name it);
// before any, a file is its owner's alone (0600) and keeps the account's group. While the database is not there
// yet (it is being made), a folder its group may write gives it and what is made beside it that group and 0660.
void SetHostDatabase(const QString& databaseFile);
struct HostAccess {
    unsigned mode = 0600; // permission bits of a file (a folder adds search wherever it may read)
    long long group = -1; // the group, -1 for the account's own
};
[[nodiscard]] HostAccess HostFileAccess();

// Makes the folder `path` and any missing folder above it with the host's group and mode (a folder may be searched
// wherever it may be read; inside a setgid folder it stays setgid). A folder that is already there and is this
// account's is given them too when it has fewer (one made before the database was shared); another account's is
// left as it is. Fails with the reason in Spanish.
[[nodiscard]] Status MakeHostFolder(const QString& path);

// Makes the folder `path` for this account alone (mode 0700; the folder above must be there), or checks the one
// already there: a folder, not a link to one, of this account, whose mode is made 0700 when it gives more (as a
// folder of the temporary folder, which every account may write, must be kept). Anything else at the name is left as
// it is, and refused with the reason, which reads after the folder's name: what it is, whose, and what that account
// must do (or "no se puede crear: " and the system's reason).
[[nodiscard]] Status MakePrivateFolder(const QString& path);

// Whose a file opened by OpenRegularFile may be.
enum class FileAccount { Any,   // any account's (a file of a folder shared by a group)
                         Own }; // this account's alone (a file of the temporary folder, which every account may write)

// Opens a file that may be there already (one the program did not just make) to read, write or lock it: O_RDONLY,
// O_WRONLY or O_RDWR in `flags`, with O_CREAT to make it (with `createMode`, less the umask) when nothing has its
// name. Never through a symbolic link, and never waiting: whatever is not a regular file is refused by its entry
// before it is opened, and a FIFO put there meanwhile is opened without waiting for its other end. The file is kept
// only when the open descriptor is a regular file (and this account's, with FileAccount::Own); anything else is
// closed again untouched. The descriptor (close-on-exec, in blocking mode), or the reason, which reads after the
// file's name: what the file is, whose, and what that account must do (or "no se puede abrir: " and the system's
// reason).
[[nodiscard]] Result<int> OpenRegularFile(const QString& path, int flags, FileAccount account = FileAccount::Any,
                                          int createMode = 0600);
// The same check for a descriptor already open: passed, or the refusal as OpenRegularFile gives it.
[[nodiscard]] Status CheckRegularFile(int fd, FileAccount account = FileAccount::Any);

// Takes the exclusive lock (flock) on `fd` without waiting (a signal meanwhile is no answer): 0 when it is held,
// else the system's error (EWOULDBLOCK: another holds it).
[[nodiscard]] int TryLock(int fd);

// How long a program waits for another program's lock on a file it rewrites before it gives up.
constexpr int kLockWaitMs = 3000;
// Takes the exclusive lock (flock) on `fd`, the file at `path`, waiting for another holder no longer than `waitMs`
// (0: not at all; never for the holder's whole time). The reason, which reads after the file's name, names the
// file's owner and what to do.
[[nodiscard]] Status LockWithin(int fd, const QString& path, int waitMs = kLockWaitMs);

// Opens the lock file `path` for flock: the regular file at the name, as OpenRegularFile opens it (for writing when it may, else
// for reading, which locks as well: a lock file left by another account never stops this one), or a new one with
// the host's group and mode. The descriptor, or the reason in Spanish, after the file's name (naming the owner
// of a file it cannot open, or of the folder it cannot make one in, and what to do).
[[nodiscard]] Result<int> OpenLockFile(const QString& path);

// The system's reason for `err`, in Spanish, for a message.
[[nodiscard]] QString SystemErrorText(int err);
// An account as a message names it: its name, else its number.
[[nodiscard]] QString AccountName(unsigned uid);
// Who owns the file at `path` (not following a link), as AccountName gives it; empty when there is none.
[[nodiscard]] QString FileOwner(const QString& path);
// A file of another account that this one cannot replace nor write, for a message: its name, whose it is and what
// that account must do.
[[nodiscard]] QString ForeignFileText(const QString& path);

// Writes `data` as the whole content of `path`. A failure (the old file and folder as they were, no temporary
// left) gives the reason.
[[nodiscard]] Status WriteFileAtomically(const QString& path, const QByteArray& data, int mode = kDefaultMode);

// The names of the temporaries that AtomicFile makes for the files whose names match `namePattern` (a regular
// expression for a whole name, without anchors): ".<name>.<eight hex digits>.tmp". A temporary is locked
// (flock) while it is written, so a leftover of a killed writer is told from one in use (RemoveUnheldFile).
QRegularExpression AtomicTemporaryPattern(const QString& namePattern,
                                          QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption);

// A file written piece by piece and put in place only by commit(). Until then the old file (if any) stays
// as it was. Destroying it without commit() abandons it (the temporary is removed).
class AtomicFile {
public:
    explicit AtomicFile(const QString& path, int mode = kDefaultMode);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary; fails with the reason when the folder does not take it.
    [[nodiscard]] Status open();
    [[nodiscard]] bool isOpen() const { return fd_ >= 0; }
    // Appends bytes; false once any write has failed (commit() then fails too).
    [[nodiscard]] bool write(const QByteArray& data);
    // The open temporary as a device (for QTextStream and the like); null when not open.
    QIODevice* device() { return isOpen() ? &file_ : nullptr; }
    // Flushes, syncs and renames the temporary over the path. Fails with the reason (temporary removed) when
    // any step failed. Inside a folder that keeps each account's files (sticky), another account's file cannot be
    // renamed over: when it is the group's to write (as the programs make it), its contents are replaced instead,
    // under its lock (another program's lock is waited for kLockWaitMs at most, then the file is named with its
    // owner and what to do); one that cannot be written either, or is no regular file, is named likewise.
    [[nodiscard]] Status commit();
    // Removes the temporary; the path is left as it was.
    void abandon();

    [[nodiscard]] QString path() const { return path_; }

private:
    QString path_;
    QString temp_;
    int mode_;
    HostAccess host_;
    int fd_ = -1;
    bool failed_ = false;
    QFile file_;
};

// Creates `path` as a new file and opens it for writing: fails when anything has that name already, a symbolic
// link included (O_CREAT|O_EXCL|O_NOFOLLOW). The open file (moved out with take()), or the reason it was not
// created.
[[nodiscard]] Result<std::unique_ptr<QFile>> CreateNewFile(const QString& path, int mode = kDefaultMode);

// The file RemoveUnheldFile removed: its identity and how many names it had (this one counted).
struct RemovedFile {
    quint64 device = 0;
    quint64 inode = 0;
    quint64 links = 0;
};
// Removes a leftover file at `path` unless some process holds its lock (flock): the file is opened as
// OpenRegularFile opens it (anything but a regular file stays where it is), locked without waiting, and
// unlinked only with the lock held and only while it is still the file at the name. True when it was removed,
// and then what it was in `removed` when given.
[[nodiscard]] bool RemoveUnheldFile(const QString& path, RemovedFile* removed = nullptr);

// What ReadRegularFile found.
enum class FileRead { Ok,
                      Missing,    // cannot be opened (absent, unreadable, or a link when links are not followed)
                      NotRegular, // a FIFO, device, socket or folder: refused without waiting for it
                      TooLarge,   // more than the cap, by its size or by what could be read
                      Failed };   // a read error

// Reads the whole of a regular file of at most `maxBytes` bytes. The file is opened without waiting (a FIFO
// never blocks), checked to be a regular file before anything is read, and never read past the cap, so a
// link to a device or a file that keeps growing costs no more than the cap. With `followLink` false a
// symbolic link at the name is refused (Missing). `contents` is filled only on Ok.
FileRead ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray* contents, bool followLink = true);

} // namespace rt
