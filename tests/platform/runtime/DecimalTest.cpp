/*
 * Exercises the fixed-point decimal type, which keeps six decimals, through parsing, arithmetic,
 * rounding and conversion from doubles. Results are mostly compared as text, so that a lost digit
 * or a stray sign shows. The limit tests fix one contract: a result past the range becomes the
 * limit of its sign, and later operations keep it there instead of wrapping to a plausible amount.
 * The operators signal overflow through that value, whereas checkedAdd returns an empty optional.
 */
#include "platform/runtime/Decimal.h"
#include "support/Decimales.h"

#include <gtest/gtest.h>

#include <functional>

using rt::Decimal;

namespace {

using kvtest::Dec;

// Gives the canonical text: no trailing zeros, no leading plus and no minus on zero.
std::string S(const Decimal& d) { return d.toString().toStdString(); }

} // namespace

// Blanks, grouping commas and exponents are refused, while a bare leading or trailing point is
// accepted. Digits past the sixth decimal round instead of failing: 0.0000005 becomes 0.000001 and
// 0.0000004 becomes 0.
TEST(Decimal, StrictParsing)
{
    struct {
        const char* text;
        bool ok;
        const char* value;
    } cases[] = {
        {"0", true, "0"},
        {"-0", true, "0"},
        {"+12", true, "12"},
        {"1234.5", true, "1234.5"},
        {"-0.5", true, "-0.5"},
        {".5", true, "0.5"},
        {"5.", true, "5"},
        {"007.250", true, "7.25"},
        {"0.0000005", true, "0.000001"},
        {"-0.0000005", true, "-0.000001"},
        {"0.0000004", true, "0"},
        {"", false, "0"},
        {" 1", false, "0"},
        {"1 ", false, "0"},
        {"1,000", false, "0"},
        {"1.2.3", false, "0"},
        {"-", false, "0"},
        {".", false, "0"},
        {"1e3", false, "0"},
        {"--1", false, "0"},
        {"abc", false, "0"},
        {"12345678901234567890.123456", true, "12345678901234567890.123456"},
    };
    for (const auto& c : cases) {
        const std::optional<Decimal> d = Decimal::parse(QString::fromLatin1(c.text));
        EXPECT_EQ(d.has_value(), c.ok) << c.text;
        // A refused text has no value, so zero stands in for it; this is why the failing rows
        // expect "0".
        EXPECT_EQ(S(d.value_or(Decimal())), c.value) << c.text;
    }
}

TEST(Decimal, ArithmeticIsExact)
{
    EXPECT_EQ(Dec("0.1") + Dec("0.2"), Dec("0.3"));
    EXPECT_EQ(S(Dec("1234.56") - Dec("1234.57")), "-0.01");
    EXPECT_EQ(S(Dec("19.99") * Decimal(3)), "59.97");
    EXPECT_EQ(S(Dec("-2.5") * Dec("-4")), "10");
    EXPECT_EQ(S(Dec("-2.5") * Dec("4")), "-10");
    // Ten-digit amounts multiplied keep every digit.
    EXPECT_EQ(S(Dec("9999999999.99") * Dec("9999999999.99")), "99999999999800000000.0001");
    // A thousand additions of 0.01 must give exactly 10; a binary double would gather error on the
    // way.
    Decimal sum;
    for (int i = 0; i < 1000; ++i)
        sum += Dec("0.01");
    EXPECT_EQ(sum, Decimal(10));
    EXPECT_EQ(S(Decimal(qint64(9000000000LL)) * Decimal(1000)), "9000000000000");
}

TEST(Decimal, ValuesBeyondTheRangeReadAsTheLimitAndASumPastItIsRefused)
{
    const QString ceiling = QStringLiteral("1") + QString(32, u'0'); // 33 integer digits, inside the range
    // This is 10 to the 32nd. The limit is about 1.7 times that, so the value fits once but its
    // double does not.
    const Decimal top = Decimal::parse(ceiling).value();
    EXPECT_FALSE(top.atLimit());
    EXPECT_TRUE(Decimal::parse(QString(33, u'9')).value().atLimit());
    EXPECT_TRUE(Decimal::parse(QStringLiteral("-") + QString(40, u'9')).value().atLimit());
    // The conversion from double reaches the limit sooner than parsing does: the same magnitude
    // parsed from text above is still inside the range.
    EXPECT_TRUE(Decimal::fromDouble(1e32).atLimit());
    EXPECT_TRUE(Decimal::fromDouble(-1e300).atLimit());
    EXPECT_FALSE(Decimal::fromDouble(9.9e31).atLimit());
    EXPECT_EQ(Decimal::limit(), Decimal::parse(QString(40, u'9')).value());

    // A sum of exactly zero is a present value, distinct from the empty optional of a refused sum.
    EXPECT_EQ(top.checkedAdd(-top), std::optional<Decimal>(Decimal()));
    EXPECT_EQ(top.checkedAdd(Dec("0.5")), std::optional<Decimal>(top + Dec("0.5")));
    EXPECT_EQ(top.checkedAdd(top), std::nullopt);
    EXPECT_EQ((-top).checkedAdd(-top), std::nullopt);
    // One raw unit is 0.000001, the smallest step, so this is the nearest possible sum past the
    // limit.
    EXPECT_EQ(Decimal::limit().checkedAdd(Decimal::fromRaw(1)), std::nullopt);
    EXPECT_EQ((-Decimal::limit()).checkedAdd(-Decimal::fromRaw(1)), std::nullopt); // the one value that has no negative
}

