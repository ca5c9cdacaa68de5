// The declaration window's "Archivo personalizado" button opens the import window through the
// declaration window's registry (ventanas::kSombra); this is where the import takes the window's
// boxes and controls in hand.

#include "management/import/ui/RegistroVentanaImportacion.h"

#include "management/import/ui/frmSombra.h"

#include "declaration/model/ControlesVentana.h"
#include "declaration/model/Edicion.h"
#include "declaration/ui/Controles.h"
#include "declaration/ui/Frm0728.h"
#include "declaration/ui/VentanasDeclaracion.h"

#include "shell/AppState.h"

namespace {

// What the import reads and changes of the open declaration window, through its box model (the
// widgets follow the model).
class DeclaracionFrm0728 : public DeclaracionImporta {
public:
    explicit DeclaracionFrm0728(Frm0728& ventana) : ventana_(ventana) {}

    QString Texto(int casilla) const override { return ventana_.Texto(casilla); }
    void PonTexto(int casilla, const QString& texto) override { ventana_.PonTexto(casilla, texto); }
    rt::Decimal Vale(int casilla) const override { return ventana_.Vale(casilla); }
    // The digits a box takes as typed.
    int Cifras(int casilla) const override { return edicion::AlEntrar(casilla, QString()).maxLength; }
    void HabilitaCondominios() override
    {
        Frm0728Modelo& m = ventana_.modelo();
        m.setControlHabilitado(ctl::kFraCondominios, true);
        m.setControlHabilitado(ctl::Elemento(ctl::kOptCondomino, ctl::kNo), true);
        m.setControlHabilitado(ctl::Elemento(ctl::kOptCondomino, ctl::kSi), true);
    }
    bool Concepto(int i) const override { return ventana_.Concepto(i); }
    bool NoRectifica() const override { return ventana_.modelo().opcion(ctl::kOptRectifica) == ctl::kNo; }
    void BloqueaPersonalizado(bool tambienRenta) override
    {
        Frm0728Modelo& m = ventana_.modelo();
        m.setControlHabilitado(ctl::Elemento(ctl::kOptSom, ctl::kSi), false);
        m.setControlHabilitado(ctl::Elemento(ctl::kOptSom, ctl::kNo), false);
        m.setControlHabilitado(ctl::kFraPersonalizado, false);
        // The income-type boxes follow the frame once the window has closed (the declaration
        // window does it).
        if (tambienRenta)
            m.setControlHabilitado(ctl::kFraRenta, false);
    }

private:
    Frm0728& ventana_;
};

void abreImportacion(const PedidoVentana& p)
{
    if (!p.ventana || !p.ventana->estado().dbBase)
        return;
    DeclaracionFrm0728 declaracion(*p.ventana);
    frmSombra w(EntornoDesdeEstado(p.ventana->estado()), declaracion, p.padre);
    EjecutaDialogo(w);
}

} // namespace

void RegistraVentanaImportacion()
{
    RegistraVentanaDeclaracion(QString::fromLatin1(ventanas::kSombra), abreImportacion);
}
