#include "platform/db/LogRecord.h"

#include "platform/db/Database.h"
#include "platform/db/Opening.h"
#include "platform/runtime/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace db::detail {

namespace {

constexpr const char* kVfsName = "kv744-unix";
constexpr const char* kRecordSuffix = "-walid";
// A log's header, and the header of each of its pages: a log shorter than both holds no page.
constexpr int kLogHeader = 32;
constexpr int kPageHeader = 24;
// Where the header keeps its two salts, which every page of the log repeats.
constexpr int kSaltsAt = 16;
constexpr int kSaltsLength = 8;
// An opening that meets a log started by a program of the same file between its reading of the log and of the
// record looks again, this often and this far apart.
constexpr int kLooks = 3;
constexpr std::chrono::milliseconds kLookPause(20);

// What the database file is as the layer last wrote it: in WAL mode only checkpoints write the file, and the layer
// sees each of them. Its size and time of change, and a digest of its first page (the header: the file's page count,
// schema cookie and free list; and the schema's root). A file whose bytes were replaced (a backup copied in place
// over it: the same inode, the same birth time) differs in one of them unless it is that state byte for byte, with
// its time of change kept too.
struct Fingerprint {
    std::uint64_t size = 0;
    std::int64_t changedSec = 0;
    std::uint64_t changedNsec = 0;
    std::uint64_t firstPage = 0;
    bool operator==(const Fingerprint&) const = default;
};
static_assert(sizeof(Fingerprint) == 32);

// What `<db>-walid` holds, written by one program and read whole by another on the same machine.
struct Record {
    char magic[8] = {'K', 'V', 'W', 'A', 'L', 'I', 'D', '2'};
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t birthSec = 0;
    std::uint32_t birthNsec = 0;
    std::uint32_t hasPrevious = 0;
    unsigned char salts[kSaltsLength] = {};
    unsigned char previous[kSaltsLength] = {};
    // What the two states below tell (State).
    std::uint32_t state = 0;
    std::uint32_t unused = 0;
    Fingerprint before;
    Fingerprint after;
};
static_assert(sizeof(Record) == 128);
// Settled: the file is as the last checkpoint left it (`after`), or as it was before it (`before`: its pages did not
// reach the disk). Unknown (the first form of the record, or a file that could not be read, or one a checkpoint was
// writing when the log started): the log is told by the file's identity and salts alone.
enum State : std::uint32_t { Unknown = 0,
                             Settled = 1 };

// The first form of the record (identity and salts only), as a program of an earlier version leaves it.
constexpr size_t kFirstRecordSize = 56;
constexpr char kFirstRecordMagic[8] = {'K', 'V', 'W', 'A', 'L', 'I', 'D', '1'};

// A cheap digest (FNV-1a, 64 bits).
std::uint64_t Digest(const unsigned char* bytes, size_t length)
{
    std::uint64_t h = 14695981039346656037ULL;
    for (size_t i = 0; i < length; ++i)
        h = (h ^ bytes[i]) * 1099511628211ULL;
    return h;
}

bool IsRecord(const Record& r) { return std::memcmp(r.magic, Record{}.magic, sizeof r.magic) == 0; }

// Whether the record was written for `file`. The record lies beside the database, on its file system, where the
// inode and the birth time tell the file; the device number is not compared: a file system may be given another
// at each mount (a removable disk, a network or FUSE share, a btrfs volume), and the log a crash left would then
// be refused as another file's after a restart.
bool OfFile(const Record& r, const FileIdentity& file)
{
    return r.inode == std::uint64_t(file.inode) && r.birthSec == file.birthSec && r.birthNsec == file.birthNsec;
}

// Whether a log whose header holds `salts` is the one the record was written for (or the one it replaced).
bool HasSalts(const Record& r, const unsigned char* salts)
{
    return std::memcmp(r.salts, salts, kSaltsLength) == 0
           || (r.hasPrevious && std::memcmp(r.previous, salts, kSaltsLength) == 0);
}

// A log header SQLite would read (its magic number, either byte order of its checksums).
bool IsLogHeader(const unsigned char* h)
{
    return h[0] == 0x37 && h[1] == 0x7f && h[2] == 0x06 && (h[3] == 0x82 || h[3] == 0x83);
}

bool ReadWhole(int fd, void* to, size_t length, off_t at)
{
    size_t got = 0;
    while (got < length) {
        const ssize_t n = ::pread(fd, static_cast<char*>(to) + got, length - got, at + off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += size_t(n);
    }
    return true;
}

bool WriteWhole(int fd, const void* from, size_t length, off_t at)
{
    size_t put = 0;
    while (put < length) {
        const ssize_t n = ::pwrite(fd, static_cast<const char*>(from) + put, length - put, at + off_t(put));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        put += size_t(n);
    }
    return true;
}

bool ReadRecord(const std::string& path, Record* out)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok && st.st_size == off_t(kFirstRecordSize)) {
        // The first form: the same fields up to the salts, no state of the file.
        Record first;
        ok = ReadWhole(fd, &first, kFirstRecordSize, 0) && std::memcmp(first.magic, kFirstRecordMagic, 8) == 0;
        std::memcpy(first.magic, Record{}.magic, sizeof first.magic);
        first.state = Unknown;
        *out = first;
    } else {
        ok = ok && st.st_size == off_t(sizeof(Record)) && ReadWhole(fd, out, sizeof(Record), 0) && IsRecord(*out);
    }
    ::close(fd);
    return ok;
}

