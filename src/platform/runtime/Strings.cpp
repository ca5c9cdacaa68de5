/*
 * Converts between text and Decimal and offers string helpers whose positions start at 1.
 * ParseNumber holds the strict amount grammar: IsNumeric, AmountOf and
 * CommasAreThousandsSeparators all ask it, so a change there moves them together, while Val goes
 * its own way through Decimal::fromVal. DigitsMeant and LooksLikeAmount scan the text themselves
 * and also take texts ParseNumber refuses, such as "1,50". No function keeps state between calls.
 */
#include "platform/runtime/Strings.h"

#include <QStringList>

namespace rt {

namespace {
bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

} // namespace

Decimal Val(const QString& text)
{
    return Decimal::fromVal(text);
}

bool ParseNumber(const QString& text, Decimal* out)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    if (b == e)
        return false;
    bool negative = false;
    // A lone "(" fails here, because its last character is the "(" itself. "()" gets through with
    // nothing left between b and e and is refused by the digit count below.
    if (text[b] == u'(') {
        if (text[e - 1] != u')')
            return false;
        negative = true;
        ++b;
        --e;
        while (b < e && isBlank(text[b]))
            ++b;
        while (e > b && isBlank(text[e - 1]))
            --e;
    }
    if (b < e && (text[b] == u'-' || text[b] == u'+')) {
        if (negative) // "(-5)" is not a number
            return false;
        negative = text[b] == u'-';
        ++b;
        while (b < e && isBlank(text[b]))
            ++b;
    }
    // Digits, optional point and decimals; commas only as whole thousands groups of the integer part
    // (one to three digits before the first, exactly three after each): "1,500" is fifteen hundred,
    // "1,50" and "2500,50" are no number at all, never 150 or 250050.
    QString digits;
    bool point = false;
    int intDigits = 0;
    int fracDigits = 0;
    int commas = 0;
    int group = 0; // digits since the last comma
    for (qsizetype i = b; i < e; ++i) {
        const QChar c = text[i];
        if (IsDigit(c)) {
            digits.append(c);
            (point ? fracDigits : intDigits)++;
            if (!point)
                ++group;
        } else if (c == u',' && !point && group > 0 && (commas == 0 ? group <= 3 : group == 3)) {
            ++commas;
            group = 0;
        } else if (c == u'.' && !point) {
            // The point closes the integer part, so its last group is checked here: "1,50.5" stops
            // with group at 2.
            if (commas > 0 && group != 3)
                return false;
            point = true;
            digits.append(c);
        } else {
            return false;
        }
    }
    // Without a point nothing has checked the last group yet: "1,50" arrives with group at 2, "1,"
    // with 0.
    if (commas > 0 && !point && group != 3)
        return false;
    // Refuses a bare sign or a lone ".", while ".5" and "5." pass with one digit each.
    if (intDigits + fracDigits == 0)
        return false;
    // Both notations end as a leading minus: "(1,500)" is handed on as "-1500".
    if (negative)
        digits.prepend(u'-');
    return Decimal::tryParse(digits, out);
}

bool IsNumeric(const QString& text)
{
    return ParseNumber(text, nullptr);
}

QString CStr(const Decimal& value)
{
    return value.toString();
}

QString Str(const Decimal& value)
{
    QString s = value.toString();
    // "0.5" becomes ".5" and "-0.5" becomes "-.5"; a plain "0" has no point and keeps its digit.
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return value.isNegative() ? s : u' ' + s;
}

QString Mid(const QString& s, int start, int length)
{
    // Raised before the length is applied, so Mid("abcd", -2, 3) still gives three characters,
    // "abc".
    if (start < 1)
        start = 1;
    if (start > s.size())
        return QString();
    if (length < 0)
        return s.mid(start - 1);
    return s.mid(start - 1, length);
}

QString Left(const QString& s, int n)
{
    // QString::left returns the whole string for a negative count, so the test must come first.
    return n <= 0 ? QString() : s.left(n);
}

QString Right(const QString& s, int n)
{
    return n <= 0 ? QString() : s.right(n);
}

int Len(const QString& s)
{
    return int(s.size());
}

QString LTrim(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    qsizetype e = s.size();
    while (e > 0 && s[e - 1] == u' ')
        --e;
    return s.left(e);
}

QString Trim(const QString& s)
{
    return LTrim(RTrim(s));
}

QString UCase(const QString& s)
{
    // Below 'a' no character has an upper case of its own: a text of such characters alone (digits,
    // capitals, signs) comes back as it is, without a look at the case tables.
    for (QChar c : s)
        if (c.unicode() >= u'a')
            return s.toUpper();
    return s;
}

QString LCase(const QString& s)
{
    return s.toLower();
}

QString Space(int n)
{
    return n <= 0 ? QString() : QString(n, u' ');
}

QString StrDup(int n, QChar c)
{
    return n <= 0 ? QString() : QString(n, c);
}

QString StrDup(int n, const QString& s)
{
    return s.isEmpty() ? QString() : StrDup(n, s[0]);
}

int InStr(int start, const QString& s, const QString& find, bool caseInsensitive)
{
    if (start < 1)
        start = 1;
    // Tested before the empty 'find': in "abc" an empty 'find' from 3 gives 3, but from 4 gives 0.
    if (start > s.size())
        return 0;
    if (find.isEmpty())
        return start;
    const qsizetype at = s.indexOf(find, start - 1, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return at < 0 ? 0 : int(at + 1);
}

int InStr(const QString& s, const QString& find, bool caseInsensitive)
{
    if (s.isEmpty())
        return 0;
    return InStr(1, s, find, caseInsensitive);
}

bool CommasAreThousandsSeparators(const QString& text)
{
    return !text.contains(QLatin1Char(',')) || ParseNumber(text, nullptr);
}

Decimal AmountOf(const QString& text)
{
    Decimal v;
    return ParseNumber(text, &v) ? v : Decimal();
}

int DigitsMeant(const QString& text)
{
    const QStringList grupos = text.trimmed().split(u',');
    if (grupos.size() < 2)
        return -1;
    int digitos = 0;
    for (int i = 0; i < grupos.size(); ++i) {
        const QString& g = grupos.at(i);
        const bool primero = i == 0;
        const bool ultimo = i == grupos.size() - 1;
        // The first group may have one to three digits, the middle ones need three, and the last
        // must be short: "1,500" is already grouped properly and gives -1.
        if (g.isEmpty() || g.size() > 3 || (!primero && !ultimo && g.size() != 3) || (ultimo && g.size() == 3))
            return -1;
        for (QChar c : g)
            if (!IsDigit(c))
                return -1;
        // The short last group counts as a full three: "12,345,678,90" adds 2 + 3 + 3 + 3.
        digitos += ultimo ? 3 : int(g.size());
    }
    return digitos;
}

bool LooksLikeAmount(const QString& text)
{
    const QString t = text.trimmed();
    bool digit = false;
    bool point = false;
    for (QChar c : t) {
        // Commas pass wherever they stand, as in "1,,5", but a sign or parenthesis ends the scan
        // with false.
        if (IsDigit(c))
            digit = true;
        else if (c == u'.' && !point)
            point = true;
        else if (c != u',')
            return false;
    }
    return digit;
}

} // namespace rt
