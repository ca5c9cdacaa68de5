/*
 * Runs a query once, copies its whole result into memory and moves a cursor over the copy. load()
 * fills the rows in stored form, with the column names and a date flag per column; conversion to
 * the shown form waits until Fields() or TakeRows() hands a value out. The cursor is the index
 * pos_: 0 up to the row count less one is a row, and the row count itself is the end.
 */
#include "platform/db/Recordset.h"
#include "platform/db/Database.h"
#include "platform/db/SqlUtil.h"

#include <sqlite3.h>

namespace db {

Recordset::Recordset(Database& db, const QString& sql, const QVariantList& params) : db_(db), sql_(sql), params_(params) {}

Recordset::~Recordset() = default;

DbError Recordset::load()
{
    rows_.clear();
    names_.clear();
    isDate_.clear();
    pos_ = 0;

    Statement st(db_, sql_);
    if (!st.ok())
        return st.error();
    DbError e = st.bind(params_);
    if (!e.ok())
        return e;
    const int n = st.columnCount();
    for (int i = 0; i < n; ++i) {
        names_.append(st.columnName(i));
        // The declared type is read from the statement, which is gone by the time display() needs
        // it, so the answer is kept per column.
        isDate_.append(detail::IsDateDeclared(sqlite3_column_decltype(st.handle(), i)));
    }
    while (st.next()) {
        QVariantList values;
        values.reserve(n);
        for (int i = 0; i < n; ++i)
            values.append(st.stored(i));
        rows_.append(values);
    }
    // next() gives false both at the end and on an error, so a result cut short is told apart here
    // and dropped.
    if (!st.error().ok()) {
        rows_.clear();
        return st.error();
    }
    return {};
}

// --- navigation ------------------------------------------------------------------------------

bool Recordset::currentValid() const { return pos_ >= 0 && pos_ < rows_.size(); }

bool Recordset::Eof() const { return rows_.isEmpty() || pos_ >= rows_.size(); }

void Recordset::MoveFirst() { pos_ = 0; }

void Recordset::MoveNext()
{
    if (pos_ < rows_.size())
        ++pos_;
}

int Recordset::RecordCount() const { return int(rows_.size()); }

int Recordset::AbsolutePosition() const { return currentValid() ? pos_ : -1; }

bool Recordset::setAbsolutePosition(int pos)
{
    if (pos < 0 || pos >= rows_.size())
        return false;
    pos_ = pos;
    return true;
}

// --- fields ----------------------------------------------------------------------------------

int Recordset::FieldCount() const { return int(names_.size()); }

QString Recordset::FieldName(int index) const { return index >= 0 && index < names_.size() ? names_[index] : QString(); }

int Recordset::FieldIndex(const QString& name) const
{
    // With repeated column names the first one wins; the others can be reached by index.
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Recordset::display(int col, const QVariant& stored) const { return detail::Shown(stored, isDate_.value(col)); }

QVariant Recordset::Fields(int index) const
{
    if (index < 0 || index >= names_.size() || !currentValid())
        return {};
    return display(index, rows_[pos_][index]);
}

QVariant Recordset::Fields(const QString& name) const { return Fields(FieldIndex(name)); }

QList<QVariantList> Recordset::TakeRows()
{
    QList<QVariantList> rows = std::move(rows_);
    // A moved-from list is valid but its content is unspecified, so it is emptied explicitly
    // before pos_ goes back to 0.
    rows_.clear();
    pos_ = 0;
    for (QVariantList& row : rows)
        for (int i = 0; i < row.size(); ++i) {
            // A text, a real or a Null shows as stored: only integers and dates are given again.
            const int type = row.at(i).typeId();
            if (type == QMetaType::LongLong || (isDate_.value(i) && type == QMetaType::QString))
                row[i] = display(i, row.at(i));
        }
    return rows;
}

} // namespace db
