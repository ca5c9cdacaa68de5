/*
 * Brings the shared EstadoAplicacion and the window model into the condition a declaration's
 * window needs, then serves the lists shown on it. PreparaEstado sets the exercise, week and
 * dividend rate; ConcluyeApertura limits, adjusts and freezes controls through the store.
 * CuentaDeclaraciones filters by that same exercise and week, so they must be set first. The
 * listas functions count, sum, delete and open rows of work tables on the state's connection.
 * Failures travel back as a DbError or inside a Lectura, whose value may be read only after ok().
 */
#include "declaration/store/AperturaVentana.h"

#include "declaration/model/ControlesVentana.h"
#include "declaration/model/ReglasVentana.h"
#include "declaration/store/AlmacenDeclaracion.h"

#include "shell/AppState.h"
#include "shell/ModGen.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"

using rt::Trim;

namespace apertura {

db::DbError PreparaEstado(EstadoAplicacion& estado)
{
    estado.sEjercicio = QString::fromLatin1(kEjercicio);
    estado.iSemana = 0;
    // An existing declaration keeps its RUC, which GrabarForm falls back on when the RUC box is
    // blank.
    if (estado.iOperacion == Operacion::Nueva)
        estado.sRucDeclarante.clear();
    const Lectura<rt::Decimal> tasa = TasaPorPeriodo(estado, QStringLiteral("916"));
    if (!tasa.ok())
        return tasa.error();
    // Reached only with a rate read; after a failure the previous rate stays, although exercise
    // and week have already been set.
    estado.dTasaDividendo = *tasa;
    return {};
}

// Returns the check digit to display, or an empty text unless the declaration is sent and its
// order number is long enough. Read failures are shown and do not stop the opening.
QString ConcluyeApertura(EstadoAplicacion& estado, Frm0728Modelo& m, AlmacenDeclaracion& almacen)
{
    // Typing stops where the stored rows end: the names and the order number.
    for (int n = 811; n <= 890; ++n)
        if (const int largo = almacen.LargoMaximoNombre(n); largo > 0 && m.existe(n))
            m.setMaxLength(n, largo);
    // The same width is the upper limit RegistraNumeroOrden accepts; zero or less sets no limit
    // here.
    if (const int ancho = almacen.AnchoNumeroOrden(); ancho > 0)
        m.setControlMaxLength(ctl::kTxtOrden, ancho);
    // A co-owner count that cannot be read (shown) keeps the co-owner question open.
    const Lectura<long> condominos = almacen.NumSuministros();
    if (!condominos.ok())
        MuestraErrorTecnico(condominos.error());
    // The 1 stands in for a failed count, so that a read error is not taken for having no
    // co-owners.
    ventana::AjustaGruposPorValores(m, condominos.ok() ? int(*condominos) : 1);
    QString verificador;
    if (estado.bEnviada) {
        ventana::MuestraEnviada(m);
        if (Trim(estado.sNroOrden).size() >= kLargoNumeroOrden) {
            // The control number is kept as the verifier reads it.
            estado.sNroControl = NumeroDelDigito(estado.sNroControl);
            verificador = CalculaVerificador(estado.sNroControl, estado.sNroOrden);
        }
    }
    if (estado.iOperacion != Operacion::Nueva) {
        // The names that cannot be read (shown) stay as the box rows had them.
        if (const db::DbError e = almacen.CargaNombre(); !e.ok())
            MuestraErrorTecnico(e);
        ventana::CongelaIdentificacion(m, true);
        // Read after CargaNombre, so the name kept in the state follows the names just loaded. A
        // sent declaration keeps the one the state already had.
        if (!estado.bEnviada)
            estado.sRazonSocial = Trim(ventana::RazonSocial(m));
    }
    return verificador;
}

// The document type is not in the condition, so a header stored under another type counts too.
Lectura<long> CuentaDeclaraciones(const EstadoAplicacion& estado, const QString& ruc)
{
    // Returned as an error because a 0 would read as no declaration stored.
    if (!estado.dbBase)
        return db::DbError::make(db::jet::Generic, QStringLiteral("la base de datos no está abierta"));
    const db::Result<QVariant> n = estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM CAB WHERE DOC_ID_D=? AND PERIODO=? "
                                                                        "AND FORMULARIO=? AND SEMANA=?"),
                                                         {ruc, estado.sEjercicio, QString::fromLatin1(kFormulario), estado.iSemana});
    if (!n.ok())
        return n.error();
    return long(n->toLongLong());
}

} // namespace apertura

