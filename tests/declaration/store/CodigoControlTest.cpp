#include "declaration/store/CodigoControl.h"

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
            EXPECT_EQ(CodigoControl({}, n).codigo(fila.mid(0, fila.size() - 1)), NumeroControlRegistro(fila, n)) << n;
        }
}

} // namespace
