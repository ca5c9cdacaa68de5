#pragma once

// Control names the tests declare: names of no window's control (to see that a window reports a
// name it does not carry) and names to check the type of names with.

#include "shell/EstadoControles.h"

namespace ctl {

// The names are made here and nowhere else: ctl::Nombre's constructor from a text is open to this
// class alone (shell/EstadoControles.h).
struct NombresPrueba {
    static constexpr Nombre kOptSom{"optSom"};
    static constexpr Nombre kOptSom1{"optSom(1)"};
    // Declared for no control of the declaration window.
    static constexpr Nombre kTxtNoExiste{"TxtNoExiste"};
    // Declared for no control of the withholding list window.
    static constexpr Nombre kLblCtd_Retencion{"LblCtd_Retencion"};
    static constexpr Nombre kCmdDividendo{"CmdDividendo"};
};

} // namespace ctl

namespace ctl::prueba {

// The names as the code uses them.
inline constexpr Nombre kOptSom = NombresPrueba::kOptSom;
inline constexpr Nombre kOptSom1 = NombresPrueba::kOptSom1;
inline constexpr Nombre kTxtNoExiste = NombresPrueba::kTxtNoExiste;
inline constexpr Nombre kLblCtd_Retencion = NombresPrueba::kLblCtd_Retencion;
inline constexpr Nombre kCmdDividendo = NombresPrueba::kCmdDividendo;

} // namespace ctl::prueba
