/*
 * Pins down the text and number helpers with tables of inputs and expected results, comparing
 * decimals mostly through their printed form. Three readings of typed numbers are held apart: Val
 * takes what it can from the front, ParseNumber accepts or refuses the whole text, and AmountOf
 * turns a refused text into a default Decimal. The string functions count positions from 1, which
 * leaves 0 free to mean "not found".
 */
#include "platform/runtime/Strings.h"

#include <gtest/gtest.h>

using namespace rt;

namespace {
std::string S(const QString& s) { return s.toStdString(); }
} // namespace

TEST(Strings, Val)
{
    // Val skips blanks even between digits and stops at the first character that cannot continue
    // the number: "  12 34.5x" gives 1234.5. A comma, a second point or an exponent letter ends it
    // too, and with no digit read the result is 0.
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"123", "123"},
        {"  12 34.5x", "1234.5"},
        {"-  5", "-5"},
        {"+5", "5"},
        {"1.2.3", "1.2"},
        {"abc", "0"},
        {"", "0"},
        {"   ", "0"},
        {".5", "0.5"},
        {"-.5", "-0.5"},
        {"1,234", "1"},
        {"--5", "0"},
        {"5-3", "5"},
        {"1e3", "1"},
        {"\t7\n", "7"},
        {"0001", "1"},
        {"12.", "12"},
        {"-", "0"},
        {"(5)", "0"},
        {"1 000 000", "1000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(Val(QString::fromLatin1(c.in)).toString()), c.out) << '"' << c.in << '"';
}

TEST(Strings, AnAmountInTheMakingAndTheValueOfOneThatIsNone)
{
    // The check is loose because it must let a number grow key by key: "3," and "3,0" are steps
    // towards "3,000". Passing it does not make a text an amount: "1500,50" passes here and still
    // counts as none below.
    for (const char* tecleado : {"3", "3,", "3,0", "3,000.5", "1500,50", ".5", " 12 "})
        EXPECT_TRUE(LooksLikeAmount(QString::fromLatin1(tecleado))) << tecleado;
    for (const char* otro : {"", ".", ",", "a", "1a", "1.2.3", "-5", "(5)"})
        EXPECT_FALSE(LooksLikeAmount(QString::fromLatin1(otro))) << otro;
    // A text the rule does not take counts as no amount, never as the digits around its comma.
    EXPECT_EQ(AmountOf(QStringLiteral("1,250")), Decimal(1250));
    // Two digits after the comma are no thousands group, so the result is neither 2 nor 250.
    EXPECT_EQ(AmountOf(QStringLiteral("2,50")), Decimal());
    EXPECT_EQ(AmountOf(QStringLiteral("1500,50")), Decimal());
    EXPECT_EQ(AmountOf(QStringLiteral("abc")), Decimal());
}

// The digits an amount typed with its separators was meant to hold, when a digit past a limit cut it.
TEST(Strings, TheDigitsASeparatorSaysWereMeant)
{
    // The last group is counted as if it had its three digits: "12,345,678,90" gives 2 + 3 + 3 + 3
    // = 11. The answer is -1 when that group is already full, or when the text has no comma, a
    // point, a letter, an empty group or a group longer than three.
    const struct {
        const char* texto;
        int digitos;
    } casos[] = {
        {"12,345,678,90", 11},
        {"9,999,999,999,99", 13},
        {"1,50", 4},
        {"1,5", 4},
        {"999,9", 6},
        {"1,500", -1},
        {"1500,50", -1},
        {"1,5000", -1},
        {"1,50.5", -1},
        {"1,,5", -1},
        {"1500", -1},
        {"", -1},
        {"a,12", -1},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DigitsMeant(QString::fromLatin1(c.texto)), c.digitos) << c.texto;
}

