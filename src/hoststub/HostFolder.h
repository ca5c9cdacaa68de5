#pragma once

#include "platform/runtime/Formulario.h"

#include <QString>
#include <QStringList>

namespace hoststub {

// Values the stand-in writes into a fresh KV000.INI ([Options]).
struct HostDefaults {
    [[nodiscard]] static QString dbName() { return QStringLiteral("KV000.db"); }
    [[nodiscard]] static QString sysUser() { return QStringLiteral("ADMIN"); }
    [[nodiscard]] static QString sysVersion() { return QStringLiteral("1.0"); }
    [[nodiscard]] static QString sysMenu() { return QStringLiteral("1"); }
    [[nodiscard]] static QString logonUser() { return QStringLiteral("kv744usr"); }
};

struct HostResult {
    bool ok = false;
    QString error;     // why it failed (never holds a password)
    QStringList notes; // what was created or kept
};

// Creates (or completes) the host folder `dir`: RPT/, TMP/, tmp/env744.txt, the database with the
// eleven host tables and the demo rows, the workgroup file KV000.MDW and, beside KV000.INI
// (found with ini::LocateIni), the INI's [Options] keys and the logon file KV000.LOGON.
// What is already there is kept: only missing folders, files, keys, tables and rows are added.
[[nodiscard]] HostResult InitHostFolder(const QString& dir);

// The host's sending of a working declaration: copies its rows of every table listed in envio_t
// for the form (CAB and DET always) into the history twins under the next Correl ("001" first),
// with HCAB.estado 1, an eight-digit control and fec_env today. All or nothing.
// On success notes holds the Correl given as its first element.
[[nodiscard]] HostResult SendDeclaration(const QString& dir, const QString& ruc, const QString& periodo = QString::fromLatin1(kEjercicio),
                                         const QString& formulario = QString::fromLatin1(kFormulario));

// The folder as the INI holds it: absolute, cleaned, with one trailing "/".
[[nodiscard]] QString HostPath(const QString& dir);

// The catalogue load file shipped with the installer, as embedded at build time.
[[nodiscard]] QByteArray Env744Contents();

// Six-digit record control code of a row (values in column order, the last being the code
// itself); the first n values are the key. Shown here for the history headers the sending writes.
[[nodiscard]] QString RecordControlCode(const QList<QVariant>& values, int n);

} // namespace hoststub
