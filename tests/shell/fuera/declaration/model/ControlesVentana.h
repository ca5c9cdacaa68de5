#pragma once

// Included only by NombreEnCabeceraParecida.cc: a header whose path ends as the declaration window's
// header of names does but which is not that header. A name made here does not compile.

#include "shell/EstadoControles.h"

namespace ctl::fuera {

inline constexpr Nombre kTxtNumRux{"TxtNumRUX"};

} // namespace ctl::fuera
