#include "platform/db/Database.h"

#include "platform/ini/Profile.h"

#include "platform/runtime/SafeFile.h"

#include <QDir>

namespace db {

namespace {
const char kLogonFile[] = "KV000.LOGON";
}

Logon LoadLogon(const QString& iniDir)
{
    Logon l;
    if (!qEnvironmentVariableIsEmpty("KV744_LOGON_USER")) {
        l.user = qEnvironmentVariable("KV744_LOGON_USER");
        l.password = qEnvironmentVariable("KV744_LOGON_PASSWORD");
        return l;
    }
    const QString file = QDir(iniDir).filePath(QLatin1String(kLogonFile));
    l.user = ini::ReadProfileString(file, QStringLiteral("Logon"), QStringLiteral("User"));
    l.password = ini::ReadProfileString(file, QStringLiteral("Logon"), QStringLiteral("Password"));
    return l;
}

bool WriteLogonFile(const QString& iniDir, const QString& user, const QString& password)
{
    // Values are read back trimmed, so they cannot carry surrounding blanks or line breaks.
    auto bad = [](const QString& s) {
        return s != s.trimmed() || s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'))
               || (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')));
    };
    if (user.isEmpty() || bad(user) || bad(password))
        return false;
    // Owner-only, written whole into a new file renamed over the name: a link placed there is replaced, never
    // written through.
    const QString path = QDir(iniDir).filePath(QLatin1String(kLogonFile));
    const QByteArray text = QStringLiteral("[Logon]\nUser=%1\nPassword=%2\n").arg(user, password).toUtf8();
    return rt::WriteFileAtomically(path, text, 0600).ok();
}

} // namespace db
