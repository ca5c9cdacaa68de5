#include "platform/db/LogRecordFormat.h"

#include "platform/db/LogRecord.h"

#include <QRandomGenerator>

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db::detail {

namespace {

// The magic numbers of the record's earlier forms (identity and salts only; the head alone; 8-byte digests of the
// pages; no checksum), read as no record of today's: nothing in them is taken.
constexpr char kEarlierMagics[4][8] = {{'K', 'V', 'W', 'A', 'L', 'I', 'D', '1'},
                                       {'K', 'V', 'W', 'A', 'L', 'I', 'D', '2'},
                                       {'K', 'V', 'W', 'A', 'L', 'I', 'D', '3'},
                                       {'K', 'V', 'W', 'A', 'L', 'I', 'D', '4'}};
// How many hashes a reading takes from the file at a time, to check the record's checksum.
constexpr std::uint64_t kHashesAtATime = 4096;

// The record's checksum, taken piece by piece: its head (with the checksum as 0), then its hashes.
class RunningChecksum {
public:
    explicit RunningChecksum(const RecordHead& head)
    {
        static const bool ready = sodium_init() >= 0;
        (void)ready;
        RecordHead h = head;
        h.checksum = 0;
        crypto_generichash_init(&state_, nullptr, 0, kOutput);
        add(&h, sizeof h);
    }
    void add(const void* bytes, std::size_t length)
    {
        crypto_generichash_update(&state_, static_cast<const unsigned char*>(bytes), length);
    }
    std::uint64_t value()
    {
        unsigned char out[kOutput];
        crypto_generichash_final(&state_, out, sizeof out);
        std::uint64_t v = 0;
        std::memcpy(&v, out, sizeof v);
        return v;
    }

private:
    static constexpr std::size_t kOutput = 16;
    crypto_generichash_state state_{};
};
// SQLite's largest page count: no record keeps more.
constexpr std::uint64_t kMostPages = 0xfffffffeULL;

// Whether the head passes every check against the record's real length `length`.
bool IsSoundHead(const RecordHead& h, std::uint64_t length)
{
    if (std::memcmp(h.magic, RecordHead{}.magic, sizeof h.magic) != 0 || h.hashBytes != kPageHashBytes)
        return false;
    if (h.state == Unknown)
        return h.pageSize == 0 && h.pageCount == 0 && length == sizeof(RecordHead);
    if (h.state != Settled && h.state != Checkpointing)
        return false;
    return IsPageSize(h.pageSize) && h.pageCount <= kMostPages && h.pageCount == PageCount(h.stamp.size, h.pageSize)
           && length - sizeof(RecordHead) == h.pageCount * kPageHashBytes;
}

RecordFound ReadOpenRecord(int fd, RecordHead* out, PageHashes* hashes, std::uint64_t maxHashes)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < off_t(sizeof(std::uint64_t)))
        return RecordFound::Damaged;
    const auto length = std::uint64_t(st.st_size);
    RecordHead head;
    if (!ReadWhole(fd, &head, std::min<std::uint64_t>(length, sizeof head), 0))
        return RecordFound::Damaged;
    for (const char* magic : kEarlierMagics)
        if (std::memcmp(head.magic, magic, sizeof head.magic) == 0)
            return RecordFound::Earlier;
    if (length < sizeof head || !IsSoundHead(head, length) || head.pageCount > kMostRecordedPages)
        return RecordFound::Damaged;
    // Every hash is read for the checksum; those a caller can compare are kept.
    const std::uint64_t kept = hashes ? std::min(head.pageCount, maxHashes) : 0;
    if (hashes)
        hashes->resize(kept);
    RunningChecksum sum(head);
    PageHashes piece;
    for (std::uint64_t at = 0; at < head.pageCount; at += kHashesAtATime) {
        const std::uint64_t count = std::min(kHashesAtATime, head.pageCount - at);
        piece.resize(count);
        if (!ReadWhole(fd, piece.data(), count * kPageHashBytes, off_t(sizeof head + at * kPageHashBytes)))
            return RecordFound::Damaged;
        sum.add(piece.data(), count * kPageHashBytes);
        if (at < kept)
            std::copy_n(piece.begin(), std::min(count, kept - at), hashes->begin() + std::ptrdiff_t(at));
    }
    if (sum.value() != head.checksum)
        return RecordFound::Damaged;
    *out = head;
    return RecordFound::Read;
}

