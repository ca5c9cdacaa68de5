// The box-change handler: chains, nesting, suppression and the breakdown counters.

#include "declaration/model/Frm0728Modelo.h"
#include "declaration/model/ControlesVentana.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(Cadena, TrabajoCompletoEnUnaPasadaYSeVaciaAlBorrar)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.setTexto(107, "100000");
    EXPECT_EQ(m.texto(507), "(20,000)");
    EXPECT_EQ(m.texto(508), "80,000");
    EXPECT_EQ(m.texto(509), "80,000");
    EXPECT_EQ(m.texto(510), "80,000");
    EXPECT_EQ(m.texto(511), "(25,550)");
    EXPECT_EQ(m.texto(512), "54,450");
    EXPECT_EQ(m.texto(513), "54,450");
    EXPECT_EQ(m.texto(517), "54,450");
    EXPECT_EQ(m.texto(120), "8,168"); // 8,167.5 rounded half away from zero
    EXPECT_EQ(m.texto(158), "8,168");
    EXPECT_EQ(m.texto(141), "0");
    EXPECT_EQ(m.texto(142), "8,168");
    EXPECT_EQ(m.texto(146), "8,168");
    EXPECT_TRUE(m.habilitado(145)); // a balance due opens the interest box
    EXPECT_FALSE(m.habilitado(140));
    EXPECT_TRUE(m.bCambios);

    m.setTexto(145, "100");
    EXPECT_EQ(m.texto(146), "8,268");

    m.setTexto(107, "");
    for (int n : {507, 508, 509, 510, 511, 512, 513, 517, 120, 158, 141, 142, 146, 145})
        EXPECT_EQ(m.texto(n), "") << "box " << n;
    EXPECT_FALSE(m.habilitado(145));
    EXPECT_TRUE(m.bloqueado(145));
}

TEST(Cadena, PrimeraYSegundaCategoria)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.setTexto(351, "(18250)");
    m.setTexto(100, "10,000");
    EXPECT_EQ(m.texto(501), "10,000");
    EXPECT_EQ(m.texto(502), "(2,000)");
    EXPECT_EQ(m.texto(503), "8,000");
    EXPECT_EQ(m.texto(515), "8,000");
    EXPECT_EQ(m.texto(153), "500");
    EXPECT_EQ(m.texto(161), "500");
    EXPECT_EQ(m.texto(164), "500");

    m.setTexto(133, "(800)");
    EXPECT_EQ(m.texto(159), "(300)");
    EXPECT_EQ(m.texto(161), "0");
    EXPECT_EQ(m.texto(164), "0");
    EXPECT_TRUE(m.habilitado(160));

    m.setBloqueado(355, true);
    m.setTexto(350, "118,250");
    EXPECT_EQ(m.texto(352), "100,000");
    EXPECT_EQ(m.texto(353), "(20,000)");
    EXPECT_EQ(m.texto(354), "80,000");
    EXPECT_EQ(m.texto(356), "80,000");
    EXPECT_EQ(m.texto(357), "5,000");
    EXPECT_EQ(m.texto(362), "5,000");
    EXPECT_EQ(m.texto(365), "5,000");
    EXPECT_FALSE(m.bloqueado(355));
    EXPECT_EQ(m.colorFondo(355), colores::kCian);

    // Emptying the only inputs empties the first-category chain through each computation's rule;
    // the credit keeps the balance boxes filled.
    m.setTexto(100, "");
    for (int n : {501, 502, 503, 515, 153})
        EXPECT_EQ(m.texto(n), "") << "box " << n;
    EXPECT_EQ(m.texto(159), "(800)");
    m.setTexto(133, "");
    EXPECT_EQ(m.texto(159), "");
    EXPECT_EQ(m.texto(161), "");
    EXPECT_EQ(m.texto(164), "");
}

TEST(Cadena, CasillasQueNoDisparanNada)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    int cambios = 0;
    m.alCambiarCasilla([&](int) { ++cambios; });
    m.setTexto(157, "(500)");
    EXPECT_EQ(cambios, 1);
    m.setTexto(534, "10");
    EXPECT_EQ(m.texto(201), "10");
    EXPECT_EQ(m.texto(200), "");
    m.setTexto(536, "20");
    EXPECT_EQ(m.texto(200), "20");
    EXPECT_EQ(m.texto(201), "10");
    EXPECT_EQ(m.texto(518), "30");
}

TEST(Cadena, Amazonia)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.setTexto(817, "BENEFICIARIO");
    m.setTexto(117, "(5,000)");
    EXPECT_TRUE(m.control(ctl::kFraAmazonia).habilitado);
    EXPECT_TRUE(m.habilitado(817));
    EXPECT_EQ(m.texto(817), "BENEFICIARIO");
    m.setTexto(117, "");
    EXPECT_FALSE(m.control(ctl::kFraAmazonia).habilitado);
    EXPECT_FALSE(m.habilitado(229));
    EXPECT_EQ(m.texto(817), "");
}

