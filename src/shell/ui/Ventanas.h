#pragma once

// The windows the main window opens, by name. Each window's library has a function that registers
// a factory per window, which closes any earlier instance and shows a fresh one modally (the window
// reads the application state it is handed in its load); KV744's main calls them all
// (RegistraVentanasPrograma) before the main window opens, and the main window's commands set the
// state and call AbreVentana.
//
//   void RegistraFrm0728()
//   {
//       RegistraVentana(kVentanaDeclaracion, [](EstadoAplicacion& estado) { Frm0728::Abrir(estado, VentanaPrincipal()); });
//   }

#include "shell/Ayudas.h"

#include "platform/runtime/Formulario.h"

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

// Registers (or replaces) the factory of a window. Returns true.
bool RegistraVentana(const QString& sNombre, const std::function<void(EstadoAplicacion&)>& abrir);
// The same for a window that reads no application state.
bool RegistraVentana(const QString& sNombre, std::function<void()> abrir);
// Removes a factory (tests).
void QuitaVentana(const QString& sNombre);
[[nodiscard]] bool VentanaRegistrada(const QString& sNombre);
[[nodiscard]] QStringList VentanasRegistradas();
// Runs the factory of the window on the state; false (and nothing happens) when none is registered.
[[nodiscard]] bool AbreVentana(const QString& sNombre, EstadoAplicacion& estado);
// Tells the user that the window a command opens is not part of this version yet (the commands
// whose window is not registered say so rather than do nothing).
void AvisaVentanaNoDisponible();
inline constexpr const char* kMensajeVentanaNoDisponible = "Esta opción todavía no está disponible en esta versión del programa.";
inline constexpr const char* kTituloVentanaNoDisponible = "Opción no disponible";

// The main window, parent of every modal dialog (nullptr before it is shown).
QWidget* VentanaPrincipal();
void FijaVentanaPrincipal(QWidget* ventana);
