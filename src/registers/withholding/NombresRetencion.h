/*
 * Holds control names as compile-time constants in two layers: the struct builds each from its
 * text, and ctl::ret copies it under the same identifier, the form DescripcionLista takes for its
 * defaults. Since code passes constants and not quoted texts, a misspelled identifier fails to
 * compile. The text itself names the control, so it must agree letter for letter with what the
 * window uses, while the identifier after the k may differ in case. A new name needs a line in
 * both layers.
 */
#pragma once

// The names of the withholding register windows' controls, written once: the windows name their widgets
// by them and the window-free models key the state of the controls they drive by them.

#include "shell/EstadoControles.h"

namespace ctl {

// The names are made here and nowhere else: ctl::Nombre's constructor from a text is open to this
// class alone (shell/EstadoControles.h).
struct NombresRetencion {
    // The identifier has a capital after the k even where the text has none: this one holds
    // "cboFuente", the next "CboTipo". Compare the text, not the identifier, with a widget's name.
    static constexpr Nombre kCboFuente{"cboFuente"};
    static constexpr Nombre kCboTipo{"CboTipo"};
    // Not the base name of the two indexed entries below: this text has a capital D, while
    // "cmddetalle(0)" and "cmddetalle(1)" are written in small letters.
    static constexpr Nombre kCmdDetalle{"cmdDetalle"};
    static constexpr Nombre kCmbRetencion{"CmbRetencion"};
    static constexpr Nombre kCmddetalle_0{"cmddetalle(0)"};
    static constexpr Nombre kCmddetalle_1{"cmddetalle(1)"};
    static constexpr Nombre kCmdDividendos{"CmdDividendos"};
    static constexpr Nombre kCmdITF{"CmdITF"};
    // The index is part of the text, parentheses included. Nothing here derives "CmdITF(0)" from
    // "CmdITF", so each element used as a constant needs its own entry.
    static constexpr Nombre kCmdITF_0{"CmdITF(0)"};
    static constexpr Nombre kCmdITF_1{"CmdITF(1)"};
    static constexpr Nombre kCmdRetenciones_0{"CmdRetenciones(0)"};
    static constexpr Nombre kCmdRetenciones_1{"CmdRetenciones(1)"};
    static constexpr Nombre kFrame1{"Frame1"};
    static constexpr Nombre kFrame2{"Frame2"};
    static constexpr Nombre kFrame6{"Frame6"};
    static constexpr Nombre kFranombres{"Franombres"};
    static constexpr Nombre kFraRazon{"FraRazon"};
    static constexpr Nombre kGrid_Dividendos{"Grid_Dividendos"};
    static constexpr Nombre kGridRet{"gridRet"};
    static constexpr Nombre kLabel1{"Label1"};
    static constexpr Nombre kLabel1_0{"Label1(0)"};
    static constexpr Nombre kLabel1_1{"Label1(1)"};
    // Stands before Label1(2) because the entries follow text order, not number order. The indexes
    // have a gap from 4 to 14, so they cannot be walked as a range.
    static constexpr Nombre kLabel1_14{"Label1(14)"};
    static constexpr Nombre kLabel1_2{"Label1(2)"};
    static constexpr Nombre kLabel1_3{"Label1(3)"};
    static constexpr Nombre kLabel1_4{"Label1(4)"};
    static constexpr Nombre kLabel2{"Label2"};
    static constexpr Nombre kLabel3{"Label3"};
    // A family apart from Label1, easy to mix up: kLabel_1 is "Label(1)", kLabel1 is "Label1" and
    // kLabel1_1 is "Label1(1)".
    static constexpr Nombre kLabel{"Label"};
    static constexpr Nombre kLabel_0{"Label(0)"};
    static constexpr Nombre kLabel_1{"Label(1)"};
    static constexpr Nombre kLabel_2{"Label(2)"};
    static constexpr Nombre kLabel_3{"Label(3)"};
    static constexpr Nombre kLabel_4{"Label(4)"};
    static constexpr Nombre kLabel_5{"Label(5)"};
    static constexpr Nombre kLblCtd_ITF{"LblCtd_ITF"};
    static constexpr Nombre kLblCtd_Retenciones{"LblCtd_Retenciones"};
    static constexpr Nombre kLblFec_Donacion{"LblFec_Donacion"};
    static constexpr Nombre kLblFuente{"lblFuente"};
    static constexpr Nombre kLblFuenteRenta{"lblFuenteRenta"};
    static constexpr Nombre kLblNum{"lblNum"};
    // The text has a single small l before the capital I; writing it with the usual "lbl" start
    // would name another control.
    static constexpr Nombre kLbIng{"lbIng"}; // caption of the dividends total
    static constexpr Nombre kLblnumcom{"lblnumcom"};
    static constexpr Nombre kLbltip{"lbltip"};
    static constexpr Nombre kLblTotal_ITF{"lblTotal_ITF"};
    static constexpr Nombre kLblTotal_Retencion{"LblTotal_Retencion"};
    // Starts with Mke where the date fields below start with Msk; the spelling is the control's
    // name and must stay as it is.
    static constexpr Nombre kMkePeriodo{"MkePeriodo"};
    // Small d in "donacion", against the capital in "LblFec_Donacion"; the identifiers keep the
    // same difference.
    static constexpr Nombre kMskFec_donacion{"MskFec_donacion"};
    static constexpr Nombre kMskFec_Retencion{"MskFec_Retencion"};
    static constexpr Nombre kMskFecEmiOri{"mskFecEmiOri"};
    static constexpr Nombre kTxtDescDoc1{"txtDescDoc1"};
    static constexpr Nombre kTxtEntidad{"TxtEntidad"};
    static constexpr Nombre kTxtFuente{"txtFuente"};
    static constexpr Nombre kTxtImporte{"txtImporte"};
    static constexpr Nombre kTxtMontoDistribuido{"TxtMontoDistribuido"};
    static constexpr Nombre kTxtMontoRetenido{"TxtMontoRetenido"};
    // Differs from the entry above only by "Mto" for "Monto". Both compile wherever a Nombre is
    // taken, so a mix-up shows only at run time, as the wrong control being read or changed.
    static constexpr Nombre kTxtMtoRetenido{"TxtMtoRetenido"};
    static constexpr Nombre kTxtNombre{"txtNombre"};
    // The four indexed names exist beside the plain "txtNombre"; the plain one does not stand for
    // the group.
    static constexpr Nombre kTxtNombre_0{"txtNombre(0)"};
    static constexpr Nombre kTxtNombre_1{"txtNombre(1)"};
    static constexpr Nombre kTxtNombre_2{"txtNombre(2)"};
    static constexpr Nombre kTxtNombre_3{"txtNombre(3)"};
    static constexpr Nombre kTxtNumOri{"txtNumOri"};
    static constexpr Nombre kTxtNumRUC{"TxtNumRUC"};
    static constexpr Nombre kTxtRazon{"TxtRazon"};
    static constexpr Nombre kTxtrucdes{"txtrucdes"};
    static constexpr Nombre kTxtSerOri{"TxtSerOri"};
    static constexpr Nombre kTxtTipo{"txtTipo"};
};

} // namespace ctl

