#pragma once

// The layer's VFS over SQLite's unix VFS (LogVfs.cpp): the file each of its connections opens, as the checkpoint
// rules (CheckpointRules.h) see it. Not part of the public interface.

#include "platform/db/LogRecord.h"
#include "platform/db/PageHashes.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <map>

namespace db::detail {

// What a checkpoint wrote into the database file, for the page hashes of the record: the file as it found it, and
// the hash of each page it wrote (by its index from 0). `whole`: every write was one whole page of one size.
struct CheckpointWrites {
    bool beforeRead = false;
    FileStamp before;
    bool whole = true;
    std::uint32_t pageSize = 0;
    std::map<std::size_t, PageHash> pages;
};

// A file opened through the layer's VFS: SQLite's unix file, after it in the same allocation.
struct GuardedFile {
    sqlite3_file base;
    sqlite3_file* real;
    bool isLog;
    bool knowsHeld;
    FileIdentity held;     // the database file: which one; a log: the file its database connection holds
    sqlite3_filename name; // the name SQLite gave (valid until the file is closed)
    // The database file: a descriptor of its own on the held file, to read its pages, and whether a checkpoint is
    // writing it (since its first write, until it is synced).
    int own;
    bool writing;
    // The database file, while a checkpoint writes it: what it wrote (made at its first write).
    CheckpointWrites* checkpoint;
    // A log: its database file, when that is the layer's.
    GuardedFile* database;
};

// The layer's file behind `f`, or nullptr when `f` was not opened through its VFS.
[[nodiscard]] GuardedFile* GuardedOrNull(sqlite3_file* f);

} // namespace db::detail

namespace db::detail {

// Whether `f` is the layer's database file of the file its connection holds (opened through the VFS with a
// descriptor of its own on it).
[[nodiscard]] bool IsHeldDatabase(sqlite3_file* f);

// Whether the log a connection has open was started for the file it holds, as its record shows: a connection that
// opened its log only after another file took the name has that file's log.
[[nodiscard]] bool LogOfHeldFile(GuardedFile* log);

} // namespace db::detail
