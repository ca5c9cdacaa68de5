#pragma once

#include "platform/runtime/Result.h"

#include <QString>

// The one 36-column argument of the report tool and the verifier, cut by position (1-based columns):
//   1-2 document type, 3-17 document number padded with blanks, 18-21 form, 22-27 period
//   (22-25 the year), 28 week, 29-36 the NC number. Characters after column 36 are ignored.
struct LineaComandoDeclaracion {
    QString texto;      // the line as received
    QString tipDoc;     // 1-2
    QString docId;      // 3-17, blanks kept
    QString formulario; // 18-21
    QString periodo;    // 22-27
    QString anio;       // 22-25
    QString semana;     // 28
    QString numeroNC;   // 29-36

    // Cuts the fields; a short line gives short or empty fields.
    [[nodiscard]] static LineaComandoDeclaracion Corta(const QString& linea);

    // The line as the program receives it: its arguments joined by one blank.
    [[nodiscard]] static QString DeArgumentos(int argc, char** argv);

    // True when the line can be used: at least 36 columns; digits in 1-2 (one of them may be a
    // blank: the type with or without its leading zero), 18-21, 22-27 and 28;
    // the document number as digits followed by blanks; letters, digits or blanks in 29-36.
    // Otherwise the reason it cannot.
    [[nodiscard]] rt::Status Valida() const;

    [[nodiscard]] QString docIdSinBlancos() const { return docId.trimmed(); }
    [[nodiscard]] int tipDocNumero() const { return tipDoc.trimmed().toInt(); }
    [[nodiscard]] int semanaNumero() const { return semana.toInt(); }

    // Verifier key: type, number without blanks, form, period and week run together.
    [[nodiscard]] QString ClaveVerificador() const;
    // Report-tool base name of the copies: form, period, week and NC number, blanks kept.
    [[nodiscard]] QString NombreCopia() const;
};
