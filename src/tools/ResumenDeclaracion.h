#pragma once

// Summary report tool: the figures of one working declaration, its plain-text summary and its
// spool summary registered under report code RP0027.

#include "platform/runtime/Decimal.h"
#include "tools/LineaComando.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

namespace db {
class Database;
}

// Header and box figures of the declaration, loaded once for both reports.
struct FigurasResumen {
    QVector<QString> aValor = QVector<QString>(701);    // boxes 1..700
    QVector<QString> aValor800 = QVector<QString>(200); // boxes 800..999 at index - 800
    bool bExisteCabecera = false;                       // the declaration has its header (CAB) row
    bool bPagoEfectivo = false;                         // false also when the header is missing
    QString sNumCheque;
    QString sNombreBanco;

    [[nodiscard]] QString Casilla(int n) const; // "" outside the stored ranges
    [[nodiscard]] bool Rectificatoria() const;  // box 871 not "0" and not blank
    [[nodiscard]] QString TextoPago() const;    // "EFECTIVO" or "CHEQUE"
    // Boxes 164, 146, 365 by the flags of box 171. Throws ErrorTecnico (3349) when an amount in it is
    // one its box cannot take (the box rule, naming the box), or the total is beyond the range.
    [[nodiscard]] rt::Decimal TotalDeuda() const;
};

// The absolute whole amount of a box text, read by the amount rule; 0 for blank text and for a text
// the rule does not take ("1,50"); the limit for an amount beyond the range.
[[nodiscard]] rt::Decimal MontoCasilla(const QString& valor);

// Appends one blank and the amount formatted with `mascara`, right-aligned to `ancho`
// (a wider amount is written whole).
void AgregaImporte(QString& linea, const rt::Decimal& valor, const QString& mascara, int ancho);

// Header (payment data, bank name) and box values of the declaration. Throws ErrorTecnico.
// A DET row of a box outside 1-700 and 800-999 (and 721, 722, 790) is skipped.
[[nodiscard]] FigurasResumen CargaFiguras(db::Database& base, const LineaComandoDeclaracion& linea);
[[nodiscard]] QString NombreBanco(db::Database& base, const QString& codigo);

// Everything both reports print.
struct DatosResumen {
    LineaComandoDeclaracion linea;
    QString nombreDeclarante;
    QDateTime momento;
    FigurasResumen figuras;
};

// The figures and the declarant's name (CONT) of one run, read from one snapshot of the database.
// False when the declaration has no header (CAB) row or the declarant has no row: there is nothing to
// report. Throws ErrorTecnico.
[[nodiscard]] bool LeeDatosResumen(db::Database& base, const LineaComandoDeclaracion& linea, DatosResumen* datos);

// The two reports as file contents (UTF-8, CR LF line ends).
[[nodiscard]] QByteArray ResumenTexto(const DatosResumen& datos);
[[nodiscard]] QByteArray ResumenSpool(const DatosResumen& datos);

// The next spool file of `codRep` in `carpeta`, created with `contenido` and registered in SPOOL
// (RegistraArchivoSpool). Returns the file name ("00000042.PRN"). Throws ErrorTecnico.
[[nodiscard]] QString AsignaArchivoSpool(db::Database& base, const QString& carpeta, const QString& codRep, int tipDoc,
                                         const QString& docId, const QString& usuario, const QByteArray& contenido,
                                         const QDateTime& momento);

// The whole program run on one command line. Returns 0 on success, 1 on any failure (message shown).
[[nodiscard]] int EjecutaReporte(const QString& lineaComando);
