#pragma once

// The registers' view of the open declaration: its boxes through the declaration window, and the
// declaration in hand, the year and the modes from the program's state object. This is the one place
// that reads that state for the registers.

#include "registers/withholding/ContextoRegistro.h"

class EstadoAplicacion;
class Frm0728;

class CasillasFrm0728 : public CasillasDeclaracion {
public:
    explicit CasillasFrm0728(Frm0728& ventana);
    [[nodiscard]] QString Texto(int casilla) const override;
    void PonTexto(int casilla, const QString& texto) override;
    void PonLongitudMaxima(int casilla, int longitud) override;

private:
    Frm0728& ventana_;
};

// The declaration in hand, the year and the modes of the program's state object.
[[nodiscard]] ContextoRegistro ContextoDeLaDeclaracion(const EstadoAplicacion& estado, CasillasDeclaracion* casillas);
