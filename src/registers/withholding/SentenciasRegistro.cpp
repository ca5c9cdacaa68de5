#include "registers/withholding/SentenciasRegistro.h"

#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"

#include "platform/db/Database.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"

namespace {
// Only plain identifiers ever reach the text of a statement; values are bound.
bool esIdentificador(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_'))
            return false;
    return true;
}
} // namespace

const ComponenteUtilitario& util()
{
    static const ComponenteUtilitario u;
    return u;
}

QString ClausulaWhere(const Condiciones& condiciones, QVariantList* valores)
{
    QString w;
    for (const auto& [campo, valor] : condiciones) {
        Q_ASSERT(esIdentificador(campo));
        w += (w.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + campo + QStringLiteral("=?");
        valores->append(valor);
    }
    return w;
}

void MuestraErrorTecnico(const db::DbError& e)
{
    rt::MsgBox(QStringLiteral("Error : ") + QString::number(e.number) + QStringLiteral(" Descripción : ") + e.description
                   + QLatin1Char(' '),
               rt::MsgButtons::Ok, rt::MsgIcon::Information, QStringLiteral("Error"));
}

Lectura<long> CuentaFilasDonde(const ContextoRegistro& ctx, const QString& tabla, const Condiciones& condiciones)
{
    Q_ASSERT(esIdentificador(tabla));
    QVariantList valores;
    const QString sql = QStringLiteral("SELECT count(*) AS nReg FROM ") + tabla + ClausulaWhere(condiciones, &valores);
    db::DbError e;
    const QVariant n = ctx.base().scalar(sql, valores, &e);
    if (!e.ok())
        return e;
    const long valor = long(n.toLongLong());
    return valor > 0 ? valor : 0L;
}

Lectura<SumaMontos> SumaMontosDonde(const ContextoRegistro& ctx, const QString& tabla, const QString& campo,
                                    const Condiciones& condiciones)
{
    Q_ASSERT(esIdentificador(tabla) && esIdentificador(campo));
    QVariantList valores;
    const QString sql = QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + tabla + ClausulaWhere(condiciones, &valores);
    db::DbError e;
    auto rs = ctx.base().openRecordset(sql, valores, db::RecordsetType::Snapshot, &e);
    if (!rs)
        return e.ok() ? db::DbError::make(db::jet::Generic) : e;
    SumaMontos r;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant v = rs->Fields(0);
        if (!rs->lastError().ok())
            return rs->lastError();
        if (v.isNull())
            continue;
        r.hayFilas = true;
        r.suma += v.typeId() == QMetaType::Double ? rt::Decimal::fromDouble(v.toDouble()) : rt::Val(v.toString());
    }
    return r;
}

ResultadoGrabacion GrabaFila(const ContextoRegistro& ctx, const FilaRegistro& fila, bool nueva, bool pruebaDuplicado,
                             const QString& titulo, const QString& mensajeDuplicado)
{
    Q_ASSERT(esIdentificador(fila.tabla));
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
        for (const Condiciones* parte : {&fila.clave, &fila.soloNueva, &fila.datos})
            for (const auto& [campo, valor] : *parte) {
                Q_ASSERT(esIdentificador(campo));
                campos << campo;
                valores << valor;
            }
        QStringList marcas;
        for (int i = 0; i < campos.size(); ++i)
            marcas << QStringLiteral("?");
        e = ctx.base().execute(QStringLiteral("INSERT INTO ") + fila.tabla + QStringLiteral(" (") + campos.join(QLatin1Char(','))
                                   + QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                               valores);
    } else {
        QStringList asignaciones;
        QVariantList valores;
        for (const auto& [campo, valor] : fila.datos) {
            Q_ASSERT(esIdentificador(campo));
            asignaciones << campo + QStringLiteral("=?");
            valores << valor;
        }
        const QString where = ClausulaWhere(fila.clave, &valores);
        e = ctx.base().execute(QStringLiteral("UPDATE ") + fila.tabla + QStringLiteral(" SET ") + asignaciones.join(QLatin1Char(','))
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

QString MontoAlmacenado(const QString& texto, const QString& patron)
{
    return rt::Format(ValorMontoTecleado(texto), patron);
}

rt::Decimal ValorMontoTecleado(const QString& texto)
{
    return rt::Val(QuitaComasCopia(rt::Trim(texto)));
}

QString PeriodoAlmacenado(const QString& periodo)
{
    const QString p = rt::Trim(periodo);
    if (p.contains(QLatin1Char('/')))
        return rt::Right(p, 4) + rt::Left(p, 2);
    return rt::Mid(p, 3, 4) + rt::Left(p, 2);
}

QString PeriodoMostrado(const QString& perTri)
{
    return rt::Mid(perTri, 5, 2) + rt::Mid(perTri, 1, 4);
}

QString FechaMostrada(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return rt::Format(v.toDate(), QStringLiteral("dd/mm/yyyy"));
    if (v.typeId() == QMetaType::QDateTime)
        return rt::Format(v.toDateTime().date(), QStringLiteral("dd/mm/yyyy"));
    return v.toString();
}
