/*
 * Finds the host's INI file, reads its options and opens the shared database with the logon stored
 * beside that INI. Options::Read is the usual start: it settles one absolute INI path, notes in
 * `refusal` why the file is unusable, and reads each key through ReadOption. Connect takes that
 * path only to find the logon's folder, and ConnectionMessage turns its error into user text. The
 * code keeps no state of its own, but AnchorConfiguredPaths changes the process environment and so
 * has to run before any change of folder.
 */
#include "platform/hostconfig/HostConfig.h"

#include "platform/ini/Profile.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/SafeFile.h"
#include "platform/runtime/Strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <sys/stat.h>

namespace hostcfg {

static_assert(ini::kLockTimeoutMs == db::Database::kBusyTimeoutMs, "the INI lock is waited for as long as a database");

namespace {

bool EndsWithSeparator(const QString& s)
{
    return s.endsWith(QLatin1Char('/')) || s.endsWith(QLatin1Char('\\'));
}

} // namespace

QString IniPath() { return ini::LocateIni(kIniFile); }

QString IniRefusal(const QString& iniPath)
{
    QByteArray bytes;
    switch (rt::ReadRegularFile(iniPath, ini::kMaxFileBytes, &bytes)) {
    case rt::FileRead::Ok:
        break;
    case rt::FileRead::Missing: {
        // lstat does not follow links, so a link whose target is gone still counts as present and
        // gets a message; only a name with no entry at all gives "".
        struct stat st {};
        if (::lstat(QFile::encodeName(iniPath).constData(), &st) != 0)
            return {};
        return QStringLiteral("No se puede abrir el archivo %1.").arg(iniPath);
    }
    case rt::FileRead::NotRegular:
        return QStringLiteral("El archivo %1 no es un archivo común.").arg(iniPath);
    case rt::FileRead::TooLarge:
        return QStringLiteral("El archivo %1 pasa de %2 bytes.").arg(iniPath).arg(ini::kMaxFileBytes);
    case rt::FileRead::Failed:
        return QStringLiteral("No se puede leer el archivo %1.").arg(iniPath);
    }
    if (bytes.trimmed().isEmpty())
        return QStringLiteral("El archivo %1 está vacío.").arg(iniPath);
    if (!ini::IsProfileText(bytes))
        return QStringLiteral("El archivo %1 no es un texto en UTF-8 ni en Windows-1252.").arg(iniPath);
    return {};
}

QString IniWithoutOptions(const QString& iniPath)
{
    // IniRefusal answers "" both for a readable file and for one that is not there, so the lstat
    // below has to tell the two apart before the section is looked for.
    if (QString refusal = IniRefusal(iniPath); !refusal.isEmpty())
        return refusal;
    struct stat st {};
    if (::lstat(QFile::encodeName(iniPath).constData(), &st) != 0)
        return QStringLiteral("No se encuentra el archivo %1.").arg(iniPath);
    if (!ini::HasProfileSection(iniPath, kSection))
        return QStringLiteral("El archivo %1 no tiene la sección [%2].").arg(iniPath, kSection);
    return {};
}

void AnchorConfiguredPaths()
{
    for (const char* name : {"WINDIR", "XDG_CONFIG_HOME"}) {
        const QString value = qEnvironmentVariable(name);
        // With the current folder /srv, "host" becomes "/srv/host". Unset, empty and already
        // absolute values stay as they are, so a second call changes nothing.
        if (!value.isEmpty() && QDir::isRelativePath(value))
            qputenv(name, QFile::encodeName(QDir(value).absolutePath()));
    }
}

QString ReadOption(const QString& iniPath, QLatin1String key)
{
    // The INI reader trims before it removes a pair of quotes, so blanks inside the quotes survive
    // it; this second trim removes them.
    return rt::Trim(ini::ReadProfileString(iniPath, kSection, key));
}

Options Options::Read(const QString& iniPath)
{
    Options o;
    o.iniPath = iniPath.isEmpty() ? IniPath() : QFileInfo(iniPath).absoluteFilePath();
    // A refusal does not stop the reading: the keys then come back as "" and the caller decides
    // what to do with the sentence.
    o.refusal = IniWithoutOptions(o.iniPath);
    o.sysPath = ReadOption(o.iniPath, key::SysPath);
    o.sysVersion = ReadOption(o.iniPath, key::SysVersion);
    o.dbPath = ReadOption(o.iniPath, key::DBPath);
    o.dbName = ReadOption(o.iniPath, key::DBName);
    o.sysMenu = ReadOption(o.iniPath, key::SysMenu);
    o.sysUser = ReadOption(o.iniPath, key::SysUser);
    // What a program makes in the host folder before it connects (a lock) takes the database's group and mode too.
    if (!o.dbName.isEmpty())
        rt::SetHostDatabase(o.DatabaseFile());
    return o;
}

QString JoinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    QString base = folder;
    // Surplus separators go until one is left: "/srv//" and "x" give "/srv/x", and a folder of "/"
    // gives "/x".
    while (base.size() > 1 && EndsWithSeparator(base) && EndsWithSeparator(base.left(base.size() - 1)))
        base.chop(1);
    return EndsWithSeparator(base) ? base + name : base + QLatin1Char('/') + name;
}

