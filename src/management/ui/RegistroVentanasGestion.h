#pragma once

// The management lists join the main window's registry: Declaraciones > Modificar and Eliminar,
// Declaraciones Enviadas > Eliminar open frmModFor; Registrar número de orden and Recuperar
// Declaración open frmAbrirEnv. The main program calls this before its main window opens.
void RegistraVentanasGestion();
