// The declaration window joins the main window's registry: Declaraciones > Nueva, the list of
// working declarations and the list of sent declarations open it by this name.

#include "declaration/ui/Frm0728.h"

#include "shell/ui/Ventanas.h"

KV_REGISTRA_VENTANA(QString::fromLatin1(kVentanaDeclaracion), [](EstadoAplicacion& estado) { Frm0728::Abrir(estado, VentanaPrincipal()); });
