#pragma once

// The longest texts a list shows whole in a column, as samples for its width: a name or company
// name of 40 capitals and blanks as names are written, and a RUC of 11 digits.

#include <QString>

namespace rt {

inline const QString kLongestName = QStringLiteral("CONSULTORA INTEGRAL DE SERVICIOS MINEROS");
inline const QString kLongestRuc = QStringLiteral("20100000001");

} // namespace rt
