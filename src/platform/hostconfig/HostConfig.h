#pragma once

// The one way every program of the system finds the host and connects to its database:
// KV000.INI ([Options]), the workgroup file, the logon and the shared database. Window-free;
// each program words its own messages from the structured result.

#include "platform/db/Database.h"

#include <QLatin1String>
#include <QString>

#include <memory>

namespace hostcfg {

// The host's file, folder, section and key names.
inline constexpr QLatin1String kIniFile{"KV000.INI"};
inline constexpr QLatin1String kWorkgroupFile{"KV000.MDW"};
inline constexpr QLatin1String kLogonFile{"KV000.LOGON"};
inline constexpr QLatin1String kReportFolder{"RPT"}; // spool files
inline constexpr QLatin1String kWorkFolder{"TMP"};   // work files of the programs
inline constexpr QLatin1String kLoadFolder{"tmp"};   // load files the host's setup places
inline constexpr QLatin1String kSection{"Options"};

// The error of a connection without a logon setting (Jet's "not a valid path").
inline constexpr int kLogonMissing = 3044;

namespace key {
inline constexpr QLatin1String SysPath{"SysPath"};
inline constexpr QLatin1String SysVersion{"SysVersion"};
inline constexpr QLatin1String DBPath{"DBPath"};
inline constexpr QLatin1String DBName{"DBName"};
inline constexpr QLatin1String SysMenu{"SysMenu"};
inline constexpr QLatin1String SysUser{"SysUser"};
inline constexpr QLatin1String SystemDB{"SystemDB"};
} // namespace key

// Full path of the host's KV000.INI ($WINDIR, else the user's configuration folder), absolute.
[[nodiscard]] QString IniPath();

// Makes the folders the programs are configured by (WINDIR, XDG_CONFIG_HOME) absolute in the
// process environment, taken from the current folder. Every program calls it first, before it
// changes folder: the INI, the logon file beside it and any program it starts then stay the same.
void AnchorConfiguredPaths();

// One [Options] value, trimmed; "" when the file, section or key is missing.
[[nodiscard]] QString ReadOption(const QString& iniPath, QLatin1String key);

// Why the INI at `iniPath` cannot be read as one, in a sentence that names it: not a regular file (a FIFO, a
// device, a folder), past ini::kMaxFileBytes, unreadable, empty, or no text of the encodings it is read in
// (UTF-16, a zero byte). "" when it reads, and when it is not there at all.
[[nodiscard]] QString IniRefusal(const QString& iniPath);

// Why the INI at `iniPath` gives the programs no [Options], in a sentence that names it and what is missing:
// IniRefusal's reasons, no file at that name, or a file without the section. "" when the section is there (a key
// it lacks reads as "", which each program words itself).
[[nodiscard]] QString IniWithoutOptions(const QString& iniPath);

// The [Options] keys the programs read, each trimmed ("" when missing).
struct Options {
    QString iniPath;
    QString refusal; // IniWithoutOptions(iniPath): when not empty, every key reads as "".
    QString sysPath;
    QString sysVersion;
    QString dbPath;
    QString dbName;
    QString sysMenu;
    QString sysUser;

    // Reads `iniPath` (empty: IniPath()).
    [[nodiscard]] static Options Read(const QString& iniPath = {});
    // DBPath and DBName run together, as the host writes them.
    [[nodiscard]] QString DatabaseFile() const { return dbPath + dbName; }
};

// `name` inside `folder` with exactly one separator between them ("\" or "/" ending the folder
// counts as one); an empty folder gives `name` alone.
[[nodiscard]] QString JoinPath(const QString& folder, const QString& name);
// KV000.MDW inside `folder`.
[[nodiscard]] inline QString WorkgroupFile(const QString& folder) { return JoinPath(folder, kWorkgroupFile); }

enum class IniWrite {
    Unchanged, // the key already held the value: the file was not touched
    Written,
    NoIni,  // there is no INI: none is created
    Failed, // the file could not be written
};

// Writes an [Options] key only when its value changes, and never creates a missing INI.
[[nodiscard]] IniWrite WriteOption(const QString& iniPath, QLatin1String key, const QString& value);
// The workgroup file the host's engine is to use (SystemDB), as above. A write that fails (the INI's
// side lock held by another program past ini::kLockTimeoutMs, or the file not writable) is skipped
// with one line on standard error, and the caller goes on: the key only serves the host's engine.
IniWrite RecordWorkgroup(const QString& iniPath, const QString& workgroupFile);

// The logon of the installation (db::LoadLogon of the INI's folder) presented to the workgroup
// file, then the existing database file opened shared (db::Database::open: nothing is created).
// Without KV744_LOGON_USER and without the logon file beside the INI the error is kLogonMissing,
// whose description names that file: no account is tried, so it never reads as a refused password.
// The opened database, or why it could not be opened.
[[nodiscard]] db::Result<std::unique_ptr<db::Database>> Connect(const QString& iniPath, const QString& databaseFile, const QString& workgroupFile);

// Which description a connection message shows.
enum class Description {
    Own,   // the error's own description (with its details)
    Fixed, // the fixed text of its number (db::ErrorText), the own one when there is none or when the error
           // is about one file (the missing logon file or database, a side file of the database that cannot
           // be used)
};

// The connection message as the host's programs word it: for a database held locked (3051) the
// number with its leading blank followed by `lockedText`; otherwise the description, a line
// break and the number with its leading blank. Never holds the password.
[[nodiscard]] QString ConnectionMessage(const db::DbError& error, const QString& lockedText, Description description = Description::Own);

} // namespace hostcfg
