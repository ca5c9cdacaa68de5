#pragma once

// Shared procedures of the main program: configuration and database, record control code, user
// type, message texts, spool allocation, parameter lookups, amount texts and digit checks, check
// digits, work copies of detail tables, counts and sums, box-number lists and the version check.
//
// The procedures that read or change the application state take it as their first argument.
// Every statement binds its values: the procedures that build SQL take `?` placeholders and a list
// of values. Table names are accepted only as plain identifiers (letters, digits, "_").

#include "shell/AppState.h"
#include "shell/ComponenteUtilitario.h"
#include "shell/Lectura.h"

#include "platform/db/DbError.h"
#include "platform/runtime/MessageService.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace db {
class Recordset;
}

// ---------------------------------------------------------------------------------------------
// Configuration file and database connection

// Reads [Options] of KV000.INI through the host configuration (hostcfg::Options): SysPath (made
// the current directory), DBPath & DBName, SysUser; sets sSysPath, sRutaBD, sRutaRpt, sRutaTmp,
// sSysUser.
void LeeConfiguracion(EstadoAplicacion& estado);

// Records SystemDB (only when it changes), then connects through the host configuration
// (hostcfg::Connect: the logon of the installation, the workgroup file, sRutaBD) into dbBase. On failure shows the connection message (title "Error de Conección"; for 3051
// " 3051- Base esta bloqueda") and returns false: the caller then ends the program.
[[nodiscard]] bool AbreBaseDatos(EstadoAplicacion& estado);
// Starts opening the database of the configuration read (LeeConfiguracion) on a second thread, for
// the next AbreBaseDatos to take: the program builds its main window meanwhile. Reports nothing.
void AdelantaAperturaBaseDatos(EstadoAplicacion& estado);
// The text the connection message shows for an error.
[[nodiscard]] QString MensajeConexion(const db::DbError& error);
// Closes rsContribuyentes and dbBase, then tells a stopped checkpoint (AvisaPuntoDeControlDetenido): the close's
// own checkpoint included.
void CierraBaseDatos(EstadoAplicacion& estado);
// A checkpoint of this program that the log's record stopped (db::TakeStoppedCheckpoint): the saves stay in the log,
// and a copy of the database file alone lacks them. Shown once per program, naming the record and what to do; the
// program's start asks for it as soon as one is stopped.
void AvisaPuntoDeControlDetenido();

// Runs one statement on the connection `base` (dbBase) with its values bound to the `?` placeholders. On failure shows
// "Error Número : " n, a line feed and the description (critical icon, title "Error al Ejecutar
// Sentencia SQL") and returns the error; the caller must not go on as after a success.
// A statement that changes no row is no failure.
// The error of a statement asked of a database that is not open.
[[nodiscard]] db::DbError SinConexion();
[[nodiscard]] db::DbError EjecutaSQL(db::Database* base, const QString& sSentencia, const QVariantList& valores = {});

// ---------------------------------------------------------------------------------------------
// Record control code, user type, error texts, spool allocation

// Six-digit control code of the current row (or the row being added or edited) of an open
// recordset: the last three digits of the sum of the numeric values of fields 0..n-1, followed by
// the last three digits of the sum, over fields n up to the second-last, of position × character
// code (Windows-1252) of each field's text. The last field (cNumero) is not read.
[[nodiscard]] QString NumeroControlRegistro(const db::Recordset& rs, int iCampos);
// The same over a row's values in table order, the cNumero slot included as the last value (its
// content is not read), so a saver can compute the code before it inserts the row.
[[nodiscard]] QString NumeroControlRegistro(const QVariantList& valores, int iCampos);

// Tipo of the user's CLAVES row (the INI user, sSysUser); "1" when there is none (an empty Tipo
// also counts as "1"); or the error of the read (no connection is one).
[[nodiscard]] Lectura<QString> TipoUsuario(db::Database* base, const QString& sUsuario);
// DescError of ERROR with CodError = k formatted "0000"; "" when there is none; or the error of the
// read (no connection is one).
[[nodiscard]] Lectura<QString> DescripcionError(db::Database* base, int iNumero);

