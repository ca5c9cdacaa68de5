// Single computations with worked figures (tax unit 3650). The boxes are set while loading, so
// only the computation under test runs.

#include "declaration/model/Frm0728Modelo.h"

#include "platform/runtime/Strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

struct CasoCalculo {
    const char* nombre;
    std::map<int, QString> entradas;
    void (Frm0728Modelo::*calculo)();
    std::map<int, QString> esperado;
};

void PrintTo(const CasoCalculo& c, std::ostream* os) { *os << c.nombre; }

class CalculoTabla : public ::testing::TestWithParam<CasoCalculo> {};

TEST_P(CalculoTabla, EscribeLasCasillas)
{
    const CasoCalculo& c = GetParam();
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.estado().bCargando = true;
    for (const auto& [n, t] : c.entradas)
        m.setTexto(n, t);
    (m.*c.calculo)();
    for (const auto& [n, t] : c.esperado)
        EXPECT_EQ(m.texto(n), t) << "box " << n;
}

const CasoCalculo kCasos[] = {
    // Bracket tax of box 120.
    {"tax_100000", {{517, "100,000"}}, &Frm0728Modelo::Calcular120, {{120, "15,087"}}},
    {"tax_200000", {{517, "200,000"}}, &Frm0728Modelo::Calcular120, {{120, "36,348"}}},
    {"tax_27U_first_bracket_only", {{517, "98,550"}}, &Frm0728Modelo::Calcular120, {{120, "14,783"}}},
    {"tax_54U_two_brackets", {{517, "197,100"}}, &Frm0728Modelo::Calcular120, {{120, "35,478"}}},
    {"tax_empty", {{517, ""}}, &Frm0728Modelo::Calcular120, {{120, ""}}},
    // Deduction of 20 % capped at 24 tax units.
    {"507_cap_equal", {{107, "438,000"}}, &Frm0728Modelo::Calcular507, {{507, "(87,600)"}}},
    {"507_capped", {{107, "500,000"}}, &Frm0728Modelo::Calcular507, {{507, "(87,600)"}}},
    {"507_below_cap", {{107, "100,000"}}, &Frm0728Modelo::Calcular507, {{507, "(20,000)"}}},
    {"508", {{107, "500,000"}, {507, "(87,600)"}}, &Frm0728Modelo::Calcular508, {{508, "412,400"}}},
    // Deduction of 7 tax units.
    {"511_7U_exactly", {{510, "25,550"}}, &Frm0728Modelo::Calcular511, {{511, "(25,550)"}}},
    {"511_below", {{510, "20,000"}}, &Frm0728Modelo::Calcular511, {{511, "(20,000)"}}},
    {"511_above", {{510, "30,000"}}, &Frm0728Modelo::Calcular511, {{511, "(25,550)"}}},
    {"513_clamped", {{512, "1,000"}, {522, "(600)"}, {519, "(700)"}}, &Frm0728Modelo::Calcular513, {{513, "0"}}},
    {"517_one_input_only", {{115, "(300)"}, {116, "1,000"}}, &Frm0728Modelo::Calcular517, {{517, "700"}}},
    // First category.
    {"501_one_empty_input_counts_0", {{100, "1,000"}}, &Frm0728Modelo::Calcular501, {{501, "1,000"}}},
    {"501_all_empty", {}, &Frm0728Modelo::Calcular501, {{501, ""}}},
    {"502", {{501, "1,000"}}, &Frm0728Modelo::Calcular502, {{502, "(200)"}}},
    {"503", {{501, "1,000"}, {502, "(200)"}}, &Frm0728Modelo::Calcular503, {{503, "800"}}},
    {"515_clamped", {{503, "800"}, {151, "(900)"}}, &Frm0728Modelo::Calcular515, {{515, "0"}}},
    {"153_decimals_rounded", {{515, "1,234"}}, &Frm0728Modelo::Calcular153, {{153, "77"}}},
    {"164", {{161, "500"}, {162, "(100)"}, {163, "20"}}, &Frm0728Modelo::Calcular164, {{164, "420"}}},
    // Second category: a result of 0 is clamped like a negative one.
    {"352_zero", {{350, "18,250"}, {351, "(18250)"}}, &Frm0728Modelo::Calcular352, {{352, "0"}}},
    {"352_351_alone_is_empty", {{351, "(18250)"}}, &Frm0728Modelo::Calcular352, {{352, ""}}},
    {"353_of_zero", {{352, "0"}}, &Frm0728Modelo::Calcular353, {{353, "0"}}},
    {"354", {{352, "10,000"}, {353, "(2,000)"}}, &Frm0728Modelo::Calcular354, {{354, "8,000"}}},
    {"356_not_positive", {{354, "100"}, {355, "(100)"}}, &Frm0728Modelo::Calcular356, {{356, "0"}}},
    {"356", {{354, "8,000"}, {355, "(1,000)"}, {385, "500"}}, &Frm0728Modelo::Calcular356, {{356, "7,500"}}},
    {"357", {{356, "7,500"}}, &Frm0728Modelo::Calcular357, {{357, "469"}}},
    {"146_clamped", {{142, "100"}, {144, "(500)"}}, &Frm0728Modelo::Calcular146, {{146, "0"}}},
    {"158", {{120, "15,087"}, {122, "(87)"}}, &Frm0728Modelo::Calcular158, {{158, "15,000"}}},
    {"518", {{116, "1,000"}, {118, "200"}, {201, "30"}}, &Frm0728Modelo::Calcular518, {{518, "1,230"}}},
    // Sums of the breakdowns.
    {"200_all_empty", {}, &Frm0728Modelo::Calcular200, {{200, ""}}},
    {"200_one_zero", {{537, "0"}}, &Frm0728Modelo::Calcular200, {{200, "0"}}},
    {"200_sum", {{535, "1,000"}, {386, "250"}}, &Frm0728Modelo::Calcular200, {{200, "1,250"}}},
    {"200_decimals_rounded_first", {{535, "1,000.6"}, {536, "0.4"}}, &Frm0728Modelo::Calcular200, {{200, "1,001"}}},
    {"200_negative", {{535, "(1,000)"}, {536, "200"}}, &Frm0728Modelo::Calcular200, {{200, "0"}}},
    {"201_all_empty", {}, &Frm0728Modelo::Calcular201, {{201, ""}}},
    {"201_sum_of_seven", {{530, "1"}, {531, "2"}, {532, "3"}, {533, "4"}, {534, "5"}, {540, "6"}, {387, "7"}}, &Frm0728Modelo::Calcular201, {{201, "28"}}},
    {"201_negative", {{540, "(5)"}}, &Frm0728Modelo::Calcular201, {{201, "0"}}},
};

