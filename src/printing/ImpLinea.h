#pragma once

// Writer of spool files: the drawing-command text that every report of the system produces and
// the previewer reads back (LectorSpool.h).
//
// One command per line, each ended by CR LF, UTF-8:
//   pPos|x|y|text|True/False|size|sheet|      positioned text
//   pCuadro|x1|y1|x2|y2|sheet|                 rectangle outline
//   pPosVerti|x|y|text|True/False|size|sheet|  vertical text (read, never written here)
//   pNuevaHoja                                 sheet break
//   <!font!>..<!/font!>, <!nHojas!>..<!/nHojas!>, <!Orientacion!>V|H<!/Orientacion!>, <!Color!>..<!/Color!>
// Coordinates in twips, y downwards; sheets counted from 0.

#include "platform/runtime/NumberedError.h"

#include <QIODevice>
#include <QString>

// A run-time failure of the writer, with the classic error number (6 overflow, 57 device I/O).
class ErrorSpool : public rt::NumberedError {
public:
    using rt::NumberedError::NumberedError;
};

// Tag lines exactly as the writers put them. Only these are ever written as tags (EscribeEtiqueta):
// every other text, data that begins with "<!" included, is written as positioned text.
namespace EtiquetaSpool {
inline const QString Fuente = QStringLiteral("<!font!>Courier New<!/font!>");
inline const QString OrientacionVertical = QStringLiteral("<!Orientacion!>V<!/Orientacion!>");
inline const QString OrientacionHorizontal = QStringLiteral("<!Orientacion!>H<!/Orientacion!>");
inline const QString ColorDeclaracion = QStringLiteral("<!Color!>&H00FFFFC0&<!/Color!>");
inline const QString ColorVentana = QStringLiteral("<!Color!>&H80000005&<!/Color!>");
[[nodiscard]] inline QString NumeroHojas(int n) { return QStringLiteral("<!nHojas!>%1<!/nHojas!>").arg(n); }
} // namespace EtiquetaSpool

// The declaration data that the page header prints.
struct DatosCabecera {
    QString rucDeclarante;
    QString razonSocial;
    QString nroOrden; // blank for a working declaration
    QString nroControl;
    QString casilla028; // stored value of box 28, "" when the declaration has none
};

// `text` preceded by blanks up to `ancho` characters (at most 80 added); unchanged when not shorter.
[[nodiscard]] QString AlineaDerecha(const QString& texto, int ancho);

// A text that can stand in one field of a command: "|", CR and LF become blanks.
[[nodiscard]] QString LimpiaCampoSpool(const QString& texto);

// Writer state of one print job and the four writing operations. Appends to an open device.
class ImpLinea {
public:
    explicit ImpLinea(QIODevice* salida = nullptr) : salida_(salida) {}

    void setSalida(QIODevice* salida) { salida_ = salida; }
    QIODevice* salida() const { return salida_; }

    // Print state. The job sets iNroHojas 1 and iLineaHoja 0 before its first page, and
    // iPaginaReporte -1 before the job.
    int iNroHojas = 1;       // sheet counter of the plain-line writer; tags only while <= 1
    int iLineaHoja = 0;      // lines written on the current sheet by EscribeLinea
    int iAnchoLinea = 104;   // line width of plain reports (sheet length 83, 85 below 83)
    int iPosLinea = 0;       // y of the last plain line (16-bit; overflow is error 6)
    int iPaginaReporte = -1; // sheet begun last by EscribeCabecera
    // Lines per sheet of EscribeLinea; 0 takes the rule of iAnchoLinea (83, or 85 below 83 columns).
    // The report tool's summary uses 80.
    int lineasPorHojaFijas = 0;

    [[nodiscard]] int LineasPorHoja() const;

    // The text, whatever it holds, becomes "pPos|10|y|text|False|8|sheet|" with y raised by 175.
    // The composed line is left in `texto`. Each written line counts towards the sheet length;
    // at the limit the count restarts, iNroHojas grows and "pNuevaHoja" is written.
    void EscribeLinea(QString& texto);

    // One of the EtiquetaSpool tags, written unchanged while iNroHojas <= 1 and counted as a line of
    // EscribeLinea; dropped without counting afterwards.
    void EscribeEtiqueta(const QString& etiqueta);

    // "pNuevaHoja". Counts nothing.
    void EscribeNuevaHoja();

    // A positioned text, whatever it holds. Counts nothing.
    void EscribePos(int x, int y, const QString& texto, bool negrita, int tamano, int hoja);

    // "pCuadro|x1|y1|x2|y2|sheet|". Counts nothing.
    void EscribeCuadro(int x1, int y1, int x2, int y2, int hoja);

    // Begins a sheet: iPaginaReporte + 1 into `hoja`; after the first sheet a "pNuevaHoja" and the
    // orientation tag (landscape for table F0724EXTRANJ); then the fixed page header with every x
    // moved right by `desplazamiento`.
    void EscribeCabecera(int& hoja, int desplazamiento, const QString& tabla, const DatosCabecera& datos);

    // Raw line (CR LF added). Throws ErrorSpool 57 when the device refuses it, and 6 before writing a line
    // that the reader would refuse: one longer than kMaxLineaSpool characters, or one that takes the output past
    // kMaxArchivoSpool bytes (LectorSpool.h). What the writer writes, the reader reads.
    void EscribeRenglon(const QString& linea);

private:
    // One more line of EscribeLinea on the sheet; at the limit a sheet break.
    void CuentaLinea();

    QIODevice* salida_ = nullptr;
    qint64 bytesEscritos_ = 0;
};
