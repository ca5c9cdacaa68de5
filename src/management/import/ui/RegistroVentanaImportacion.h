#pragma once

// The import window joins the declaration window's registry under its "Archivo personalizado"
// button (ventanas::kSombra). The main program calls this before its main window opens.
void RegistraVentanaImportacion();
