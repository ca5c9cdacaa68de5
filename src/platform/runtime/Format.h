#pragma once

#include "platform/runtime/Decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace rt {

// Number formatting with the classic pattern language, independent of the machine's locale:
//   '#' digit if any, '0' digit or zero, '.' decimal point, ',' thousands grouping,
//   ';' separates the positive, negative (printed without minus) and zero sections,
//   '%' multiplies by 100, "text" and \c literals, any other character copied.
// Halves round away from zero to the pattern's decimal places. Zero with a pattern that has no
// '0' in its integer part prints no integer digits (Format(0, "####") == ""). A value at the limit
// (beyond the range, Decimal::atLimit) is never formatted into a number inside it: it gives its own
// text, which reads back at the limit; so does a value the pattern's rounding or percent takes onto
// the limit (the limit's text, of the value's sign).
[[nodiscard]] QString Format(const Decimal& value, const QString& pattern);
template <std::integral T>
[[nodiscard]] QString Format(T value, const QString& pattern)
{
    return Format(Decimal(value), pattern);
}

// Text: read exactly as a number when it is numeric (see IsNumeric) and formatted; a date text
// ("dd/mm/yyyy" or ISO) with a date pattern is formatted as a date; anything else, and a number
// beyond the range, comes back unchanged.
[[nodiscard]] QString Format(const QString& text, const QString& pattern);
[[nodiscard]] inline QString Format(const char* text, const QString& pattern) { return Format(QString::fromUtf8(text), pattern); }

// Date patterns: d, dd, m, mm, yy, yyyy (and h/hh, n/nn, s/ss as zero time); other characters copied.
// "dd/mm/yyyy", "ddmmyyyy", "yyyymmdd". An invalid date gives "".
[[nodiscard]] QString Format(const QDate& date, const QString& pattern);

// A field value as a recordset or a grid gives it: Null gives ""; a date or date-time is formatted as a
// date; integers and decimals exactly; a real through Decimal::fromDouble; text as Format(text).
[[nodiscard]] QString FormatValue(const QVariant& value, const QString& pattern);

// True when the pattern is a date pattern (contains d, m or y placeholders and no # or 0).
[[nodiscard]] bool IsDatePattern(const QString& pattern);

} // namespace rt
