#pragma once

// Helpers shared by the layer's own sources; not part of the public interface.

#include "platform/db/DbError.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace db::detail {

// "name" with inner quotes doubled.
[[nodiscard]] QString Quote(const QString& identifier);
// 'text' with inner quotes doubled (for trigger messages built from schema names).
[[nodiscard]] QString QuoteLiteral(const QString& text);

// Storage form of a value: null, qlonglong, double, QString or QByteArray.
// QDate -> "yyyy-MM-dd", QDateTime -> "yyyy-MM-dd HH:mm:ss", QTime -> "HH:mm:ss", bool -> 0/1,
// rt::Decimal -> its exact text ("-12.345678"), QByteArray -> bytes (a blob). An unsigned value above the
// 64-bit signed range becomes a double here (BindValue refuses it).
[[nodiscard]] QVariant ToStored(const QVariant& v);
// The layer's one binding function: the value in its storage form bound to `index` (1-based).
// 3349 for an unsigned integer beyond the 64-bit signed range, 3163 for a value too big for SQLite,
// 3421 for anything else SQLite refuses.
[[nodiscard]] DbError BindValue(sqlite3_stmt* stmt, int index, const QVariant& v);
// Binds all values; a count that differs from the statement's placeholders gives 3061.
[[nodiscard]] DbError BindAll(sqlite3_stmt* stmt, const QVariantList& params);
// The layer's one reading function: a column of the current row in storage form (null, qlonglong, double,
// QString, or QByteArray for a blob).
[[nodiscard]] QVariant ColumnValue(sqlite3_stmt* stmt, int col);
// A stored value as the layer hands it out (Recordset::Fields, Database::scalar, db::Statement::value):
// a DATE column's ISO text as QDate/QDateTime, integers as int when they fit, the rest unchanged.
[[nodiscard]] QVariant Shown(const QVariant& stored, bool isDate);
// A DATE column's stored text as QDate/QDateTime; other values unchanged.
[[nodiscard]] QVariant DateFromStored(const QVariant& stored);
[[nodiscard]] bool IsDateDeclared(const char* declType);

// Whether a statement takes part in the failure hook's counts (see FailureHook.h): the layer's reads of its
// own catalogue and its rollbacks do not.
enum class Counting { Counted,
                      Uncounted };

// Owns a one-shot prepared statement of the layer itself.
class Prepared {
public:
    Prepared(sqlite3* db, const QString& sql, Counting counting = Counting::Counted);
    ~Prepared();
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
    [[nodiscard]] int prepareResult() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }
    [[nodiscard]] bool ok() const { return stmt_ != nullptr && rc_ == 0; }
    // True when the text holds more than this one statement.
    [[nodiscard]] bool hasMore() const { return more_; }
    // sqlite3_step, with the failure hook consulted before the first step.
    [[nodiscard]] int step();

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = 0;
    bool more_ = false;
    bool counted_ = true;
    bool commit_ = false;
    bool started_ = false;
};

// SQLite-style result of a transaction refused because the connection's database file is no longer the file at
// its name (another file was renamed over it): a result of our own, which the layer reports as 3045.
constexpr int kReplacedFile = 4 | (200 << 8); // SQLITE_ABORT | 200 << 8

// What the layer does before the first step of every statement: the failure hook's count (`counted`), and, for a
// statement that begins a transaction (BEGIN, SAVEPOINT outside a transaction, any write in autocommit), the check
// that the file the connection holds is still at its name, and again for a commit (`isCommit`: COMMIT, END,
// RELEASE). SQLITE_OK to step, else the result to report.
[[nodiscard]] int BeforeFirstStep(sqlite3_stmt* stmt, bool counted, bool isCommit);

// Prepares one statement of a text; `more` tells whether anything but blanks and comments follows it.
// The result is SQLite's, SQLITE_MISUSE for a text without a statement.
[[nodiscard]] int PrepareOne(sqlite3* db, const QByteArray& utf8, sqlite3_stmt** out, bool* more);
// True for ROLLBACK texts (never counted nor failed by the hook).
[[nodiscard]] bool IsRollbackText(const QString& sql);

// Runs a statement of the layer itself (no rewriting); rows are skipped.
int ExecRaw(sqlite3* db, const QString& sql, const QVariantList& params = {}, Counting counting = Counting::Counted);
// First column of every row of a catalogue read (not counted by the failure hook); empty on failure.
[[nodiscard]] QVariantList Column(sqlite3* db, const QString& sql, const QVariantList& params = {});

} // namespace db::detail
