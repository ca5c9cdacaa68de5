/*
 * Builds a six-digit control code out of two running sums: fields placed before n_ add their
 * numeric value to s1, and the others add their characters, weighted by position, to s2. The
 * constructor reads the shared leading fields once. After that, codigo works a whole row from
 * copies of those sums, or a caller takes inicio(), passes each remaining field with its absolute
 * position to an agrega method, and ends with termina. The QString, integer and UTF-8 roads must
 * give equal sums for equal values, or the same row would get different codes.
 */
#include "shell/CodigoControl.h"

#include "platform/runtime/Strings.h"

#include <QDate>
#include <QDateTime>

namespace {

// The Windows-1252 code of a UTF-16 unit. Below 0x80 and from 0xA0 to 0xFF both sets agree;
// anything without a code counts as '?' (63).
int codigoAnsi(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // Position i holds the character of code 0x80 + i, so the euro sign at 0 gives 128. A zero
    // marks a code without a character; the order must not change.
    static const char16_t kAltos[32] = {
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
        0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    for (int i = 0; i < 32; ++i)
        if (kAltos[i] != 0 && kAltos[i] == u)
            return 0x80 + i;
    return '?';
}

// The last three digits without sign and with leading zeros: 12045 gives "045", and -7 gives
// "007".
QString tresDigitos(qint64 n)
{
    if (n < 0)
        n = -n;
    n %= 1000;
    QString r(3, QLatin1Char('0'));
    r[0] = QChar(u'0' + char16_t(n / 100));
    r[1] = QChar(u'0' + char16_t(n / 10 % 10));
    r[2] = QChar(u'0' + char16_t(n % 10));
    return r;
}

} // namespace

// The types missing from the switch, such as a boolean or a byte array, give an empty text, which
// adds nothing to either sum.
QString CodigoControl::texto(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        return QString::number(valor.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return rt::Trim(rt::Str(rt::Decimal::fromDouble(valor.toDouble())));
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("yyyyMMdd"));
    case QMetaType::QDateTime:
        return valor.toDateTime().date().toString(QStringLiteral("yyyyMMdd"));
    case QMetaType::QString:
        return rt::Trim(valor.toString());
    default:
        return QString();
    }
}

// On false *suma is untouched, so a field that is no number counts as zero. Digits on one side of
// the point are enough: "5." and ".5" are read, "." alone is not.
bool CodigoControl::sumaNumero(QStringView t, rt::Decimal* suma)
{
    // [+-]? (digits [.] digits? | . digits)
    const qsizetype n = t.size();
    qsizetype i = 0;
    bool negativo = false;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        negativo = t[i] == u'-';
        ++i;
    }
    qsizetype enteros = 0, decimales = 0;
    bool punto = false;
    __int128 valor = 0;
    int escala = 0;
    for (; i < n; ++i) {
        const char16_t c = t[i].unicode();
        if (c >= u'0' && c <= u'9') {
            if (punto) {
                ++decimales;
                // Decimals beyond the scale of Decimal are still checked as digits but dropped,
                // not rounded.
                if (escala < rt::Decimal::kScaleDigits) {
                    valor = valor * 10 + (c - u'0');
                    ++escala;
                }
            } else {
                ++enteros;
                valor = valor * 10 + (c - u'0');
                // Checked at each whole digit, so the next multiplication by ten stays far inside
                // 128 bits.
                if (valor > (__int128(1) << 100))
                    return false;
            }
        } else if (c == u'.' && !punto) {
            punto = true;
        } else {
            return false;
        }
    }
    if (enteros == 0 && decimales == 0)
        return false;
    // fromRaw takes the value in units of the last decimal, so the missing decimals are filled
    // with zeros: "12.5" arrives here as 125 with one decimal read.
    for (; escala < rt::Decimal::kScaleDigits; ++escala)
        valor *= 10;
    *suma += rt::Decimal::fromRaw(negativo ? -valor : valor);
    return true;
}

