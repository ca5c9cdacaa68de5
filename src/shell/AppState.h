#pragma once

// Application state of the main program: what the main window sets before it opens a window and
// what every window reads while it loads. One object, owned by the program (KV744's Main) and
// handed by reference to the shared procedures (ModGen.h), the stores, the rule services and the
// windows; tests make their own.

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/ContextoDeclaracion.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Formulario.h"

#include <QString>
#include <QStringList>

#include <memory>

class ComponenteUtilitario;

// What the windows opened next are for (iOperacion).
enum class Operacion {
    Ninguna = 0,
    Nueva = 1,    // a new declaration
    Modifica = 2, // modify, register the order number, recover
    Elimina = 3,  // delete
};

// The list frmBancos shows (nTipoConsulta).
enum class TipoConsulta {
    Ninguna = 0,
    Profesiones = 1,
    Bancos = 2,
    Uit = 3,
};

// The declaration in hand and the modes the windows opened next are for: what the main window and
// the lists set and the declaration window, the registers, the import and printing read. Procedures
// that only read it take it as const&.
struct DeclaracionEnMano {
    QString sEjercicio = QString::fromLatin1(kEjercicio);
    QString sRucDeclarante;
    QString sRazonSocial;
    int iSemana = 0;
    QString sCorrel; // Correl of a sent version
    QString sNroOrden;
    QString sNroControl;

    Operacion iOperacion = Operacion::Ninguna;
    bool bEnviada = false;         // the declaration to open is a sent one (history tables, read-only)
    bool bListaEnviadas = false;   // lists and print chooser show sent declarations
    bool bRecuperar = false;       // the sent list serves "Recuperar Declaración"
    bool bOrdenModificado = false; // the order number of an open sent declaration was typed
};

class EstadoAplicacion : public DeclaracionEnMano {
public:
    EstadoAplicacion();
    ~EstadoAplicacion();
    EstadoAplicacion(const EstadoAplicacion&) = delete;
    EstadoAplicacion& operator=(const EstadoAplicacion&) = delete;

    // Puts every field back to its start-up value (closes rsContribuyentes and dbBase).
    void Reinicia();

    // The whole mode a command sets before it opens a declaration or a list that opens one: the
    // operation, the sent-declaration mode, the sent lists and the recover flag, with no order
    // number typed yet. No flag is left over from an earlier command.
    void FijaModo(Operacion operacion, bool enviada, bool listaEnviadas, bool recuperar);

    // An opening of the database started ahead, while the main window is built; AbreBaseDatos takes
    // it when it is for the same files (Configuracion.cpp).
    struct AperturaAdelantada;
    std::shared_ptr<AperturaAdelantada> aperturaAdelantada;

    // The database is declared before the recordsets, so that they are destroyed first.
    std::unique_ptr<db::Database> dbBase;            // open from start-up until Salir
    std::unique_ptr<db::Recordset> rsContribuyentes; // snapshot behind the declarant combo while it fills

    // Configuration (KV000.INI, [Options]).
    QString sSysPath; // host folder, with its trailing "/"
    QString sRutaBD;  // DBPath & DBName
    QString sRutaRpt; // "RPT" in sSysPath, joined by one "/" (spool folder, no trailing "/")
    QString sRutaTmp; // "TMP" in sSysPath, joined by one "/" (work folder, no trailing "/")
    QString sSysUser; // the host's current user

    // The declaration in hand and its modes are the DeclaracionEnMano this state is.
    DeclaracionEnMano& declaracion() { return *this; }
    const DeclaracionEnMano& declaracion() const { return *this; }

    // Other modes.
    TipoConsulta nTipoConsulta = TipoConsulta::Ninguna;

    // The declaration window is loading its declaration (its rule services read it).
    bool bCargando = false;

    // Values of the year.
    rt::Decimal dUit;           // tax unit of the exercise year (0 until the parameters are read)
    rt::Decimal dTasaDividendo; // dividend withholding rate (0.041)

    // Module version (parameter 856), used by the version check.
    QString sVersion;      // kVersionPorDefecto by default
    QString sFechaVersion; // kFechaVersionPorDefecto by default

    // Texts shared between windows.
    QString sArchivoReporte; // path of the inconsistency list or spool file being written/shown

    // Box-number lists of the income types (300 positions each; unused positions are "").
    QStringList aCasillasPrimera;
    QStringList aCasillasTrabajo;
    QStringList aCasillasSegunda;

    // The utility component of the program. Never null: a default instance exists from the start.
    std::unique_ptr<ComponenteUtilitario> objUtilitario;
};

// The declaration in hand, its mode, the connection and the folders, as the registers, the import
// and printing take them.
[[nodiscard]] ContextoDeclaracion ContextoDe(const EstadoAplicacion& estado);

// Version of the module when parameter 856 has none.
inline constexpr const char* kVersionPorDefecto = "1.0";
inline constexpr const char* kFechaVersionPorDefecto = "15/01/2010";
