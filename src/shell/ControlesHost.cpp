#include "shell/ControlesHost.h"

namespace {
BarraEstadoMemoria& barraMemoria()
{
    static BarraEstadoMemoria barra;
    return barra;
}
InterfazBarraEstado* barraActual = nullptr;
} // namespace

InterfazBarraEstado& BarradeEstadoXDV1()
{
    return barraActual ? *barraActual : barraMemoria();
}

void FijaBarradeEstado(InterfazBarraEstado* barra)
{
    barraActual = barra;
}
