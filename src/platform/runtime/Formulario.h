#pragma once

// The facts of the form that every layer and program shares, each written once: the form and its
// fiscal year.

// The form and its fiscal year.
inline constexpr const char* kFormulario = "0744";
inline constexpr const char* kEjercicio = "2012";
