#include "platform/db/CheckpointRules.h"

#include "platform/db/LogVfs.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace db::detail {

bool IsRecordedState(const RecordHead& r, const PageHashes& hashes, int db, int log)
{
    if (r.state == Unknown)
        return true;
    struct stat st {};
    if ((r.state != Settled && r.state != Checkpointing) || !IsPageSize(r.pageSize) || ::fstat(db, &st) != 0)
        return false;
    const std::uint32_t pageSize = r.pageSize;
    const auto size = std::uint64_t(st.st_size);
    const std::uint64_t recordedPages = r.pageCount;
    const std::uint64_t filePages = PageCount(size, pageSize);
    const bool stopped = r.state == Checkpointing;
    LogPages frames;
    std::uint32_t logPageSize = 0;
    std::uint32_t logDatabasePages = 0;
    if (!CommittedPages(log, &frames, &logPageSize, &logDatabasePages) || logPageSize != pageSize) {
        frames.clear();
        logDatabasePages = 0;
    }
    // The size: the state's, or, in a checkpoint stopped part way, longer by the log's pages or cut to its size.
    if (size != r.stamp.size
        && (!stopped || frames.empty() || size % pageSize != 0 || (filePages < recordedPages && filePages != logDatabasePages)))
        return false;
    std::vector<unsigned char> page(pageSize);
    for (std::uint64_t p = 1; p <= filePages; ++p) {
        const std::size_t length = std::min<std::uint64_t>(pageSize, size - (p - 1) * pageSize);
        if (!ReadWhole(db, page.data(), length, off_t((p - 1) * pageSize)))
            return false;
        const PageHash hash = HashPage(page.data(), length);
        if (p <= recordedPages && p <= hashes.size() && hashes[p - 1] == hash)
            continue;
        if (!stopped)
            return false;
        const auto inLog = frames.find(std::uint32_t(p));
        if (inLog == frames.end() || std::find(inLog->second.begin(), inLog->second.end(), hash) == inLog->second.end())
            return false;
    }
    // Pages past the file's end that the log's database holds are all in the log.
    for (std::uint64_t p = filePages + 1; p <= logDatabasePages; ++p)
        if (frames.find(std::uint32_t(p)) == frames.end())
            return false;
    return true;
}

bool BeginWriting(GuardedFile* db)
{
    if (db->isLog || !db->knowsHeld || !db->name || db->writing)
        return true;
    // Before the first write: a program killed inside it leaves the file's pages as they were or as the log holds
    // them, which the mark lets an opening take. Unmarked, the file is not written.
    if (!MarkRecordCheckpointing(std::string(db->name) + kRecordSuffix, db->held))
        return false;
    db->writing = true;
    if (!db->checkpoint)
        db->checkpoint = new (std::nothrow) CheckpointWrites;
    if (db->checkpoint) {
        *db->checkpoint = CheckpointWrites{};
        db->checkpoint->beforeRead = StampOf(db->own, &db->checkpoint->before);
    }
    return true;
}

void NoteWrite(GuardedFile* db, const void* p, int n, sqlite3_int64 at, bool done)
{
    CheckpointWrites* c = db->checkpoint;
    if (!c || !c->whole)
        return;
    const auto size = std::uint32_t(n);
    if (!done || !IsPageSize(size) || (c->pageSize != 0 && c->pageSize != size) || at % n != 0) {
        c->whole = false;
        return;
    }
    c->pageSize = size;
    c->pages[std::size_t(at / n)] = HashPage(static_cast<const unsigned char*>(p), size);
}

// The record keeps the file as the checkpoint left it, and the hashes of its pages: those it kept with the pages the
// checkpoint wrote, when they were the file's as the checkpoint found it, else read anew. Synced before the log is
// emptied (a checkpoint's end, or the end of one another program stopped): a power cut leaves the record Settled on
// the file as written, or Checkpointing with the log still there.
bool EndWriting(GuardedFile* db)
{
    if (!db->writing)
        return true;
    db->writing = false;
    const CheckpointWrites* c = db->checkpoint;
    RecordHead record;
    PageHashes hashes;
    // At most as many hashes as the file the checkpoint found can have pages.
    const std::uint64_t mostHashes = c && c->beforeRead ? PageCount(c->before.size, 512) : 0;
    if (ReadRecord(std::string(db->name) + kRecordSuffix, &record, &hashes, mostHashes) != RecordFound::Read
        || !OfFile(record, db->held) || (record.state != Settled && record.state != Checkpointing))
        return true; // nothing that keeps a state of the file: nothing to settle
    const FileStamp was = record.stamp;
    record.state = Settled;
    if (!StampOf(db->own, &record.stamp))
        return false;
    bool kept = c && c->beforeRead && c->before == was && c->whole && hashes.size() == record.pageCount
                && (c->pageSize == 0 || c->pageSize == record.pageSize);
    if (kept) {
        const std::size_t had = hashes.size();
        hashes.resize(PageCount(record.stamp.size, record.pageSize));
        for (const auto& [index, hash] : c->pages)
            if (index < hashes.size())
                hashes[index] = hash;
        for (std::size_t index = had; kept && index < hashes.size(); ++index)
            kept = c->pages.count(index) != 0;
    }
    if (!kept)
        record.pageSize = HashesOf(db->own, record.stamp.size, &hashes);
    return RewriteRecordInPlace(db->name, RecordBytes(record, hashes));
}

} // namespace db::detail
