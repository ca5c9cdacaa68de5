/*
 * Fixes the control names of the payment windows at compile time, so a mistyped control stops the
 * build instead of becoming a key that matches nothing. The text itself sits in a constant of the
 * struct, and the ctl::pag block copies that constant under the same identifier, which is the form
 * that EntradaFideicomiso and the payment entries use. A new control therefore takes two lines,
 * one in each block. The constants are constexpr and inline, so several source files can include
 * them without duplicate definitions.
 */
#pragma once

// The names of the payment register windows' controls, written once: the windows name their widgets
// by them and the window-free models key the state of the controls they drive by them.

#include "shell/EstadoControles.h"

namespace ctl {

// The names are made here and nowhere else: ctl::Nombre's constructor from a text is open to this
// class alone (shell/EstadoControles.h).
struct NombresPagos {
    // The text has its own capitals, lower case here and upper case in CboFideicomitente below, so
    // it can't be worked out from the constant's name and has to be copied exactly.
    static constexpr Nombre kCboFideicomiso{"cboFideicomiso"};
    // EntradaFideicomiso::comboDoc returns this one for party 1 and cboFiduciario for party 0.
    static constexpr Nombre kCboFideicomitente{"CboFideicomitente"};
    static constexpr Nombre kCboFiduciario{"cboFiduciario"};
    // The first four characters of each item are taken as the form code: capturaClave compares
    // them with the stored num_for to find the row's form.
    static constexpr Nombre kCboFormulario{"CboFormulario"};
    static constexpr Nombre kCboNorma{"cboNorma"};
    static constexpr Nombre kCboPais{"cboPais"};
    // EntradaFideicomiso::comboTipo pairs this with cboFideicomiso: part 0 is this combo, part 1
    // the other.
    static constexpr Nombre kCboPatrimonio{"CboPatrimonio"};
    static constexpr Nombre kCboTipo{"CboTipo"};
    static constexpr Nombre kCmddetalle{"cmddetalle"};
    static constexpr Nombre kCmddetalle_0{"cmddetalle(0)"};
    static constexpr Nombre kCmddetalle_1{"cmddetalle(1)"};
    static constexpr Nombre kCmdExtranjero{"CmdExtranjero"};
    static constexpr Nombre kCmdExtranjero_0{"CmdExtranjero(0)"};
    static constexpr Nombre kCmdExtranjero_1{"CmdExtranjero(1)"};
    static constexpr Nombre kCmdFideicomiso{"CmdFideicomiso"};
    static constexpr Nombre kCmdFideicomiso_0{"CmdFideicomiso(0)"};
    static constexpr Nombre kCmdFideicomiso_1{"CmdFideicomiso(1)"};
    static constexpr Nombre kCmdITF{"CmdITF"};
    // In the payment entries index 0 carries the caption Aceptar and index 1 Salir, both set by
    // the EntradaPagoBase constructor.
    static constexpr Nombre kCmdITF_0{"CmdITF(0)"};
    static constexpr Nombre kCmdITF_1{"CmdITF(1)"};
    static constexpr Nombre kFrame1{"Frame1"};
    static constexpr Nombre kFrame2{"Frame2"};
    static constexpr Nombre kFrame3{"Frame3"};
    static constexpr Nombre kFrame4{"Frame4"};
    static constexpr Nombre kFrame5{"Frame5"};
    static constexpr Nombre kFrame6{"Frame6"};
    static constexpr Nombre kFrame7{"Frame7"};
    static constexpr Nombre kGrid_ITF{"Grid_ITF"};
    static constexpr Nombre kLabel1{"Label1"};
    static constexpr Nombre kLabel100{"Label100"};
    // A control of its own and not element 12 or 2 of Label1: an element of a control array has
    // its index in parentheses, as in the names that follow.
    static constexpr Nombre kLabel12{"Label12"};
    // EntradaPago writes the captions through these indexed constants, and its Valida_Datos reads
    // them back as kLabel1.en(i) to build the messages. The text must therefore be exactly the one
    // en(0) makes, or a refusal would name an empty field.
    static constexpr Nombre kLabel1_0{"Label1(0)"};
    static constexpr Nombre kLabel1_1{"Label1(1)"};
    static constexpr Nombre kLabel1_2{"Label1(2)"};
    static constexpr Nombre kLabel1_3{"Label1(3)"};
    static constexpr Nombre kLabel1_4{"Label1(4)"};
    static constexpr Nombre kLabel1_5{"Label1(5)"};
    static constexpr Nombre kLabel1_6{"Label1(6)"};
    static constexpr Nombre kLabel2{"Label2"};
    static constexpr Nombre kLabel3{"Label3"};
    static constexpr Nombre kLabel4{"Label4"};
    static constexpr Nombre kLabel5{"Label5"};
    static constexpr Nombre kLabel6{"Label6"};
    // Read by EntradaPagoCuenta::Valida_Datos for the missing payment message, while the
    // constructor writes the caption as kLabel6.en(3); both must give the same text.
    static constexpr Nombre kLabel6_3{"Label6(3)"};
    static constexpr Nombre kLabel7{"Label7"};
    static constexpr Nombre kLblDesNorma{"lblDesNorma"};
    static constexpr Nombre kLblFideicomiso{"LblFideicomiso"};
    static constexpr Nombre kLblNumSum{"lblNumSum"};
    static constexpr Nombre kLblPais{"lblPais"};
    static constexpr Nombre kLblPatrimonio{"LblPatrimonio"};
    // More than a display: for box 133 the list puts the sum of the taxable income here, and box
    // 100 is later filled from this text.
    static constexpr Nombre kLblTotal_trib{"lblTotal_trib"};
    // Holds the period as "mm/yyyy", which grabaEntrada turns into the stored "yyyymm".
    static constexpr Nombre kMkePeriodo{"MkePeriodo"};
    static constexpr Nombre kMskFecPag{"MskFecPag"};
    static constexpr Nombre kTxtAnno{"txtAnno"};
    static constexpr Nombre kTxtArt{"txtArt"};
    static constexpr Nombre kTxtDescDoc{"txtDescDoc"};
    static constexpr Nombre kTxtDescDoc1{"txtDescDoc1"};
    // Used through en(parte), so one constant serves both descriptions of the trust entry.
    static constexpr Nombre kTxtDesOtros{"txtDesOtros"};
    static constexpr Nombre kTxtFormulario{"TxtFormulario"};
    static constexpr Nombre kTxtMonto{"TxtMonto"};
    static constexpr Nombre kTxtMtoRetenido{"TxtMtoRetenido"};
    static constexpr Nombre kTxtMtoSaldo{"TxtMtoSaldo"};
    static constexpr Nombre kTxtNombre_3{"txtNombre(3)"};
    static constexpr Nombre kTxtNumDoc{"TxtNumDoc"};
    static constexpr Nombre kTxtNumDoc1{"TxtNumDoc1"};
    static constexpr Nombre kTxtnumero{"txtnumero"};
    static constexpr Nombre kTxtNumRUC{"TxtNumRUC"};
    // Limited to ten characters by EntradaPagoBase, and the range check of the order number in
    // validaClave relies on that limit.
    static constexpr Nombre kTxtOrden{"txtOrden"};
};

} // namespace ctl

