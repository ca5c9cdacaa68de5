#include "management/ModRecuperar.h"

#include "management/EliminaDeclaracion.h"

#include "shell/AppState.h"
#include "shell/ModGen.h"

#include "platform/db/Identifier.h"
#include "platform/runtime/MessageService.h"

namespace {

QString comillas(const QString& nombre)
{
    return QLatin1Char('"') + db::Identifier(nombre) + QLatin1Char('"');
}

// The catalogue's tables of the form, CONTROL aside, as the module spells them; a name that is not
// one of the module's tables with a history twin is refused.
db::DbError tablasCatalogo(db::Database& base, const QString& sFormulario, QStringList* tablas)
{
    db::Result<std::unique_ptr<db::Recordset>> leidas = base.openRecordset(
        QStringLiteral("SELECT tabla_o FROM envio_t WHERE formulario = ? AND ucase(tabla_o) <> 'CONTROL'"
                       " ORDER BY indice, tabla_o"),
        {sFormulario});
    if (!leidas.ok())
        return leidas.error();
    const std::unique_ptr<db::Recordset> rs = leidas.take();
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString listada = rs->Fields(0).toString();
        QString tabla;
        if (!EsTablaConHistoria(listada, &tabla))
            return db::DbError::make(db::jet::TableNotFound,
                                     QStringLiteral("envio_t: \"%1\" no es una tabla del módulo").arg(listada.trimmed()));
        if (!tablas->contains(tabla))
            *tablas << tabla;
    }
    return {};
}

// Replaces the working rows of the key in `tabla` by the rows of its history twin under sCorrel,
// field by field by name: Correl skipped, and in CAB the control number skipped and estado 9.
db::DbError restauraTabla(db::Database& base, const QString& tabla, const QString& sFormulario, const QString& sDocId,
                          const QString& sPeriodo, const QString& sCorrel)
{
    db::TableDefs& defs = base.tableDefs();
    const QString historia = QLatin1Char('H') + tabla;
    if (defs.storedName(tabla).isEmpty())
        return db::DbError::make(db::jet::TableNotFound, tabla);
    if (defs.storedName(historia).isEmpty())
        return db::DbError::make(db::jet::TableNotFound, historia);

    db::DbError e = base.execute(
        QStringLiteral("DELETE FROM ") + tabla
            + QStringLiteral(" WHERE doc_id_d = ? AND tip_doc_d = 6 AND periodo = ? AND formulario = ?"),
        {sDocId, sPeriodo, sFormulario});
    if (!e.ok())
        return e;

    QStringList destino;
    for (const db::FieldDef& f : defs.fields(tabla))
        destino << f.name;
    const bool cabecera = tabla == QLatin1String("CAB");
    QStringList columnas, expresiones;
    QVariantList valores;
    for (const db::FieldDef& f : defs.fields(historia)) {
        const QString nombre = f.name.toUpper();
        if (nombre == QLatin1String("CORREL") || (cabecera && nombre == QLatin1String("CONTROL")))
            continue;
        // A field the working table lacks is not copied.
        QString campo;
        for (const QString& d : destino)
            if (d.compare(f.name, Qt::CaseInsensitive) == 0)
                campo = d;
        // A field of the stored schema whose name could not be written plainly is not copied.
        if (campo.isEmpty() || !db::IsIdentifier(campo) || !db::IsIdentifier(f.name))
            continue;
        columnas << comillas(campo);
        if (cabecera && nombre == QLatin1String("ESTADO")) {
            expresiones << QStringLiteral("?");
            valores << 9;
        } else {
            expresiones << comillas(f.name);
        }
    }
    valores << sDocId << sPeriodo << sFormulario << sCorrel;
    return base.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4"
                                       " WHERE doc_id_d = ? AND tip_doc_d = 6 AND periodo = ? AND formulario = ?"
                                       " AND Correl = ?")
                            .arg(tabla, columnas.join(u','), expresiones.join(u','), historia),
                        valores);
}

} // namespace

