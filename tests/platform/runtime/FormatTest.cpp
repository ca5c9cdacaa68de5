/*
 * Checks the formatter that turns amounts, dates, stored text and field values into text by a
 * pattern. Tables pair a value and a pattern with the exact text expected, and go through the
 * overload for decimals, for strings or for variants. Text that cannot be read as a number or date
 * comes back unchanged. Values at or past the decimal limit give a text that still reads back as
 * the limit, which the tests confirm by feeding the output to AmountOf. One test changes the
 * default locale to show that it has no influence.
 */
#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"
#include "support/Decimales.h"

#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

using rt::Decimal;
using rt::Format;

namespace {

using kvtest::Dec;

// One row of a formatting table, kept as plain text so that the same struct serves tests that
// convert the value to a decimal first and tests that pass it as a string.
struct Case {
    // Depending on the test, parsed into a decimal or handed over as stored text, which may be a
    // date or no number.
    const char* value;
    // Up to three sections separated by semicolons: positive, negative and zero.
    const char* pattern;
    // Compared character by character, so blanks, signs and an empty result count.
    const char* expected;
};

// Every numeric pattern the windows and reports use, with values that exercise grouping, padding,
// rounding, zero, negatives and more digits than places.
const Case kPatterns[] = {
    {"1234567.5", "###,###,###,##0", "1,234,568"},
    {"0", "###,###,###,##0", "0"},
    {"-1234", "###,###,###,##0", "-1,234"},
    {"999.5", "###,###,###,##0", "1,000"},
    {"123456789012345", "###,###,###,##0", "123,456,789,012,345"},
    {"1234", "(###,###,###,##0)", "(1,234)"},
    {"0", "(###,###,###,##0)", "(0)"},
    {"-1234", "(###,###,###,##0)", "-(1,234)"},
    {"1234567", "##,###,###,##0;(##,###,###,##0)", "1,234,567"},
    {"-1234567", "##,###,###,##0;(##,###,###,##0)", "(1,234,567)"},
    {"0", "##,###,###,##0;(##,###,###,##0)", "0"},
    {"-0.4", "##,###,###,##0;(##,###,###,##0)", "0"},
    {"-5", "###,###,###,##0;(###,###,###,##0)", "(5)"},
    {"12345.5", "###,###,###,##0;(###,###,###,##0)", "12,346"},
    {"-12345.5", "###,###,###,##0;(###,###,###,##0)", "(12,346)"},
    {"1000", "#,###,###,##0", "1,000"},
    {"-2.5", "#,###,###,##0", "-3"},
    {"1234567", "(#,###,###,##0)", "(1,234,567)"},
    {"1234.5", "###########0", "1235"},
    {"0", "###########0", "0"},
    {"-1234.4", "###########0", "-1234"},
    {"0", "##########", ""},
    {"42", "##########", "42"},
    {"-42", "##########", "-42"},
    {"0.4", "##########", ""},
    {"12345678901", "###########", "12345678901"},
    {"0", "###########", ""},
    {"7", "############", "7"},
    {"0", "############", ""},
    {"0", "############0", "0"},
    {"123456789012", "############0", "123456789012"},
    {"123456789012345", "##############0", "123456789012345"},
    {"0", "##############0", "0"},
    {"1.23456", "##0.#000", "1.2346"},
    {"0", "##0.#000", "0.0000"},
    {"12.5", "##0.#000", "12.5000"},
    {"0", "###,###,###,###", ""},
    {"1234567", "###,###,###,###", "1,234,567"},
    {"0", "(###,###,###,###)", "()"},
    {"1234", "(###,###,###,###)", "(1,234)"},
    {"1234.567", "###########0.#0", "1234.57"},
    {"0", "###########0.#0", "0.00"},
    {"0.005", "###########0.#0", "0.01"},
    {"-0.005", "###########0.#0", "-0.01"},
    {"0.5", "###########.#0", ".50"},
    {"-0.5", "###########.#0", "-.50"},
    {"0", "###########.#0", ".00"},
    {"1234.5", "###########.#0", "1234.50"},
    {"12.345", "############.#0", "12.35"},
    {"0.25", "############.#0", ".25"},
    {"5", "#0.#0", "5.00"},
    {"0.125", "#0.#0", "0.13"},
    {"1.005", "#0.#0", "1.01"},
    {"1234567.891", "###,###,###0.00", "1,234,567.89"},
    {"0", "###,###,###0.00", "0.00"},
    {"1234.5", "#,###,###,##0.00", "1,234.50"},
    {"-0.001", "#,###,###,##0.00", "0.00"},
    {"99.5", "#########0", "100"},
    {"0", "#########0", "0"},
    {"0.995", "#########0.00", "1.00"},
    {"-12.3", "#########0.00", "-12.30"},
    {"10", "#########0.#0", "10.00"},
    {"-10.555", "##########0.#0", "-10.56"},
    {"0", "###,###,###,##0.#0", "0.00"},
    {"1234567.8", "###,###,###,##0.#0", "1,234,567.80"},
    {"-1234567.8", "###,###,###,##0.#0", "-1,234,567.80"},
    {"1000000.004", "###,###,##0.#0", "1,000,000.00"},
    {"1234.5", "(##,###,##0.#0)", "(1,234.50)"},
    {"0", "(##,###,##0.#0)", "(0.00)"},
    {"1234567890", "###,###,##0", "1,234,567,890"},
    {"999999", "###,##0", "999,999"},
    {"0", "###,##0", "0"},
    {"0", "###,###", ""},
    {"1000", "###,###", "1,000"},
    {"123456789", "##,####,###,##0", "123,456,789"},
    {"5", "0#", "05"},
    {"12", "0#", "12"},
    {"123", "0#", "123"},
    {"0", "0#", "00"},
    {"7", "00", "07"},
    {"7.5", "00", "08"},
    {"12", "0000", "0012"},
    {"12345", "0000", "12345"},
    {"2012", "000000", "002012"},
    {"1", "00000000", "00000001"},
    {"1012012", "0#/0#/####", "01/01/2012"},
    {"31122012", "0#/0#/####", "31/12/2012"},
    {"1234.567", "0.00", "1234.57"},
    {"0", "0.00", "0.00"},
    {"7", "000", "007"},
    {"1234567890123", "#,###,###,###,##0", "1,234,567,890,123"},
    {"1234567", "######,###,##0", "1,234,567"},
    {"1234.5", "#########0.##0", "1234.500"},
    {"0", "#########0.##0", "0.000"},
    {"12345678901234.5", "##############0.#0", "12345678901234.50"},
    {"0.5", "#,###,###,##0.#0", "0.50"},
    {"-1234.5", "##,###,###,##0.#0", "-1,234.50"},
    {"123", "0000000", "0000123"},
    {"0", "####", ""},
    {"2012", "####", "2012"},
    {"-1234.5", "(##,###,##0.#0)", "-(1,234.50)"},
    {"0", "0#/0#/####", "00/00/0000"},
    {"123456789", "0#/0#/####", "123/45/6789"},
    {"0.5", "##0.#000", "0.5000"},
    {"1234567.891", "##,####,###,##0", "1,234,568"},
    {"-0.5", "(###,###,###,##0)", "-(1)"},
    {"0.49", "(###,###,###,###)", "()"},
};

} // namespace

