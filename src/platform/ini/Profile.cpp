#include "platform/ini/Profile.h"

namespace ini {

QString ReadProfileString(const QString&, const QString&, const QString&) { return QString(); }
QString ReadProfileString(const QString&, const QString&, const QString&, const QString& d) { return d; }
bool WriteProfileString(const QString&, const QString&, const QString&, const QString&) { return false; }
bool DeleteProfileKey(const QString&, const QString&, const QString&) { return false; }
QStringList ReadProfileKeys(const QString&, const QString&) { return {}; }
QString LocateIni(const QString& bareName) { return bareName; }

} // namespace ini
