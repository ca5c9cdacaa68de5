/*
 * Holds the fixed table that ties each box to its caption, tables and fields, and finds a box in
 * it by number. The search walks the same static list that callers can iterate, so both see the
 * same rows.
 */
#include "registers/withholding/TablasRetencion.h"

const QList<CasillaRetencion>& CasillasRetencion()
{
    // Values are positional, in the member order of CasillaRetencion. Boxes 519 and 522 have no
    // line table, so their amount field, mto_total, belongs to the header.
    static const QList<CasillaRetencion> casillas = {
        {107, "Casilla 107 - Renta bruta obtenida por el ejercicio individual (Profesión,arte,ciencia u oficio)",
         kTablaCab, kTablaComprobantes, "mto_imp_cp", "num_doc_ret"},
        {108, "Casilla 108 - Otras rentas de cuarta categoría", kTablaCab, kTablaLin, "mto_retenido", "num_RUC"},
        {111, "Casilla 111 - Total Rentas de Quinta Categoría", kTablaCab, kTablaLin, "mto_retenido", "num_RUC"},
        {130, "Casilla 130 - Impuesto retenido sobre Rentas de Cuarta categoría", kTablaCab, kTablaLin, "mto_retenido", "num_RUC"},
        {131, "Casilla 131 - Impuesto retenido sobre Rentas de Quinta categoría", kTablaCab, kTablaLin, "mto_retenido", "num_RUC"},
        {359, "Casilla 359 - Impuesto retenido sobre Rentas de Segunda categoría", kTablaCab, kTablaLin, "mto_retenido", "num_RUC"},
        {350, "Casilla 350 - Renta bruta total de Ganancia de Capital Enaj.Valores Mobiliarios", kTablaCabFuente,
         kTablaLinFuente, "mto_retenido", "num_RUC"},
        {355, "Casilla 355 - Pérdidas de capital por Enajenación  Valores Mobiliarios", kTablaCabFuente, kTablaLinFuente,
         "mto_retenido", "num_RUC"},
        {519, "Casilla 519 - Donaciones - Hasta el límite resultante de 10% (cas. 512 + cas. 116)", kTablaCab, "", "mto_total", ""},
        {522, "Casilla 522 - ITF (Impuesto a las Transacciones Financieras) - Ley 28194", kTablaCab, "", "mto_total", ""},
    };
    return casillas;
}

const CasillaRetencion* BuscaCasillaRetencion(int casilla)
{
    // The scan needs no numeric order (359 stands before 350), and the address returned stays
    // valid because the list is static and const.
    for (const CasillaRetencion& c : CasillasRetencion())
        if (c.casilla == casilla)
            return &c;
    return nullptr;
}

QDate FechaSinDonacion()
{
    // A valid date, not a null QDate; Capturas.cpp inserts the same day as '1899-01-01'.
    return QDate(1899, 1, 1);
}