// The fingerprint of the file open at `fd`; false when it cannot be read.
bool FingerprintOf(int fd, Fingerprint* out)
{
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return false;
    out->size = std::uint64_t(st.st_size);
    out->changedSec = st.st_mtim.tv_sec;
    out->changedNsec = std::uint64_t(st.st_mtim.tv_nsec);
    // The page size is the header's (bytes 16-17, 1 for 65536); the first page, or what there is of it.
    unsigned char size[2] = {};
    size_t page = 4096;
    if (st.st_size >= 100 && ReadWhole(fd, size, 2, 16)) {
        const unsigned v = (unsigned(size[0]) << 8) | size[1];
        page = v == 1 ? 65536 : (v >= 512 ? v : 4096);
    }
    const size_t length = std::min(page, size_t(st.st_size));
    std::string bytes(length, '\0');
    if (length > 0 && !ReadWhole(fd, bytes.data(), length, 0))
        return false;
    out->firstPage = Digest(reinterpret_cast<const unsigned char*>(bytes.data()), length);
    return true;
}

// Whether the file open at `fd` is in a state the record keeps (or the record keeps none).
bool IsRecordedState(const Record& r, int fd)
{
    if (r.state != Settled)
        return true;
    Fingerprint now;
    return FingerprintOf(fd, &now) && (now == r.before || now == r.after);
}

// Writes the record over the one at the name, in place: a regular file of one name, opened without following a
// link or waiting on a FIFO, which this account may write (it has the database's group and mode, below). One
// synced write of a few bytes, as SQLite writes its log; false when there is no such file.
bool OverwriteRecord(const std::string& path, const Record& record, const struct stat& database, bool sync = true)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
    // A record of this account with another group or mode than the database's (an older one): given them, so
    // that the group's other accounts may write it too.
    if (ok && st.st_uid == ::geteuid() && database.st_gid != gid_t(-1)
        && (st.st_gid != database.st_gid || (st.st_mode & 0777) != (database.st_mode & 0666))) {
        (void)::fchown(fd, uid_t(-1), database.st_gid);
        (void)::fchmod(fd, database.st_mode & 0666);
    }
    ok = ok && WriteWhole(fd, &record, sizeof record, 0) && ::ftruncate(fd, off_t(sizeof record)) == 0
         && (!sync || ::fdatasync(fd) == 0);
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// Makes the record anew (a new file beside it, `.<db>-walid.XXXXXXXX.tmp`, held while it is written, given the
// database file's group and mode, synced and renamed over the name, which replaces whatever is there rather than
// following it, and the folder synced, so that the record of a log whose header reached the disk is there after a
// crash too). Every account that may write the database may write the record made so: a folder shared by a
// group works whether or not it gives its files its own group (setgid) and keeps each account's files (sticky).
bool CreateRecord(const std::string& path, const Record& record, const struct stat& database)
{
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    const std::string base = path.substr(path.rfind('/') + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", unsigned(QRandomGenerator::system()->generate()));
        std::string temp = folder;
        temp.append(".").append(base).append(suffix);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return false;
        // Held while it is written: an opening removes only temporaries nobody holds (RemoveLeftTemporaries).
        (void)::flock(fd, LOCK_EX | LOCK_NB);
        // The group may be refused (an account not of the database's group): the mode is set all the same.
        if (database.st_gid != gid_t(-1))
            (void)::fchown(fd, uid_t(-1), database.st_gid);
        bool ok = ::fchmod(fd, database.st_mode & 0666) == 0 && WriteWhole(fd, &record, sizeof record, 0)
                  && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
            // Removed meanwhile by an opening's clean-up (before it was held): made again.
            if (errno == ENOENT)
                continue;
            ok = false;
        }
        if (!ok) {
            ::unlink(temp.c_str());
            return false;
        }
        const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            (void)::fsync(dir);
            ::close(dir);
        }
        return true;
    }
    return false;
}

