#include "platform/db/Amounts.h"

#include "platform/db/Statement.h"
#include "platform/runtime/Strings.h"

namespace db {

bool ReadAmount(const QVariant& stored, rt::Decimal* amount, bool* present, DbError* error)
{
    *present = false;
    if (stored.isNull())
        return true;
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        *amount = rt::Decimal(stored.toLongLong());
        *present = true;
        return true;
    case QMetaType::Double:
        *amount = rt::Decimal::fromDouble(stored.toDouble());
        *present = true;
        return true;
    default:
        break;
    }
    const QString text = stored.toString();
    if (text.trimmed().isEmpty())
        return true;
    if (!rt::ParseNumber(text, amount)) {
        *error = DbError::make(jet::TypeConversion, QLatin1Char('"') + stored.toString() + QLatin1Char('"'));
        return false;
    }
    *present = true;
    return true;
}

Result<AmountTotal> SumAmounts(Database& base, const QString& sql, const QVariantList& values)
{
    Statement st(base, sql);
    if (DbError e = st.bind(values); !e.ok())
        return e;
    AmountTotal total;
    while (st.next()) {
        rt::Decimal amount;
        bool present = false;
        DbError error;
        if (!ReadAmount(st.value(0), &amount, &present, &error))
            return error;
        if (present) {
            total.sum += amount;
            total.anyAmount = true;
        }
    }
    if (!st.error().ok())
        return st.error();
    return total;
}

} // namespace db