INSTANTIATE_TEST_SUITE_P(Casos, CalculoTabla, ::testing::ValuesIn(kCasos),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

TEST(Saldo, SeparaFavorYTesoroYAbreLaCasillaDeUso)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.estado().bCargando = true;
    m.setTexto(158, "1,000");
    m.setTexto(125, "(1,500)");
    m.Calcular141142();
    EXPECT_EQ(m.texto(141), "(500)");
    EXPECT_EQ(m.texto(142), "0");
    EXPECT_TRUE(m.habilitado(140));
    EXPECT_FALSE(m.bloqueado(140));
    EXPECT_EQ(m.colorFondo(140), colores::kBlanco);

    m.setTexto(140, "1");
    m.setTexto(158, "2,000");
    m.Calcular141142();
    EXPECT_EQ(m.texto(141), "0");
    EXPECT_EQ(m.texto(142), "500");
    EXPECT_FALSE(m.habilitado(140));
    EXPECT_TRUE(m.bloqueado(140));
    EXPECT_EQ(m.texto(140), "");
    EXPECT_EQ(m.colorFondo(140), colores::kBotonSistema);
}

TEST(Saldo, SinEntradasVaciaAmbasYNoTocaElUso)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.estado().bCargando = true;
    m.setTexto(159, "0");
    m.setTexto(161, "10");
    m.Habcasilla(160);
    m.Calcular159161();
    EXPECT_EQ(m.texto(159), "");
    EXPECT_EQ(m.texto(161), "");
    EXPECT_TRUE(m.habilitado(160));
}

TEST(Limite122, ProporcionDeLaRentaExtranjera)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.estado().bCargando = true;
    EXPECT_EQ(m.Calcular122(), "");
    m.setTexto(120, "10,000");
    m.setTexto(116, "20,000");
    m.setTexto(115, "(5,000)");
    m.setTexto(511, "(10,000)");
    m.setTexto(512, "15,000");
    EXPECT_EQ(m.Calcular122(), "4000");
    m.setTexto(116, "");
    EXPECT_EQ(m.Calcular122(), ""); // a limit of 0 prints nothing
    m.setTexto(115, "");
    m.setTexto(511, "");
    m.setTexto(512, "0");
    EXPECT_EQ(m.Calcular122(), ""); // divisor 0

    // 1,499,999 / 3,000,000 = 0.49999967 rounds to 0 (empty), not up through 0.500000.
    m.setTexto(120, "1");
    m.setTexto(116, "1,499,999");
    m.setTexto(512, "1,500,001");
    EXPECT_EQ(m.Calcular122(), "");
    m.setTexto(120, "3");
    EXPECT_EQ(m.Calcular122(), "1");
    m.setTexto(116, "1,500,001");
    m.setTexto(512, "1,499,999");
    EXPECT_EQ(m.Calcular122(), "2"); // 4,500,003 / 3,000,000 = 1.500001
}

