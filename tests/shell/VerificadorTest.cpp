#include "shell/ModGen.h"

#include <gtest/gtest.h>

TEST(DigitoVerificador, Table)
{
    struct Caso {
        const char* numero;
        const char* resultado;
    };
    const Caso casos[] = {
        {"123", "1236"},
        {"1012345678", "10123456781"}, // s = 143, a multiple of 11: digit 1
        {"0", "01"},                   // s = 0: d = 11 -> 1
        {"5", "51"},                   // s = 10: d = 1
        {"1A3", "1A31"},               // letters count 0 but stay
        {"  123  ", "1236"},
        {"", ""},
        {"   ", ""},
    };
    for (const Caso& c : casos) {
        QString n = QString::fromLatin1(c.numero);
        EXPECT_EQ(DigitoVerificador(n), QString::fromLatin1(c.resultado)) << c.numero;
    }
}

TEST(DigitoVerificador, RemaindersOneAndZero)
{
    // "6": s = 12, 12 mod 11 = 1 -> d = 10 -> 0.   "11": s = 1*2 + 1*3 = 5 -> d = 6.
    EXPECT_EQ(DigitoVerificador(QStringLiteral("6")), QStringLiteral("60"));
    EXPECT_EQ(DigitoVerificador(QStringLiteral("11")), QStringLiteral("116"));
    // Weights restart at 2 after 7: "1000000" has its 1 at weight 2 -> s = 2 -> d = 9.
    EXPECT_EQ(DigitoVerificador(QStringLiteral("1000000")), QStringLiteral("10000009"));
}

TEST(DigitoVerificador, ReadsTheFirst17CharactersWithoutOuterBlanks)
{
    const QString numero = QStringLiteral("123456789012345678901");
    EXPECT_EQ(NumeroDelDigito(numero), QStringLiteral("12345678901234567"));
    const QString r = DigitoVerificador(numero);
    EXPECT_EQ(r.left(17), NumeroDelDigito(numero));
    EXPECT_EQ(r.size(), 18);
    EXPECT_EQ(NumeroDelDigito(QStringLiteral(" 123 ")), QStringLiteral("123"));
    EXPECT_EQ(DigitoVerificador(QStringLiteral(" 123 ")).left(3), QStringLiteral("123"));
}

TEST(CalculaVerificador, WorkedExampleAndEdges)
{
    const QString control = QStringLiteral("00000000");
    EXPECT_EQ(CalculaVerificador(control, QStringLiteral("1")), QStringLiteral("16"));
    EXPECT_TRUE(ValidaVerificador(control, QStringLiteral("1"), QStringLiteral("16")));
    EXPECT_FALSE(ValidaVerificador(control, QStringLiteral("1"), QStringLiteral("16 ")));
    EXPECT_FALSE(ValidaVerificador(control, QStringLiteral("1"), QStringLiteral("15")));

    // An empty control number gives an empty first character.
    EXPECT_EQ(CalculaVerificador(QString(), QStringLiteral("1")).size(), 1);

    // A long order number pushes k out of the 17 characters before the second digit.
    const QString k = DigitoVerificador(QStringLiteral("12345678")).mid(8, 1);
    const QString v = CalculaVerificador(QStringLiteral("12345678"), QStringLiteral("987654321"));
    EXPECT_EQ(v.left(1), k);
    EXPECT_EQ(v.mid(1), DigitoVerificador(QStringLiteral("12345678987654321")).right(1));
}
