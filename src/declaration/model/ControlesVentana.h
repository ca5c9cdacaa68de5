#pragma once

// The names of the declaration window's controls, written once: the window finds and names its
// widgets by them, the box model keys the state of the controls it drives by them, and the tests
// reach the widgets through them. A control array ("optSom", "chkConcepto", ...) names its
// element i "grupo(i)": Elemento() builds that name.

#include "shell/EstadoControles.h"

namespace ctl {

// The names are made here and nowhere else: ctl::Nombre's constructor from a text is open to this
// class alone (shell/EstadoControles.h).
struct NombresVentana {
    // ---- the window and its containers
    static constexpr Nombre kVentana{"Frm0728"};
    static constexpr Nombre kPestanas{"tab0743"};                // the six main tabs
    static constexpr Nombre kPestanasComplementaria{"SSTab3"};   // the five tabs of the last one
    static constexpr Nombre kCasillasOcultas{"casillasOcultas"}; // boxes that only carry a value
    static constexpr Nombre kVistaDeuda{"vistaDeuda"};

    // ---- identification tab
    static constexpr Nombre kCmbRuc{"CmbRuc"};       // declarant of a new declaration
    static constexpr Nombre kTxtNumRuc{"TxtNumRUC"}; // declarant of an existing one
    static constexpr Nombre kFraRenta{"fraRenta"};   // income types to declare
    static constexpr Nombre kFraRectifica{"fraRectifica"};
    static constexpr Nombre kFraPersonalizado{"Frame5"};
    static constexpr Nombre kCboProfesion{"cboProfesion"};
    static constexpr Nombre kTxtProfesion{"txtProfesion"};
    static constexpr Nombre kFormaDePago{"FormaDePagoXDV1"};
    static constexpr Nombre kFrmOrden{"frmOrden"};
    static constexpr Nombre kTxtOrden{"txtOrden"};
    static constexpr Nombre kTxtVerifica{"txtVerifica"};
    static constexpr Nombre kFraTipoRenta{"fraTipoRenta"};

    // ---- debt tab
    static constexpr Nombre kHsDeuda{"hsDeuda"};   // pages the rows
    static constexpr Nombre kHScroll1{"HScroll1"}; // pages the columns
    static constexpr Nombre kFraDetalle{"fraDetalle"};
    static constexpr Nombre kFraEtiquetas{"fraEtiquetas"};

    // ---- complementary information tab
    static constexpr Nombre kFraTipo{"fraTipo"};
    static constexpr Nombre kFraLegal{"FraLegal"};
    static constexpr Nombre kMkeFecNac{"MkeFecNac"};
    static constexpr Nombre kTxtRucConyuge{"txtRucConyugue"};
    static constexpr Nombre kFraExoneradas{"Frame8"};
    static constexpr Nombre kFraInafectas{"Frame9"};
    static constexpr Nombre kFraAmazonia{"fraAmazonia"};
    static constexpr Nombre kFraCondominios{"fraCondominios"};
    static constexpr Nombre kFraDoc{"fraDoc"};
    static constexpr Nombre kFraClientes{"fraClientes"};

    // ---- lists and their totals
    static constexpr Nombre kGridCondominos{"dbGridCon"};
    static constexpr Nombre kGridFideicomisos{"TDBGrid1"};
    static constexpr Nombre kGridDividendos{"Grid_Dividendos"};
    static constexpr Nombre kLblNumSum{"lblNumSum"}; // co-owner count
    static constexpr Nombre kLblCantidadFideicomisos{"label18"};
    static constexpr Nombre kLblCtdFideicomiso{"LblCtd_Fideicomiso"};
    static constexpr Nombre kLblTituloTotalFid{"Label17"};
    static constexpr Nombre kLblTotalFid{"LblTotalFid"};
    static constexpr Nombre kLblCtdRetenciones{"LblCtd_Retenciones"};
    static constexpr Nombre kLblTotalDistribuido{"lblTotal_Distribuido"};
    static constexpr Nombre kLblTotalRetencion{"LblTotal_Retencion"};

    // ---- labels the window writes (elements of the system's label arrays)
    static constexpr Nombre kLblTotalIngresos{"lblCompras(30)"};
    static constexpr Nombre kLblAlquileres{"lblCompras(35)"};
    static constexpr Nombre kLblSaldoPersonalizado{"lblCompras(26)"};
    static constexpr Nombre kLblRetenciones{"lblCompras(17)"};
    static constexpr Nombre kLblPagosPrevios{"lblCompras(22)"};
    static constexpr Nombre kLblCreditos{"lblSegunda(5)"};
    static constexpr Nombre kLblSaldoFavor{"lblSegunda(6)"};
    static constexpr Nombre kLblNum130{"lblNum(37)"};
    static constexpr Nombre kLblNum132{"lblNum(39)"};
    static constexpr Nombre kLblDeduccion107{"lblVentas(4)"};