TEST(Strings, IsNumericAndParseNumber)
{
    // Unlike Val, these take the whole text or nothing, so "5a" and "1e3" fail. Parentheses negate
    // and cannot be combined with a sign: "(5)" is -5, "(-5)" is refused.
    struct {
        const char* in;
        bool numeric;
        const char* value;
    } cases[] = {
        {"1,234", true, "1234"},
        {"(5)", true, "-5"},
        {" 5 ", true, "5"},
        {"+1.5", true, "1.5"},
        {"-1,234.50", true, "-1234.5"},
        {".5", true, "0.5"},
        {"5.", true, "5"},
        {"( 12.5 )", true, "-12.5"},
        // Commas only as whole thousands groups: one that is none makes the text no number.
        {"1,500", true, "1500"},
        {"1,500,000.50", true, "1500000.5"},
        {"(1,234)", true, "-1234"},
        {"1,500.", true, "1500"},
        {"1,2,3", false, ""},
        {"1,50", false, ""},
        {"2500,50", false, ""},
        {"1500,", false, ""},
        {"1,5000", false, ""},
        {"1,234,56", false, ""},
        {"1,500.5,0", false, ""},
        {"", false, ""},
        {"  ", false, ""},
        {"-", false, ""},
        {".", false, ""},
        {"1.2.3", false, ""},
        {"abc", false, ""},
        {"5a", false, ""},
        {"(-5)", false, ""},
        {"(5", false, ""},
        {",5", false, ""},
        {"1e3", false, ""},
        {"1.000,5", false, ""},
        {"- 5", true, "-5"},
    };
    for (const auto& c : cases) {
        const QString in = QString::fromLatin1(c.in);
        EXPECT_EQ(IsNumeric(in), c.numeric) << '"' << c.in << '"';
        Decimal d;
        // Both functions must agree on every row; the parsed value is compared only for accepted
        // texts.
        EXPECT_EQ(ParseNumber(in, &d), c.numeric) << '"' << c.in << '"';
        if (c.numeric) {
            EXPECT_EQ(S(d.toString()), c.value) << c.in;
        }
    }
}

TEST(Strings, Str)
{
    // Str puts a blank where a minus sign would go and drops the zero before the point; CStr does
    // neither.
    EXPECT_EQ(S(Str(5)), " 5");
    EXPECT_EQ(S(Str(-5)), "-5");
    EXPECT_EQ(S(Str(0)), " 0");
    EXPECT_EQ(S(Str(Decimal::parse("0.5").value())), " .5");
    EXPECT_EQ(S(Str(Decimal::parse("-0.5").value())), "-.5");
    EXPECT_EQ(S(Str(Decimal::parse("1234.25").value())), " 1234.25");
    EXPECT_EQ(S(CStr(Decimal::parse("0.5").value())), "0.5");
}

TEST(Strings, CharacterFunctionsCountCharactersNotBytes)
{
    // 14 characters but 18 bytes in UTF-8, so counting bytes would shift every result below.
    const QString name = QStringLiteral("Peñalosa Ñúñez");
    EXPECT_EQ(Len(name), 14);
    EXPECT_EQ(Mid(name, 3, 2), QStringLiteral("ña"));
    EXPECT_EQ(Mid(name, 10), QStringLiteral("Ñúñez"));
    // A start of 0 acts as 1 and does not shorten the count.
    EXPECT_EQ(Mid(name, 0, 3), QStringLiteral("Peñ"));
    // One past the last character gives an empty string, while a count that runs too far, as in
    // the next line, is cut at the end.
    EXPECT_EQ(Mid(name, 15, 2), QString());
    EXPECT_EQ(Mid(name, 13, 10), QStringLiteral("ez"));
    EXPECT_EQ(Left(name, 3), QStringLiteral("Peñ"));
    EXPECT_EQ(Left(name, -1), QString());
    EXPECT_EQ(Right(name, 5), QStringLiteral("Ñúñez"));
    EXPECT_EQ(Right(name, 99), name);
    EXPECT_EQ(UCase(QStringLiteral("año")), QStringLiteral("AÑO"));
    EXPECT_EQ(LCase(QStringLiteral("AÑO")), QStringLiteral("año"));
}

TEST(Strings, TrimSpaceAndSearch)
{
    EXPECT_EQ(S(Trim("  a b  ")), "a b");
    EXPECT_EQ(S(Trim(" \tx\t ")), "\tx\t"); // blanks only
    EXPECT_EQ(S(LTrim("  a ")), "a ");
    EXPECT_EQ(S(RTrim("  a ")), "  a");
    EXPECT_EQ(S(Space(3)), "   ");
    EXPECT_EQ(S(Space(-1)), "");
    EXPECT_EQ(S(StrDup(4, QChar(u'0'))), "0000");
    // Only the first character of the string is repeated.
    EXPECT_EQ(S(StrDup(2, QStringLiteral("xy"))), "xx");
    EXPECT_EQ(InStr("abcabc", "c"), 3);
    // The search begins at position 4, but the result still counts from the start of the text.
    EXPECT_EQ(InStr(4, "abcabc", "c"), 6);
    EXPECT_EQ(InStr("abc", "z"), 0);
    EXPECT_EQ(InStr("abc", "B"), 0);
    EXPECT_EQ(InStr("abc", "B", true), 2);
    // An empty search text is found right where the search starts.
    EXPECT_EQ(InStr(2, "abc", ""), 2);
    EXPECT_EQ(InStr("", "a"), 0);
    EXPECT_EQ(InStr(9, "abc", "a"), 0);
}
