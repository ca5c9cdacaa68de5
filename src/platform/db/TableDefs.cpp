#include "platform/db/TableDefs.h"
#include "platform/db/Database.h"

namespace db {

bool TableDefs::tableExists(const QString&) const { return false; }
QStringList TableDefs::tableNames() const { return {}; }
QString TableDefs::storedName(const QString&) const { return {}; }
DbError TableDefs::createTable(const TableDef&) { return {}; }
DbError TableDefs::dropTable(const QString&) { return {}; }
DbError TableDefs::applyRules(const QString&, bool) { return {}; }
DbError TableDefs::setAllowZeroLength(const QString&, const QString&, bool) { return {}; }
bool TableDefs::allowZeroLength(const QString&, const QString&) const { return false; }
QList<FieldDef> TableDefs::fields(const QString&) const { return {}; }
QStringList TableDefs::primaryKey(const QString&) const { return {}; }
QString TableDefs::primaryKeyName(const QString&) const { return {}; }
DbError TableDefs::createPrimaryKey(const QString&, const QString&, const QStringList&) { return {}; }
bool TableDefs::indexNameExists(const QString&, const QString&) const { return false; }
QString DeclaredType(const FieldDef&) { return {}; }
FieldDef FieldFromDeclared(const QString& name, const QString&) { FieldDef f; f.name = name; return f; }

} // namespace db
