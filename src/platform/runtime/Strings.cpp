#include "platform/runtime/Strings.h"

#include <QRegularExpression>

namespace rt {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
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
    // Digits with grouping commas (after the first digit, before the point), optional point and decimals.
    QString digits;
    bool point = false;
    int intDigits = 0;
    int fracDigits = 0;
    for (qsizetype i = b; i < e; ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            digits.append(c);
            (point ? fracDigits : intDigits)++;
        } else if (c == u',' && !point && intDigits > 0) {
            continue;
        } else if (c == u'.' && !point) {
            point = true;
            digits.append(c);
        } else {
            return false;
        }
    }
    if (intDigits + fracDigits == 0)
        return false;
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
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return value.isNegative() ? s : u' ' + s;
}

QString Mid(const QString& s, int start, int length)
{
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
    if (!text.contains(QLatin1Char(',')))
        return true;
    static const QRegularExpression groups(QStringLiteral("^[0-9]{1,3}(,[0-9]{3})*(\\.[0-9]*)?$"));
    return groups.match(text).hasMatch();
}

} // namespace rt