// Writes the record of `database`: over the one there when it may (cheap), else made anew.
bool WriteRecord(const std::string& database, const Record& record)
{
    const std::string path = database + kRecordSuffix;
    struct stat db {};
    if (::stat(database.c_str(), &db) != 0) {
        db.st_mode = 0600;
        db.st_gid = gid_t(-1);
    }
    return OverwriteRecord(path, record, db) || CreateRecord(path, record, db);
}

// A file opened through the layer's VFS: SQLite's unix file, after it in the same allocation.
struct GuardedFile {
    sqlite3_file base;
    sqlite3_file* real;
    bool isLog;
    bool knowsHeld;
    FileIdentity held;     // the database file: which one; a log: the file its database connection holds
    sqlite3_filename name; // the name SQLite gave (valid until the file is closed)
    // The database file: a descriptor of its own on the held file, for its fingerprint, and whether a checkpoint
    // is writing it (since its first write, until it is synced).
    int own;
    bool writing;
    // A log: its database file, when that is the layer's.
    GuardedFile* database;
};

GuardedFile* Guarded(sqlite3_file* f) { return reinterpret_cast<GuardedFile*>(f); }
sqlite3_file* Real(sqlite3_file* f) { return Guarded(f)->real; }
const sqlite3_io_methods* Methods(sqlite3_file* f) { return Real(f)->pMethods; }

thread_local const FileIdentity* t_held = nullptr;

// Before SQLite writes a new header into a log: the record of the file it is written for and its salts, with
// the salts of the header it replaces when the record showed those to be the same file's (a program that ends
// between the two writes leaves that header). False when the record cannot be written: the header is not.
bool RecordNewLog(GuardedFile* log, const void* header)
{
    if (!log->knowsHeld || !log->name)
        return false;
    const char* database = sqlite3_filename_database(log->name);
    if (!database || !*database)
        return false;
    Record record;
    record.device = std::uint64_t(log->held.device);
    record.inode = std::uint64_t(log->held.inode);
    record.birthSec = log->held.birthSec;
    record.birthNsec = log->held.birthNsec;
    std::memcpy(record.salts, static_cast<const unsigned char*>(header) + kSaltsAt, kSaltsLength);
    // The file as the last checkpoint left it: a log starts only once its earlier pages are all in the file.
    if (log->database && !log->database->writing && FingerprintOf(log->database->own, &record.after)) {
        record.before = record.after;
        record.state = Settled;
    }
    unsigned char replaced[kLogHeader];
    Record was;
    if (log->real->pMethods->xRead(log->real, replaced, kLogHeader, 0) == SQLITE_OK && IsLogHeader(replaced)
        && ReadRecord(std::string(database) + kRecordSuffix, &was) && OfFile(was, log->held)
        && HasSalts(was, replaced + kSaltsAt)) {
        record.hasPrevious = 1;
        std::memcpy(record.previous, replaced + kSaltsAt, kSaltsLength);
    }
    return WriteRecord(database, record);
}

// Whether the log a connection has open was started for the file it holds, as its record shows: a connection that
// opened its log only after another file took the name has that file's log.
bool LogOfHeldFile(GuardedFile* log)
{
    const char* database = log->name ? sqlite3_filename_database(log->name) : nullptr;
    unsigned char header[kLogHeader];
    Record record;
    return log->knowsHeld && database && log->real->pMethods->xRead(log->real, header, kLogHeader, 0) == SQLITE_OK
           && IsLogHeader(header) && ReadRecord(std::string(database) + kRecordSuffix, &record)
           && OfFile(record, log->held) && HasSalts(record, header + kSaltsAt);
}

