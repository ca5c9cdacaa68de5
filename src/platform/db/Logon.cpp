#include "platform/db/Database.h"

namespace db {

Logon LoadLogon(const QString&) { return {}; }
bool WriteLogonFile(const QString&, const QString&, const QString&) { return false; }

} // namespace db
