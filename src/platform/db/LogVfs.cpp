// The layer's VFS: SQLite's unix VFS, with the writes that start a log, the database file's writes (checkpoints) and
// the removal of a log seen on their way. Its methods run inside SQLite's C code: no exception leaves them.

#include "platform/db/LogVfs.h"

#include "platform/db/CheckpointRules.h"
#include "platform/db/LogRecordFormat.h"

#include <cstring>
#include <exception>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace db::detail {

namespace {

constexpr const char* kVfsName = "kv744-unix";

thread_local const FileIdentity* t_held = nullptr;

GuardedFile* Guarded(sqlite3_file* f) { return reinterpret_cast<GuardedFile*>(f); }
sqlite3_file* Real(sqlite3_file* f) { return Guarded(f)->real; }
const sqlite3_io_methods* Methods(sqlite3_file* f) { return Real(f)->pMethods; }

// Runs `work` (the layer's part of a method): what it returns, or `failed` when it throws.
template <typename Work>
auto NoThrow(decltype(std::declval<Work>()()) failed, Work&& work) noexcept
{
    try {
        return work();
    } catch (...) {
        return failed;
    }
}

// Before SQLite writes a new header into a log: the record of the file it is written for and its salts, with the
// salts of the header it replaces when the record showed those to be the same file's (a program that ends between
// the two writes leaves that header), and the hash of each page of the file as the log starts on it: the log starts
// only once its earlier pages are all in the file. The hashes are the record's when they still describe the file
// (its stamp unchanged), else read anew. False when the record cannot be written: the header is not.
bool RecordNewLog(GuardedFile* log, const void* header)
{
    if (!log->knowsHeld || !log->name)
        return false;
    const char* database = sqlite3_filename_database(log->name);
    if (!database || !*database)
        return false;
    RecordHead record;
    record.device = std::uint64_t(log->held.device);
    record.inode = std::uint64_t(log->held.inode);
    record.birthSec = log->held.birthSec;
    record.birthNsec = log->held.birthNsec;
    std::memcpy(record.salts, static_cast<const unsigned char*>(header) + kSaltsAt, kSaltsLength);
    RecordHead was;
    PageHashes hashes;
    const GuardedFile* db = log->database;
    const bool settled = db && !db->writing && StampOf(db->own, &record.stamp);
    // At most as many hashes as the file can have pages.
    const std::uint64_t mostHashes = settled ? PageCount(record.stamp.size, 512) : 0;
    const bool recorded = ReadRecord(std::string(database) + kRecordSuffix, &was, &hashes, mostHashes) == RecordFound::Read
                          && OfFile(was, log->held);
    if (settled) {
        record.state = Settled;
        if (recorded && was.state != Unknown && was.stamp == record.stamp && hashes.size() == was.pageCount)
            record.pageSize = was.pageSize;
        else
            record.pageSize = HashesOf(db->own, record.stamp.size, &hashes);
    }
    unsigned char replaced[kLogHeader];
    if (recorded && log->real->pMethods->xRead(log->real, replaced, kLogHeader, 0) == SQLITE_OK
        && IsLogHeader(replaced) && HasSalts(was, replaced + kSaltsAt)) {
        record.hasPrevious = 1;
        std::memcpy(record.previous, replaced + kSaltsAt, kSaltsLength);
    }
    return WriteRecord(database, RecordBytes(record, hashes));
}

// A checkpoint of the database file stopped by its record: the program is to tell it.
int CheckpointStopped(sqlite3_file* f)
{
    NoteStoppedCheckpoint(Guarded(f)->name);
    return kRecordNotWritten;
}

int Close(sqlite3_file* f)
{
    delete Guarded(f)->checkpoint;
    Guarded(f)->checkpoint = nullptr;
    if (Guarded(f)->own >= 0) {
        ::close(Guarded(f)->own);
        Guarded(f)->own = -1;
    }
    return Methods(f)->xClose(Real(f));
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return Methods(f)->xRead(Real(f), p, n, at); }
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at)
{
    if (Guarded(f)->isLog && at == 0 && n == kLogHeader
        && !NoThrow(false, [&] { return RecordNewLog(Guarded(f), p); }))
        return kRecordNotWritten;
    if (!IsHeldDatabase(f))
        return Methods(f)->xWrite(Real(f), p, n, at);
    // A checkpoint whose record cannot be marked writes nothing: it stops as a disk error, the log kept.
    if (!NoThrow(false, [&] { return BeginWriting(Guarded(f)); }))
        return CheckpointStopped(f);
    const int rc = Methods(f)->xWrite(Real(f), p, n, at);
    if (!NoThrow(false, [&] {
            NoteWrite(Guarded(f), p, n, at, rc == SQLITE_OK);
            return true;
        })
        && Guarded(f)->checkpoint)
        Guarded(f)->checkpoint->whole = false;
    return rc;
}
int Truncate(sqlite3_file* f, sqlite3_int64 size)
{
    if (!IsHeldDatabase(f))
        return Methods(f)->xTruncate(Real(f), size);
    struct stat st {};
    if (::fstat(Guarded(f)->own, &st) == 0 && st.st_size == size)
        return SQLITE_OK;
    if (!NoThrow(false, [&] { return BeginWriting(Guarded(f)); }))
        return CheckpointStopped(f);
    return Methods(f)->xTruncate(Real(f), size);
}
// The record is Settled on the checkpoint's writes once they are on the disk: before that, a power cut may leave
// the file with some of them only, which the mark Checkpointing lets an opening take. A record that cannot be
// settled fails the sync as a disk error: SQLite does not count the log's pages moved, and keeps the log.
int Sync(sqlite3_file* f, int flags)
{
    const int rc = Methods(f)->xSync(Real(f), flags);
    if (rc == SQLITE_OK && IsHeldDatabase(f) && !NoThrow(false, [&] { return EndWriting(Guarded(f)); }))
        return CheckpointStopped(f);
    return rc;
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
    g->checkpoint = nullptr;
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
        GuardedFile* database = GuardedOrNull(sqlite3_database_file_object(name));
        if (database && database->knowsHeld) {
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
        const std::string record = NoThrow(std::string(), [&] { return std::string(name, length - 4) + kRecordSuffix; });
        struct stat st {};
        if (!record.empty() && ::lstat(record.c_str(), &st) == 0 && S_ISREG(st.st_mode))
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

GuardedFile* GuardedOrNull(sqlite3_file* f) { return f && f->pMethods == &kMethods ? Guarded(f) : nullptr; }

bool IsHeldDatabase(sqlite3_file* f)
{
    const GuardedFile* g = GuardedOrNull(f);
    return g && !g->isLog && g->own >= 0;
}

bool LogOfHeldFile(GuardedFile* log)
{
    const char* database = log->name ? sqlite3_filename_database(log->name) : nullptr;
    unsigned char header[kLogHeader];
    RecordHead record;
    return log->knowsHeld && database && log->real->pMethods->xRead(log->real, header, kLogHeader, 0) == SQLITE_OK
           && IsLogHeader(header) && ReadRecord(std::string(database) + kRecordSuffix, &record) == RecordFound::Read
           && OfFile(record, log->held) && HasSalts(record, header + kSaltsAt);
}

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

} // namespace db::detail