TEST(Reentrada, LosCambiosAnidadosLleganAntesDeQueElCalculoSiga)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    std::vector<int> orden;
    QString vistoEn508AlCambiar507 = "unset";
    QString vistoEn120AlCambiar517 = "unset";
    m.alCambiarCasilla([&](int n) {
        if (orden.empty() || orden.back() != n)
            orden.push_back(n);
        if (n == 507 && vistoEn508AlCambiar507 == "unset")
            vistoEn508AlCambiar507 = m.texto(508);
        if (n == 517 && vistoEn120AlCambiar517 == "unset")
            vistoEn120AlCambiar517 = m.texto(120);
    });
    m.setTexto(107, "1000");
    // The write of 507 is seen before Calcular507's caller goes on to 508.
    ASSERT_GE(orden.size(), 3u);
    EXPECT_EQ(orden[0], 107);
    EXPECT_EQ(orden[1], 507);
    EXPECT_EQ(orden[2], 508);
    EXPECT_EQ(vistoEn508AlCambiar507, "");
    EXPECT_EQ(vistoEn120AlCambiar517, "");
    // The nested change of 517 computes 120 before the outer chain reaches its own Calcular120:
    // 120 appears right after 517 in the notifications.
    auto it = std::find(orden.begin(), orden.end(), 517);
    ASSERT_NE(it, orden.end());
    ASSERT_NE(it + 1, orden.end());
    EXPECT_EQ(*(it + 1), 120);
}

TEST(Reentrada, UnOyentePuedeEscribirOtraCasilla)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    // The listener writes a credit whenever the tax changes; the chain absorbs the nested write.
    m.alCambiarCasilla([&](int n) {
        if (n == 120 && m.texto(122).isEmpty())
            m.setTexto(122, "(100)");
    });
    m.setTexto(517, "100,000");
    EXPECT_EQ(m.texto(120), "15,087");
    EXPECT_EQ(m.texto(158), "14,987");
    EXPECT_EQ(m.texto(142), "14,987");
}

TEST(Supresion, NadaSeCalculaAlCargarNiEnUnaDeclaracionEnviada)
{
    for (bool cargando : {true, false}) {
        EstadoAplicacion estado;
        estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
        Frm0728Modelo m(estado);
        m.estado().bCargando = cargando;
        m.estado().bEnviada = !cargando;
        m.setTexto(107, "100,000");
        m.setTexto(535, "10");
        m.setTexto(166, "10");
        EXPECT_EQ(m.texto(507), "");
        EXPECT_EQ(m.texto(200), "");
        EXPECT_EQ(m.formaDePago().importe, "");
        EXPECT_TRUE(m.bCambios); // the flag is set before the stop
        EXPECT_EQ(m.iCambios200, 3);
    }
}

TEST(Contadores, LaSumaDe200CorreUnaSolaVez)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.estado().bCargando = true;
    m.setTexto(535, "1,000");
    m.setTexto(386, "250");
    m.estado().bCargando = false;
    std::vector<QString> escritos;
    m.alCambiarCasilla([&](int n) {
        if (n == 200)
            escritos.push_back(m.texto(200));
    });
    (void)m.TxtValor_GotFocus(116); // any box gaining the focus resets the counters
    m.setTexto(200, "5");
    EXPECT_EQ(escritos, (std::vector<QString>{"5", "1250", "1,250"}));
    EXPECT_EQ(m.iCambios200, 0);
    EXPECT_EQ(m.texto(518), "1,250");
}

TEST(Contadores, El518SigueAl200AunqueLaSumaNoCorra)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.setTexto(116, "1,000");
    // A dialog that is cancelled writes box 200 without any focus change: the sum does not run,
    // but box 518 still follows.
    m.setTexto(200, "300");
    EXPECT_EQ(m.texto(200), "300");
    EXPECT_EQ(m.texto(518), "1,300");
    m.setTexto(201, "50");
    EXPECT_EQ(m.texto(518), "1,350");
}

TEST(Importe, LasCasillasAPagarActualizanLaFormaDePago)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.setTexto(168, "1,000");
    m.setTexto(366, "500");
    EXPECT_EQ(m.formaDePago().importe, "1,500");
}

TEST(Descasilla, VaciarUnaCasillaEsUnCambioQueRecalcula)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.setTexto(107, "100,000");
    m.Descasilla(107);
    EXPECT_EQ(m.texto(107), "");
    EXPECT_EQ(m.texto(507), "");
    EXPECT_FALSE(m.habilitado(107));
    EXPECT_TRUE(m.bloqueado(107));
}

} // namespace
