#pragma once

// Control names the tests declare: names of no window's control (to see that a window reports a
// name it does not carry) and names to check the type of names with.

#include "shell/EstadoControles.h"

namespace ctl::prueba {

inline constexpr Nombre kOptSom{"optSom"};
inline constexpr Nombre kOptSom1{"optSom(1)"};
// Declared for no control of the declaration window.
inline constexpr Nombre kTxtNoExiste{"TxtNoExiste"};
// Declared for no control of the withholding list window.
inline constexpr Nombre kLblCtd_Retencion{"LblCtd_Retencion"};
inline constexpr Nombre kCmdDividendo{"CmdDividendo"};

} // namespace ctl::prueba
