/*
 * Removes one declaration, working or sent, from every table that stores it. EliminaConfirmada is
 * the interactive path: it takes the hold for a working declaration, asks twice, then calls
 * EliminaDeclaracion, which runs Borra inside one transaction on each name TablasEliminacion
 * gives. The working and history lists both derive from a single static list, so they cannot drift
 * apart. Errors travel up as DbError values, and EliminaConfirmada is the one place here that
 * shows them.
 */
#include "management/EliminaDeclaracion.h"

#include "declaration/store/TablasDeclaracion.h"

#include "shell/AppState.h"
#include "shell/ModGen.h"

#include "platform/runtime/MessageService.h"

#include <utility>

namespace {

// Compared with regard to case, so the spelling must equal the one in TablasConTemporal; otherwise
// the history list would gain a twin for it.
constexpr const char* kImporta = "F0731IMPORTA";

// Decides which deletes are narrowed by SEMANA; the detail tables are deleted by RUC, period and
// form whatever the week.
bool esCabeceraODetalle(const QString& tabla)
{
    const QString t = tabla.toUpper();
    return t == QLatin1String("CAB") || t == QLatin1String("DET") || t == QLatin1String("HCAB")
           || t == QLatin1String("HDET");
}

} // namespace

const QStringList& TodasLasTablasDeclaracion()
{
    // Built once, on the first call, so the reference handed out stays valid for the rest of the
    // program.
    static const QStringList tablas = [] {
        QStringList t = {QStringLiteral("DET"), QStringLiteral("CAB")};
        for (const TablaDetalle& detalle : TablasConTemporal())
            t << QString::fromLatin1(detalle.tabla);
        return t;
    }();
    return tablas;
}

QStringList TablasEliminacion(bool bHisto)
{
    if (!bHisto)
        return TodasLasTablasDeclaracion();
    QStringList h;
    for (const QString& t : TodasLasTablasDeclaracion())
        if (t != QLatin1String(kImporta))
            h << QLatin1Char('H') + t;
    return h;
}

bool EsTablaConHistoria(const QString& tabla, QString* nombre)
{
    for (const QString& t : TodasLasTablasDeclaracion()) {
        // The blanks around `tabla` are dropped before comparing: " cab " gives CAB, while
        // F0731IMPORTA gives false.
        if (t != QLatin1String(kImporta) && t.compare(tabla.trimmed(), Qt::CaseInsensitive) == 0) {
            if (nombre)
                *nombre = t;
            return true;
        }
    }
    return false;
}

db::DbError Borra(db::Database& base, const QString& sTabla, bool bHisto, const ClaveDeclaracion& clave)
{
    // The name is one of the fixed list's, never text from outside.
    QString tabla;
    for (const QString& t : TablasEliminacion(bHisto))
        if (t.compare(sTabla, Qt::CaseInsensitive) == 0)
            tabla = t;
    // The mode must fit the name: "CAB" with bHisto true finds no match, since that list holds
    // HCAB.
    if (tabla.isEmpty())
        return db::DbError::make(db::jet::TableNotFound, sTabla);

    QString sql = QStringLiteral("DELETE FROM ") + tabla
                  + QStringLiteral(" WHERE DOC_ID_D = ? AND PERIODO = ? AND FORMULARIO = ?");
    // Values bind by position, so each condition added below must add its value in the same step.
    // For HCAB the order is RUC, period, form, week, Correl; the document type is a literal and
    // binds nothing.
    QVariantList valores = {clave.ruc, clave.periodo, clave.formulario};
    if (esCabeceraODetalle(tabla)) {
        sql += QStringLiteral(" AND SEMANA = ?");
        valores << clave.semana;
    }
    sql += QStringLiteral(" AND TIP_DOC_D = 6");
    if (bHisto) {
        sql += QStringLiteral(" AND CORREL = ?");
        valores << clave.correl;
    }
    return base.execute(sql, valores);
}

db::DbError TomaDeclaracionTrabajo(const EstadoAplicacion& estado, const QString& ruc, const QString& periodo, int semana,
                                   BloqueoDeclaracion& bloqueo)
{
    // Gathered in a local and moved to the caller only when both weeks are taken, so a failure on
    // the second does not leave the first held.
    BloqueoDeclaracion tomado;
    for (const int s : {kSemanaVentana, semana})
        if (db::DbError e = tomado.Toma(estado.sRutaTmp, ruc, periodo, s); !e.ok())
            return e;
    bloqueo = std::move(tomado);
    return {};
}

Eliminacion EliminaConfirmada(EstadoAplicacion& estado, const ClaveDeclaracion& clave, bool bHisto, const QString& sTitulo)
{
    auto falla = [&](const db::DbError& e) {
        rt::MsgBox(TextoErrorDatos(e.number, e.description), rt::MsgButtons::Ok, rt::MsgIcon::Critical, sTitulo);
    };
    // Held from the questions to the end of the deletion: no window opens it half deleted.
    BloqueoDeclaracion bloqueo;
    if (!bHisto) {
        if (const db::DbError e = TomaDeclaracionTrabajo(estado, clave.ruc, clave.periodo, clave.semana, bloqueo); !e.ok()) {
            falla(e);
            return Eliminacion::Declinada;
        }
    }
    if (rt::MsgBox(QStringLiteral("Se eliminarán todos los registros de la declaración "), rt::MsgButtons::OkCancel,
                   rt::MsgIcon::Exclamation, QStringLiteral("Eliminar Formulario"), 1)
        != rt::MsgAnswer::Ok)
        return Eliminacion::Declinada;
    if (rt::MsgBox(QStringLiteral("¿Confirma que va a eliminar la declaración?"), rt::MsgButtons::YesNo,
                   rt::MsgIcon::Question, sTitulo, 1)
        != rt::MsgAnswer::Yes)
        return Eliminacion::Declinada;
    // Tested before the pointer is dereferenced below; nothing has been deleted at this point.
    if (!estado.dbBase)
        return Eliminacion::Declinada;
    if (const db::DbError e = EliminaDeclaracion(*estado.dbBase, clave, bHisto); !e.ok()) {
        falla(e);
        return Eliminacion::Fallida;
    }
    return Eliminacion::Hecha;
}

db::DbError EliminaDeclaracion(db::Database& base, const ClaveDeclaracion& clave, bool bHisto)
{
    db::Transaction tx(base);
    // Without an open transaction the deletes could not be undone together, so none is run.
    if (!tx.beginError().ok())
        return tx.beginError();
    for (const QString& tabla : TablasEliminacion(bHisto)) {
        db::DbError e = Borra(base, tabla, bHisto, clave);
        if (!e.ok())
            return e; // the transaction rolls back
    }
    return tx.commit();
}
