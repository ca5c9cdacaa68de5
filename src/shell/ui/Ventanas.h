#pragma once

// The windows the main window opens, by name. Each window's library registers a factory that
// closes any earlier instance and shows a fresh one modally (the window reads the application
// state it is handed in its load); the main window's commands set the state and call AbreVentana.
//
//   KV_REGISTRA_VENTANA("Frm0728", [](EstadoAplicacion& estado) { Frm0728 w(estado, VentanaPrincipal()); w.exec(); });
//
// A library that registers windows this way must be linked whole into KV744: append its target
// to the global property KV744_WINDOW_LIBRARIES in its CMakeLists.txt
// (set_property(GLOBAL APPEND PROPERTY KV744_WINDOW_LIBRARIES my_target)).

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class EstadoAplicacion;

// Window names used by the main window's commands.
inline constexpr const char* kVentanaDeclaracion = "Frm0728";
inline constexpr const char* kVentanaListaDeclaraciones = "frmModFor";
inline constexpr const char* kVentanaListaEnviadas = "frmAbrirEnv";
inline constexpr const char* kVentanaImprimir = "frmImprimir";
inline constexpr const char* kVentanaBancos = "frmBancos";
inline constexpr const char* kVentanaAcercade = "frmAcercade";

// Help topics (F1) of the module's windows, tabs and dialogs.
namespace ayudas {
inline constexpr int kPrincipal = 1039;
// The lists of declarations: working ones (print) and sent ones (print, modify, delete).
inline constexpr int kListaDeclaraciones = 1040;
inline constexpr int kListaEnviadas = 1041;
// Tabs of the declaration window.
inline constexpr int kIdentificacion = 1049;
inline constexpr int kPrimera = 1066;
inline constexpr int kSegunda = 1090;
inline constexpr int kTrabajo = 1065;
inline constexpr int kDeuda = 1042;
inline constexpr int kComplementaria = 1050;
// Tabs of the complementary information.
inline constexpr int kDatos = 1068;
inline constexpr int kOtrosIngresos = 1059;
inline constexpr int kAlquileres = 1007;
inline constexpr int kFideicomiso = 1053;
inline constexpr int kDividendos = 1045;
// Dialogs: the previous-year balance and the imputed rent share their tab's topic.
inline constexpr int kEjercicioAnterior = kDeuda;
inline constexpr int kFicta = kPrimera;
// The entry windows of the payment, credit and other-line registers.
inline constexpr int kDetalleRegistro = 1064;
} // namespace ayudas

// Colours of the program's own pictures (0xRRGGBB).
inline constexpr unsigned kColorFondoOscuro = 0x1f4e79;
inline constexpr unsigned kColorFondoClaro = 0xd6e4f0;

// Registers (or replaces) the factory of a window. Returns true, for use in static initialisers.
bool RegistraVentana(const QString& sNombre, const std::function<void(EstadoAplicacion&)>& abrir);
// The same for a window that reads no application state.
bool RegistraVentana(const QString& sNombre, std::function<void()> abrir);
// Removes a factory (tests).
void QuitaVentana(const QString& sNombre);
bool VentanaRegistrada(const QString& sNombre);
QStringList VentanasRegistradas();
// Runs the factory of the window on the state; false (and nothing happens) when none is registered.
bool AbreVentana(const QString& sNombre, EstadoAplicacion& estado);
// Tells the user that the window a command opens is not part of this version yet (the commands
// whose window is not registered say so rather than do nothing).
void AvisaVentanaNoDisponible();
inline constexpr const char* kMensajeVentanaNoDisponible = "Esta opción todavía no está disponible en esta versión del programa.";
inline constexpr const char* kTituloVentanaNoDisponible = "Opción no disponible";

// The main window, parent of every modal dialog (nullptr before it is shown).
QWidget* VentanaPrincipal();
void FijaVentanaPrincipal(QWidget* ventana);

// When sTecla is "TAB", moves the focus of the active window to the next field as the Tab key does.
void EnterComoTab(const QString& sTecla);

#define KV_CONCAT_INNER(a, b) a##b
#define KV_CONCAT(a, b) KV_CONCAT_INNER(a, b)
#define KV_REGISTRA_VENTANA(nombre, abrir) \
    [[maybe_unused]] static const bool KV_CONCAT(kvVentanaRegistrada_, __LINE__) = RegistraVentana(nombre, abrir)
