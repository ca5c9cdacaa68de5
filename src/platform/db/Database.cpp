#include "platform/db/Database.h"

#include <sqlite3.h>

namespace db {

Database::Database(sqlite3* handle, const QString& path)
    : db_(handle), path_(path), tableDefs_(std::make_unique<TableDefs>(*this)) {}
Database::~Database() { if (db_) sqlite3_close_v2(db_); }
std::unique_ptr<Database> Database::open(const QString&, const QString&, const QString&, const QString&, DbError* err)
{ if (err) *err = DbError::make(jet::Generic); return nullptr; }
DbError Database::createWorkgroup(const QString&, const QString&, const QString&) { return DbError::make(jet::Generic); }
std::unique_ptr<Database> Database::create(const QString&, DbError* err) { if (err) *err = DbError::make(jet::Generic); return nullptr; }
DbError Database::execute(const QString&, const QVariantList&) { return DbError::make(jet::Generic); }
qint64 Database::lastInsertRowId() const { return 0; }
QVariant Database::scalar(const QString&, const QVariantList&, DbError*) { return {}; }
std::unique_ptr<Recordset> Database::openRecordset(const QString&, const QVariantList&, RecordsetType, DbError*) { return nullptr; }
std::unique_ptr<Recordset> Database::openTable(const QString&, DbError*) { return nullptr; }
bool Database::inTransaction() const { return false; }
DbError Database::mapError(int, const QString&) const { return DbError::make(jet::Generic); }

Transaction::Transaction(Database& db) : db_(db) {}
Transaction::~Transaction() {}
DbError Transaction::commit() { return {}; }
void Transaction::rollback() {}

} // namespace db
