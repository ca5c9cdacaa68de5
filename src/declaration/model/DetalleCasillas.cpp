#include "declaration/model/DetalleCasillas.h"

#include "platform/db/Amounts.h"

namespace casillas {

const QList<DetalleCasilla>& DetallesDeCasillas()
{
    static const QList<DetalleCasilla> detalles = {
        {107, "F0735RETCAB", "Mto_total"},
        {350, "F0741RETCAB", "Mto_total"},
        {108, "F0735RETCAB", "Mto_total"},
        {359, "F0735RETCAB", "Mto_total"},
        {130, "F0735RETCAB", "Mto_total"},
        {131, "F0735RETCAB", "Mto_total"},
        {111, "F0735RETCAB", "Mto_total"},
        {522, "F0735RETCAB", "Mto_total"},
        {519, "F0735RETCAB", "Mto_total"},
        {122, "F0731FEXT", "Mto_Retenido"},
        {386, "F0731NORMAS", "Mto_Retenido"},
        {540, "F0731NORMAS", "Mto_Retenido"},
        {133, "F0731PAGOS", "Mto_Trib"},
        {358, "F0731PAGOS", "Mto_Trib"},
        {128, "F0731PAGOS", "Mto_Trib"},
        {127, "F0731PAGCTA", "Mto_Trib"},
        {355, "F0741RETCAB", "Mto_total"},
        {350, "F0741DETRTA", "Mto_retenido"},
        {355, "F0741DETRTA", "Mto_retenido"},
        {107, "F0731RETDET", "mto_imp_cp"},
        {108, "F0731DETRTA", "Mto_retenido"},
        {111, "F0731DETRTA", "Mto_retenido"},
        {359, "F0731DETRTA", "Mto_retenido"},
        {130, "F0731DETRTA", "Mto_retenido"},
        {131, "F0731DETRTA", "Mto_retenido"},
    };
    return detalles;
}

QString TablaDeTrabajo(const DetalleCasilla& d)
{
    const db::RegisterAmountKind* k = db::FindRegisterAmountColumn(QString::fromLatin1(d.tabla), QString::fromLatin1(d.campo));
    return k ? QString::fromLatin1(k->workTable) : QString();
}

db::Result<QList<RehusadoDeCasilla>> MontosRehusadosDeCasillas(db::Database& base, const FilasDeDetalle& filas)
{
    QList<RehusadoDeCasilla> rehusados;
    for (const DetalleCasilla& d : DetallesDeCasillas()) {
        const auto [desde, valores] = filas(d);
        const db::Result<QList<db::DbError>> leidos =
            db::RefusedRegisterAmounts(base, QString::fromLatin1(d.tabla), QString::fromLatin1(d.campo), desde, valores);
        if (!leidos.ok())
            return leidos.error();
        for (const db::DbError& e : *leidos)
            rehusados << RehusadoDeCasilla{d.casilla, e};
    }
    return rehusados;
}

} // namespace casillas
