// Compiled only by the test NombreControl.ANameMadeOutsideTheHeadersOfNamesDoesNotCompile, which passes
// when the compiler refuses this file: the header it includes ends like a header of names, but a path
// makes no name.
#include "fuera/declaration/model/ControlesVentana.h"

ctl::Nombre NombreDeCabeceraParecida()
{
    return ctl::fuera::kTxtNumRux;
}
