/*
 * Builds the list of declarations offered for printing and turns a chosen one into a registered
 * spool file. The list query is put together from the sent or working choice and the user's type,
 * and DeclaracionDeFila converts one of its rows into the record that EjecutaImpresion takes. The
 * job is rendered into memory first and handed to RegistraArchivoSpool only when complete.
 * EjecutaImpresion does not check the annex options itself, so ValidaOpcionesImpresion has to be
 * called before it.
 */
#include "printing/TrabajoImpresion.h"

#include "printing/ConsultasImpresion.h"
#include "printing/ImpRep.h"
#include "printing/spool/RegistroSpool.h"

#include "platform/db/Database.h"
#include "platform/runtime/Formulario.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"

#include <QBuffer>
#include <QDir>

namespace {

// The SQL text with its bound values, which must stay in the order of the question marks.
struct ConsultaDeclaraciones {
    QString sql;
    QVariantList valores;
};

db::Result<ConsultaDeclaraciones> ConsultaListaImpresion(const EntornoImpresion& entorno)
{
    ConsultaDeclaraciones c;
    const bool enviadas = entorno.bEnviada;
    // PERIODOf puts the month before the year: 202312 becomes 122023.
    c.sql = QStringLiteral("SELECT A.DOC_ID_D, B.NOMBRE, A.PERIODO, mid(A.PERIODO, 5, 2) || mid(A.PERIODO, 1, 4) AS PERIODOf, "
                           "A.FORMULARIO, A.estado, ");
    // The Null columns keep the sent list's names, so DeclaracionDeFila can ask for correl, norden
    // and control in either list.
    c.sql += enviadas ? QStringLiteral("A.fec_env, A.correl, A.norden, A.control, ")
                      : QStringLiteral("NULL AS fec_env, NULL AS correl, NULL AS norden, NULL AS control, ");
    c.sql += QStringLiteral("A.rectifica, A.semana FROM ") + (enviadas ? QStringLiteral("HCAB") : QStringLiteral("CAB"))
             + QStringLiteral(" AS A, CONT AS B WHERE A.DOC_ID_D = B.DOC_ID_D AND A.TIP_DOC_D = 6 AND B.TIP_DOC_D = 6 "
                              "AND A.FORMULARIO = ?");
    c.valores = {QString::fromLatin1(kFormulario)};
    // Without a tipoUsuario function the type counts as "1", which keeps the list limited to the
    // user's own declarants. A failed read of the type ends the query instead of widening the
    // list.
    const db::Result<QString> tipo = entorno.tipoUsuario ? entorno.tipoUsuario() : db::Result<QString>(QStringLiteral("1"));
    if (!tipo.ok())
        return tipo.error();
    if (*tipo != QLatin1String("0")) {
        c.sql += QStringLiteral(" AND B.USUARIO = ?");
        c.valores.append(entorno.sSysUser);
    }
    // Added last because the user condition above still belongs to the WHERE clause.
    c.sql += enviadas ? QStringLiteral(" AND A.estado = 1 ORDER BY A.DOC_ID_D ASC")
                      : QStringLiteral(" ORDER BY A.DOC_ID_D ASC, A.PERIODO DESC");
    return c;
}

} // namespace

db::Result<std::unique_ptr<db::Recordset>> LeeListaImpresion(const EntornoImpresion& entorno)
{
    if (!entorno.db)
        return db::DbError::make(db::jet::Generic, QStringLiteral("La base de datos no está abierta"));
    const db::Result<ConsultaDeclaraciones> c = ConsultaListaImpresion(entorno);
    if (!c.ok())
        return c.error();
    return entorno.db->openRecordset(c->sql, c->valores);
}

DeclaracionImpresa DeclaracionDeFila(const std::function<QVariant(const QString& campo)>& campo)
{
    auto texto = [&](const char* nombre) {
        const QVariant v = campo(QString::fromLatin1(nombre));
        return v.isNull() ? QString() : v.toString();
    };
    DeclaracionImpresa d;
    d.ruc = rt::Trim(texto("DOC_ID_D"));
    d.razonSocial = rt::Trim(texto("NOMBRE"));
    // Formulario, correl, norden and control are kept as stored, blanks included; only the other
    // texts are trimmed.
    d.formulario = texto("FORMULARIO");
    d.periodo = rt::Trim(texto("PERIODO"));
    d.correl = texto("correl");
    d.nroOrden = texto("norden");
    d.nroControl = texto("control");
    d.semana = int(rt::Val(rt::Trim(texto("semana"))).toInt64());
    return d;
}

