#pragma once

// The mod-11 check digit shared by DigitoVerificador and the utility component.

#include <QList>

// Weights 2, 3, 4, 5, 6, 7, 2, ... from the rightmost value; d = 11 - (s mod 11), where 11 becomes 1
// and 10 becomes 0, so the digit is always 0 to 9.
[[nodiscard]] int DigitoModulo11(const QList<int>& valores);
