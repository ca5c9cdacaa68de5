/*
 * Turns numbers, dates and loose values into text under a classic format pattern. A number goes
 * through namedPattern, is split into sections and parsed into tokens once per thread, then scaled
 * and rounded as a magnitude, and only then is its digit text laid over the tokens. Dates take a
 * separate path that reads the pattern directly, letter run by letter run. FormatValue picks the
 * path by the type a variant holds, and text is first read as a date or a number, depending on the
 * pattern, and comes back unchanged when it is neither.
 */
#include "platform/runtime/Format.h"

#include "platform/runtime/Dates.h"
#include "platform/runtime/Strings.h"

#include <QHash>
#include <QList>

#include <algorithm>

namespace rt {

namespace {

// ---- numeric patterns -------------------------------------------------------------------------

struct Token {
    enum Kind { Zero,
                Hash,
                Point,
                Literal } kind;
    QString text; // literal text
};

// One section of a numeric pattern, ready to print. The places are counted over '0' and '#' alike;
// minIntDigits runs from the leftmost '0' to the point and minDecDigits from the point to the last
// '0'. So "#,##0.0#" has four integer places with one forced, and two decimal places with one
// forced.
struct Section {
    QList<Token> intTokens;  // before the decimal point
    QList<Token> fracTokens; // after it
    bool hasPoint = false;
    bool grouping = false;
    int scaleThousands = 0;
    bool percent = false;
    int intPlaces = 0;
    int minIntDigits = 0;
    int decPlaces = 0;
    int minDecDigits = 0;
};

// Splits on ';' outside quotes and escapes.
QStringList splitSections(const QString& pattern)
{
    // Quotes and backslashes stay in the pieces, since parseSection has to read them again to tell
    // literals from placeholders.
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (quoted) {
            cur.append(c);
            if (c == u'"')
                quoted = false;
        } else if (c == u'"') {
            quoted = true;
            cur.append(c);
        } else if (c == u'\\' && i + 1 < pattern.size()) {
            // The escaped character is copied along with its backslash, so that "\;" does not end
            // the section and "\"" does not open a quote.
            cur.append(c);
            cur.append(pattern[++i]);
        } else if (c == u';') {
            out.append(cur);
            cur.clear();
        } else {
            cur.append(c);
        }
    }
    // The last piece is added even when empty, so the list has at least one entry and
    // parsedPattern can take the first without a check.
    out.append(cur);
    return out;
}

bool isPlaceholder(const Token& t) { return t.kind == Token::Zero || t.kind == Token::Hash; }

// Works in two passes because the meaning of a comma depends on where the first and last digit
// places are, which is known only once the whole section has been read.
Section parseSection(const QString& s)
{
    Section sec;
    // First pass: raw tokens with commas kept aside as a marker literal.
    struct Raw {
        Token tok;
        bool comma;
    };
    QList<Raw> raw;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"') {
            QString lit;
            // A quote that is not closed takes the rest of the section as literal text.
            for (++i; i < s.size() && s[i] != u'"'; ++i)
                lit.append(s[i]);
            raw.append({{Token::Literal, lit}, false});
        } else if (c == u'\\') {
            if (i + 1 < s.size())
                raw.append({{Token::Literal, QString(s[++i])}, false});
        } else if (c == u'0') {
            raw.append({{Token::Zero, {}}, false});
        } else if (c == u'#') {
            raw.append({{Token::Hash, {}}, false});
        } else if (c == u'.' && !sec.hasPoint) {
            // Only the first point is the decimal one; a later one falls through to the last
            // branch and is printed as text.
            sec.hasPoint = true;
            raw.append({{Token::Point, {}}, false});
        } else if (c == u',') {
            raw.append({{Token::Literal, QStringLiteral(",")}, true});
        } else {
            // The sign both sets the factor of 100 and stays as a literal, so it is printed where
            // it stands.
            if (c == u'%')
                sec.percent = true;
            raw.append({{Token::Literal, QString(c)}, false});
        }
    }
    // Commas of the integer part: between digit places they ask for grouping; after the last digit
    // place (before the point or the end) each one divides by a thousand. Elsewhere they are text.
    qsizetype pointAt = raw.size();
    for (qsizetype i = 0; i < raw.size(); ++i)
        if (raw[i].tok.kind == Token::Point) {
            pointAt = i;
            break;
        }
    qsizetype firstPlace = -1, lastPlace = -1;
    for (qsizetype i = 0; i < pointAt; ++i)
        if (isPlaceholder(raw[i].tok)) {
            if (firstPlace < 0)
                firstPlace = i;
            lastPlace = i;
        }
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const Token& t = raw[i].tok;
        if (i < pointAt) {
            // In "#,##0" the comma at index 1 lies between places 0 and 4, so it asks for
            // grouping. In "0,," both commas follow the last place, so the value is divided by a
            // thousand twice. Commas taken this way leave no token, while one ahead of the first
            // place is printed.
            if (raw[i].comma && firstPlace >= 0 && i > firstPlace) {
                if (i < lastPlace)
                    sec.grouping = true;
                else if (i == lastPlace + 1 || (i > lastPlace && raw[i - 1].comma))
                    ++sec.scaleThousands;
                else
                    sec.intTokens.append(t);
                continue;
            }
            sec.intTokens.append(t);
        } else if (i > pointAt) {
            sec.fracTokens.append(t);
        }
    }
    int idx = 0;
    int firstZero = -1;
    for (const Token& t : sec.intTokens) {
        if (!isPlaceholder(t))
            continue;
        if (t.kind == Token::Zero && firstZero < 0)
            firstZero = idx;
        ++idx;
    }
    sec.intPlaces = idx;
    // For "#,##0" there are four places and the first '0' has index 3, which forces one digit;
    // "0##" forces three, since the places to the right of a '0' are forced too.
    sec.minIntDigits = firstZero < 0 ? 0 : idx - firstZero;
    idx = 0;
    for (const Token& t : sec.fracTokens) {
        if (!isPlaceholder(t))
            continue;
        ++idx;
        if (t.kind == Token::Zero)
            sec.minDecDigits = idx;
    }
    sec.decPlaces = idx;
    return sec;
}

