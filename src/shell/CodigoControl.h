#pragma once

#include "platform/runtime/Decimal.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

// The record control code: the last three digits of the sum of the numeric values of fields
// 0..n-1, then the last three digits of the position-weighted sum of the characters
// (Windows-1252 codes) of the other fields but the last. NumeroControlRegistro (ModGen.h) reads a
// single row with the static helpers below; an instance serves many rows that share their leading
// fields (the declaration key): the shared fields are read once and the rest of each row without
// building intermediate texts, so a save of thousands of rows spends little on it.
class CodigoControl {
public:
    // `comun`: the leading field values shared by every row; n: the count of fields summed by value.
    CodigoControl(const QVariantList& comun, int n);
    // `resto`: the values after the shared ones, without the cNumero slot.
    [[nodiscard]] QString codigo(const QVariantList& resto) const;

    // Field by field, for rows read straight from a statement; `campo` counts from the first
    // field of the row (the shared ones included).
    struct Suma {
        rt::Decimal s1;
        qint64 s2 = 0;
    };
    [[nodiscard]] Suma inicio() const { return {s1_, s2_}; }
    void agregaTexto(Suma& s, int campo, QStringView texto) const;
    void agregaEntero(Suma& s, int campo, qint64 valor) const;
    [[nodiscard]] QString termina(const Suma& s) const;
    // The same over UTF-8 bytes as the database hands them out, and the code into six bytes.
    void agregaTextoUtf8(Suma& s, int campo, const char* p, int n) const;
    void agregaFechaUtf8(Suma& s, int campo, const char* p, int n) const;
    void termina(const Suma& s, char codigo[6]) const;

    // The text of a value as the code reads it (numbers without blanks, dates yyyymmdd, texts
    // trimmed of blanks, Null and other types empty).
    [[nodiscard]] static QString texto(const QVariant& valor);
    // Adds the value of a numeric text (optional sign, digits, one ".") to *suma; false otherwise.
    static bool sumaNumero(QStringView t, rt::Decimal* suma);
    [[nodiscard]] static qint64 sumaCaracteres(QStringView t);

private:
    int n_;
    int comunes_;
    rt::Decimal s1_;
    qint64 s2_ = 0;
};
