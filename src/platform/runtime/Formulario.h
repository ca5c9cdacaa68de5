#pragma once

// The facts of the form that every layer and program shares, each written once: the form and its
// fiscal year, the modes a list's entry window opens in, and the colours the windows paint.

#include <QString>
#include <QtGlobal>

// The form and its fiscal year.
inline constexpr const char* kFormulario = "0744";
inline constexpr const char* kEjercicio = "2012";

namespace formulario_detalle {
[[nodiscard]] constexpr int Numero(const char* digitos)
{
    int n = 0;
    for (; *digitos; ++digitos)
        n = n * 10 + (*digitos - '0');
    return n;
}
} // namespace formulario_detalle

// kEjercicio as a number (dates, the years printed beside it).
inline constexpr int kAnioEjercicio = formulario_detalle::Numero(kEjercicio);

// A box as the tables key it, three digits: 2 -> "002".
[[nodiscard]] inline QString NumeroCasilla(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// What a list's entry window is opened for (PedidoVentana::modo).
enum class ModoEntrada {
    Ninguno = 0,  // no entry window opened yet
    Nuevo = 1,    // a new row
    Modifica = 2, // the selected row
};

// Colour values of the controls (&H00BBGGRR; values with the high bit set are system colours).
namespace colores {
constexpr qint64 kBlanco = 0xFFFFFF;
constexpr qint64 kCian = 0xFFFF00;
constexpr qint64 kBotonSistema = 0x8000000F;   // system button face
constexpr qint64 kVentanaSistema = 0x80000005; // system window background
constexpr qint64 kGris = 0xC0C0C0;
constexpr qint64 kDiseno = -1; // as designed: the window leaves the control's colour alone
} // namespace colores

// Colours of the program's own pictures (0xRRGGBB).
inline constexpr unsigned kColorFondoOscuro = 0x1f4e79;
inline constexpr unsigned kColorFondoClaro = 0xd6e4f0;
