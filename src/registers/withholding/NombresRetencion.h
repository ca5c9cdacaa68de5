#pragma once

// The names of the withholding register windows' controls, written once: the windows name their widgets
// by them and the window-free models key the state of the controls they drive by them.

#include "shell/EstadoControles.h"

namespace ctl::ret {

inline constexpr Nombre kCboFuente{"cboFuente"};
inline constexpr Nombre kCboTipo{"CboTipo"};
inline constexpr Nombre kCmdDetalle{"cmdDetalle"};
inline constexpr Nombre kCmbRetencion{"CmbRetencion"};
inline constexpr Nombre kCmddetalle_0{"cmddetalle(0)"};
inline constexpr Nombre kCmddetalle_1{"cmddetalle(1)"};
inline constexpr Nombre kCmdDividendos{"CmdDividendos"};
inline constexpr Nombre kCmdITF{"CmdITF"};
inline constexpr Nombre kCmdITF_0{"CmdITF(0)"};
inline constexpr Nombre kCmdITF_1{"CmdITF(1)"};
inline constexpr Nombre kCmdRetenciones_0{"CmdRetenciones(0)"};
inline constexpr Nombre kCmdRetenciones_1{"CmdRetenciones(1)"};
inline constexpr Nombre kFrame1{"Frame1"};
inline constexpr Nombre kFrame2{"Frame2"};
inline constexpr Nombre kFrame6{"Frame6"};
inline constexpr Nombre kFranombres{"Franombres"};
inline constexpr Nombre kFraRazon{"FraRazon"};
inline constexpr Nombre kGrid_Dividendos{"Grid_Dividendos"};
inline constexpr Nombre kGridRet{"gridRet"};
inline constexpr Nombre kLabel1{"Label1"};
inline constexpr Nombre kLabel1_0{"Label1(0)"};
inline constexpr Nombre kLabel1_1{"Label1(1)"};
inline constexpr Nombre kLabel1_14{"Label1(14)"};
inline constexpr Nombre kLabel1_2{"Label1(2)"};
inline constexpr Nombre kLabel1_3{"Label1(3)"};
inline constexpr Nombre kLabel1_4{"Label1(4)"};
inline constexpr Nombre kLabel2{"Label2"};
inline constexpr Nombre kLabel3{"Label3"};
inline constexpr Nombre kLabel{"Label"};
inline constexpr Nombre kLabel_0{"Label(0)"};
inline constexpr Nombre kLabel_1{"Label(1)"};
inline constexpr Nombre kLabel_2{"Label(2)"};
inline constexpr Nombre kLabel_3{"Label(3)"};
inline constexpr Nombre kLabel_4{"Label(4)"};
inline constexpr Nombre kLabel_5{"Label(5)"};
inline constexpr Nombre kLblCtd_ITF{"LblCtd_ITF"};
inline constexpr Nombre kLblCtd_Retenciones{"LblCtd_Retenciones"};
inline constexpr Nombre kLblFec_Donacion{"LblFec_Donacion"};
inline constexpr Nombre kLblFuente{"lblFuente"};
inline constexpr Nombre kLblFuenteRenta{"lblFuenteRenta"};
inline constexpr Nombre kLblNum{"lblNum"};
inline constexpr Nombre kLbIng{"lbIng"}; // caption of the dividends total
inline constexpr Nombre kLblnumcom{"lblnumcom"};
inline constexpr Nombre kLbltip{"lbltip"};
inline constexpr Nombre kLblTotal_ITF{"lblTotal_ITF"};
inline constexpr Nombre kLblTotal_Retencion{"LblTotal_Retencion"};
inline constexpr Nombre kMkePeriodo{"MkePeriodo"};
inline constexpr Nombre kMskFec_donacion{"MskFec_donacion"};
inline constexpr Nombre kMskFec_Retencion{"MskFec_Retencion"};
inline constexpr Nombre kMskFecEmiOri{"mskFecEmiOri"};
inline constexpr Nombre kTxtDescDoc1{"txtDescDoc1"};
inline constexpr Nombre kTxtEntidad{"TxtEntidad"};
inline constexpr Nombre kTxtFuente{"txtFuente"};
inline constexpr Nombre kTxtImporte{"txtImporte"};
inline constexpr Nombre kTxtMontoDistribuido{"TxtMontoDistribuido"};
inline constexpr Nombre kTxtMontoRetenido{"TxtMontoRetenido"};
inline constexpr Nombre kTxtMtoRetenido{"TxtMtoRetenido"};
inline constexpr Nombre kTxtNombre{"txtNombre"};
inline constexpr Nombre kTxtNombre_0{"txtNombre(0)"};
inline constexpr Nombre kTxtNombre_1{"txtNombre(1)"};
inline constexpr Nombre kTxtNombre_2{"txtNombre(2)"};
inline constexpr Nombre kTxtNombre_3{"txtNombre(3)"};
inline constexpr Nombre kTxtNumOri{"txtNumOri"};
inline constexpr Nombre kTxtNumRUC{"TxtNumRUC"};
inline constexpr Nombre kTxtRazon{"TxtRazon"};
inline constexpr Nombre kTxtrucdes{"txtrucdes"};
inline constexpr Nombre kTxtSerOri{"TxtSerOri"};
inline constexpr Nombre kTxtTipo{"txtTipo"};

} // namespace ctl::ret
