#pragma once

#include "platform/db/DbError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace db {

class Database;

enum class RecordsetType { Snapshot, Dynaset };
enum class EditMode { None, Edit, AddNew };

// Rows of a query held in memory with a cursor. A dynaset also writes back to its table,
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

    RecordsetType type() const { return type_; }
    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    int RecordCount() const;
    // 0-based position of the current row, -1 at EOF/BOF or when empty.
    int AbsolutePosition() const;
    // Moves to row `pos`; false (and no move) when out of range.
    bool setAbsolutePosition(int pos);

    // Case-insensitive equality for text, plain equality otherwise (Null matches Null).
    // The Find* functions move to the match, or set NoMatch() and leave the row where it was.
    bool FindFirst(const QString& column, const QVariant& value);
    bool FindNext(const QString& column, const QVariant& value);
    bool FindLast(const QString& column, const QVariant& value);
    bool FindPrevious(const QString& column, const QVariant& value);
    bool FindFirst(const std::function<bool(const Recordset&)>& pred);
    bool FindNext(const std::function<bool(const Recordset&)>& pred);
    bool FindLast(const std::function<bool(const Recordset&)>& pred);
    bool FindPrevious(const std::function<bool(const Recordset&)>& pred);
    bool NoMatch() const { return noMatch_; }

    int FieldCount() const;
    QString FieldName(int index) const;
    int FieldIndex(const QString& name) const;  // case-insensitive; -1 when unknown
    // Value of the current row (or of the row being edited/added). Null QVariant and a
    // 3265/3021 in lastError() when the field or the row is missing.
    QVariant Fields(int index) const;
    QVariant Fields(const QString& name) const;
    // Only between Edit/AddNew and Update.
    DbError setField(int index, const QVariant& value);
    DbError setField(const QString& name, const QVariant& value);

    // Dynaset only. AddNew starts a new row (all Null); Edit re-reads the current row from the
    // table (3167 when it is gone). Update writes with bound values; the new row is appended
    // at the end and becomes current. A row deleted meanwhile gives 3020, a row changed by
    // another user since Edit gives 3197.
    DbError AddNew();
    DbError Edit();
    DbError Update();
    void CancelUpdate();
    EditMode editMode() const { return editMode_; }
    // Deletes the current row from the table; the cursor stays on the deleted position
    // (Fields give Null) until moved, as in DAO.
    DbError Delete();

    // Runs the query again; the cursor goes to the first row.
    DbError Requery();

    DbError lastError() const { return lastError_; }

private:
    friend class Database;
    Recordset(Database& db, const QString& sql, const QVariantList& params, RecordsetType type);
    DbError load();
    DbError prepareWriteBack();
    bool findFrom(int start, int step, const std::function<bool(int)>& test);
    QVariant display(int col, const QVariant& stored) const;
    bool rowDeleted(int row) const;

    struct Row {
        QVariantList values;  // as stored
        qint64 rowid = 0;
        bool deleted = false;
    };

    Database& db_;
    QString sql_;
    QVariantList params_;
    RecordsetType type_;
    QStringList names_;
    QList<bool> isDate_;
    QList<Row> rows_;
    int pos_ = -1;    // -1 = BOF; rows_.size() = EOF
    bool noMatch_ = false;
    EditMode editMode_ = EditMode::None;
    Row editRow_;
    Row originalRow_;
    QList<bool> changed_;
    mutable DbError lastError_;
    // write-back target
    QString table_;
    QList<int> tableColumn_;  // result column -> index in tableColumns_, -1 for expressions
    QStringList tableColumns_;
    bool hasRowid_ = false;
};

} // namespace db
