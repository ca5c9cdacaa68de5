// The declaration window opens the payer lists of its assisted boxes and the dividend entry of its
// dividend list through its registry; this is where the registers take the declaration in hand.

#include "registers/withholding/ui/RegistroVentanas.h"

#include "registers/withholding/ui/CasillasFrm0728.h"
#include "registers/withholding/ui/VentanasRetencion.h"

#include "declaration/model/Edicion.h"
#include "declaration/ui/Frm0728.h"
#include "declaration/ui/VentanasDeclaracion.h"

#include "shell/AppState.h"

#include "platform/ui/Grid.h"

CasillasFrm0728::CasillasFrm0728(Frm0728& ventana) : ventana_(ventana) {}

QString CasillasFrm0728::Texto(int casilla) const
{
    return ventana_.Texto(casilla);
}

void CasillasFrm0728::PonTexto(int casilla, const QString& texto)
{
    // The total a register writes shows as the box shows a typed amount once the user leaves it.
    const Frm0728Modelo& m = ventana_.modelo();
    ventana_.PonTexto(casilla, edicion::AlSalir(casilla, texto, !m.habilitado(casilla), ventana_.estado().bEnviada).texto);
}

void CasillasFrm0728::PonLongitudMaxima(int casilla, int longitud)
{
    ventana_.modelo().setMaxLength(casilla, longitud);
}

ContextoRegistro ContextoDeLaDeclaracion(const EstadoAplicacion& estado, CasillasDeclaracion* casillas)
{
    ContextoRegistro ctx;
    static_cast<ContextoDeclaracion&>(ctx) = ContextoDe(estado);
    ctx.estado = &estado;
    ctx.dTasaDividendo = estado.dTasaDividendo;
    ctx.hoy = QDate::currentDate();
    ctx.casillas = casillas;
    return ctx;
}

namespace {

// The registers run on the state object of the declaration window that opens them.
void abreListaPagadores(const PedidoVentana& p)
{
    if (!p.ventana || !p.ventana->estado().dbBase)
        return;
    const EstadoAplicacion& estado = p.ventana->estado();
    CasillasFrm0728 casillas(*p.ventana);
    frmRet w(ContextoDeLaDeclaracion(estado, &casillas), p.sCasilla, p.padre);
    MuestraVentana(w);
}

void abreDividendo(const PedidoVentana& p)
{
    if (!p.ventana || !p.ventana->estado().dbBase)
        return;
    const EstadoAplicacion& estado = p.ventana->estado();
    QVariantList fila;
    if (p.modo == ModoEntrada::Modifica) {
        ui::Grid* grid = p.ventana->Grid_Dividendos();
        for (const char* campo : {"num_RUC", "des_entpagadora", "fec_retenida", "mto_distribuido", "mto_retenido"})
            fila << grid->currentField(QString::fromLatin1(campo));
    }
    Frm0728* ventana = p.ventana;
    CasillasFrm0728 casillas(*ventana);
    FrmRetenciones w(
        ContextoDeLaDeclaracion(estado, &casillas), p.modo, fila, [ventana] { ventana->Get_Dividendos(); }, p.padre);
    MuestraVentana(w);
}

} // namespace

void RegistraVentanasRetencion()
{
    RegistraVentanaDeclaracion(QString::fromLatin1(ventanas::kRet), abreListaPagadores);
    RegistraVentanaDeclaracion(QString::fromLatin1(ventanas::kRetenciones), abreDividendo);
}
