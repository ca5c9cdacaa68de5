#include "platform/db/Opening.h"
#include "platform/db/LogRecord.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace db::detail {

namespace {

// The files SQLite keeps beside a database file: its rollback journal, its write-ahead log and the log's index;
// and the layer's record of the file the log was written for (LogRecord.h).
constexpr const char* kSideSuffixes[] = {"-journal", "-wal", "-shm", "-walid"};

DbError Changed(const CheckedFile& file)
{
    return ChangedWhileOpening(file.name);
}

// The bytes SQLite's unix VFS locks in a log's index: the locks of the log from byte 120, and from byte 128 the
// one every connection that uses the index holds for as long as it is open.
constexpr off_t kIndexLocksStart = 120;
constexpr off_t kIndexLocksLength = 9;
// A database file's bytes of SQLite's shared lock, which a connection in WAL mode keeps while it is open.
constexpr off_t kSharedLockStart = 0x40000000 + 2;
constexpr off_t kSharedLockLength = 510;
// How often, and how far apart, a holder of the index not shown to hold the opened file is looked at
// before the opening is refused (about a quarter of a second in all).
constexpr int kHolderLooks = 12;
constexpr std::chrono::milliseconds kHolderPause(20);

// The file an opening expects SQLite to open at `path`, while sqlite3_open_v2 runs on this thread.
struct Expected {
    const char* path = nullptr;
    FileIdentity file;
    int opens = 0;          // descriptors opened at the path
    bool heldIt = false;    // one of them is the checked file
    bool foundIt = false;   // a look-up of the name found the checked file
    bool elsewhere = false; // a descriptor or a look-up found another file
};
thread_local Expected* t_expected = nullptr;

using OpenCall = int (*)(const char*, int, int);
using StatCall = int (*)(const char*, struct stat*);
sqlite3_syscall_ptr g_open = nullptr;
sqlite3_syscall_ptr g_stat = nullptr;
bool g_watching = false;

bool Same(const struct stat& st, const Expected& e) { return st.st_dev == e.file.device && st.st_ino == e.file.inode; }

// SQLite's "open", which compares what it opened at the expected path with the checked file: another file is
// closed and the opening fails as if there were none.
// A log or index SQLite has just made (empty, this account's) gets the database file's group, as SQLite gives it
// the database's mode: in a folder shared by a group that does not give its files its own group (no setgid), the
// other accounts of the group may then use it while this program holds it.
void GiveDatabaseGroup(int fd, const char* path, int flags)
{
    const size_t length = std::strlen(path);
    if (!(flags & O_CREAT) || length < 5
        || (std::strcmp(path + length - 4, "-wal") != 0 && std::strcmp(path + length - 4, "-shm") != 0))
        return;
    struct stat side {};
    struct stat database {};
    if (::fstat(fd, &side) == 0 && side.st_size == 0 && side.st_uid == ::geteuid()
        && ::stat(std::string(path, length - 4).c_str(), &database) == 0 && database.st_gid != side.st_gid)
        (void)::fchown(fd, uid_t(-1), database.st_gid);
}

int OpenWatched(const char* path, int flags, int mode)
{
    const int fd = reinterpret_cast<OpenCall>(g_open)(path, flags, mode);
    if (fd >= 0)
        GiveDatabaseGroup(fd, path, flags);
    Expected* e = t_expected;
    if (fd < 0 || !e || std::strcmp(path, e->path) != 0)
        return fd;
    ++e->opens;
    FileIdentity held;
    if (IdentityOf(fd, &held) && held == e->file) {
        e->heldIt = true;
        return fd;
    }
    e->elsewhere = true;
    ::close(fd);
    errno = ENOENT;
    return -1;
}

// SQLite's "stat": a look-up of the expected path that finds another file is noted (SQLite takes a descriptor it
// already has for the file it finds there instead of opening one).
int StatWatched(const char* path, struct stat* st)
{
    const int rc = reinterpret_cast<StatCall>(g_stat)(path, st);
    Expected* e = t_expected;
    if (rc == 0 && e && std::strcmp(path, e->path) == 0) {
        if (Same(*st, *e))
            e->foundIt = true;
        else
            e->elsewhere = true;
    }
    return rc;
}

// Puts the watched calls in SQLite's default VFS, once, before this layer's first connection.
bool WatchOpenings()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        if (!vfs || vfs->iVersion < 3 || !vfs->xSetSystemCall || !vfs->xGetSystemCall)
            return;
        g_open = vfs->xGetSystemCall(vfs, "open");
        g_stat = vfs->xGetSystemCall(vfs, "stat");
        if (!g_open || !g_stat)
            return;
        if (vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&OpenWatched)) != SQLITE_OK)
            return;
        if (vfs->xSetSystemCall(vfs, "stat", reinterpret_cast<sqlite3_syscall_ptr>(&StatWatched)) != SQLITE_OK) {
            vfs->xSetSystemCall(vfs, "open", g_open);
            return;
        }
        g_watching = true;
    });
    return g_watching;
}

