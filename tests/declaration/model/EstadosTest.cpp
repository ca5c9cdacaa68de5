// Box states, box groups, restored options and the read-only view.

#include "declaration/model/Frm0728Modelo.h"
#include "declaration/model/ControlesVentana.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the window's model without widgets and reads back what its group operations leave in the
// boxes: text, enabled and locked state, background colour. A test builds its own application
// state, then a model on it, places values, runs an operation and checks the result. The bCargando
// flag, reached through m.estado(), is the shared switch: while it is set, some operations keep
// values that they otherwise clear. Steps inside a test build on one another, so their order
// matters.
TEST(EstadoCasilla, LosCuatroEstados)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.estado().bCargando = true;
    m.setTexto(151, "10");
    // Mode 0 closes the box but leaves its text, so the 10 is still there; mode 2, further down,
    // empties it as well.
    m.DescasillaRec(151, 0);
    EXPECT_EQ(m.texto(151), "10");
    EXPECT_FALSE(m.habilitado(151));
    EXPECT_TRUE(m.bloqueado(151));
    EXPECT_EQ(m.colorFondo(151), colores::kBotonSistema);
    m.HabcasillaAsis(151);
    EXPECT_TRUE(m.habilitado(151));
    EXPECT_FALSE(m.bloqueado(151));
    EXPECT_EQ(m.colorFondo(151), colores::kCian);
    m.DescasillaRec(151, 2);
    EXPECT_EQ(m.texto(151), "");
    // Typed again because the previous step emptied the box; without it the text check after
    // Descasilla would pass with nothing cleared.
    m.setTexto(151, "10");
    m.Habcasilla(151);
    EXPECT_EQ(m.colorFondo(151), colores::kBlanco);
    m.Descasilla(151);
    EXPECT_EQ(m.texto(151), "");
    EXPECT_TRUE(m.bloqueado(151));
}

TEST(Deuda, DesDeudaRecConservaLosMontosYVaciaElAPagar)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.estado().bCargando = true;
    m.setTexto(120, "1,000");
    m.setTexto(146, "900");
    m.setTexto(168, "900");
    // Loading ends before the call, so the amounts in 120 and 146 are kept by DesDeudaRec itself
    // and not thanks to the flag. Box 168 held the same 900 and is the one emptied.
    m.estado().bCargando = false;
    m.DesDeudaRec(2);
    EXPECT_EQ(m.texto(120), "1,000");
    EXPECT_EQ(m.texto(146), "900");
    EXPECT_FALSE(m.habilitado(146));
    EXPECT_EQ(m.texto(168), "");
    EXPECT_FALSE(m.habilitado(168));
}

TEST(Deuda, LosInteresesSobrevivenALaApertura)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.estado().bCargando = true;
    for (int n : {145, 163, 364, 144})
        m.setTexto(n, "50");
    // Closes the three debt columns, types 1 to 3, while loading: the interest in 145, 163 and 364
    // survives, and 144 is emptied even so.
    for (int t = 1; t <= 3; ++t)
        m.DesDeuda(t);
    EXPECT_EQ(m.texto(145), "50");
    EXPECT_EQ(m.texto(163), "50");
    EXPECT_EQ(m.texto(364), "50");
    EXPECT_EQ(m.texto(144), "");
    m.estado().bCargando = false;
    // The same call outside loading no longer spares the interest of column 2.
    m.DesDeuda(2);
    EXPECT_EQ(m.texto(145), "");
    EXPECT_FALSE(m.habilitado(145));
}

TEST(Deuda, HabDeudaYTiposFueraDeRango)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.DesDeuda(2);
    m.HabDeuda(2);
    EXPECT_EQ(m.colorFondo(125), colores::kCian);
    EXPECT_EQ(m.colorFondo(140), colores::kBlanco);
    EXPECT_FALSE(m.habilitado(120)); // the tax stays computed
    m.setTexto(140, "1");
    // Types outside 1 to 3 are ignored without an error: box 140, which HabDeuda(2) opened, keeps
    // its text and stays open through the three calls.
    m.HabDeuda(4);
    m.DesDeuda(0);
    m.DesDeudaRec(7);
    EXPECT_EQ(m.texto(140), "1");
    EXPECT_TRUE(m.habilitado(140));
}

