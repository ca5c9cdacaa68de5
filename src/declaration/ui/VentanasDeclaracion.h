#pragma once

// Windows of other folders that the declaration window opens by name: the registers behind the
// assisted boxes, the entry windows of its three lists, the consistency window and the
// personalised-file import. Each folder registers an opener under the window's name; the
// declaration window looks the name up when it needs the window and, when nothing is registered,
// says that the option is not available yet and leaves its boxes as they are.
//
// An opener shows its window modally over pedido.padre and writes whatever it returns straight
// into the boxes of pedido.ventana (Frm0728::PonTexto raises the box's recalculation).

#include "platform/runtime/Formulario.h"

#include <QString>
#include <QStringList>

#include <functional>

class Frm0728;
class QWidget;

struct PedidoVentana {
    Frm0728* ventana = nullptr;              // the open declaration window
    QWidget* padre = nullptr;                // the window to show over (the declaration window or one of its dialogs)
    QString sCasilla;                        // the box served ("132"), empty when the window takes none
    bool bNuevo = false;                     // frmCondominio: bNuevoRuc
    ModoEntrada modo = ModoEntrada::Ninguno; // what a list's entry window is opened for
};

using AbridorVentana = std::function<void(const PedidoVentana&)>;

// Names of the windows opened through this registry.
namespace ventanas {
inline constexpr const char* kRet = "frmRet";                 // payers or agents of a box
inline constexpr const char* kAmazonia = "FrmAmazonia";       // box 117
inline constexpr const char* kFext = "frmFext";               // box 122
inline constexpr const char* kPagCta = "frmPagCta";           // box 127
inline constexpr const char* kPagos = "frmPagos";             // boxes 128, 133, 358
inline constexpr const char* kNorma = "frmNorma";             // boxes 132, 157, 386, 540
inline constexpr const char* kRetenciones = "FrmRetenciones"; // dividend entry
inline constexpr const char* kFide731 = "FrmFide731";         // trust entry
inline constexpr const char* kCondominio = "frmCondominio";   // co-owner entry
inline constexpr const char* kConsist = "FrmConsist";         // inconsistency list
inline constexpr const char* kSombra = "frmSombra";           // personalised-file import
// Dialogs of this folder (always available).
inline constexpr const char* kFicta = "frmFicta";
inline constexpr const char* kEjercicioAnt = "frmEjercicioAnt";
inline constexpr const char* kExoneradas = "FrmExoneradas";
inline constexpr const char* kInafectas = "FrmInafectas";
} // namespace ventanas

// Registers (or replaces) the opener of a window; true.
bool RegistraVentanaDeclaracion(const QString& nombre, const AbridorVentana& abrir);
void QuitaVentanaDeclaracion(const QString& nombre);
[[nodiscard]] bool VentanaDeclaracionRegistrada(const QString& nombre);
// The names registered, sorted.
[[nodiscard]] QStringList VentanasDeclaracionRegistradas();
// Runs the opener; false (nothing happens) when none is registered.
bool AbreVentanaDeclaracion(const QString& nombre, const PedidoVentana& pedido);

// The register dispatch of an assisted box: the window it opens and the box text set into the
// window's public box variable (sCasilla, sCasillaEjer) before showing it ("" when nothing is set).
struct DestinoCasilla {
    QString ventana; // "" when the box opens nothing
    QString sCasilla;
};
[[nodiscard]] DestinoCasilla DestinoDeCasilla(int casilla);
