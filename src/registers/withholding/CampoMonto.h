#pragma once

// The amount field of the register entry windows: what it shows on entry and on leaving, what a
// change does to a text that is no number, and which keys it keeps.

#include <QString>

namespace campo_monto {

// On entry: typing limit 13; "" becomes "0.00", any other amount a plain number with two decimals
// ("1,234.5" -> "1234.50"); a text beyond 10 integer or 2 decimal digits is kept as typed, to be
// corrected, never rounded, and a negative one (a stored amount the rule refused) as it is, its sign
// included. The caller selects the whole text.
// A text the amount rule does not take ("1,50") is kept as it is too, for leaving the box to refuse.
[[nodiscard]] QString AlEntrar(const QString& texto);
// Before AlSalir, however the box is left: false, after the digit message of ValidaDigitos
// ("Registre como máximo 10 enteros y 2 decimales"), when the amount has more digits than the
// column keeps; the caller then keeps the text as typed and sends the focus back to the box.
bool RevisaAlSalir(const QString& texto);
// On leaving: a text that is no amount (and not blank) becomes "0.00", a zero "0.00", any other
// value "###,###,###0.00"; an empty text stays empty. Typing limit 16.
[[nodiscard]] QString AlSalir(const QString& texto);
// Change: a text that is not blank and no amount in the making (rt::LooksLikeAmount: a letter, a
// sign) becomes "0." (caret after the point); an amount being typed, its commas included, is kept.
[[nodiscard]] bool AlCambiar(QString& texto);
// Key press (character code, 13 Enter, 8 Backspace) on the text with `seleccion` selected: a second
// "." is refused; a "," is a thousands separator where the box finds it can be one, and refused
// aloud where it cannot (FiltraComaMontoDecimal); a key past the box's limit
// (rt::key::AmountPastLimit) is refused with the digit message of ValidaDigitos; Enter moves on
// (*siguiente) when the text has at most 10 integer and 2 decimal digits (else the digit message)
// and, when exigeValor, its value is not 0; every key then passes the number filter with the point.
// Returns the key to keep, 0 to drop it.
[[nodiscard]] int Tecla(const QString& texto, const QString& seleccion, int tecla, bool exigeValor, bool* siguiente);

} // namespace campo_monto
