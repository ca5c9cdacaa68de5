#include "platform/db/Amounts.h"

#include "platform/db/Statement.h"
#include "platform/runtime/Strings.h"

namespace db {

namespace {

DbError beyondRange(const QVariant& stored)
{
    return DbError::make(jet::NumericOverflow, QLatin1Char('"') + stored.toString() + QLatin1Char('"'));
}

} // namespace

Result<std::optional<rt::Decimal>> ReadAmount(const QVariant& stored)
{
    if (stored.isNull())
        return std::optional<rt::Decimal>();
    rt::Decimal amount;
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return std::optional<rt::Decimal>(rt::Decimal(stored.toLongLong()));
    case QMetaType::Double:
        amount = rt::Decimal::fromDouble(stored.toDouble());
        if (amount.atLimit())
            return beyondRange(stored);
        return std::optional<rt::Decimal>(amount);
    default:
        break;
    }
    const QString text = stored.toString();
    if (text.trimmed().isEmpty())
        return std::optional<rt::Decimal>();
    if (!rt::ParseNumber(text, &amount))
        return DbError::make(jet::TypeConversion, QLatin1Char('"') + text + QLatin1Char('"'));
    if (amount.atLimit())
        return beyondRange(stored);
    return std::optional<rt::Decimal>(amount);
}

Result<AmountTotal> SumAmounts(Database& base, const QString& sql, const QVariantList& values)
{
    Statement st(base, sql);
    if (DbError e = st.bind(values); !e.ok())
        return e;
    AmountTotal total;
    while (st.next()) {
        const QVariant stored = st.value(0);
        const Result<std::optional<rt::Decimal>> amount = ReadAmount(stored);
        if (!amount.ok())
            return amount.error();
        if (!amount->has_value())
            continue;
        const std::optional<rt::Decimal> sum = total.sum.checkedAdd(**amount);
        if (!sum)
            return DbError::make(jet::NumericOverflow, QStringLiteral("suma"));
        total.sum = *sum;
        total.anyAmount = true;
    }
    if (!st.error().ok())
        return st.error();
    return total;
}

} // namespace db
