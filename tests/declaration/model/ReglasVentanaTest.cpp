// What the declaration window decides about its data, reached without widgets.

#include "declaration/model/ControlesVentana.h"
#include "declaration/model/ReglasVentana.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ctl::Elemento;

// Checks the decisions behind the window: functions in the ventana namespace that take the model
// and change it, such as which groups open, which captions show and when a number is cleared. A
// test builds an application state with the tax unit, then a model, and often puts a control in
// the opposite state first so that the change is visible. Rules that need the length of a document
// number receive a look-up as argument. The bCargando flag marks stored values being placed, and
// some results depend on it.
bool habilitado(const Frm0728Modelo& m, ctl::Nombre control)
{
    return m.control(control).habilitado;
}

// Documents of the legal representative's combo: a blank item, DNI and RUC.
void preparaTipos(Frm0728Modelo& m, int combo)
{
    // The positions matter to the tests: index 0 is the blank item, 1 is code 01 and 2 is code 06.
    // The code is the first two characters, which is what a search of width 2 compares.
    m.setItemsCombo(Elemento(ctl::kCmbTipDoc, combo),
                    {QString(10, QLatin1Char(' ')), QStringLiteral("01  -  DOC. NACIONAL DE IDENTIDAD"),
                     QStringLiteral("06  -  REG. UNICO DE CONTRIBUYENTES")});
}

// Length look-up handed to the rules: 11 for code 06, 8 for 01, 15 for anything else, the blank
// item included. It answers with a plain number, so a failed read is not exercised here.
Lectura<int> longitudes(const QString& codigo)
{
    return codigo == QLatin1String("06") ? 11 : (codigo == QLatin1String("01") ? 8 : 15);
}

TEST(ReglasVentana, OpeningClosesTheExemptBoxesTheDebtColumnsAndThePaymentMethod)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    // The flag, an exempt amount and a payment method are set to something other than the
    // opening's result, so each has to be reset by it.
    m.bFormCargado = true;
    m.setTexto(200, QStringLiteral("500"));
    m.formaDePago().formapago = QStringLiteral("E");
    ventana::PreparaApertura(m);
    EXPECT_FALSE(m.bFormCargado);
    EXPECT_TRUE(m.Vacio(200));
    for (int n : {200, 201, 166, 168, 366})
        EXPECT_FALSE(m.habilitado(n)) << n;
    EXPECT_EQ(m.formaDePago().formapago, QStringLiteral("XX"));
}

TEST(ReglasVentana, CaptionsCarryTheYearAndTheYearBefore)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    // With 2012 the closing date stays in that year, while the balance in favour refers to 2012 -
    // 1 = 2011. The third caption is checked by its beginning alone.
    ventana::PonTitulosDelEjercicio(m, 2012);
    EXPECT_EQ(m.control(ctl::kLblTituloTotalFid).texto, QStringLiteral("Total Saldo al 31/12/2012"));
    EXPECT_EQ(m.control(ctl::kLblSaldoPersonalizado).texto,
              QStringLiteral("Saldo a Favor del Ejercicio 2011 según archivo personalizado"));
    EXPECT_TRUE(m.control(ctl::kLblTotalIngresos).texto.startsWith(QStringLiteral("TOTAL ING. DEL EJERCICIO 2012 ")));
}

TEST(ReglasVentana, TaxUnitGivesTheDeductionCaptionAndBox351)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.estado().bCargando = true;
    // Both texts are multiples of the unit: 24 x 3,650 = 87,600 for the ceiling and 5 x 3,650 =
    // 18,250 for box 351, shown as a negative in parentheses. The caption groups thousands and the
    // box text does not.
    ventana::PonTextosUit(m, rt::Decimal(3650));
    EXPECT_EQ(m.control(ctl::kLblDeduccion107).texto,
              QStringLiteral("Deducción (20% del monto consignado en la casilla 107 - Máximo S/ 87,600)"));
    EXPECT_EQ(m.texto(351), QStringLiteral("(18250)"));
}

