#include "platform/db/LogRecord.h"

#include "platform/db/Database.h"
#include "platform/db/OneSave.h"
#include "platform/db/Opening.h"
#include "platform/runtime/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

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

// What `<db>-walid` holds, written by one program and read whole by another on the same machine: this, then the
// digests of the pages of the file in the state `after` (PageDigests), one for each page of `pageSize` bytes.
struct Record {
    char magic[8] = {'K', 'V', 'W', 'A', 'L', 'I', 'D', '3'};
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t birthSec = 0;
    std::uint32_t birthNsec = 0;
    std::uint32_t hasPrevious = 0;
    unsigned char salts[kSaltsLength] = {};
    unsigned char previous[kSaltsLength] = {};
    // What the two states below tell (State).
    std::uint32_t state = 0;
    // The size of the pages whose digests follow (0: none follow).
    std::uint32_t pageSize = 0;
    Fingerprint before;
    Fingerprint after;
};
static_assert(sizeof(Record) == 128);
// Settled: the file is as the last checkpoint left it (`after`), or as it was before it (`before`: its pages did not
// reach the disk). Unknown (the first form of the record, or a file that could not be read, or one a checkpoint was
// writing when the log started): the log is told by the file's identity and salts alone.
// Checkpointing: as Settled, and a checkpoint has begun writing the file since (written in place before its first
// write): the file may be that state with some of the log's pages in it, or with only its time of change changed
// (the kernel changes it before it copies a write's bytes).
enum State : std::uint32_t { Unknown = 0,
                             Settled = 1,
                             Checkpointing = 2 };

// The first form of the record (identity and salts only), as a program of an earlier version leaves it.
constexpr size_t kFirstRecordSize = 56;
constexpr char kFirstRecordMagic[8] = {'K', 'V', 'W', 'A', 'L', 'I', 'D', '1'};
// The second form: the record alone, no digests of pages.
constexpr char kSecondRecordMagic[8] = {'K', 'V', 'W', 'A', 'L', 'I', 'D', '2'};

// A digest of each page of the database file, page 1 first. A program killed while a checkpoint writes the file
// leaves it in neither state the record keeps: each page it wrote holds a page of the log, each other page is as it
// was, which these digests tell (IsOwnFileInCheckpoint).
using PageDigests = std::vector<std::uint64_t>;

// A cheap digest (FNV-1a, 64 bits).
std::uint64_t Digest(const unsigned char* bytes, size_t length)
{
    std::uint64_t h = 14695981039346656037ULL;
    for (size_t i = 0; i < length; ++i)
        h = (h ^ bytes[i]) * 1099511628211ULL;
    return h;
}

// A cheaper digest of a page (the same multiply, eight bytes at a time): any one word changed changes it.
std::uint64_t PageDigest(const unsigned char* bytes, size_t length)
{
    std::uint64_t h = 14695981039346656037ULL ^ length;
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + i, 8);
        h = (h ^ word) * 1099511628211ULL;
    }
    for (; i < length; ++i)
        h = (h ^ bytes[i]) * 1099511628211ULL;
    return h;
}

// How many pages of `pageSize` bytes a file of `size` bytes holds (the last one maybe in part).
size_t PageCount(std::uint64_t size, std::uint32_t pageSize)
{
    return pageSize == 0 ? 0 : size_t((size + pageSize - 1) / pageSize);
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

// Reads the record at `path`, and the digests of its pages into `pages` when given (none for a record of an
// earlier form). Bytes after the digests (a longer record written over in place, cut short after) are no part of it.
bool ReadRecord(const std::string& path, Record* out, PageDigests* pages = nullptr)
{
    if (pages)
        pages->clear();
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
        ok = ok && st.st_size >= off_t(sizeof(Record)) && ReadWhole(fd, out, sizeof(Record), 0);
        if (ok && std::memcmp(out->magic, kSecondRecordMagic, 8) == 0) {
            // The second form: no digests.
            ok = st.st_size == off_t(sizeof(Record));
            std::memcpy(out->magic, Record{}.magic, sizeof out->magic);
            out->pageSize = 0;
        }
        ok = ok && IsRecord(*out);
        const size_t count = PageCount(out->after.size, out->pageSize);
        if (ok && ((out->state != Settled && out->state != Checkpointing) || std::uint64_t(st.st_size) < sizeof(Record) + count * 8))
            out->pageSize = 0;
        if (ok && pages && out->pageSize) {
            pages->resize(count);
            if (!ReadWhole(fd, pages->data(), count * 8, off_t(sizeof(Record)))) {
                pages->clear();
                out->pageSize = 0;
            }
        }
    }
    ::close(fd);
    return ok;
}

