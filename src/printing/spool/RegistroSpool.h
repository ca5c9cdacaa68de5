#pragma once

// The one allocation of spool files for every program: the next report number in the host's
// SPOOL table and its file in the report folder, both or neither.

#include "platform/db/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace db {
class Database;
} // namespace db

// What the new spool file is for.
struct PedidoSpool {
    QString carpeta; // report folder (RPT); it must exist
    QString codRep;  // report code, e.g. "RP0026"
    int tipDoc = 6;
    QString docId;
    QString usuario;      // the INI user
    QDateTime momento;    // SPOOL.Fecha
    QByteArray contenido; // written into the new file; empty leaves an empty file for the caller
};

inline constexpr int kArchivoSpoolMaximo = 99999999; // eight digits
inline constexpr int kSecuenciaSpoolMaxima = 999999; // six digits

// In one immediate transaction: reads the highest Secuencia of the code over its rows of six-digit
// Secuencia and the highest number formed by the first eight characters of Archivo over the rows
// whose Archivo is eight digits and ".PRN", of every code (no such row: 0; rows of any other form,
// which this allocation never writes, are left out), creates the
// file of the next number exclusively (a number whose file is already there, or any link at
// its name, is passed over) with `contenido`, adds the SPOOL row (Secuencia + 1 as six digits,
// the file name, Fecha, Usuario, tip_doc_d, DOC_ID_D) and commits. A highest value that is not
// a whole number, or a number past its digits, is an error and not a new start. On any failure
// nothing is kept: no row, no file. The contents are written first under a temporary name
// (".spool-xxxxxxxx.tmp") and take their number only inside the transaction of their row.
[[nodiscard]] db::Result<QString> RegistraArchivoSpool(db::Database& base, const PedidoSpool& pedido);

// What allocations killed in the middle left in the report folder, removed when at least
// `edadMinimaSeg` old: their temporary files (".spool-xxxxxxxx.tmp"; one that a running allocation holds is
// passed over) and, when such a temporary had already been given its number, the numbered file that is
// that same file (same inode) when no SPOOL row names it. Numbered files of any other origin are never
// touched, whether a row names them or not. Returns the number removed, or the error of the
// database.
[[nodiscard]] db::Result<int> EliminaHuerfanosSpool(db::Database& base, const QString& carpeta, int edadMinimaSeg = 60);
