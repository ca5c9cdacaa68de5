#pragma once

#include "platform/runtime/Decimal.h"

#include <QString>

// Classic string helpers. Positions and lengths count characters (UTF-16 code units), never bytes.
namespace rt {

// Blanks (space, tab, CR, LF) skipped anywhere; optional sign, digits and one "."; stops at the first
// other character; no digits gives 0.
[[nodiscard]] Decimal Val(const QString& text);

// The one rule of what an amount text means, for every box, register and computation: optional
// blanks around; optional leading sign or surrounding parentheses (negative); digits with an optional
// "." and decimals; commas, if any, only as whole thousands groups of the integer part (one to three
// digits before the first, exactly three after each: "1,500", "1,500,000.50"). "1,50", "2500,50" and
// "1,5000" are no number, never 150, 250050 or 15000. "" and blanks only are not numeric.
[[nodiscard]] bool IsNumeric(const QString& text);
// Reads a text accepted by IsNumeric exactly; false (and *out untouched) otherwise.
[[nodiscard]] bool ParseNumber(const QString& text, Decimal* out);
// The value of a text the rule takes, else zero: a text that is no amount counts as none, never as
// the digits around a stray comma.
[[nodiscard]] Decimal AmountOf(const QString& text);
// True for a text without a comma, and for one the rule takes.
[[nodiscard]] bool CommasAreThousandsSeparators(const QString& text);
// The integer digits a text's separators say it was meant to hold when they group it from the left and
// only its last group is short ("12,345,678,90": 11): what a box keeps of an amount typed with its
// separators once a digit past its limit was refused. -1 for any other text ("1,50" says 4: a text
// meant to hold fewer digits than its box takes is a decimal comma).
[[nodiscard]] int DigitsMeant(const QString& text);
// True for what an amount box holds while it is typed, valid or not yet: digits, commas and at most
// one point (blanks around), one digit at least. Anything else (a letter, a lone ".") is no amount in
// the making.
[[nodiscard]] bool LooksLikeAmount(const QString& text);

// Number as text with a leading blank for non-negative values and no leading zero before the
// decimal point: Str(5) == " 5", Str(-5) == "-5", Str(0.5) == " .5".
[[nodiscard]] QString Str(const Decimal& value);
// Minimal text: "1234.5", "0.5".
[[nodiscard]] QString CStr(const Decimal& value);

// 1-based start; a start below 1 counts as 1; a negative length means "to the end".
[[nodiscard]] QString Mid(const QString& s, int start, int length = -1);
[[nodiscard]] QString Left(const QString& s, int n);
[[nodiscard]] QString Right(const QString& s, int n);
[[nodiscard]] int Len(const QString& s);
// Blanks (U+0020) only.
[[nodiscard]] QString Trim(const QString& s);
[[nodiscard]] QString LTrim(const QString& s);
[[nodiscard]] QString RTrim(const QString& s);
[[nodiscard]] QString UCase(const QString& s);
[[nodiscard]] QString LCase(const QString& s);
[[nodiscard]] QString Space(int n);
[[nodiscard]] QString StrDup(int n, QChar c);
[[nodiscard]] QString StrDup(int n, const QString& s); // first character of s, like String(n, "x")
// 1-based position of 'find' in 's' from 'start', 0 when absent; an empty 'find' gives start.
[[nodiscard]] int InStr(const QString& s, const QString& find, bool caseInsensitive = false);
[[nodiscard]] int InStr(int start, const QString& s, const QString& find, bool caseInsensitive = false);

} // namespace rt
