// The option buttons of the window: the questions a declarant answers. The window asks what the
// user must confirm; what each answer opens, closes or clears is the model's (ReglasVentana).

#include "declaration/ui/Frm0728.h"
#include "declaration/ui/Frm0728Interno.h"

void Frm0728::Opcion_Click(ctl::Nombre grupo, int i)
{
    const bool concepto = ventana::HayConcepto(modelo_);
    const QString titulo = windowTitle();
    auto pregunta = [&](const QString& texto) {
        return rt::MsgBox(texto, rt::MsgButtons::YesNo, rt::MsgIcon::Critical, titulo, 1) == rt::MsgAnswer::Yes;
    };
    // The exempt (200) and non-taxable (201) income boxes: Sí opens the box for its assistant; No closes
    // it, once confirmed when the assistant holds amounts (its norm register and breakdown are then
    // cleared; without the confirmation the answer goes back to Sí).
    auto opcionAsistente = [&](int casilla, const QString& casillaNorma, void (*borra)(Frm0728Modelo&), bool atiendeNo) {
        if (i == ctl::kSi) {
            modelo_.Habcasilla(casilla);
            modelo_.setColorFondo(casilla, colores::kCian);
        } else if (i == ctl::kNo && atiendeNo) {
            if (modelo_.Vacio(casilla)) {
                modelo_.Descasilla(casilla);
            } else if (pregunta(QStringLiteral("Ya ha registrado datos en el asistente de la casilla %1. Si cambia se "
                                               "borrará esta información. ¿Esta seguro?")
                                    .arg(casilla))) {
                // The breakdown is cleared only with its norm register.
                if (BorraAsis(casillaNorma))
                    borra(modelo_);
                else
                    modelo_.setOpcion(grupo, ctl::kSi);
            } else {
                modelo_.setOpcion(grupo, ctl::kSi);
            }
        }
    };

    if (grupo == ctl::kOptRectifica) {
        modelo_.bCambios = true;
        if (i == ctl::kSi) {
            if (!estado_.bCargando)
                rt::MsgBox(QStringLiteral("Recuerde que debe consignar información en todas las casillas inclusive "
                                          "aquellas que no está rectificando."),
                           rt::MsgButtons::Ok, rt::MsgIcon::Exclamation, titulo);
            HabilitaFraRenta(!estado_.bEnviada);
        } else if (i == ctl::kNo) {
            if (!estado_.bEnviada && !concepto)
                return;
            HabilitaFraRenta(false);
        }
    } else if (grupo == ctl::kOptSom) {
        const QString mensajeRenta =
            QStringLiteral("Indique el tipo de renta (s) a declarar (dato ubicado en el rubro Identificación)");
        // An answer that cannot stand yet is taken back, and the import button with it.
        if (i == ctl::kSi) {
            ventana::HabilitaImportar(modelo_, true);
            if (estado_.bCargando)
                return;
            if (estado_.iOperacion == Operacion::Nueva && Trim(cmbRuc_->currentText()).isEmpty()) {
                MensajeError(QStringLiteral("Debe seleccionar un declarante (dato ubicado en el rubro Identificación)"), titulo);
                modelo_.limpiarOpcion(grupo);
                ventana::HabilitaImportar(modelo_, false);
            } else if (!concepto) {
                MensajeInformacion(mensajeRenta, titulo);
                modelo_.limpiarOpcion(grupo);
                ventana::HabilitaImportar(modelo_, false);
            }
        } else if (i == ctl::kNo) {
            ventana::HabilitaImportar(modelo_, false);
            if (estado_.bCargando)
                return;
            if (!concepto) {
                MensajeInformacion(mensajeRenta, titulo);
                modelo_.limpiarOpcion(grupo);
                ventana::HabilitaImportar(modelo_, true);
            }
        }
    } else if (grupo == ctl::kOptExonera) {
        // While the window opens, No leaves the exempt income box as it is.
        opcionAsistente(200, QStringLiteral("386"), ventana::BorraExoneradas, modelo_.bFormCargado);
    } else if (grupo == ctl::kOptInafecta) {
        opcionAsistente(201, QStringLiteral("540"), ventana::BorraInafectas, true);
    } else if (grupo == ctl::kOptCondomino) {
        if (i == ctl::kSi) {
            ventana::HabilitaCondominos(modelo_, true);
        } else if (i == ctl::kNo) {
            ventana::HabilitaCondominos(modelo_, false);
            const Lectura<long> condominos = modelo_.bFormCargado ? listas::CuentaCondominos(estado_) : Lectura<long>(0L);
            if (!condominos.ok()) {
                // Whether co-owners are listed is not known: the answer goes back to Sí.
                ventana::HabilitaCondominos(modelo_, true);
                modelo_.setOpcion(grupo, ctl::kSi);
            } else if (*condominos >= 1) {
                if (pregunta(QStringLiteral("Ya ha registrado condóminos. Si cambia se borrará esta información. "
                                            "¿Esta seguro?"))) {
                    if (!BorraSuministros()) {
                        ventana::HabilitaCondominos(modelo_, true);
                        modelo_.setOpcion(grupo, ctl::kSi);
                        return;
                    }
                    modelo_.setControlTexto(ctl::kLblNumSum, QStringLiteral("0 Registro(s)"));
                    // Without first-category rents the question goes back unanswered.
                    if (modelo_.Vacio(100) && modelo_.Vacio(102))
                        modelo_.limpiarOpcion(grupo);
                } else {
                    modelo_.setOpcion(grupo, ctl::kSi);
                }
            }
        }
    } else if (grupo == ctl::kOptElabora) {
        if (!modelo_.bFormCargado)
            return;
        if (i == ctl::kElaboraContribuyente)
            ventana::ElaboraContribuyente(modelo_, estado_.sRucDeclarante, [this](const QString& t) { return LongitudDocumento(estado_, t); });
        else if (i == ctl::kElaboraRepresentante)
            ventana::ElaboraRepresentante(modelo_);
    }
}