// Registers a new report in SPOOL and returns its file name ("00000042.PRN"): the one spool
// allocator (RegistraArchivoSpool) on the declaration's connection with its folder sRutaRpt and
// user sSysUser; the file is left empty for the caller. Or the error of the allocation.
[[nodiscard]] Lectura<QString> AsignaArchivoSpool(const ContextoDeclaracion& declaracion, const QString& sCodRep, int iTipDoc,
                                                  const QString& sNumDoc);

// ---------------------------------------------------------------------------------------------
// Parameter table PARAM and lookups. Codes are compared trimmed ("6" finds the stored "6 "). Each
// gives its value or the error of the read (no connection is one): a failed read is no answer.

// The dividend rate of list sNumParm in force for sEjercicio (positions 2-7 of its Funcion, "000.04100"
// gives 0.041), read by LeeTasa; 0 when the list has no row in force.
[[nodiscard]] Lectura<rt::Decimal> TasaPorPeriodo(const EstadoAplicacion& estado, const QString& sNumParm);
// The rule of a stored rate: positions 2-7 of the row's Funcion read as a stored number
// (db::ReadAmount), between 0 and 1. Blank there or no number is 3421; a number outside 0-1 (or
// beyond the range) is 3349; each names the list, the row's Argumento and Funcion.
[[nodiscard]] Lectura<rt::Decimal> LeeTasa(const QString& sNumParm, const QString& sArgumento, const QString& sFuncion);
// The tax unit of sEjercicio (list 404: Funcion of the row in force, "00003650.00"), read by LeeUit.
// A year without a row in force is 3021 naming the list and the year: no built-in value stands in.
[[nodiscard]] Lectura<rt::Decimal> UitDelEjercicio(const EstadoAplicacion& estado);
// The rule of a stored tax unit: a Funcion read as a stored amount (db::ReadAmount) that is at least
// one and below 100,000,000 (the eight whole digits its list keeps). A blank Funcion or one that is
// no number is 3421; one below one (zero and negatives included), wider or beyond the range is 3349;
// each names the list, the row's Argumento and Funcion.
[[nodiscard]] Lectura<rt::Decimal> LeeUit(const QString& sArgumento, const QString& sFuncion);
// dUit = UitDelEjercicio(); on a failed read dUit stays as it was and the error is returned.
[[nodiscard]] db::DbError CargaParametros(EstadoAplicacion& estado);
// Long name (nClase 1) or short name (any other) of a document type of list 044, trimmed.
[[nodiscard]] Lectura<QString> DescripcionDocumento(const EstadoAplicacion& estado, const QString& sTipDoc, int nClase);
// LenDoc of a document type of list 044; 8 when the type has no row.
[[nodiscard]] Lectura<int> LongitudDocumento(const EstadoAplicacion& estado, const QString& sTipDoc);
// True when list sNumParm has a row whose code is the trimmed sArgumento.
[[nodiscard]] Lectura<bool> ExisteParametro(const EstadoAplicacion& estado, const QString& sNumParm, const QString& sArgumento);
// Mid(Funcion, iDesde, iLenFuncion) of the row of list sNumParm whose code equals sArgumento
// (trailing blanks of the stored code ignored); untrimmed; "" when there is no row.
[[nodiscard]] Lectura<QString> LeeParametro(const EstadoAplicacion& estado, const QString& sNumParm, const QString& sArgumento,
                                            int iLenFuncion, int iDesde);
// True when the document number is valid for the type ("06" and "6" address the same type).
[[nodiscard]] Lectura<bool> ValidaNumeroDocumento(const EstadoAplicacion& estado, const QString& sTipDoc, const QString& sNumDoc);

// SQL text with placeholders and its values.
struct SentenciaSql {
    QString sql;
    QVariantList valores;
};
// The declarant list: CONT rows of type 6 (length 11 when list 044 asks for exactly 11), income
// type 2 for form "0744", of sSysUser unless TipoUsuario() is "0", ordered by type and number.
[[nodiscard]] Lectura<SentenciaSql> SqlContribuyentes(const EstadoAplicacion& estado, const QString& sFormulario);

// Extra condition on a character of Funcion for the code-combo fillers: Mid(Funcion, iPosicion,
// Len(sValor)) = sValor.
struct FiltroFuncion {
    int iPosicion = 0;
    QString sValor;
};

