#pragma once

// Control names the tests use for controls a window does not carry (to see that the window reports
// a name it does not have) and to check the type of names with. No test makes a name of its own: a
// name is made only by the headers of names of the windows, so these are the declaration window's,
// or elements of its arrays that no window has.

#include "declaration/model/ControlesVentana.h"

namespace ctl::prueba {

// The declaration window's option array "optSom".
inline constexpr Nombre kOptSom = ctl::kOptSom;
// An element of that array no window has: "optSom(99)".
inline constexpr Nombre kNoExiste = ctl::kOptSom.en(99);
// Declared for the declaration window, not for the withholding lists: "LblTotalFid".
inline constexpr Nombre kDeLaDeclaracion = ctl::kLblTotalFid;

} // namespace ctl::prueba
