#pragma once

// The record of a log, `<db>-walid`, as it lies on the disk: its layout, its reading (every size, count and offset
// checked against the record's real length before anything is allocated or read: the record is another program's,
// or anyone's who may write the folder) and its writing. Not part of the public interface.

#include "platform/db/PageHashes.h"

#include <cstdint>
#include <string>

#include <sys/types.h>

struct stat;

namespace db::detail {

struct FileIdentity;

constexpr const char* kRecordSuffix = "-walid";

// What the record tells of the database file (`state`).
// Unknown: nothing but the file's identity and the log's salts (a record written where the file could not be read,
// or while a checkpoint was writing it).
// Settled: the file is the state whose page hashes follow, byte for byte.
// Checkpointing: as Settled, and a checkpoint has begun writing the file since (marked in place before its first
// write): the file may be that state with some of the log's pages in it.
enum RecordState : std::uint32_t { Unknown = 0,
                                   Settled = 1,
                                   Checkpointing = 2 };

// The head of the record, written by one program and read whole by another on the same machine; then, for a Settled
// or Checkpointing record, the hash of each of the `pageCount` pages of `pageSize` bytes of the file (PageHashes).
// The head ends with a checksum of the whole record (RecordChecksum), so that a record changed anywhere (a disk
// error, a write a power cut stopped, an edit by hand) reads as damaged, never as another file's or another state's.
struct RecordHead {
    char magic[8] = {'K', 'V', 'W', 'A', 'L', 'I', 'D', '5'};
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t birthSec = 0;
    std::uint32_t birthNsec = 0;
    std::uint32_t hasPrevious = 0;
    unsigned char salts[kSaltsLength] = {};
    // The salts of the header the log's started one replaced, when those were the same file's (hasPrevious).
    unsigned char previous[kSaltsLength] = {};
    std::uint32_t state = Unknown;
    std::uint32_t pageSize = 0;
    std::uint32_t hashBytes = kPageHashBytes;
    std::uint32_t unused = 0;
    std::uint64_t pageCount = 0;
    // The file in the state whose hashes follow.
    FileStamp stamp;
    std::uint64_t checksum = 0;
};
static_assert(sizeof(RecordHead) == 128);

// The checksum of a record whose head is `head` (its own checksum taken as 0) and whose hashes are the `count` at
// `hashes`: the first 8 bytes of the record's hash (libsodium's generic hash).
[[nodiscard]] std::uint64_t RecordChecksum(const RecordHead& head, const PageHash* hashes, std::uint64_t count);

// The most pages a record keeps hashes of (a database of 64 GiB in pages of 4 KiB): a record of more is written as
// Unknown, and one read with more is damaged (its checksum is not read through gigabytes another account wrote).
constexpr std::uint64_t kMostRecordedPages = std::uint64_t(1) << 24;

// What reading a record found: none at the name, one that fails a check (its length, its form, a size or count
// that does not fit, its checksum; a file that is no regular file, or cannot be read), one of an earlier form
// (written by an earlier version of the programs: nothing in it is taken), or a record.
enum class RecordFound { Missing,
                         Damaged,
                         Earlier,
                         Read };

// Reads the record at `path` into `out`; with `hashes`, also the hashes of its first `maxHashes` pages at most
// (those a caller can compare: a file's real page count), which are read only from a record that passed every check.
[[nodiscard]] RecordFound ReadRecord(const std::string& path, RecordHead* out, PageHashes* hashes = nullptr,
                                     std::uint64_t maxHashes = 0);

// Whether the record was written for `file` (by its inode and birth time; the device number is not compared: a file
// system may be given another at each mount, and the log a crash left would then be refused after a restart).
[[nodiscard]] bool OfFile(const RecordHead& r, const FileIdentity& file);

// Whether a log whose header holds `salts` is the one the record was written for (or the one it replaced).
[[nodiscard]] bool HasSalts(const RecordHead& r, const unsigned char* salts);

// The bytes of the record: its head, then the hashes of its pages when they are those of its state (else the
// record is written as Unknown).
[[nodiscard]] std::string RecordBytes(const RecordHead& head, const PageHashes& hashes);

// Writes the record of `database`: over the one there when it may (cheap), else made anew (synced, renamed over
// the name).
[[nodiscard]] bool WriteRecord(const std::string& database, const std::string& bytes);

// Writes the record of `database` over the one there, in place, and syncs it (a checkpoint's end: the record is
// on the disk before the log is emptied); false when there is none this account may write, or the write or the
// sync failed.
[[nodiscard]] bool RewriteRecordInPlace(const std::string& database, const std::string& bytes);

// Marks the Settled record of `file` at `path` Checkpointing, in place (its head, in one write within its first
// sector, synced before the checkpoint's first write). True when it is marked, or when there is no such record to
// mark (none at the name, one of another state or file, one that does not read as a record); false when there is
// one and the mark cannot be written and synced in place (this account may not write it, it has a second name, the
// write or the sync failed): the checkpoint must not write the file.
[[nodiscard]] bool MarkRecordCheckpointing(const std::string& path, const FileIdentity& file);

} // namespace db::detail