db::DbError RecuperaImportado(db::Database& base, const QString& sFormulario, const QString& sDocId,
                              const QString& sPeriodo, const QString& sCorrel)
{
    db::DbError e = base.execute(
        QStringLiteral("DELETE FROM F0731IMPORTA WHERE doc_id_d = ? AND tip_doc_d = 6 AND periodo = ? AND formulario = ?"),
        {sDocId, sPeriodo, sFormulario});
    if (!e.ok())
        return e;
    const db::Result<QVariant> valor = base.scalar(
        QStringLiteral("SELECT I_VALOR FROM HDET WHERE DOC_ID_D = ? AND TIP_DOC_D = 6 AND PERIODO = ? AND FORMULARIO = ?"
                       " AND CASILLA = '554' AND CORREL = ?"),
        {sDocId.trimmed(), sPeriodo, sFormulario, sCorrel});
    if (!valor.ok())
        return valor.error();
    if (valor->isNull() || valor->toString() != QLatin1String("1"))
        return {};
    return base.execute(QStringLiteral("INSERT INTO F0731IMPORTA VALUES (6, ?, ?, ?)"), {sDocId, sPeriodo, sFormulario});
}

db::Result<Recuperacion> RecuperaDeclaracion(EstadoAplicacion& estado, const QString& sFormulario, const QString& sDocId,
                                             const QString& sPeriodo, const QString& sCorrel)
{
    if (!estado.dbBase)
        return db::DbError::make(db::jet::ObjectInvalid);
    db::Database& base = *estado.dbBase;
    const QString ruc = sDocId.trimmed();
    // The working declaration it replaces is held from the question to the commit, as the declaration window
    // holds it: another program holding it refuses the restore before anything is asked or changed, and no
    // window opens it half restored. The restore replaces every week of the period's rows.
    BloqueoDeclaracion bloqueo;
    if (const db::DbError e = TomaDeclaracionTrabajo(estado, ruc, sPeriodo, kSemanaVentana, bloqueo); !e.ok())
        return e;

    const db::Result<QVariant> activa = base.scalar(
        QStringLiteral("SELECT COUNT(*) FROM CAB WHERE DOC_ID_D = ? AND TIP_DOC_D = 6 AND PERIODO = ? AND FORMULARIO = ?"),
        {ruc, sPeriodo, sFormulario});
    if (!activa.ok())
        return activa.error();
    if (activa->toInt() > 0
        && rt::MsgBox(QStringLiteral("Periodo destino ya tiene una declaración activa. ¿Desea sobreescribirla?"),
                      rt::MsgButtons::YesNo, rt::MsgIcon::Question, QStringLiteral("Recuperar"))
               != rt::MsgAnswer::Yes)
        return Recuperacion::Rechazada;

    db::Transaction tx(base);
    if (!tx.beginError().ok())
        return tx.beginError();
    QStringList tablas;
    db::DbError e = tablasCatalogo(base, sFormulario, &tablas);
    for (int i = 0; e.ok() && i < tablas.size(); ++i)
        e = restauraTabla(base, tablas.at(i), sFormulario, ruc, sPeriodo, sCorrel);
    if (e.ok())
        e = RecuperaImportado(base, sFormulario, ruc, sPeriodo, sCorrel);
    if (e.ok())
        e = tx.commit();
    if (!e.ok())
        return e;
    return Recuperacion::Hecha;
}

void MuestraResultadoRecuperacion(const db::Result<Recuperacion>& r, const QString& sTitulo)
{
    const bool hecha = r.ok() && *r == Recuperacion::Hecha;
    QString texto = QString::fromUtf8(hecha ? kRecuperado : kNoRecuperado);
    if (!r.ok())
        texto += QLatin1Char('\n') + TextoErrorDatos(r.error().number, r.error().description);
    rt::MsgBox(texto, rt::MsgButtons::Ok, rt::MsgIcon::Exclamation, sTitulo);
}
