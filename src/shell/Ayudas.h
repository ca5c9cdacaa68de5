#pragma once

// Help topics (F1) of the module's windows, tabs and dialogs.
namespace ayudas {
inline constexpr int kPrincipal = 1039;
// The lists of declarations: working ones (print) and sent ones (print, modify, delete).
inline constexpr int kListaDeclaraciones = 1040;
inline constexpr int kListaEnviadas = 1041;
// Tabs of the declaration window.
inline constexpr int kIdentificacion = 1049;
inline constexpr int kPrimera = 1066;
inline constexpr int kSegunda = 1090;
inline constexpr int kTrabajo = 1065;
inline constexpr int kDeuda = 1042;
inline constexpr int kComplementaria = 1050;
// Tabs of the complementary information.
inline constexpr int kDatos = 1068;
inline constexpr int kOtrosIngresos = 1059;
inline constexpr int kAlquileres = 1007;
inline constexpr int kFideicomiso = 1053;
inline constexpr int kDividendos = 1045;
// Dialogs: the previous-year balance and the imputed rent share their tab's topic.
inline constexpr int kEjercicioAnterior = kDeuda;
inline constexpr int kFicta = kPrimera;
// The entry windows of the payment, credit and other-line registers.
inline constexpr int kDetalleRegistro = 1064;
} // namespace ayudas
