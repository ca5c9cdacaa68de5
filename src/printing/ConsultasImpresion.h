#pragma once

// Reads of a print job: the declaration's boxes and payment data, the code-list look-ups, the
// withholding agent's name, the sums of a detail table and the rows of a listing. Every value is
// bound; table names come only from the print job's fixed list and are checked as identifiers.
// A database failure throws ErrorSpool with the database's number and text.

#include "printing/EntornoImpresion.h"

#include "platform/runtime/Decimal.h"

#include <QHash>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

namespace db {
class Database;
class Recordset;
} // namespace db

// One read transaction held for the life of the object, so that every read of a print job sees
// the same state of the database. Nothing is done when the connection is already inside one. A
// BEGIN that fails throws ErrorSpool, as the print queries report their failures.
class LecturaUnica {
public:
    explicit LecturaUnica(db::Database& base);
    ~LecturaUnica();
    LecturaUnica(const LecturaUnica&) = delete;
    LecturaUnica& operator=(const LecturaUnica&) = delete;

private:
    db::Database& base_;
    bool propia_ = false;
};

// Throws ErrorSpool when the error is set.
void LanzaSiFalla(const db::DbError& error);

// A box and its stored text as an error names them: casilla n = "text".
[[nodiscard]] QString CasillaConValor(int casilla, const QString& valor);
// A stored amount as db::ReadAmount reads it: nullopt for none (Null, blanks). A text that is no number
// (3421) or a value beyond the range (3349) throws ErrorSpool with the database layer's number and
// text, naming `donde` (CasillaConValor, or a listing's box and field).
[[nodiscard]] std::optional<rt::Decimal> ImporteLeido(const QVariant& valor, const QString& donde);
// An amount of a register row (a detail line's, a header's total) read by the register amount rule of
// its column (db::ReadRegisterAmount, the row giving the column that lets it be negative): one the rule
// refuses throws ErrorSpool naming the table, the column and the stored text. Nothing is spooled of it.
[[nodiscard]] std::optional<rt::Decimal> ImporteRegistroLeido(const db::Recordset& fila, const QString& tabla, const QString& campo);
// A printed amount wider than the place that shows it: ErrorSpool with numeric overflow (3349, the
// database layer's text) naming `donde`. Nothing is drawn of such an amount.
[[noreturn]] void LanzaImporteMuyAncho(const QString& donde);

class ConsultasImpresion {
public:
    ConsultasImpresion(const EntornoImpresion& entorno, const DeclaracionImpresa& declaracion);

    // Box values of DET (HDET under Correl for a sent declaration) and the header's bank, cheque
    // and rectification fields (Null gives ""). Boxes 721, 722, 790 and any box outside 1-700
    // and 800-999 are skipped.
    [[nodiscard]] CasillasImpresion CargarCasillas();

    // Bank name (list 004, positions 38-49) and profession (list 979, positions 1-36), trimmed;
    // the code is compared with the trimmed Argumento. "" when there is no row.
    [[nodiscard]] QString DescBanco(const QString& sCodigo);
    [[nodiscard]] QString DescProfesion(const QString& sCodigo);
    // First 40 characters of Funcion of the row whose Argumento equals the code exactly; "".
    [[nodiscard]] QString DescParametro(const QString& sNumero, const QString& sArgumento);
    // Short name of a document type of list 044 (positions 32-42, trimmed); "" when unknown.
    [[nodiscard]] QString DescripcionDocumento(const QString& sTipDoc);
    // Name of the payer or agent of a box among the declaration's header rows, trimmed; "".
    [[nodiscard]] QString NombreRetenedor(const QString& sCasilla, int iTipDocRet, const QString& sNumDocRet);

    // Exact sum of the amounts of a field over the declaration's rows of a detail table (optionally
    // only box `casilla`), read by db::SumRegisterAmounts (the register amount rule); "0" when negative or without amounts.
    [[nodiscard]] QString SumaTabla(const QString& sTabla, const QString& sCampo, int nCasillaFiltro = -1);
    [[nodiscard]] QString SumaTablaCasilla(const QString& sTabla, const QString& sCampo, const QString& sCasilla);

    // Rows of the declaration in a detail table (its history twin under Correl for a sent
    // declaration), limited to a box when `sCasilla` is not blank.
    [[nodiscard]] std::unique_ptr<db::Recordset> FilasDetalle(const QString& sTabla, const QString& sCasilla);

    const EntornoImpresion& entorno() const { return entorno_; }
    const DeclaracionImpresa& declaracion() const { return declaracion_; }

    // The period the job reads: the row's own, else the job's fiscal period.
    [[nodiscard]] QString Periodo() const;

private:
    // "FROM t WHERE tip_doc_d = 6 AND doc_id_d = ? AND periodo = ? AND formulario = ?" (and
    // correl = ? for a sent declaration) with its values.
    [[nodiscard]] QString DondeDeclaracion(const QString& sTabla, QVariantList* valores) const;
    [[nodiscard]] std::unique_ptr<db::Recordset> Consulta(const QString& sql, const QVariantList& valores);
    [[nodiscard]] QString DescLista(const QString& sNumero, const QString& sCodigo, int desde, int largo);
    [[nodiscard]] QString Suma(const QString& sTabla, const QString& sCampo, const QString& filtro, const QVariant& casilla);

    const EntornoImpresion& entorno_;
    DeclaracionImpresa declaracion_;
    QHash<QString, QString> cache_; // look-ups, valid for the job's single read
};
