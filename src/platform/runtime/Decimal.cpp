#include "platform/runtime/Decimal.h"

#include <QByteArray>

#include <limits>

namespace rt {

namespace {

using i128 = __int128;
using u128 = unsigned __int128;

constexpr i128 kMaxRaw = Decimal::kLimitRaw;

i128 pow10(int n)
{
    i128 r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// q = n / d rounded half away from zero; n >= 0, d > 0.
u128 divRound(u128 n, u128 d)
{
    u128 q = n / d;
    u128 r = n % d;
    if (r >= d - r) // r*2 >= d without overflow
        ++q;
    return q;
}

// Reads digits/point text into raw millionths; 'digits' are [0-9.] only, at most one point,
// at least one digit. Saturates on overflow.
i128 rawFromDigits(const QString& s, qsizetype from, qsizetype to, bool negative)
{
    u128 intPart = 0;
    bool overflow = false;
    qsizetype i = from;
    for (; i < to && s[i] != u'.'; ++i) {
        if (intPart > u128(kMaxRaw / Decimal::kScale) / 10)
            overflow = true;
        else
            intPart = intPart * 10 + u128(s[i].unicode() - u'0');
    }
    u128 frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < to && s[i] == u'.') {
        for (++i; i < to; ++i) {
            int dgt = s[i].unicode() - u'0';
            if (fracDigits < Decimal::kScaleDigits) {
                frac = frac * 10 + u128(dgt);
                ++fracDigits;
            } else if (fracDigits == Decimal::kScaleDigits) {
                roundUp = dgt >= 5;
                ++fracDigits;
            }
        }
    }
    for (int k = std::min(fracDigits, Decimal::kScaleDigits); k < Decimal::kScaleDigits; ++k)
        frac *= 10;
    if (overflow || intPart > u128(kMaxRaw / Decimal::kScale))
        return negative ? -kMaxRaw : kMaxRaw;
    u128 raw = intPart * u128(Decimal::kScale) + frac + (roundUp ? 1 : 0);
    if (raw > u128(kMaxRaw))
        raw = u128(kMaxRaw);
    return negative ? -i128(raw) : i128(raw);
}

} // namespace

bool Decimal::tryParse(const QString& text, Decimal* out)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    const qsizetype start = i;
    int digits = 0;
    int points = 0;
    for (; i < n; ++i) {
        if (IsDigit(text[i]))
            ++digits;
        else if (text[i] == u'.')
            ++points;
        else
            return false;
    }
    if (digits == 0 || points > 1)
        return false;
    if (out)
        *out = fromRaw(rawFromDigits(text, start, n, negative));
    return true;
}

std::optional<Decimal> Decimal::parse(const QString& text)
{
    Decimal d;
    if (!tryParse(text, &d))
        return std::nullopt;
    return d;
}

Decimal Decimal::fromVal(const QString& text)
{
    // Compact the number's characters, skipping blanks wherever they are.
    QString compact;
    bool negative = false;
    bool signSeen = false;
    bool pointSeen = false;
    bool anyDigit = false;
    for (QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        if (IsDigit(c)) {
            compact.append(c);
            anyDigit = true;
        } else if (c == u'.' && !pointSeen) {
            compact.append(c);
            pointSeen = true;
        } else if ((c == u'-' || c == u'+') && !signSeen && compact.isEmpty()) {
            negative = c == u'-';
        } else {
            break;
        }
        signSeen = true;
    }
    if (!anyDigit)
        return Decimal();
    return fromRaw(rawFromDigits(compact, 0, compact.size(), negative));
}

Decimal Decimal::fromDouble(double v)
{
    if (v != v)
        return Decimal();
    if (v >= 1e32)
        return fromRaw(kMaxRaw);
    if (v <= -1e32)
        return fromRaw(-kMaxRaw);
    // Fifteen significant digits, as the classic number-to-text conversion gives them, so that the
    // binary noise of a real never shows (123456789012.34 stays 123456789012.34).
    const QString sci = QString::number(v, 'e', 14); // "-1.23456789012340e+11"
    const qsizetype e = sci.indexOf(u'e');
    const bool negative = sci.startsWith(u'-');
    QString digits = sci.left(e);
    digits.remove(u'-');
    digits.remove(u'.');
    const int exponent = sci.mid(e + 1).toInt();
    // value = 0.<digits> * 10^(exponent + 1)
    const int pointAt = exponent + 1;
    QString text;
    if (pointAt <= 0)
        text = QStringLiteral("0.") + QString(-pointAt, u'0') + digits;
    else if (pointAt >= digits.size())
        text = digits + QString(pointAt - digits.size(), u'0');
    else
        text = digits.left(pointAt) + u'.' + digits.mid(pointAt);
    return parse(negative ? u'-' + text : text).value(); // always a number
}

Decimal Decimal::limit()
{
    return fromRaw(kMaxRaw);
}

std::optional<Decimal> Decimal::checkedAdd(const Decimal& o) const
{
    const Decimal sum = *this + o;
    if (sum.atLimit())
        return std::nullopt;
    return sum;
}

namespace {

// A magnitude with its sign as a value: the limit of that sign from the limit on.
Decimal withSign(u128 mag, bool negative)
{
    const i128 raw = mag >= u128(kMaxRaw) ? kMaxRaw : i128(mag);
    return Decimal::fromRaw(negative ? -raw : raw);
}

u128 magnitude(i128 raw) { return raw < 0 ? u128(0) - u128(raw) : u128(raw); }

} // namespace

