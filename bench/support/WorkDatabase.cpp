/*
 * Builds the benchmarks' database file and returns it open, with every table created inside one
 * transaction and each failed step ending the process, so a caller gets a complete database or
 * does not continue.
 */
#include "support/WorkDatabase.h"

#include "hoststub/HostTables.h"
#include "installer/DefinicionTabla.h"
#include "installer/TablasModulo.h"

#include <cstdio>
#include <cstdlib>

namespace kvbench {

namespace {

[[noreturn]] void Fails(const char* what, const db::DbError& e)
{
    std::fprintf(stderr, "benchmark database: %s: %s\n", what, qPrintable(e.description));
    std::exit(1);
}

} // namespace

std::unique_ptr<db::Database> CreateWorkDatabase(const QString& folder)
{
    auto creada = db::Database::create(folder + QStringLiteral("/KV000.db"));
    if (!creada.ok())
        Fails("create", creada.error());
    std::unique_ptr<db::Database> base = creada.take();
    db::Transaction t(*base);
    // The constructor cannot return an error, so a transaction that failed to begin has to be
    // asked for it here, before any table is created.
    if (!t.beginError().ok())
        Fails("begin", t.beginError());
    for (const db::TableDef& def : hoststub::HostTables())
        if (db::DbError c = base->tableDefs().createTable(def); !c.ok())
            Fails("host table", c);
    for (const TablaModulo& tm : TablasModulo())
        if (db::DbError c = base->tableDefs().createTable(DefinicionTabla(tm, true)); !c.ok())
            Fails("module table", c);
    if (db::DbError c = t.commit(); !c.ok())
        Fails("commit", c);
    return base;
}

} // namespace kvbench