// The groups that follow the stored values, case by case.
struct CasoGrupos {
    const char* nombre;
    std::vector<std::pair<int, const char*>> valores;
    int condominos;
    // Boxes expected open, and below those expected closed; a box in neither list is not checked,
    // so a new rule needs its boxes added here.
    std::vector<int> abiertas;
    std::vector<int> cerradas;
    bool preguntaCondominos;
};

// Found by GoogleTest through the argument's namespace; without it a failing case would print as
// raw bytes.
void PrintTo(const CasoGrupos& c, std::ostream* os) { *os << c.nombre; }

class GruposPorValores : public ::testing::TestWithParam<CasoGrupos> {};

TEST_P(GruposPorValores, FollowTheValuesPlaced)
{
    const CasoGrupos& c = GetParam();
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.estado().bCargando = true;
    for (auto [n, v] : c.valores)
        m.setTexto(n, QString::fromLatin1(v));
    ventana::AjustaGruposPorValores(m, c.condominos);
    for (int n : c.abiertas)
        EXPECT_TRUE(m.habilitado(n)) << n;
    for (int n : c.cerradas)
        EXPECT_FALSE(m.habilitado(n)) << n;
    EXPECT_EQ(habilitado(m, ctl::kFraCondominios), c.preguntaCondominos);
    EXPECT_EQ(habilitado(m, Elemento(ctl::kOptCondomino, ctl::kSi)), c.preguntaCondominos);
}

// With 141 = 10 and 360 = 5, boxes 140 and 361 open while 160, whose column was given no balance,
// stays closed. The co-owner question opens either by a rent, 102 = 1, or by a count of 2 with no
// values placed. The case name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    ReglasVentana, GruposPorValores,
    ::testing::Values(
        CasoGrupos{"Empty", {}, 0, {}, {817, 229, 140, 160, 361, 822, 215, 208}, false},
        CasoGrupos{"AmazoniaAmountOpensItsGroup", {{117, "100"}}, 0, {817, 818, 229, 232}, {}, false},
        CasoGrupos{"BalanceInFavourOpensTheRefundChoice", {{141, "10"}, {360, "5"}}, 0, {140, 361}, {160, 145, 364}, false},
        CasoGrupos{"BalanceDueOpensTheInterest", {{142, "10"}, {161, "3"}}, 0, {145, 163}, {140}, false},
        CasoGrupos{"WorkIncomeOpensTheClients", {{108, "1,000"}}, 0, {822, 825, 215, 223}, {}, false},
        CasoGrupos{"FirstCategoryRentsOpenTheCoOwnerQuestion", {{102, "1"}}, 0, {}, {}, true},
        CasoGrupos{"ListedCoOwnersKeepTheQuestionOpen", {}, 2, {}, {}, true}),
    [](const ::testing::TestParamInfo<CasoGrupos>& i) { return std::string(i.param.nombre); });

TEST(ReglasVentana, SentDeclarationShowsOnlyTheOrderNumber)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.setControlVisible(ctl::kTxtOrden, false);
    ventana::MuestraEnviada(m);
    EXPECT_TRUE(m.control(ctl::kTxtOrden).visible);
    EXPECT_TRUE(m.control(ctl::kTxtVerifica).visible);
    EXPECT_FALSE(habilitado(m, Elemento(ctl::kCmdGeneral, ctl::kValidar)));
    EXPECT_FALSE(m.habilitado(811));
}

