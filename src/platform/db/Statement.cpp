/*
 * Wraps one prepared SQLite statement through binding, stepping and reading, and exchanges it with
 * the connection's cache. The constructor takes a statement by its SQL text or prepares one, and
 * the destructor gives it back. started_ marks a run under way: binding resets it first, and
 * next() does its checks when it is false. Outcomes pass through fail(), which keeps them in
 * error_ and tells the Database of failures while it still exists.
 */
#include "platform/db/Statement.h"
#include "platform/db/Database.h"
#include "platform/db/FailureHook.h"
#include "platform/db/SqlUtil.h"

#include <sqlite3.h>

namespace db {

Statement::Statement(Database& db, const QString& sql)
    : db_(db), alive_(db.alive_), sql_(sql), counted_(!detail::IsRollbackText(sql)), commit_(detail::IsCommitText(sql))
{
    // Counted before the cache is asked, so a reused statement counts like a newly parsed one.
    if (counted_) {
        const int rc = detail::CountPrepare(sql_);
        if (rc != SQLITE_OK) {
            fail(db_.mapError(rc, sql_));
            return;
        }
    }
    stmt_ = db_.takeCached(sql_);
    if (stmt_)
        return;
    const int rc = detail::PrepareOne(db_.handle(), sql_.toUtf8(), &stmt_, &more_);
    if (rc != SQLITE_OK) {
        fail(rc == SQLITE_MISUSE ? DbError::make(jet::SyntaxError) : db_.mapError(rc, sql_));
        return;
    }
    if (more_) {
        // With stmt_ null the destructor has nothing to give back, so a text of several statements
        // does not enter the cache.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        fail(DbError::make(jet::SyntaxError, QStringLiteral("una sola sentencia")));
    }
}

Statement::~Statement()
{
    if (!stmt_)
        return;
    // db_ is a dangling reference once the Database is gone; the statement is finalized here
    // without touching it.
    if (databaseGone()) {
        sqlite3_finalize(stmt_);
        return;
    }
    db_.giveBack(sql_, stmt_);
}

DbError Statement::fail(const DbError& e)
{
    // Also called with a success, which clears an older error; the Database's last error is set by
    // failures alone.
    error_ = e;
    if (!e.ok() && !databaseGone())
        db_.setLastError(e);
    return e;
}

DbError Statement::bind(const QVariantList& values)
{
    if (!stmt_)
        return error_;
    // SQLite refuses to bind to a statement in the middle of a run.
    reset();
    return fail(detail::BindAll(stmt_, values));
}

DbError Statement::bind(int parameter, const QVariant& value)
{
    if (!stmt_)
        return error_;
    if (started_)
        reset();
    return fail(detail::BindValue(stmt_, parameter, value));
}

DbError Statement::bindText(int parameter, const char* utf8, int bytes)
{
    if (!stmt_)
        return error_;
    if (started_)
        reset();
    const int rc = sqlite3_bind_text(stmt_, parameter, utf8, bytes, SQLITE_STATIC);
    return fail(rc == SQLITE_OK ? DbError{} : DbError::make(jet::TypeConversion));
}

DbError Statement::bindColumn(int parameter, const Statement& from, int column)
{
    if (!stmt_)
        return error_;
    if (started_)
        reset();
    // The value goes over with its storage type and without passing through QVariant; `from` must
    // be standing on a row.
    const int rc = sqlite3_bind_value(stmt_, parameter, sqlite3_column_value(from.stmt_, column));
    return fail(rc == SQLITE_OK ? DbError{} : DbError::make(jet::TypeConversion));
}

bool Statement::next()
{
    if (!stmt_)
        return false;
    if (databaseGone()) {
        fail(DbError::make(jet::ObjectInvalid));
        return false;
    }
    if (!started_) {
        started_ = true;
        // Cleared at the start of a run, so that error() after the last row speaks of this run and
        // not of an earlier one.
        error_ = {};
        if (const int rc = detail::BeforeFirstStep(stmt_, counted_, commit_); rc != SQLITE_OK) {
            fail(db_.mapError(rc, sql_));
            reset();
            return false;
        }
    }
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail(db_.mapError(rc, sql_));
    // At the end the statement lets go of the file at once.
    reset();
    return false;
}

DbError Statement::run(const QVariantList& values, int* changes)
{
    DbError e = bind(values);
    if (!e.ok())
        return e;
    return runBound(changes);
}

DbError Statement::runBound(int* changes)
{
    if (!stmt_)
        return error_;
    if (started_)
        reset();
    while (next()) {
    }
    // Covers a Database that is gone too: next() has then set an error, and db_ is not reached
    // below.
    if (!error_.ok())
        return error_;
    // SQLite leaves this count unchanged for statements other than INSERT, UPDATE and DELETE, so
    // it has a meaning after those only.
    if (changes)
        *changes = sqlite3_changes(db_.handle());
    return {};
}

void Statement::reset()
{
    if (stmt_)
        sqlite3_reset(stmt_);
    started_ = false;
}

int Statement::columnCount() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

QString Statement::columnName(int column) const
{
    return stmt_ ? QString::fromUtf8(sqlite3_column_name(stmt_, column)) : QString();
}

QVariant Statement::stored(int column) const { return stmt_ ? detail::ColumnValue(stmt_, column) : QVariant(); }

QVariant Statement::value(int column) const
{
    if (!stmt_)
        return {};
    return detail::Shown(detail::ColumnValue(stmt_, column),
                         detail::IsDateDeclared(sqlite3_column_decltype(stmt_, column)));
}

ValueKind Statement::kind(int column) const
{
    // Ask before textUtf8() on the same column: SQLite does not define the type after a
    // conversion.
    switch (stmt_ ? sqlite3_column_type(stmt_, column) : SQLITE_NULL) {
    case SQLITE_NULL:
        return ValueKind::Null;
    case SQLITE_INTEGER:
        return ValueKind::Integer;
    case SQLITE_FLOAT:
        return ValueKind::Real;
    case SQLITE_BLOB:
        return ValueKind::Blob;
    default:
        return ValueKind::Text;
    }
}

qint64 Statement::integer(int column) const { return stmt_ ? sqlite3_column_int64(stmt_, column) : 0; }

double Statement::real(int column) const { return stmt_ ? sqlite3_column_double(stmt_, column) : 0.0; }

const char* Statement::textUtf8(int column, int* bytes) const
{
    if (!stmt_) {
        *bytes = 0;
        return "";
    }
    // The text is fetched first so that the byte count is that of its UTF-8 form. Null and empty
    // text both give "" with 0 bytes; kind() tells them apart.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    *bytes = sqlite3_column_bytes(stmt_, column);
    return p ? p : "";
}

} // namespace db
