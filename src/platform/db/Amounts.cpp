#include "platform/db/Amounts.h"

#include "platform/db/Identifier.h"
#include "platform/db/Statement.h"
#include "platform/runtime/Strings.h"

#include <QByteArray>

#include <cstring>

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
    // Typed amounts keep ten whole digits and cents, and the sums an entry computes from them eleven (the
    // rented property's entry holds its computed amounts to ten as well); a dividend twelve whole units;
    // a voucher of box 107 and a header's total (the sum of its lines) twelve whole digits and cents.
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
        {"F0731PREDIO", "TMP_F0731PREDIO", "mto_tot_pag", 10, 2},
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

namespace {

// The entries of a column of a register table (saved, work or history name, any case), in their order:
// `take` says which is the one sought.
template <class Take>
const RegisterAmountKind* FindColumnEntry(const QString& table, const QString& column, const Take& take)
{
    const QString t = table.trimmed();
    for (const RegisterAmountKind& k : RegisterAmountKinds()) {
        if (column.compare(QLatin1String(k.column), Qt::CaseInsensitive) != 0)
            continue;
        const QLatin1String saved(k.table);
        if (t.compare(saved, Qt::CaseInsensitive) != 0 && t.compare(QLatin1String(k.workTable), Qt::CaseInsensitive) != 0
            && !(t.size() == saved.size() + 1 && t.startsWith(QLatin1Char('h'), Qt::CaseInsensitive)
                 && t.mid(1).compare(saved, Qt::CaseInsensitive) == 0))
            continue;
        if (take(k))
            return &k;
    }
    return nullptr;
}

} // namespace

const RegisterAmountKind* FindRegisterAmountKind(const QString& table, const QString& column, const QVariant& rowValue)
{
    // A Null row value is no value of any entry's rows (empty, as a blank one).
    const QString row = rowValue.isNull() ? QString() : rowValue.toString().trimmed();
    return FindColumnEntry(table, column, [&row](const RegisterAmountKind& k) {
        return !k.rowValues || QString::fromLatin1(k.rowValues).split(QLatin1Char('|')).contains(row);
    });
}

const RegisterAmountKind* FindRegisterAmountColumn(const QString& table, const QString& column)
{
    return FindColumnEntry(table, column, [](const RegisterAmountKind&) { return true; });
}

QString RegisterAmountPlace(const QString& table, const QString& column, const QVariant& stored)
{
    return table + QLatin1Char('.') + column + QStringLiteral(" = \"") + stored.toString() + QLatin1Char('"');
}

