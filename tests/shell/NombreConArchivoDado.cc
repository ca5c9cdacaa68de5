// Compiled only by the test NombreControl.ANameMadeOutsideTheHeadersOfNamesDoesNotCompile, which passes
// when the compiler refuses this file: a name written with the path of a header of names beside it is
// still made outside that header, and no constructor takes a file.
#include "shell/EstadoControles.h"

void UsaNombre(ctl::Nombre nombre);

void EscribeNombreConArchivo()
{
    UsaNombre(ctl::Nombre("TxtNumRUX", "declaration/model/ControlesVentana.h"));
}
