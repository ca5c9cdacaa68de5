/*
 * Checks the functions that format and validate typed amounts, compare dates and report errors,
 * along with the message boxes they raise. The fixture's scripted messages keep every box in
 * shown, in order, so a test reads text, title and icon from there or proves silence by its size.
 * Several functions take their argument by reference and rewrite it, so the variable is examined
 * after the call as well as the result.
 */
#include "shell/ModGen.h"

#include "support/Messages.h"

#include <gtest/gtest.h>

class Mensajes : public ::testing::Test {
protected:
    kvtest::ScriptedMessages mensajes;
};

TEST_F(Mensajes, FormatoMontoTable)
{
    struct Caso {
        const char* entrada;
        const char* resultado;
        const char* argumento;
    };
    // Result and rewritten argument can differ: an empty text, blanks, "0" and a lone point return
    // "0.00" but leave the argument as typed, while "1,000" becomes "1000" in both. The leading
    // blank of " 5" is kept.
    const Caso casos[] = {
        {"", "0.00", ""},
        {"   ", "0.00", "   "},
        {"0", "0.00", "0"},
        {".", "0.00", "."},
        {"1,000", "1000", "1000"},
        {"1,234,567.50", "1234567.50", "1234567.50"},
        {" 5", " 5", " 5"},
        {"0.00", "0.00", "0.00"},
    };
    for (const Caso& c : casos) {
        QString monto = QString::fromLatin1(c.entrada);
        EXPECT_EQ(FormatoMonto(monto), QString::fromLatin1(c.resultado)) << c.entrada;
        EXPECT_EQ(monto, QString::fromLatin1(c.argumento)) << c.entrada;
    }
    EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Mensajes, QuitaComasRemovesOnlyThousandsSeparators)
{
    QString t = QStringLiteral("1,234,567.50");
    EXPECT_EQ(QuitaComas(t), QStringLiteral("1234567.50"));
    EXPECT_EQ(t, QStringLiteral("1234567.50"));
    // Commas that are no separators are never joined into a larger amount.
    for (const char* nada : {"1,50", "2500,50", "1,5000", "1,2", "ab,cd"}) {
        // Blind removal would turn "1,50" into 150; such a text must come back unchanged.
        const QString texto = QString::fromLatin1(nada);
        EXPECT_EQ(QuitaComasCopia(texto), texto) << nada;
    }
}

TEST_F(Mensajes, ValidaDigitosLimits)
{
    struct Caso {
        const char* monto;
        bool valido;
    };
    // The text is split at the first point and characters are counted: "1.2.3" leaves "2.3", three
    // characters, and fails, while "1.2." leaves "2.", two, and passes.
    const Caso casos[] = {
        {"12345678901", false}, // eleven digits without a point
        {"1234567890.12", true},
        {"1234567890.123", false},
        {"12345678901.1", false}, // fails on the integer part
        {"1.2.3", false},         // decimals "2.3"
        {"1.2.", true},
        {"-123.45", true}, // the sign counts as a character
    };
    for (const Caso& c : casos) {
        QString monto = QString::fromLatin1(c.monto);
        int decimales = 2;
        EXPECT_EQ(ValidaDigitos(monto, 10, decimales, QString()), c.valido) << c.monto;
    }
    // Each refusal shows one box and an accepted amount none, so these seven cases must leave
    // four.
    int fallidos = 0;
    for (const Caso& c : casos)
        fallidos += c.valido ? 0 : 1;
    ASSERT_EQ(mensajes.shown.size(), fallidos);
    EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("Registre como máximo 10 enteros y 2 decimales"));
    EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Validación"));
    EXPECT_EQ(mensajes.shown[0].icon, rt::MsgIcon::Critical);
}

