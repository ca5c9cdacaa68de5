// Compiled only by the test NombreControl.ANameMadeOutsideTheHeadersOfNamesDoesNotCompile, which passes
// when the compiler refuses this file for the reason below (the suffix .cc keeps it out of the
// linter's files): a control name is made only by the classes of the headers of names, so a misspelt
// one written anywhere else does not compile.
#include "shell/EstadoControles.h"

void UsaNombre(ctl::Nombre nombre);

void EscribeNombreMal()
{
    UsaNombre(ctl::Nombre("TxtNumRUX"));
}
