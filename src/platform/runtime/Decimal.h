#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <concepts>
#include <optional>

namespace rt {

// An ASCII digit, 0 to 9 (no other script's digits: amounts are typed in these).
inline bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Exact fixed-point number for amounts: a 128-bit integer counting millionths.
// Range: about 1.7e32, six decimal places. Every rounding is half away from zero. A text or a real
// beyond the range is read as the limit of its sign (limit(), -limit()), which no amount reaches:
// atLimit() tells such a value. No arithmetic wraps: a result past the range is the limit of its
// sign, and so is every result of an operand at the limit (the limit less the limit stays at the
// limit, never 0), as is a quotient by zero. A value at the limit is no amount: whatever shows,
// stores or reports one tells it as numeric overflow (error 3349), never as a number.
class Decimal {
public:
    static constexpr int kScaleDigits = 6;
    // The largest raw value, the limit: 2^127 - 1.
    static constexpr __int128 kLimitRaw = ((static_cast<__int128>(1) << 126) - 1) * 2 + 1;
    static constexpr qint64 kScale = 1000000;

    constexpr Decimal() = default;
    template <std::integral T>
    constexpr Decimal(T v) : raw_(static_cast<__int128>(v) * kScale)
    {}

    // Strict text: optional sign, digits, optional "." and digits; nothing else (no blanks).
    // Extra decimals beyond six are rounded. nullopt when the text is not a number.
    [[nodiscard]] static std::optional<Decimal> parse(const QString& text);
    // Same as parse but tells success; *out untouched on failure.
    [[nodiscard]] static bool tryParse(const QString& text, Decimal* out);
    // Val semantics: blanks skipped anywhere, sign, digits and one ".", stops at any other character.
    [[nodiscard]] static Decimal fromVal(const QString& text);
    // For values that come as binary floating point from outside (never for money computations):
    // the real's fifteen significant digits, read exactly and rounded to six decimals.
    [[nodiscard]] static Decimal fromDouble(double v);
    // The one raw value beyond the limit (the lowest 128-bit integer, which has no negative) is
    // read as the limit.
    [[nodiscard]] static constexpr Decimal fromRaw(__int128 raw)
    {
        Decimal d;
        d.raw_ = raw < -kLimitRaw ? -kLimitRaw : raw;
        return d;
    }

    [[nodiscard]] constexpr __int128 raw() const { return raw_; }

    // The largest value; text and reals beyond the range are read as it (or its negative).
    [[nodiscard]] static Decimal limit();
    // The value is the limit of its sign: it was read from something beyond the range, or an
    // operation left the range.
    [[nodiscard]] bool atLimit() const { return raw_ == kLimitRaw || raw_ == -kLimitRaw; }
    // The sum, or nullopt when it is at the limit (it left the range, or an operand was beyond it).
    [[nodiscard]] std::optional<Decimal> checkedAdd(const Decimal& o) const;

    // At the limit when the result leaves the range or an operand is at the limit.
    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const { return *this + -o; }
    Decimal operator-() const { return fromRaw(-raw_); }
    Decimal operator*(const Decimal& o) const;
    // Rounds half away from zero at the sixth decimal. A divisor of zero gives the limit of the
    // dividend's sign.
    Decimal operator/(const Decimal& o) const;
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
    Decimal& operator*=(const Decimal& o) { return *this = *this * o; }
    Decimal& operator/=(const Decimal& o) { return *this = *this / o; }

    friend constexpr bool operator==(const Decimal& a, const Decimal& b) { return a.raw_ == b.raw_; }
    friend constexpr std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
    {
        return a.raw_ <=> b.raw_;
    }

    // Half away from zero to 'places' decimals (0..6; negative places round to tens, hundreds...).
    // These two keep a value at the limit there.
    [[nodiscard]] Decimal round(int places = 0) const;
    // Drops the decimals (toward zero).
    [[nodiscard]] Decimal truncate() const;
    [[nodiscard]] Decimal abs() const { return raw_ < 0 ? fromRaw(-raw_) : *this; }
    [[nodiscard]] bool isZero() const { return raw_ == 0; }
    [[nodiscard]] bool isNegative() const { return raw_ < 0; }

    // Minimal text: "1234.5", "-0.5", "0"; invariant "." decimal point, no grouping.
    [[nodiscard]] QString toString() const;
    // Integer part, toward zero (saturates at the qint64 limits).
    [[nodiscard]] qint64 toInt64() const;
    [[nodiscard]] double toDouble() const;

private:
    __int128 raw_ = 0;
};

} // namespace rt