    // ---- control arrays
    static constexpr Nombre kTxtValor{"TxtValor"};       // the numbered boxes, by box number
    static constexpr Nombre kLblDesc{"lblDesc"};         // row captions of the income tabs
    static constexpr Nombre kChkConcepto{"chkConcepto"}; // 1 first, 2 work, 3 second category
    static constexpr Nombre kCmbTipDoc{"cmbtipdoc"};     // document types, by their number box's combo
    static constexpr Nombre kCmdGeneral{"Cmdgeneral"};
    static constexpr Nombre kCmdCondominio{"cmdCondominio"};
    static constexpr Nombre kCmdDividendos{"CmdDividendos"};
    static constexpr Nombre kCmdFideicomisos{"cmdFideicomisos"};
    static constexpr Nombre kLabel3{"Label3"}; // debt column headings 0 and 1

    // Option groups (VentanaDeclaracion's Opcion names the same groups).
    static constexpr Nombre kOptRectifica{"OptRectifica"};
    static constexpr Nombre kOptSom{"optSom"};
    static constexpr Nombre kOptExonera{"optExonera"};
    static constexpr Nombre kOptInafecta{"optInafecta"};
    static constexpr Nombre kOptCondomino{"optCondomino"};
    static constexpr Nombre kOptElabora{"OptElabora"};
    static constexpr Nombre kOptPor{"optPor"};
    static constexpr Nombre kOptInmueble{"optInmueble"};
    static constexpr Nombre kOptTipoRenta{"optTipoRenta"};