TEST(Decimal, ProductAndQuotientRoundHalfAwayFromZero)
{
    // The exact product is 0.0000005, half a raw unit, and goes away from zero to a whole unit.
    // With 0.4 it is less than half and drops to 0.
    EXPECT_EQ(S(Dec("0.000001") * Dec("0.5")), "0.000001");
    EXPECT_EQ(S(Dec("-0.000001") * Dec("0.5")), "-0.000001");
    EXPECT_EQ(S(Dec("0.000001") * Dec("0.4")), "0");
    EXPECT_EQ(S(Decimal(1) / Decimal(3)), "0.333333");
    EXPECT_EQ(S(Decimal(2) / Decimal(3)), "0.666667");
    EXPECT_EQ(S(Decimal(-2) / Decimal(3)), "-0.666667");
    EXPECT_EQ(S(Dec("0.000001") / Decimal(2)), "0.000001");
    EXPECT_EQ(S(Dec("1234567890.12") / Dec("0.01")), "123456789012");
    // The sign of the divisor carries into the quotient.
    EXPECT_EQ(S(Decimal(100) / Dec("-8")), "-12.5");
    // A divisor wider than a tenth of the 128 bits keeps every digit of the quotient.
    const Decimal ancho = Dec("30000000000000000000000000000000");
    EXPECT_EQ(S(ancho / (ancho + ancho + ancho)), "0.333333");
    // Six over nine rounds up in its last place, so the digit after the sixth decimal must be
    // right for wide divisors too.
    EXPECT_EQ(S((ancho + ancho) / (ancho + ancho + ancho)), "0.666667");
    // Fractions of wide values: no partial product leaves the 128 bits.
    EXPECT_EQ(S(Dec("0.5") * Dec("100000000000000000000000000000000")), "50000000000000000000000000000000");
    // Half of the integer part and half of the .5 fraction both have to survive, giving the .25 at
    // the end.
    EXPECT_EQ(S(Dec("100000000000000000000000000000000.5") * Dec("0.5")), "50000000000000000000000000000000.25");
}

