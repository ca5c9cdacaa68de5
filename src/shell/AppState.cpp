/*
 * Holds the start-up, reset and mode logic of the program's shared state and copies out the part
 * that registers, import and printing need. Construction and reset take the same path through
 * Reinicia.
 */
#include "shell/AppState.h"

#include "shell/ComponenteUtilitario.h"

EstadoAplicacion::EstadoAplicacion()
{
    Reinicia();
}

// Defined here because deleting objUtilitario needs the complete type of ComponenteUtilitario.
EstadoAplicacion::~EstadoAplicacion()
{
    // The recordsets go before the database they read.
    rsContribuyentes.reset();
}

void EstadoAplicacion::FijaModo(Operacion operacion, bool enviada, bool listaEnviadas, bool recuperar)
{
    iOperacion = operacion;
    bEnviada = enviada;
    bListaEnviadas = listaEnviadas;
    bRecuperar = recuperar;
    bOrdenModificado = false;
}

ContextoDeclaracion ContextoDe(const EstadoAplicacion& estado)
{
    ContextoDeclaracion c;
    // The pointer is borrowed: it is null when no database is open and must not be used after
    // Reinicia.
    c.db = estado.dbBase.get();
    c.sRucDeclarante = estado.sRucDeclarante;
    c.sEjercicio = estado.sEjercicio;
    c.bEnviada = estado.bEnviada;
    c.sRutaRpt = estado.sRutaRpt;
    c.sSysUser = estado.sSysUser;
    return c;
}

void EstadoAplicacion::Reinicia()
{
    rsContribuyentes.reset();
    dbBase.reset();
    aperturaAdelantada.reset();

    sSysPath.clear();
    sRutaBD.clear();
    sRutaRpt.clear();
    sRutaTmp.clear();
    sSysUser.clear();

    // Assigning a fresh object restores the defaults written in the struct, so a field added there
    // needs no line here.
    declaracion() = DeclaracionEnMano();

    nTipoConsulta = TipoConsulta::Ninguna;

    bCargando = false;

    dUit = rt::Decimal();
    dTasaDividendo = rt::Decimal();

    sVersion = QString::fromLatin1(kVersionPorDefecto);
    sFechaVersion = QString::fromLatin1(kFechaVersionPorDefecto);

    sArchivoReporte.clear();

    aCasillasPrimera.clear();
    aCasillasTrabajo.clear();
    aCasillasSegunda.clear();

    objUtilitario = std::make_unique<ComponenteUtilitario>();
}