namespace {

__int128 PowerOfTen(int n)
{
    __int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The amounts nearly every row holds, a plain "-1234.50": an optional minus, up to eighteen whole digits,
// and a point with one to six decimals, nothing around them. Read here without a text made of them, to
// the value the full reading gives; false for anything else, which is read in full.
bool ReadPlainAmount(const char* p, int bytes, rt::Decimal* out)
{
    int i = 0;
    const bool negative = bytes > 0 && p[0] == '-';
    if (negative)
        ++i;
    qint64 whole = 0;
    const int wholeStart = i;
    for (; i < bytes && p[i] >= '0' && p[i] <= '9'; ++i) {
        if (i - wholeStart == 18)
            return false; // wider than a plain amount: read in full (never past the range of qint64)
        whole = whole * 10 + (p[i] - '0');
    }
    if (i == wholeStart)
        return false;
    qint64 fraction = 0;
    int decimals = 0;
    if (i < bytes) {
        if (p[i] != '.')
            return false;
        for (++i; i < bytes && p[i] >= '0' && p[i] <= '9'; ++i, ++decimals) {
            if (decimals == rt::Decimal::kScaleDigits)
                return false; // more decimals than a plain amount has: read in full
            fraction = fraction * 10 + (p[i] - '0');
        }
        if (i < bytes || decimals == 0)
            return false;
    }
    for (int d = decimals; d < rt::Decimal::kScaleDigits; ++d)
        fraction *= 10;
    const __int128 raw = static_cast<__int128>(whole) * rt::Decimal::kScale + fraction;
    *out = rt::Decimal::fromRaw(negative ? -raw : raw);
    return true;
}

} // namespace

RegisterAmountReader::RegisterAmountReader(const QString& table, const QString& column) : table_(table), column_(column)
{
    const RegisterAmountKind* first = FindRegisterAmountColumn(table, column);
    if (!first)
        return;
    kindColumn_ = first->column;
    rowColumn_ = first->rowColumn;
    for (const RegisterAmountKind& k : RegisterAmountKinds()) {
        if (&k != first && (!rowColumn_ || qstrcmp(k.column, first->column) != 0 || qstrcmp(k.table, first->table) != 0))
            continue;
        Q_ASSERT(ruleCount_ < kMaxRules);
        if (ruleCount_ == kMaxRules)
            break;
        addRule(k);
    }
}

RegisterAmountReader::RegisterAmountReader(const RegisterAmountKind& kind)
{
    addRule(kind);
}

void RegisterAmountReader::addRule(const RegisterAmountKind& kind)
{
    Rule& r = rules_[ruleCount_++];
    r.kind = &kind;
    r.limit = PowerOfTen(kind.whole) * rt::Decimal::kScale;
    r.limitNegative = PowerOfTen(kind.whole - 1) * rt::Decimal::kScale;
    r.unit = PowerOfTen(rt::Decimal::kScaleDigits - qMin(kind.decimals, rt::Decimal::kScaleDigits));
}

const RegisterAmountReader::Rule* RegisterAmountReader::ruleForRow(const char* row, qsizetype bytes) const
{
    for (int i = 0; i < ruleCount_; ++i) {
        const char* values = rules_[i].kind->rowValues;
        if (!values)
            return &rules_[i];
        // One of the values "519|522|117".
        for (const char* v = values;;) {
            const char* end = std::strchr(v, '|');
            const qsizetype n = end ? end - v : qsizetype(std::strlen(v));
            if (n == bytes && std::memcmp(v, row, size_t(n)) == 0)
                return &rules_[i];
            if (!end)
                break;
            v = end + 1;
        }
    }
    return nullptr;
}

const RegisterAmountReader::Rule* RegisterAmountReader::ruleFor(const QVariant& rowValue) const
{
    if (ruleCount_ == 0)
        return nullptr;
    if (!rowColumn_)
        return &rules_[0];
    // A Null row value (or none given) reads as a blank one: the rule for every other row.
    const QByteArray row = rowValue.isNull() ? QByteArray() : rowValue.toString().trimmed().toUtf8();
    return ruleForRow(row.constData(), row.size());
}

const RegisterAmountReader::Rule* RegisterAmountReader::ruleFor(const Statement& st, int rowValueColumn) const
{
    if (ruleCount_ == 0)
        return nullptr;
    if (!rowColumn_)
        return &rules_[0];
    // A Null row value (or none given) reads as a blank one: the rule for every other row.
    if (rowValueColumn < 0)
        return ruleForRow("", 0);
    switch (st.kind(rowValueColumn)) {
    case ValueKind::Null:
        return ruleForRow("", 0);
    case ValueKind::Integer: {
        const QByteArray row = QByteArray::number(st.integer(rowValueColumn));
        return ruleForRow(row.constData(), row.size());
    }
    case ValueKind::Text: {
        int bytes = 0;
        const char* p = st.textUtf8(rowValueColumn, &bytes);
        for (int i = 0; i < bytes; ++i)
            if (static_cast<unsigned char>(p[i]) >= 0x80)
                return ruleFor(st.value(rowValueColumn)); // trimmed as the text's blanks are, any script's
        int b = 0;
        while (b < bytes && IsAsciiSpace(p[b]))
            ++b;
        while (bytes > b && IsAsciiSpace(p[bytes - 1]))
            --bytes;
        return ruleForRow(p + b, bytes - b);
    }
    default:
        return ruleFor(st.value(rowValueColumn));
    }
}

int RegisterAmountReader::refusal(const rt::Decimal& value, const Rule* rule)
{
    if (!rule)
        return 0;
    const bool negative = value.isNegative();
    if (negative && !rule->kind->negative)
        return jet::NumericOverflow;
    // Rounded half away from zero to the kind's decimals, the magnitude must stay below the limit: a
    // magnitude x rounds below a limit L (a whole number of units u) exactly when x + u/2 < L.
    const __int128 magnitude = negative ? -value.raw() : value.raw();
    const __int128 limit = negative ? rule->limitNegative : rule->limit;
    if (magnitude >= limit || 2 * magnitude + rule->unit >= 2 * limit)
        return jet::NumericOverflow;
    return 0;
}

DbError RegisterAmountReader::refused(int number, const QVariant& stored) const
{
    if (table_.isEmpty()) // a kind of no column: the text alone
        return DbError::make(number, QLatin1Char('"') + stored.toString() + QLatin1Char('"'));
    return DbError::make(number, RegisterAmountPlace(table_, kindColumn_ ? QString::fromLatin1(kindColumn_) : column_, stored));
}

Result<std::optional<rt::Decimal>> RegisterAmountReader::read(const QVariant& stored, const QVariant& rowValue) const
{
    Result<std::optional<rt::Decimal>> amount = ReadAmount(stored);
    if (!amount.ok())
        return refused(amount.error().number, stored);
    if (!*amount)
        return amount;
    if (const int n = refusal(**amount, ruleFor(rowValue)); n != 0)
        return refused(n, stored);
    return amount;
}

Result<std::optional<rt::Decimal>> RegisterAmountReader::read(const Statement& st, int column, int rowValueColumn) const
{
    rt::Decimal value;
    switch (st.kind(column)) {
    case ValueKind::Null:
        return std::optional<rt::Decimal>();
    case ValueKind::Integer:
        value = rt::Decimal(st.integer(column));
        break;
    case ValueKind::Real:
        value = rt::Decimal::fromDouble(st.real(column));
        if (value.atLimit())
            return refused(jet::NumericOverflow, st.value(column));
        break;
    case ValueKind::Text: {
        int bytes = 0;
        const char* p = st.textUtf8(column, &bytes);
        if (bytes == 0)
            return std::optional<rt::Decimal>();
        if (ReadPlainAmount(p, bytes, &value))
            break;
        return read(st.value(column), rowValueColumn >= 0 ? st.value(rowValueColumn) : QVariant());
    }
    case ValueKind::Blob:
        return read(st.value(column), rowValueColumn >= 0 ? st.value(rowValueColumn) : QVariant());
    }
    if (const int n = refusal(value, ruleFor(st, rowValueColumn)); n != 0)
        return refused(n, st.value(column));
    return std::optional<rt::Decimal>(value);
}

namespace {

// A number text (as rt::ParseNumber takes it) with a decimal other than 0 past the first `decimals`.
bool DecimalsPast(const QString& text, int decimals)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return false;
    for (qsizetype i = point + 1; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i)
        if (i - point > decimals && text[i] != QLatin1Char('0'))
            return true;
    return false;
}

} // namespace

