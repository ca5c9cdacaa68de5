#include "shell/AppState.h"

#include "shell/ComponenteUtilitario.h"

EstadoAplicacion::EstadoAplicacion()
{
    Reinicia();
}

EstadoAplicacion::~EstadoAplicacion()
{
    // The recordsets go before the database they read.
    rsContribuyentes.reset();
    rsError.reset();
}

void EstadoAplicacion::FijaModo(Operacion operacion, bool enviada, bool listaEnviadas, bool recuperar)
{
    iOperacion = operacion;
    bEnviada = enviada;
    bListaEnviadas = listaEnviadas;
    bRecuperar = recuperar;
    bOrdenModificado = false;
}

void EstadoAplicacion::Reinicia()
{
    rsContribuyentes.reset();
    rsError.reset();
    dbBase.reset();
    aperturaAdelantada.reset();

    sSysPath.clear();
    sRutaBD.clear();
    sRutaRpt.clear();
    sRutaTmp.clear();
    sSysUser.clear();

    sEjercicio = QString::fromLatin1(kEjercicio);
    sRucDeclarante.clear();
    sRazonSocial.clear();
    iSemana = 0;
    sCorrel.clear();
    sNroOrden.clear();
    sNroControl.clear();

    iOperacion = Operacion::Ninguna;
    bEnviada = false;
    bListaEnviadas = false;
    bRecuperar = false;
    bOrdenModificado = false;
    sModoDetalle.clear();
    nTipoConsulta = TipoConsulta::Ninguna;
    iTipoReporte = TipoReporte::Ninguno;
    nCasillaFiltro = 0;

    bCargando = false;
    bNuevoCab = false;
    bNuevoDet = false;
    bModificado = false;
    bGrabando = false;

    sUit = QString::fromLatin1(kUitPorDefecto);
    dTasaDividendo = rt::Decimal();

    sVersion = QString::fromLatin1(kVersionPorDefecto);
    sFechaVersion = QString::fromLatin1(kFechaVersionPorDefecto);

    sMensajeValidacion.clear();
    sArchivoReporte.clear();
    sSql.clear();

    aCasillasPrimera.clear();
    aCasillasTrabajo.clear();
    aCasillasSegunda.clear();

    objUtilitario = std::make_unique<ComponenteUtilitario>();
}
