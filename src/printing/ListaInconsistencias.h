#pragma once

// The printed list of inconsistencies (Mens.txt): a header on the first sheet, the messages
// numbered from 1, split at 90 characters, 40 lines a sheet, the count line and a frame around the
// lines of the last sheet. Window-free: the consistency window renders these commands on the
// printer.

#include "printing/LectorSpool.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The messages of a list file: one per line (CR LF or LF), in the file's order; a last line
// without its line end counts. False with the reason when the file cannot be read.
[[nodiscard]] bool LeeListaInconsistencias(const QString& ruta, QStringList* lineas, QString* error = nullptr);

// Drawing commands of the printed list, sheets counted from 0, a sheet break between sheets.
[[nodiscard]] QList<ComandoSpool> ComandosInconsistencias(const QStringList& lineas, const QDateTime& momento);
