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

void PreparaEstado(EstadoAplicacion& estado)
{
    estado.sEjercicio = QString::fromLatin1(kEjercicio);
    estado.iSemana = 0;
    if (estado.iOperacion == Operacion::Nueva)
        estado.sRucDeclarante.clear();
    estado.dTasaDividendo = rt::Val(TasaPorPeriodo(estado, QStringLiteral("916")));
}

QString ConcluyeApertura(EstadoAplicacion& estado, Frm0728Modelo& m, AlmacenDeclaracion& almacen)
{
    // Typing stops where the stored rows end: the names and the order number.
    for (int n = 811; n <= 890; ++n)
        if (const int largo = almacen.LargoMaximoNombre(n); largo > 0 && m.existe(n))
            m.setMaxLength(n, largo);
    if (const int ancho = almacen.AnchoNumeroOrden(); ancho > 0)
        m.setControlMaxLength(ctl::kTxtOrden, ancho);
    ventana::AjustaGruposPorValores(m, almacen.NumSuministros());
    QString verificador;
    if (estado.bEnviada) {
        ventana::MuestraEnviada(m);
        if (Trim(estado.sNroOrden).size() >= kLargoNumeroOrden)
            verificador = CalculaVerificador(estado.sNroControl, estado.sNroOrden);
    }
    if (estado.iOperacion != Operacion::Nueva) {
        almacen.CargaNombre();
        ventana::CongelaIdentificacion(m, true);
        if (!estado.bEnviada)
            estado.sRazonSocial = Trim(ventana::RazonSocial(m));
    }
    return verificador;
}

} // namespace apertura

namespace listas {

namespace {
QString tabla(const char* nombre)
{
    return QString::fromLatin1(nombre);
}

// Sum of a column as the window shows it: "" for a zero total.
QString total(EstadoAplicacion& estado, const char* t, const char* campo, const QString& formato, const QString& cero)
{
    const QString s = rt::Format(SumaCampo(estado.dbBase.get(), tabla(t), QString::fromLatin1(campo), QString()), formato);
    return s == cero ? QString() : s;
}
} // namespace

int CuentaCondominos(const EstadoAplicacion& estado)
{
    if (!estado.dbBase)
        return 0;
    return int(estado.dbBase->scalar(QStringLiteral("SELECT count(*) AS TotReg FROM ") + tabla(kCondominos)).toLongLong());
}

void BorraCondominos(EstadoAplicacion& estado)
{
    EjecutaSQL(estado.dbBase.get(), QStringLiteral("DELETE FROM ") + tabla(kCondominos));
}

void BorraCondomino(EstadoAplicacion& estado, int tipoDoc, const QString& numero)
{
    EjecutaSQL(estado.dbBase.get(), QStringLiteral("DELETE FROM ") + tabla(kCondominos) + QStringLiteral(" WHERE tip_doc_con=? AND num_RUC=?"),
               {tipoDoc, numero});
}

void BorraAsistente(EstadoAplicacion& estado, const QString& casilla)
{
    EjecutaSQL(estado.dbBase.get(), QStringLiteral("DELETE FROM TMP_F0731NORMAS WHERE CASILLA=?"), {casilla});
}

db::DbError BorraDividendo(EstadoAplicacion& estado, const QVariant& ruc, const QVariant& fecha)
{
    return estado.dbBase->execute(QStringLiteral("DELETE FROM ") + tabla(kDividendos)
                                      + QStringLiteral(" WHERE num_RUC=? AND fec_retenida=?"),
                                  {ruc, fecha});
}

db::DbError BorraFideicomiso(EstadoAplicacion& estado, const ClaveFideicomiso& c)
{
    return estado.dbBase->execute(
        QStringLiteral("DELETE FROM ") + tabla(kFideicomisos)
            + QStringLiteral(" WHERE tip_doc_fiduciario=? AND num_doc_fiduciario=? AND tip_doc_fideicomitente=? AND "
                             "num_doc_fideicomitente=? AND tip_patrimonio=? AND tip_fideicomiso=?"),
        {c.tipDocFiduciario.toLongLong(), c.numDocFiduciario, c.tipDocFideicomitente.toLongLong(),
         c.numDocFideicomitente, c.tipPatrimonio.toLongLong(), c.tipFideicomiso.toLongLong()});
}

TotalesDividendos Dividendos(EstadoAplicacion& estado)
{
    TotalesDividendos t;
    const long n = CuentaFilas(estado.dbBase.get(), tabla(kDividendos), false);
    if (n)
        t.cantidad = QStringLiteral("Cantidad de Retenciones: ") + QString::number(n);
    const QString formato = QStringLiteral("###,###,###,##0");
    t.distribuido = total(estado, kDividendos, "mto_distribuido", formato, QStringLiteral("0"));
    t.retenido = total(estado, kDividendos, "mto_retenido", formato, QStringLiteral("0"));
    return t;
}

TotalesFideicomisos Fideicomisos(EstadoAplicacion& estado)
{
    TotalesFideicomisos t;
    t.filas = QString::number(CuentaFilas(estado.dbBase.get(), tabla(kFideicomisos), false));
    if (t.filas != QLatin1String("0"))
        t.cantidad = QStringLiteral("Cantidad de registros: ") + t.filas;
    t.total = total(estado, kFideicomisos, "mto_saldo", QStringLiteral("###,###,###,##0.#0"), QStringLiteral("0.00"));
    return t;
}

QString CantidadCondominos(EstadoAplicacion& estado)
{
    const long n = CuentaFilas(estado.dbBase.get(), tabla(kCondominos), false);
    return n ? QString::number(n) + QStringLiteral(" Registro(s)") : QString();
}

QString Casilla118(const QString& totalDistribuido)
{
    return totalDistribuido.isEmpty() ? QString() : rt::Format(totalDistribuido, QStringLiteral("##########"));
}

} // namespace listas
