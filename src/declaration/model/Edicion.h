#pragma once

// Editing rules of the declaration boxes as pure functions: the key filter of each box class and
// the text a box shows on entering and on leaving it.

#include "declaration/model/Casillas.h"

#include "platform/runtime/KeyCodes.h"

#include <QChar>
#include <QString>

namespace edicion {

// The utility component's key filters: the key code to keep, or 0.
[[nodiscard]] int FiltraTeclaNumero(int tecla, bool admiteDecimal = false);
[[nodiscard]] int FiltraTeclaAlfanumerico(int tecla);
[[nodiscard]] int FiltraTeclaNombre(int tecla);
[[nodiscard]] int TeclaMayuscula(int tecla);

struct ResultadoTecla {
    int tecla = 0;           // key kept (0: dropped)
    bool activar = false;    // an assisted box opens its register or dialog
    bool siguiente = false;  // the focus moves to the next control
    bool modificado = false; // the declaration counts as modified
};

// True for a box whose keys are those of an amount in whole units (FiltraTeclaMontoEntero): every box
// but the refund choice, RUC, document-number and name boxes. Its commas are thousands separators.
[[nodiscard]] bool TomaMontos(int casilla);

// Key press in box 'casilla'. 'bloqueada': the box is locked. 'datoCombo': for a document-number
// box, the 71st character of the paired type combo's current text ('0' alphanumeric).
[[nodiscard]] ResultadoTecla FiltrarTecla(int casilla, int tecla, bool bloqueada, QChar datoCombo = QChar());

// Text a box shows while it has the focus (the bare whole number), and its length limit
// (0: unchanged, the window keeps what it had).
struct FormatoFoco {
    QString texto;
    int maxLength = 0;
};
[[nodiscard]] FormatoFoco AlEntrar(int casilla, const QString& texto);
// Leaving an enabled, unlocked box. 'deshabilitada' covers the disabled-box rule; 'enviada' the
// sent declaration (a disabled box then keeps its text).
[[nodiscard]] FormatoFoco AlSalir(int casilla, const QString& texto, bool deshabilitada = false, bool enviada = false);

// The widest text an amount box can show, as the sample its width is laid out for: the largest
// amount its typing, its list or dialog, or its computation can give it, all digits 9, with its
// separators and, unless the box only ever shows a positive amount plain, between parentheses.
// "" for a box that shows no amount (names, document numbers and RUCs, the declarant's name 801 to
// 803, the refund choice), laid out for its own text, and for a number the window has no box for
// other than 598, the amount to pay of the payment control.
[[nodiscard]] QString MontoMasAncho(int casilla);

// Order number of a sent declaration and its verifier digits: digits and Backspace only.
// In txtOrden every key marks the order number as typed and Enter moves to txtVerifica.
[[nodiscard]] ResultadoTecla FiltrarTeclaOrden(int tecla);
[[nodiscard]] ResultadoTecla FiltrarTeclaVerifica(int tecla);

} // namespace edicion
