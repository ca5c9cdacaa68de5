#pragma once

#include "platform/db/DbError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace db {

class Database;

// Rows of a query read into memory when it opens, with a cursor over them: the layer's read cursor.
// Writes go through statements (Database::execute, db::Statement). Reading and moving keep working
// after the Database is gone.
//
// Values: Null stays a null QVariant; integers come back as int (qlonglong when wider), reals
// as double, text as QString; a column declared DATE gives a QDate, or a QDateTime when a
// time part is stored.
//
// Eof() stands for the EOF property (EOF is a C macro).
class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    [[nodiscard]] bool Eof() const;
    void MoveFirst();
    void MoveNext();
    [[nodiscard]] int RecordCount() const;
    // 0-based position of the current row, -1 at EOF or when empty.
    [[nodiscard]] int AbsolutePosition() const;
    // Moves to row `pos`; false (and no move) when out of range.
    bool setAbsolutePosition(int pos);

    [[nodiscard]] int FieldCount() const;
    [[nodiscard]] QString FieldName(int index) const;
    [[nodiscard]] int FieldIndex(const QString& name) const; // case-insensitive; -1 when unknown
    // Value of the current row. Null QVariant when the field or the row is missing.
    [[nodiscard]] QVariant Fields(int index) const;
    [[nodiscard]] QVariant Fields(const QString& name) const;
    // Every row, each value as Fields gives it, taken out of the recordset (left with no rows): a
    // reader that keeps all the rows has them without a copy.
    [[nodiscard]] QList<QVariantList> TakeRows();

private:
    friend class Database;

    Recordset(Database& db, const QString& sql, const QVariantList& params);
    [[nodiscard]] DbError load();
    [[nodiscard]] bool currentValid() const;
    [[nodiscard]] QVariant display(int col, const QVariant& stored) const;

    Database& db_;
    QString sql_;
    QVariantList params_;
    QStringList names_;
    QList<bool> isDate_;
    QList<QVariantList> rows_; // values as stored
    int pos_ = 0;              // rows_.size() = EOF
};

} // namespace db