// The database file is about to be written (a checkpoint, in WAL mode): until it is synced, it is in no state the
// record keeps. A program killed in the middle of the checkpoint's writes (the moment between its first page and
// its sync) leaves a file in neither state, which an opening refuses as it refuses a replaced one (README).
void BeginWriting(GuardedFile* db)
{
    if (!db->isLog && db->knowsHeld && db->name)
        db->writing = true;
}

// The checkpoint has written the file, before it is synced: the record keeps the state before and after it (the
// file before, when the checkpoint's pages never reach the disk). Not synced: a program killed from now on leaves
// the record in the kernel's cache as written; the record of the next log is synced.
void EndWriting(GuardedFile* db)
{
    if (!db->writing)
        return;
    db->writing = false;
    const std::string path = std::string(db->name) + kRecordSuffix;
    Record record;
    if (!ReadRecord(path, &record) || !OfFile(record, db->held) || record.state != Settled)
        return;
    record.before = record.after;
    if (!FingerprintOf(db->own, &record.after))
        return;
    struct stat st {};
    if (::stat(db->name, &st) != 0)
        st.st_gid = gid_t(-1);
    (void)OverwriteRecord(path, record, st, false);
}

bool IsHeldDatabase(sqlite3_file* f) { return !Guarded(f)->isLog && Guarded(f)->own >= 0; }

int Close(sqlite3_file* f)
{
    if (Guarded(f)->own >= 0) {
        ::close(Guarded(f)->own);
        Guarded(f)->own = -1;
    }
    return Methods(f)->xClose(Real(f));
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return Methods(f)->xRead(Real(f), p, n, at); }
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at)
{
    if (Guarded(f)->isLog && at == 0 && n == kLogHeader && !RecordNewLog(Guarded(f), p))
        return kRecordNotWritten;
    if (IsHeldDatabase(f))
        BeginWriting(Guarded(f));
    return Methods(f)->xWrite(Real(f), p, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size)
{
    if (IsHeldDatabase(f))
        BeginWriting(Guarded(f));
    return Methods(f)->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags)
{
    if (IsHeldDatabase(f))
        EndWriting(Guarded(f));
    return Methods(f)->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Methods(f)->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Methods(f)->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Methods(f)->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Methods(f)->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Methods(f)->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Methods(f)->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Methods(f)->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    return Methods(f)->iVersion >= 2 ? Methods(f)->xShmMap(Real(f), region, size, extend, out) : SQLITE_IOERR;
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return Methods(f)->iVersion >= 2 ? Methods(f)->xShmLock(Real(f), offset, n, flags) : SQLITE_IOERR;
}
void ShmBarrier(sqlite3_file* f)
{
    if (Methods(f)->iVersion >= 2)
        Methods(f)->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int remove)
{
    return Methods(f)->iVersion >= 2 ? Methods(f)->xShmUnmap(Real(f), remove) : SQLITE_OK;
}
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out)
{
    if (Methods(f)->iVersion >= 3)
        return Methods(f)->xFetch(Real(f), at, n, out);
    *out = nullptr;
    return SQLITE_OK;
}
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p)
{
    return Methods(f)->iVersion >= 3 ? Methods(f)->xUnfetch(Real(f), at, p) : SQLITE_OK;
}

const sqlite3_io_methods kMethods = {3, Close, Read, Write, Truncate,
                                     Sync, FileSize, Lock, Unlock, CheckReservedLock,
                                     FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock,
                                     ShmBarrier, ShmUnmap, Fetch, Unfetch};