// The connections of this process made by OpenCheckedFile, and the file each holds.
struct Held {
    sqlite3* handle;
    QString path;
    dev_t device;
    ino_t inode;
};
std::mutex g_heldLock;
std::vector<Held> g_held;

void Remember(sqlite3* h, const CheckedFile& file)
{
    const std::lock_guard<std::mutex> lock(g_heldLock);
    g_held.push_back({h, file.path, file.device, file.inode});
}

void Forget(sqlite3* h)
{
    const std::lock_guard<std::mutex> lock(g_heldLock);
    g_held.erase(std::remove_if(g_held.begin(), g_held.end(), [h](const Held& held) { return held.handle == h; }),
                 g_held.end());
}

// Whether a connection of this process holds another file under `file`'s name.
bool ThisProcessHoldsAnother(const CheckedFile& file)
{
    const std::lock_guard<std::mutex> lock(g_heldLock);
    return std::any_of(g_held.begin(), g_held.end(), [&file](const Held& held) {
        return held.path == file.path && (held.device != file.device || held.inode != file.inode);
    });
}

// The processes with a lock on a file, as /proc/locks lists them; `known` false when it cannot be read.
std::set<pid_t> LockHolders(dev_t device, ino_t inode, bool* known)
{
    std::set<pid_t> pids;
    std::ifstream locks("/proc/locks");
    *known = bool(locks);
    char id[64];
    std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(device), minor(device), static_cast<unsigned long long>(inode));
    std::string line;
    while (std::getline(locks, line)) {
        // "1: POSIX  ADVISORY  READ 1234 08:01:5678 128 128", a waiter with "->" after the number.
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string w; fields >> w;)
            words.push_back(w);
        const size_t at = words.size() > 1 && words[1] == "->" ? 2 : 1;
        if (words.size() < at + 5 || words[at + 4] != id)
            continue;
        pids.insert(pid_t(std::atol(words[at + 3].c_str())));
    }
    return pids;
}