// The limit is absorbing: subtracting it from itself or multiplying it by zero still gives the
// limit, because the true amount is unknown. When both operands of a sum or difference are limits,
// the left one decides the sign. Division by zero takes the sign of the dividend, with zero
// counted as positive.
TEST(Decimal, NoArithmeticWrapsAResultPastTheRangeOrFromTheLimitIsTheLimit)
{
    // Twice this value is about 2 times 10 to the 32nd, past the limit of about 1.7 times 10 to
    // the 32nd.
    const Decimal nueves = Dec("99999999999999999999999999999999"); // 32 nines, inside the range
    const Decimal limite = Decimal::limit();
    const Decimal masCercano = limite - Decimal::fromRaw(1);    // the widest value inside the range
    // One step below the negative limit. Negating it cannot be represented in the raw integer, so
    // it has to count as the limit already.
    const Decimal minimo = Decimal::fromRaw(-limite.raw() - 1); // the one raw value that has no negative
    struct {
        const char* caso;
        std::function<Decimal()> opera;
        int signo; // of the limit the result is
    } casos[] = {
        {"sum past the range", [&] { return nueves + nueves; }, 1},
        {"difference past the range", [&] { return -nueves - nueves; }, -1},
        {"+= past the range", [&] { Decimal d = nueves; d += nueves; return d; }, 1},
        {"-= past the range", [&] { Decimal d = -nueves; d -= nueves; return d; }, -1},
        {"one raw unit past the widest", [&] { return masCercano + Decimal::fromRaw(1); }, 1},
        {"the limit less the limit", [&] { return limite - limite; }, 1},
        {"the limit plus its negative", [&] { return limite + -limite; }, 1},
        {"a value less the limit", [&] { return Decimal(5) - limite; }, -1},
        {"the negative limit less the negative limit", [&] { return -limite - -limite; }, -1},
        {"negation of the lowest raw value", [&] { return -minimo; }, 1},
        {"the lowest raw value", [&] { return minimo; }, -1},
        {"product past the range", [&] { return nueves * Decimal(2); }, 1},
        {"product of wide values", [&] { return nueves * nueves; }, 1},
        {"negative product past the range", [&] { return nueves * Decimal(-3); }, -1},
        {"*= past the range", [&] { Decimal d = nueves; d *= nueves; return d; }, 1},
        {"the limit times zero", [&] { return limite * Decimal(); }, 1},
        {"quotient past the range", [&] { return nueves / Dec("0.01"); }, 1},
        {"quotient of the limit", [&] { return limite / Decimal(-2); }, -1},
        {"division by zero", [&] { return Decimal(1) / Decimal(); }, 1},
        {"negative division by zero", [&] { return Decimal(-1) / Decimal(); }, -1},
        {"zero by zero", [&] { return Decimal() / Decimal(); }, 1},
        {"/= by zero", [&] { Decimal d = Decimal(7); d /= Decimal(); return d; }, 1},
        {"rounding up past the range", [&] { return masCercano.round(-2); }, 1},
        {"rounding the limit", [&] { return limite.round(-10); }, 1},
        {"truncating the limit", [&] { return limite.truncate(); }, 1},
        {"absolute value of the negative limit", [&] { return (-limite).abs(); }, 1},
    };
    // Both parts matter: a wrapped result would fail the limit check, and a limit of the wrong
    // sign would turn a debt into a credit.
    for (const auto& c : casos) {
        const Decimal r = c.opera();
        EXPECT_TRUE(r.atLimit()) << c.caso << ": " << S(r);
        EXPECT_EQ(r.isNegative() ? -1 : 1, c.signo) << c.caso;
    }
    // Inside the range the operations stay exact.
    EXPECT_EQ(S(nueves - nueves), "0");
    // The intermediate sum is 10 to the 32nd, still inside the range, so subtracting 1 gets back
    // the exact start.
    EXPECT_EQ(nueves + Decimal(1) - Decimal(1), nueves);
    EXPECT_FALSE((nueves + Dec("0.5")).atLimit());
    EXPECT_EQ(nueves.checkedAdd(nueves), std::nullopt);
    // The raw sum would be zero, but an operand at the limit is refused whatever the result would
    // be.
    EXPECT_EQ(limite.checkedAdd(-limite), std::nullopt);
    EXPECT_EQ(Decimal(1).checkedAdd(limite), std::nullopt);
}

TEST(Decimal, RoundingTruncationAndConversions)
{
    struct {
        const char* v;
        int places;
        const char* r;
    } cases[] = {
        {"2.5", 0, "3"},
        {"-2.5", 0, "-3"},
        {"2.4999", 0, "2"},
        {"1.005", 2, "1.01"},
        {"-1.005", 2, "-1.01"},
        {"1.0049", 2, "1"},
        {"0.5", 0, "1"},
        {"1234.5678", 6, "1234.5678"},
        {"1250", -2, "1300"},
        {"-1249", -2, "-1200"},
    };
    // Negative places round to the left of the point: 1250 to -2 places is 1300, and -1249 is
    // -1200. 1.005 to 2 places gives 1.01 because the half is held exactly.
    for (const auto& c : cases)
        EXPECT_EQ(S(Dec(c.v).round(c.places)), c.r) << c.v << " to " << c.places;
    // Truncation goes toward zero; rounding down would give -8.
    EXPECT_EQ(S(Dec("-7.9").truncate()), "-7");
    EXPECT_EQ(Dec("-7.9").toInt64(), -7);
    EXPECT_EQ(S(Dec("-3.25").abs()), "3.25");
    // Zero carries no sign, whatever the text had.
    EXPECT_TRUE(Dec("-0.000").isZero());
    EXPECT_LT(Dec("-0.01"), Decimal());
    EXPECT_GT(Dec("10.5"), Decimal(10));
    EXPECT_EQ(S(Decimal::fromDouble(0.1)), "0.1");
    EXPECT_EQ(S(Decimal::fromDouble(-1234.5)), "-1234.5");
}

TEST(Decimal, RealsFromOutsideKeepFifteenSignificantDigits)
{
    struct {
        double in;
        const char* out;
    } cases[] = {
        {123456789012.34, "123456789012.34"}, // six decimals of the binary value would give .339996
        {0.1 + 0.2, "0.3"},
        {-0.5, "-0.5"},
        {1e20, "100000000000000000000"},
        {1234567890.1234567, "1234567890.12346"},
        {1e-7, "0"},
        {0.0000125, "0.000013"},
        {0.0, "0"},
        {1.0 / 3.0, "0.333333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(Decimal::fromDouble(c.in)), c.out) << c.in;
}