TEST(ReglasVentana, IdentificationAnswersFreezeOnceGiven)
{
    // Of the controls checked, conMarco changes just the personalised file's frame: closed when
    // true, left open when false. The answers freeze in both runs.
    for (bool conMarco : {false, true}) {
        SCOPED_TRACE(conMarco);
        EstadoAplicacion estado;
        estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
        Frm0728Modelo m(estado);
        m.setOpcion(ctl::kOptSom, ctl::kSi);
        m.setOpcion(ctl::kOptRectifica, ctl::kNo);
        ventana::CongelaIdentificacion(m, conMarco);
        EXPECT_FALSE(habilitado(m, Elemento(ctl::kOptSom, ctl::kNo)));
        EXPECT_FALSE(habilitado(m, Elemento(ctl::kOptSom, ctl::kSi)));
        EXPECT_EQ(habilitado(m, ctl::kFraPersonalizado), !conMarco);
        EXPECT_FALSE(habilitado(m, ctl::kFraRenta));
        EXPECT_FALSE(habilitado(m, Elemento(ctl::kChkConcepto, ctl::kConceptoSegunda)));
    }
    // A correction and no personalised file keep everything open.
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.setOpcion(ctl::kOptSom, ctl::kNo);
    m.setOpcion(ctl::kOptRectifica, ctl::kSi);
    // Called with true, the variant that closes more, and still the controls checked stay open:
    // the answers given count before the flag does.
    ventana::CongelaIdentificacion(m, true);
    EXPECT_TRUE(habilitado(m, Elemento(ctl::kOptSom, ctl::kNo)));
    EXPECT_TRUE(habilitado(m, Elemento(ctl::kChkConcepto, ctl::kConceptoPrimera)));
}

TEST(ReglasVentana, DeclarantItemGivesTheRucAndTheThreeNames)
{
    // The item ends in six digits, three lengths of two digits that cut the name. 060610 takes 6,
    // 6 and 10 characters. 100002 takes 10, 0 and 2, which keeps a surname with spaces whole,
    // gives an empty second surname and cuts the given name to LU. The lengths decide, not the
    // spaces, and an empty item gives empty fields.
    struct Caso {
        const char* item;
        const char* ruc;
        const char* paterno;
        const char* materno;
        const char* nombres;
    } casos[] = {
        {"10123456781  QUISPE MAMANI ROSA ELENA      060610", "10123456781", "QUISPE", "MAMANI", "ROSA ELENA"},
        {"20100047218  DE LA CRUZ  LUZ      100002", "20100047218", "DE LA CRUZ", "", "LU"},
        {"", "", "", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item);
        const ventana::ItemContribuyente i = ventana::LeeItemContribuyente(QString::fromLatin1(c.item));
        EXPECT_EQ(i.ruc, QString::fromLatin1(c.ruc));
        EXPECT_EQ(i.paterno, QString::fromLatin1(c.paterno));
        EXPECT_EQ(i.materno, QString::fromLatin1(c.materno));
        EXPECT_EQ(i.nombres, QString::fromLatin1(c.nombres));
    }
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    ventana::PonContribuyente(m, ventana::LeeItemContribuyente(QString::fromLatin1(casos[0].item)));
    EXPECT_EQ(ventana::RazonSocial(m), QStringLiteral("QUISPE MAMANI, ROSA ELENA"));
}

TEST(ReglasVentana, DocumentTypeSetsTheNumberLengthAndClearsTheNumber)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    preparaTipos(m, 204);
    m.setTexto(208, QStringLiteral("12345678"));
    // Index 2 is code 06, hence a length of 11; box 208 is the number box of combo 204. The number
    // typed before the change of type is dropped.
    m.setListIndex(Elemento(ctl::kCmbTipDoc, 204), 2);
    ventana::CambiaTipoDocumento(m, 204, longitudes);
    EXPECT_EQ(m.maxLength(208), 11);
    EXPECT_TRUE(m.habilitado(208));
    EXPECT_FALSE(m.bloqueado(208));
    EXPECT_TRUE(m.Vacio(208));
    // No type: the number closes.
    m.setListIndex(Elemento(ctl::kCmbTipDoc, 204), 0);
    ventana::CambiaTipoDocumento(m, 204, longitudes);
    EXPECT_TRUE(m.bloqueado(208));
    // While a declaration opens, only the length changes.
    m.estado().bCargando = true;
    m.setTexto(208, QStringLiteral("87654321"));
    m.setListIndex(Elemento(ctl::kCmbTipDoc, 204), 1);
    // Code 01 gives length 8, and the eight digits stay, as clearing them here would lose a stored
    // number.
    ventana::CambiaTipoDocumento(m, 204, longitudes);
    EXPECT_EQ(m.maxLength(208), 8);
    EXPECT_EQ(m.texto(208), QStringLiteral("87654321"));
    EXPECT_EQ(ventana::CajaDeCombo(999), 0);
}

