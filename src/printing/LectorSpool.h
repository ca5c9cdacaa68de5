#pragma once

// Reader of spool files (the format written by ImpLinea.h): turns each line back into a command.

#include "platform/runtime/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct ComandoSpool {
    enum class Tipo {
        Texto,         // pPos: x, y, texto, negrita, tamano, hoja
        Cuadro,        // pCuadro: x, y (first corner), x2, y2 (opposite corner), hoja
        TextoVertical, // pPosVerti: as Texto
        NuevaHoja,     // pNuevaHoja
        Fuente,        // <!font!>: valor
        NumeroHojas,   // <!nHojas!>: valor
        Orientacion,   // <!Orientacion!>: valor ("V" or "H")
        Color,         // <!Color!>: valor as written ("&H80000005&")
        Otro           // any other token: skipped by the renderers; token holds it
    };

    Tipo tipo = Tipo::Otro;
    QString token;
    int x = 0;
    int y = 0;
    int x2 = 0;
    int y2 = 0;
    QString texto; // text of a Texto/TextoVertical, value of a tag
    bool negrita = false;
    int tamano = 0;
    int hoja = 0;

    friend bool operator==(const ComandoSpool&, const ComandoSpool&) = default;
};

struct LecturaSpool {
    bool ok = true;
    int lineaError = 0; // 1-based line of the failure
    QString error;
    QList<ComandoSpool> comandos; // the commands read before any failure
};

// One line without its line end, or the reason it is malformed: no token ending
// ("|", "!>" or "aHoja"), a missing field separator, a bold field other than True/False, or a
// number outside the 16-bit range. Numeric fields take the value of their leading number
// (an empty field is 0), rounded to an integer.
[[nodiscard]] rt::Result<ComandoSpool> InterpretaLineaSpool(const QString& linea);

// Caps of what is read, far above any report the system writes (its lines stay under 300
// characters, its largest files under a few megabytes).
inline constexpr qint64 kMaxArchivoSpool = 64 * 1024 * 1024;
inline constexpr int kMaxLineaSpool = 16 * 1024;

// Whole file contents (UTF-8, or Windows-1252 when not valid UTF-8); CR LF or LF line ends.
// Reading stops at the first malformed line; a line longer than kMaxLineaSpool is malformed.
[[nodiscard]] LecturaSpool LeeSpool(const QByteArray& contenido);
// The file at `ruta`, which must be a regular file of at most kMaxArchivoSpool bytes: a symbolic link
// is not followed, and a FIFO or device is refused without waiting. A file that cannot be read so
// fails with lineaError 0.
[[nodiscard]] LecturaSpool LeeArchivoSpool(const QString& ruta);

// The colour of a <!Color!> value in "&H" notation ("&H00FFFFC0&" gives 0x00FFFFC0); false when
// the value is no such number.
[[nodiscard]] bool ColorDeEtiqueta(const QString& valor, quint32* color);