// Positions count from 1: "AB" gives 1*65 + 2*66 = 197.
qint64 CodigoControl::sumaCaracteres(QStringView t)
{
    qint64 s = 0;
    const char16_t* p = reinterpret_cast<const char16_t*>(t.data());
    for (qsizetype j = 0; j < t.size(); ++j)
        s += qint64(j + 1) * codigoAnsi(p[j]);
    return s;
}

// Blanks are cut at both ends first because a leading one would move every later character to a
// heavier position. Inner blanks stay and count.
void CodigoControl::agregaTexto(Suma& s, int campo, QStringView t) const
{
    qsizetype a = 0, b = t.size();
    while (a < b && t[a] == u' ')
        ++a;
    while (b > a && t[b - 1] == u' ')
        --b;
    const QStringView recortado = t.mid(a, b - a);
    if (campo < n_)
        sumaNumero(recortado, &s.s1);
    else
        s.s2 += sumaCaracteres(recortado);
}

// Gives what agregaTexto would give for the number written out, without building a QString.
void CodigoControl::agregaEntero(Suma& s, int campo, qint64 valor) const
{
    if (campo < n_) {
        s.s1 += rt::Decimal(valor);
        return;
    }
    char16_t buf[24];
    int len = 0;
    const bool negativo = valor < 0;
    // Adding 1 before the change of sign keeps the lowest qint64 from overflowing, as its positive
    // value does not fit in the type.
    quint64 u = negativo ? quint64(-(valor + 1)) + 1 : quint64(valor);
    do {
        buf[len++] = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u);
    if (negativo)
        buf[len++] = u'-';
    // The digits were stored last first, so the buffer is read backwards to weigh them in written
    // order: -12 gives 1*45 + 2*49 + 3*50 = 293.
    qint64 suma = 0;
    for (int j = 0; j < len; ++j)
        suma += qint64(j + 1) * buf[len - 1 - j];
    s.s2 += suma;
}

QString CodigoControl::termina(const Suma& s) const
{
    // The thousands are taken off while still Decimal, so only a remainder below 1000 has to fit
    // in an integer: 12345 less 12*1000 leaves 345. With s2 at 197 the code is "345197".
    const rt::Decimal r = s.s1.round(0).abs();
    const qint64 ultimos = (r - (r / rt::Decimal(1000)).truncate() * rt::Decimal(1000)).toInt64();
    return tresDigitos(ultimos) + tresDigitos(s.s2);
}

// The index in `comun` is also the field's position in the row, so shared fields may fall on both
// sides of n_.
CodigoControl::CodigoControl(const QVariantList& comun, int n) : n_(n), comunes_(int(comun.size()))
{
    for (int i = 0; i < comunes_; ++i) {
        const QString t = texto(comun.at(i));
        if (i < n_)
            sumaNumero(t, &s1_);
        else
            s2_ += sumaCaracteres(t);
    }
}

QString CodigoControl::codigo(const QVariantList& resto) const
{
    rt::Decimal s1 = s1_;
    qint64 s2 = s2_;
    for (int i = 0; i < resto.size(); ++i) {
        const QVariant& v = resto.at(i);
        // The position counts the shared fields: with 3 of them and n_ at 5, the first two values
        // of `resto` are summed by value and the rest by characters.
        if (comunes_ + i < n_) {
            sumaNumero(texto(v), &s1);
        } else if (v.typeId() == QMetaType::QString) {
            // Trimming blanks moves no character's position but the leading ones.
            const QString s = v.toString();
            qsizetype a = 0, b = s.size();
            while (a < b && s[a] == u' ')
                ++a;
            while (b > a && s[b - 1] == u' ')
                --b;
            const char16_t* p = reinterpret_cast<const char16_t*>(s.constData());
            for (qsizetype j = a; j < b; ++j)
                s2 += qint64(j - a + 1) * codigoAnsi(p[j]);
        } else {
            s2 += sumaCaracteres(texto(v));
        }
    }
    return termina(Suma{s1, s2});
}