// The size of the pages of the database file open at `fd` (`size` bytes long): its header's (bytes 16-17, 1 for
// 65536), 4096 when it has none.
std::uint32_t PageSizeOf(int fd, std::uint64_t size)
{
    unsigned char bytes[2] = {};
    if (size < 100 || !ReadWhole(fd, bytes, 2, 16))
        return 4096;
    const unsigned v = (unsigned(bytes[0]) << 8) | bytes[1];
    return v == 1 ? 65536 : (v >= 512 && (v & (v - 1)) == 0 ? v : 4096);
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
    // The first page, or what there is of it.
    const size_t length = std::min(size_t(PageSizeOf(fd, out->size)), size_t(st.st_size));
    std::string bytes(length, '\0');
    if (length > 0 && !ReadWhole(fd, bytes.data(), length, 0))
        return false;
    out->firstPage = Digest(reinterpret_cast<const unsigned char*>(bytes.data()), length);
    return true;
}

// The digests of the pages of the file open at `fd`, `size` bytes long, read whole: their page size, 0 when the
// file cannot be read.
std::uint32_t DigestsOf(int fd, std::uint64_t size, PageDigests* out)
{
    const std::uint32_t pageSize = PageSizeOf(fd, size);
    out->assign(PageCount(size, pageSize), 0);
    std::vector<unsigned char> page(pageSize);
    for (size_t i = 0; i < out->size(); ++i) {
        const size_t length = size_t(std::min<std::uint64_t>(pageSize, size - std::uint64_t(i) * pageSize));
        if (!ReadWhole(fd, page.data(), length, off_t(i) * pageSize)) {
            out->clear();
            return 0;
        }
        (*out)[i] = PageDigest(page.data(), length);
    }
    return pageSize;
}