bool ValidaOpcionesImpresion(const OpcionesImpresion& opciones)
{
    if (opciones.PideAnexos() && !opciones.AlgunAnexo()) {
        rt::MsgBox(QStringLiteral("Debe seleccionar algún anexo"), rt::MsgButtons::Ok, rt::MsgIcon::Critical,
                   QStringLiteral("Error"));
        return false;
    }
    return true;
}

ResultadoImpresion EjecutaImpresion(const EntornoImpresion& entorno, const DeclaracionImpresa& declaracion,
                                    const OpcionesImpresion& opciones)
{
    ResultadoImpresion r;
    if (!entorno.db) {
        MensajeErrorImpresion(3420, QStringLiteral("La base de datos no está abierta"));
        return r;
    }
    // The pages are those of the program's year (its boxes, its tax unit, "Ejercicio Gravable"): a
    // listed declaration of another year is refused, as the declaration lists refuse to open it.
    if (!declaracion.periodo.isEmpty() && declaracion.periodo != entorno.sEjercicio) {
        // An empty period passes the test above. Any other must equal the fiscal period as text,
        // so 202312 against 2023 is refused.
        rt::MsgBox(QStringLiteral("La declaración seleccionada es del periodo %1: solo se pueden imprimir declaraciones "
                                  "del ejercicio %2.")
                       .arg(declaracion.periodo, entorno.sEjercicio),
                   rt::MsgButtons::Ok, rt::MsgIcon::Exclamation, QStringLiteral("Impresión"));
        return r;
    }
    // The whole job is made first, inside one read of the database: a job refused (its size past what the
    // previewer reads, a failed read) leaves no file and no SPOOL row.
    QByteArray contenido;
    try {
        // Lives until the end of the try block, so the read is over before RegistraArchivoSpool
        // begins its own transaction on the same database.
        LecturaUnica lectura(*entorno.db);
        ConsultasImpresion consultas(entorno, declaracion);
        const CasillasImpresion casillas = consultas.CargarCasillas();
        // Tested before the call because the catch below takes only ErrorSpool, and calling an
        // empty function would throw something else.
        if (!entorno.uitDelEjercicio)
            throw ErrorSpool(13, QStringLiteral("No coinciden los tipos (unidad impositiva del ejercicio)"));
        const db::Result<rt::Decimal> uit = entorno.uitDelEjercicio();
        // Must come before *uit is used: a failed result holds no value.
        LanzaSiFalla(uit.error());
        // The buffer writes straight into contenido, declared outside the try so that the bytes
        // outlast it.
        QBuffer salida(&contenido);
        salida.open(QIODevice::WriteOnly);
        ImpRep rep(consultas, casillas, opciones, *uit);
        rep.ImprimeDeclaracion(&salida);
        // Read after ImprimeDeclaracion, once the sheets have been made.
        r.nroHojas = rep.iNroHojas();
    } catch (const ErrorSpool& e) {
        MensajeErrorImpresion(e.numero(), e.texto());
        r.nroHojas = 0;
        return r;
    }

    // Then its file is registered with its contents: both or neither.
    PedidoSpool pedido;
    pedido.carpeta = entorno.sRutaRpt;
    pedido.codRep = QStringLiteral("RP0026");
    pedido.tipDoc = 6;
    pedido.docId = rt::Trim(declaracion.ruc);
    pedido.usuario = entorno.sSysUser;
    // Taken after rendering, so Fecha is the time of registration and not of the job's start.
    pedido.momento = QDateTime::currentDateTime();
    pedido.contenido = contenido;
    const db::Result<QString> registro = RegistraArchivoSpool(*entorno.db, pedido);
    // nroHojas is already set here, so ok, not the sheet count, tells whether a file exists.
    if (!registro.ok()) {
        MensajeErrorImpresion(registro.error().number, registro.error().description);
        return r;
    }
    r.archivo = registro.value();
    r.ruta = QDir(entorno.sRutaRpt).filePath(r.archivo);
    r.ok = true;
    return r;
}