// Items of the combo fillers (the widgets in shell_ui add them as they are), or the error of the read.
// Declarants: number (13 characters), the three name parts, 100 blanks, their lengths as 2 digits.
// The third part holds both given names (Nombre_1 and nombre_2, joined by a blank, trimmed).
[[nodiscard]] Lectura<QStringList> ItemsComboContribuyentes(EstadoAplicacion& estado);
// "" first, then code padded to 2, 5 blanks and the description, by description, the row "99" last.
[[nodiscard]] Lectura<QStringList> ItemsComboParametro(const EstadoAplicacion& estado, const QString& sNumParm, const QString& sLike,
                                                       int iLenFuncion, int iDesde);
// Optional 75-blank item, then code padded to 12, 5 blanks and the description; ordered by code
// (bPorDescripcion false) or by description (true). sLike is a pattern of the Like operator
// ("*" any text, "?" one character, "#" one digit).
[[nodiscard]] Lectura<QStringList> ItemsComboCodigo(const EstadoAplicacion& estado, const QString& sNumParm, const QString& sLike,
                                                    int iLenFuncion, int iDesde, bool pbElementoBlanco, bool bPorDescripcion = false,
                                                    const std::optional<FiltroFuncion>& filtro = std::nullopt);
// Optional 75-blank item, then one item per type of list 044 whose flag at pPosicion is "1",
// ordered by positions 56-57: "06", "  -  ", name padded to 60, LenDoc, " ", data kind, " ", length kind.
[[nodiscard]] Lectura<QStringList> ItemsComboTipoDoc(const EstadoAplicacion& estado, int pPosicion, bool pbElementoBlanco);
// Whether a text matches a pattern of the Like operator, letter case ignored.
[[nodiscard]] bool CumplePatron(const QString& sTexto, const QString& sPatron);

// ---------------------------------------------------------------------------------------------
// Message boxes, database-error texts, amount texts and digit checks

void MensajeError(const QString& sMensaje, const QString& sTitulo);
void MensajeInformacion(const QString& sMensaje, const QString& sTitulo);
// The text ManejaErrorDatos shows for an error number (the description is used for other numbers, and alone for a
// hold that cannot be taken, kBloqueoImposible: it says what to mend).
[[nodiscard]] QString TextoErrorDatos(int iNumero, const QString& sDescripcion);
// When the error is set: clears bGrabacion and shows the error's text (IconoErrorDatos, title
// "Mensaje"). Callers pass bGrabando.
void ManejaErrorDatos(const db::DbError& error, bool& bGrabacion);
// The icon of a database error's message (ManejaErrorDatos, MuestraErrorTecnico): the information icon, as
// for an error of the data; the error icon for a database the program can no longer use (3045: its file
// replaced while open, or a side file of its name held by another file), which no retry mends.
[[nodiscard]] rt::MsgIcon IconoErrorDatos(const db::DbError& error);

// Removes the thousands separators of an amount ("1,234.50" gives "1234.50"); a text whose commas are
// not whole thousands groups (rt::CommasAreThousandsSeparators) is no amount and stays as it is. The
// argument is changed and the result returned.
QString QuitaComas(QString& sTexto);
// What QuitaComas returns, worked on a copy: the argument stays as it is.
[[nodiscard]] QString QuitaComasCopia(const QString& sTexto);
// QuitaComas (the argument is changed), then "0.00" when the trimmed text is "", "0" or ".", else the
// text (not trimmed).
QString FormatoMonto(QString& sMonto);
// What FormatoMonto returns, worked on a copy: the argument stays as it is.
[[nodiscard]] QString FormatoMontoCopia(const QString& sMonto);
// Integer and decimal digit limits of an amount; iDecimales 0 becomes 2; an empty amount becomes
// "0.00"; label "NOTAS" with a zero value is false without a message. Message title "Validación".
[[nodiscard]] bool ValidaDigitos(QString& sNumero, int iEnteros, int& iDecimales, const QString& sEtiqueta);
// An amount typed past its box's limit (rt::key::AmountPastLimit), or with more integer digits than
// the box keeps: the message of ValidaDigitos, "Registre como máximo " iEnteros " enteros y "
// iDecimales " decimales", or for whole units (iDecimales 0) "Registre como máximo " iEnteros
// " enteros" (critical icon, title "Validación"); gives 0, the key to keep.
int RehusaDigitosDeMas(int iEnteros, int iDecimales);
// Key filter of an amount box that keeps whole units, at most iEnteros digits: digits and Backspace
// pass; a "." shows "Registre sólo montos enteros" (critical icon, title "Validación") and gives
// rt::key::DecimalMarkRefused once it is answered, so that the box drops it; "," gives
// rt::key::GroupSeparator, and a comma the box finds to be no thousands separator
// (rt::key::DecimalComma) the same message and 0; a digit past the limit (rt::key::AmountPastLimit)
// RehusaDigitosDeMas(iEnteros, 0); any other key gives 0.
int FiltraTeclaMontoEntero(int iTecla, int iEnteros);
// The comma of an amount box that keeps cents: "," gives rt::key::GroupSeparator; a comma the box
// finds to be no thousands separator (rt::key::DecimalComma) shows "Registre los decimales después
// de un punto" (critical icon, title "Validación") and gives 0, as does any other key.
int FiltraComaMontoDecimal(int iTecla);
// True when every comma of the amount typed is a thousands separator: one to three digits before the
// first, exactly three after each, none among the decimals ("1,500.25"); a text without a comma too.
// "1,50" and "2500,50" are not: a box refuses them rather than read them as 150 and 250050.
[[nodiscard]] bool ComasDeMiles(const QString& sMonto);
// True when the date "dd/mm/yyyy" is not after hoy.
[[nodiscard]] bool FechaNoFutura(const QString& sFecha, const QDate& hoy = QDate::currentDate());

