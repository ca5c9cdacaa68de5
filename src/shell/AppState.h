#pragma once

// Application state of the main program: the module-level variables that the main window sets
// before it opens a window and that every window reads while it loads.

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Decimal.h"

#include <QString>
#include <QStringList>

#include <memory>

class ComponenteUtilitario;

// Database and the records kept open.
extern std::unique_ptr<db::Database> dbBase;           // open from start-up until Salir
extern std::unique_ptr<db::Recordset> rsError;         // host table `error`, kept open; nothing reads it
extern std::unique_ptr<db::Recordset> rsContribuyentes; // snapshot behind the declarant combo while it fills

// Configuration (KV000.INI, [Options]).
extern QString sSysPath;   // host folder, with its trailing "/"
extern QString sRutaBD;    // DBPath & DBName
extern QString sRutaRpt;   // sSysPath & "RPT" (spool folder, no trailing "/")
extern QString sRutaTmp;   // sSysPath & "TMP" (no trailing "/")
extern QString sSysUser;   // the host's current user

// The declaration in hand.
extern QString sEjercicio;      // "2012" from start-up
extern QString sRucDeclarante;
extern QString sRazonSocial;
extern int iSemana;             // 0
extern QString sCorrel;         // Correl of a sent version
extern QString sNroOrden;
extern QString sNroControl;

// Modes.
extern int iOperacion;          // 1 new, 2 modify / register / recover, 3 delete
extern bool bEnviada;           // the declaration to open is a sent one (history tables, read-only)
extern bool bListaEnviadas;     // lists and print chooser show sent declarations
extern bool bRecuperar;         // the sent list serves "Recuperar Declaración"
extern bool bOrdenModificado;   // the order number of an open sent declaration was typed
extern QString sModoDetalle;    // "NUEVO" or "MODIFICA"
extern int nTipoConsulta;       // frmBancos: 1 professions, 2 banks, 3 tax units
extern int iTipoReporte;        // kind of print job (2: the declaration)
extern int nCasillaFiltro;      // optional box filter of the annex sums

// Window flags shared by the registers and the declaration window.
extern bool bCargando;          // the declaration window is loading its declaration
extern bool bNuevoCab;          // payer header window opened for a new payer
extern bool bNuevoDet;          // withholding line window opened for a new line
extern bool bModificado;        // the open entry window's data changed
extern bool bGrabando;          // a detail row is being written or deleted

// Values of the year.
extern QString sUit;            // tax unit of the exercise year as text ("3650")
extern rt::Decimal dTasaDividendo; // dividend withholding rate (0.041)

// Module version (parameter 856), used by the version check.
extern QString sVersion;        // "1.0" by default
extern QString sFechaVersion;   // "15/01/2010" by default

// Texts shared between windows.
extern QString sMensajeValidacion; // the current consistency or identification finding
extern QString sArchivoReporte;    // path of the inconsistency list or spool file being written/shown
extern QString sSql;               // scratch SQL text

// Box-number lists of the income types (300 positions each; unused positions are "").
extern QStringList aCasillasPrimera;
extern QStringList aCasillasTrabajo;
extern QStringList aCasillasSegunda;

// The one utility component of the program. Never null: a default instance exists from the start,
// and Main creates the program's own.
extern std::unique_ptr<ComponenteUtilitario> objUtilitario;

// Fixed values of the program.
inline constexpr const char* kFormulario = "0744";
inline constexpr const char* kEjercicio = "2012";

// Puts every variable above back to its start-up value (closes rsError, rsContribuyentes and
// dbBase). For tests and for a second start in the same process.
void ReiniciaEstado();
