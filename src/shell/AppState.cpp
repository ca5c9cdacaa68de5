#include "shell/AppState.h"

#include "shell/ComponenteUtilitario.h"

// dbBase is defined before the recordsets so that they are destroyed first.
std::unique_ptr<db::Database> dbBase;
std::unique_ptr<db::Recordset> rsError;
std::unique_ptr<db::Recordset> rsContribuyentes;

QString sSysPath;
QString sRutaBD;
QString sRutaRpt;
QString sRutaTmp;
QString sSysUser;

QString sEjercicio = QStringLiteral("2012");
QString sRucDeclarante;
QString sRazonSocial;
int iSemana = 0;
QString sCorrel;
QString sNroOrden;
QString sNroControl;

int iOperacion = 0;
bool bEnviada = false;
bool bListaEnviadas = false;
bool bRecuperar = false;
bool bOrdenModificado = false;
QString sModoDetalle;
int nTipoConsulta = 0;
int iTipoReporte = 0;
int nCasillaFiltro = 0;

bool bCargando = false;
bool bNuevoCab = false;
bool bNuevoDet = false;
bool bModificado = false;
bool bGrabando = false;

QString sUit;
rt::Decimal dTasaDividendo;

QString sVersion = QStringLiteral("1.0");
QString sFechaVersion = QStringLiteral("15/01/2010");

QString sMensajeValidacion;
QString sArchivoReporte;
QString sSql;

QStringList aCasillasPrimera;
QStringList aCasillasTrabajo;
QStringList aCasillasSegunda;

std::unique_ptr<ComponenteUtilitario> objUtilitario = std::make_unique<ComponenteUtilitario>();

void ReiniciaEstado()
{
    rsContribuyentes.reset();
    rsError.reset();
    dbBase.reset();

    sSysPath.clear();
    sRutaBD.clear();
    sRutaRpt.clear();
    sRutaTmp.clear();
    sSysUser.clear();

    sEjercicio = QStringLiteral("2012");
    sRucDeclarante.clear();
    sRazonSocial.clear();
    iSemana = 0;
    sCorrel.clear();
    sNroOrden.clear();
    sNroControl.clear();

    iOperacion = 0;
    bEnviada = false;
    bListaEnviadas = false;
    bRecuperar = false;
    bOrdenModificado = false;
    sModoDetalle.clear();
    nTipoConsulta = 0;
    iTipoReporte = 0;
    nCasillaFiltro = 0;

    bCargando = false;
    bNuevoCab = false;
    bNuevoDet = false;
    bModificado = false;
    bGrabando = false;

    sUit.clear();
    dTasaDividendo = rt::Decimal();

    sVersion = QStringLiteral("1.0");
    sFechaVersion = QStringLiteral("15/01/2010");

    sMensajeValidacion.clear();
    sArchivoReporte.clear();
    sSql.clear();

    aCasillasPrimera.clear();
    aCasillasTrabajo.clear();
    aCasillasSegunda.clear();

    objUtilitario = std::make_unique<ComponenteUtilitario>();
}