// Applies the percent and the thousands before rounding to the section's decimals, so the digits
// rounded are the ones shown: 0.12345 under "0.00%" becomes 12.345, then 12.35. A value at the
// limit stays there through each step, which lets the caller test the result.
Decimal scaled(const Decimal& magnitude, const Section& sec)
{
    Decimal v = magnitude;
    if (sec.percent)
        v = v * Decimal(100);
    for (int i = 0; i < sec.scaleThousands; ++i)
        v = v / Decimal(1000);
    return v.round(sec.decPlaces);
}

// Formats a non-negative, already rounded value with one section.
QString formatSection(const Decimal& rounded, const Section& sec)
{
    // Integer digits, padded with zeros to the forced places; none for zero without a '0' place.
    const QString full = rounded.toString();
    // toString() writes a plain "." and no grouping, so the text can be cut at the point. A lone
    // "0" is dropped here and comes back only if a '0' place forces it: 0.5 gives ".50" under
    // "#.00" and "0.50" under "0.00".
    const qsizetype dot = full.indexOf(u'.');
    QString intDigits = dot < 0 ? full : full.left(dot);
    if (intDigits == QLatin1String("0"))
        intDigits.clear();
    if (intDigits.size() < sec.minIntDigits)
        intDigits.prepend(QString(sec.minIntDigits - intDigits.size(), u'0'));

    QString fracDigits;
    if (sec.decPlaces > 0) {
        // toString() leaves out trailing zeros, so they are first filled up to all the places and
        // then cut back to the forced ones: 1234.5 has "5", filled to "50", which stays under
        // "0.00" and becomes "5" again under "0.0#".
        fracDigits = dot < 0 ? QString() : full.mid(dot + 1);
        while (fracDigits.size() < sec.decPlaces)
            fracDigits.append(u'0');
        fracDigits.truncate(sec.decPlaces);
        while (fracDigits.size() > sec.minDecDigits && fracDigits.endsWith(u'0'))
            fracDigits.chop(1);
    }

    // Integer part, right to left: each place takes one digit, the leftmost place takes the rest.
    QString intPart; // built reversed, turned round below
    intPart.reserve(intDigits.size() * 2 + 8);
    qsizetype k = 0; // index of the next digit from the right
    const qsizetype nd = intDigits.size();
    // The separator goes in before the fourth, seventh... digit counted from the right. It counts
    // digits only, so literals between places do not shift the groups.
    auto pushDigit = [&]() {
        if (sec.grouping && k > 0 && k % 3 == 0)
            intPart.append(u',');
        intPart.append(intDigits[nd - 1 - k]);
        ++k;
    };
    // With 12345 under "00-00" the places take 5 and 4, the dash is copied, the next takes 3 and
    // the leftmost takes both 2 and 1, giving "123-45". No digit is lost when the number is longer
    // than the pattern.
    int placesLeft = sec.intPlaces;
    for (qsizetype t = sec.intTokens.size() - 1; t >= 0; --t) {
        const Token& tok = sec.intTokens[t];
        if (!isPlaceholder(tok)) {
            // Literals go in back to front, so that the reversal below puts them the right way
            // round.
            for (qsizetype c = tok.text.size() - 1; c >= 0; --c)
                intPart.append(tok.text[c]);
            continue;
        }
        --placesLeft;
        if (placesLeft == 0) {
            while (k < nd)
                pushDigit();
        } else if (k < nd) {
            // A '#' place with no digit left prints nothing; the '0' places find theirs because of
            // the padding above.
            pushDigit();
        }
    }
    std::reverse(intPart.begin(), intPart.end());
    if (sec.intPlaces == 0 && !sec.hasPoint && sec.decPlaces == 0) {
        // A section of text only.
        return intPart;
    }
    if (sec.intPlaces == 0) {
        // ".00": the integer digits, if any, go just before the point.
        QString digits;
        for (qsizetype j = 0; j < nd; ++j) {
            const qsizetype fromRight = nd - 1 - j;
            digits.append(intDigits[j]);
            if (sec.grouping && fromRight > 0 && fromRight % 3 == 0)
                digits.append(u',');
        }
        intPart += digits;
    }

    QString out = intPart;
    // The point is printed whenever the pattern has one, even if no decimal follows: 5 under
    // "#.##" gives "5.".
    if (sec.hasPoint)
        out += u'.';
    int place = 0;
    for (const Token& tok : sec.fracTokens) {
        if (isPlaceholder(tok)) {
            // Digits cut as optional zeros leave their places empty, but literals after them are
            // still printed.
            if (place < fracDigits.size())
                out += fracDigits[place];
            ++place;
        } else {
            out += tok.text;
        }
    }
    return out;
}

