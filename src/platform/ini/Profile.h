#pragma once

#include <QString>
#include <QStringList>

// Profile (INI) files with the classic semantics: section and key names compare case-insensitively,
// values are trimmed (one pair of surrounding quotes removed), and a missing file, section or key
// reads as "". Files are read as UTF-8 when valid, else Windows-1252, and written as UTF-8.
namespace ini {

// How long a write waits for the side lock of its file: the busy timeout of the database connections.
inline constexpr int kLockTimeoutMs = 3000;
// The whole wait for the side lock, however often the file changes meanwhile.
inline constexpr int kLockTotalMs = 4 * kLockTimeoutMs;
// The largest INI file read: far above any real one (a few kilobytes). A larger file, anything but a
// regular file (a FIFO, a device, a link to one), or a file that is no text (IsProfileText) reads as a missing
// file: it gives no keys and is never written over.
inline constexpr qint64 kMaxFileBytes = 1024 * 1024;

// Whether the bytes of a file can be read as an INI: text in UTF-8 or Windows-1252. UTF-16 (its byte order mark,
// the zero bytes of its Latin letters) and a binary file are neither.
[[nodiscard]] bool IsProfileText(const QByteArray& bytes);

[[nodiscard]] QString ReadProfileString(const QString& file, const QString& section, const QString& key);
// Same, with a default for a missing key (an empty value present in the file is returned as "").
[[nodiscard]] QString ReadProfileString(const QString& file, const QString& section, const QString& key,
                                        const QString& defaultValue);
// What a write does when the file is not there.
enum class IfMissing { Create,
                       Refuse };

// Writes a key, adding the section when missing; keeps every other line (comments included). With
// IfMissing::Create a missing file is created; with IfMissing::Refuse it stays missing and the write is false.
// The file changes only when the value does: the whole file is written anew beside it and renamed into place
// (never written through a symbolic link at its name), under an exclusive lock on the side file ".<name>.lock",
// so that programs writing different keys at once lose none. The lock is waited for at most kLockTimeoutMs while
// the file stays still and kLockTotalMs in all (a side file that is not a regular file cannot be locked); a write
// that does not get it by then is given up. False when the file cannot be locked, read or written.
[[nodiscard]] bool WriteProfileString(const QString& file, const QString& section, const QString& key, const QString& value,
                                      IfMissing ifMissing = IfMissing::Create);
// Key names of a section in file order ([] when missing).
[[nodiscard]] QStringList ReadProfileKeys(const QString& file, const QString& section);
// Whether the file holds a section of that name (with keys or without).
[[nodiscard]] bool HasProfileSection(const QString& file, const QString& section);

// Full path of a bare INI name: $WINDIR/<name> when WINDIR is set, else $XDG_CONFIG_HOME/<name>
// (default ~/.config/<name>). When the exact name is absent but one differing only in case exists in
// that folder, that file is returned. The path is absolute (a relative folder is taken from the
// current folder).
[[nodiscard]] QString LocateIni(const QString& bareName);

} // namespace ini
