#include "registers/withholding/EntradaRegistro.h"

void EntradaRegistro::cargaEntrada()
{
    bModificado = false;
    if (!nuevo_)
        Captura_Datos();
    bModificado = false;
}

bool EntradaRegistro::Aceptar()
{
    foco.clear();
    if (!Valida_Datos() || !grabaEntrada())
        return false;
    bModificado = true;
    refrescaLista();
    if (nuevo_) {
        Limpia_variables();
    } else {
        cerrada = true;
    }
    bModificado = false;
    return true;
}