// Rounding comes before the choice of section: -0.4 becomes 0 and prints "0", without parentheses.
// With a single section the minus goes in front of the literals, so -1234 in "(###,###,###,##0)"
// is "-(1,234)"; a negative section replaces the minus. Surplus digits go to the leftmost
// placeholder and are not lost: 123456789 in "0#/0#/####" gives "123/45/6789".
TEST(Format, EveryPatternInUse)
{
    // Values go in as exact decimals, so 1.005 with two places is a true half and gives 1.01.
    for (const Case& c : kPatterns)
        EXPECT_EQ(Format(Dec(c.value), QString::fromLatin1(c.pattern)).toStdString(), c.expected)
            << c.value << " with " << c.pattern;
}

// Halves move away from zero on both sides, so 2.5 gives 3 and -2.5 gives -3. Rounding to the even
// digit would give 2 for 2.5 but 4 for 3.5, and the table holds both to tell the rules apart.
TEST(Format, HalvesRoundAwayFromZero)
{
    const Case cases[] = {
        {"2.5", "0", "3"}, {"-2.5", "0", "-3"}, {"3.5", "0", "4"}, {"0.5", "0", "1"}, {"2.4999", "0", "2"}, {"0.045", "0.00", "0.05"}, {"-0.045", "0.00", "-0.05"}, {"2.675", "0.00", "2.68"}, // binary floating point would give 2.67
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(Dec(c.value), QString::fromLatin1(c.pattern)).toStdString(), c.expected) << c.value;
}

