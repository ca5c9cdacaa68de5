// Transitional bridge of the declaration window (see EstadoTransicion.h).
#include "shell/EstadoTransicion.h"

#include "shell/ModGen.h"

// The local static is built on first use, so the inline references in the header can bind to it
// during static initialization, whichever source file starts first.
EstadoAplicacion& EstadoTransicion()
{
    static EstadoAplicacion estado;
    return estado;
}

// Resets the object in place; the header's references stay bound to it.
void ReiniciaEstado() { EstadoTransicion().Reinicia(); }
// Passing the state selects the overload that takes it, so these wrappers do not call themselves.
void LeeConfiguracion() { LeeConfiguracion(EstadoTransicion()); }
bool AbreBaseDatos() { return AbreBaseDatos(EstadoTransicion()); }
void CierraBaseDatos() { CierraBaseDatos(EstadoTransicion()); }
bool EjecutaSQL(const QString& sSentencia, const QVariantList& valores, db::DbError* error)
{
    return EjecutaSQL(EstadoTransicion(), sSentencia, valores, error);
}
QString TasaPorPeriodo(const QString& sNumParm) { return TasaPorPeriodo(EstadoTransicion(), sNumParm); }
void CargaParametros() { CargaParametros(EstadoTransicion()); }
int LongitudDocumento(const QString& sTipDoc) { return LongitudDocumento(EstadoTransicion(), sTipDoc); }
long CuentaFilas(const QString& sTabla, bool bPorCasilla) { return CuentaFilas(EstadoTransicion(), sTabla, bPorCasilla); }
QString SumaCampo(const QString& sTabla, const QString& sCampo, const QString& sCasilla)
{
    return SumaCampo(EstadoTransicion(), sTabla, sCampo, sCasilla);
}
void CargaListasCasillas() { CargaListasCasillas(EstadoTransicion()); }