sqlite3_vfs g_vfs;
sqlite3_vfs* Unix(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* g = Guarded(file);
    g->base.pMethods = nullptr;
    g->real = reinterpret_cast<sqlite3_file*>(g + 1);
    g->real->pMethods = nullptr;
    g->isLog = false;
    g->knowsHeld = false;
    g->held = {};
    g->name = nullptr;
    g->own = -1;
    g->writing = false;
    g->database = nullptr;
    if ((flags & SQLITE_OPEN_MAIN_DB) && t_held) {
        g->held = *t_held;
        g->knowsHeld = true;
        g->name = name;
        if (name) {
            g->own = ::open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            FileIdentity opened;
            if (g->own >= 0 && !(IdentityOf(g->own, &opened) && opened == g->held)) {
                ::close(g->own);
                g->own = -1;
            }
        }
    } else if ((flags & SQLITE_OPEN_WAL) && name) {
        g->isLog = true;
        g->name = name;
        auto* database = reinterpret_cast<GuardedFile*>(sqlite3_database_file_object(name));
        if (database && database->base.pMethods == &kMethods && database->knowsHeld) {
            g->held = database->held;
            g->knowsHeld = true;
            g->database = database;
        }
    }
    const int rc = Unix(vfs)->xOpen(Unix(vfs), name, g->real, flags, outFlags);
    if (rc != SQLITE_OK && g->own >= 0) {
        ::close(g->own);
        g->own = -1;
    }
    if (g->real->pMethods)
        g->base.pMethods = &kMethods;
    return rc;
}
// The record lives and dies with its log: when SQLite removes a log (the last connection of its file closing, all its
// pages in the file, under the file's exclusive lock), the record goes after it. Never before: a log left without
// its record would be refused.
int Delete(sqlite3_vfs* vfs, const char* name, int sync)
{
    const int rc = Unix(vfs)->xDelete(Unix(vfs), name, sync);
    const size_t length = name ? std::strlen(name) : 0;
    if (rc == SQLITE_OK && length > 4 && std::strcmp(name + length - 4, "-wal") == 0) {
        const std::string record = std::string(name, length - 4) + kRecordSuffix;
        struct stat st {};
        if (::lstat(record.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            (void)::unlink(record.c_str());
    }
    return rc;
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) { return Unix(vfs)->xAccess(Unix(vfs), name, flags, out); }
int FullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) { return Unix(vfs)->xFullPathname(Unix(vfs), name, n, out); }
void* DlOpen(sqlite3_vfs* vfs, const char* name) { return Unix(vfs)->xDlOpen(Unix(vfs), name); }
void DlError(sqlite3_vfs* vfs, int n, char* out) { Unix(vfs)->xDlError(Unix(vfs), n, out); }
void (*DlSym(sqlite3_vfs* vfs, void* lib, const char* symbol))(void) { return Unix(vfs)->xDlSym(Unix(vfs), lib, symbol); }
void DlClose(sqlite3_vfs* vfs, void* lib) { Unix(vfs)->xDlClose(Unix(vfs), lib); }
int Randomness(sqlite3_vfs* vfs, int n, char* out) { return Unix(vfs)->xRandomness(Unix(vfs), n, out); }
int Sleep(sqlite3_vfs* vfs, int us) { return Unix(vfs)->xSleep(Unix(vfs), us); }
int CurrentTime(sqlite3_vfs* vfs, double* out) { return Unix(vfs)->xCurrentTime(Unix(vfs), out); }
int GetLastError(sqlite3_vfs* vfs, int n, char* out) { return Unix(vfs)->xGetLastError(Unix(vfs), n, out); }
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) { return Unix(vfs)->xCurrentTimeInt64(Unix(vfs), out); }
int SetSystemCall(sqlite3_vfs* vfs, const char* name, sqlite3_syscall_ptr call)
{
    return Unix(vfs)->xSetSystemCall(Unix(vfs), name, call);
}
sqlite3_syscall_ptr GetSystemCall(sqlite3_vfs* vfs, const char* name) { return Unix(vfs)->xGetSystemCall(Unix(vfs), name); }
const char* NextSystemCall(sqlite3_vfs* vfs, const char* name) { return Unix(vfs)->xNextSystemCall(Unix(vfs), name); }

} // namespace

bool IdentityOf(int fd, FileIdentity* out)
{
    struct statx sx {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &sx) == 0) {
        out->device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
        out->inode = ino_t(sx.stx_ino);
        out->birthSec = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : 0;
        out->birthNsec = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_nsec : 0;
        return true;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    *out = {st.st_dev, st.st_ino, 0, 0};
    return true;
}

