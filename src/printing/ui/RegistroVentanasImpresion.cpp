// The print chooser under the main window's Imprimir commands (kVentanaImprimir), and the
// consistency window under the declaration window's Validar (ventanas::kConsist).

#include "printing/ui/RegistroVentanasImpresion.h"

#include "printing/ui/FrmConsist.h"
#include "printing/ui/frmImprimir.h"

#include "declaration/model/Casillas.h"
#include "declaration/ui/Frm0728.h"
#include "declaration/ui/VentanasDeclaracion.h"
#include "shell/AppState.h"
#include "shell/ControlesHost.h"
#include "shell/ModGen.h"
#include "shell/ui/Ventanas.h"

EntornoImpresion EntornoDelEstado(EstadoAplicacion& estado)
{
    EntornoImpresion x;
    // The cast is to a reference, so the assignment fills the base part of x in place and leaves
    // the print-only fields for the lines below.
    static_cast<ContextoDeclaracion&>(x) = ContextoDe(estado);
    x.bEnviada = estado.bListaEnviadas;
    // This lambda and the tax unit one hold estado by reference and read it at each call, so
    // estado must outlive x and its copies.
    x.tipoUsuario = [&estado]() -> db::Result<QString> {
        const Lectura<QString> tipo = TipoUsuario(estado.dbBase.get(), estado.sSysUser);
        if (!tipo.ok())
            return tipo.error();
        return *tipo;
    };
    // The job reads the year's tax unit for itself: the program's own stays as its opening read it.
    x.uitDelEjercicio = [&estado] { return UitDelEjercicio(estado); };
    x.excedeCasilla = casillas::ExcedeCasilla;
    return x;
}

void MuestraDeclaracionEnBarra(const DeclaracionEnMano& enMano, const DeclaracionImpresa& declaracion)
{
    InterfazBarraEstado& barra = BarradeEstadoXDV1();
    barra.setNumdoc(declaracion.ruc);
    barra.setRazonsocial(declaracion.razonSocial);
    barra.setFormulario(declaracion.formulario);
    barra.setPeriodo_ejercicio(enMano.sEjercicio);
}

void DeclaracionElegida(EstadoAplicacion& estado, const DeclaracionImpresa& declaracion)
{
    // The bar is filled before sEjercicio is replaced, so this call shows the period held until
    // now.
    MuestraDeclaracionEnBarra(estado, declaracion);
    estado.sRucDeclarante = declaracion.ruc;
    estado.sEjercicio = QString::fromLatin1(kEjercicio);
    estado.sRazonSocial = declaracion.razonSocial;
    estado.iSemana = declaracion.semana;
}

namespace {

void abreImprimir(EstadoAplicacion& estado)
{
    // The first callback changes the declarant in hand, the second touches only the status bar:
    // returning to the chooser must not count as a new choice. The chooser is modal, so the
    // captured estado is still there whenever either one runs.
    AbreImprimir(
        EntornoDelEstado(estado), VentanaPrincipal(), [&estado](const DeclaracionImpresa& d) { DeclaracionElegida(estado, d); },
        [&estado](const DeclaracionImpresa& d) { MuestraDeclaracionEnBarra(estado, d); });
}

void abreConsistencia(const PedidoVentana& pedido)
{
    // The report path comes from the declaration window's own state, so without that window there
    // is no list to open.
    if (!pedido.ventana)
        return;
    MuestraInconsistencias(pedido.ventana->estado().sArchivoReporte, pedido.padre);
}

} // namespace

void RegistraVentanasImpresion()
{
    RegistraVentana(QString::fromLatin1(kVentanaImprimir), abreImprimir);
    RegistraVentanaDeclaracion(QString::fromLatin1(ventanas::kConsist), abreConsistencia);
}