// Writes the record over the one at the name, in place: a regular file of one name, opened without following a
// link or waiting on a FIFO, which this account may write (it has the database's group and mode, below). Synced
// when `sync`; false when there is no such file.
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

// The database file's group and mode, which the record is given.
struct stat DatabaseStat(const std::string& database)
{
    struct stat db {};
    if (::stat(database.c_str(), &db) != 0) {
        db.st_mode = 0600;
        db.st_gid = gid_t(-1);
    }
    return db;
}

} // namespace

RecordFound ReadRecord(const std::string& path, RecordHead* out, PageHashes* hashes, std::uint64_t maxHashes)
{
    if (hashes)
        hashes->clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? RecordFound::Missing : RecordFound::Damaged;
    const RecordFound found = ReadOpenRecord(fd, out, hashes, maxHashes);
    ::close(fd);
    if (found != RecordFound::Read && hashes)
        hashes->clear();
    return found;
}

bool OfFile(const RecordHead& r, const FileIdentity& file)
{
    return r.inode == std::uint64_t(file.inode) && r.birthSec == file.birthSec && r.birthNsec == file.birthNsec;
}

bool HasSalts(const RecordHead& r, const unsigned char* salts)
{
    return std::memcmp(r.salts, salts, kSaltsLength) == 0
           || (r.hasPrevious && std::memcmp(r.previous, salts, kSaltsLength) == 0);
}

std::string RecordBytes(const RecordHead& head, const PageHashes& hashes)
{
    RecordHead h = head;
    const bool withHashes = (h.state == Settled || h.state == Checkpointing) && IsPageSize(h.pageSize)
                            && hashes.size() == PageCount(h.stamp.size, h.pageSize) && hashes.size() <= kMostRecordedPages;
    if (!withHashes) {
        h.state = Unknown;
        h.pageSize = 0;
    }
    h.pageCount = withHashes ? hashes.size() : 0;
    h.checksum = RecordChecksum(h, hashes.data(), h.pageCount);
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    if (withHashes)
        bytes.append(reinterpret_cast<const char*>(hashes.data()), hashes.size() * kPageHashBytes);
    return bytes;
}

bool WriteRecord(const std::string& database, const std::string& bytes)
{
    const std::string path = database + kRecordSuffix;
    const struct stat db = DatabaseStat(database);
    return OverwriteRecord(path, bytes, db) || CreateRecord(path, bytes, db);
}

bool RewriteRecordInPlace(const std::string& database, const std::string& bytes)
{
    return OverwriteRecord(database + kRecordSuffix, bytes, DatabaseStat(database));
}

std::uint64_t RecordChecksum(const RecordHead& head, const PageHash* hashes, std::uint64_t count)
{
    RunningChecksum sum(head);
    if (count > 0)
        sum.add(hashes, count * kPageHashBytes);
    return sum.value();
}

bool MarkRecordCheckpointing(const std::string& path, const FileIdentity& file)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return true;
        // One this account may not write: a Settled record of the file there cannot be marked.
        RecordHead head;
        return !(ReadRecord(path, &head) == RecordFound::Read && OfFile(head, file) && head.state == Settled);
    }
    RecordHead head;
    PageHashes hashes;
    struct stat st {};
    const bool settled = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)
                         && ReadOpenRecord(fd, &head, &hashes, kMostRecordedPages) == RecordFound::Read
                         && OfFile(head, file) && head.state == Settled;
    // A record with a second name is only replaced whole: written here, the other file would take the mark.
    bool marked = !settled;
    if (settled && st.st_nlink == 1) {
        // The head whole, with the checksum of the marked record, in one write within the first sector; on the disk
        // before the checkpoint writes the file, so that a power cut never leaves the file written on and the
        // record still Settled.
        head.state = Checkpointing;
        head.checksum = RecordChecksum(head, hashes.data(), hashes.size());
        marked = WriteWhole(fd, &head, sizeof head, 0) && ::fdatasync(fd) == 0;
    }
    const bool closed = ::close(fd) == 0;
    return marked && (closed || !settled);
}

} // namespace db::detail
