#pragma once

// The longest texts a list shows whole in a column, as samples for its width: a name or company
// name of 40 capitals and blanks as names are written, a RUC of 11 digits, a norm number of 15
// characters (its entry takes letters, digits, dashes and slashes: 15 capitals are the widest), and
// the widest amount a list holds (a line's total of twelve whole digits), with its cents and without.

#include <QString>

namespace rt {

inline const QString kLongestName = QStringLiteral("CONSULTORA INTEGRAL DE SERVICIOS MINEROS");
inline const QString kLongestRuc = QStringLiteral("20100000001");
inline const QString kLongestNormNumber = QStringLiteral("DECRETOLEGISLAT");
inline const QString kLongestAmount = QStringLiteral("999,999,999,999.99");
inline const QString kLongestWholeAmount = QStringLiteral("999,999,999,999");

} // namespace rt
