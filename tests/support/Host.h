#pragma once

// Host folders and databases built the way the host and the installer build them: the host stand-in's
// folder (as `velquora init` lays it out) and the installer's own table definitions, never
// hand-written CREATE TABLEs.

#include "support/Database.h"
#include "support/Environment.h"

#include "platform/db/Database.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace kvtest {

// Which tables CreateTables makes.
enum class Tables {
    Host,          // the eleven host tables the module shares
    HostAndModule, // those and the module's 58 tables with their keys, "" allowed where the installer allows it
};

// Creates the tables in one transaction, from hoststub::HostTables() and the installer's TablasModulo().
::testing::AssertionResult CreateTables(db::Database& db, Tables tables);

// A scratch database (ScratchDatabase) holding the tables.
class TableDatabase : public ScratchDatabase {
public:
    explicit TableDatabase(Tables tables = Tables::HostAndModule);
};

// The host stand-in's demo rows of the tables named (PARAM and ERROR: countries, banks, error texts),
// as `velquora init` writes them, into tables that hold none of them yet.
::testing::AssertionResult InsertDemoRows(db::Database& db, const QStringList& tables);

// The module's rows of PARAM, written by the installer's own statements (over a connection of its
// own, as TAB744 writes them after the host's rows): a row the installer only updates is written
// only when the host's rows hold it.
::testing::AssertionResult WriteParameterRows(const ScratchDatabase& base);

// Opens the database of the host folder that KV000.INI in `windir` names ([Options] DBPath and
// DBName, the workgroup file beside SysPath), with the logon beside the INI, as a program does.
// Without `err` a failure fails the test.
std::unique_ptr<db::Database> OpenHost(const QString& windir, db::DbError* err = nullptr);

// A host folder in a temporary folder: <root>/windows holds KV000.INI and KV000.LOGON (WINDIR points
// there while the object lives; the logon variables are unset, and workgroup accounts are written at
// the cheapest key derivation), <root>/host is the host folder. Laid out by the host stand-in (as
// `velquora init` lays it out) it holds RPT/, TMP/, tmp/env744.txt, the database with the host
// tables and their demo rows, and the workgroup file; installed, the installer has run on it as
// TAB744 does, so the module's tables are there too. Messages shown while building it are dropped.
// The first folder of a layout a test program builds is kept as that layout's model; a later one is a copy of it
// with its own paths in KV000.INI, the same bytes and modes otherwise (Host.cpp says when a folder is built anew).
class HostFolder {
public:
    enum class Layout {
        Empty,     // the windows folder and an empty host folder; build() lays it out later
        Host,      // laid out by the host stand-in
        Installed, // laid out, then installed
    };
    explicit HostFolder(Layout layout = Layout::Installed);

    // Lays an empty folder out, or installs a laid-out one; sets `ok`.
    ::testing::AssertionResult build(Layout layout);
    // Opens the database with the logon the stand-in wrote, as a program does.
    std::unique_ptr<db::Database> open(db::DbError* err = nullptr) const;
    // Replaces tmp/env744.txt, the catalogue load file the installer reads.
    void writeLoadFile(const QByteArray& contents) const;
    // Writes one key of KV000.INI's [Options].
    void setOption(const QString& key, const QString& value) const;

    // Keeps a copy of the database as it is now; restore() puts it back (and drops the WAL files),
    // so that tests sharing one folder each start from the same database.
    void keep();
    void restore() const;

    QTemporaryDir root;
    QString windir;  // folder of KV000.INI
    QString iniPath; // windir/KV000.INI
    QString dir;     // the host folder, without trailing "/"
    QString sysPath; // the host folder as the INI holds it (trailing "/")
    QString dbPath;  // empty until laid out
    QString workgroupPath;
    bool ok = false; // built as asked

private:
    // Lays the folder out as a copy of this process's model of the layout; false when there is none to copy.
    bool copyModel(Layout layout);

    std::optional<ScopedEnv> windirEnv_;
    std::optional<ScopedEnv> logonUser_;
    std::optional<ScopedEnv> logonPassword_;
    std::optional<ScopedEnv> passwordCost_;
    QString kept_;
};

} // namespace kvtest