TEST(ImporteTotal, SumaLasTresCasillasAPagar)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.estado().bCargando = true;
    m.CalcularImporteTotal();
    EXPECT_EQ(m.formaDePago().importe, "");
    m.setTexto(166, "100");
    m.setTexto(168, "2,000");
    m.CalcularImporteTotal();
    EXPECT_EQ(m.formaDePago().importe, "2,100");
    m.setTexto(166, "");
    m.setTexto(168, "");
    m.CalcularImporteTotal();
    EXPECT_EQ(m.formaDePago().importe, "");
}

TEST(UnidadTributaria, SinUnidadLosTopesQuedanVacios)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.estado().bCargando = true;
    m.estado().dUit = rt::Decimal();
    m.setTexto(107, "100,000");
    m.setTexto(510, "100,000");
    m.setTexto(517, "100,000");
    m.Calcular507();
    m.Calcular511();
    m.Calcular120();
    EXPECT_EQ(m.texto(507), "");
    EXPECT_EQ(m.texto(511), "");
    EXPECT_EQ(m.texto(120), "");
}

// Boxes beyond the range of the exact numbers, and boxes whose sum leaves it, as another program may
// store them: every box computed from them shows no amount and stands beyond the range (or takes the 0
// of a clamp), never the limit's text nor a wrapped number, and the limit of box 122 is the limit's own
// text, not a division by a wrapped zero.
TEST(FueraDeRango, LosCalculosQuedanEnElLimiteSinEnvolverse)
{
    const QString cuarenta(40, u'9'), nueves(32, u'9');
    struct CasoLimite {
        const char* nombre;
        std::vector<std::pair<int, QString>> entradas; // typed in this order, the triggers running
        std::vector<int> enElLimite;
        bool limite122;
    };
    const CasoLimite casos[] = {
        {"foreign income boxes beyond the range", {{120, "10,000"}, {116, cuarenta}, {115, cuarenta}}, {517, 518, 120, 158, 142, 146}, true},
        {"a product beyond the range", {{116, nueves}, {120, nueves}}, {}, true},
        {"two first-category boxes whose sum leaves the range", {{100, nueves}, {102, nueves}}, {501, 502, 503, 515, 153, 161, 164}, false},
    };
    for (const CasoLimite& c : casos) {
        SCOPED_TRACE(c.nombre);
        EstadoAplicacion estado;
        estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
        Frm0728Modelo m(estado);
        for (const auto& [n, t] : c.entradas)
            m.setTexto(n, t);
        for (int n : c.enElLimite) {
            EXPECT_TRUE(m.Desbordada(n)) << n;
            EXPECT_EQ(m.texto(n), QString()) << n;
        }
        const rt::Decimal ancho = rt::Decimal::parse(QStringLiteral("1") + QString(32, u'0')).value(); // a wrapped sum is wider
        for (int n : casillas::Existentes()) {
            const rt::Decimal v = rt::AmountOf(m.texto(n));
            EXPECT_TRUE(m.texto(n) == cuarenta || v.abs() < ancho) << n << ": " << m.texto(n).toStdString();
            if (std::find(c.enElLimite.begin(), c.enElLimite.end(), n) == c.enElLimite.end()) {
                EXPECT_FALSE(m.Desbordada(n)) << n;
            }
        }
        EXPECT_EQ(rt::AmountOf(m.Calcular122()).atLimit(), c.limite122) << m.Calcular122().toStdString();
    }
}

// A sum that reaches the limit leaves its box empty and marked beyond the range, and the boxes
// computed from it too; a part written again gives the box its value and takes the marks away, and
// so do the parts emptied.
TEST(FueraDeRango, UnaSumaEnElLimiteQuedaMarcadaHastaQueSusPartesCambian)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    const QString nueves(32, u'9');
    m.setTexto(535, nueves);
    m.setTexto(536, nueves);
    for (int n : {200, 518}) {
        EXPECT_TRUE(m.Desbordada(n)) << n;
        EXPECT_EQ(m.texto(n), QString()) << n;
        EXPECT_TRUE(m.Vale(n).atLimit()) << n;
        EXPECT_FALSE(m.Vacio(n)) << n;
    }
    m.setTexto(536, QStringLiteral("1,000"));
    const rt::Decimal suma = rt::Decimal::parse(nueves).value() + rt::Decimal(1000);
    for (int n : {200, 518}) {
        EXPECT_FALSE(m.Desbordada(n)) << n;
        EXPECT_EQ(rt::AmountOf(m.texto(n)), suma) << n << ": " << m.texto(n).toStdString();
    }
    m.setTexto(536, nueves);
    ASSERT_TRUE(m.Desbordada(200));
    m.setTexto(535, QString());
    m.setTexto(536, QString());
    for (int n : {200, 518}) {
        EXPECT_FALSE(m.Desbordada(n)) << n;
        EXPECT_EQ(m.texto(n), QString()) << n;
    }
}

} // namespace
