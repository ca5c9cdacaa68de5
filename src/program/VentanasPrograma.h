#pragma once

// Every window of the module joins the registries of the main window (by kVentana… names) and of
// the declaration window (by ventanas:: names): the declaration window, the management lists, the
// print chooser and the consistency window, the import window and the registers. KV744's main calls
// this once before its main window opens; tests that drive the whole program call it too.
void RegistraVentanasPrograma();