TEST(Format, SectionsLiteralsAndOtherSymbols)
{
    // Quoted text and a character after a backslash are copied as they are: in "\##0" the first #
    // is printed and the rest is the number. A percent sign multiplies by a hundred, so 0.256
    // becomes 25.6%. The decimal point of "#.##" stays even with no decimals to show, giving "5.".
    // An empty pattern gives the plain number.
    const Case cases[] = {
        {"0", "#0;(#0);\"nil\"", "nil"},
        {"-3", "#0;;\"nil\"", "-3"}, // empty negative section: first section with a sign
        {"0.256", "0.0%", "25.6%"},
        {"1234567", "#,##0,", "1,235"}, // trailing comma divides by a thousand
        {"5", "\"Bs. \"#0", "Bs. 5"},
        {"5", "\\##0", "#5"},
        {"5", "#.##", "5."},
        {"1234.5", "Standard", "1,234.50"},
        {"1234.5", "", "1234.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(Dec(c.value), QString::fromLatin1(c.pattern)).toStdString(), c.expected)
            << c.value << " with " << c.pattern;
    EXPECT_EQ(Format(1234, "###,##0").toStdString(), "1,234");
    // A pattern made only of # shows nothing for zero; a 0 placeholder is needed to force a digit.
    EXPECT_EQ(Format(0, "##########").toStdString(), "");
    // The sign takes no placeholder: 7 is padded to "07" and the minus is put in front.
    EXPECT_EQ(Format(qint64(-7), "0#").toStdString(), "-07");
}

// Grouping commas and outer blanks are accepted when reading a number, unlike in the strict
// decimal parser. Dates are read as day/month/year or as ISO text, with or without a time.
// 5/3/2012 is taken as 5 March, but 5/13/2012 has no month 13 and comes back unchanged, without a
// try at swapping day and month.
TEST(Format, TextIsReadExactlyOrReturnedUnchanged)
{
    const Case cases[] = {
        {"1,234.5", "###,###,###,##0.#0", "1,234.50"},
        {" 0.5 ", "###########.#0", ".50"},
        {"(5)", "#0;(#0)", "(5)"},
        {"-0.5", "###########.#0", "-.50"},
        {"12345678901234.565", "###,###,###,###,##0.00", "12,345,678,901,234.57"},
        {"abc", "###,##0", "abc"},
        {"", "###,##0", ""},
        {"12a", "###,##0", "12a"},
        {"05/03/2012", "yyyymmdd", "20120305"},
        {"2012-03-05", "dd/mm/yyyy", "05/03/2012"},
        {"2012-03-05 00:00:00", "ddmmyyyy", "05032012"},
        {"31/02/2012", "yyyymmdd", "31/02/2012"},
        {"5/3/2012", "dd/mm/yyyy", "05/03/2012"},
        {"5/13/2012", "dd/mm/yyyy", "5/13/2012"},
        {"__/__/____", "dd/mm/yyyy", "__/__/____"},
    };
    // Both arguments are strings here, which picks the overload that has to recognise the text
    // itself.
    for (const Case& c : cases)
        EXPECT_EQ(Format(QString::fromLatin1(c.value), QString::fromLatin1(c.pattern)).toStdString(), c.expected)
            << c.value << " with " << c.pattern;
}

// A value beyond the range is never printed as a whole number inside it, which would read back as an
// amount: a text keeps its own form and a value gives the limit's text, both reading back at the limit.
TEST(Format, ValuesBeyondTheRangeAreNeverCutToANumberInsideIt)
{
    // Forty digits, well past the 33 integer digits of the limit.
    const QString cuarenta(40, u'9');
    // Taken from the type itself, so the expectations follow the real limit.
    const QString limite = rt::Decimal::limit().toString();
    struct {
        QString formateado;
        QString esperado;
    } casos[] = {
        {Format(cuarenta, "#########0"), cuarenta},
        {Format("-" + cuarenta, "(###,###,###,##0)"), "-" + cuarenta},
        {Format(rt::Decimal::limit(), "###,###,###,##0"), limite},
        {Format(-rt::Decimal::limit(), "#,##0;(#,##0)"), "-" + limite},
        {rt::FormatValue(QVariant(1e300), "##############0"), limite},
    };
    // Reading the output back matters as much as its text: an amount stored from it must still be
    // recognised as out of range.
    for (const auto& c : casos) {
        EXPECT_EQ(c.formateado, c.esperado);
        EXPECT_TRUE(rt::AmountOf(c.formateado).atLimit()) << c.formateado.toStdString();
    }
    // 32 nines are below the limit, so the guard must not act before it is needed.
    EXPECT_EQ(Format(QString(32, u'9'), "#"), QString(32, u'9')); // inside the range: formatted
}

// What the formatter writes is checked as well as what it reads: a value inside the range that the
// pattern's rounding or percent takes onto the limit gives the limit's text of its sign, never the
// limit's digits grouped or cut into a number inside the range.
TEST(Format, ValuesThatRoundOrScaleOntoTheLimitAreNeverWrittenAsANumberInsideIt)
{
    // The limit's text is the expected output for positive rows, with a minus in front for
    // negative ones.
    const QString limite = rt::Decimal::limit().toString();
    // One millionth below the limit: at five decimals it rounds up onto the limit.
    const QString casiLimite = limite.chopped(1) + QString::number(limite.right(1).toInt() - 1);
    // The percent rows reach the limit by scaling: 2 followed by thirty zeros, times a hundred, is
    // 2 times 10 to the 32nd, above the limit of about 1.7 times 10 to the 32nd.
    const struct {
        QString valor;
        const char* mascara;
        // Picks the sign of the expected text. A pattern with a parenthesised negative section
        // still gives a plain minus, because the limit's text bypasses the pattern.
        bool negativo;
    } casos[] = {
        {casiLimite, "###,###,###,##0.00000", false},
        {casiLimite, "#########0.00000", false},
        {"-" + casiLimite, "#,##0.00000;(#,##0.00000)", true},
        {"-" + casiLimite, "###,##0.00000", true},
        {QStringLiteral("2") + QString(30, u'0'), "0.00%", false},
        {QStringLiteral("-2") + QString(30, u'0'), "0%;(0%)", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor.toStdString() + " with " + c.mascara);
        rt::Decimal v;
        // Stops the row if the text is unreadable, as the checks below need a real value.
        ASSERT_TRUE(rt::ParseNumber(c.valor, &v));
        // Without this the row would only repeat the case of a value already at the limit, not one
        // carried there by the pattern.
        ASSERT_FALSE(v.atLimit()); // the value itself is inside the range
        const QString escrito = Format(v, QString::fromLatin1(c.mascara));
        EXPECT_EQ(escrito, (c.negativo ? QStringLiteral("-") : QString()) + limite);
        EXPECT_TRUE(rt::AmountOf(escrito).atLimit());
        // The same value as a stored text.
        EXPECT_EQ(Format(c.valor, QString::fromLatin1(c.mascara)), escrito);
    }
    // Just below: a number, written whole.
    EXPECT_EQ(Format(QStringLiteral("99999999999999999999999999999999"), "#,##0"),
              QStringLiteral("99,999,999,999,999,999,999,999,999,999,999"));
}

// The variant's own type decides how it is handled: a null gives empty text, numbers and decimals
// use the numeric pattern, dates the date pattern, and strings are read first.
TEST(Format, FieldValuesAsRecordsetsGiveThem)
{
    using rt::FormatValue;
    EXPECT_EQ(FormatValue(QVariant(), "###,##0"), "");
    EXPECT_EQ(FormatValue(QVariant(6), "0#"), "06");
    EXPECT_EQ(FormatValue(QVariant(qlonglong(1234567890123)), "###,###,###,##0"), "1,234,567,890,123");
    // The sum of these doubles is slightly above 0.3, and the excess must not reach the output.
    EXPECT_EQ(FormatValue(QVariant(0.1 + 0.2), "0.00"), "0.30");
    EXPECT_EQ(FormatValue(QVariant(2.675), "0.00"), "2.68"); // the real's shortest text, read exactly
    EXPECT_EQ(FormatValue(QVariant(-1234.5), "###,##0.00;(###,##0.00)"), "(1,234.50)");
    // Parentheses in stored text mean a negative amount. The pattern has none, so the result shows
    // a minus and loses the grouping comma.
    EXPECT_EQ(FormatValue(QVariant(QStringLiteral("(1,234)")), "##############0"), "-1234");
    EXPECT_EQ(FormatValue(QVariant(QStringLiteral("abc")), "##0"), "abc");
    EXPECT_EQ(FormatValue(QVariant(QDate(2012, 3, 5)), "dd/mm/yyyy"), "05/03/2012");
    // The time of day plays no part when the pattern asks only for the date.
    EXPECT_EQ(FormatValue(QVariant(QDateTime(QDate(2012, 3, 5), QTime(10, 30))), "yyyymmdd"), "20120305");
    // A decimal wrapped in a variant must not pass through a double: 1234.565 is an exact half at
    // two places and gives 1,234.57.
    EXPECT_EQ(FormatValue(QVariant::fromValue(Dec("1234.565")), "#,##0.00"), "1,234.57");
}

TEST(Format, Dates)
{
    const QDate d(2012, 3, 5);
    EXPECT_EQ(Format(d, "dd/mm/yyyy"), "05/03/2012");
    EXPECT_EQ(Format(d, "ddmmyyyy"), "05032012");
    EXPECT_EQ(Format(d, "yyyymmdd"), "20120305");
    // Letter case makes no difference in date patterns.
    EXPECT_EQ(Format(d, "DD/MM/YYYY"), "05/03/2012");
    EXPECT_EQ(Format(d, "mmyyyy"), "032012");
    EXPECT_EQ(Format(d, "yyyymm"), "201203");
    EXPECT_EQ(Format(d, "mm/yyyy"), "03/2012");
    // Single letters drop the leading zero, and yy keeps the last two digits of the year.
    EXPECT_EQ(Format(d, "d/m/yy"), "5/3/12");
    // An invalid date gives empty text, not a row of zeros.
    EXPECT_EQ(Format(QDate(), "dd/mm/yyyy"), "");
    EXPECT_TRUE(rt::IsDatePattern("dd/mm/yyyy"));
    // Slashes alone do not make a date pattern. This one is numeric and spreads the digits of a
    // number such as 1012012 over the placeholders.
    EXPECT_FALSE(rt::IsDatePattern("0#/0#/####"));
}

TEST(Format, IndependentOfLocale)
{
    // A default-constructed locale copies the current default, so this must come before the change
    // below.
    const QLocale saved;
    // German swaps the two separators, with points for grouping and a comma for decimals, so any
    // use of the default locale would show in the output.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Format(Dec("1234567.891"), "###,###,###,##0.#0"), "1,234,567.89");
    // Reading is covered as well as writing: the comma must still count as grouping and the point
    // as the decimal mark.
    EXPECT_EQ(Format(QString("1,234.5"), "#0.00"), "1234.50");
    // The default locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    QLocale::setDefault(saved);
}
