// The declaration window opens the lists of its payment and credit boxes, the norm register of the
// breakdown dialogs of boxes 200 and 201, and the trust and co-owner entries of its grids through
// its registry; this is where those windows take the declaration in hand.

#include "registers/payments/ui/RegistroVentanasPagos.h"

#include "registers/payments/ui/VentanasPagos.h"
#include "registers/payments/NombresPagos.h"

#include "registers/withholding/ui/CasillasFrm0728.h"

#include "declaration/ui/Dialogos.h"
#include "declaration/ui/Frm0728.h"
#include "declaration/ui/VentanasDeclaracion.h"

#include "shell/AppState.h"

#include "platform/ui/Grid.h"
#include "platform/ui/TextBox.h"

namespace {

using Lista = std::function<std::unique_ptr<VentanaListaPagos>(const ContextoRegistro&, const PedidoVentana&)>;

// Wraps a list factory into an opener for the registry. The factory is copied into the returned
// closure, because that closure is called after RegistraVentanasPagos has returned.
AbridorVentana abridorLista(const Lista& crea)
{
    return [crea](const PedidoVentana& p) {
        // Without a declaration window or an open database the request is dropped with no message.
        if (!p.ventana || !p.ventana->estado().dbBase)
            return;
        // Declared before the window because the context points at casillas: locals are destroyed
        // in reverse order, so the window goes first.
        CasillasFrm0728 casillas(*p.ventana);
        auto w = crea(ContextoDeLaDeclaracion(p.ventana->estado(), &casillas), p);
        MuestraVentana(*w);
    };
}

// Box 540: the breakdown dialog of box 201 shows the total too.
void escribeInafectas(const QString& texto)
{
    // With that dialog closed there is nowhere to show the total, and the text is dropped.
    if (FrmInafectas* d = FrmInafectas::Abierta())
        d->TxtMonto(5)->setText(texto);
}

void abreFideicomiso(const PedidoVentana& p)
{
    if (!p.ventana || !p.ventana->estado().dbBase)
        return;
    const EstadoAplicacion& estado = p.ventana->estado();
    const bool nuevo = p.modo != ModoEntrada::Modifica;
    QVariantMap fila;
    // An existing row is handed over as a copy of the grid's current row; a new entry gets an
    // empty map.
    if (!nuevo)
        for (const char* campo : {"tip_doc_fiduciario", "num_doc_fiduciario", "tip_doc_fideicomitente", "num_doc_fideicomitente",
                                  "tip_patrimonio", "des_tip_patrimonio", "tip_fideicomiso", "des_tip_fideicomiso", "mto_saldo"})
            fila.insert(QString::fromLatin1(campo), p.ventana->TDBGrid1()->currentField(QString::fromLatin1(campo)));
    Frm0728* ventana = p.ventana;
    CasillasFrm0728 casillas(*ventana);
    FrmFide731 w(
        ContextoDeLaDeclaracion(estado, &casillas), nuevo, fila, [ventana] { ventana->Get_Fideicomiso(); }, p.padre);
    MuestraVentana(w);
}

void abreCondominio(const PedidoVentana& p)
{
    if (!p.ventana || !p.ventana->estado().dbBase)
        return;
    Frm0728* ventana = p.ventana;
    // The entry reaches the declaration's grid through three callbacks: refresh it, read
    // NumSuministros and write the kLblNumSum text. They hold a bare pointer, so the entry has to
    // close before the declaration window does.
    GridCondominos grid{[ventana] { ventana->refrescargrid(); }, [ventana] { return ventana->NumSuministros(); },
                        [ventana](const QString& t) { ventana->modelo().setControlTexto(ctl::pag::kLblNumSum, t); }};
    CasillasFrm0728 casillas(*ventana);
    frmCondominio w(ContextoDeLaDeclaracion(ventana->estado(), &casillas), grid, p.padre);
    // The constructor has already run Form_Load by now, so this flag acts on what the user does
    // next, not on the initial loading.
    w.entrada().bNuevoRuc = p.bNuevo;
    MuestraVentana(w);
}

} // namespace

void RegistraVentanasPagos()
{
    // Payments and norms serve several boxes and pass on the sCasilla of the request; the other
    // three lists belong to one box each, which their factories fix. The last two registrations
    // open an entry directly, with no list in between.
    RegistraVentanaDeclaracion(QString::fromLatin1(ventanas::kPagos),
                               abridorLista([](const ContextoRegistro& c, const PedidoVentana& p) { return frmPagos(c, p.sCasilla, p.padre); }));
    RegistraVentanaDeclaracion(QString::fromLatin1(ventanas::kPagCta),
                               abridorLista([](const ContextoRegistro& c, const PedidoVentana& p) { return frmPagCta(c, p.padre); }));
    RegistraVentanaDeclaracion(QString::fromLatin1(ventanas::kFext),
                               abridorLista([](const ContextoRegistro& c, const PedidoVentana& p) { return frmFext(c, p.padre); }));
    RegistraVentanaDeclaracion(QString::fromLatin1(ventanas::kAmazonia),
                               abridorLista([](const ContextoRegistro& c, const PedidoVentana& p) { return FrmAmazonia(c, p.padre); }));
    RegistraVentanaDeclaracion(QString::fromLatin1(ventanas::kNorma),
                               abridorLista([](const ContextoRegistro& c, const PedidoVentana& p) {
                                   return frmNorma(c, p.sCasilla, escribeInafectas, p.padre);
                               }));
    RegistraVentanaDeclaracion(QString::fromLatin1(ventanas::kFide731), abreFideicomiso);
    RegistraVentanaDeclaracion(QString::fromLatin1(ventanas::kCondominio), abreCondominio);
}
