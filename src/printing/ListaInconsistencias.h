#pragma once

// The printed list of inconsistencies (Mens.txt): a header on the first sheet, the messages
// numbered from 1, split at 90 characters and again until each piece fits the frame and the
// printable width, 40 lines a sheet, the count line and a frame around the lines of the last sheet.
// Window-free: the consistency window renders these commands on the printer.

#include "platform/runtime/Result.h"
#include "printing/LectorSpool.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The messages of a list file: one per line (CR LF or LF), in the file's order; a last line
// without its line end counts; the reason when the file cannot be read.
[[nodiscard]] rt::Result<QStringList> LeeListaInconsistencias(const QString& ruta);

// What a printed line may take: the width in twips of a line's text (8 points, not bold) and the
// printable width of the sheet, in twips from its x 0. By default the report font's fixed pitch (96
// twips a character) on an A4 sheet printed whole.
struct MedidaLineas {
    std::function<double(const QString&)> ancho = [](const QString& texto) { return 96.0 * double(texto.size()); };
    double anchoImprimible = 11906;
};

// Drawing commands of the printed list, sheets counted from 0, a sheet break between sheets.
QList<ComandoSpool> ComandosInconsistencias(const QStringList& lineas, const QDateTime& momento,
                                            const MedidaLineas& medida = MedidaLineas());