// ---------------------------------------------------------------------------------------------
// Check digits and order-number verifier

// The number a check digit is computed on: its first 17 characters, outer blanks removed.
[[nodiscard]] QString NumeroDelDigito(const QString& sNumero);
// NumeroDelDigito(sNumero) followed by its mod-11 check digit; "" when that number is empty.
[[nodiscard]] QString DigitoVerificador(const QString& sNumero);
// The two verifier characters of a control number (read as NumeroDelDigito) and an order number.
[[nodiscard]] QString CalculaVerificador(const QString& sControl, const QString& sOrden);
// True when sVerifica equals CalculaVerificador exactly.
[[nodiscard]] bool ValidaVerificador(const QString& sControl, const QString& sOrden, const QString& sVerifica);

// ---------------------------------------------------------------------------------------------
// Work copies of detail tables: loading, counts and sums

// Row count of a table of the connection `base`, or the error of the count (no connection, a failed
// read; a name that is no identifier ends the program, db::Identifier); the error is shown first:
// "Error : " n " Descripción : " text " " (title "Error").
[[nodiscard]] Lectura<long> CuentaFilas(db::Database* base, const QString& sTabla);
// Exact sum of the amounts of a field (only the rows of the box when it is not blank), as
// db::SumRegisterAmounts reads them: "0" when negative or without amounts; the error of the read otherwise,
// not shown.
[[nodiscard]] Lectura<QString> SumaCampo(db::Database* base, const QString& sTabla, const QString& sCampo, const QString& sCasilla);
// Shows "Error : n Descripción : text " with the icon IconoErrorDatos gives, title "Error".
void MuestraErrorTecnico(const db::DbError& e);
// The value of a read, or `siFalla` after its error is shown (MuestraErrorTecnico): for what may
// stay empty when it cannot be read (the items of a combo).
template <class T>
[[nodiscard]] T ValorOMuestraError(const Lectura<T>& lectura, T siFalla = T{})
{
    if (lectura.ok())
        return *lectura;
    MuestraErrorTecnico(lectura.error());
    return siFalla;
}

// ---------------------------------------------------------------------------------------------
// Box-number lists of the income types

// Fills aCasillasPrimera, aCasillasTrabajo and aCasillasSegunda (300 positions each).
void CargaListasCasillas(EstadoAplicacion& estado);

// ---------------------------------------------------------------------------------------------
// Module version and version check

// sVersion and sFechaVersion from parameter 856 of form "0744" ("1.0" and "15/01/2010" without it).
void IniciaVersion(EstadoAplicacion& estado);
// Scheme and host of the version-check address: the environment variable KV744_VERSION_HOST in a test build
// (platform/runtime/TestHooks.h), else a built-in address.
[[nodiscard]] QString BaseDireccionVersion();
// Base & "/xdv/xdvdown/independientes/independientes.htm?p=0744&v=" & sVersion & "&f=" &
// sFechaVersion as ddmmyyyy & "#p744".
[[nodiscard]] QString DireccionVerificaVersion(const EstadoAplicacion& estado);