// Replaces a named format with its pattern, ignoring case and outer blanks. Other text comes back
// as it was given, so a pattern that starts with a letter still works as a pattern.
QString namedPattern(const QString& pattern)
{
    if (pattern.isEmpty() || !pattern.trimmed().front().isLetter())
        return pattern;
    const QString p = pattern.trimmed().toLower();
    if (p == QLatin1String("fixed"))
        return QStringLiteral("0.00");
    if (p == QLatin1String("standard"))
        return QStringLiteral("#,##0.00");
    if (p == QLatin1String("percent"))
        return QStringLiteral("0.00%");
    return pattern;
}

// ---- date patterns ------------------------------------------------------------------------------

bool isDateLetter(QChar c)
{
    // 'm' is the month and 'n' the minutes, so the two cannot be confused.
    const QChar l = c.toLower();
    return l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u'n' || l == u's';
}

QString pad2(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

} // namespace

namespace {

// A pattern's sections, parsed. An empty second or third section counts as absent: negatives then
// use the first section with a minus sign, and zeros the first section.
struct ParsedPattern {
    Section pos;
    Section neg;
    Section zero;
    bool hasNeg = false;
    bool hasZero = false;
};

// Patterns are few and used over and over: each is parsed once per thread.
const ParsedPattern& parsedPattern(const QString& pattern)
{
    // One cache per thread needs no lock. The reference returned points into it, so it holds only
    // until the next call on the same thread, which may clear the cache or move its entries; use
    // it up before asking for another pattern.
    thread_local QHash<QString, ParsedPattern> cache;
    auto it = cache.constFind(pattern);
    if (it != cache.constEnd())
        return *it;
    // Drops everything when the cache has grown past 256, which bounds it for callers that build
    // patterns on the fly.
    if (cache.size() > 256)
        cache.clear();
    ParsedPattern p;
    const QStringList parts = splitSections(pattern);
    p.pos = parseSection(parts.at(0));
    p.hasNeg = parts.size() > 1 && !parts.at(1).isEmpty();
    p.hasZero = parts.size() > 2 && !parts.at(2).isEmpty();
    if (p.hasNeg)
        p.neg = parseSection(parts.at(1));
    if (p.hasZero)
        p.zero = parseSection(parts.at(2));
    return *cache.insert(pattern, p);
}

} // namespace