TEST(ReglasVentana, ComboWithoutTheCodeSelectsNothingAndKeepsTheCode)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    preparaTipos(m, 301);
    const ctl::Nombre combo = Elemento(ctl::kCmbTipDoc, 301);
    EXPECT_EQ(m.seleccionaEnCombo(combo, QStringLiteral("01"), 2), 1);
    EXPECT_EQ(m.codigoCombo(combo, 2), QStringLiteral("01"));
    // A stored code the list lacks: no item stands for it, the code stays for the save.
    EXPECT_EQ(m.seleccionaEnCombo(combo, QStringLiteral("99"), 2), -1);
    EXPECT_EQ(m.textoCombo(combo), QString());
    EXPECT_EQ(m.codigoCombo(combo, 2), QStringLiteral("99"));
    // Choosing an item, or clearing the choice, drops it.
    m.setListIndex(combo, 1);
    EXPECT_EQ(m.codigoCombo(combo, 2), QStringLiteral("01"));
    // Put back so that clearing the choice has a pending code to drop.
    m.seleccionaEnCombo(combo, QStringLiteral("99"), 2);
    m.setListIndex(combo, -1);
    EXPECT_EQ(m.codigoCombo(combo, 2), QString());
    EXPECT_EQ(m.seleccionaEnCombo(Elemento(ctl::kCmbTipDoc, 235), QStringLiteral("01"), 2), -1);
}

TEST(ReglasVentana, TaxpayerMadeDeclarationCopiesTheDeclarantAndARepresentantiveEmptiesIt)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    preparaTipos(m, 301);
    for (auto [n, t] : {std::pair{801, "QUISPE"}, std::pair{802, "MAMANI"}, std::pair{803, "ROSA"}})
        m.setTexto(n, QString::fromLatin1(t));
    // The RUC comes from the argument, not from a box, while the names are copied from 801 onwards
    // into 811 onwards. Code 06 is selected in combo 301 and sets the length of box 302 to 11,
    // which fits the RUC.
    ventana::ElaboraContribuyente(m, QStringLiteral("10123456781"), longitudes);
    EXPECT_FALSE(habilitado(m, ctl::kFraLegal));
    EXPECT_EQ(m.texto(811), QStringLiteral("QUISPE"));
    EXPECT_EQ(m.texto(813), QStringLiteral("ROSA"));
    EXPECT_TRUE(m.textoCombo(Elemento(ctl::kCmbTipDoc, 301)).startsWith(QStringLiteral("06")));
    EXPECT_EQ(m.maxLength(302), 11);
    EXPECT_EQ(m.texto(302), QStringLiteral("10123456781"));

    // The declarant's data must not remain as the representative's, so names, document type and
    // number are emptied when the frame opens.
    ventana::ElaboraRepresentante(m);
    EXPECT_TRUE(habilitado(m, ctl::kFraLegal));
    for (int n : {811, 812, 813, 302})
        EXPECT_TRUE(m.Vacio(n)) << n;
    EXPECT_TRUE(m.textoCombo(Elemento(ctl::kCmbTipDoc, 301)).isEmpty());
}