// Works on the bytes directly while they are ASCII, where byte, UTF-16 unit and Windows-1252 code
// are the same number.
void CodigoControl::agregaTextoUtf8(Suma& s, int campo, const char* p, int n) const
{
    int a = 0, b = n;
    while (a < b && p[a] == ' ')
        ++a;
    while (b > a && p[b - 1] == ' ')
        --b;
    bool ascii = true;
    for (int i = a; i < b && ascii; ++i)
        ascii = (static_cast<unsigned char>(p[i]) & 0x80) == 0;
    // A letter such as ñ takes two bytes but must count as one position with code 241, so the
    // bytes cannot be weighed as they come.
    if (!ascii) {
        // Rare: letters with accents and signs; the UTF-16 reading counts them.
        agregaTexto(s, campo, QString::fromUtf8(p + a, b - a));
        return;
    }
    // Follows sumaNumero's grammar, limit and dropped decimals, and has to change together with
    // it. Each early return leaves the sum as it was.
    if (campo < n_) {
        // [+-]? digits [. digits] | . digits
        int i = a;
        bool negativo = false;
        if (i < b && (p[i] == '+' || p[i] == '-')) {
            negativo = p[i] == '-';
            ++i;
        }
        __int128 valor = 0;
        int escala = 0, enteros = 0, decimales = 0;
        bool punto = false;
        for (; i < b; ++i) {
            const char c = p[i];
            if (c >= '0' && c <= '9') {
                if (punto) {
                    ++decimales;
                    if (escala < rt::Decimal::kScaleDigits) {
                        valor = valor * 10 + (c - '0');
                        ++escala;
                    }
                } else {
                    ++enteros;
                    valor = valor * 10 + (c - '0');
                    if (valor > (__int128(1) << 100))
                        return;
                }
            } else if (c == '.' && !punto) {
                punto = true;
            } else {
                return;
            }
        }
        if (enteros == 0 && decimales == 0)
            return;
        for (; escala < rt::Decimal::kScaleDigits; ++escala)
            valor *= 10;
        s.s1 += rt::Decimal::fromRaw(negativo ? -valor : valor);
        return;
    }
    qint64 suma = 0;
    for (int j = a; j < b; ++j)
        suma += qint64(j - a + 1) * static_cast<unsigned char>(p[j]);
    s.s2 += suma;
}

// Reads the date as texto writes a QDate: "2023-03-05 00:00:00" adds "20230305", as a number or as
// characters according to `campo`. A text of another shape, or a day missing from the calendar
// such as 2023-02-30, adds nothing. The length is tested first so that the fixed positions can be
// read.
void CodigoControl::agregaFechaUtf8(Suma& s, int campo, const char* p, int n) const
{
    // "yyyy-MM-dd" (a time part may follow): the date read as yyyymmdd.
    if (n < 10 || p[4] != '-' || p[7] != '-')
        return;
    char digitos[8];
    const int posiciones[8] = {0, 1, 2, 3, 5, 6, 8, 9};
    for (int i = 0; i < 8; ++i) {
        const char c = p[posiciones[i]];
        if (c < '0' || c > '9')
            return;
        digitos[i] = c;
    }
    const int anio = (digitos[0] - '0') * 1000 + (digitos[1] - '0') * 100 + (digitos[2] - '0') * 10 + (digitos[3] - '0');
    const int mes = (digitos[4] - '0') * 10 + (digitos[5] - '0');
    const int dia = (digitos[6] - '0') * 10 + (digitos[7] - '0');
    if (!QDate::isValid(anio, mes, dia))
        return;
    agregaTextoUtf8(s, campo, digitos, 8);
}

// The same digits as the QString termina, written as exactly six characters with no closing zero;
// the caller must know the length.
void CodigoControl::termina(const Suma& s, char codigo[6]) const
{
    const rt::Decimal r = s.s1.round(0).abs();
    qint64 a = (r - (r / rt::Decimal(1000)).truncate() * rt::Decimal(1000)).toInt64();
    qint64 b = s.s2 < 0 ? -s.s2 : s.s2;
    a %= 1000;
    b %= 1000;
    codigo[0] = char('0' + a / 100);
    codigo[1] = char('0' + a / 10 % 10);
    codigo[2] = char('0' + a % 10);
    codigo[3] = char('0' + b / 100);
    codigo[4] = char('0' + b / 10 % 10);
    codigo[5] = char('0' + b % 10);
}