    // ---- the window's small dialogs (their own names are in VentanasDeclaracion.h)
    static constexpr Nombre kDialogoInicial{"Dialog_Inicial"}; // the opening hint
    static constexpr Nombre kOkButton{"OKButton"};
    // The amounts dialogs: row i has the labels lblNumero<i> and lblFila<i> and the box TxtMonto(i).
    static constexpr Nombre kLblNumero{"lblNumero"};
    static constexpr Nombre kLblFila{"lblFila"};
    static constexpr Nombre kTxtMonto{"TxtMonto"};
    static constexpr Nombre kTxtTotal{"TxtTotal"};
    static constexpr Nombre kCmdGrabar{"CmdGrabar"};
    static constexpr Nombre kCmdCancelar{"cmdCancelar"};
};

// The names as the code uses them.
inline constexpr Nombre kVentana = NombresVentana::kVentana;
inline constexpr Nombre kPestanas = NombresVentana::kPestanas;
inline constexpr Nombre kPestanasComplementaria = NombresVentana::kPestanasComplementaria;
inline constexpr Nombre kCasillasOcultas = NombresVentana::kCasillasOcultas;
inline constexpr Nombre kVistaDeuda = NombresVentana::kVistaDeuda;
inline constexpr Nombre kCmbRuc = NombresVentana::kCmbRuc;
inline constexpr Nombre kTxtNumRuc = NombresVentana::kTxtNumRuc;
inline constexpr Nombre kFraRenta = NombresVentana::kFraRenta;
inline constexpr Nombre kFraRectifica = NombresVentana::kFraRectifica;
inline constexpr Nombre kFraPersonalizado = NombresVentana::kFraPersonalizado;
inline constexpr Nombre kCboProfesion = NombresVentana::kCboProfesion;
inline constexpr Nombre kTxtProfesion = NombresVentana::kTxtProfesion;
inline constexpr Nombre kFormaDePago = NombresVentana::kFormaDePago;
inline constexpr Nombre kFrmOrden = NombresVentana::kFrmOrden;
inline constexpr Nombre kTxtOrden = NombresVentana::kTxtOrden;
inline constexpr Nombre kTxtVerifica = NombresVentana::kTxtVerifica;
inline constexpr Nombre kFraTipoRenta = NombresVentana::kFraTipoRenta;
inline constexpr Nombre kHsDeuda = NombresVentana::kHsDeuda;
inline constexpr Nombre kHScroll1 = NombresVentana::kHScroll1;
inline constexpr Nombre kFraDetalle = NombresVentana::kFraDetalle;
inline constexpr Nombre kFraEtiquetas = NombresVentana::kFraEtiquetas;
inline constexpr Nombre kFraTipo = NombresVentana::kFraTipo;
inline constexpr Nombre kFraLegal = NombresVentana::kFraLegal;
inline constexpr Nombre kMkeFecNac = NombresVentana::kMkeFecNac;
inline constexpr Nombre kTxtRucConyuge = NombresVentana::kTxtRucConyuge;
inline constexpr Nombre kFraExoneradas = NombresVentana::kFraExoneradas;
inline constexpr Nombre kFraInafectas = NombresVentana::kFraInafectas;
inline constexpr Nombre kFraAmazonia = NombresVentana::kFraAmazonia;
inline constexpr Nombre kFraCondominios = NombresVentana::kFraCondominios;
inline constexpr Nombre kFraDoc = NombresVentana::kFraDoc;
inline constexpr Nombre kFraClientes = NombresVentana::kFraClientes;
inline constexpr Nombre kGridCondominos = NombresVentana::kGridCondominos;
inline constexpr Nombre kGridFideicomisos = NombresVentana::kGridFideicomisos;
inline constexpr Nombre kGridDividendos = NombresVentana::kGridDividendos;
inline constexpr Nombre kLblNumSum = NombresVentana::kLblNumSum;
inline constexpr Nombre kLblCantidadFideicomisos = NombresVentana::kLblCantidadFideicomisos;
inline constexpr Nombre kLblCtdFideicomiso = NombresVentana::kLblCtdFideicomiso;
inline constexpr Nombre kLblTituloTotalFid = NombresVentana::kLblTituloTotalFid;
inline constexpr Nombre kLblTotalFid = NombresVentana::kLblTotalFid;
inline constexpr Nombre kLblCtdRetenciones = NombresVentana::kLblCtdRetenciones;
inline constexpr Nombre kLblTotalDistribuido = NombresVentana::kLblTotalDistribuido;
inline constexpr Nombre kLblTotalRetencion = NombresVentana::kLblTotalRetencion;
inline constexpr Nombre kLblTotalIngresos = NombresVentana::kLblTotalIngresos;
inline constexpr Nombre kLblAlquileres = NombresVentana::kLblAlquileres;
inline constexpr Nombre kLblSaldoPersonalizado = NombresVentana::kLblSaldoPersonalizado;
inline constexpr Nombre kLblRetenciones = NombresVentana::kLblRetenciones;
inline constexpr Nombre kLblPagosPrevios = NombresVentana::kLblPagosPrevios;
inline constexpr Nombre kLblCreditos = NombresVentana::kLblCreditos;
inline constexpr Nombre kLblSaldoFavor = NombresVentana::kLblSaldoFavor;
inline constexpr Nombre kLblNum130 = NombresVentana::kLblNum130;
inline constexpr Nombre kLblNum132 = NombresVentana::kLblNum132;
inline constexpr Nombre kLblDeduccion107 = NombresVentana::kLblDeduccion107;
inline constexpr Nombre kTxtValor = NombresVentana::kTxtValor;
inline constexpr Nombre kLblDesc = NombresVentana::kLblDesc;
inline constexpr Nombre kChkConcepto = NombresVentana::kChkConcepto;
inline constexpr Nombre kCmbTipDoc = NombresVentana::kCmbTipDoc;
inline constexpr Nombre kCmdGeneral = NombresVentana::kCmdGeneral;
inline constexpr Nombre kCmdCondominio = NombresVentana::kCmdCondominio;
inline constexpr Nombre kCmdDividendos = NombresVentana::kCmdDividendos;
inline constexpr Nombre kCmdFideicomisos = NombresVentana::kCmdFideicomisos;
inline constexpr Nombre kLabel3 = NombresVentana::kLabel3;
inline constexpr Nombre kOptRectifica = NombresVentana::kOptRectifica;
inline constexpr Nombre kOptSom = NombresVentana::kOptSom;
inline constexpr Nombre kOptExonera = NombresVentana::kOptExonera;
inline constexpr Nombre kOptInafecta = NombresVentana::kOptInafecta;
inline constexpr Nombre kOptCondomino = NombresVentana::kOptCondomino;
inline constexpr Nombre kOptElabora = NombresVentana::kOptElabora;
inline constexpr Nombre kOptPor = NombresVentana::kOptPor;
inline constexpr Nombre kOptInmueble = NombresVentana::kOptInmueble;
inline constexpr Nombre kOptTipoRenta = NombresVentana::kOptTipoRenta;
inline constexpr Nombre kDialogoInicial = NombresVentana::kDialogoInicial;
inline constexpr Nombre kOkButton = NombresVentana::kOkButton;
inline constexpr Nombre kLblNumero = NombresVentana::kLblNumero;
inline constexpr Nombre kLblFila = NombresVentana::kLblFila;
inline constexpr Nombre kTxtMonto = NombresVentana::kTxtMonto;
inline constexpr Nombre kTxtTotal = NombresVentana::kTxtTotal;
inline constexpr Nombre kCmdGrabar = NombresVentana::kCmdGrabar;
inline constexpr Nombre kCmdCancelar = NombresVentana::kCmdCancelar;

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