QString Format(const Decimal& value, const QString& patternIn)
{
    // A value beyond the range is never shown as a number inside it: its own text, which reads back
    // as beyond the range.
    if (value.atLimit())
        return value.toString();
    const QString pattern = namedPattern(patternIn);
    if (pattern.isEmpty() || pattern.compare(QLatin1String("General Number"), Qt::CaseInsensitive) == 0)
        return value.toString();

    // Nor is one that the pattern's rounding or scaling (a percent) takes onto the limit: the limit's
    // text, of the value's sign, as for a value beyond the range.
    auto written = [&](const Decimal& r, const Section& sec, const QString& sign) {
        // The test must be on the scaled value: an amount inside the range can reach the limit
        // here through a percent.
        if (r.atLimit())
            return (value.isNegative() ? -Decimal::limit() : Decimal::limit()).toString();
        return sign + formatSection(r, sec);
    };
    const ParsedPattern& p = parsedPattern(pattern);
    // Sections work on the magnitude alone; the sign is added afterwards or expressed by the
    // negative section itself, as in "0.00;(0.00)".
    const Decimal magnitude = value.abs();
    // The sign is kept only if something is left after rounding: -0.004 under "0.00" falls through
    // to the code below and prints "0.00", not "-0.00".
    if (value.isNegative()) {
        if (p.hasNeg) {
            const Decimal r = scaled(magnitude, p.neg);
            if (!r.isZero())
                return written(r, p.neg, QString());
        } else {
            const Decimal r = scaled(magnitude, p.pos);
            if (!r.isZero())
                return written(r, p.pos, QStringLiteral("-"));
        }
        // A negative value that rounds to zero prints as zero, without a sign.
    }
    const Decimal r = scaled(magnitude, p.pos);
    // Zero is judged after rounding, so 0.004 under "0.00;;"nil"" prints the zero section, "nil".
    if (r.isZero() && p.hasZero)
        return formatSection(Decimal(), p.zero);
    return written(r, p.pos, QString());
}

// One '#' or '0' outside quotes and escapes settles it as numeric, whatever letters came before.
// Time letters alone do not make a date pattern, so "hh:nn" gives false.
bool IsDatePattern(const QString& pattern)
{
    bool letter = false;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (quoted) {
            if (c == u'"')
                quoted = false;
            continue;
        }
        if (c == u'"') {
            quoted = true;
        } else if (c == u'\\') {
            ++i;
        } else if (c == u'#' || c == u'0') {
            return false;
        } else {
            const QChar l = c.toLower();
            if (l == u'd' || l == u'm' || l == u'y')
                letter = true;
        }
    }
    return letter;
}

