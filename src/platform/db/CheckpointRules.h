#pragma once

// The checkpoint rules: which database files a log left with pages may go into, and how the record is kept true
// while checkpoints write the file. In WAL mode only checkpoints write the database file, and the layer's VFS sees
// each of their writes:
// - A log starts with the file settled (all earlier pages in it): its record keeps the hash of each of its pages
//   (Settled).
// - Before a checkpoint's first write, the record is marked Checkpointing in place: from then on the file may be
//   that state with some of the log's pages written into it, and cut to the log's size.
// - Once the checkpoint's writes are synced, the record is Settled again on the file as they left it: the hashes
//   of the pages it wrote are taken from its writes, the others kept.
// - A mark or a settling that cannot be written stops the checkpoint as a disk error, the log kept: a mark before
//   any page is written, a settling before the log is counted moved.
// An opening then takes a log with pages only for a file whose bytes are a state the record keeps; its times of
// change tell nothing. Not part of the public interface.

#include "platform/db/LogRecordFormat.h"

#include <sqlite3.h>

namespace db::detail {

struct GuardedFile;

// Whether the database file open at `db` is a state the record `r` keeps (its page hashes `hashes`, read as far as
// the file's pages go), or, for a record marked Checkpointing, that state with a checkpoint of the log open at `log`
// stopped part way: each page as it was or as one of the log's committed frames of that page, the file longer by
// pages of the log only, or cut to the log's size. True for a record that keeps no state (Unknown).
[[nodiscard]] bool IsRecordedState(const RecordHead& r, const PageHashes& hashes, int db, int log);

// The database file is about to be written by a checkpoint: the record is marked Checkpointing. False when the
// mark cannot be written: the checkpoint must not write the file (the layer's VFS fails the write as a disk error,
// and the log keeps its pages).
[[nodiscard]] bool BeginWriting(GuardedFile* db);

// A write of `n` bytes at `at` reached the file (`done`) or failed: the hash of the page it wrote is kept.
void NoteWrite(GuardedFile* db, const void* p, int n, sqlite3_int64 at, bool done);

// The checkpoint's writes are in the file (synced, or the checkpoint over without syncing): the record is Settled
// on the file as they left it. False when it cannot be (the file's state not read, the record not written or not
// synced): it stays marked Checkpointing, and the checkpoint is not counted done (the layer's VFS fails its sync as
// a disk error, so the log keeps its pages).
[[nodiscard]] bool EndWriting(GuardedFile* db);

} // namespace db::detail