Decimal Decimal::operator+(const Decimal& o) const
{
    // A value at the limit stays there whatever is added to it: the limit less the limit is no 0.
    if (atLimit())
        return *this;
    if (o.atLimit())
        return o;
    i128 sum = 0;
    if (__builtin_add_overflow(raw_, o.raw_, &sum))
        return withSign(u128(kMaxRaw), raw_ < 0); // both of one sign
    return withSign(magnitude(sum), sum < 0);
}

Decimal Decimal::operator*(const Decimal& o) const
{
    const bool negative = (raw_ < 0) != (o.raw_ < 0);
    if (atLimit() || o.atLimit())
        return withSign(u128(kMaxRaw), negative);
    // With a = qa*S + ra and b = qb*S + rb on magnitudes, a*b/S = qa*qb*S + qa*rb + ra*qb + ra*rb/S:
    // no partial product but the first can leave 128 bits, and only the last is rounded.
    const u128 a = magnitude(raw_);
    const u128 b = magnitude(o.raw_);
    const u128 s = u128(kScale);
    const u128 qa = a / s, ra = a % s, qb = b / s, rb = b % s;
    u128 res = 0;
    const bool overflows = __builtin_mul_overflow(qa, qb, &res) || __builtin_mul_overflow(res, s, &res)
                           || __builtin_add_overflow(res, qa * rb, &res) || __builtin_add_overflow(res, ra * qb, &res)
                           || __builtin_add_overflow(res, divRound(ra * rb, s), &res);
    return withSign(overflows ? u128(kMaxRaw) : res, negative);
}

Decimal Decimal::operator/(const Decimal& o) const
{
    const bool negative = (raw_ < 0) != (o.raw_ < 0);
    if (o.raw_ == 0)
        return withSign(u128(kMaxRaw), raw_ < 0);
    if (atLimit() || o.atLimit())
        return withSign(u128(kMaxRaw), negative);
    const u128 a = magnitude(raw_);
    const u128 b = magnitude(o.raw_);
    // (a/S) / (b/S) * S = a*S/b: long division one decimal digit at a time. b < 2^127, so r < b
    // and r + r never leave 128 bits.
    u128 q = a / b;
    u128 r = a % b;
    for (int i = 0; i < kScaleDigits; ++i) {
        if (q > u128(kMaxRaw) / 10)
            return withSign(u128(kMaxRaw), negative);
        u128 digit = 0;
        if (r <= std::numeric_limits<u128>::max() / 10) {
            r *= 10;
            digit = r / b;
            r %= b;
        } else {
            // Ten times r, less b at each pass: a wide divisor whose remainder cannot be multiplied.
            u128 rest = 0;
            for (int k = 0; k < 10; ++k) {
                rest += r;
                if (rest >= b) {
                    rest -= b;
                    ++digit;
                }
            }
            r = rest;
        }
        q = q * 10 + digit;
    }
    if (r >= b - r)
        ++q;
    return withSign(q, negative);
}

Decimal Decimal::round(int places) const
{
    if (places >= kScaleDigits || atLimit())
        return *this;
    if (places < -(38 - kScaleDigits))
        return Decimal();
    const i128 unit = pow10(kScaleDigits - places);
    // At most the magnitude and one unit: inside 128 bits, and the limit from the limit on.
    return withSign(divRound(magnitude(raw_), u128(unit)) * u128(unit), raw_ < 0);
}

Decimal Decimal::truncate() const
{
    if (atLimit())
        return *this;
    return fromRaw(raw_ / kScale * kScale);
}

QString Decimal::toString() const
{
    // Written right to left into a buffer wide enough for any value: a sign, 39 integer digits, the
    // point and the decimals. A magnitude that fits 64 bits, as nearly every amount does, is divided
    // in 64 bits.
    char buffer[64];
    char* end = buffer + sizeof buffer;
    char* p = end;
    const bool negative = raw_ < 0;
    const u128 mag = negative ? u128(-raw_) : u128(raw_);
    auto escribe = [&p](auto ip, auto fp) {
        if (fp != 0) {
            int digits = kScaleDigits;
            while (fp % 10 == 0) {
                fp /= 10;
                --digits;
            }
            for (; digits > 0; --digits) {
                *--p = char('0' + int(fp % 10));
                fp /= 10;
            }
            *--p = '.';
        }
        do {
            *--p = char('0' + int(ip % 10));
            ip /= 10;
        } while (ip != 0);
    };
    if (mag <= u128(std::numeric_limits<quint64>::max()))
        escribe(quint64(mag) / quint64(kScale), quint64(mag) % quint64(kScale));
    else
        escribe(mag / u128(kScale), mag % u128(kScale));
    if (negative)
        *--p = '-';
    return QString::fromLatin1(p, qsizetype(end - p));
}

qint64 Decimal::toInt64() const
{
    const i128 t = raw_ / kScale;
    if (t > std::numeric_limits<qint64>::max())
        return std::numeric_limits<qint64>::max();
    if (t < std::numeric_limits<qint64>::min())
        return std::numeric_limits<qint64>::min();
    return qint64(t);
}

double Decimal::toDouble() const
{
    return toString().toDouble();
}

} // namespace rt
