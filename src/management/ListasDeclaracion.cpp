/*
 * Provides the data behind the lists of declarations: their queries, their column layouts and the
 * reading of a chosen row. A query is composed with its bound values through listaDelFormulario,
 * LeeLista copies its result into a FilasLista, and the columns find their values there by field
 * name. Choosing a row writes its fields into the shared EstadoAplicacion, and TomaFilaModFor also
 * returns the key the deletion needs. An error in composing a query is carried inside the Lectura,
 * so the result can go straight to LeeLista, which hands the error back.
 */
#include "management/ListasDeclaracion.h"

#include "shell/AppState.h"

#include "platform/runtime/LongestTexts.h"

namespace {

// Titles are read as UTF-8 because they hold accented letters; field names are plain ASCII.
ColumnaLista columna(const char* campo, const char* titulo, int ancho = 1200)
{
    ColumnaLista c;
    c.campo = QString::fromLatin1(campo);
    c.titulo = QString::fromUtf8(titulo);
    c.anchoTwips = ancho;
    return c;
}

// The sent versions joined to their declarants.
const QString kDesdeEnviadas =
    QStringLiteral(" FROM HCAB AS A, CONT AS B WHERE A.DOC_ID_D=B.DOC_ID_D AND A.TIP_DOC_D=6 AND B.TIP_DOC_D=6");

// A list of the form's declarations: `consulta` (its select and its join) kept to the form and, unless
// the user sees them all, to the INI user's declarants, then `cola` (further conditions, the order).
// The error of reading the user's type when it cannot be read.
Lectura<SentenciaSql> listaDelFormulario(const EstadoAplicacion& estado, const QString& consulta, const QString& cola)
{
    SentenciaSql s;
    // Conditions are appended with AND, so `consulta` must already end inside a WHERE clause and
    // must name the header table A and the taxpayer table B.
    s.sql = consulta + QStringLiteral(" AND A.FORMULARIO = ?");
    s.valores << QString::fromLatin1(kFormulario);
    const Lectura<QString> tipo = TipoUsuario(estado.dbBase.get(), estado.sSysUser);
    if (!tipo.ok())
        return tipo.error();
    // Any type other than "0", an empty one included, is limited to the user's own declarants.
    if (*tipo != QLatin1String("0")) {
        s.sql += QStringLiteral(" AND B.USUARIO = ?");
        s.valores << estado.sSysUser;
    }
    // Comes last because it may carry the ORDER BY, which has to follow every condition. It has no
    // way to bind values, so it must hold literals only.
    s.sql += cola;
    return s;
}

// For values that go to the state as plain text; Null becomes an empty string.
QString recortado(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

// Keeps blanks, for values that must equal what is stored, such as the parts of a key compared
// with = in the deletion.
QString tal_cual(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

QVariant FilasLista::valor(int fila, const QString& campo) const
{
    // A row out of range, such as -1 for no selection, gives a Null value, which the two text
    // helpers above turn into an empty string.
    if (fila < 0 || fila >= filas.size())
        return {};
    for (int i = 0; i < campos.size(); ++i)
        if (campos.at(i).compare(campo, Qt::CaseInsensitive) == 0)
            return filas.at(fila).value(i);
    return {};
}

Lectura<SentenciaSql> SqlListaDeclaraciones(const EstadoAplicacion& estado)
{
    // The shown PERIODO is rearranged: a stored 201205 becomes "05" and "2012", so 052012. The
    // stored form travels beside it as periodo_clave, because the rearranged one would match no
    // row in a deletion.
    if (estado.bListaEnviadas)
        return listaDelFormulario(
            estado,
            QStringLiteral("SELECT A.DOC_ID_D, B.NOMBRE, a.fec_env, mid(A.PERIODO,5,2) || mid(A.PERIODO,1,4) as PERIODO, "
                           "A.FORMULARIO,a.correl,a.norden,a.control,a.estado,a.rectifica,a.semana, A.PERIODO AS periodo_clave")
                + kDesdeEnviadas,
            QStringLiteral(" AND a.estado = 1 ORDER BY A.DOC_ID_D ASC"));
    // This query selects no Correl, order number, control number or sending date; reading them
    // from its rows gives Null. The order uses A.PERIODO, the stored year-then-month form, so
    // newer periods come first for each RUC.
    return listaDelFormulario(
        estado,
        QStringLiteral("SELECT A.DOC_ID_D, B.NOMBRE, mid(A.PERIODO,5,2) || mid(A.PERIODO,1,4) as PERIODO, A.FORMULARIO, a.estado,"
                       "a.semana, A.PERIODO AS periodo_clave FROM CAB AS A, CONT AS B WHERE A.DOC_ID_D=B.DOC_ID_D"),
        QStringLiteral(" ORDER BY A.DOC_ID_D ASC, A.PERIODO DESC, A.FORMULARIO ASC"));
}

QList<ColumnaLista> ColumnasListaDeclaraciones(bool bListaEnviadas)
{
    // Positions must agree with the colModFor indexes, which the settings below use. The field
    // nOrden appears twice on purpose of layout, at NroOrden (5) and at Orden (10).
    QList<ColumnaLista> c = {
        columna("doc_id_d", "Ruc", 1500),
        columna("Nombre", "Razón social", bListaEnviadas ? 2500 : 3300),
        columna("periodo", "Ejercicio", 900),
        columna("formulario", "Formulario", 1000),
        columna("Estado", "Estado", 700),
        columna("nOrden", "Número. Orden"),
        columna("fec_env", "Fecha de Envio"),
        columna("Control", "Número de Control"),
        columna("Correl", "Correlativo", 1000),
        columna("Rectifica", "Rectificatoria", 1100),
        columna("nOrden", "Orden"),
        columna("semana", "Semana", 800),
    };
    // The state's pictures: saved consistent, sent, saved with inconsistencies.
    c[colModFor::Estado].textos = {{QStringLiteral("0"), QStringLiteral("✔")},
                                   {QStringLiteral("1"), QStringLiteral("✉")},
                                   {QStringLiteral("9"), QStringLiteral("⚠")}};
    c[colModFor::FechaEnvio].formato = QStringLiteral("dd/mm/yyyy");
    c[colModFor::Nombre].textoMasLargo = rt::kLongestName;
    c[colModFor::Rectifica].textos = {{QStringLiteral("0"), QStringLiteral("NO")}, {QStringLiteral("1"), QStringLiteral("SI")}};
    c[colModFor::Semana].textos = {{QStringLiteral("0"), QStringLiteral("  ")}};
    if (bListaEnviadas) {
        // The sent query keeps only estado 1, so this column would show the same picture in each
        // row; Orden would repeat NroOrden.
        c[colModFor::Estado].visible = false;
        c[colModFor::Orden].visible = false;
    } else {
        // Hides columns 5 to 10, fields the working query does not select. Ruc to Estado (0 to 4)
        // and Semana (11) remain, six in all.
        for (int i = colModFor::NroOrden; i <= colModFor::Orden; ++i)
            c[i].visible = false;
    }
    return c;
}

Lectura<SentenciaSql> SqlListaEnviadas(const EstadoAplicacion& estado)
{
    // Unlike the sent list of SqlListaDeclaraciones, this one sets no condition on estado. PERIODO
    // stays as stored and the rearranged text is named PERIODOf; periodo_clave is selected as
    // well, so PeriodoFila works on rows of either list. Ordering by Correl within RUC and period
    // keeps the versions of one declaration together.
    return listaDelFormulario(
        estado,
        QStringLiteral("SELECT A.DOC_ID_D, B.NOMBRE, A.PERIODO, A.FORMULARIO, A.NORDEN, A.FEC_ENV, A.CONTROL, A.CORREL, "
                       "A.RECTIFICA,A.SEMANA, mid(A.PERIODO,5,2) || mid(A.PERIODO,1,4) as PERIODOf, A.PERIODO AS periodo_clave")
            + kDesdeEnviadas,
        QStringLiteral(" ORDER BY A.DOC_ID_D ASC, A.PERIODO, A.CORREL"));
}

QList<ColumnaLista> ColumnasListaEnviadas()
{
    // Positions must agree with the colAbrirEnv indexes, which differ from those of colModFor:
    // Semana is 9 here and 11 there.
    QList<ColumnaLista> c = {
        columna("doc_id_d", "RUC", 1500),
        columna("Nombre", "Razón Social", 2500),
        columna("Periodof", "Ejercicio", 900),
        columna("Formulario", "Formulario", 1000),
        columna("norden", "Número Orden"),
        columna("fec_env", "Fecha de Envio"),
        columna("Control", "Número de Control"),
        columna("Correl", "Correlativo", 1000),
        columna("rectifica", "Rectificatoria", 1100),
        columna("Semana", "Semana", 800),
    };
    c[colAbrirEnv::Ejercicio].formato = QStringLiteral("####");
    c[colAbrirEnv::Nombre].textoMasLargo = rt::kLongestName;
    c[colAbrirEnv::FechaEnvio].formato = QStringLiteral("dd/mm/yyyy");
    c[colAbrirEnv::Semana].textos = {{QStringLiteral("0"), QStringLiteral(" ")}};
    return c;
}

QString PeriodoFila(const FilasLista& lista, int fila)
{
    return tal_cual(lista.valor(fila, QStringLiteral("periodo_clave")));
}

Lectura<FilasLista> LeeLista(const EstadoAplicacion& estado, const Lectura<SentenciaSql>& sentencia)
{
    // Tested before the statement's own error, so without a database the result is ObjectInvalid
    // whatever `sentencia` holds.
    if (!estado.dbBase)
        return db::DbError::make(db::jet::ObjectInvalid);
    if (!sentencia.ok())
        return sentencia.error();
    db::Result<std::unique_ptr<db::Recordset>> leidas = estado.dbBase->openRecordset(sentencia->sql, sentencia->valores);
    if (!leidas.ok())
        return leidas.error();
    const std::unique_ptr<db::Recordset> rs = leidas.take();
    FilasLista r;
    // Field names are taken before the rows, so an empty list still knows its columns.
    for (int i = 0; i < rs->FieldCount(); ++i)
        r.campos << rs->FieldName(i);
    // Rows are copied whole, in the order of `campos`, so the result does not depend on the
    // recordset, which is released on return.
    for (; !rs->Eof(); rs->MoveNext()) {
        QVariantList fila;
        for (int i = 0; i < rs->FieldCount(); ++i)
            fila << rs->Fields(i);
        r.filas << fila;
    }
    return r;
}

ClaveDeclaracion TomaFilaModFor(EstadoAplicacion& estado, const FilasLista& lista, int fila)
{
    estado.sRucDeclarante = recortado(lista.valor(fila, QStringLiteral("doc_id_d")));
    estado.sRazonSocial = recortado(lista.valor(fila, QStringLiteral("Nombre")));
    estado.sCorrel = recortado(lista.valor(fila, QStringLiteral("Correl")));
    // A Null, empty or non-numeric week becomes 0, and the key below takes this same number.
    estado.iSemana = recortado(lista.valor(fila, QStringLiteral("semana"))).toInt();
    estado.sEjercicio = QString::fromLatin1(kEjercicio);

    // The key reads RUC, form and period again untrimmed rather than from the state, since the
    // deletion compares them with the stored values. On a working row Correl is empty, which does
    // no harm because Borra binds it for history tables only.
    ClaveDeclaracion clave;
    clave.ruc = tal_cual(lista.valor(fila, QStringLiteral("doc_id_d")));
    clave.formulario = tal_cual(lista.valor(fila, QStringLiteral("formulario")));
    clave.periodo = PeriodoFila(lista, fila);
    clave.semana = estado.iSemana;
    clave.correl = estado.sCorrel;
    return clave;
}

// Correl is kept as stored here, whereas TomaFilaModFor trims it. No key is returned, and iSemana
// keeps its earlier value.
void TomaFilaAbrirEnv(EstadoAplicacion& estado, const FilasLista& lista, int fila)
{
    estado.bOrdenModificado = false;
    estado.sRucDeclarante = recortado(lista.valor(fila, QStringLiteral("doc_id_d")));
    estado.sEjercicio = QString::fromLatin1(kEjercicio);
    estado.sRazonSocial = recortado(lista.valor(fila, QStringLiteral("Nombre")));
    estado.sCorrel = tal_cual(lista.valor(fila, QStringLiteral("Correl")));
    estado.sNroControl = tal_cual(lista.valor(fila, QStringLiteral("Control")));
    estado.sNroOrden = tal_cual(lista.valor(fila, QStringLiteral("norden")));
}