IniWrite WriteOption(const QString& iniPath, QLatin1String key, const QString& value)
{
    // WriteProfileString creates a missing file by default, so this test is what turns a missing
    // INI into NoIni.
    if (!QFileInfo(iniPath).isFile())
        return IniWrite::NoIni;
    // A missing key and an empty one both read as "", so the key list has to confirm that the key
    // exists: writing "" to a missing key still adds its line.
    if (ini::ReadProfileString(iniPath, kSection, key) == value
        && ini::ReadProfileKeys(iniPath, kSection).contains(QString(key), Qt::CaseInsensitive))
        return IniWrite::Unchanged;
    return ini::WriteProfileString(iniPath, kSection, key, value) ? IniWrite::Written : IniWrite::Failed;
}

IniWrite RecordWorkgroup(const QString& iniPath, const QString& workgroupFile)
{
    const IniWrite r = WriteOption(iniPath, key::SystemDB, workgroupFile);
    if (r == IniWrite::Failed)
        std::fprintf(stderr, "%s\n",
                     (QStringLiteral("No se grabó SystemDB en %1: el archivo está bloqueado por otro "
                                     "programa o no se puede escribir. Se continúa sin cambiarlo.")
                          .arg(iniPath))
                         .toUtf8()
                         .constData());
    return r;
}

db::Result<std::unique_ptr<db::Database>> Connect(const QString& iniPath, const QString& databaseFile,
                                                  const QString& workgroupFile)
{
    const QString iniFolder = QFileInfo(iniPath).absolutePath();
    // A variable that is set but empty counts as unset, and the logon file is then required.
    if (qEnvironmentVariableIsEmpty("KV744_LOGON_USER")) {
        const QString logonFile = JoinPath(iniFolder, kLogonFile);
        if (!QFileInfo(logonFile).isFile())
            return db::DbError{kLogonMissing,
                               QStringLiteral("No se encuentra el archivo de conexión a la base de datos ") + logonFile};
    }
    const db::Logon logon = db::LoadLogon(iniFolder);
    return db::Database::open(databaseFile, workgroupFile, logon.user, logon.password);
}

QString ConnectionMessage(const db::DbError& error, const QString& lockedText, Description description)
{
    const QString numero = rt::Str(rt::Decimal(error.number));
    // A locked database returns before any description is chosen: number 3051 gives " 3051"
    // followed directly by `lockedText`.
    if (error.number == db::jet::DatabaseLocked)
        return numero + lockedText;
    // The missing logon file has no fixed text of the engine, and a missing database or a side file that cannot
    // be used is told by its name: their own texts name the file.
    const bool namesFile = error.number == kLogonMissing || error.number == db::jet::SideFileUnusable
                           || error.number == db::jet::FileNotFound;
    // An empty `texto` stands for "use the error's own description", which covers Own, the errors
    // that name a file and a number without fixed text.
    QString texto = description == Description::Fixed && !namesFile ? db::ErrorText(error.number) : QString();
    if (texto.isEmpty())
        texto = error.description;
    return texto + QLatin1Char('\n') + numero;
}

} // namespace hostcfg
