/*
 * Builds and runs the register's SQL and turns stored values into shown text and back. Table and
 * field names pass through db::Identifier, while values travel as parameters, so the value list
 * must follow the order of the question marks. The reads hand their error back to the caller;
 * GrabaFila instead reports its own outcome to the user and returns only the kind of result.
 */
#include "registers/withholding/SentenciasRegistro.h"

#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"

#include "platform/db/Amounts.h"
#include "platform/db/Database.h"
#include "platform/db/Identifier.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"

// One shared instance, built at the first call.
const ComponenteUtilitario& util()
{
    static const ComponenteUtilitario u;
    return u;
}

// Appends to valores without clearing it, so a caller can put earlier parameters in first. Two
// conditions A and B give " WHERE A=? AND B=?"; none gives an empty text, and the statement then
// covers the whole table.
QString ClausulaWhere(const Condiciones& condiciones, QVariantList* valores)
{
    QString w;
    for (const auto& [campo, valor] : condiciones) {
        w += (w.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + db::Identifier(campo) + QStringLiteral("=?");
        valores->append(valor);
    }
    return w;
}

Lectura<long> CuentaFilasDonde(const ContextoRegistro& ctx, const QString& tabla, const Condiciones& condiciones)
{
    QVariantList valores;
    const QString sql = QStringLiteral("SELECT count(*) AS nReg FROM ") + db::Identifier(tabla) + ClausulaWhere(condiciones, &valores);
    const db::Result<QVariant> n = ctx.base().scalar(sql, valores);
    if (!n.ok())
        return n.error();
    const long valor = long(n->toLongLong());
    // A null count converts to 0, and a negative one is returned as 0 too.
    return valor > 0 ? valor : 0L;
}

Lectura<SumaMontos> SumaMontosDonde(const ContextoRegistro& ctx, const QString& tabla, const QString& campo,
                                    const Condiciones& condiciones)
{
    QVariantList valores;
    const QString desde = QStringLiteral(" FROM ") + db::Identifier(tabla) + ClausulaWhere(condiciones, &valores);
    const db::Result<db::AmountTotal> total = db::SumRegisterAmounts(ctx.base(), tabla, campo, desde, valores);
    if (!total.ok())
        return total.error();
    // anyAmount goes along with the sum, so a total of zero can be told from having no amounts.
    return SumaMontos{total->sum, total->anyAmount};
}

// Tells a stored amount that was refused from a statement that failed for another reason.
bool MontoRehusado(const db::DbError& e)
{
    return e.number == db::jet::NumericOverflow || e.number == db::jet::TypeConversion;
}

// Order matters: duplicate test, then the write, then the message. claveNueva serves only the
// test; an edit finds its row by clave, so a changed key reaches the table only if datos carries
// it.
ResultadoGrabacion GrabaFila(const ContextoRegistro& ctx, const FilaRegistro& fila, bool nueva, bool pruebaDuplicado,
                             const QString& titulo, const QString& mensajeDuplicado)
{
    const QString& tabla = db::Identifier(fila.tabla);
    bool grabando = true;
    if (pruebaDuplicado) {
        // A count that failed is no answer to the duplicate test: nothing is written.
        const Lectura<long> n = CuentaFilasDonde(ctx, fila.tabla, fila.claveNueva.isEmpty() ? fila.clave : fila.claveNueva);
        if (!n.ok()) {
            ManejaErrorDatos(n.error(), grabando);
            return ResultadoGrabacion::Fallo;
        }
        if (*n > 0) {
            MensajeError(mensajeDuplicado, titulo);
            return ResultadoGrabacion::Duplicado;
        }
    }
    db::DbError e;
    if (nueva) {
        QStringList campos;
        QVariantList valores;
        // Names and values are added in the same pass, which keeps each value under its own mark.
        for (const Condiciones* parte : {&fila.clave, &fila.soloNueva, &fila.datos})
            for (const auto& [campo, valor] : *parte) {
                campos << db::Identifier(campo);
                valores << valor;
            }
        QStringList marcas;
        for (int i = 0; i < campos.size(); ++i)
            marcas << QStringLiteral("?");
        e = ctx.base().execute(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + campos.join(QLatin1Char(','))
                                   + QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                               valores);
    } else {
        QStringList asignaciones;
        QVariantList valores;
        for (const auto& [campo, valor] : fila.datos) {
            asignaciones << db::Identifier(campo) + QStringLiteral("=?");
            valores << valor;
        }
        // Called after the SET values are in, because the WHERE marks come last in the statement.
        const QString where = ClausulaWhere(fila.clave, &valores);
        e = ctx.base().execute(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + asignaciones.join(QLatin1Char(','))
                                   + where,
                               valores);
        // The row is no longer there: the edit fails as the row deleted by another user.
        if (e.ok() && ctx.base().rowsAffected() == 0)
            e = db::DbError::make(3020);
    }
    if (!e.ok()) {
        ManejaErrorDatos(e, grabando);
        return ResultadoGrabacion::Fallo;
    }
    MensajeInformacion(textos::kGrabada, titulo);
    return ResultadoGrabacion::Grabado;
}

// The typed text becomes an amount first, so the stored form depends on the pattern and not on how
// it was typed.
QString MontoAlmacenado(const QString& texto, const QString& patron)
{
    return rt::Format(ValorMontoTecleado(texto), patron);
}

rt::Decimal ValorMontoTecleado(const QString& texto)
{
    return rt::AmountOf(texto); // a text that is no amount is none
}

QString MontoMostrado(const QString& tabla, const QString& columna, const QVariant& guardado, const QString& mascara,
                      const QVariant& signo)
{
    return MontoLeidoMostrado(db::ReadRegisterAmount(tabla, columna, guardado, signo), guardado, mascara);
}

QString MontoLeidoMostrado(const db::Result<std::optional<rt::Decimal>>& leido, const QVariant& guardado, const QString& mascara)
{
    // A refused amount is shown as stored, only trimmed, so the user sees what is really there.
    if (!leido.ok())
        return rt::Trim(guardado.toString());
    if (!*leido)
        return QString();
    // The sign is dropped: with the mask "#,###,###,##0.00", -1500 shows as "1,500.00".
    return rt::Format((**leido).abs(), mascara);
}

// Turns month-year into year-month: "03/2024" and "032024" both give "202403". The slash moves the
// year by one place, hence the two ways of cutting it.
QString PeriodoAlmacenado(const QString& periodo)
{
    const QString p = rt::Trim(periodo);
    if (p.contains(QLatin1Char('/')))
        return rt::Right(p, 4) + rt::Left(p, 2);
    return rt::Mid(p, 3, 4) + rt::Left(p, 2);
}

QString FechaMostrada(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return rt::Format(v.toDate(), QStringLiteral("dd/mm/yyyy"));
    if (v.typeId() == QMetaType::QDateTime)
        return rt::Format(v.toDateTime().date(), QStringLiteral("dd/mm/yyyy"));
    // Text dates pass unchanged, and a null value gives an empty text.
    return v.toString();
}
