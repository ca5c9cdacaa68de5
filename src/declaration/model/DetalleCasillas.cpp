/*
 * Ties boxes to the stored columns behind them through a fixed table, and gathers the register
 * amounts that the amount rule refuses. The gathering walks the list of distinct register columns,
 * asks the caller's callback where the rows of that column are kept, splits them by box when the
 * table read has a casilla field, and hands each slice to db::RefusedRegisterAmounts. Both lists
 * are built on first use and shared from then on. The first statement that fails ends the walk,
 * and what was gathered until then is dropped.
 */
#include "declaration/model/DetalleCasillas.h"

#include "platform/db/Amounts.h"
#include "platform/db/Database.h"
#include "platform/db/Identifier.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDefs.h"

#include <optional>

namespace casillas {

const QList<DetalleCasilla>& DetallesDeCasillas()
{
    // A box can have several entries: 350 stands with F0741RETCAB and again with F0741DETRTA. A
    // search by box must therefore go on past its first match.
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

const QList<const db::RegisterAmountKind*>& ColumnasDeRegistros()
{
    static const QList<const db::RegisterAmountKind*> columnas = [] {
        QList<const db::RegisterAmountKind*> r;
        for (const db::RegisterAmountKind& k : db::RegisterAmountKinds()) {
            // The rented-property register (registers/payments/Predios.h) keeps its rows in its work table alone.
            if (qstrcmp(k.table, "F0731PREDIO") == 0)
                continue;
            // Kinds that share a table and column all resolve to the same first entry, and
            // contains() compares addresses, so such a column is listed, and later read, once. The
            // list keeps pointers, so the entries must outlive it.
            const db::RegisterAmountKind* primera = db::FindRegisterAmountColumn(QString::fromLatin1(k.table), QString::fromLatin1(k.column));
            if (primera && !r.contains(primera))
                r << primera;
        }
        return r;
    }();
    return columnas;
}

int CasillaDeRegistro(const db::RegisterAmountKind& columna)
{
    if (qstrcmp(columna.table, "F0724DIVIDEND") == 0)
        return 118;
    if (qstrcmp(columna.table, "F0731FIDEI") == 0)
        return 553;
    return 0;
}

namespace {

// Whether the rows of `tabla` carry their box.
bool ConCasilla(db::Database& base, const QString& tabla)
{
    // Looks at the table really read, which may be a work copy, not at the saved table that names
    // the refusals.
    for (const db::FieldDef& f : base.tableDefs().fields(tabla))
        if (f.name.compare(QLatin1String("casilla"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

db::Result<QList<RehusadoDeRegistro>> MontosRehusadosDeRegistros(db::Database& base, const FilasDeRegistros& filas)
{
    QList<RehusadoDeRegistro> rehusados;
    for (const db::RegisterAmountKind* columna : ColumnasDeRegistros()) {
        const FilasDeRegistro f = filas(*columna);
        const QString tablaGuardada = QString::fromLatin1(columna->table);
        const QString campo = QString::fromLatin1(columna->column);
        const QString desde = QStringLiteral(" FROM ") + db::Identifier(f.tabla);
        // The parentheses keep a condition with an OR in one piece once the box test is joined to
        // it by AND.
        const QString donde = f.condicion.isEmpty() ? QString() : QStringLiteral(" (") + f.condicion + QStringLiteral(")");
        // One read per box of the rows (each refusal named with its row's box), or of the whole register.
        QList<std::optional<QVariant>> cajas{std::nullopt};
        if (ConCasilla(base, f.tabla)) {
            auto rs = base.openRecordset(QStringLiteral("SELECT DISTINCT casilla") + desde + (donde.isEmpty() ? QString() : QStringLiteral(" WHERE") + donde)
                                             + QStringLiteral(" ORDER BY casilla"),
                                         f.valores);
            if (!rs.ok())
                return rs.error();
            // The placeholder for "whole register" goes away here, so a table with a casilla field
            // but no matching rows is not read at all.
            cajas.clear();
            for (; !(*rs)->Eof(); (*rs)->MoveNext())
                cajas << (*rs)->Fields(0);
        }
        for (const std::optional<QVariant>& caja : cajas) {
            QStringList condiciones;
            QVariantList valores = f.valores;
            if (!donde.isEmpty())
                condiciones << donde;
            int casilla = CasillaDeRegistro(*columna);
            if (caja) {
                // A row of no box (Null, blank or no number) is named by its register.
                if (caja->isNull()) {
                    // In SQL "casilla = ?" matches no Null, so these rows need a test of their own
                    // or they would be skipped.
                    condiciones << QStringLiteral(" casilla IS NULL");
                } else {
                    condiciones << QStringLiteral(" casilla = ?");
                    // Placeholders bind by position: the box test comes last in the text, so its
                    // value must follow those of the condition.
                    valores << *caja;
                }
                casilla = caja->toString().trimmed().toInt();
            }
            // With the condition "a = 1 OR b = 2" and a box, this gives " FROM t WHERE (a = 1 OR b
            // = 2) AND casilla = ?". Each piece brings its own leading space.
            const QString fromWhere = desde + (condiciones.isEmpty() ? QString() : QStringLiteral(" WHERE") + condiciones.join(QStringLiteral(" AND")));
            const db::Result<QList<db::DbError>> leidos = db::RefusedRegisterAmounts(base, tablaGuardada, campo, fromWhere, valores);
            if (!leidos.ok())
                return leidos.error();
            for (const db::DbError& e : *leidos)
                rehusados << RehusadoDeRegistro{casilla, columna, f.tabla, e};
        }
    }
    return rehusados;
}

} // namespace casillas
