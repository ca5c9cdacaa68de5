#include "platform/db/Recordset.h"
#include "platform/db/Database.h"

namespace db {

Recordset::Recordset(Database& db, const QString& sql, const QVariantList& params, RecordsetType type)
    : db_(db), sql_(sql), params_(params), type_(type) {}
Recordset::~Recordset() = default;
bool Recordset::Eof() const { return true; }
bool Recordset::Bof() const { return true; }
void Recordset::MoveFirst() {}
void Recordset::MoveLast() {}
void Recordset::MoveNext() {}
void Recordset::MovePrevious() {}
int Recordset::RecordCount() const { return 0; }
int Recordset::AbsolutePosition() const { return -1; }
bool Recordset::setAbsolutePosition(int) { return false; }
bool Recordset::FindFirst(const QString&, const QVariant&) { return false; }
bool Recordset::FindNext(const QString&, const QVariant&) { return false; }
bool Recordset::FindLast(const QString&, const QVariant&) { return false; }
bool Recordset::FindPrevious(const QString&, const QVariant&) { return false; }
bool Recordset::FindFirst(const std::function<bool(const Recordset&)>&) { return false; }
bool Recordset::FindNext(const std::function<bool(const Recordset&)>&) { return false; }
bool Recordset::FindLast(const std::function<bool(const Recordset&)>&) { return false; }
bool Recordset::FindPrevious(const std::function<bool(const Recordset&)>&) { return false; }
int Recordset::FieldCount() const { return 0; }
QString Recordset::FieldName(int) const { return {}; }
int Recordset::FieldIndex(const QString&) const { return -1; }
QVariant Recordset::Fields(int) const { return {}; }
QVariant Recordset::Fields(const QString&) const { return {}; }
DbError Recordset::setField(int, const QVariant&) { return {}; }
DbError Recordset::setField(const QString&, const QVariant&) { return {}; }
DbError Recordset::AddNew() { return {}; }
DbError Recordset::Edit() { return {}; }
DbError Recordset::Update() { return {}; }
void Recordset::CancelUpdate() {}
DbError Recordset::Delete() { return {}; }
DbError Recordset::Requery() { return {}; }

} // namespace db
