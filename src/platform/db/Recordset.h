#pragma once

#include "platform/db/DbError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

namespace db {

class Database;
class Transaction;

enum class RecordsetType { Snapshot,
                           Dynaset };
enum class EditMode { None,
                      Edit,
                      AddNew };

// Rows of a query held in memory with a cursor. Reading and moving keep working after the
// Database is gone; anything that needs it then gives 3420. A dynaset also writes back to its table,
// finding the row by the table's primary key (or rowid).
//
// Values: Null stays a null QVariant; integers come back as int (qlonglong when wider), reals
// as double, text as QString; a column declared DATE gives a QDate, or a QDateTime when a
// time part is stored. setField takes QDate/QDateTime and stores ISO text.
//
// Eof()/Bof() stand for the EOF and BOF properties (EOF is a C macro).
class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    [[nodiscard]] RecordsetType type() const { return type_; }
    [[nodiscard]] bool Eof() const;
    [[nodiscard]] bool Bof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    [[nodiscard]] int RecordCount() const;
    // 0-based position of the current row, -1 at EOF/BOF or when empty.
    [[nodiscard]] int AbsolutePosition() const;
    // Moves to row `pos`; false (and no move) when out of range.
    bool setAbsolutePosition(int pos);

    // Case-insensitive equality for text, plain equality otherwise (Null matches Null).
    // The Find* functions move to the match, or set NoMatch() and leave the row where it was.
    [[nodiscard]] bool FindFirst(const QString& column, const QVariant& value);
    [[nodiscard]] bool FindNext(const QString& column, const QVariant& value);
    [[nodiscard]] bool FindLast(const QString& column, const QVariant& value);
    [[nodiscard]] bool FindPrevious(const QString& column, const QVariant& value);
    [[nodiscard]] bool FindFirst(const std::function<bool(const Recordset&)>& pred);
    [[nodiscard]] bool FindNext(const std::function<bool(const Recordset&)>& pred);
    [[nodiscard]] bool FindLast(const std::function<bool(const Recordset&)>& pred);
    [[nodiscard]] bool FindPrevious(const std::function<bool(const Recordset&)>& pred);
    [[nodiscard]] bool NoMatch() const { return noMatch_; }

    [[nodiscard]] int FieldCount() const;
    [[nodiscard]] QString FieldName(int index) const;
    [[nodiscard]] int FieldIndex(const QString& name) const; // case-insensitive; -1 when unknown
    // Value of the current row (or of the row being edited/added). Null QVariant when the field or
    // the row is missing.
    [[nodiscard]] QVariant Fields(int index) const;
    [[nodiscard]] QVariant Fields(const QString& name) const;
    // Only between Edit/AddNew and Update.
    [[nodiscard]] DbError setField(int index, const QVariant& value);
    [[nodiscard]] DbError setField(const QString& name, const QVariant& value);

    // Dynaset only. AddNew starts a new row (all Null); Edit re-reads the current row from the
    // table (3167 when another user deleted it). Update writes the changed fields with bound
    // values: a new row is appended at the end of the rows while the current row stays where it
    // was (LastModified() gives the new row's position); an edited row is read back. A row
    // deleted meanwhile gives 3020, a row changed by another user since Edit gives 3197, a row
    // that cannot be saved because another user holds the write lock 3186.
    // A snapshot refuses them with 3027.
    [[nodiscard]] DbError AddNew();
    [[nodiscard]] DbError Edit();
    [[nodiscard]] DbError Update();
    void CancelUpdate();
    [[nodiscard]] EditMode editMode() const { return editMode_; }
    // Position of the row last added or changed by Update, -1 when none.
    [[nodiscard]] int LastModified() const { return lastModified_; }
    // Deletes the current row from the table (3020 when it is already gone). The cursor stays on
    // the deleted position (Fields give Null with 3167) until it moves; MoveNext goes to the row
    // that followed it.
    [[nodiscard]] DbError Delete();

    // Runs the query again; the cursor goes to the first row.
    [[nodiscard]] DbError Requery();

private:
    friend class Database;
    struct Row {
        QVariantList values; // as stored
        qint64 rowid = 0;
        bool hasRowid = false;
    };

    Recordset(Database& db, const QString& sql, const QVariantList& params, RecordsetType type);
    [[nodiscard]] DbError load();
    [[nodiscard]] DbError writable() const;
    [[nodiscard]] bool currentValid() const;
    [[nodiscard]] bool find(int start, int step, const std::function<bool(int)>& test);
    std::function<bool(int)> equalTest(const QString& column, const QVariant& value);
    [[nodiscard]] QVariant display(int col, const QVariant& stored) const;
    // Finds the table row behind `row` and reads it; false when it is gone.
    [[nodiscard]] bool locate(const Row& row, Row* fresh, DbError* err) const;
    // Checks the recordset can be written and reads the current row afresh into `fresh`,
    // leaving any pending edit; `goneError` when the row is no longer in the table.
    [[nodiscard]] DbError readCurrent(Row* fresh, int goneError);
    // The row just written read back as the table holds it (when it can be found), then the
    // update's transaction committed.
    [[nodiscard]] DbError commitWritten(Row* row, Transaction& tx);
    [[nodiscard]] QString selectList() const;
    DbError fail(const DbError& e) const;
    [[nodiscard]] bool dbGone() const;

    Database& db_;
    std::weak_ptr<int> alive_; // expires with the database
    QString sql_;
    QVariantList params_;
    RecordsetType type_;
    bool hiddenRowid_ = false; // the query's last column is the rowid
    QStringList names_;
    QList<bool> isDate_;
    QList<Row> rows_;
    int pos_ = -1; // -1 = BOF; rows_.size() = EOF
    bool currentDeleted_ = false;
    bool noMatch_ = false;
    EditMode editMode_ = EditMode::None;
    Row editRow_;
    Row originalRow_;
    QList<bool> changed_;
    int lastModified_ = -1;
    mutable DbError lastError_;
    // Write-back target: the one table every column comes from.
    QString table_;
    QStringList tableColumn_; // result column -> table column ("" for expressions)
    QStringList key_;         // table key fields, all present in the result; empty: match all columns
};

} // namespace db
