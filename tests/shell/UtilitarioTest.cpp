/*
 * Checks the validators, key filters, padding, range checks, check character and message box of
 * ComponenteUtilitario. Every test builds its own instance and passes it plain arguments, so none
 * leaves state in it for another. One RUC is built with DigitoVerificador, which returns the
 * number with its check digit appended. The message test keeps a ScriptedMessages object alive
 * while it runs and reads back from it what was shown.
 */
#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"

#include "support/Messages.h"

#include <gtest/gtest.h>

TEST(ComponenteUtilitario, RucAcceptsElevenDigitsWithTheirCheckDigit)
{
    ComponenteUtilitario u;
    EXPECT_TRUE(u.ValidaRuc(QStringLiteral("10123456781")));
    // 2010000001 gives s = 1*2 + 1*3 + 2*5 = 15, 15 mod 11 = 4 and d = 7, so the RUC checked here
    // is 20100000017.
    EXPECT_TRUE(u.ValidaRuc(DigitoVerificador(QStringLiteral("2010000001"))));
    EXPECT_FALSE(u.ValidaRuc(QStringLiteral("10123456782"))); // wrong check digit
    EXPECT_FALSE(u.ValidaRuc(QStringLiteral("1012345678")));  // ten digits
    EXPECT_FALSE(u.ValidaRuc(QStringLiteral("1012345678A")));
    EXPECT_FALSE(u.ValidaRuc(QString()));
}

TEST(ComponenteUtilitario, TextChecks)
{
    ComponenteUtilitario u;
    struct Caso {
        const char* texto;
        bool alfa;
        bool numero;
        bool decimal;
    };
    // Digits alone pass all three checks. A point passes just the decimal check, once and with
    // digits before it: 12.50 is accepted, .5 and 1.2.3 are not. Blanks, a sign and empty text
    // fail all three.
    const Caso casos[] = {
        {"12345678", true, true, true},
        {"AB1234", true, false, false},
        {"Ñandú9", true, false, false},
        {"12.50", false, false, true},
        {"1.2.3", false, false, false},
        {".5", false, false, false},
        {"12 34", false, false, false},
        {"", false, false, false},
        {"   ", false, false, false},
        {"-12", false, false, false},
    };
    for (const Caso& c : casos) {
        // The literals are UTF-8: read as Latin-1, Ñ would become two characters, the second not a
        // letter.
        const QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(u.EsAlfanumerico(t), c.alfa) << c.texto;
        EXPECT_EQ(u.EsNumerico(t, false), c.numero) << c.texto;
        EXPECT_EQ(u.EsNumerico(t, true), c.decimal) << c.texto;
    }
}

TEST(ComponenteUtilitario, KeyFiltersAdmitBackspaceAndRefuseEnter)
{
    ComponenteUtilitario u;
    for (int tecla : {8}) {
        // A filter returns the key code to let the key through and 0 to swallow it.
        EXPECT_EQ(u.FiltraTeclaNumero(tecla, false), tecla);
        EXPECT_EQ(u.FiltraTeclaAlfanumerico(tecla), tecla);
        EXPECT_EQ(u.FiltraTeclaNombre(tecla), tecla);
    }
    EXPECT_EQ(u.FiltraTeclaNumero(13, true), 0);
    EXPECT_EQ(u.FiltraTeclaAlfanumerico(13), 0);
    EXPECT_EQ(u.FiltraTeclaNombre(13), 0);

    EXPECT_EQ(u.FiltraTeclaNumero('7', false), '7');
    // The second argument admits the point, but not a sign.
    EXPECT_EQ(u.FiltraTeclaNumero('.', false), 0);
    EXPECT_EQ(u.FiltraTeclaNumero('.', true), '.');
    EXPECT_EQ(u.FiltraTeclaNumero('a', true), 0);
    EXPECT_EQ(u.FiltraTeclaNumero('-', true), 0);

    EXPECT_EQ(u.FiltraTeclaAlfanumerico('x'), 'x');
    EXPECT_EQ(u.FiltraTeclaAlfanumerico(0xD1), 0xD1); // Ñ
    EXPECT_EQ(u.FiltraTeclaAlfanumerico(' '), 0);
    EXPECT_EQ(u.FiltraTeclaAlfanumerico('-'), 0);

    EXPECT_EQ(u.FiltraTeclaNombre('a'), 'a');
    EXPECT_EQ(u.FiltraTeclaNombre(' '), ' ');
    EXPECT_EQ(u.FiltraTeclaNombre('\''), '\'');
    EXPECT_EQ(u.FiltraTeclaNombre('5'), 0);
    EXPECT_EQ(u.FiltraTeclaNombre('*'), 0);

    EXPECT_EQ(u.TeclaMayuscula('a'), 'A');
    EXPECT_EQ(u.TeclaMayuscula(0xF1), 0xD1); // ñ -> Ñ
    EXPECT_EQ(u.TeclaMayuscula('5'), '5');
    EXPECT_EQ(u.TeclaMayuscula(8), 8);
}

