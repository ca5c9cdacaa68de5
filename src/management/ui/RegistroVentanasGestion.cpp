// The management lists join the main window's registry: Declaraciones > Modificar and Eliminar,
// Declaraciones Enviadas > Eliminar open frmModFor; Registrar número de orden and Recuperar
// Declaración open frmAbrirEnv.

#include "management/ui/RegistroVentanasGestion.h"

#include "management/ui/frmAbrirEnv.h"
#include "management/ui/frmModFor.h"

#include "shell/ui/Ventanas.h"

void RegistraVentanasGestion()
{
    RegistraVentana(QString::fromLatin1(kVentanaListaDeclaraciones), [](EstadoAplicacion& estado) {
        frmModFor ventana(estado, VentanaPrincipal());
        ventana.exec();
    });
    RegistraVentana(QString::fromLatin1(kVentanaListaEnviadas), [](EstadoAplicacion& estado) {
        frmAbrirEnv ventana(estado, VentanaPrincipal());
        ventana.exec();
    });
}
