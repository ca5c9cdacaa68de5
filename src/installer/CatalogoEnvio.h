#pragma once

#include "platform/runtime/Result.h"

#include <QList>
#include <QtGlobal>
#include <QString>

// Rows of the submission catalogue envio_t that the installer loads for form 0744 from env744.txt.

struct FilaEnvio {
    QString tablaO;   // field 1, trimmed
    QString tablaD;   // field 2 as is; one blank when empty
    QString tablaExt; // field 3, trimmed
    int indice = 0;   // fields 4 to 6: 0 to 255
    int obliga = 0;
    int cTipDocD = 0;
    double cDocIdD = 0; // fields 7 to 12
    double cFormulario = 0;
    double cPeriodo = 0;
    double cEstado = 0;
    double cEnvio = 0;
    double cSemana = 0;
};

// The largest load file read: far above any real one (under a kilobyte; one line per table).
inline constexpr qint64 kMaxArchivoEnvio = 1024 * 1024;

// Reads and checks a whole load file: its rows in file order, or the message shown when the file is
// refused. Lines end in CR, CR LF or LF; each holds 13 fields ended
// by "|" (field 0 unused) and nothing after the thirteenth "|". Reading ends at the end of the
// file or at a blank line that only blank lines follow. The file is refused, with the message
// that names the line, when it has no line at all, a blank line comes before further lines, a
// line has fewer than thirteen "|" or anything after them, a table name is not the name of a table of a sent declaration (or "CONTROL"),
// a name holds characters other than letters, digits and "_" or is longer than 30, a field 4 to 6
// is not a whole number from 0 to 255, or a field 7 to 12 is not a number.
[[nodiscard]] rt::Result<QList<FilaEnvio>> LeeCatalogoEnvio(const QByteArray& contenido, const QString& nombreArchivo);

// True for the working tables whose sent versions the host keeps in a history twin "H" & name:
// CAB, DET and the module's detail tables with a twin (any letter case).
[[nodiscard]] bool EsTablaDeEnvio(const QString& tabla);
