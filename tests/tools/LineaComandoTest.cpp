#include "tools/LineaComando.h"
#include "LineasPrueba.h"

#include <gtest/gtest.h>

namespace {
}

TEST(LineaComando, CampoPorColumnaYNombresDeArchivo)
{
    ASSERT_EQ(kLineaEmpresa.size(), 36);
    const auto l = LineaComandoDeclaracion::Corta(kLineaEmpresa);
    EXPECT_EQ(l.tipDoc, "06");
    EXPECT_EQ(l.docId, "20123456789    ");
    EXPECT_EQ(l.formulario, "0744");
    EXPECT_EQ(l.periodo, "201200");
    EXPECT_EQ(l.anio, "2012");
    EXPECT_EQ(l.semana, "0");
    EXPECT_EQ(l.numeroNC, "00001234");
    EXPECT_EQ(l.ClaveVerificador(), "062012345678907442012000");
    EXPECT_EQ(l.ClaveVerificador().size(), 24);
    EXPECT_EQ(l.NombreCopia(), "0744201200000001234");
    EXPECT_TRUE(l.Valida().ok());

    // Characters after column 36 are ignored; a short line gives short fields.
    const auto larga = LineaComandoDeclaracion::Corta(kLineaEmpresa + "XYZ/../..");
    EXPECT_EQ(larga.numeroNC, "00001234");
    EXPECT_TRUE(larga.Valida().ok());
    const auto corta = LineaComandoDeclaracion::Corta("0620123");
    EXPECT_EQ(corta.docId, "20123");
    EXPECT_EQ(corta.formulario, "");
}

TEST(LineaComando, LineasMalFormadasYHostilesSonRechazadas)
{
    auto con = [](int columna, const QString& texto) {
        QString l = kLineaEmpresa;
        l.replace(columna - 1, texto.size(), texto);
        return l;
    };
    const QString casos[] = {
        QString(),                     // empty
        kLineaEmpresa.left(35),        // short
        QString(36, QLatin1Char(' ')), // blank
        con(1, "  "),                  // type blank
        con(1, "6x"),                  // type not digits
        con(3, "2012345678X"),         // letter in the number
        con(3, "         "),           // number blank
        con(3, "20123 56789"),         // blank inside the number
        con(3, "'; DROP T"),           // quote in the number
        con(18, "07A4"),               // form
        con(22, "2012ab"),             // period
        con(28, " "),                  // week blank
        con(29, "../../x"),            // path in the NC number
        con(29, "a|b\\c"),
    };
    for (const QString& c : casos) {
        const rt::Status valida = LineaComandoDeclaracion::Corta(c).Valida();
        EXPECT_FALSE(valida.ok()) << c.toStdString();
        EXPECT_FALSE(valida.reason().isEmpty());
    }
    // Accepted variants: the type without its leading zero, a full 15-digit number, letters and
    // blanks in the NC columns.
    for (const char* tipo : {" 6", "6 "}) {
        const auto l = LineaComandoDeclaracion::Corta(con(1, tipo));
        EXPECT_TRUE(l.Valida().ok()) << tipo;
        EXPECT_EQ(l.tipDocNumero(), 6);
        EXPECT_EQ(l.ClaveVerificador(), tipo + QStringLiteral("2012345678907442012000"));
    }
    EXPECT_TRUE(LineaComandoDeclaracion::Corta(con(3, "123456789012345")).Valida().ok());
    EXPECT_TRUE(LineaComandoDeclaracion::Corta(con(29, "NC 12 ab")).Valida().ok());
}

TEST(LineaComando, ArgumentosUnidosPorUnBlanco)
{
    char a0[] = "prog", a1[] = "0620123456789", a2[] = "", a3[] = "07442012000";
    char* argv[] = {a0, a1, a2, a3};
    EXPECT_EQ(LineaComandoDeclaracion::DeArgumentos(4, argv), "0620123456789  07442012000");
    EXPECT_EQ(LineaComandoDeclaracion::DeArgumentos(1, argv), "");
}
