#pragma once

// A scratch database for the benchmarks, as an installed host holds it.

#include "platform/db/Database.h"

#include <QString>

#include <memory>

namespace kvbench {

// Creates KV000.db in `folder` with the host tables and the module's tables (text fields that the
// installer lets hold "" already do), in one transaction. A failure ends the benchmark program.
std::unique_ptr<db::Database> CreateWorkDatabase(const QString& folder);

} // namespace kvbench
