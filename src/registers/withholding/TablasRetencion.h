#pragma once

// The boxes of the withholding and payer register: which work tables hold their payers and lines,
// where the total comes from and which windows serve them.

#include <QString>
#include <QDate>
#include <QList>

struct CasillaRetencion {
    int casilla;
    const char* titulo;      // caption of the payer list (UTF-8)
    const char* tablaCab;    // payer header table
    const char* tablaLin;    // line table; "" for 519 and 522 (the header row is the whole record)
    const char* campoLinea;  // amount of a line
    const char* campoNumLin; // payer number in the line table
};

inline constexpr const char* kTablaCab = "TMP_F0735RETCAB";
inline constexpr const char* kTablaCabFuente = "TMPF0741RETCAB";
inline constexpr const char* kTablaLin = "TMP_F0731DETRTA";
inline constexpr const char* kTablaLinFuente = "TMPF0741DETRTA";
inline constexpr const char* kTablaComprobantes = "TMP_F0731RETDET";
inline constexpr const char* kTablaCorrelativo = "TMP_F0735CORREL";

// The ten boxes in the order of the register.
const QList<CasillaRetencion>& CasillasRetencion();
// nullptr when the box is not a box of the register.
const CasillaRetencion* BuscaCasillaRetencion(int casilla);

[[nodiscard]] inline bool ConFuente(int casilla) { return casilla == 350 || casilla == 355; }
[[nodiscard]] inline bool SinLineas(int casilla) { return casilla == 519 || casilla == 522; }
// The boxes that keep "&Detalle" open in a sent declaration.
[[nodiscard]] inline bool ConDetalleEnviada(int casilla)
{
    return casilla == 107 || casilla == 108 || casilla == 111 || casilla == 130 || casilla == 131 || casilla == 350
           || casilla == 355;
}
// The donation date that every row but a donation carries (01/01/1899).
[[nodiscard]] QDate FechaSinDonacion();