TEST(Grupos, AlquilerConservaLosCombosSoloAlCargar)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    const ctl::Nombre c = ctl::kCmbTipDoc.en(204);
    m.setItemsCombo(c, {"01 DNI", "06 RUC"});
    m.setListIndex(c, 1);
    m.estado().bCargando = true;
    // While loading, opening the rental group must not touch a document type already selected, or
    // the stored choice would be lost.
    m.HabAlquiler();
    EXPECT_EQ(m.control(c).listIndex, 1);
    EXPECT_EQ(m.textoCombo(c), "06 RUC");
    EXPECT_EQ(m.control(c).colorFondo, colores::kVentanaSistema);
    m.estado().bCargando = false;
    m.setOpcion(ctl::kOptInmueble, 1); // the option's click runs HabAlquiler
    EXPECT_EQ(m.control(c).listIndex, -1);
    m.setTexto(208, "12345678");
    m.setListIndex(c, 0);
    m.setOpcion(ctl::kOptInmueble, 2);
    EXPECT_EQ(m.texto(208), "");
    EXPECT_FALSE(m.habilitado(208));
    EXPECT_FALSE(m.control(c).habilitado);
    EXPECT_EQ(m.control(c).listIndex, -1);
    EXPECT_EQ(m.control(c).colorFondo, colores::kGris);
    EXPECT_EQ(m.opcion(ctl::kOptInmueble), 2);
}

TEST(Grupos, CuartaCategoria)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.HabCuarta();
    EXPECT_TRUE(m.habilitado(822));
    EXPECT_TRUE(m.control(ctl::kCmbTipDoc.en(227)).habilitado);
    m.setTexto(220, "1000");
    m.DesCuarta();
    EXPECT_EQ(m.texto(220), "");
    EXPECT_FALSE(m.control(ctl::kCmbTipDoc.en(224)).habilitado);
}

TEST(ActivaBotones, RestauraOpcionesYConceptos)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    std::vector<std::pair<QString, int>> clics;
    // Records the clicks fired by the restored options, as group name and index, for the count at
    // the end.
    m.alPulsarOpcion([&](const QString& g, int i) { clics.emplace_back(g, i); });
    // One character per income type, in order: 101 ticks types 1 and 3 and leaves 2 unticked.
    m.ActivaBotonesForm("171", "101");
    EXPECT_EQ(m.chkConcepto(1), 1);
    EXPECT_EQ(m.chkConcepto(2), 0);
    EXPECT_EQ(m.chkConcepto(3), 1);
    m.ActivaBotonesForm("871", "110");
    EXPECT_EQ(m.opcion(ctl::kOptRectifica), 1);
    m.ActivaBotonesForm("871", "0");
    EXPECT_EQ(m.opcion(ctl::kOptRectifica), 0);
    m.ActivaBotonesForm("554", "1");
    EXPECT_EQ(m.opcion(ctl::kOptSom), 1);
    m.ActivaBotonesForm("556", "1");
    EXPECT_EQ(m.opcion(ctl::kOptElabora), 1);
    EXPECT_FALSE(m.control(ctl::kFraLegal).habilitado);
    m.ActivaBotonesForm("552", "2");
    EXPECT_EQ(m.opcion(ctl::kOptPor), 2);
    m.ActivaBotonesForm("552", "7"); // not an option of the group: nothing
    EXPECT_EQ(m.opcion(ctl::kOptPor), 2);
    m.ActivaBotonesForm("027", "1");
    EXPECT_EQ(m.opcion(ctl::kOptInmueble), 1);
    m.ActivaBotonesForm("260", "1");
    m.ActivaBotonesForm("999", "1");
    // Six clicks: two for 871 and one each for 554, 556, 552 and 027. The income types, the 7 that
    // is no option, and boxes 260 and 999 add none.
    ASSERT_EQ(clics.size(), 6u);
    EXPECT_EQ(clics.back(), std::make_pair(QString("optInmueble"), 1));
}

