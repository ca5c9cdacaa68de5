// Work copies of the detail tables: counts and sums; the box lists of the income types.
#include "shell/ModGen.h"

#include "platform/db/Amounts.h"
#include "platform/db/Database.h"
#include "platform/db/Identifier.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"

namespace {

// The sum of the amounts of a field, exactly; "0" when negative or without amounts.
Lectura<QString> sumaTextos(db::Database* base, const QString& sTabla, const QString& sCampo, const QString& filtro,
                            const QVariantList& valores)
{
    if (!base)
        return db::DbError::make(db::jet::Generic, QStringLiteral("la base de datos no está abierta"));
    // A table name cannot be a bound parameter, so it goes through db::Identifier, while the
    // filter's values travel apart from the SQL text.
    const db::Result<db::AmountTotal> leido =
        db::SumRegisterAmounts(*base, sTabla, sCampo, QStringLiteral(" FROM ") + db::Identifier(sTabla) + filtro, valores);
    if (!leido.ok())
        return leido.error();
    const db::AmountTotal& total = *leido;
    // Having no amounts and having a negative sum both read as "0", so a caller cannot tell them
    // apart; only a failed read is an error.
    if (!total.anyAmount || total.sum.isNegative())
        return QStringLiteral("0");
    return total.sum.toString();
}

} // namespace

void MuestraErrorTecnico(const db::DbError& e)
{
    rt::MsgBox(QStringLiteral("Error : ") + QString::number(e.number) + QStringLiteral(" Descripción : ") + e.description
                   + QLatin1Char(' '),
               rt::MsgButtons::Ok, IconoErrorDatos(e), QStringLiteral("Error"));
}

// Shows a failure to the user and also returns it, so a caller that shows the returned error again
// would repeat the message. SumaCampo below only returns its errors.
Lectura<long> CuentaFilas(db::Database* base, const QString& sTabla)
{
    db::DbError e;
    QVariant n;
    // A missing connection and a failed query both end in e, so the single check below reports
    // either one.
    if (!base)
        e = db::DbError::make(db::jet::Generic, QStringLiteral("la base de datos no está abierta"));
    else if (const db::Result<QVariant> leido = base->scalar(QStringLiteral("Select count(*) As nReg from ") + db::Identifier(sTabla));
             leido.ok())
        n = *leido;
    else
        e = leido.error();
    if (!e.ok()) {
        MuestraErrorTecnico(e);
        return e;
    }
    const long valor = long(n.toLongLong());
    return valor > 0 ? valor : 0L;
}

// A blank sCasilla sums the whole table. Trimming serves only that test: the filter compares
// casilla with the text exactly as received.
Lectura<QString> SumaCampo(db::Database* base, const QString& sTabla, const QString& sCampo, const QString& sCasilla)
{
    if (rt::Trim(sCasilla).isEmpty())
        return sumaTextos(base, sTabla, sCampo, QString(), {});
    return sumaTextos(base, sTabla, sCampo, QStringLiteral(" WHERE casilla = ?"), {sCasilla});
}

// Each list is cleared before it is filled, so calling this again gives the same lists. The order
// inside the braces is the index order, not a numeric one: in the first list index 2 is "501" and
// index 5 is "151".
void CargaListasCasillas(EstadoAplicacion& estado)
{
    auto llena = [](QStringList& lista, std::initializer_list<int> casillas) {
        lista.clear();
        for (int c : casillas)
            lista.append(QString::number(c));
        // Padding makes indexes 0 to 299 valid in the three lists, with an empty text meaning no
        // box. The last list has 17 boxes, so its indexes 17 to 299 are empty.
        while (lista.size() < 300)
            lista.append(QString());
    };
    llena(estado.aCasillasPrimera, {100, 102, 501, 502, 503, 151, 515, 153, 150, 156, 133, 159, 160,
                                    161, 162, 163, 164, 166, 557, 558, 148, 149, 367, 368, 369, 370});
    llena(estado.aCasillasTrabajo, {107, 507, 508, 108, 509, 111, 510, 511, 512, 522, 519, 513, 115,
                                    116, 517, 120, 122, 158, 125, 127, 128, 130, 131, 132, 141, 140,
                                    142, 144, 145, 146, 168, 527, 555, 562, 563, 564, 565, 167});
    llena(estado.aCasillasSegunda, {350, 351, 352, 353, 354, 355, 356, 357, 358, 359, 360, 361, 362, 363, 364, 365, 366});
}
