// The management lists join the main window's registry: Declaraciones > Modificar and Eliminar,
// Declaraciones Enviadas > Eliminar open frmModFor; Registrar número de orden and Recuperar
// Declaración open frmAbrirEnv.

#include "management/frmAbrirEnv.h"
#include "management/frmModFor.h"

#include "shell/ui/Ventanas.h"

KV_REGISTRA_VENTANA(QString::fromLatin1(kVentanaListaDeclaraciones), [](EstadoAplicacion& estado) {
    frmModFor ventana(estado, VentanaPrincipal());
    ventana.exec();
});

KV_REGISTRA_VENTANA(QString::fromLatin1(kVentanaListaEnviadas), [](EstadoAplicacion& estado) {
    frmAbrirEnv ventana(estado, VentanaPrincipal());
    ventana.exec();
});
