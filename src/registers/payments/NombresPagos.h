#pragma once

// The names of the payment register windows' controls, written once: the windows name their widgets
// by them and the window-free models key the state of the controls they drive by them.

#include "shell/EstadoControles.h"

namespace ctl::pag {

inline constexpr Nombre kCboFideicomiso{"cboFideicomiso"};
inline constexpr Nombre kCboFideicomitente{"CboFideicomitente"};
inline constexpr Nombre kCboFiduciario{"cboFiduciario"};
inline constexpr Nombre kCboFormulario{"CboFormulario"};
inline constexpr Nombre kCboNorma{"cboNorma"};
inline constexpr Nombre kCboPais{"cboPais"};
inline constexpr Nombre kCboPatrimonio{"CboPatrimonio"};
inline constexpr Nombre kCboTipo{"CboTipo"};
inline constexpr Nombre kCmddetalle{"cmddetalle"};
inline constexpr Nombre kCmddetalle_0{"cmddetalle(0)"};
inline constexpr Nombre kCmddetalle_1{"cmddetalle(1)"};
inline constexpr Nombre kCmdExtranjero{"CmdExtranjero"};
inline constexpr Nombre kCmdExtranjero_0{"CmdExtranjero(0)"};
inline constexpr Nombre kCmdExtranjero_1{"CmdExtranjero(1)"};
inline constexpr Nombre kCmdFideicomiso{"CmdFideicomiso"};
inline constexpr Nombre kCmdFideicomiso_0{"CmdFideicomiso(0)"};
inline constexpr Nombre kCmdFideicomiso_1{"CmdFideicomiso(1)"};
inline constexpr Nombre kCmdITF{"CmdITF"};
inline constexpr Nombre kCmdITF_0{"CmdITF(0)"};
inline constexpr Nombre kCmdITF_1{"CmdITF(1)"};
inline constexpr Nombre kFrame1{"Frame1"};
inline constexpr Nombre kFrame2{"Frame2"};
inline constexpr Nombre kFrame3{"Frame3"};
inline constexpr Nombre kFrame4{"Frame4"};
inline constexpr Nombre kFrame5{"Frame5"};
inline constexpr Nombre kFrame6{"Frame6"};
inline constexpr Nombre kFrame7{"Frame7"};
inline constexpr Nombre kGrid_ITF{"Grid_ITF"};
inline constexpr Nombre kLabel1{"Label1"};
inline constexpr Nombre kLabel100{"Label100"};
inline constexpr Nombre kLabel12{"Label12"};
inline constexpr Nombre kLabel1_0{"Label1(0)"};
inline constexpr Nombre kLabel1_1{"Label1(1)"};
inline constexpr Nombre kLabel1_2{"Label1(2)"};
inline constexpr Nombre kLabel1_3{"Label1(3)"};
inline constexpr Nombre kLabel1_4{"Label1(4)"};
inline constexpr Nombre kLabel1_5{"Label1(5)"};
inline constexpr Nombre kLabel1_6{"Label1(6)"};
inline constexpr Nombre kLabel2{"Label2"};
inline constexpr Nombre kLabel3{"Label3"};
inline constexpr Nombre kLabel4{"Label4"};
inline constexpr Nombre kLabel5{"Label5"};
inline constexpr Nombre kLabel6{"Label6"};
inline constexpr Nombre kLabel6_3{"Label6(3)"};
inline constexpr Nombre kLabel7{"Label7"};
inline constexpr Nombre kLblDesNorma{"lblDesNorma"};
inline constexpr Nombre kLblFideicomiso{"LblFideicomiso"};
inline constexpr Nombre kLblNumSum{"lblNumSum"};
inline constexpr Nombre kLblPais{"lblPais"};
inline constexpr Nombre kLblPatrimonio{"LblPatrimonio"};
inline constexpr Nombre kLblTotal_trib{"lblTotal_trib"};
inline constexpr Nombre kMkePeriodo{"MkePeriodo"};
inline constexpr Nombre kMskFecPag{"MskFecPag"};
inline constexpr Nombre kTxtAnno{"txtAnno"};
inline constexpr Nombre kTxtArt{"txtArt"};
inline constexpr Nombre kTxtDescDoc{"txtDescDoc"};
inline constexpr Nombre kTxtDescDoc1{"txtDescDoc1"};
inline constexpr Nombre kTxtDesOtros{"txtDesOtros"};
inline constexpr Nombre kTxtFormulario{"TxtFormulario"};
inline constexpr Nombre kTxtMonto{"TxtMonto"};
inline constexpr Nombre kTxtMtoRetenido{"TxtMtoRetenido"};
inline constexpr Nombre kTxtMtoSaldo{"TxtMtoSaldo"};
inline constexpr Nombre kTxtNombre_3{"txtNombre(3)"};
inline constexpr Nombre kTxtNumDoc{"TxtNumDoc"};
inline constexpr Nombre kTxtNumDoc1{"TxtNumDoc1"};
inline constexpr Nombre kTxtnumero{"txtnumero"};
inline constexpr Nombre kTxtNumRUC{"TxtNumRUC"};
inline constexpr Nombre kTxtOrden{"txtOrden"};

} // namespace ctl::pag
