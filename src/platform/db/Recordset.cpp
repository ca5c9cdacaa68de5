#include "platform/db/Recordset.h"
#include "platform/db/Database.h"
#include "platform/db/SqlUtil.h"

#include <QDateTime>

#include <sqlite3.h>

#include <climits>

namespace db {

using detail::Quote;

namespace {

bool IsNullValue(const QVariant& v) { return !v.isValid() || v.isNull(); }

bool IsTextual(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray;
}

// Equality as FindFirst sees it: Null only matches Null; text compares without regard to
// case; numbers by value.
bool SameValue(const QVariant& storedOrShown, const QVariant& wanted)
{
    if (IsNullValue(storedOrShown) || IsNullValue(wanted))
        return IsNullValue(storedOrShown) && IsNullValue(wanted);
    // Dates by value: a date matches the same day stored at midnight, with or without the time part.
    const auto asMoment = [](const QVariant& v, QDateTime* out) {
        if (v.metaType().id() == QMetaType::QDate)
            *out = v.toDate().startOfDay();
        else if (v.metaType().id() == QMetaType::QDateTime)
            *out = v.toDateTime();
        else
            return false;
        return out->isValid();
    };
    QDateTime x, y;
    if (asMoment(storedOrShown, &x) && asMoment(wanted, &y))
        return x == y;
    const QVariant a = detail::ToStored(storedOrShown);
    const QVariant b = detail::ToStored(wanted);
    if (IsTextual(a) || IsTextual(b))
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    if (a.metaType().id() == QMetaType::LongLong && b.metaType().id() == QMetaType::LongLong)
        return a.toLongLong() == b.toLongLong();
    return a.toDouble() == b.toDouble();
}

// A row that cannot be saved because another user holds the lock reports "could not save".
DbError Saved(const DbError& e)
{
    return e.number == jet::CouldNotUpdateLocked ? DbError::make(jet::CouldNotSaveLocked) : e;
}

} // namespace

Recordset::Recordset(Database& db, const QString& sql, const QVariantList& params, RecordsetType type)
    : db_(db), alive_(db.alive_), sql_(sql), params_(params), type_(type) {}

Recordset::~Recordset() = default;

DbError Recordset::fail(const DbError& e) const
{
    lastError_ = e;
    if (!e.ok() && !dbGone())
        db_.setLastError(e);
    return e;
}

bool Recordset::dbGone() const { return alive_.expired(); }

DbError Recordset::load()
{
    rows_.clear();
    names_.clear();
    isDate_.clear();
    table_.clear();
    tableColumn_.clear();
    key_.clear();
    pos_ = 0;
    currentDeleted_ = false;
    editMode_ = EditMode::None;
    lastModified_ = -1;

    if (dbGone())
        return fail(DbError::make(jet::ObjectInvalid));
    Statement st(db_, sql_);
    if (!st.ok())
        return fail(st.error());
    DbError e = st.bind(params_);
    if (!e.ok())
        return fail(e);
    const int n = st.columnCount();
    const int visible = hiddenRowid_ ? n - 1 : n;
    QStringList tables;
    for (int i = 0; i < visible; ++i) {
        names_.append(st.columnName(i));
        isDate_.append(detail::IsDateDeclared(sqlite3_column_decltype(st.handle(), i)));
        const char* t = sqlite3_column_table_name(st.handle(), i);
        const char* o = sqlite3_column_origin_name(st.handle(), i);
        tables.append(t ? QString::fromUtf8(t) : QString());
        tableColumn_.append(o ? QString::fromUtf8(o) : QString());
    }
    while (st.next()) {
        Row r;
        r.values.reserve(visible);
        for (int i = 0; i < visible; ++i)
            r.values.append(st.stored(i));
        if (hiddenRowid_) {
            r.rowid = st.integer(n - 1);
            r.hasRowid = true;
        }
        rows_.append(r);
    }
    if (!st.error().ok()) {
        rows_.clear();
        return fail(st.error());
    }

    if (type_ == RecordsetType::Dynaset) {
        // Writable when every column that comes from a table comes from the same one.
        QString table;
        bool single = true;
        for (const QString& t : tables) {
            if (t.isEmpty())
                continue;
            if (table.isEmpty())
                table = t;
            else if (t.compare(table, Qt::CaseInsensitive) != 0)
                single = false;
        }
        if (single && !table.isEmpty()) {
            table_ = table;
            const QStringList key = db_.tableDefs().primaryKey(table_);
            bool all = !key.isEmpty();
            for (const QString& k : key)
                all = all && tableColumn_.contains(k, Qt::CaseInsensitive);
            if (all)
                key_ = key;
        }
    }
    return fail({});
}

// --- navigation ------------------------------------------------------------------------------

bool Recordset::currentValid() const { return !currentDeleted_ && pos_ >= 0 && pos_ < rows_.size(); }

bool Recordset::Eof() const
{
    if (currentDeleted_)
        return false;
    return rows_.isEmpty() || pos_ >= rows_.size();
}

bool Recordset::Bof() const
{
    if (currentDeleted_)
        return false;
    return rows_.isEmpty() || pos_ < 0;
}

void Recordset::MoveFirst()
{
    editMode_ = EditMode::None;
    currentDeleted_ = false;
    pos_ = 0;
}

void Recordset::MoveLast()
{
    editMode_ = EditMode::None;
    currentDeleted_ = false;
    pos_ = rows_.isEmpty() ? 0 : int(rows_.size()) - 1;
}

void Recordset::MoveNext()
{
    editMode_ = EditMode::None;
    if (currentDeleted_) {
        // pos_ already names the row that followed the deleted one.
        currentDeleted_ = false;
        return;
    }
    if (pos_ < rows_.size())
        ++pos_;
}

void Recordset::MovePrevious()
{
    editMode_ = EditMode::None;
    currentDeleted_ = false;
    if (pos_ >= 0)
        --pos_;
}

int Recordset::RecordCount() const { return int(rows_.size()); }

int Recordset::AbsolutePosition() const { return currentValid() ? pos_ : -1; }

bool Recordset::setAbsolutePosition(int pos)
{
    if (pos < 0 || pos >= rows_.size())
        return false;
    editMode_ = EditMode::None;
    currentDeleted_ = false;
    pos_ = pos;
    return true;
}

// --- finding ---------------------------------------------------------------------------------

bool Recordset::find(int start, int step, const std::function<bool(int)>& test)
{
    editMode_ = EditMode::None;
    for (int i = start; i >= 0 && i < rows_.size(); i += step) {
        if (test(i)) {
            pos_ = i;
            currentDeleted_ = false;
            noMatch_ = false;
            return true;
        }
    }
    noMatch_ = true;
    return false;
}

std::function<bool(int)> Recordset::equalTest(const QString& column, const QVariant& value)
{
    const int idx = FieldIndex(column);
    if (idx < 0) {
        fail(DbError::make(jet::ItemNotFound, column));
        return [](int) { return false; };
    }
    lastError_ = {};
    return [this, idx, value](int row) { return SameValue(display(idx, rows_[row].values[idx]), value); };
}

namespace {
int NextStart(bool valid, bool deleted, int pos, int size)
{
    if (valid)
        return pos + 1;
    if (deleted)
        return pos;
    return pos < 0 ? 0 : size;
}
int PreviousStart(bool valid, bool deleted, int pos, int size)
{
    if (valid || deleted)
        return pos - 1;
    return pos >= size ? size - 1 : -1;
}
} // namespace

bool Recordset::FindFirst(const QString& column, const QVariant& value) { return find(0, 1, equalTest(column, value)); }

bool Recordset::FindLast(const QString& column, const QVariant& value)
{
    return find(int(rows_.size()) - 1, -1, equalTest(column, value));
}

bool Recordset::FindNext(const QString& column, const QVariant& value)
{
    return find(NextStart(currentValid(), currentDeleted_, pos_, int(rows_.size())), 1, equalTest(column, value));
}

bool Recordset::FindPrevious(const QString& column, const QVariant& value)
{
    return find(PreviousStart(currentValid(), currentDeleted_, pos_, int(rows_.size())), -1, equalTest(column, value));
}

namespace {
// Runs a predicate with the cursor on `row`, putting the cursor back afterwards.
struct PredicateTest {
    Recordset* rs;
    int* pos;
    bool* deleted;
    const std::function<bool(const Recordset&)>* pred;
    bool operator()(int row) const
    {
        const int savedPos = *pos;
        const bool savedDeleted = *deleted;
        *pos = row;
        *deleted = false;
        const bool hit = (*pred)(*rs);
        *pos = savedPos;
        *deleted = savedDeleted;
        return hit;
    }
};
} // namespace

bool Recordset::FindFirst(const std::function<bool(const Recordset&)>& pred)
{
    return find(0, 1, PredicateTest{this, &pos_, &currentDeleted_, &pred});
}

bool Recordset::FindLast(const std::function<bool(const Recordset&)>& pred)
{
    return find(int(rows_.size()) - 1, -1, PredicateTest{this, &pos_, &currentDeleted_, &pred});
}

bool Recordset::FindNext(const std::function<bool(const Recordset&)>& pred)
{
    return find(NextStart(currentValid(), currentDeleted_, pos_, int(rows_.size())), 1,
                PredicateTest{this, &pos_, &currentDeleted_, &pred});
}

bool Recordset::FindPrevious(const std::function<bool(const Recordset&)>& pred)
{
    return find(PreviousStart(currentValid(), currentDeleted_, pos_, int(rows_.size())), -1,
                PredicateTest{this, &pos_, &currentDeleted_, &pred});
}

// --- fields ----------------------------------------------------------------------------------

int Recordset::FieldCount() const { return int(names_.size()); }

QString Recordset::FieldName(int index) const { return index >= 0 && index < names_.size() ? names_[index] : QString(); }

int Recordset::FieldIndex(const QString& name) const
{
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Recordset::display(int col, const QVariant& stored) const { return detail::Shown(stored, isDate_.value(col)); }

QVariant Recordset::Fields(int index) const
{
    if (index < 0 || index >= names_.size()) {
        fail(DbError::make(jet::ItemNotFound, QString::number(index)));
        return {};
    }
    if (editMode_ != EditMode::None) {
        lastError_ = {};
        return display(index, editRow_.values[index]);
    }
    if (!currentValid()) {
        fail(DbError::make(currentDeleted_ ? jet::RecordDeleted : jet::NoCurrentRecord));
        return {};
    }
    lastError_ = {};
    return display(index, rows_[pos_].values[index]);
}

QVariant Recordset::Fields(const QString& name) const
{
    const int idx = FieldIndex(name);
    if (idx < 0) {
        fail(DbError::make(jet::ItemNotFound, name));
        return {};
    }
    return Fields(idx);
}

DbError Recordset::setField(int index, const QVariant& value)
{
    if (index < 0 || index >= names_.size())
        return fail(DbError::make(jet::ItemNotFound, QString::number(index)));
    if (editMode_ == EditMode::None)
        return fail(DbError::make(jet::InvalidOperation, QStringLiteral("sin AddNew ni Edit")));
    if (tableColumn_.value(index).isEmpty())
        return fail(DbError::make(jet::ReadOnly, names_[index]));
    editRow_.values[index] = detail::ToStored(value);
    changed_[index] = true;
    return fail({});
}

DbError Recordset::setField(const QString& name, const QVariant& value)
{
    const int idx = FieldIndex(name);
    if (idx < 0)
        return fail(DbError::make(jet::ItemNotFound, name));
    return setField(idx, value);
}

// --- writing ---------------------------------------------------------------------------------

DbError Recordset::writable() const
{
    if (dbGone())
        return DbError::make(jet::ObjectInvalid);
    if (type_ != RecordsetType::Dynaset || table_.isEmpty())
        return DbError::make(jet::ReadOnly);
    return {};
}

QString Recordset::selectList() const
{
    QStringList cols;
    for (const QString& c : tableColumn_)
        cols.append(c.isEmpty() ? QStringLiteral("NULL") : Quote(c));
    return cols.join(QStringLiteral(", "));
}

bool Recordset::locate(const Row& row, Row* fresh, DbError* err) const
{
    QString where;
    QVariantList params;
    if (row.hasRowid) {
        where = QStringLiteral("_rowid_ = ?");
        params.append(row.rowid);
    } else {
        const QStringList match = key_.isEmpty() ? tableColumn_ : key_;
        QStringList conds;
        for (const QString& col : match) {
            if (col.isEmpty())
                continue;
            const int idx = tableColumn_.indexOf(col);
            const int i = idx >= 0 ? idx : [&] {
                for (int j = 0; j < tableColumn_.size(); ++j)
                    if (tableColumn_[j].compare(col, Qt::CaseInsensitive) == 0)
                        return j;
                return -1;
            }();
            if (i < 0)
                continue;
            conds.append(Quote(col) + QStringLiteral(" IS ?"));
            params.append(row.values[i]);
        }
        where = conds.join(QStringLiteral(" AND "));
    }
    const QString sql = QStringLiteral("SELECT _rowid_, %1 FROM %2 WHERE %3 LIMIT 1").arg(selectList(), Quote(table_), where);
    Statement st(db_, sql);
    if (!st.ok()) {
        *err = st.error();
        return false;
    }
    *err = st.bind(params);
    if (!err->ok())
        return false;
    if (!st.next()) {
        *err = st.error();
        return false;
    }
    fresh->rowid = st.integer(0);
    fresh->hasRowid = true;
    fresh->values = row.values;
    for (int i = 0; i < tableColumn_.size(); ++i)
        if (!tableColumn_[i].isEmpty())
            fresh->values[i] = st.stored(i + 1);
    *err = {};
    return true;
}

DbError Recordset::AddNew()
{
    const DbError w = writable();
    if (!w.ok())
        return fail(w);
    editRow_ = Row{};
    for (int i = 0; i < names_.size(); ++i)
        editRow_.values.append(QVariant());
    changed_ = QList<bool>(names_.size(), false);
    editMode_ = EditMode::AddNew;
    return fail({});
}

DbError Recordset::readCurrent(Row* fresh, int goneError)
{
    DbError w = writable();
    if (!w.ok())
        return w;
    editMode_ = EditMode::None;
    if (!currentValid())
        return DbError::make(currentDeleted_ ? jet::RecordDeleted : jet::NoCurrentRecord);
    DbError e;
    if (!locate(rows_[pos_], fresh, &e))
        return e.ok() ? DbError::make(goneError) : e;
    return {};
}

DbError Recordset::Edit()
{
    Row fresh;
    const DbError e = readCurrent(&fresh, jet::RecordDeleted);
    if (!e.ok())
        return fail(e);
    rows_[pos_] = fresh;
    originalRow_ = fresh;
    editRow_ = fresh;
    changed_ = QList<bool>(names_.size(), false);
    editMode_ = EditMode::Edit;
    return fail({});
}

void Recordset::CancelUpdate() { editMode_ = EditMode::None; }

DbError Recordset::Update()
{
    if (dbGone())
        return fail(DbError::make(jet::ObjectInvalid));
    if (editMode_ == EditMode::None)
        return fail(DbError::make(jet::InvalidOperation, QStringLiteral("sin AddNew ni Edit")));
    QStringList cols;
    QVariantList values;
    for (int i = 0; i < names_.size(); ++i) {
        if (changed_[i] && !tableColumn_[i].isEmpty()) {
            cols.append(Quote(tableColumn_[i]));
            values.append(editRow_.values[i]);
        }
    }

    // Writing and reading the row back are one change: a failure of either leaves the table as it was.
    if (editMode_ == EditMode::Edit && cols.isEmpty()) {
        editMode_ = EditMode::None;
        return fail({});
    }
    Transaction tx(db_);
    if (!tx.beginError().ok())
        return fail(Saved(tx.beginError()));

    if (editMode_ == EditMode::AddNew) {
        QString sql;
        if (cols.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Quote(table_));
        } else {
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i)
                marks.append(QStringLiteral("?"));
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(Quote(table_), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
        const DbError e = db_.execute(sql, values);
        if (!e.ok())
            return fail(Saved(e));
        Row added = editRow_;
        added.rowid = db_.lastInsertRowId();
        added.hasRowid = true;
        const DbError c = commitWritten(&added, tx);
        if (!c.ok())
            return fail(c);
        const int oldSize = int(rows_.size());
        rows_.append(added);
        if (pos_ >= oldSize)
            pos_ = int(rows_.size());
        lastModified_ = int(rows_.size()) - 1;
        editMode_ = EditMode::None;
        return fail({});
    }

    // Edit: write the changed fields of the row read at Edit, provided nobody changed it since.
    QStringList sets;
    for (const QString& c : cols)
        sets.append(c + QStringLiteral(" = ?"));
    QStringList conds{QStringLiteral("_rowid_ = ?")};
    QVariantList params = values;
    params.append(originalRow_.rowid);
    for (int i = 0; i < tableColumn_.size(); ++i) {
        if (tableColumn_[i].isEmpty())
            continue;
        conds.append(Quote(tableColumn_[i]) + QStringLiteral(" IS ?"));
        params.append(originalRow_.values[i]);
    }
    DbError e = db_.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                .arg(Quote(table_), sets.join(QStringLiteral(", ")), conds.join(QStringLiteral(" AND "))),
                            params);
    if (!e.ok())
        return fail(Saved(e));
    if (db_.rowsAffected() == 0) {
        Row probe;
        probe.rowid = originalRow_.rowid;
        probe.hasRowid = originalRow_.hasRowid;
        probe.values = originalRow_.values;
        Row fresh;
        DbError le;
        const bool exists = locate(probe, &fresh, &le);
        if (!le.ok())
            return fail(le);
        return fail(DbError::make(exists ? jet::DataChanged : jet::NoAddNewOrEdit));
    }
    Row written = editRow_;
    written.rowid = originalRow_.rowid;
    written.hasRowid = originalRow_.hasRowid;
    const DbError c = commitWritten(&written, tx);
    if (!c.ok())
        return fail(c);
    if (pos_ >= 0 && pos_ < rows_.size())
        rows_[pos_] = written;
    lastModified_ = pos_;
    editMode_ = EditMode::None;
    return fail({});
}

DbError Recordset::commitWritten(Row* row, Transaction& tx)
{
    Row fresh;
    DbError e;
    if (locate(*row, &fresh, &e))
        *row = fresh;
    else if (!e.ok())
        return e;
    return Saved(tx.commit());
}

DbError Recordset::Delete()
{
    Row fresh;
    DbError e = readCurrent(&fresh, jet::NoAddNewOrEdit);
    if (!e.ok())
        return fail(e);
    e = db_.execute(QStringLiteral("DELETE FROM %1 WHERE _rowid_ = ?").arg(Quote(table_)), {fresh.rowid});
    if (!e.ok())
        return fail(e);
    if (db_.rowsAffected() == 0)
        return fail(DbError::make(jet::NoAddNewOrEdit));
    rows_.removeAt(pos_);
    currentDeleted_ = true;
    if (lastModified_ == pos_)
        lastModified_ = -1;
    else if (lastModified_ > pos_)
        --lastModified_;
    return fail({});
}

DbError Recordset::Requery() { return load(); }

} // namespace db
