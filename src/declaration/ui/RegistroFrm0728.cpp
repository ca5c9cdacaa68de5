// The declaration window joins the main window's registry: Declaraciones > Nueva, the list of
// working declarations and the list of sent declarations open it by this name.

#include "declaration/ui/RegistroFrm0728.h"

#include "declaration/ui/Frm0728.h"

#include "shell/ui/Ventanas.h"

void RegistraFrm0728()
{
    RegistraVentana(QString::fromLatin1(kVentanaDeclaracion), [](EstadoAplicacion& estado) { Frm0728::Abrir(estado, VentanaPrincipal()); });
}