Result<std::optional<rt::Decimal>> RegisterAmountReader::readGiven(const QString& given, const QVariant& rowValue) const
{
    Result<std::optional<rt::Decimal>> amount = ReadAmount(given);
    if (!amount.ok())
        return refused(amount.error().number, given);
    if (!*amount)
        return amount;
    const Rule* rule = ruleFor(rowValue);
    int n = refusal(**amount, rule);
    if (n == 0 && rule && DecimalsPast(given, rule->kind->decimals))
        n = jet::NumericOverflow;
    if (n != 0)
        return refused(n, given);
    return amount;
}

int RegisterAmountReader::refusalGiven(const rt::Decimal& value, const QVariant& rowValue) const
{
    const Rule* rule = ruleFor(rowValue);
    if (const int n = refusal(value, rule); n != 0)
        return n;
    return rule && value.raw() % rule->unit != 0 ? jet::NumericOverflow : 0;
}

Result<std::optional<rt::Decimal>> ReadRegisterAmount(const QString& table, const QString& column, const QVariant& stored,
                                                      const QVariant& rowValue)
{
    return RegisterAmountReader(table, column).read(stored, rowValue);
}

namespace {

// Each row of `fromWhere` read by the rule of the column, handed to `row` (true to go on); the error of the
// statement, or none.
template <typename Row>
DbError ReadEachRegisterAmount(Database& base, const QString& table, const QString& column, const QString& fromWhere,
                               const QVariantList& values, Row&& row)
{
    const RegisterAmountReader reader(table, column);
    QString sql = QStringLiteral("SELECT ") + Identifier(column);
    if (reader.rowColumn())
        sql += QStringLiteral(", ") + Identifier(QString::fromLatin1(reader.rowColumn()));
    Statement st(base, sql + fromWhere);
    if (DbError e = st.bind(values); !e.ok())
        return e;
    const int rowValueColumn = reader.rowColumn() ? 1 : -1;
    while (st.next())
        if (!row(reader.read(st, 0, rowValueColumn)))
            return {};
    return st.error();
}

} // namespace

Result<AmountTotal> SumRegisterAmounts(Database& base, const QString& table, const QString& column, const QString& fromWhere,
                                       const QVariantList& values)
{
    AmountTotal total;
    DbError refusal;
    const DbError e = ReadEachRegisterAmount(base, table, column, fromWhere, values, [&](const Result<std::optional<rt::Decimal>>& amount) {
        if (!amount.ok()) {
            refusal = amount.error();
            return false;
        }
        if (!amount->has_value())
            return true;
        const std::optional<rt::Decimal> sum = total.sum.checkedAdd(**amount);
        if (!sum) {
            refusal = DbError::make(jet::NumericOverflow, QStringLiteral("suma"));
            return false;
        }
        total.sum = *sum;
        total.anyAmount = true;
        return true;
    });
    if (!refusal.ok())
        return refusal;
    if (!e.ok())
        return e;
    return total;
}

Result<QList<DbError>> RefusedRegisterAmounts(Database& base, const QString& table, const QString& column, const QString& fromWhere,
                                              const QVariantList& values)
{
    QList<DbError> refused;
    const DbError e = ReadEachRegisterAmount(base, table, column, fromWhere, values, [&](const Result<std::optional<rt::Decimal>>& amount) {
        if (!amount.ok())
            refused << amount.error();
        return true;
    });
    if (!e.ok())
        return e;
    return refused;
}

} // namespace db
