/*
 * Translates a Like pattern into an anchored regular expression and matches the text against it.
 * Compiled expressions are kept in a cache shared by all callers, under one mutex.
 */
#include "platform/db/JetLike.h"

#include <QCache>
#include <QMutex>
#include <QRegularExpression>

namespace db {

namespace {

QString ToRegex(const QString& pattern)
{
    QString re;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('*')) {
            re += QStringLiteral(".*");
        } else if (c == QLatin1Char('?')) {
            re += QLatin1Char('.');
        } else if (c == QLatin1Char('#')) {
            re += QStringLiteral("[0-9]");
        } else if (c == QLatin1Char('[')) {
            // Searching from i + 2 makes a "]" right after "[" a member of the set: "[]]" matches
            // "]". Without a closing bracket, "[" stands for itself.
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 2);
            if (close < 0) {
                re += QRegularExpression::escape(QString(c));
                continue;
            }
            QString set = pattern.mid(i + 1, close - i - 1);
            bool negate = false;
            // A lone "!" is an ordinary member, so "[!]" matches an exclamation mark.
            if (set.startsWith(QLatin1Char('!')) && set.size() > 1) {
                negate = true;
                set = set.mid(1);
            }
            QString body;
            for (qsizetype k = 0; k < set.size(); ++k) {
                const QChar s = set[k];
                // A hyphen between two characters makes a range; at either end it is escaped as a
                // literal.
                if (s == QLatin1Char('-') && k > 0 && k + 1 < set.size())
                    body += QLatin1Char('-');
                else if (s == QLatin1Char('\\') || s == QLatin1Char('^') || s == QLatin1Char('[')
                         || s == QLatin1Char(']') || s == QLatin1Char('-'))
                    body += QLatin1Char('\\') + QString(s);
                else
                    body += s;
            }
            re += QLatin1Char('[') + (negate ? QStringLiteral("^") : QString()) + body + QLatin1Char(']');
            i = close;
        } else {
            re += QRegularExpression::escape(QString(c));
        }
    }
    // \z is used because $ would also match before a final line break.
    return QStringLiteral("\\A(?:") + re + QStringLiteral(")\\z");
}

} // namespace

bool JetLike(const QString& text, const QString& pattern)
{
    static QMutex mutex;
    static QCache<QString, QRegularExpression> cache(256);
    // Held through the match, because the cache owns the expression and another thread's insert
    // could evict and delete it.
    QMutexLocker lock(&mutex);
    QRegularExpression* re = cache.object(pattern);
    if (!re) {
        re = new QRegularExpression(ToRegex(pattern), QRegularExpression::CaseInsensitiveOption
                                                          | QRegularExpression::DotMatchesEverythingOption);
        cache.insert(pattern, re);
    }
    // A reversed range such as "[z-a]" gives an invalid expression, which matches nothing.
    return re->isValid() && re->match(text).hasMatch();
}

} // namespace db