namespace ctl::ret {

// The names as the code uses them.
inline constexpr Nombre kCboFuente = NombresRetencion::kCboFuente;
// Being inline, each alias is one object however many sources include the header; being constexpr,
// it is ready before any run-time initialisation and can serve as a default member value.
inline constexpr Nombre kCboTipo = NombresRetencion::kCboTipo;
inline constexpr Nombre kCmdDetalle = NombresRetencion::kCmdDetalle;
inline constexpr Nombre kCmbRetencion = NombresRetencion::kCmbRetencion;
inline constexpr Nombre kCmddetalle_0 = NombresRetencion::kCmddetalle_0;
inline constexpr Nombre kCmddetalle_1 = NombresRetencion::kCmddetalle_1;
inline constexpr Nombre kCmdDividendos = NombresRetencion::kCmdDividendos;
// Default of DescripcionLista::boton, given without an index because the list's click handler
// receives the index, 0 to 3, separately.
inline constexpr Nombre kCmdITF = NombresRetencion::kCmdITF;
inline constexpr Nombre kCmdITF_0 = NombresRetencion::kCmdITF_0;
inline constexpr Nombre kCmdITF_1 = NombresRetencion::kCmdITF_1;
inline constexpr Nombre kCmdRetenciones_0 = NombresRetencion::kCmdRetenciones_0;
inline constexpr Nombre kCmdRetenciones_1 = NombresRetencion::kCmdRetenciones_1;
inline constexpr Nombre kFrame1 = NombresRetencion::kFrame1;
inline constexpr Nombre kFrame2 = NombresRetencion::kFrame2;
inline constexpr Nombre kFrame6 = NombresRetencion::kFrame6;
inline constexpr Nombre kFranombres = NombresRetencion::kFranombres;
inline constexpr Nombre kFraRazon = NombresRetencion::kFraRazon;
inline constexpr Nombre kGrid_Dividendos = NombresRetencion::kGrid_Dividendos;
inline constexpr Nombre kGridRet = NombresRetencion::kGridRet;
inline constexpr Nombre kLabel1 = NombresRetencion::kLabel1;
inline constexpr Nombre kLabel1_0 = NombresRetencion::kLabel1_0;
inline constexpr Nombre kLabel1_1 = NombresRetencion::kLabel1_1;
inline constexpr Nombre kLabel1_14 = NombresRetencion::kLabel1_14;
inline constexpr Nombre kLabel1_2 = NombresRetencion::kLabel1_2;
inline constexpr Nombre kLabel1_3 = NombresRetencion::kLabel1_3;
inline constexpr Nombre kLabel1_4 = NombresRetencion::kLabel1_4;
inline constexpr Nombre kLabel2 = NombresRetencion::kLabel2;
inline constexpr Nombre kLabel3 = NombresRetencion::kLabel3;
inline constexpr Nombre kLabel = NombresRetencion::kLabel;
inline constexpr Nombre kLabel_0 = NombresRetencion::kLabel_0;
inline constexpr Nombre kLabel_1 = NombresRetencion::kLabel_1;
inline constexpr Nombre kLabel_2 = NombresRetencion::kLabel_2;
inline constexpr Nombre kLabel_3 = NombresRetencion::kLabel_3;
inline constexpr Nombre kLabel_4 = NombresRetencion::kLabel_4;
inline constexpr Nombre kLabel_5 = NombresRetencion::kLabel_5;
// Default label for the number of rows in a list; a description whose window names it otherwise
// sets etiquetaCantidad.
inline constexpr Nombre kLblCtd_ITF = NombresRetencion::kLblCtd_ITF;
inline constexpr Nombre kLblCtd_Retenciones = NombresRetencion::kLblCtd_Retenciones;
inline constexpr Nombre kLblFec_Donacion = NombresRetencion::kLblFec_Donacion;
inline constexpr Nombre kLblFuente = NombresRetencion::kLblFuente;
inline constexpr Nombre kLblFuenteRenta = NombresRetencion::kLblFuenteRenta;
inline constexpr Nombre kLblNum = NombresRetencion::kLblNum;
inline constexpr Nombre kLbIng = NombresRetencion::kLbIng;
inline constexpr Nombre kLblnumcom = NombresRetencion::kLblnumcom;
inline constexpr Nombre kLbltip = NombresRetencion::kLbltip;
// Default label for a list's total. The box is written from this label's text, so a description
// pointing etiquetaTotal elsewhere also changes where that amount is taken from.
inline constexpr Nombre kLblTotal_ITF = NombresRetencion::kLblTotal_ITF;
inline constexpr Nombre kLblTotal_Retencion = NombresRetencion::kLblTotal_Retencion;
inline constexpr Nombre kMkePeriodo = NombresRetencion::kMkePeriodo;
inline constexpr Nombre kMskFec_donacion = NombresRetencion::kMskFec_donacion;
inline constexpr Nombre kMskFec_Retencion = NombresRetencion::kMskFec_Retencion;
inline constexpr Nombre kMskFecEmiOri = NombresRetencion::kMskFecEmiOri;
inline constexpr Nombre kTxtDescDoc1 = NombresRetencion::kTxtDescDoc1;
inline constexpr Nombre kTxtEntidad = NombresRetencion::kTxtEntidad;
inline constexpr Nombre kTxtFuente = NombresRetencion::kTxtFuente;
inline constexpr Nombre kTxtImporte = NombresRetencion::kTxtImporte;
inline constexpr Nombre kTxtMontoDistribuido = NombresRetencion::kTxtMontoDistribuido;
inline constexpr Nombre kTxtMontoRetenido = NombresRetencion::kTxtMontoRetenido;
inline constexpr Nombre kTxtMtoRetenido = NombresRetencion::kTxtMtoRetenido;
inline constexpr Nombre kTxtNombre = NombresRetencion::kTxtNombre;
inline constexpr Nombre kTxtNombre_0 = NombresRetencion::kTxtNombre_0;
inline constexpr Nombre kTxtNombre_1 = NombresRetencion::kTxtNombre_1;
inline constexpr Nombre kTxtNombre_2 = NombresRetencion::kTxtNombre_2;
inline constexpr Nombre kTxtNombre_3 = NombresRetencion::kTxtNombre_3;
inline constexpr Nombre kTxtNumOri = NombresRetencion::kTxtNumOri;
inline constexpr Nombre kTxtNumRUC = NombresRetencion::kTxtNumRUC;
inline constexpr Nombre kTxtRazon = NombresRetencion::kTxtRazon;
inline constexpr Nombre kTxtrucdes = NombresRetencion::kTxtrucdes;
inline constexpr Nombre kTxtSerOri = NombresRetencion::kTxtSerOri;
// The two lists are kept alike by hand: every alias has the same type, so one set to the wrong
// member would still compile.
inline constexpr Nombre kTxtTipo = NombresRetencion::kTxtTipo;

} // namespace ctl::ret
