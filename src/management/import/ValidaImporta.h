#pragma once

// Record validation of the personalised file: the tests of each validation group over the fields of
// the record in hand, which normalise some fields in place (document type, agent name, amounts).
// A record refused here is skipped by the loader without a message. An amount the loader writes into a
// register column, or into a box (member .014's), is tested here only for being given (blank or zero
// where the record lets it be): its number, width, sign and decimals are its column's rule to judge, which
// the loader applies, and an amount that rule refuses refuses the whole file.

#include <QDate>
#include <QString>

#include <array>
#include <functional>

class ComponenteUtilitario;

// aCampos: the fields of the record in hand, field k at index k (1..40).
using CamposImporta = std::array<QString, 41>;

// What the tests read besides the record.
struct ReglasImporta {
    const ComponenteUtilitario* util = nullptr;
    QString sRucDeclarante;
    QDate hoy = QDate::currentDate();
    // ExisteParametro("680", code): the source codes of second-category income.
    std::function<bool(const QString&)> existeFuente;

    // hoy as dd/mm/yyyy, made once for the records that follow.
    const QString& hoyTexto() const;

private:
    mutable QDate hoyDe_;
    mutable QString hoyTexto_;
};

// True when the text holds a control character (C0, DEL or C1).
[[nodiscard]] bool TieneControl(const QString& texto);

// The tests of group `grupo` (1, 2, 3, 4, 7 or 8) for the member of box `cas`. True when every rule
// holds; the fields are left normalised. A record with a control character in any field is refused.
[[nodiscard]] bool ValImporta(int grupo, const QString& cas, CamposImporta& aCampos, const ReglasImporta& reglas);

// Amount test of field z: blank passes only with vacio, zero only with esCero; the field's commas are
// removed in place; at most 10 integer and 2 decimal digits.
[[nodiscard]] bool NumValor(CamposImporta& aCampos, int z, bool vacio, bool esCero);

// Amount test of field z, written by the loader into a register column or a box: blank passes only with
// vacio, zero only with esCero; the grouping commas of a number are removed in place. A text that is no
// number passes, as it is, and so does any width, sign or decimals: the column's rule reads them at the load.
[[nodiscard]] bool MontoDeColumna(CamposImporta& aCampos, int z, bool vacio, bool esCero);

// Digit counts of a number text: at most nEntero characters before the first "." and nDecimal after
// it (0 means 2); an empty text becomes "0.00" and passes. Signs count as characters.
[[nodiscard]] bool Valida_Decimal_S(QString& sValor, int nEntero, int nDecimal);

// The text with every character outside the admitted set (Windows code page) made a blank; "|", "\",
// "/" and the double quote too. With bConsiderarEnne ñ and Ñ stay. The text keeps its length.
[[nodiscard]] QString Cadena_Todos_rem742(QString& sCadena, bool bConsiderarEnne);
