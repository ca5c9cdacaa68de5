/*
 * Finds how many digits an amount box keeps and writes the all-nines amount of a given size. A box
 * with a valid "casilla" property is judged by that number alone; the others are looked up in the
 * table by window and box name. The counts exclude the separators, which Nueves adds on top.
 */
#include "CifrasCajas.h"

#include "platform/ui/TextBox.h"

#include <QSet>
#include <QVariant>
#include <QWidget>

const std::vector<FilaCifras> kCifras = {
    // The breakdown dialogs: ten characters while edited, whole units.
    {"frmFicta", "TxtMonto(", {10, 0}},
    {"frmEjercicioAnt", "TxtMonto(", {10, 0}},
    {"FrmExoneradas", "TxtMonto(", {10, 0}},
    {"FrmInafectas", "TxtMonto(", {10, 0}},
    // The register entries' amount field: 10 integer digits and 2 decimals.
    {"frmPagosDet", "TxtMonto(", {10, 2}},
    {"frmPagCtaDet", "TxtMonto(", {10, 2}},
    {"frmFextdet", "TxtMtoSaldo", {10, 2}},
    {"frmNormaDet", "TxtMtoRetenido", {10, 2}},
    {"FrmDetAmazonia", "TxtMtoRetenido", {10, 2}},
    {"FrmFide731", "TxtMtoSaldo", {10, 2}},
    {"frmOtrasdet", "TxtMtoRetenido", {10, 2}},
    // The voucher of box 107: twelve integer digits (a new line, no voucher type chosen yet).
    {"frmRetDet", "txtImporte", {12, 2}},
    // The dividends: twelve characters while edited, whole units.
    {"FrmRetenciones", "TxtMontoDistribuido", {12, 0}},
    {"FrmRetenciones", "TxtMontoRetenido", {12, 0}},
};

std::optional<Cifras> CifrasDe(const QWidget* ventana, const ui::TextBox* caja, int* fila)
{
    *fila = -1;
    // The table is not consulted once the property is valid, so `fila` stays -1 even where the
    // result is none.
    if (const QVariant casilla = caja->property("casilla"); casilla.isValid()) {
        static const QSet<int> aPagar = {166, 168, 366};
        static const QSet<int> sinLimite = {140, 160, 200, 201, 208, 209, 211, 215, 217, 218, 219, 229, 230, 236, 302, 361, 827, 829};
        const int n = casilla.toInt();
        // Tested before the digits are chosen; 816 and 826 fall between the ranges and keep
        // twelve.
        if (sinLimite.contains(n) || (n >= 811 && n <= 815) || (n >= 817 && n <= 825) || (n >= 831 && n <= 835) || (n >= 890 && n <= 892))
            return std::nullopt;
        return Cifras{aPagar.contains(n) ? 13 : 12, 0};
    }
    for (int i = 0; i < int(kCifras.size()); ++i) {
        const FilaCifras& f = kCifras[i];
        const QString nombre = QString::fromLatin1(f.caja);
        // The first matching row wins, and names compare case-sensitively.
        if (ventana->objectName() == QLatin1String(f.ventana)
            && (nombre.endsWith(QLatin1Char('(')) ? caja->objectName().startsWith(nombre) : caja->objectName() == nombre)) {
            *fila = i;
            return f.cifras;
        }
    }
    return std::nullopt;
}

QString Nueves(int enteros, int decimales)
{
    QString t;
    for (int i = 0; i < enteros; ++i) {
        // A comma goes in where a multiple of three digits remains: ten digits give 9,999,999,999.
        // Without i > 0, twelve would start with a comma.
        if (i > 0 && (enteros - i) % 3 == 0)
            t += QLatin1Char(',');
        t += QLatin1Char('9');
    }
    if (decimales > 0)
        t += QLatin1Char('.') + QString(decimales, QLatin1Char('9'));
    return t;
}
