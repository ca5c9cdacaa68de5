#pragma once

// The declaration window joins the main window's registry: Declaraciones > Nueva, the list of working
// declarations and the list of sent declarations open it by kVentanaDeclaracion. The main program
// calls this before its main window opens, and so does a test that opens the window by that name.
void RegistraFrm0728();