TEST(ComponenteUtilitario, Padding)
{
    ComponenteUtilitario u;
    // CompletaEspacios gives exactly the width asked, padding on the right or cutting the end,
    // whereas RellenaIzquierda returns a text that is already too long whole.
    EXPECT_EQ(u.CompletaEspacios(QStringLiteral("06"), 5), QStringLiteral("06   "));
    EXPECT_EQ(u.CompletaEspacios(QStringLiteral("ABCDEFG"), 3), QStringLiteral("ABC"));
    EXPECT_EQ(u.CompletaEspacios(QStringLiteral("X"), 0), QString());
    EXPECT_EQ(u.RellenaIzquierda(QStringLiteral("1"), 2, QStringLiteral("0")), QStringLiteral("01"));
    EXPECT_EQ(u.RellenaIzquierda(QStringLiteral("123"), 2, QStringLiteral("0")), QStringLiteral("123"));
}

TEST(ComponenteUtilitario, DatesAndPeriods)
{
    ComponenteUtilitario u;
    const QString desde = QStringLiteral("01/01/2012"), hasta = QStringLiteral("31/12/2012");
    // Both limits belong to the range. An impossible date, such as 30 February, or an unfilled
    // mask counts as outside it.
    EXPECT_TRUE(u.FechaEnRango(QStringLiteral("01/01/2012"), desde, hasta));
    EXPECT_TRUE(u.FechaEnRango(QStringLiteral("31/12/2012"), desde, hasta));
    EXPECT_FALSE(u.FechaEnRango(QStringLiteral("31/12/2011"), desde, hasta));
    EXPECT_FALSE(u.FechaEnRango(QStringLiteral("30/02/2012"), desde, hasta));
    EXPECT_FALSE(u.FechaEnRango(QStringLiteral("__/__/____"), desde, hasta));

    // The upper limit may be a QDate or a text; a text that is not a date refuses the period.
    EXPECT_TRUE(u.PeriodoEnRango(QStringLiteral("12/2012"), QStringLiteral("01/2012"), QDate(2012, 12, 31)));
    EXPECT_TRUE(u.PeriodoEnRango(QStringLiteral("01/2012"), QStringLiteral("01/2012"), QStringLiteral("31/12/2012")));
    EXPECT_FALSE(u.PeriodoEnRango(QStringLiteral("01/2013"), QStringLiteral("01/2012"), QDate(2012, 12, 31)));
    EXPECT_FALSE(u.PeriodoEnRango(QStringLiteral("13/2012"), QStringLiteral("01/2012"), QDate(2012, 12, 31)));
    EXPECT_FALSE(u.PeriodoEnRango(QStringLiteral("06/2012"), QStringLiteral("01/2012"), QStringLiteral("xx")));
}

TEST(ComponenteUtilitario, CheckCharacter)
{
    ComponenteUtilitario u;
    // 3*2 + 2*3 + 1*4 = 16, 16 mod 11 = 5 and 11 - 5 = 6.
    EXPECT_EQ(u.CaracterControl(QStringLiteral("123")), QStringLiteral("1236"));
    EXPECT_EQ(u.CaracterControl(QStringLiteral("ABC")).left(3), QStringLiteral("ABC"));
    EXPECT_EQ(u.CaracterControl(QStringLiteral("ABC")).size(), 4);
}

TEST(ComponenteUtilitario, MessageKindsGiveIcons)
{
    kvtest::ScriptedMessages mensajes;
    ComponenteUtilitario u;
    int respuesta = -1;
    // Kind 1 shows the critical icon and kind 4 the information one. respuesta starts at -1, so
    // the 1 expected below has to be written by this call.
    u.MuestraMensaje(QStringLiteral("Falta"), QStringLiteral("Título"), 1, 1, 1, &respuesta);
    u.MuestraMensaje(QStringLiteral("Listo"), QStringLiteral("Título"), 4);
    ASSERT_EQ(mensajes.shown.size(), 2);
    EXPECT_EQ(mensajes.shown[0].icon, rt::MsgIcon::Critical);
    EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Título"));
    EXPECT_EQ(mensajes.shown[1].icon, rt::MsgIcon::Information);
    EXPECT_EQ(respuesta, 1);
}
