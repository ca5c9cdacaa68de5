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

void PreparaEstado()
{
    sEjercicio = QString::fromLatin1(kEjercicio);
    iSemana = 0;
    if (iOperacion == 1)
        sRucDeclarante.clear();
    dTasaDividendo = rt::Val(TasaPorPeriodo(QStringLiteral("916")));
}

QString ConcluyeApertura(Frm0728Modelo& m, AlmacenDeclaracion& almacen)
{
    ventana::AjustaGruposPorValores(m, almacen.NumSuministros());
    QString verificador;
    if (bEnviada) {
        ventana::MuestraEnviada(m);
        if (Trim(sNroOrden).size() >= kLargoNumeroOrden)
            verificador = CalculaVerificador(sNroControl, sNroOrden);
    }
    if (iOperacion != 1) {
        almacen.CargaNombre();
        ventana::CongelaIdentificacion(m, true);
        if (!bEnviada)
            sRazonSocial = Trim(ventana::RazonSocial(m));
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
QString total(const char* t, const char* campo, const QString& formato, const QString& cero)
{
    const QString s = rt::Format(SumaCampo(tabla(t), QString::fromLatin1(campo), QString()), formato);
    return s == cero ? QString() : s;
}
} // namespace

int CuentaCondominos()
{
    if (!dbBase)
        return 0;
    return int(dbBase->scalar(QStringLiteral("SELECT count(*) AS TotReg FROM ") + tabla(kCondominos)).toLongLong());
}

void BorraCondominos()
{
    EjecutaSQL(QStringLiteral("DELETE FROM ") + tabla(kCondominos));
}

void BorraCondomino(int tipoDoc, const QString& numero)
{
    EjecutaSQL(QStringLiteral("DELETE FROM ") + tabla(kCondominos) + QStringLiteral(" WHERE tip_doc_con=? AND num_RUC=?"),
               {tipoDoc, numero});
}

void BorraAsistente(const QString& casilla)
{
    EjecutaSQL(QStringLiteral("DELETE FROM TMP_F0731NORMAS WHERE CASILLA=?"), {casilla});
}

db::DbError BorraDividendo(const QVariant& ruc, const QVariant& fecha)
{
    bGrabando = true;
    const db::DbError e = dbBase->execute(QStringLiteral("DELETE FROM ") + tabla(kDividendos)
                                              + QStringLiteral(" WHERE num_RUC=? AND fec_retenida=?"),
                                          {ruc, fecha});
    bGrabando = false;
    return e;
}

db::DbError BorraFideicomiso(const ClaveFideicomiso& c)
{
    bGrabando = true;
    const db::DbError e = dbBase->execute(
        QStringLiteral("DELETE FROM ") + tabla(kFideicomisos)
            + QStringLiteral(" WHERE tip_doc_fiduciario=? AND num_doc_fiduciario=? AND tip_doc_fideicomitente=? AND "
                             "num_doc_fideicomitente=? AND tip_patrimonio=? AND tip_fideicomiso=?"),
        {c.tipDocFiduciario.toLongLong(), c.numDocFiduciario, c.tipDocFideicomitente.toLongLong(),
         c.numDocFideicomitente, c.tipPatrimonio.toLongLong(), c.tipFideicomiso.toLongLong()});
    bGrabando = false;
    return e;
}

TotalesDividendos Dividendos()
{
    TotalesDividendos t;
    const long n = CuentaFilas(tabla(kDividendos), false);
    if (n)
        t.cantidad = QStringLiteral("Cantidad de Retenciones: ") + QString::number(n);
    const QString formato = QStringLiteral("###,###,###,##0");
    t.distribuido = total(kDividendos, "mto_distribuido", formato, QStringLiteral("0"));
    t.retenido = total(kDividendos, "mto_retenido", formato, QStringLiteral("0"));
    return t;
}

TotalesFideicomisos Fideicomisos()
{
    TotalesFideicomisos t;
    t.filas = QString::number(CuentaFilas(tabla(kFideicomisos), false));
    if (t.filas != QLatin1String("0"))
        t.cantidad = QStringLiteral("Cantidad de registros: ") + t.filas;
    t.total = total(kFideicomisos, "mto_saldo", QStringLiteral("###,###,###,##0.#0"), QStringLiteral("0.00"));
    return t;
}

QString CantidadCondominos()
{
    const long n = CuentaFilas(tabla(kCondominos), false);
    return n ? QString::number(n) + QStringLiteral(" Registro(s)") : QString();
}

QString Casilla118(const QString& totalDistribuido)
{
    return totalDistribuido.isEmpty() ? QString() : rt::Format(totalDistribuido, QStringLiteral("##########"));
}

} // namespace listas
