#pragma once

// The lists of the declaration's payment and credit boxes, the norm register of the breakdown
// dialogs of boxes 200 and 201, and the trust and co-owner entries of its grids join the declaration
// window's registry. The main program calls this before its main window opens.
void RegistraVentanasPagos();
