#pragma once

#include <QList>
#include <QString>

// The detail subjects of a declaration that the window keeps in work copies: the working table,
// its work copy, how many fields of the work copy are stored (from its first field on; in the
// working table they follow the four key fields, in the history twin the key and Correl) and the
// number of leading fields of a stored row that its record control code adds up by value.
struct TablaDetalle {
    const char* tabla;    // working table; the history twin is "H" & tabla
    const char* temporal; // work copy
    int campos;           // work fields copied, from position 0
    int indice;           // n of the record control code
};

// Every table keyed by a declaration besides its header (CAB) and boxes (DET), with its work copy,
// in the order of deletion: the 17 pairs the window copies, and F0724FIDEICOM and the import marker
// F0731IMPORTA, whose work copies the window only empties (campos 0). The deletion of a declaration
// (management) reads its tables from here.
const QList<TablaDetalle>& TablasConTemporal();

// The 17 pairs in the order of opening and of saving.
const QList<TablaDetalle>& TablasDetalle();

// Every work copy emptied when a declaration is opened, in order.
const QList<QString>& TablasTemporales();

// Work copies whose rows of a box go when its income type is cleared, in order ("" for none).
[[nodiscard]] QList<QString> TemporalesDeCasilla(int casilla);