TEST_F(Mensajes, ValidaDigitosEmptyZeroLimitAndNotas)
{
    // An empty amount is accepted and becomes "0.00"; a limit of 0 decimals becomes 2 in the
    // caller's variable.
    QString vacio;
    int decimales = 0;
    EXPECT_TRUE(ValidaDigitos(vacio, 10, decimales, QString()));
    EXPECT_EQ(vacio, QStringLiteral("0.00"));
    EXPECT_EQ(decimales, 2);

    QString largo = QStringLiteral("1.123");
    decimales = 0;
    EXPECT_FALSE(ValidaDigitos(largo, 10, decimales, QString()));
    EXPECT_EQ(mensajes.shown.last().text, QStringLiteral("Registre como máximo 10 enteros y 2 decimales"));

    // With "NOTAS" a zero amount is refused silently: the result is false, yet no box is added.
    const int antes = int(mensajes.shown.size());
    QString cero = QStringLiteral("0.00");
    decimales = 2;
    EXPECT_FALSE(ValidaDigitos(cero, 10, decimales, QStringLiteral("NOTAS")));
    EXPECT_EQ(mensajes.shown.size(), antes);
}

TEST_F(Mensajes, FechaNoFutura)
{
    // With a fixed day, 01/04/2013 has a lower day than 14/03/2013 and 31/12/2012 a higher day and
    // month, so comparing one part alone would fail.
    const QDate hoy(2013, 3, 14);
    EXPECT_TRUE(FechaNoFutura(QStringLiteral("14/03/2013"), hoy));
    EXPECT_FALSE(FechaNoFutura(QStringLiteral("15/03/2013"), hoy));
    EXPECT_TRUE(FechaNoFutura(QStringLiteral("31/12/2012"), hoy));
    EXPECT_FALSE(FechaNoFutura(QStringLiteral("01/04/2013"), hoy));
    EXPECT_TRUE(FechaNoFutura(QStringLiteral("28/02/2013"), hoy));
    EXPECT_FALSE(FechaNoFutura(QStringLiteral("01/01/2014"), hoy));
    const QDate real = QDate::currentDate();
    EXPECT_TRUE(FechaNoFutura(real.toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_FALSE(FechaNoFutura(real.addDays(1).toString(QStringLiteral("dd/MM/yyyy"))));
}

TEST_F(Mensajes, ManejaErrorDatosTexts)
{
    struct Caso {
        int numero;
        const char* texto;
    };
    const Caso casos[] = {
        {3020, "Registro ha sido eliminado por otro usuario"},
        {3022, "Registro ya existe lo ingresaron en ese momento"},
        {3167, "Registro ha sido modificado o eliminado por otro usuario"},
        {3186, "No puede grabarlo. Actualmente bloqueado"},
        {3197, "La data ha cambiado"},
        {3260, "Registro bloqueado. Intente luego"},
    };
    for (const Caso& c : casos) {
        // Set again for each case, so that finding it false proves this call cleared it.
        bool grabando = true;
        ManejaErrorDatos(db::DbError{c.numero, QStringLiteral("x")}, grabando);
        EXPECT_FALSE(grabando);
        EXPECT_EQ(mensajes.shown.last().text, QString::fromUtf8(c.texto));
        EXPECT_EQ(mensajes.shown.last().title, QStringLiteral("Mensaje"));
        EXPECT_EQ(mensajes.shown.last().icon, rt::MsgIcon::Information);
    }
    // A number outside the table gets the general text, with its number and description.
    bool grabando = true;
    ManejaErrorDatos(db::DbError{3315, QStringLiteral("Campo vacío")}, grabando);
    EXPECT_EQ(mensajes.shown.last().text,
              QStringLiteral("Error tecnico:  3315\nCampo vacío\nIntente nuevamente por favor."));

    // A default DbError is no error: no box appears and the flag stays true.
    const int antes = int(mensajes.shown.size());
    grabando = true;
    ManejaErrorDatos(db::DbError{}, grabando);
    EXPECT_TRUE(grabando);
    EXPECT_EQ(mensajes.shown.size(), antes);
}

TEST_F(Mensajes, MessageShorthands)
{
    MensajeError(QStringLiteral("Mal"), QStringLiteral("Ventana"));
    MensajeInformacion(QStringLiteral("Bien"), QStringLiteral("Ventana"));
    ASSERT_EQ(mensajes.shown.size(), 2);
    EXPECT_EQ(mensajes.shown[0].icon, rt::MsgIcon::Critical);
    EXPECT_EQ(mensajes.shown[1].icon, rt::MsgIcon::Information);
    EXPECT_EQ(mensajes.shown[1].buttons, rt::MsgButtons::Ok);
}
