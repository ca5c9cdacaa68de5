#pragma once

// Transitional, for the declaration window while its files are being reorganised: the application
// state under its old names, as references into the one state object the program runs on, and the
// shared procedures without their state argument. Only code compiled with KV744_ESTADO_TRANSICION
// (the declaration window and its tests) sees these names; they go once the window takes the state
// object like the rest of the program.

#include "shell/AppState.h"

#include <QString>
#include <QVariantList>

class QComboBox;
class QWidget;
struct ServiciosReglas;

// The state object the declaration window reads: the program's (Main runs on it) or a test's.
EstadoAplicacion& EstadoTransicion();

// iOperacion as the window compares and sets it (numbers).
struct OperacionTransicion {
    operator int() const { return int(EstadoTransicion().iOperacion); }
    OperacionTransicion& operator=(int v)
    {
        EstadoTransicion().iOperacion = Operacion(v);
        return *this;
    }
};

inline std::unique_ptr<db::Database>& dbBase = EstadoTransicion().dbBase;
inline QString& sSysPath = EstadoTransicion().sSysPath;
inline QString& sRutaBD = EstadoTransicion().sRutaBD;
inline QString& sEjercicio = EstadoTransicion().sEjercicio;
inline QString& sRucDeclarante = EstadoTransicion().sRucDeclarante;
inline QString& sRazonSocial = EstadoTransicion().sRazonSocial;
inline int& iSemana = EstadoTransicion().iSemana;
inline QString& sCorrel = EstadoTransicion().sCorrel;
inline QString& sNroOrden = EstadoTransicion().sNroOrden;
inline QString& sNroControl = EstadoTransicion().sNroControl;
inline OperacionTransicion iOperacion;
inline bool& bEnviada = EstadoTransicion().bEnviada;
inline bool& bRecuperar = EstadoTransicion().bRecuperar;
inline bool& bOrdenModificado = EstadoTransicion().bOrdenModificado;
inline QString& sModoDetalle = EstadoTransicion().sModoDetalle;
inline bool& bCargando = EstadoTransicion().bCargando;
inline bool& bModificado = EstadoTransicion().bModificado;
inline bool& bGrabando = EstadoTransicion().bGrabando;
inline QString& sUit = EstadoTransicion().sUit;
inline rt::Decimal& dTasaDividendo = EstadoTransicion().dTasaDividendo;
inline QString& sArchivoReporte = EstadoTransicion().sArchivoReporte;
inline std::unique_ptr<ComponenteUtilitario>& objUtilitario = EstadoTransicion().objUtilitario;

void ReiniciaEstado();
void LeeConfiguracion();
bool AbreBaseDatos();
void CierraBaseDatos();
bool EjecutaSQL(const QString& sSentencia, const QVariantList& valores = {}, db::DbError* error = nullptr);
QString TasaPorPeriodo(const QString& sNumParm);
void CargaParametros();
int LongitudDocumento(const QString& sTipDoc);
long CuentaFilas(const QString& sTabla, bool bPorCasilla = false);
QString SumaCampo(const QString& sTabla, const QString& sCampo, const QString& sCasilla);
void CargaListasCasillas();
void LlenaComboTipoDoc(QComboBox* cbo, int pPosicion, bool pbElementoBlanco);
void CargaComboContribuyentes(QComboBox* cbo);
void CargaComboParametro(QComboBox* cbo, const QString& sNumParm, const QString& slike, int iLenFuncion, int iDesde);
ServiciosReglas ServiciosDelEstado();
bool AbreVentana(const QString& sNombre);
