/*
 * Converts dates and month/year periods between text and values, and tests them against ranges.
 * Parsing checks the length and separators first, then reads digits at fixed positions, and the
 * text versions of the range tests parse all their arguments before handing over to the numeric
 * ones. Bad input comes back as false, an empty string or an invalid date.
 */
#include "platform/runtime/Dates.h"

namespace rt {

namespace {

// Reads count ASCII digits into *value, which is written only when all of them are digits. The
// caller must have checked that the text reaches from + count.
bool digitsAt(const QString& s, qsizetype from, qsizetype count, int* value)
{
    int v = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const QChar c = s[i];
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    *value = v;
    return true;
}

} // namespace

bool ParseDate(const QString& text, QDate* out)
{
    // The length test comes first because it keeps the fixed positions below inside the text.
    if (text.size() != 10 || text[2] != u'/' || text[5] != u'/')
        return false;
    int d = 0, m = 0, y = 0;
    if (!digitsAt(text, 0, 2, &d) || !digitsAt(text, 3, 2, &m) || !digitsAt(text, 6, 4, &y))
        return false;
    if (y < 1)
        return false;
    const QDate date(y, m, d);
    if (!date.isValid())
        return false;
    // A null out lets a caller test the text without taking the date.
    if (out)
        *out = date;
    return true;
}

bool ParsePeriod(const QString& text, int* month, int* year)
{
    if (text.size() != 7 || text[2] != u'/')
        return false;
    int m = 0, y = 0;
    if (!digitsAt(text, 0, 2, &m) || !digitsAt(text, 3, 4, &y))
        return false;
    if (m < 1 || m > 12 || y < 1)
        return false;
    if (month)
        *month = m;
    if (year)
        *year = y;
    return true;
}

bool DateInRange(const QDate& date, const QDate& from, const QDate& to)
{
    // An invalid bound makes the result false, so it does not act as an open end.
    return date.isValid() && from.isValid() && to.isValid() && from <= date && date <= to;
}

bool DateInRange(const QString& date, const QString& from, const QString& to)
{
    QDate d, f, t;
    return ParseDate(date, &d) && ParseDate(from, &f) && ParseDate(to, &t) && DateInRange(d, f, t);
}

bool PeriodInRange(int month, int year, int fromMonth, int fromYear, int toMonth, int toYear)
{
    // Counting in months makes periods comparable across years: 12/2023 gives 24288 and 01/2024
    // gives 24289.
    const int p = year * 12 + month;
    return fromYear * 12 + fromMonth <= p && p <= toYear * 12 + toMonth;
}

bool PeriodInRange(const QString& period, const QString& from, const QString& to)
{
    int m = 0, y = 0, fm = 0, fy = 0, tm = 0, ty = 0;
    return ParsePeriod(period, &m, &y) && ParsePeriod(from, &fm, &fy) && ParsePeriod(to, &tm, &ty)
           && PeriodInRange(m, y, fm, fy, tm, ty);
}

QString ToIsoDate(const QDate& date)
{
    if (!date.isValid())
        return QString();
    // The years of four digits or fewer, as most dates are, written digit by digit.
    if (date.year() >= 0 && date.year() <= 9999) {
        QString iso(10, Qt::Uninitialized);
        QChar* p = iso.data();
        // Fills n digits from the right, padding with zeros, then moves p past them, so the parts
        // must be written in reading order.
        auto digitos = [&p](int v, int n) {
            for (int i = n - 1; i >= 0; --i, v /= 10)
                p[i] = QLatin1Char(char('0' + v % 10));
            p += n;
        };
        digitos(date.year(), 4);
        *p++ = QLatin1Char('-');
        digitos(date.month(), 2);
        *p++ = QLatin1Char('-');
        digitos(date.day(), 2);
        return iso;
    }
    // Negative years and those past 9999 come here; 10000-01-01 has eleven characters, which
    // FromIsoDate refuses.
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QDate FromIsoDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() != 10 && t.size() != 19)
        return QDate();
    if (t[4] != u'-' || t[7] != u'-')
        return QDate();
    int y = 0, m = 0, d = 0;
    if (!digitsAt(t, 0, 4, &y) || !digitsAt(t, 5, 2, &m) || !digitsAt(t, 8, 2, &d) || y < 1)
        return QDate();
    // The time must be well formed but is then dropped.
    if (t.size() == 19) {
        int hh = 0, mi = 0, ss = 0;
        if ((t[10] != u' ' && t[10] != u'T') || t[13] != u':' || t[16] != u':'
            || !digitsAt(t, 11, 2, &hh) || !digitsAt(t, 14, 2, &mi) || !digitsAt(t, 17, 2, &ss)
            || hh > 23 || mi > 59 || ss > 59)
            return QDate();
    }
    // An impossible day such as 2023-02-30 gives an invalid QDate here.
    return QDate(y, m, d);
}

QString ShowDate(const QDate& date)
{
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

} // namespace rt