QString Format(const QDate& date, const QString& pattern)
{
    if (!date.isValid())
        return QString();
    QString out;
    // Each branch moves the index itself, since a quote, an escape and a letter run use up
    // different lengths.
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'"') {
            for (++i; i < pattern.size() && pattern[i] != u'"'; ++i)
                out += pattern[i];
            ++i;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < pattern.size())
                out += pattern[i + 1];
            // A backslash at the very end prints nothing, and the step of two simply ends the
            // loop.
            i += 2;
            continue;
        }
        if (!isDateLetter(c)) {
            out += c;
            ++i;
            continue;
        }
        const QChar l = c.toLower();
        qsizetype run = 1;
        // A field is a run of one letter in either case, which is how "ddmmyyyy" splits into three
        // fields without separators.
        while (i + run < pattern.size() && pattern[i + run].toLower() == l)
            ++run;
        i += run;
        switch (l.unicode()) {
        case u'd':
            out += run == 1 ? QString::number(date.day()) : pad2(date.day());
            break;
        case u'm':
            out += run == 1 ? QString::number(date.month()) : pad2(date.month());
            break;
        case u'y':
            // The length of the run picks the form: for 5 March 2012, "y" gives the day of the
            // year, 65, "yy" gives 12 and three or more give 2012.
            if (run == 1)
                out += QString::number(date.dayOfYear());
            else if (run == 2)
                out += pad2(date.year() % 100);
            else
                out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            break;
        default: // hours, minutes, seconds of a plain date
            out += run == 1 ? QStringLiteral("0") : QStringLiteral("00");
            break;
        }
    }
    return out;
}

namespace {

// "d/m/yyyy" with one or two digits for the day and the month ("5/3/2012"), as a date text may be
// written by hand; the exact "dd/mm/yyyy" is read by ParseDate.
QDate shortDate(const QString& text)
{
    const QStringList parts = text.split(u'/');
    // The length checks also keep the digit sums below small, so they cannot overflow.
    if (parts.size() != 3 || parts[0].isEmpty() || parts[0].size() > 2 || parts[1].isEmpty()
        || parts[1].size() > 2 || parts[2].size() != 4)
        return QDate();
    int v[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        for (QChar c : parts[i]) {
            if (c < u'0' || c > u'9')
                return QDate();
            v[i] = v[i] * 10 + (c.unicode() - u'0');
        }
    // A day or month that does not exist, such as 31/2/2012, gives an invalid QDate, which the
    // caller tests for.
    return v[2] < 1 ? QDate() : QDate(v[2], v[1], v[0]);
}

} // namespace

// Chooses by the stored type, so integers reach Decimal without passing through a real or a text.
QString FormatValue(const QVariant& value, const QString& pattern)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return Format(value.toDate(), pattern);
    case QMetaType::QDateTime:
        return Format(value.toDateTime().date(), pattern);
    case QMetaType::Bool:
        // True counts as -1, not 1, so it prints with a minus sign or in the pattern's negative
        // section.
        return Format(Decimal(value.toBool() ? -1 : 0), pattern);
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
        return Format(Decimal(value.toLongLong()), pattern);
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        // Unsigned types go apart from the signed ones, so that values above the signed 64-bit
        // maximum keep their size.
        return Format(Decimal(value.toULongLong()), pattern);
    case QMetaType::Double:
    case QMetaType::Float:
        return Format(Decimal::fromDouble(value.toDouble()), pattern);
    default:
        break;
    }
    // Decimal's type id is given at run time, so it cannot be a case label and is compared here.
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return Format(value.value<Decimal>(), pattern);
    return Format(value.toString(), pattern);
}

// The pattern decides how the text is read. Under a date pattern the readers are tried in turn,
// ParseDate, ISO, then the short form, so "5/3/2012" comes out as "05/03/2012" under "dd/mm/yyyy";
// a text none of them reads is returned without being tried as a number.
QString Format(const QString& text, const QString& pattern)
{
    if (IsDatePattern(pattern)) {
        QDate d;
        if (ParseDate(text.trimmed(), &d))
            return Format(d, pattern);
        d = FromIsoDate(text);
        if (!d.isValid())
            d = shortDate(text.trimmed());
        if (d.isValid())
            return Format(d, pattern);
        return text;
    }
    Decimal v;
    if (ParseNumber(text, &v) && !v.atLimit())
        return Format(v, pattern);
    return text; // no number, or one beyond the range: kept as it is
}

} // namespace rt
