#pragma once

#include "platform/db/DbError.h"
#include "platform/db/JetLike.h"
#include "platform/db/Recordset.h"
#include "platform/db/Result.h"
#include "platform/db/Statement.h"
#include "platform/db/TableDefs.h"

#include <QMultiHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// The logon the module presents to the workgroup file. Never log or show `password`.
struct Logon {
    QString user;
    QString password;
    [[nodiscard]] bool isEmpty() const { return user.isEmpty(); }
};

// KV744_LOGON_USER / KV744_LOGON_PASSWORD when the first is set and not empty, else [Logon] User / Password of
// iniDir/KV000.LOGON (missing file or keys give empty texts).
[[nodiscard]] Logon LoadLogon(const QString& iniDir);
// Writes iniDir/KV000.LOGON with mode 0600. False when it cannot be written.
[[nodiscard]] bool WriteLogonFile(const QString& iniDir, const QString& user, const QString& password);

// One open connection to a host database (an SQLite file opened shared, WAL journal,
// busy timeout). Transactions must not outlive it; a recordset may, and keeps reading the rows it
// holds in memory.
namespace detail {
class LogEmptying;
}

class Database {
public:
    static constexpr int kBusyTimeoutMs = 3000;

    // Checks the workgroup file and the logon, then opens the existing database file.
    // Never creates anything: a missing file is 3024, a missing/unreadable workgroup 3028,
    // a refused logon 3029, a database held locked 3051. The connection, or the error that refused it.
    [[nodiscard]] static Result<std::unique_ptr<Database>> open(const QString& dbPath, const QString& workgroupPath,
                                                                const QString& user, const QString& password);

    // Creates the workgroup file when missing and adds (or replaces) the account.
    [[nodiscard]] static DbError createWorkgroup(const QString& path, const QString& user, const QString& password);

    // Creates an empty database file and opens it (host stand-in and tests).
    // An existing file is opened as it is. The connection, or the error that refused it.
    [[nodiscard]] static Result<std::unique_ptr<Database>> create(const QString& path);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    [[nodiscard]] QString path() const { return path_; }

    // Runs one statement; values bind to the `?` placeholders in order. Without values the text
    // may hold several statements, run in order until the first failure.
    // Also understands "ALTER TABLE t ADD CONSTRAINT name PRIMARY KEY (a, b)" (see
    // TableDefs::createPrimaryKey), and installs the field rules after a CREATE TABLE.
    [[nodiscard]] DbError execute(const QString& sql, const QVariantList& params = {});
    // Rows changed by the last successful execute().
    [[nodiscard]] int rowsAffected() const { return rowsAffected_; }
    [[nodiscard]] qint64 lastInsertRowId() const;

    // First column of the first row, null QVariant when there is no row, or the error of the read.
    // Same conversions as Recordset::Fields.
    [[nodiscard]] Result<QVariant> scalar(const QString& sql, const QVariantList& params = {});

    // The query's rows, read as it opens (see Recordset.h).
    [[nodiscard]] Result<std::unique_ptr<Recordset>> openRecordset(const QString& sql, const QVariantList& params = {});
    // A reusable prepared statement (see Statement.h), taken from this connection's cache when one with the
    // same text is there. Check ok()/error() before use.
    [[nodiscard]] Statement prepare(const QString& sql) { return Statement(*this, sql); }

    // "SELECT * FROM name" in insertion order.
    [[nodiscard]] Result<std::unique_ptr<Recordset>> openTable(const QString& name);

    TableDefs& tableDefs() { return *tableDefs_; }

    [[nodiscard]] bool inTransaction() const;

    // SQL functions the module's statements use besides SQLite's own: mid(s, start[, len]),
    // len(s), ucase(s), lcase(s), val(s) (integer when whole, else real), jetlike(s, pattern)
    // (see JetLike.h), format(x, pattern) (rt::Format: numbers, numeric text, and dates held as ISO
    // text with a date pattern; Null stays Null). LEFT and RIGHT are SQLite keywords, so left(s, n) is written mid(s, 1, n).

    // For the layer's own classes.
    sqlite3* handle() const { return db_; }
    void setLastError(const DbError& e) { lastError_ = e; }
    [[nodiscard]] DbError mapError(int rc, const QString& sql = {}) const;

private:
    friend class Transaction;
    friend class TableDefs;
    friend class OneSave;
    Database(sqlite3* handle, const QString& path);
    DbError fail(const DbError& e)
    {
        lastError_ = e;
        return e;
    }
    [[nodiscard]] DbError run(const QString& sql, const QVariantList& params);
    [[nodiscard]] DbError executeOne(const QString& sql, const QVariantList& params);
    // Runs the recordset's query: the recordset, or the error.
    [[nodiscard]] Result<std::unique_ptr<Recordset>> loaded(std::unique_ptr<Recordset> rs);

    sqlite3* db_ = nullptr;
    QString path_;
    int rowsAffected_ = 0;
    DbError lastError_;
    int savepointCounter_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    friend class Recordset;
    friend class Statement;
    std::unique_ptr<TableDefs> tableDefs_;
    // Prepared statements not in use, by SQL text (reset, bindings cleared).
    static constexpr int kCachedStatements = 64;
    sqlite3_stmt* takeCached(const QString& sql);
    void giveBack(const QString& sql, sqlite3_stmt* stmt);
    QMultiHash<QString, sqlite3_stmt*> cache_;
    // The log emptied after each commit, and again when idle (LogEmptying.h).
    std::unique_ptr<detail::LogEmptying> logEmptying_;
};

// A checkpoint of this program that the log's record stopped: the record could not be written (another account's
// that this one may not write, its mode, the disk), so the saves waiting in the log (this program's or another's)
// stay there and a copy of the database file alone lacks them. The first one, as 3043 naming the log, the record
// and what to do; given once per program: afterwards (and while none was stopped) no error. A program tells it
// when it closes its database, and one with an event loop as soon as the notice below comes.
[[nodiscard]] DbError TakeStoppedCheckpoint();
// Called on the application's thread, outside the layer's calls, after a checkpoint is first stopped so (an empty
// function: none). Only a program whose event loop runs gets it; it calls TakeStoppedCheckpoint.
void SetStoppedCheckpointNotice(std::function<void()> notice);

// Begins a transaction (BEGIN IMMEDIATE; a SAVEPOINT when one is already open) and rolls it
// back in the destructor unless commit() succeeded.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Result of the begin; when not ok, commit() returns it and nothing is held.
    [[nodiscard]] DbError beginError() const { return beginError_; }
    [[nodiscard]] DbError commit();
    void rollback();
    [[nodiscard]] bool active() const { return active_; }

private:
    Database& db_;
    QString savepoint_; // empty for the outermost transaction
    bool active_ = false;
    DbError beginError_;
};

} // namespace db
