// Provisional bodies; replaced file by file.
#include "shell/ModGen.h"

// Answers the shell's calls with constants or with the caller's own text, and reads no
// configuration, database or application state. The arguments are mostly unnamed because the
// answers do not depend on them. No call has to come before another, since nothing is kept between
// them.
void LeeConfiguracion() {}
bool AbreBaseDatos() { return false; }
QString MensajeConexion(const db::DbError&) { return {}; }
void CierraBaseDatos() {}
bool EjecutaSQL(const QString&, const QVariantList&, db::DbError*) { return false; }
// The zeros keep the six-character width of a control code, whatever the row holds.
QString NumeroControlRegistro(const db::Recordset&, int) { return QStringLiteral("000000"); }
QString NumeroControlRegistro(const QVariantList&, int) { return QStringLiteral("000000"); }
// The same type the header gives a user without a row of its own.
QString TipoUsuario() { return QStringLiteral("1"); }
QString DescripcionError(int) { return {}; }
QString AsignaArchivoSpool(const QString&, int, const QString&, db::DbError*) { return {}; }
QString TasaPorPeriodo(const QString&) { return QStringLiteral("0"); }
QString UitDelEjercicio() { return {}; }
void CargaParametros() {}
QString DescripcionDocumento(const QString&, int) { return {}; }
// The length the header names for a document type that has no row.
int LongitudDocumento(const QString&) { return 8; }
bool ExisteParametro(const QString&, const QString&) { return false; }
QString LeeParametro(const QString&, const QString&, int, int) { return {}; }
bool ValidaNumeroDocumento(const QString&, const QString&) { return false; }
SentenciaSql SqlContribuyentes(const QString&) { return {}; }
QStringList ItemsComboContribuyentes() { return {}; }
QStringList ItemsComboParametro(const QString&, const QString&, int, int) { return {}; }
QStringList ItemsComboCodigo(const QString&, const QString&, int, int, bool, bool, const std::optional<FiltroFuncion>&) { return {}; }
QStringList ItemsComboTipoDoc(int, bool) { return {}; }
bool CumplePatron(const QString&, const QString&) { return false; }
void MensajeError(const QString&, const QString&) {}
void MensajeInformacion(const QString&, const QString&) {}
QString TextoErrorDatos(int, const QString&) { return {}; }
void ManejaErrorDatos(const db::DbError&, bool&) {}
// The text comes back as it came, commas included, and the argument is not changed.
QString QuitaComas(QString& s) { return s; }
// Takes constant texts and temporaries, which cannot bind to the overload with a plain reference.
QString QuitaComas(const QString& s) { return s; }
QString FormatoMonto(QString& s) { return s; }
QString FormatoMonto(const QString& s) { return s; }
// Answers true for any text and leaves both references as they were, so iDecimales 0 stays 0.
bool ValidaDigitos(QString&, int, int&, const QString&) { return true; }
bool FechaNoFutura(const QString&, const QDate&) { return true; }
// Adds the step to the caller's counter before making the text: p = 4 with s = 3 leaves p at 7 and
// returns "7". A negative step counts down.
QString Incrementa(int& p, int s) { p += s; return QString::number(p); }
QString DigitoVerificador(QString& s) { return s; }
QString DigitoVerificador(const QString& s) { return s; }
QString CalculaVerificador(QString&, const QString&) { return {}; }
QString CalculaVerificador(const QString&, const QString&) { return {}; }
bool ValidaVerificador(QString&, const QString&, const QString&) { return false; }
bool ValidaVerificador(const QString&, const QString&, const QString&) { return false; }
bool CopiaDetalleTemporal(const QString&, const QString&, const QString&, int, int, db::DbError*) { return false; }
long CuentaFilas(const QString&, bool) { return 0; }
// The sum is a text, so its zero is "0" and not an empty string.
QString SumaCampo(const QString&, const QString&, const QString&) { return QStringLiteral("0"); }
QString SumaCampoCasilla(const QString&, const QString&, int) { return QStringLiteral("0"); }
void CargaListasCasillas() {}
void IniciaVersion() {}
QString BaseDireccionVersion() { return {}; }
QString DireccionVerificaVersion() { return {}; }