namespace listas {

namespace {
QString tabla(const char* nombre)
{
    return QString::fromLatin1(nombre);
}

// Sum of a column as the window shows it: "" for a zero total; a failed read is shown.
Lectura<QString> total(EstadoAplicacion& estado, const char* t, const char* campo, const QString& formato, const QString& cero)
{
    const Lectura<QString> suma = Suma_Retencion(estado, tabla(t), QString::fromLatin1(campo));
    if (!suma.ok()) {
        MuestraErrorTecnico(suma.error());
        return suma.error();
    }
    const QString s = rt::Format(*suma, formato);
    // The comparison is made on formatted text, so the zero passed in must be written as its
    // format writes it: "0" for whole amounts, "0.00" for two decimals.
    return s == cero ? QString() : s;
}
// A delete through EjecutaSQL, which shows its failure; the error is given back.
db::DbError borra(EstadoAplicacion& estado, const QString& sql, const QVariantList& valores = {})
{
    return EjecutaSQL(estado.dbBase.get(), sql, valores);
}
} // namespace

Lectura<QString> Suma_Retencion(const EstadoAplicacion& estado, const QString& sTemporal, const QString& sCampoSuma)
{
    return SumaCampo(estado.dbBase.get(), sTemporal, sCampoSuma, QString());
}

Lectura<long> CuentaCondominos(const EstadoAplicacion& estado)
{
    return CuentaFilas(estado.dbBase.get(), tabla(kCondominos));
}

// Without a condition this empties the whole table, whichever declaration its rows came from.
db::DbError BorraCondominos(EstadoAplicacion& estado)
{
    return borra(estado, QStringLiteral("DELETE FROM ") + tabla(kCondominos));
}

db::DbError BorraCondomino(EstadoAplicacion& estado, int tipoDoc, const QString& numero)
{
    return borra(estado, QStringLiteral("DELETE FROM ") + tabla(kCondominos) + QStringLiteral(" WHERE tip_doc_con=? AND num_RUC=?"),
                 {tipoDoc, numero});
}

db::DbError BorraAsistente(EstadoAplicacion& estado, const QString& casilla)
{
    return borra(estado, QStringLiteral("DELETE FROM TMP_F0731NORMAS WHERE CASILLA=?"), {casilla});
}

// Runs on the connection directly, not through borra, so the caller receives the error without
// EjecutaSQL having shown it. The database must be open.
db::DbError BorraDividendo(EstadoAplicacion& estado, const QVariant& ruc, const QVariant& fecha)
{
    return estado.dbBase->execute(QStringLiteral("DELETE FROM ") + tabla(kDividendos)
                                      + QStringLiteral(" WHERE num_RUC=? AND fec_retenida=?"),
                                  {ruc, fecha});
}

// The row is found by all six fields together. Type codes are bound as numbers, so "06" looks for
// 6 and a blank code for 0; document numbers are bound as they come.
db::DbError BorraFideicomiso(EstadoAplicacion& estado, const ClaveFideicomiso& c)
{
    return estado.dbBase->execute(
        QStringLiteral("DELETE FROM ") + tabla(kFideicomisos)
            + QStringLiteral(" WHERE tip_doc_fiduciario=? AND num_doc_fiduciario=? AND tip_doc_fideicomitente=? AND "
                             "num_doc_fideicomitente=? AND tip_patrimonio=? AND tip_fideicomiso=?"),
        {c.tipDocFiduciario.toLongLong(), c.numDocFiduciario, c.tipDocFideicomitente.toLongLong(),
         c.numDocFideicomitente, c.tipPatrimonio.toLongLong(), c.tipFideicomiso.toLongLong()});
}

Lectura<std::unique_ptr<db::Recordset>> LeeLista(EstadoAplicacion& estado, const char* tabla)
{
    if (!estado.dbBase)
        return db::DbError::make(db::jet::Generic, QStringLiteral("la base de datos no está abierta"));
    // The parameter hides the helper of the same name, hence the direct conversion. A table name
    // cannot be a bound value and is joined to the SQL, so it must come from the program's
    // constants.
    const QString nombre = QString::fromLatin1(tabla);
    return estado.dbBase->openRecordset(QStringLiteral(" SELECT * FROM ") + nombre);
}

// Any failed read ends the whole result, so partial totals are never returned. A failed sum has
// already been shown by total.
Lectura<TotalesDividendos> Dividendos(EstadoAplicacion& estado)
{
    const Lectura<long> n = CuentaFilas(estado.dbBase.get(), tabla(kDividendos));
    if (!n.ok())
        return n.error();
    TotalesDividendos t;
    if (*n)
        t.cantidad = QStringLiteral("Cantidad de Retenciones: ") + QString::number(*n);
    const QString formato = QStringLiteral("###,###,###,##0");
    const Lectura<QString> distribuido = total(estado, kDividendos, "mto_distribuido", formato, QStringLiteral("0"));
    if (!distribuido.ok())
        return distribuido.error();
    const Lectura<QString> retenido = total(estado, kDividendos, "mto_retenido", formato, QStringLiteral("0"));
    if (!retenido.ok())
        return retenido.error();
    t.distribuido = *distribuido;
    t.retenido = *retenido;
    return t;
}

Lectura<TotalesFideicomisos> Fideicomisos(EstadoAplicacion& estado)
{
    const Lectura<long> n = CuentaFilas(estado.dbBase.get(), tabla(kFideicomisos));
    if (!n.ok())
        return n.error();
    const Lectura<QString> suma = total(estado, kFideicomisos, "mto_saldo", QStringLiteral("###,###,###,##0.#0"), QStringLiteral("0.00"));
    if (!suma.ok())
        return suma.error();
    TotalesFideicomisos t;
    // Kept as "0" for an empty table, while the caption below stays blank.
    t.filas = QString::number(*n);
    if (*n)
        t.cantidad = QStringLiteral("Cantidad de registros: ") + t.filas;
    t.total = *suma;
    return t;
}

Lectura<QString> CantidadCondominos(EstadoAplicacion& estado)
{
    const Lectura<long> n = CuentaCondominos(estado);
    if (!n.ok())
        return n.error();
    return *n ? QString::number(*n) + QStringLiteral(" Registro(s)") : QString();
}

// The pattern has no group separators, so "1,234,567" becomes "1234567". A zero total arrives from
// Dividendos as an empty text and leaves the box empty.
QString Casilla118(const QString& totalDistribuido)
{
    return totalDistribuido.isEmpty() ? QString() : rt::Format(totalDistribuido, QStringLiteral("##########"));
}

} // namespace listas