const char* GuardedVfs()
{
    static std::once_flag once;
    static bool registered = false;
    std::call_once(once, [] {
        sqlite3_vfs* unix = sqlite3_vfs_find(nullptr);
        if (!unix || unix->iVersion < 3)
            return;
        g_vfs = sqlite3_vfs{3,
                            int(sizeof(GuardedFile) + size_t(unix->szOsFile)),
                            unix->mxPathname,
                            nullptr,
                            kVfsName,
                            unix,
                            Open,
                            Delete,
                            Access,
                            FullPathname,
                            DlOpen,
                            DlError,
                            DlSym,
                            DlClose,
                            Randomness,
                            Sleep,
                            CurrentTime,
                            GetLastError,
                            CurrentTimeInt64,
                            SetSystemCall,
                            GetSystemCall,
                            NextSystemCall};
        registered = sqlite3_vfs_register(&g_vfs, 0) == SQLITE_OK;
    });
    return registered ? kVfsName : nullptr;
}

void ExpectHeldFile(const FileIdentity* held) { t_held = held; }

DbError RecordNotWritten(const QString& database)
{
    return DbError::make(jet::DiskError, QStringLiteral("no se puede escribir %1").arg(database + QLatin1String(kRecordSuffix)));
}

DbError CheckLogBelongs(const QString& path, const FileIdentity& file)
{
    const QByteArray log = QFile::encodeName(path) + "-wal";
    const std::string recordPath = (QFile::encodeName(path) + kRecordSuffix).toStdString();
    for (int look = 0; look < kLooks; ++look) {
        if (look > 0)
            std::this_thread::sleep_for(kLookPause);
        const int fd = ::open(log.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return {};
        struct stat st {};
        unsigned char header[kLogHeader];
        const bool pages = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= kLogHeader + kPageHeader
                           && ReadWhole(fd, header, sizeof header, 0) && IsLogHeader(header);
        ::close(fd);
        if (!pages)
            return {};
        // The log first, then the record: a program of this file that starts a new log meanwhile has written
        // the record of that log before its header.
        Record record;
        if (ReadRecord(recordPath, &record) && OfFile(record, file) && HasSalts(record, header + kSaltsAt)) {
            // The file must also be as the log's last checkpoint left it: bytes copied over it in place (a backup
            // put back after a crash) keep its identity, and are not what the log's pages were written on.
            const int db = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            FileIdentity opened;
            const bool same = db >= 0 && IdentityOf(db, &opened) && opened == file && IsRecordedState(record, db);
            if (db >= 0)
                ::close(db);
            if (same)
                return {};
        }
    }
    return DbError::make(jet::SideFileUnusable,
                         QStringLiteral("%1 guarda cambios hechos en otro archivo (una carpeta copiada mientras estaba en "
                                        "uso o tras una caída, u otro archivo puesto con ese nombre): el archivo "
                                        "original los conserva")
                             .arg(QFile::decodeName(log)));
}

void RemoveLeftTemporaries(const QString& path)
{
    const QFileInfo database(path);
    const QDir folder = database.absoluteDir();
    const QString pattern = QLatin1Char('.') + database.fileName() + QLatin1String(kRecordSuffix) + QStringLiteral(".*.tmp");
    for (const QString& name : folder.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System))
        (void)rt::RemoveUnheldFile(folder.filePath(name));
}

void MovePagesIntoHeldFile(sqlite3* h, bool wait)
{
    if (!h || StillAtItsName(h))
        return;
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(h, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log
        || log->pMethods != &kMethods || !Guarded(log)->isLog || !LogOfHeldFile(Guarded(log)))
        return;
    if (!sqlite3_get_autocommit(h))
        (void)sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    if (wait)
        (void)sqlite3_wal_checkpoint_v2(h, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    else
        EmptyLogWithoutWaiting(h, "main");
}

void EmptyLogWithoutWaiting(sqlite3* h, const char* schema)
{
    // The connection's own wait (the layer's, or one a caller set with PRAGMA busy_timeout) comes back after.
    int timeoutMs = Database::kBusyTimeoutMs;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "PRAGMA busy_timeout", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        timeoutMs = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_busy_timeout(h, 0);
    (void)sqlite3_wal_checkpoint_v2(h, schema, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_busy_timeout(h, timeoutMs);
    // Without synchronous writes the checkpoint syncs nothing: its end is here.
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(h, schema, SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file
        && file->pMethods == &kMethods && IsHeldDatabase(file))
        EndWriting(Guarded(file));
}

int EmptyLogAfterCommit(void* /*unused*/, sqlite3* h, const char* schema, int /*pages*/)
{
    EmptyLogWithoutWaiting(h, schema);
    return SQLITE_OK;
}

} // namespace db::detail
