#pragma once

// The payer lists of the declaration's assisted boxes (ventanas::kRet) and the dividend entry of its
// dividend list (ventanas::kRetenciones) join the declaration window's registry. The main program
// calls this before its main window opens.
void RegistraVentanasRetencion();
