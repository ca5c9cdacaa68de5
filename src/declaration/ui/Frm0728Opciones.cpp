// The option buttons of the window: the questions a declarant answers. The window asks what the
// user must confirm; what each answer opens, closes or clears is the model's (ReglasVentana).

#include "declaration/ui/Frm0728.h"
#include "declaration/ui/Frm0728Interno.h"

void Frm0728::Opcion_Click(const QString& grupo, int i)
{
    const bool concepto = ventana::HayConcepto(modelo_);
    const QString titulo = windowTitle();
    auto pregunta = [&](const QString& texto) {
        return rt::MsgBox(texto, rt::MsgButtons::YesNo, rt::MsgIcon::Critical, titulo, 1) == rt::MsgAnswer::Yes;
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
        if (i == ctl::kSi) {
            modelo_.Habcasilla(200);
            modelo_.setColorFondo(200, colores::kCian);
        } else if (i == ctl::kNo && modelo_.bFormCargado) {
            if (modelo_.Vacio(200)) {
                modelo_.Descasilla(200);
            } else if (pregunta(QStringLiteral("Ya ha registrado datos en el asistente de la casilla 200. Si cambia se "
                                               "borrará esta información. ¿Esta seguro?"))) {
                listas::BorraAsistente(estado_, QStringLiteral("386"));
                ventana::BorraExoneradas(modelo_);
            } else {
                modelo_.setOpcion(grupo, ctl::kSi);
            }
        }
    } else if (grupo == ctl::kOptInafecta) {
        if (i == ctl::kSi) {
            modelo_.Habcasilla(201);
            modelo_.setColorFondo(201, colores::kCian);
        } else if (i == ctl::kNo) {
            if (modelo_.Vacio(201)) {
                modelo_.Descasilla(201);
            } else if (pregunta(QStringLiteral("Ya ha registrado datos en el asistente de la casilla 201. Si cambia se "
                                               "borrará esta información. ¿Esta seguro?"))) {
                listas::BorraAsistente(estado_, QStringLiteral("540"));
                ventana::BorraInafectas(modelo_);
            } else {
                modelo_.setOpcion(grupo, ctl::kSi);
            }
        }
    } else if (grupo == ctl::kOptCondomino) {
        if (i == ctl::kSi) {
            ventana::HabilitaCondominos(modelo_, true);
        } else if (i == ctl::kNo) {
            ventana::HabilitaCondominos(modelo_, false);
            if (modelo_.bFormCargado && listas::CuentaCondominos(estado_) >= 1) {
                if (pregunta(QStringLiteral("Ya ha registrado condóminos. Si cambia se borrará esta información. "
                                            "¿Esta seguro?"))) {
                    BorraSuministros();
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
