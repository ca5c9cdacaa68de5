/*
 * Checks that CodigoControl and NumeroControlRegistro arrive at the same control code for the same
 * row. The first test hands over rows as variant lists; the second feeds one column at a time to a
 * sum opened by inicio, extended by the agrega calls and read by termina. Expected codes are
 * computed during the test and not written as literals.
 */
#include "shell/CodigoControl.h"

#include "shell/ModGen.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// The code of the bulk copies is the shell's code, whatever the values.
TEST(CodigoControl, AgreesWithTheSharedProcedure)
{
    const QVariantList clave = {6, QStringLiteral("10123456789"), QStringLiteral("2012"), QStringLiteral("0744")};
    const QList<QVariantList> restos = {
        {QStringLiteral("100"), QStringLiteral("1500"), QStringLiteral("01"), 0},
        {QStringLiteral(" 0100 "), QStringLiteral("-.5"), QStringLiteral("12."), QStringLiteral("+3")},
        {qlonglong(-7), QVariant(), QDate(2012, 2, 29), QStringLiteral("ÑANDÚ € ‘x’")},
        {QStringLiteral("abc"), 12.5, QStringLiteral("  con blancos  "), QStringLiteral("1.2.3")},
        {QStringLiteral("99999999999999"), QStringLiteral("-0"), QStringLiteral(""), QStringLiteral("Ω")},
    };
    for (int n : {4, 5, 6, 8})
        for (const QVariantList& resto : restos) {
            QVariantList fila = clave + resto;
            fila << QVariant(); // cNumero
            EXPECT_EQ(CodigoControl(clave, n).codigo(resto), NumeroControlRegistro(fila, n)) << n;
            // With an empty key the whole row, less its last column, goes in as the rest, so where
            // the row is split must not change the code.
            EXPECT_EQ(CodigoControl({}, n).codigo(fila.mid(0, fila.size() - 1)), NumeroControlRegistro(fila, n)) << n;
        }
}

// Rows read straight from the database (UTF-8 texts, ISO dates) give the same code.
TEST(CodigoControl, ReadsStoredTextsAsTheirValues)
{
    const QVariantList clave = {6, QStringLiteral("10123456789"), QStringLiteral("2012"), QStringLiteral("0744")};
    const QStringList textos = {QStringLiteral("100"), QStringLiteral(" 0100 "), QStringLiteral("-.5"), QStringLiteral("12."),
                                QStringLiteral("+3"), QStringLiteral("abc"), QStringLiteral("ÑANDÚ € ‘x’"), QString(),
                                QStringLiteral("  con blancos  "), QStringLiteral("1.2.3"), QStringLiteral("-0")};
    for (int n : {4, 5, 6})
        for (const QString& t : textos) {
            const CodigoControl c(clave, n);
            CodigoControl::Suma a = c.inicio(), b = c.inicio();
            const QByteArray u = t.toUtf8();
            // The 4 is the column's position: the four key values take 0 to 3.
            c.agregaTextoUtf8(a, 4, u.constData(), int(u.size()));
            c.agregaTexto(b, 4, t);
            EXPECT_EQ(c.termina(a), c.termina(b)) << t.toStdString() << " " << n;
            char seis[6];
            // The sum was already read above, so termina must leave it unchanged. The buffer has
            // no room for a terminator, hence the explicit length 6 below.
            c.termina(a, seis);
            EXPECT_EQ(QString::fromLatin1(seis, 6), c.termina(a));
        }
    for (const char* iso : {"2012-02-29", "2012-02-30", "2013-01-15 10:20:00", "15/01/2013"}) {
        const CodigoControl c(clave, 4);
        CodigoControl::Suma a = c.inicio();
        c.agregaFechaUtf8(a, 4, iso, int(qstrlen(iso)));
        QVariantList fila = clave;
        // Ten characters are parsed, so the time after 2013-01-15 is dropped; 2012-02-30 and
        // 15/01/2013 give no valid date and count as a null column.
        const QDate d = QDate::fromString(QString::fromLatin1(iso).left(10), QStringLiteral("yyyy-MM-dd"));
        fila << (d.isValid() ? QVariant(d) : QVariant()) << QVariant();
        EXPECT_EQ(c.termina(a), NumeroControlRegistro(fila, 4)) << iso;
    }
}

} // namespace