TEST(ReglasVentana, ExemptAndNonTaxableNoClearTheirBreakdownAndTheTotal)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.bFormCargado = true;
    m.Habcasilla(200);
    m.Habcasilla(201);
    m.setTexto(535, QStringLiteral("700"));
    m.setTexto(386, QStringLiteral("300"));
    m.setTexto(530, QStringLiteral("1,000"));
    m.setTexto(540, QStringLiteral("50"));
    m.Calcular200();
    m.Calcular201();
    m.Calcular518();
    // Stops here if the total is empty, since its zero at the end would then prove nothing.
    ASSERT_FALSE(m.Vacio(518));

    ventana::BorraExoneradas(m);
    EXPECT_TRUE(m.Vacio(535));
    EXPECT_TRUE(m.Vacio(386));
    EXPECT_TRUE(m.Vacio(200));
    EXPECT_FALSE(m.habilitado(200));
    EXPECT_FALSE(m.Vacio(530));

    ventana::BorraInafectas(m);
    EXPECT_TRUE(m.Vacio(530));
    EXPECT_TRUE(m.Vacio(540));
    EXPECT_FALSE(m.habilitado(201));
    EXPECT_TRUE(m.Vale(518).isZero());
}

TEST(ReglasVentana, LastCoOwnerGoneClosesTheQuestionUnlessThereAreRents)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.estado().bCargando = true;
    m.setOpcion(ctl::kOptCondomino, ctl::kSi);
    // A rent in box 100 is enough to keep the question's answer when CierraCondominos runs. Once
    // the box is emptied, the same call sets the option to -1, no answer, and closes the frame and
    // the button.
    m.setTexto(100, QStringLiteral("1,000"));
    ventana::CierraCondominos(m);
    EXPECT_EQ(m.opcion(ctl::kOptCondomino), ctl::kSi);
    m.setTexto(100, QString());
    ventana::CierraCondominos(m);
    EXPECT_EQ(m.opcion(ctl::kOptCondomino), -1);
    EXPECT_FALSE(habilitado(m, ctl::kFraCondominios));
    EXPECT_FALSE(habilitado(m, Elemento(ctl::kCmdCondominio, ctl::kCondominioNuevo)));
    EXPECT_TRUE(habilitado(m, ctl::kFraDoc));
}

TEST(ReglasVentana, IncomeTypesOpenTheirTabAndDebtColumn)
{
    EXPECT_EQ(ventana::PestanaDeConcepto(ctl::kConceptoPrimera), ctl::kPrimera);
    EXPECT_EQ(ventana::PestanaDeConcepto(ctl::kConceptoTrabajo), ctl::kTrabajo);
    EXPECT_EQ(ventana::PestanaDeConcepto(ctl::kConceptoSegunda), ctl::kSegunda);
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    // The opening closes the debt columns, so box 166 found open later was opened by the change of
    // income type.
    ventana::PreparaApertura(m);
    EXPECT_FALSE(ventana::HayConcepto(m));
    m.setChkConcepto(ctl::kConceptoPrimera, 1);
    // The function gets no new value, so the tick must be set in the model before the call; the
    // same holds when it is taken away.
    ventana::CambiaConcepto(m, ctl::kConceptoPrimera);
    EXPECT_TRUE(ventana::HayConcepto(m));
    EXPECT_TRUE(m.habilitado(166));
    EXPECT_EQ(m.colorFondo(156), colores::kCian);
    m.setChkConcepto(ctl::kConceptoPrimera, 0);
    ventana::CambiaConcepto(m, ctl::kConceptoPrimera);
    EXPECT_FALSE(m.habilitado(166));
    // The second category's tab opens box 355 for typing.
    m.Descasilla(355);
    ventana::AlMostrarPestana(m, ctl::kTrabajo);
    EXPECT_TRUE(m.bloqueado(355));
    ventana::AlMostrarPestana(m, ctl::kSegunda);
    EXPECT_FALSE(m.bloqueado(355));
}

} // namespace