namespace ctl::pag {

// The names as the code uses them.
inline constexpr Nombre kCboFideicomiso = NombresPagos::kCboFideicomiso;
// Each alias takes its value from the struct constant of the same identifier, so a changed text is
// edited only in the struct. A pairing with the wrong constant would still compile, since they
// share one type.
inline constexpr Nombre kCboFideicomitente = NombresPagos::kCboFideicomitente;
inline constexpr Nombre kCboFiduciario = NombresPagos::kCboFiduciario;
inline constexpr Nombre kCboFormulario = NombresPagos::kCboFormulario;
inline constexpr Nombre kCboNorma = NombresPagos::kCboNorma;
inline constexpr Nombre kCboPais = NombresPagos::kCboPais;
inline constexpr Nombre kCboPatrimonio = NombresPagos::kCboPatrimonio;
inline constexpr Nombre kCboTipo = NombresPagos::kCboTipo;
inline constexpr Nombre kCmddetalle = NombresPagos::kCmddetalle;
inline constexpr Nombre kCmddetalle_0 = NombresPagos::kCmddetalle_0;
inline constexpr Nombre kCmddetalle_1 = NombresPagos::kCmddetalle_1;
inline constexpr Nombre kCmdExtranjero = NombresPagos::kCmdExtranjero;
inline constexpr Nombre kCmdExtranjero_0 = NombresPagos::kCmdExtranjero_0;
inline constexpr Nombre kCmdExtranjero_1 = NombresPagos::kCmdExtranjero_1;
inline constexpr Nombre kCmdFideicomiso = NombresPagos::kCmdFideicomiso;
inline constexpr Nombre kCmdFideicomiso_0 = NombresPagos::kCmdFideicomiso_0;
inline constexpr Nombre kCmdFideicomiso_1 = NombresPagos::kCmdFideicomiso_1;
inline constexpr Nombre kCmdITF = NombresPagos::kCmdITF;
inline constexpr Nombre kCmdITF_0 = NombresPagos::kCmdITF_0;
inline constexpr Nombre kCmdITF_1 = NombresPagos::kCmdITF_1;
inline constexpr Nombre kFrame1 = NombresPagos::kFrame1;
inline constexpr Nombre kFrame2 = NombresPagos::kFrame2;
inline constexpr Nombre kFrame3 = NombresPagos::kFrame3;
inline constexpr Nombre kFrame4 = NombresPagos::kFrame4;
inline constexpr Nombre kFrame5 = NombresPagos::kFrame5;
inline constexpr Nombre kFrame6 = NombresPagos::kFrame6;
inline constexpr Nombre kFrame7 = NombresPagos::kFrame7;
inline constexpr Nombre kGrid_ITF = NombresPagos::kGrid_ITF;
inline constexpr Nombre kLabel1 = NombresPagos::kLabel1;
inline constexpr Nombre kLabel100 = NombresPagos::kLabel100;
inline constexpr Nombre kLabel12 = NombresPagos::kLabel12;
// The suffix _0 to _6 stands for the index in parentheses, so this is the element "Label1(0)".
inline constexpr Nombre kLabel1_0 = NombresPagos::kLabel1_0;
inline constexpr Nombre kLabel1_1 = NombresPagos::kLabel1_1;
inline constexpr Nombre kLabel1_2 = NombresPagos::kLabel1_2;
inline constexpr Nombre kLabel1_3 = NombresPagos::kLabel1_3;
inline constexpr Nombre kLabel1_4 = NombresPagos::kLabel1_4;
inline constexpr Nombre kLabel1_5 = NombresPagos::kLabel1_5;
inline constexpr Nombre kLabel1_6 = NombresPagos::kLabel1_6;
inline constexpr Nombre kLabel2 = NombresPagos::kLabel2;
inline constexpr Nombre kLabel3 = NombresPagos::kLabel3;
inline constexpr Nombre kLabel4 = NombresPagos::kLabel4;
inline constexpr Nombre kLabel5 = NombresPagos::kLabel5;
inline constexpr Nombre kLabel6 = NombresPagos::kLabel6;
inline constexpr Nombre kLabel6_3 = NombresPagos::kLabel6_3;
inline constexpr Nombre kLabel7 = NombresPagos::kLabel7;
inline constexpr Nombre kLblDesNorma = NombresPagos::kLblDesNorma;
inline constexpr Nombre kLblFideicomiso = NombresPagos::kLblFideicomiso;
inline constexpr Nombre kLblNumSum = NombresPagos::kLblNumSum;
inline constexpr Nombre kLblPais = NombresPagos::kLblPais;
inline constexpr Nombre kLblPatrimonio = NombresPagos::kLblPatrimonio;
inline constexpr Nombre kLblTotal_trib = NombresPagos::kLblTotal_trib;
inline constexpr Nombre kMkePeriodo = NombresPagos::kMkePeriodo;
inline constexpr Nombre kMskFecPag = NombresPagos::kMskFecPag;
inline constexpr Nombre kTxtAnno = NombresPagos::kTxtAnno;
inline constexpr Nombre kTxtArt = NombresPagos::kTxtArt;
inline constexpr Nombre kTxtDescDoc = NombresPagos::kTxtDescDoc;
inline constexpr Nombre kTxtDescDoc1 = NombresPagos::kTxtDescDoc1;
inline constexpr Nombre kTxtDesOtros = NombresPagos::kTxtDesOtros;
inline constexpr Nombre kTxtFormulario = NombresPagos::kTxtFormulario;
inline constexpr Nombre kTxtMonto = NombresPagos::kTxtMonto;
inline constexpr Nombre kTxtMtoRetenido = NombresPagos::kTxtMtoRetenido;
inline constexpr Nombre kTxtMtoSaldo = NombresPagos::kTxtMtoSaldo;
inline constexpr Nombre kTxtNombre_3 = NombresPagos::kTxtNombre_3;
inline constexpr Nombre kTxtNumDoc = NombresPagos::kTxtNumDoc;
// The second document number is a separate control with a digit in its name, not an array element,
// which is why EntradaFideicomiso::numeroDoc chooses between two constants instead of calling
// en(parte).
inline constexpr Nombre kTxtNumDoc1 = NombresPagos::kTxtNumDoc1;
inline constexpr Nombre kTxtnumero = NombresPagos::kTxtnumero;
inline constexpr Nombre kTxtNumRUC = NombresPagos::kTxtNumRUC;
inline constexpr Nombre kTxtOrden = NombresPagos::kTxtOrden;

} // namespace ctl::pag
