#include "platform/runtime/Format.h"

namespace rt {

QString Format(const Decimal& value, const QString& pattern)
{
    return value.toString();
}

QString Format(const QString& text, const QString& pattern)
{
    return text;
}

QString Format(const QDate& date, const QString& pattern)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

bool IsDatePattern(const QString& pattern)
{
    return false;
}

} // namespace rt