// Whether process `pid` has a descriptor open on the file (when its descriptors can be read).
bool HasOpen(pid_t pid, const CheckedFile& file)
{
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st {};
        if (entry->d_name[0] != '.' && ::stat((folder + "/" + entry->d_name).c_str(), &st) == 0
            && st.st_dev == file.device && st.st_ino == file.inode) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Whether this process has the index of `file` open (its layer's connections of another file at the name are
// refused before: ThisProcessHoldsAnother).
bool ThisProcessHoldsTheIndex(const CheckedFile& file)
{
    struct stat st {};
    if (::stat(QFile::encodeName(file.path + QStringLiteral("-shm")).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return HasOpen(::getpid(), CheckedFile{{}, {}, FileKind::Database, st.st_dev, st.st_ino});
}

// The process holding a lock on `fd` that a write lock of the range would meet, or nothing for none. A holder
// the kernel does not name to this process (one outside its pid namespace) is 0.
std::optional<pid_t> LockHolder(int fd, off_t start, off_t length)
{
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = start;
    probe.l_len = length;
    if (::fcntl(fd, F_GETLK, &probe) != 0 || probe.l_type == F_UNLCK)
        return std::nullopt;
    return probe.l_pid;
}

} // namespace

DbError ChangedWhileOpening(const QString& name)
{
    return DbError::make(jet::SideFileUnusable, QStringLiteral("%1 cambió mientras se abría").arg(name));
}

DbError ReplacedWhileOpen(const QString& name)
{
    return DbError::make(jet::SideFileUnusable, QStringLiteral("%1 fue reemplazada mientras estaba abierta").arg(name));
}

bool StillAtItsName(sqlite3* h)
{
    int moved = 0;
    return sqlite3_file_control(h, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || moved == 0;
}

DbError CheckSideFilesHolders(const CheckedFile& file, bool* inUseForIt)
{
    bool heldForIt = false;
    const QString index = file.path + QStringLiteral("-shm");
    const auto inUse = [&index] {
        return DbError::make(jet::SideFileUnusable, QStringLiteral("%1 está en uso por otro archivo con ese nombre").arg(index));
    };
    // A connection of this process never shows in F_GETLK (its locks are the process's own).
    if (ThisProcessHoldsAnother(file))
        return inUse();
    // True when a process holds the index and is not shown to hold the opened file.
    const auto heldForAnother = [&index, &file, &heldForIt] {
        heldForIt = false;
        const int fd = ::open(QFile::encodeName(index).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false; // no index: SQLite makes it for this file alone
        struct stat st {};
        const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        const std::optional<pid_t> holder = regular ? LockHolder(fd, kIndexLocksStart, kIndexLocksLength) : std::nullopt;
        ::close(fd);
        if (!holder)
            return false;
        bool listed = false;
        // A holder that cannot be named (0: outside this pid namespace, or hidden from /proc) is not shown to hold
        // the file.
        std::set<pid_t> holders = LockHolders(st.st_dev, st.st_ino, &listed);
        holders.insert(*holder);
        holders.erase(::getpid());
        std::set<pid_t> ofTheFile = LockHolders(file.device, file.inode, &listed);
        if (!listed) {
            // Without the list, the one holder of the file's shared lock F_GETLK shows.
            const int dbFd = ::open(QFile::encodeName(file.path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            struct stat dbSt {};
            if (dbFd >= 0 && ::fstat(dbFd, &dbSt) == 0 && dbSt.st_dev == file.device && dbSt.st_ino == file.inode)
                ofTheFile.insert(LockHolder(dbFd, kSharedLockStart, kSharedLockLength).value_or(0));
            if (dbFd >= 0)
                ::close(dbFd);
        }
        for (const pid_t pid : holders)
            if (pid <= 0 || (!ofTheFile.count(pid) && !HasOpen(pid, file)))
                return true;
        heldForIt = true;
        return false;
    };
    // A program that ends closes its database before its index (the kernel closes a process's files in
    // the order of their numbers), so for a moment it holds the index alone: a holder not shown to hold
    // the file is looked at again until it has let go, and refused only when it still holds it then.
    for (int vez = 0; vez < kHolderLooks; ++vez) {
        if (!heldForAnother()) {
            if (inUseForIt)
                *inUseForIt = heldForIt;
            return {};
        }
        if (vez + 1 < kHolderLooks)
            std::this_thread::sleep_for(kHolderPause);
    }
    return inUse();
}

CheckedFile ExamineFile(const QString& name)
{
    CheckedFile file;
    file.name = name;
    file.path = name;
    if (name.isEmpty())
        return file;
    const QString resolved = QFileInfo(name).canonicalFilePath();
    if (!resolved.isEmpty())
        file.path = resolved;
    const QByteArray path = QFile::encodeName(file.path);
    struct stat st {};
    // A link left at the name leads nowhere (or in a loop): there is no file.
    if (::lstat(path.constData(), &st) != 0 || S_ISLNK(st.st_mode))
        return file;
    // A folder, a FIFO, a device: never opened (a FIFO would wait for a writer).
    if (!S_ISREG(st.st_mode)) {
        file.kind = FileKind::Other;
        return file;
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        file.kind = errno == ENOENT || errno == ELOOP ? FileKind::Missing : FileKind::Unreadable;
        return file;
    }
    struct stat held {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
        ::close(fd);
        file.kind = FileKind::Other;
        return file;
    }
    FileIdentity identity;
    if (!IdentityOf(fd, &identity)) {
        ::close(fd);
        file.kind = FileKind::Unreadable;
        return file;
    }
    file.device = identity.device;
    file.inode = identity.inode;
    file.birthSec = identity.birthSec;
    file.birthNsec = identity.birthNsec;
    static const QByteArray kHeader("SQLite format 3\0", 16);
    char header[16];
    qsizetype got = 0;
    while (got < qsizetype(sizeof header)) {
        const ssize_t n = ::read(fd, header + got, sizeof header - size_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    file.kind = QByteArray(header, got) == kHeader ? FileKind::Database : FileKind::Other;
    return file;
}

DbError CheckSideFiles(const QString& path)
{
    for (const char* suffix : kSideSuffixes) {
        const QString side = path + QLatin1String(suffix);
        struct stat st {};
        if (::lstat(QFile::encodeName(side).constData(), &st) != 0)
            continue;
        if (!S_ISREG(st.st_mode))
            return DbError::make(jet::SideFileUnusable, QStringLiteral("%1 no es un archivo común").arg(side));
        // SQLite writes its files in place, into whatever file has the name; the layer's record is replaced whole
        // (or written over only when it has one name), so a second name of it misleads nothing.
        if (st.st_nlink > 1 && std::strcmp(suffix, "-walid") != 0)
            return DbError::make(jet::SideFileUnusable,
                                 QStringLiteral("%1 es también otro archivo (tiene %2 nombres)").arg(side).arg(qulonglong(st.st_nlink)));
    }
    return {};
}

void CloseConnection::operator()(sqlite3* h) const
{
    Forget(h);
    // SQLite leaves the log of a file no longer at its name as it is when it closes: its pages go into the file
    // first, whatever file is at the name now.
    MovePagesIntoHeldFile(h, true);
    sqlite3_close_v2(h);
}

Result<Connection> OpenCheckedFile(const CheckedFile& file, int flags, const std::function<DbError(int rc)>& failed)
{
    const QByteArray path = QFile::encodeName(file.path);
    // Without the watched calls the file SQLite holds cannot be told, nor its logs recorded: nothing is opened.
    const bool watching = WatchOpenings();
    const char* vfs = GuardedVfs();
    if (!watching || !vfs)
        return Changed(file);
    Expected expected;
    expected.path = path.constData();
    expected.file = file.identity();
    sqlite3* raw = nullptr;
    t_expected = &expected;
    ExpectHeldFile(&expected.file);
    const int rc = sqlite3_open_v2(path.constData(), &raw, flags | SQLITE_OPEN_NOFOLLOW, vfs);
    ExpectHeldFile(nullptr);
    t_expected = nullptr;
    Connection h(raw);
    // The descriptor SQLite holds is the checked file when it opened one there and that was the file, or when it
    // opened none and took the one it had for the file it found there.
    if (expected.elsewhere || (rc == SQLITE_OK && !expected.heldIt && (expected.opens > 0 || !expected.foundIt)))
        return Changed(file);
    if (rc != SQLITE_OK) {
        // The resolved path had no link when it was checked: one there now is a name swapped meanwhile.
        if (h && sqlite3_extended_errcode(h.get()) == SQLITE_CANTOPEN_SYMLINK)
            return Changed(file);
        return failed(rc);
    }
    // SQLite opens the database file itself and leaves its side files until the first statement. It holds the
    // checked file (above) under the name checked (its side files are named after it), and the name still leads
    // to that file.
    const char* held = sqlite3_db_filename(h.get(), "main");
    if (!held || QFile::decodeName(held) != file.path)
        return Changed(file);
    struct stat now {};
    if (::lstat(path.constData(), &now) != 0 || !S_ISREG(now.st_mode) || now.st_dev != file.device || now.st_ino != file.inode)
        return Changed(file);
    // The side files SQLite will open are those beside the checked file: checked again now that nothing can
    // lead SQLite elsewhere.
    if (DbError side = CheckSideFiles(file.path); !side.ok())
        return side;
    bool inUse = false;
    if (DbError side = CheckSideFilesHolders(file, &inUse); !side.ok())
        return side;
    // A log that programs of this file have in use is theirs: SQLite has read it for this file already. This
    // process's own connections never show in F_GETLK: its descriptors of the index tell.
    if (!inUse) {
        if (DbError log = CheckLogBelongs(file.path, file.identity()); !log.ok() && !ThisProcessHoldsTheIndex(file))
            return log;
    }
    RemoveLeftTemporaries(file.path);
    Remember(h.get(), file);
    return Result<Connection>(std::move(h));
}

} // namespace db::detail
