/*
 * Turns the pages of a database file or of its log into hashes, and reads and writes whole byte
 * ranges. StampOf and HashesOf both take the page size from PageSizeOf, so for one file size they
 * cut the first page alike. CommittedPages takes the page size from the log's own header instead,
 * and follows the chain of checksums that starts there. Reads and writes name their offset, so the
 * descriptor's file position is neither used nor moved.
 */
#include "platform/db/PageHashes.h"

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace db::detail {

PageHash HashPage(const unsigned char* bytes, std::size_t length)
{
    // Its fastest form for this processor, chosen once.
    static const bool ready = sodium_init() >= 0;
    (void)ready;
    PageHash out{};
    crypto_generichash(out.data(), out.size(), bytes, length, nullptr, 0);
    return out;
}

bool IsPageSize(std::uint64_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

std::uint64_t PageCount(std::uint64_t size, std::uint32_t pageSize)
{
    // A last page in part counts as one: 10000 bytes in pages of 4096 give 2 and a rest of 1808,
    // so 3.
    return pageSize == 0 ? 0 : size / pageSize + (size % pageSize != 0 ? 1 : 0);
}

std::uint32_t PageSizeOf(int fd, std::uint64_t size)
{
    unsigned char bytes[2] = {};
    if (size < 100 || !ReadWhole(fd, bytes, 2, 16))
        return 4096;
    // Bytes 16-17 of the header, 1 for 65536.
    const unsigned v = (unsigned(bytes[0]) << 8) | bytes[1];
    // Two bytes cannot hold 65536, hence the 1; 0x10 0x00 gives 4096, and a value that is no page
    // size falls back to 4096.
    return v == 1 ? 65536 : (IsPageSize(v) ? v : 4096);
}

// On false, `out` may already hold the new size and time beside an older hash, so it is not to be
// used then.
bool StampOf(int fd, FileStamp* out)
{
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return false;
    out->size = std::uint64_t(st.st_size);
    out->changedSec = st.st_mtim.tv_sec;
    out->changedNsec = std::uint64_t(st.st_mtim.tv_nsec);
    // The first page, or what there is of it.
    const std::size_t length = std::min<std::uint64_t>(PageSizeOf(fd, out->size), out->size);
    std::vector<unsigned char> bytes(length);
    if (length > 0 && !ReadWhole(fd, bytes.data(), length, 0))
        return false;
    out->firstPage = HashPage(bytes.data(), length);
    return true;
}

std::uint32_t HashesOf(int fd, std::uint64_t size, PageHashes* out)
{
    const std::uint32_t pageSize = PageSizeOf(fd, size);
    out->assign(PageCount(size, pageSize), PageHash{});
    std::vector<unsigned char> page(pageSize);
    for (std::size_t i = 0; i < out->size(); ++i) {
        const std::size_t length = std::min<std::uint64_t>(pageSize, size - std::uint64_t(i) * pageSize);
        if (!ReadWhole(fd, page.data(), length, off_t(i) * pageSize)) {
            // Also reached when the file has become shorter than `size`; no partial list is given
            // back.
            out->clear();
            return 0;
        }
        (*out)[i] = HashPage(page.data(), length);
    }
    // An empty file gives its page size with an empty list, so 0 always means a failed read.
    return pageSize;
}

bool IsLogHeader(const unsigned char* h)
{
    return h[0] == 0x37 && h[1] == 0x7f && h[2] == 0x06 && (h[3] == 0x82 || h[3] == 0x83);
}

namespace {

std::uint32_t Get4(const unsigned char* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// SQLite's running checksum of a log (`sum` carried from the bytes before): pairs of words in the byte order its
// header's magic number names.
void AddLogChecksum(bool bigEndian, const unsigned char* bytes, std::size_t length, std::uint32_t sum[2])
{
    for (std::size_t i = 0; i + 8 <= length; i += 8) {
        const unsigned char* w = bytes + i;
        const std::uint32_t a = bigEndian ? Get4(w) : (w[0] | (w[1] << 8) | (w[2] << 16) | (std::uint32_t(w[3]) << 24));
        const std::uint32_t b = bigEndian ? Get4(w + 4)
                                          : (w[4] | (w[5] << 8) | (w[6] << 16) | (std::uint32_t(w[7]) << 24));
        // Each sum feeds the other, modulo 2^32, so order counts: from 0, 0 the words 1, 2 give 1,
        // 3, and the same words again give 5, 10.
        sum[0] += a + sum[1];
        sum[1] += b + sum[0];
    }
}

} // namespace

// Adds to `out` without clearing it, so it must come in empty for the result to speak of this log
// alone.
bool CommittedPages(int fd, LogPages* out, std::uint32_t* pageSize, std::uint32_t* databasePages)
{
    unsigned char header[kLogHeader];
    if (!ReadWhole(fd, header, sizeof header, 0) || !IsLogHeader(header))
        return false;
    const bool bigEndian = (header[3] & 1) != 0;
    *pageSize = Get4(header + 8);
    if (!IsPageSize(*pageSize))
        return false;
    std::uint32_t sum[2] = {0, 0};
    // The header's sums cover its first 24 bytes and are the start value for the first frame.
    AddLogChecksum(bigEndian, header, 24, sum);
    if (sum[0] != Get4(header + 24) || sum[1] != Get4(header + 28))
        return false;
    std::vector<unsigned char> frame(kFrameHeader + std::size_t(*pageSize));
    LogPages uncommitted;
    // With pages of 4096 the frames start at 32, 4152, 8272; one cut short by the end of the file
    // ends the log.
    for (off_t at = kLogHeader; ReadWhole(fd, frame.data(), frame.size(), at); at += off_t(frame.size())) {
        const unsigned char* f = frame.data();
        // Other salts mark frames left from before the log was restarted.
        if (std::memcmp(f + 8, header + kSaltsAt, kSaltsLength) != 0 || Get4(f) == 0)
            break;
        // The sums run on over the frame's first 8 bytes and its page, without the salts and the
        // stored sums. After one mismatch no later frame can be verified.
        AddLogChecksum(bigEndian, f, 8, sum);
        AddLogChecksum(bigEndian, f + kFrameHeader, *pageSize, sum);
        if (sum[0] != Get4(f + 16) || sum[1] != Get4(f + 20))
            break;
        uncommitted[Get4(f)].push_back(HashPage(f + kFrameHeader, *pageSize));
        // A non-zero size ends a transaction, and only then do its pages count: frames for pages
        // 3, 3 (ending one) and 5 give page 3 two hashes, oldest first, and no page 5.
        if (Get4(f + 4) != 0) {
            for (auto& [page, hashes] : uncommitted) {
                std::vector<PageHash>& all = (*out)[page];
                all.insert(all.end(), hashes.begin(), hashes.end());
            }
            uncommitted.clear();
            *databasePages = Get4(f + 4);
        }
    }
    return !out->empty();
}

bool ReadWhole(int fd, void* to, std::size_t length, off_t at)
{
    std::size_t got = 0;
    while (got < length) {
        const ssize_t n = ::pread(fd, static_cast<char*>(to) + got, length - got, at + off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += std::size_t(n);
    }
    return true;
}

// On false, part of the range may already be written.
bool WriteWhole(int fd, const void* from, std::size_t length, off_t at)
{
    std::size_t put = 0;
    while (put < length) {
        const ssize_t n = ::pwrite(fd, static_cast<const char*>(from) + put, length - put, at + off_t(put));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        put += std::size_t(n);
    }
    return true;
}

} // namespace db::detail
