#include "platform/db/Amounts.h"

#include "platform/db/Identifier.h"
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

const QList<RegisterAmountKind>& RegisterAmountKinds()
{
    // Typed amounts keep ten whole digits and cents, and the sums an entry computes from them eleven; a
    // dividend twelve whole units; a voucher of box 107 and a header's total (the sum of its lines)
    // twelve whole digits and cents.
    static const QList<RegisterAmountKind> kinds = {
        {"F0724DIVIDEND", "TMP_F0724DIVID", "mto_distribuido", 12, 0},
        {"F0724DIVIDEND", "TMP_F0724DIVID", "mto_retenido", 12, 0},
        {"F0724EXTRANJ", "TMP_F0724EXTRA", "mto_saldo", 10, 2},
        {"F0724FIDEICOM", "TMP_F0724FIDEI", "mto_saldo", 10, 2},
        {"F0728ITF", "TMP_F0728ITF", "mto_retenido", 10, 2},
        {"F0728RET", "TMP_F0728RET", "mto_retenido", 10, 2},
        {"F0731DETRTA", "TMP_F0731DETRTA", "mto_retenido", 10, 2},
        {"F0731FEXT", "TMP_F0731FEXT", "mto_retenido", 10, 2},
        {"F0731NORMAS", "TMP_F0731NORMAS", "mto_retenido", 10, 2},
        {"F0731PAGOS", "TMP_F0731PAGOS", "mto_trib", 10, 2},
        {"F0731PAGOS", "TMP_F0731PAGOS", "mto_int", 10, 2},
        {"F0731PAGOS", "TMP_F0731PAGOS", "mto_tot_pag", 11, 2},
        {"F0731PAGOS", "TMP_F0731PAGOS", "mto_gravado", 10, 2},
        {"F0731PAGCTA", "TMP_F0731PAGCTA", "mto_sal", 10, 2},
        {"F0731PAGCTA", "TMP_F0731PAGCTA", "mto_com", 10, 2},
        {"F0731PAGCTA", "TMP_F0731PAGCTA", "mto_otr", 10, 2},
        {"F0731PAGCTA", "TMP_F0731PAGCTA", "mto_sin_int", 10, 2},
        {"F0731PAGCTA", "TMP_F0731PAGCTA", "mto_trib", 11, 2},
        {"F0731PAGCTA", "TMP_F0731PAGCTA", "mto_int", 10, 2},
        {"F0731PAGCTA", "TMP_F0731PAGCTA", "mto_tot_pag", 11, 2},
        {"F0731PREDIO", "TMP_F0731PREDIO", "mto_sin_int", 10, 2},
        {"F0731PREDIO", "TMP_F0731PREDIO", "mto_int", 10, 2},
        {"F0731PREDIO", "TMP_F0731PREDIO", "mto_tot_pag", 11, 2},
        {"F0731PREDIO", "TMP_F0731PREDIO", "mto_trib", 10, 2},
        {"F0731FIDEI", "TMP_F0731FIDEI", "mto_saldo", 10, 2},
        {"F0731RETDET", "TMP_F0731RETDET", "mto_imp_cp", 12, 2, true, "tip_cp", "7"},
        {"F0731RETDET", "TMP_F0731RETDET", "mto_imp_cp", 12, 2, false, "tip_cp"},
        // The header of a box whose header is the whole record (typed), box 107's (its vouchers' sum,
        // which credit notes may leave negative), and the other boxes' (the sum of their lines).
        {"F0735RETCAB", "TMP_F0735RETCAB", "mto_total", 10, 2, false, "casilla", "519|522|117"},
        {"F0735RETCAB", "TMP_F0735RETCAB", "mto_total", 12, 2, true, "casilla", "107"},
        {"F0735RETCAB", "TMP_F0735RETCAB", "mto_total", 12, 2, false, "casilla"},
        {"F0741DETRTA", "TMPF0741DETRTA", "mto_retenido", 10, 2},
        {"F0741RETCAB", "TMPF0741RETCAB", "mto_total", 12, 2},
    };
    return kinds;
}

const RegisterAmountKind* FindRegisterAmountKind(const QString& table, const QString& column, const QVariant& rowValue)
{
    const QString t = table.trimmed();
    const QString row = rowValue.toString().trimmed();
    for (const RegisterAmountKind& k : RegisterAmountKinds()) {
        if (column.compare(QLatin1String(k.column), Qt::CaseInsensitive) != 0)
            continue;
        const QLatin1String saved(k.table);
        if (t.compare(saved, Qt::CaseInsensitive) != 0 && t.compare(QLatin1String(k.workTable), Qt::CaseInsensitive) != 0
            && !(t.size() == saved.size() + 1 && t.startsWith(QLatin1Char('h'), Qt::CaseInsensitive)
                 && t.mid(1).compare(saved, Qt::CaseInsensitive) == 0))
            continue;
        if (!rowValue.isValid() || !k.rowValues || QString::fromLatin1(k.rowValues).split(QLatin1Char('|')).contains(row))
            return &k;
    }
    return nullptr;
}

QString RegisterAmountPlace(const QString& table, const QString& column, const QVariant& stored)
{
    return table + QLatin1Char('.') + column + QStringLiteral(" = \"") + stored.toString() + QLatin1Char('"');
}

Result<std::optional<rt::Decimal>> ReadRegisterAmount(const QString& table, const QString& column, const QVariant& stored,
                                                      const QVariant& rowValue)
{
    const RegisterAmountKind* first = FindRegisterAmountKind(table, column);
    const RegisterAmountKind* kind = first && first->rowColumn ? FindRegisterAmountKind(table, column, rowValue) : first;
    const QString place = RegisterAmountPlace(table, first ? QString::fromLatin1(first->column) : column, stored);
    Result<std::optional<rt::Decimal>> amount = ReadAmount(stored);
    if (!amount.ok())
        return DbError::make(amount.error().number, place);
    if (!kind || !*amount)
        return amount;
    const rt::Decimal value = **amount;
    int whole = kind->whole;
    if (value.isNegative()) {
        if (!kind->negative)
            return DbError::make(jet::NumericOverflow, place);
        --whole; // the sign takes one place of the column
    }
    rt::Decimal limit(1);
    for (int i = 0; i < whole; ++i)
        limit = limit * rt::Decimal(10);
    if (!(value.abs().round(kind->decimals) < limit))
        return DbError::make(jet::NumericOverflow, place);
    return amount;
}

Result<AmountTotal> SumRegisterAmounts(Database& base, const QString& table, const QString& column, const QString& fromWhere,
                                       const QVariantList& values)
{
    const RegisterAmountKind* kind = FindRegisterAmountKind(table, column);
    QString sql = QStringLiteral("SELECT ") + Identifier(column);
    if (kind && kind->rowColumn)
        sql += QStringLiteral(", ") + Identifier(QString::fromLatin1(kind->rowColumn));
    Statement st(base, sql + fromWhere);
    if (DbError e = st.bind(values); !e.ok())
        return e;
    AmountTotal total;
    while (st.next()) {
        const Result<std::optional<rt::Decimal>> amount =
            ReadRegisterAmount(table, column, st.value(0), kind && kind->rowColumn ? st.value(1) : QVariant());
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
