#include "platform/db/Database.h"

#include "platform/ini/Profile.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    const QByteArray path = QFile::encodeName(QDir(iniDir).filePath(QLatin1String(kLogonFile)));
    // Created owner-only; an existing file is narrowed before the secret is written.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    const QByteArray text = QStringLiteral("[Logon]\nUser=%1\nPassword=%2\n").arg(user, password).toUtf8();
    qsizetype done = 0;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (n <= 0)
            ok = false;
        else
            done += n;
    }
    ok = ::close(fd) == 0 && ok;
    return ok;
}

} // namespace db
