#pragma once

#include "platform/db/DbError.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

struct sqlite3_stmt;

namespace db {

class Database;

// Kind of a column of the current row, as stored.
enum class ValueKind { Null,
                       Integer,
                       Real,
                       Text,
                       Blob };

// One statement prepared on an open database and run many times with new values: the bulk writes of a save
// run one INSERT thousands of times. Prepared statements are kept per connection, by SQL text: a Statement made
// again with the same text reuses one (taken from the cache while in use, given back when destroyed), so a
// statement run in a loop is parsed once.
//
// Values bind to the `?` placeholders with the layer's one rule (see detail::ToStored): Null; integers as
// 64-bit integers (an unsigned value beyond their range is refused with 3349); bool as 0/1; doubles; rt::Decimal
// as its exact text; QDate/QDateTime/QTime as ISO text; QString as text; QByteArray as a blob.
// Reading gives the stored value (stored(): null, qlonglong, double, QString, or QByteArray for a blob) or the
// value as Recordset::Fields gives it (value(): a DATE column as QDate/QDateTime, integers as int when they fit).
//
// Errors are the layer's numbered errors, returned and kept in error(); nothing is thrown. A Statement must not
// outlive the thread that uses its database; outliving the Database itself is harmless (it then only fails).
class Statement {
public:
    Statement(Database& db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Prepared and ready.
    [[nodiscard]] bool ok() const { return stmt_ != nullptr; }
    // The last error: of the preparation, of a bind or of a run (ok when none).
    [[nodiscard]] DbError error() const { return error_; }
    [[nodiscard]] QString sql() const { return sql_; }
    // True when the text holds more than one statement (the statement is then not ok()).
    [[nodiscard]] bool hasMore() const { return more_; }

    // Resets the statement and binds all values in order (3061 when the count differs from the placeholders).
    [[nodiscard]] DbError bind(const QVariantList& values);
    // Binds one value (1-based placeholder), keeping the others; resets a statement in the middle of its rows.
    [[nodiscard]] DbError bind(int parameter, const QVariant& value);
    // Binds UTF-8 text as it is, without conversion and without a copy: the bytes must stay as they are
    // until the statement has run (each run binds again; a statement given back to its connection's
    // cache lets go of them).
    [[nodiscard]] DbError bindText(int parameter, const char* utf8, int bytes);
    // Binds a column of another statement's current row, as stored (rows copied from one table into another).
    [[nodiscard]] DbError bindColumn(int parameter, const Statement& from, int column);

    // Next row of a query: true when a row is there; false at the end, or on an error (error()).
    // Runs the statement from its first row when called after the end or after a bind.
    [[nodiscard]] bool next();
    // Binds `values`, runs the statement to its end and resets it; rows changed in *changes.
    [[nodiscard]] DbError run(const QVariantList& values = {}, int* changes = nullptr);
    // Runs with the values already bound, then resets (the bindings stay).
    [[nodiscard]] DbError runBound(int* changes = nullptr);
    // Back to before the first row; the bindings stay.
    void reset();

    [[nodiscard]] int columnCount() const;
    [[nodiscard]] QString columnName(int column) const;
    // The current row's column as stored.
    [[nodiscard]] QVariant stored(int column) const;
    // The current row's column as the layer shows it (dates by the column's declared type).
    [[nodiscard]] QVariant value(int column) const;
    [[nodiscard]] ValueKind kind(int column) const;
    // Direct access to the current row without conversion (valid until the next step).
    [[nodiscard]] qint64 integer(int column) const;
    [[nodiscard]] double real(int column) const;
    const char* textUtf8(int column, int* bytes) const;

    // For the layer's own classes (column metadata).
    sqlite3_stmt* handle() const { return stmt_; }

private:
    DbError fail(const DbError& e);
    [[nodiscard]] bool databaseGone() const { return alive_.expired(); }

    Database& db_;
    std::weak_ptr<int> alive_;
    QString sql_;
    sqlite3_stmt* stmt_ = nullptr;
    DbError error_;
    bool more_ = false;
    bool counted_ = true;
    bool commit_ = false;
    bool started_ = false;
};

} // namespace db
