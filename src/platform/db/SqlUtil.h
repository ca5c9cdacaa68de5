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
QString Quote(const QString& identifier);
// 'text' with inner quotes doubled (for trigger messages built from schema names).
QString QuoteLiteral(const QString& text);

// Storage form of a value: null, qlonglong, double, QString or QByteArray.
// QDate -> "yyyy-MM-dd", QDateTime -> "yyyy-MM-dd HH:mm:ss", bool -> 0/1, decimals -> their text.
QVariant ToStored(const QVariant& v);
int Bind(sqlite3_stmt* stmt, int index, const QVariant& v);
// Binds all values; a count that differs from the statement's placeholders gives 3061.
DbError BindAll(sqlite3_stmt* stmt, const QVariantList& params);
QVariant ColumnValue(sqlite3_stmt* stmt, int col);
// A DATE column's stored text as QDate/QDateTime; other values unchanged.
QVariant DateFromStored(const QVariant& stored);
bool IsDateDeclared(const char* declType);

// Owns a prepared statement.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int prepareResult() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }
    bool ok() const { return stmt_ != nullptr && rc_ == 0; }
    // True when the text holds more than this one statement.
    bool hasMore() const { return more_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = 0;
    bool more_ = false;
};

// Runs a statement of the layer itself (no rewriting); rows are skipped.
int ExecRaw(sqlite3* db, const QString& sql, const QVariantList& params = {});
// First column of every row.
QVariantList Column(sqlite3* db, const QString& sql, const QVariantList& params = {});

} // namespace db::detail
