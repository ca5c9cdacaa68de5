#pragma once

// The names of the declaration window's controls, written once: the window finds and names its
// widgets by them, the box model keys the state of the controls it drives by them, and the tests
// reach the widgets through them. A control array ("optSom", "chkConcepto", ...) names its
// element i "grupo(i)": Elemento() builds that name.

#include "shell/EstadoControles.h"

namespace ctl {

// ---- the window and its containers
inline constexpr Nombre kVentana{"Frm0728"};
inline constexpr Nombre kPestanas{"tab0743"};                // the six main tabs
inline constexpr Nombre kPestanasComplementaria{"SSTab3"};   // the five tabs of the last one
inline constexpr Nombre kCasillasOcultas{"casillasOcultas"}; // boxes that only carry a value
inline constexpr Nombre kVistaDeuda{"vistaDeuda"};

// ---- identification tab
inline constexpr Nombre kCmbRuc{"CmbRuc"};       // declarant of a new declaration
inline constexpr Nombre kTxtNumRuc{"TxtNumRUC"}; // declarant of an existing one
inline constexpr Nombre kFraRenta{"fraRenta"};   // income types to declare
inline constexpr Nombre kFraRectifica{"fraRectifica"};
inline constexpr Nombre kFraPersonalizado{"Frame5"};
inline constexpr Nombre kCboProfesion{"cboProfesion"};
inline constexpr Nombre kTxtProfesion{"txtProfesion"};
inline constexpr Nombre kFormaDePago{"FormaDePagoXDV1"};
inline constexpr Nombre kFrmOrden{"frmOrden"};
inline constexpr Nombre kTxtOrden{"txtOrden"};
inline constexpr Nombre kTxtVerifica{"txtVerifica"};
inline constexpr Nombre kFraTipoRenta{"fraTipoRenta"};

// ---- debt tab
inline constexpr Nombre kHsDeuda{"hsDeuda"};   // pages the rows
inline constexpr Nombre kHScroll1{"HScroll1"}; // pages the columns
inline constexpr Nombre kFraDetalle{"fraDetalle"};
inline constexpr Nombre kFraEtiquetas{"fraEtiquetas"};

// ---- complementary information tab
inline constexpr Nombre kFraTipo{"fraTipo"};
inline constexpr Nombre kFraLegal{"FraLegal"};
inline constexpr Nombre kMkeFecNac{"MkeFecNac"};
inline constexpr Nombre kTxtRucConyuge{"txtRucConyugue"};
inline constexpr Nombre kFraExoneradas{"Frame8"};
inline constexpr Nombre kFraInafectas{"Frame9"};
inline constexpr Nombre kFraAmazonia{"fraAmazonia"};
inline constexpr Nombre kFraCondominios{"fraCondominios"};
inline constexpr Nombre kFraDoc{"fraDoc"};
inline constexpr Nombre kFraClientes{"fraClientes"};

// ---- lists and their totals
inline constexpr Nombre kGridCondominos{"dbGridCon"};
inline constexpr Nombre kGridFideicomisos{"TDBGrid1"};
inline constexpr Nombre kGridDividendos{"Grid_Dividendos"};
inline constexpr Nombre kLblNumSum{"lblNumSum"}; // co-owner count
inline constexpr Nombre kLblCantidadFideicomisos{"label18"};
inline constexpr Nombre kLblCtdFideicomiso{"LblCtd_Fideicomiso"};
inline constexpr Nombre kLblTituloTotalFid{"Label17"};
inline constexpr Nombre kLblTotalFid{"LblTotalFid"};
inline constexpr Nombre kLblCtdRetenciones{"LblCtd_Retenciones"};
inline constexpr Nombre kLblTotalDistribuido{"lblTotal_Distribuido"};
inline constexpr Nombre kLblTotalRetencion{"LblTotal_Retencion"};

// ---- labels the window writes (elements of the system's label arrays)
inline constexpr Nombre kLblTotalIngresos{"lblCompras(30)"};
inline constexpr Nombre kLblAlquileres{"lblCompras(35)"};
inline constexpr Nombre kLblSaldoPersonalizado{"lblCompras(26)"};
inline constexpr Nombre kLblRetenciones{"lblCompras(17)"};
inline constexpr Nombre kLblPagosPrevios{"lblCompras(22)"};
inline constexpr Nombre kLblCreditos{"lblSegunda(5)"};
inline constexpr Nombre kLblSaldoFavor{"lblSegunda(6)"};
inline constexpr Nombre kLblNum130{"lblNum(37)"};
inline constexpr Nombre kLblNum132{"lblNum(39)"};
inline constexpr Nombre kLblDeduccion107{"lblVentas(4)"};

// ---- control arrays
inline constexpr Nombre kTxtValor{"TxtValor"};       // the numbered boxes, by box number
inline constexpr Nombre kLblDesc{"lblDesc"};         // row captions of the income tabs
inline constexpr Nombre kChkConcepto{"chkConcepto"}; // 1 first, 2 work, 3 second category
inline constexpr Nombre kCmbTipDoc{"cmbtipdoc"};     // document types, by their number box's combo
inline constexpr Nombre kCmdGeneral{"Cmdgeneral"};
inline constexpr Nombre kCmdCondominio{"cmdCondominio"};
inline constexpr Nombre kCmdDividendos{"CmdDividendos"};
inline constexpr Nombre kCmdFideicomisos{"cmdFideicomisos"};
inline constexpr Nombre kLabel3{"Label3"}; // debt column headings 0 and 1

// Option groups (VentanaDeclaracion's Opcion names the same groups).
inline constexpr Nombre kOptRectifica{"OptRectifica"};
inline constexpr Nombre kOptSom{"optSom"};
inline constexpr Nombre kOptExonera{"optExonera"};
inline constexpr Nombre kOptInafecta{"optInafecta"};
inline constexpr Nombre kOptCondomino{"optCondomino"};
inline constexpr Nombre kOptElabora{"OptElabora"};
inline constexpr Nombre kOptPor{"optPor"};
inline constexpr Nombre kOptInmueble{"optInmueble"};
inline constexpr Nombre kOptTipoRenta{"optTipoRenta"};

// ---- the window's small dialogs (their own names are in VentanasDeclaracion.h)
inline constexpr Nombre kDialogoInicial{"Dialog_Inicial"}; // the opening hint
inline constexpr Nombre kOkButton{"OKButton"};
// The amounts dialogs: row i has the labels lblNumero<i> and lblFila<i> and the box TxtMonto(i).
inline constexpr Nombre kLblNumero{"lblNumero"};
inline constexpr Nombre kLblFila{"lblFila"};
inline constexpr Nombre kTxtMonto{"TxtMonto"};
inline constexpr Nombre kTxtTotal{"TxtTotal"};
inline constexpr Nombre kCmdGrabar{"CmdGrabar"};
inline constexpr Nombre kCmdCancelar{"cmdCancelar"};

// ---- indices of the control arrays
// Yes / no options (OptRectifica, optSom, optExonera, optInafecta, optCondomino).
enum OpcionSiNo { kNo = 0,
                  kSi = 1 };
// optInmueble.
enum OpcionInmueble { kInmuebleSi = 1,
                      kInmuebleNo = 2 };
// OptElabora.
enum OpcionElabora { kElaboraContribuyente = 1,
                     kElaboraRepresentante = 2 };
// optPor.
enum OpcionPor { kPorPersonal = 1,
                 kPorSociedadConyugal = 2 };
// chkConcepto.
enum Concepto { kConceptoPrimera = 1,
                kConceptoTrabajo = 2,
                kConceptoSegunda = 3 };
// Cmdgeneral.
enum BotonGeneral { kValidar = 0,
                    kGrabar = 1,
                    kSalir = 2,
                    kImportar = 3 };
// CmdDividendos and cmdFideicomisos (the latter numbered from 3).
enum BotonLista { kNuevo = 0,
                  kModificar = 1,
                  kEliminar = 2 };
inline constexpr int kPrimerBotonFideicomisos = 3;
// cmdCondominio.
enum BotonCondominio { kCondominioNuevo = 0,
                       kCondominioEliminar = 1 };

// Tabs of tab0743 and of SSTab3.
enum Pestana { kIdentificacion = 0,
               kPrimera = 1,
               kSegunda = 2,
               kTrabajo = 3,
               kDeuda = 4,
               kComplementaria = 5 };
enum PestanaComplementaria { kDatos = 0,
                             kOtrosIngresos = 1,
                             kAlquileres = 2,
                             kFideicomiso = 3,
                             kDividendos = 4 };

} // namespace ctl