TEST(VistaEnviada, DesTodo)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.DesTodo();
    EXPECT_EQ(m.colorFondo(356), colores::kBotonSistema); // kept list: its state stays
    EXPECT_FALSE(m.habilitado(357));
    EXPECT_EQ(m.colorFondo(357), colores::kGris);
    EXPECT_TRUE(m.habilitado(107));
    EXPECT_FALSE(m.habilitado(166));
    EXPECT_FALSE(m.habilitado(890));
    EXPECT_TRUE(m.control(ctl::kFrmOrden).visible);
    EXPECT_TRUE(m.control(ctl::kTxtOrden).visible);
    EXPECT_FALSE(m.control(ctl::kCmdGeneral.en(0)).habilitado);
    // Button 1 stays usable in this view, but not when recovering, as the second model shows.
    EXPECT_TRUE(m.control(ctl::kCmdGeneral.en(1)).habilitado);
    EXPECT_FALSE(m.formaDePago().habilitado);
    EXPECT_FALSE(m.control(ctl::kOptSom.en(1)).habilitado);
    EXPECT_TRUE(m.control(ctl::kCmbRuc).visible);

    EstadoAplicacion estadoRecupera;
    Frm0728Modelo r(estadoRecupera);
    // With bRecuperar set, the same call also hides the declarant combo and closes button 1 and
    // the verifier box.
    r.estado().bRecuperar = true;
    r.setOpcion(ctl::kOptTipoRenta, 2);
    r.DesTodo();
    EXPECT_FALSE(r.control(ctl::kCmbRuc).visible);
    EXPECT_FALSE(r.control(ctl::kCmdGeneral.en(1)).habilitado);
    EXPECT_FALSE(r.control(ctl::kTxtVerifica).habilitado);
    EXPECT_EQ(r.colorFondo(115), colores::kCian);
}

TEST(Disposicion, PestanaDeDeuda)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.Arregla(1);
    EXPECT_EQ(m.control(ctl::kFraDetalle).top, 0);
    // Adds up the lengths of the caption's pieces, 154 characters in all, so a changed wording of
    // equal length would pass.
    EXPECT_EQ(m.control(ctl::kLblCreditos).texto.size(), 8 + 17 + 3 + 17 + 7 + 18 + 1 + 18 + 10 + 55);
    EXPECT_EQ(m.casilla(130).top, 2950);
    m.OrdenaDeuda(1);
    EXPECT_EQ(m.control(ctl::kFraDetalle).left, 3600);
    EXPECT_EQ(m.control(ctl::kLabel3.en(1)).texto, "Rentas de Trabajo y/o Fuente Extranjera");
    m.OrdenaDeuda(0);
    EXPECT_EQ(m.control(ctl::kFraDetalle).left, 5400);
    EXPECT_EQ(m.control(ctl::kLabel3.en(0)).texto, "Rentas de Capital - Primera Categoría");
    m.Arregla(3);
    EXPECT_EQ(m.control(ctl::kFraEtiquetas).top, -3645);
    EXPECT_EQ(m.casilla(132).top, 3300);
    EXPECT_EQ(m.casilla(130).top, 2880);
}

} // namespace

namespace {

TEST(Combos, SeleccionaPorCodigoYCalculoPorNumero)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.setItemsCombo(ctl::kCmbTipDoc.en(301), {"01 DNI", "06 RUC", "07 PASAPORTE"});
    // Compares the first two characters of the items: a match returns its index, and no match
    // returns -1 and leaves the combo with no text.
    EXPECT_EQ(m.seleccionaEnCombo(ctl::kCmbTipDoc.en(301), "06", 2), 1);
    EXPECT_EQ(m.textoCombo(ctl::kCmbTipDoc.en(301)), "06 RUC");
    EXPECT_EQ(m.seleccionaEnCombo(ctl::kCmbTipDoc.en(301), "99", 2), -1);
    EXPECT_EQ(m.textoCombo(ctl::kCmbTipDoc.en(301)), "");

    m.estado().bCargando = true;
    m.setTexto(107, "500,000");
    // 20% of 500,000 is 100,000, above the ceiling of 24 tax units, 24 x 3,650 = 87,600, so the
    // ceiling is taken; parentheses mark a negative amount. A number with no calculation, such as
    // 999, returns false.
    EXPECT_TRUE(m.Calcular(507));
    EXPECT_EQ(m.texto(507), "(87,600)");
    EXPECT_FALSE(m.Calcular(999));
}

} // namespace
