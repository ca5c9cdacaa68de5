#pragma once

// How the layer knows the pages of a database file and of its log: a hash of each page (libsodium's generic hash,
// 16 bytes), so that a page with any byte changed never passes for the one recorded; the pages a log holds, read as
// SQLite reads them; and a stamp of the file the connection holds, by which a program tells whether the hashes it
// recorded still describe it. Not part of the public interface.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include <sys/types.h>

namespace db::detail {

constexpr std::size_t kPageHashBytes = 16;
using PageHash = std::array<unsigned char, kPageHashBytes>;
// The hash of each page of a file, page 1 first.
using PageHashes = std::vector<PageHash>;

// A log's header, and the header of each of its frames: a log shorter than both holds no page.
constexpr int kLogHeader = 32;
constexpr int kFrameHeader = 24;
// Where the header keeps its two salts, which every frame of the log repeats.
constexpr int kSaltsAt = 16;
constexpr int kSaltsLength = 8;

[[nodiscard]] PageHash HashPage(const unsigned char* bytes, std::size_t length);

// Whether `size` is a page size SQLite writes: a power of two from 512 to 65536.
[[nodiscard]] bool IsPageSize(std::uint64_t size);

// How many pages of `pageSize` bytes a file of `size` bytes holds (the last one maybe in part); 0 for no page size.
[[nodiscard]] std::uint64_t PageCount(std::uint64_t size, std::uint32_t pageSize);

// The size of the pages of the database file open at `fd` (`size` bytes long): its header's, 4096 when it has none.
[[nodiscard]] std::uint32_t PageSizeOf(int fd, std::uint64_t size);

// The file a connection holds as it last saw it: its size, its time of change and the hash of its first page. Only
// tells a program whether the hashes it recorded of the file still describe it (they are then not read anew); what
// a file is, is told by its pages' hashes alone.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t changedSec = 0;
    std::uint64_t changedNsec = 0;
    PageHash firstPage{};
    bool operator==(const FileStamp&) const = default;
};
static_assert(sizeof(FileStamp) == 40);

// The stamp of the file open at `fd`; false when it cannot be read.
[[nodiscard]] bool StampOf(int fd, FileStamp* out);

// The hashes of the pages of the file open at `fd`, `size` bytes long, read whole: their page size, 0 when the file
// cannot be read.
[[nodiscard]] std::uint32_t HashesOf(int fd, std::uint64_t size, PageHashes* out);

// A log header SQLite would read (its magic number, either byte order of its checksums).
[[nodiscard]] bool IsLogHeader(const unsigned char* header);

// The pages SQLite takes from the log open at `fd` (those of its valid frames up to the last that ends a
// transaction), each with the hashes of its frames; `pageSize` the log's, `databasePages` the size of the database
// in pages that the last of those frames gives. False when the log holds no such page.
using LogPages = std::map<std::uint32_t, std::vector<PageHash>>;
[[nodiscard]] bool CommittedPages(int fd, LogPages* out, std::uint32_t* pageSize, std::uint32_t* databasePages);

// Reads or writes `length` bytes at `at` whole; false when the file ends first or fails.
[[nodiscard]] bool ReadWhole(int fd, void* to, std::size_t length, off_t at);
[[nodiscard]] bool WriteWhole(int fd, const void* from, std::size_t length, off_t at);

} // namespace db::detail