std::uint32_t Get4(const unsigned char* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// SQLite's running checksum of a log (`sum` carried from the bytes before): pairs of words in the byte order its
// header's magic number names.
void AddLogChecksum(bool bigEndian, const unsigned char* bytes, size_t length, std::uint32_t sum[2])
{
    for (size_t i = 0; i + 8 <= length; i += 8) {
        const unsigned char* w = bytes + i;
        const std::uint32_t a = bigEndian ? Get4(w) : (w[0] | (w[1] << 8) | (w[2] << 16) | (std::uint32_t(w[3]) << 24));
        const std::uint32_t b = bigEndian ? Get4(w + 4)
                                          : (w[4] | (w[5] << 8) | (w[6] << 16) | (std::uint32_t(w[7]) << 24));
        sum[0] += a + sum[1];
        sum[1] += b + sum[0];
    }
}

// The pages SQLite takes from the log open at `fd` (those of its valid frames up to the last that ends a
// transaction), each with the digests of its frames; `pageSize` the log's, `pages` the size of the database in
// pages that last frame gives. False when the log holds no such page.
using LogPages = std::map<std::uint32_t, std::vector<std::uint64_t>>;
bool CommittedPages(int fd, LogPages* out, std::uint32_t* pageSize, std::uint32_t* pages)
{
    unsigned char header[kLogHeader];
    if (!ReadWhole(fd, header, sizeof header, 0) || !IsLogHeader(header))
        return false;
    const bool bigEndian = (header[3] & 1) != 0;
    *pageSize = Get4(header + 8);
    if (*pageSize < 512 || *pageSize > 65536 || (*pageSize & (*pageSize - 1)) != 0)
        return false;
    std::uint32_t sum[2] = {0, 0};
    AddLogChecksum(bigEndian, header, 24, sum);
    if (sum[0] != Get4(header + 24) || sum[1] != Get4(header + 28))
        return false;
    std::vector<unsigned char> frame(kPageHeader + size_t(*pageSize));
    LogPages open;
    for (off_t at = kLogHeader; ReadWhole(fd, frame.data(), frame.size(), at); at += off_t(frame.size())) {
        const unsigned char* f = frame.data();
        if (std::memcmp(f + 8, header + kSaltsAt, kSaltsLength) != 0 || Get4(f) == 0)
            break;
        AddLogChecksum(bigEndian, f, 8, sum);
        AddLogChecksum(bigEndian, f + kPageHeader, *pageSize, sum);
        if (sum[0] != Get4(f + 16) || sum[1] != Get4(f + 20))
            break;
        open[Get4(f)].push_back(PageDigest(f + kPageHeader, *pageSize));
        if (Get4(f + 4) != 0) {
            for (auto& [page, digests] : open) {
                std::vector<std::uint64_t>& all = (*out)[page];
                all.insert(all.end(), digests.begin(), digests.end());
            }
            open.clear();
            *pages = Get4(f + 4);
        }
    }
    return !out->empty();
}

// Whether the file open at `db` is the file the record keeps (its state `after`, whose page digests are `digests`)
// with a checkpoint of the log open at `log` stopped part way: a checkpoint writes pages of the log in place, then
// cuts the file to the log's size. So each page is as it was or holds one of the log's frames of that page, every
// page the log does not hold is in the file, and the file is no shorter than it was unless cut to the log's size.
// `changeNeeded` (no checkpoint marked as begun: the record is Settled): at least one page (or its size) changed,
// since the layer never writes a page with the bytes it holds (Write); a file as it was, whose time of change is
// another, is then a copy of it put over it, and its log is not taken.
bool IsOwnFileInCheckpoint(const Record& r, const PageDigests& digests, int db, int log, bool changeNeeded)
{
    LogPages frames;
    std::uint32_t pageSize = 0;
    std::uint32_t pages = 0;
    struct stat st {};
    if (r.pageSize == 0 || digests.empty() || !CommittedPages(log, &frames, &pageSize, &pages) || pageSize != r.pageSize
        || ::fstat(db, &st) != 0 || st.st_size % pageSize != 0)
        return false;
    const size_t had = digests.size();
    const size_t has = size_t(st.st_size) / pageSize;
    if (has < had && has != pages)
        return false;
    bool changed = has != had;
    std::vector<unsigned char> page(pageSize);
    for (size_t p = 1; p <= std::max<size_t>(has, pages); ++p) {
        const auto inLog = frames.find(std::uint32_t(p));
        if (p > has) {
            if (inLog == frames.end())
                return false;
            continue;
        }
        if (!ReadWhole(db, page.data(), pageSize, off_t(p - 1) * pageSize))
            return false;
        const std::uint64_t digest = PageDigest(page.data(), pageSize);
        if (p <= had && digests[p - 1] == digest)
            continue;
        if (inLog == frames.end() || std::find(inLog->second.begin(), inLog->second.end(), digest) == inLog->second.end())
            return false;
        changed = true;
    }
    return changed || !changeNeeded;
}

// Whether the file open at `fd` is in a state the record keeps (or the record keeps none), or that state with a
// checkpoint of the log at `log` stopped part way.
bool IsRecordedState(const Record& r, const PageDigests& digests, int fd, const char* log)
{
    if (r.state != Settled && r.state != Checkpointing)
        return true;
    Fingerprint now;
    if (!FingerprintOf(fd, &now))
        return false;
    if (now == r.before || now == r.after)
        return true;
    const int logFd = ::open(log, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (logFd < 0)
        return false;
    const bool own = IsOwnFileInCheckpoint(r, digests, fd, logFd, r.state != Checkpointing);
    ::close(logFd);
    return own;
}

// The bytes of the record: the record, then its pages' digests (none when they are not those of its state).
std::string RecordBytes(const Record& record, const PageDigests& pages)
{
    Record head = record;
    const bool withPages = (head.state == Settled || head.state == Checkpointing) && head.pageSize != 0 && pages.size() == PageCount(head.after.size, head.pageSize);
    if (!withPages)
        head.pageSize = 0;
    std::string bytes(reinterpret_cast<const char*>(&head), sizeof head);
    if (withPages)
        bytes.append(reinterpret_cast<const char*>(pages.data()), pages.size() * sizeof(std::uint64_t));
    return bytes;
}

// Writes the record over the one at the name, in place: a regular file of one name, opened without following a
// link or waiting on a FIFO, which this account may write (it has the database's group and mode, below). One
// synced write of a few bytes, as SQLite writes its log; false when there is no such file.
bool OverwriteRecord(const std::string& path, const std::string& bytes, const struct stat& database, bool sync = true)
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
    ok = ok && WriteWhole(fd, bytes.data(), bytes.size(), 0) && ::ftruncate(fd, off_t(bytes.size())) == 0
         && (!sync || ::fdatasync(fd) == 0);
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// Makes the record anew (a new file beside it, `.<db>-walid.XXXXXXXX.tmp`, held while it is written, given the
// database file's group and mode, synced and renamed over the name, which replaces whatever is there rather than
// following it, and the folder synced, so that the record of a log whose header reached the disk is there after a
// crash too). Every account that may write the database may write the record made so: a folder shared by a
// group works whether or not it gives its files its own group (setgid) and keeps each account's files (sticky).
bool CreateRecord(const std::string& path, const std::string& bytes, const struct stat& database)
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
        bool ok = ::fchmod(fd, database.st_mode & 0666) == 0 && WriteWhole(fd, bytes.data(), bytes.size(), 0)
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
bool WriteRecord(const std::string& database, const Record& record, const PageDigests& pages)
{
    const std::string path = database + kRecordSuffix;
    struct stat db {};
    if (::stat(database.c_str(), &db) != 0) {
        db.st_mode = 0600;
        db.st_gid = gid_t(-1);
    }
    const std::string bytes = RecordBytes(record, pages);
    return OverwriteRecord(path, bytes, db) || CreateRecord(path, bytes, db);
}

// What a checkpoint wrote into the database file, for the page digests of the record: the file as it found it, and
// the digest of each page it wrote (by its index from 0). `whole`: every write was one whole page of one size.
struct Checkpoint {
    bool found = false;
    Fingerprint before;
    bool whole = true;
    std::uint32_t pageSize = 0;
    std::map<size_t, std::uint64_t> pages;
};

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
    // The database file, while a checkpoint writes it: what it wrote (made at its first write).
    Checkpoint* checkpoint;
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
    unsigned char replaced[kLogHeader];
    Record was;
    PageDigests pages;
    const bool recorded = ReadRecord(std::string(database) + kRecordSuffix, &was, &pages) && OfFile(was, log->held);
    // The file as the last checkpoint left it: a log starts only once its earlier pages are all in the file. Its
    // pages' digests are the record's when that kept this state, else read anew.
    if (log->database && !log->database->writing && FingerprintOf(log->database->own, &record.after)) {
        record.before = record.after;
        record.state = Settled;
        if (recorded && was.pageSize != 0 && was.after == record.after)
            record.pageSize = was.pageSize;
        else
            record.pageSize = DigestsOf(log->database->own, record.after.size, &pages);
    }
    if (recorded && log->real->pMethods->xRead(log->real, replaced, kLogHeader, 0) == SQLITE_OK
        && IsLogHeader(replaced) && HasSalts(was, replaced + kSaltsAt)) {
        record.hasPrevious = 1;
        std::memcpy(record.previous, replaced + kSaltsAt, kSaltsLength);
    }
    return WriteRecord(database, record, pages);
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

// Before a checkpoint's first write into the file: its record, when Settled, is marked Checkpointing in place (not
// synced). A program killed from then on, inside that first write too, leaves its file's pages as they were or as
// the log holds them.
void MarkCheckpointing(GuardedFile* db)
{
    const std::string path = std::string(db->name) + kRecordSuffix;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    Record head;
    struct stat st {};
    const std::uint32_t state = Checkpointing;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && ReadWhole(fd, &head, sizeof head, 0)
        && IsRecord(head) && OfFile(head, db->held) && head.state == Settled)
        (void)WriteWhole(fd, &state, sizeof state, off_t(offsetof(Record, state)));
    ::close(fd);
}

// The database file is about to be written (a checkpoint, in WAL mode): until it is synced, it is in no state the
// record keeps. A program killed in the middle of the checkpoint's writes (the moment between its first page and
// its sync) leaves each page as it was or as the log holds it, which an opening tells by the record's digests of
// the pages (IsOwnFileInCheckpoint).
void BeginWriting(GuardedFile* db)
{
    if (db->isLog || !db->knowsHeld || !db->name || db->writing)
        return;
    db->writing = true;
    if (!db->checkpoint)
        db->checkpoint = new (std::nothrow) Checkpoint;
    if (db->checkpoint) {
        *db->checkpoint = Checkpoint{};
        db->checkpoint->found = FingerprintOf(db->own, &db->checkpoint->before);
    }
    MarkCheckpointing(db);
}

// A write of `n` bytes at `at` reached the file (`done`) or failed.
void NoteWrite(GuardedFile* db, const void* p, int n, sqlite3_int64 at, bool done)
{
    Checkpoint* c = db->checkpoint;
    if (!c || !c->whole)
        return;
    const auto size = std::uint32_t(n);
    if (!done || n < 512 || (size & (size - 1)) != 0 || (c->pageSize != 0 && c->pageSize != size) || at % n != 0) {
        c->whole = false;
        return;
    }
    c->pageSize = size;
    c->pages[size_t(at / n)] = PageDigest(static_cast<const unsigned char*>(p), size);
}

// The checkpoint has written the file, before it is synced: the record keeps the state before and after it (the
// file before, when the checkpoint's pages never reach the disk), and the digests of the pages after it: those it
// kept with the pages the checkpoint wrote, when they were the file's as the checkpoint found it, else read anew.
// Not synced: a program killed from now on leaves the record in the kernel's cache as written; the record of the
// next log is synced.
void EndWriting(GuardedFile* db)
{
    if (!db->writing)
        return;
    db->writing = false;
    const std::string path = std::string(db->name) + kRecordSuffix;
    Record record;
    PageDigests pages;
    if (!ReadRecord(path, &record, &pages) || !OfFile(record, db->held)
        || (record.state != Settled && record.state != Checkpointing))
        return;
    record.state = Settled;
    const Fingerprint found = record.after;
    record.before = record.after;
    if (!FingerprintOf(db->own, &record.after))
        return;
    const Checkpoint* c = db->checkpoint;
    bool kept = record.pageSize != 0 && c && c->found && c->before == found && c->whole
                && (c->pageSize == 0 || c->pageSize == record.pageSize);
    if (kept) {
        const size_t had = pages.size();
        pages.resize(PageCount(record.after.size, record.pageSize));
        for (const auto& [index, digest] : c->pages)
            if (index < pages.size())
                pages[index] = digest;
        for (size_t index = had; kept && index < pages.size(); ++index)
            kept = c->pages.count(index) != 0;
    }
    if (!kept)
        record.pageSize = DigestsOf(db->own, record.after.size, &pages);
    struct stat st {};
    if (::stat(db->name, &st) != 0)
        st.st_gid = gid_t(-1);
    (void)OverwriteRecord(path, RecordBytes(record, pages), st, false);
}

// Whether the file open at `fd` holds the `n` bytes at `at` already.
bool HoldsAlready(int fd, const void* p, int n, sqlite3_int64 at)
{
    std::vector<unsigned char> now(size_t(n > 0 ? n : 0));
    return n > 0 && ReadWhole(fd, now.data(), now.size(), off_t(at)) && std::memcmp(now.data(), p, now.size()) == 0;
}

bool IsHeldDatabase(sqlite3_file* f) { return !Guarded(f)->isLog && Guarded(f)->own >= 0; }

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
    if (Guarded(f)->isLog && at == 0 && n == kLogHeader && !RecordNewLog(Guarded(f), p))
        return kRecordNotWritten;
    if (!IsHeldDatabase(f))
        return Methods(f)->xWrite(Real(f), p, n, at);
    // The file changes only where its bytes change, and its time of change with them: a page a checkpoint writes
    // as the file holds it is left alone (IsOwnFileInCheckpoint).
    if (HoldsAlready(Guarded(f)->own, p, n, at))
        return SQLITE_OK;
    BeginWriting(Guarded(f));
    const int rc = Methods(f)->xWrite(Real(f), p, n, at);
    NoteWrite(Guarded(f), p, n, at, rc == SQLITE_OK);
    return rc;
}
int Truncate(sqlite3_file* f, sqlite3_int64 size)
{
    if (!IsHeldDatabase(f))
        return Methods(f)->xTruncate(Real(f), size);
    struct stat st {};
    if (::fstat(Guarded(f)->own, &st) == 0 && st.st_size == size)
        return SQLITE_OK;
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
        PageDigests digests;
        if (ReadRecord(recordPath, &record, &digests) && OfFile(record, file) && HasSalts(record, header + kSaltsAt)) {
            // The file must also be as the log's last checkpoint left it: bytes copied over it in place (a backup
            // put back after a crash) keep its identity, and are not what the log's pages were written on.
            const int db = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            FileIdentity opened;
            const bool same = db >= 0 && IdentityOf(db, &opened) && opened == file
                              && IsRecordedState(record, digests, db, log.constData());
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

namespace {
// The hook's argument while a save of several commits is in course.
char g_emptyingHeld = 0;
} // namespace

int EmptyLogAfterCommit(void* held, sqlite3* h, const char* schema, int /*pages*/)
{
    if (held != &g_emptyingHeld)
        EmptyLogWithoutWaiting(h, schema);
    return SQLITE_OK;
}

void HoldLogEmptying(sqlite3* h) { sqlite3_wal_hook(h, EmptyLogAfterCommit, &g_emptyingHeld); }

void ReleaseLogEmptying(sqlite3* h)
{
    if (sqlite3_wal_hook(h, EmptyLogAfterCommit, nullptr) == &g_emptyingHeld)
        EmptyLogWithoutWaiting(h, "main");
}

} // namespace db::detail

namespace db {

OneSave::OneSave(Database& db) : db_(db) { detail::HoldLogEmptying(db_.handle()); }

OneSave::~OneSave() { detail::ReleaseLogEmptying(db_.handle()); }

} // namespace db
