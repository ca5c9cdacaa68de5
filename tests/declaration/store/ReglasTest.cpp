/*
 * Runs the consistency rules over a scripted window and compares their findings with exact texts
 * in exact order. Window fields and service answers are set first, then ValidaTodo or the
 * identification checks run in one of three modes: Informa gathers findings into Mens.txt,
 * Silencio gives a yes or no without touching that list, and Muestra shows a finding in a message
 * box. Results are read back from the file, the recorded message boxes and the window's
 * consistencia mark. The first tests build whole scenarios; a table of cases then applies one
 * change at a time to a declaration that would otherwise pass.
 */
#include "declaration/store/ReglasConsistencia.h"
#include "shell/AppState.h"
#include "VentanaPrueba.h"

#include "support/Messages.h"
#include "support/Printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Findings are compared as whole strings, so the blanks at both ends of this suffix count.
const QString kA = QStringLiteral(" (casilla ubicada en el rubro Determinación de la deuda) ");

// Supplies the state, the window and the services that the rules consult. The service lambdas
// capture the fixture and read its fields when called, so a test may change condominos,
// cabeceraExiste or importado after SetUp, even between two calls on the same ReglasConsistencia.
class ReglasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        servicios.estado = &estado;
        estado.sSysPath = dir.path();
        ruc = QStringLiteral("10123456789");
        ejercicio = QStringLiteral("2012");
        estado.iOperacion = Operacion::Modifica;
        // A fixed today keeps the age rule independent of the clock: fifteen years before it is
        // 15/03/1998.
        servicios.hoy = QDate(2013, 3, 15);
        servicios.NumSuministros = [this] { return condominos; };
        servicios.ValidaRuc = [](const QString& r) { return r.size() == 11 && r != QLatin1String("20000000000"); };
        // A blank type or number is refused, and so is a number of more than 11 characters, such
        // as 123456789012. A number of zeros like 00000000 is accepted here, so the findings about
        // zero documents have to come from the rules themselves.
        servicios.ValidaNumeroDocumento = [](const QString& tipo, const QString& num) {
            return !tipo.trimmed().isEmpty() && !num.trimmed().isEmpty() && num.size() <= 11;
        };
        servicios.ExisteCabecera = [this](const QString&, const QString&) { return cabeceraExiste; };
        servicios.Importado = [this](const QString&, const QString&) { return importado; };
    }

    // Reads the list as the last run left it. A file that cannot be opened gives a marker line, so
    // a test expecting an empty list fails when no list was written.
    QStringList mens() const
    {
        QFile f(dir.path() + QStringLiteral("/Mens.txt"));
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<sin archivo>")};
        const QString texto = QString::fromUtf8(f.readAll());
        QStringList lineas = texto.split(QLatin1Char('\n'));
        // A final line break leaves an empty last piece: "a\nb\n" splits into a, b and an empty
        // text, and an empty file splits into one empty text. Dropping it gives two lines and
        // none.
        if (!lineas.isEmpty() && lineas.last().isEmpty())
            lineas.removeLast();
        return lineas;
    }
    QStringList textosMostrados() const
    {
        QStringList r;
        for (const auto& m : mensajes.shown)
            r << m.text;
        return r;
    }
    // Builds a new rules object for each run, so findings do not carry over from one run to the
    // next. The window, the state and the recorded messages do persist; tests that run twice clear
    // the messages when they need to.
    bool valida(ModoValidacion modo)
    {
        ReglasConsistencia reglas(v, servicios);
        return reglas.ValidaTodo(modo);
    }

    // The folder is new for each test and is removed with the fixture, so a Mens.txt from one test
    // is not seen by another.
    QTemporaryDir dir;
    kvtest::ScriptedMessages mensajes;
    ServiciosReglas servicios;
    VentanaPrueba v;
    EstadoAplicacion estado;
    // These two are references into estado, so setting ruc in a test sets the declarant the rules
    // see, and a value the rules store shows up here. Members are initialised in order of
    // declaration, so estado has to stay above them.
    QString& ruc = estado.sRucDeclarante;
    QString& ejercicio = estado.sEjercicio;
    int condominos = 0;
    bool cabeceraExiste = false;
    bool importado = false;
};

TEST_F(ReglasTest, EmptyNewDeclarationListsIdentificationFirst)
{
    estado.iOperacion = Operacion::Nueva;
    ruc.clear();
    EXPECT_FALSE(valida(ModoValidacion::Informa));
    // The order is part of the contract: identification first, then complementary information,
    // then the payment method from the debt section. With no income type ticked, no finding about
    // income boxes is expected.
    const QStringList esperado = {
        QStringLiteral("Debe seleccionar un declarante (dato ubicado en el rubro Identificación)"),
        QStringLiteral("Indique el tipo de renta (s) a declarar (dato ubicado en el rubro Identificación)"),
        QStringLiteral("Indique si va usar el archivo personalizado  (dato ubicado en el rubro Identificación)"),
        QStringLiteral("Indique si es rectificatoria (dato ubicado en el rubro Identificación)"),
        QStringLiteral("Indique datos del declarante (casilla ubicada en el rubro Información complementaria - "
                       "Datos Contri./Rep. Legal/Cónyuge) "),
        QStringLiteral("Indique si tiene rentas exoneradas (dato ubicado en el rubro: Información complementaria - "
                       "Otros ingresos) "),
        QStringLiteral("Indique si tiene rentas Inafectas (dato ubicado en el rubro: Información complementaria - "
                       "Otros ingresos) "),
        QStringLiteral("Señale si ha pagado usted alquiler por algún bien mueble o inmueble durante el "
                       "ejercicio(dato ubicado en el rubro de Información Complementaria)"),
        QStringLiteral("Ingrese la Forma de pago (dato ubicado en el rubro Determinación de la Deuda)"),
    };
    EXPECT_EQ(mens(), esperado);
    // The mark is 1 after a list with findings has been written. The other tests expect 0 after a
    // clean run, a silent run and a run whose list could not be saved.
    EXPECT_EQ(v.consistencia, 1);
    // The identification of a new declaration takes the (empty) declarant and the year.
    EXPECT_EQ(ejercicio, QStringLiteral("2012"));
}

TEST_F(ReglasTest, CleanDeclarationLeavesEmptyListAndSaysSo)
{
    // An old list is left in place so that the empty result further down proves the run replaced
    // it.
    QFile viejo(dir.path() + QStringLiteral("/Mens.txt"));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("linea de una corrida anterior\n");
    viejo.close();

    v.identificacionCompleta();
    v.conceptos[2] = true;
    v.cajas[108] = QStringLiteral("10,000");
    // Balance 146 and payment 168 are equal, so the payment is neither above the balance nor short
    // of it.
    v.cajas[146] = QStringLiteral("500");
    v.cajas[168] = QStringLiteral("500");
    v.combos[kComboProfesion] = QStringLiteral("01     ABOGADO");
    EXPECT_TRUE(valida(ModoValidacion::Informa));
    // Empty here means that the file exists and holds no lines; a missing file would give the
    // marker line from mens.
    EXPECT_TRUE(mens().isEmpty());
    EXPECT_EQ(v.consistencia, 0);
    EXPECT_TRUE(textosMostrados().contains(
        QStringLiteral("La información de la declaración no presenta inconsistencias.")));
}

TEST_F(ReglasTest, ForeignCreditWithZeroBox116GivesTwoFindingsAndNoSeparateZeroFinding)
{
    v.identificacionCompleta();
    v.conceptos[2] = true;
    v.cajas[116] = QStringLiteral("0");
    // The credit of 300 is well under the limit of 5000 set below, so the finding about box 122
    // comes from the zero in box 116 and not from that limit.
    v.cajas[122] = QStringLiteral("300");
    v.cajas[168] = QStringLiteral("0");
    v.limite122 = QStringLiteral("5000");
    EXPECT_FALSE(valida(ModoValidacion::Informa));
    // The second text ends in "Fuente extranjera)" with a small e and no final blank. The rule for
    // a zero box 116 without foreign credit writes "Fuente Extranjera) " instead, so the
    // comparison also tells which of the two rules spoke.
    const QStringList esperado = {
        QStringLiteral("El valor de la casilla 122 no puede ser mayor a  cero  (casilla ubicada en el rubro "
                       "Determinación de la deuda)"),
        QStringLiteral("El valor de la casilla 116 no puede ser cero  (casilla ubicada en el rubro Rentas de "
                       "Trabajo y/o Fuente extranjera)"),
    };
    EXPECT_EQ(mens(), esperado);
}

TEST_F(ReglasTest, ZeroBox116AloneIsOneFindingWhenThereIsNoForeignCredit)
{
    v.identificacionCompleta();
    v.conceptos[2] = true;
    // Same zero as in the test before, but box 122 stays empty, so the finding about the credit
    // must not appear.
    v.cajas[116] = QStringLiteral("0");
    v.cajas[168] = QStringLiteral("0");
    EXPECT_FALSE(valida(ModoValidacion::Informa));
    EXPECT_EQ(mens(), QStringList{QStringLiteral("El valor de la casilla 116 no puede ser cero  (casilla ubicada en "
                                                 "el rubro Rentas de Trabajo y/o Fuente Extranjera) ")});
}

TEST_F(ReglasTest, ForeignCreditLimitIsZeroWhenItCannotBeComputed)
{
    v.identificacionCompleta();
    v.conceptos[2] = true;
    // Box 116 is above zero, which keeps the zero rules quiet, and limite122 is left unset. The
    // credit of 100 is then measured against 0, the figure the expected text prints.
    v.cajas[116] = QStringLiteral("1,000");
    v.cajas[122] = QStringLiteral("100");
    v.cajas[168] = QStringLiteral("0");
    EXPECT_FALSE(valida(ModoValidacion::Informa));
    EXPECT_EQ(mens(), QStringList{QStringLiteral("El valor de la casilla 122 no puede ser mayor a S/. 0") + kA});
}

TEST_F(ReglasTest, DonationsAreCappedAtTenPercent)
{
    v.identificacionCompleta();
    v.conceptos[2] = true;
    v.cajas[108] = QStringLiteral("20,000");
    v.cajas[512] = QStringLiteral("20,000");
    v.cajas[509] = QStringLiteral("20,000");
    v.cajas[168] = QStringLiteral("0");
    v.combos[kComboProfesion] = QStringLiteral("01     ABOGADO");
    // Brackets mark a negative amount, and the rule compares its size. The cap is 10% of box 512
    // plus box 116: 20,000 plus nothing gives 2,000, so 2,500 is over it.
    v.cajas[519] = QStringLiteral("(2,500)");
    EXPECT_FALSE(valida(ModoValidacion::Informa));
    EXPECT_EQ(mens(), QStringList{QStringLiteral(
                          "El valor ingresado en la casilla 519 no puede ser mayor al 10% del valor consignado por "
                          "la suma de las casillas 512 + 116 --> S/. 2,000 (casillas ubicadas en el rubro Rentas "
                          "de Trabajo y/o Fuente Extranjera)")});
    // Exactly the cap is accepted: 2,000 is not greater than 2,000.
    v.cajas[519] = QStringLiteral("(2,000)");
    EXPECT_TRUE(valida(ModoValidacion::Informa));
}

TEST_F(ReglasTest, SilentRunStopsAtFirstFindingAndWritesNothing)
{
    // The old line is the witness: a run that opened the list for writing would have emptied or
    // replaced it.
    QFile viejo(dir.path() + QStringLiteral("/Mens.txt"));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("anterior\n");
    viejo.close();
    // Many findings; the silent run answers False and leaves the old list alone.
    EXPECT_FALSE(valida(ModoValidacion::Silencio));
    EXPECT_EQ(mens(), QStringList{QStringLiteral("anterior")});
    EXPECT_EQ(v.consistencia, 0);
    EXPECT_TRUE(textosMostrados().isEmpty());
}

TEST_F(ReglasTest, SilentRunShowsRefundReminderWithoutFinding)
{
    v.identificacionCompleta();
    v.conceptos[2] = true;
    v.cajas[108] = QStringLiteral("1,000");
    // The negative 1,200 in box 141 is a balance in the declarant's favour. With 2 in box 140 the
    // indicator counts as chosen, so nothing is found and the run answers True, yet the reminder
    // about indicator 1 is still shown, even in silent mode.
    v.cajas[141] = QStringLiteral("(1,200)");
    v.cajas[140] = QStringLiteral("2");
    v.cajas[168] = QStringLiteral("0");
    v.combos[kComboProfesion] = QStringLiteral("01     ABOGADO");
    EXPECT_TRUE(valida(ModoValidacion::Silencio));
    EXPECT_EQ(textosMostrados(),
              QStringList{QStringLiteral("En caso presente el formulario de devolución (5733-5754) debe seleccionar "
                                         "el indicador 1 en la casilla 160, 361 o 140")});
}

TEST_F(ReglasTest, PaymentMethodNoneSkipsChequeRules)
{
    v.identificacionCompleta();
    v.trabajoCompleto();
    // XX stands for no choice. Without a payment method the cheque rules are not reached, so the
    // missing bank and the zero cheque number set below go unreported.
    v.forma = QStringLiteral("XX");
    v.banco = QStringLiteral("XX");
    v.cheque = QStringLiteral("0");
    valida(ModoValidacion::Informa);
    EXPECT_EQ(mens(), QStringList{QStringLiteral("Ingrese la Forma de pago (dato ubicado en el rubro Determinación "
                                                 "de la Deuda)")});

    // Bank and cheque number keep their values; choosing the cheque is what brings their findings
    // out. A blank amount is reported as a cheque for zero.
    v.forma = QStringLiteral("C");
    v.importe = QStringLiteral(" ");
    valida(ModoValidacion::Informa);
    const QString m = QStringLiteral(" (dato ubicado en el rubro Determinación de la Deuda)");
    EXPECT_EQ(mens(), (QStringList{QStringLiteral("Ingrese el banco") + m,
                                   QStringLiteral("No puede girar un cheque con monto cero") + m,
                                   QStringLiteral("El número de cheque no puede ser cero") + m}));
}

TEST_F(ReglasTest, RentalLinesAndLandlordDocuments)
{
    const QString k = QStringLiteral(
        " (casilla ubicada en el rubro Información Complementaria  - Detalle de alquileres pagados.)");
    v.identificacionCompleta();
    v.trabajoCompleto();
    v.opciones[Opcion::Inmueble] = 1;
    // Line 3 started beside an untouched line 2: not examined.
    v.cajas[821] = QStringLiteral("ALGUIEN");
    valida(ModoValidacion::Informa);
    EXPECT_EQ(mens(), QStringList{});

    // Line 1 holding the declarant's own RUC, a zero rent; line 2 with a bad RUC; line 3 without type.
    v.combos[204] = QStringLiteral("06  -  REG. UNICO DE CONTRIBUYENTES");
    v.cajas[208] = ruc;
    v.cajas[212] = QStringLiteral("0");
    v.cajas[819] = QStringLiteral("YO MISMO");
    v.combos[205] = QStringLiteral("06  -  REG. UNICO DE CONTRIBUYENTES");
    // Eleven characters long but refused by the fixture's ValidaRuc, so the finding is about
    // validity and not length.
    v.cajas[209] = QStringLiteral("20000000000");
    v.cajas[213] = QStringLiteral("1,200");
    v.cajas[820] = QStringLiteral("OTRO");
    v.cajas[211] = QStringLiteral("12345678");
    v.cajas[214] = QStringLiteral("100");
    valida(ModoValidacion::Informa);
    EXPECT_EQ(mens(), (QStringList{
                          QStringLiteral("El número de RUC de la casilla 208 no puede ser igual al del declarante") + k,
                          QStringLiteral("El Monto anual del alquiler de la casilla 212 debe ser mayor a cero") + k,
                          QStringLiteral("El número de RUC de la casilla 209 no es válido") + k,
                          QStringLiteral("Ingrese el tipo de documento casilla 206"),
                          QStringLiteral("El número de documento de la casilla 211 no es válido") + k,
                      }));
}

TEST_F(ReglasTest, SpouseBirthDateWarningAndSpouseDocumentFinding)
{
    const QString l = QStringLiteral(
        " (casilla ubicada en el rubro Información Complementaria  - Datos del Representante legal / Cónyuge)");
    v.identificacionCompleta();
    v.trabajoCompleto();
    v.cajas[814] = QStringLiteral("PEREZ");
    v.cajas[890] = QStringLiteral("ANA");
    v.combos[235] = QStringLiteral("01  -  DNI");
    v.cajas[236] = QStringLiteral("12345678");
    v.fecha = QStringLiteral("01/01/2005"); // fewer than 15 years before 15/03/2013
    // A young spouse brings a warning and not a finding, so the run still passes.
    EXPECT_TRUE(valida(ModoValidacion::Silencio));
    EXPECT_TRUE(textosMostrados().contains(QStringLiteral("Verifique la fecha de nacimiento de su cónyuge")));

    // Recorded messages pile up across runs; without this the warning from the first run would
    // make the check below fail.
    mensajes.shown.clear();
    // February has no 31st, so no age can be worked out: the finding about the date takes the
    // place of the warning.
    v.fecha = QStringLiteral("31/02/1990");
    valida(ModoValidacion::Informa);
    EXPECT_FALSE(textosMostrados().contains(QStringLiteral("Verifique la fecha de nacimiento de su cónyuge")));
    EXPECT_EQ(mens(), QStringList{QStringLiteral("La fecha de nacimiento del Cónyuge no es valida") + l});
}

TEST_F(ReglasTest, IdentificationMessageModeStopsAtFirstFinding)
{
    estado.iOperacion = Operacion::Nueva;
    // The combo text starts with the RUC and goes on with the name; further down the declarant is
    // expected to be just the first eleven characters.
    v.cmbRuc = QStringLiteral("10999999999  PEREZ");
    cabeceraExiste = true;
    // One rules object serves the whole test. Its answers change because it asks the services
    // again on each call, and these read the fixture's fields.
    ReglasConsistencia reglas(v, servicios);
    EXPECT_FALSE(reglas.ValIdent(ModoValidacion::Muestra));
    EXPECT_EQ(textosMostrados(), QStringList{QStringLiteral("El formulario que desea ingresar ya existe, elija la "
                                                            "opción Modificar formularios o elija otro RUC")});
    EXPECT_FALSE(reglas.ValIdent2(ModoValidacion::Muestra));

    cabeceraExiste = false;
    mensajes.shown.clear();
    v.conceptos[1] = true;
    // Som set to 1 declares that the personalised file will be used, which makes a completed
    // import a condition for passing.
    v.opciones[Opcion::Som] = 1;
    v.opciones[Opcion::Rectifica] = 0;
    EXPECT_FALSE(reglas.ValIdent(ModoValidacion::Muestra));
    EXPECT_EQ(ruc, QStringLiteral("10999999999"));
    EXPECT_EQ(textosMostrados(), QStringList{QStringLiteral("Si indicó que utilizará la información proporcionada "
                                                            "por TAVRO debe importar el archivo personalizado")});
    // Nothing but the import changes between the refusal above and the acceptance below, so the
    // import alone decides.
    importado = true;
    EXPECT_TRUE(reglas.ValIdent(ModoValidacion::Muestra));
    EXPECT_TRUE(reglas.ValIdent2(ModoValidacion::Muestra));
}

// SaldoaPagar is called without a window or services: it takes the balance and the payment as
// texts and returns the notice, or an empty string when there is nothing to say.
TEST(SaldoaPagar, ComparesAmountToPayWithBalance)
{
    const QString frase = QStringLiteral("por Rentas de Capital (Primera Categoría)");
    const QString exceso = QStringLiteral("El importe a pagar por Rentas de Capital (Primera Categoría) tiene un exceso\n");
    const QString orden = QStringLiteral("La TAVRO le podrá notificar una Orden de Pago por la diferencia de Rentas de "
                                         "Capital (Primera Categoría) en su buzón ZEL\n");
    // A payment of 2,000 against 1,500 is an excess; 1,500 against 2,000 brings the notice about
    // the shortfall. A negative balance counts as nothing owed: with (300), paying 0 is fine
    // though 0 is greater than -300, while paying 100 is an excess. An empty balance behaves like
    // zero, but text that is not a number gives no notice.
    struct Caso {
        const char* deuda;
        const char* pago;
        QString esperado;
    } casos[] = {
        {"1,500", "2,000", exceso},
        {"2,000", "1,500", orden},
        {"2,000", "2,000", QString()},
        {"", "500", exceso},
        {"(300)", "0", QString()},
        {"(300)", "100", exceso},
        {"abc", "100", QString()},
        // Only a balance with no text at all counts as missing; blanks are not numeric either.
        {"  ", "500", QString()},
        {"", "0", QString()},
    };
    // The two box numbers are the same for every case and do not appear in the expected texts.
    for (const auto& c : casos)
        EXPECT_EQ(ReglasConsistencia::SaldoaPagar(QString::fromUtf8(c.deuda), QString::fromUtf8(c.pago), frase,
                                                  QStringLiteral("166"), QStringLiteral("164")),
                  c.esperado)
            << c.deuda << " / " << c.pago;
}

} // namespace

namespace {

// These suffixes look alike but are not interchangeable. For instance, kF has a small c in
// "complementaria", one blank before the dash and a blank at the end, while kG has a capital C,
// two blanks and no final blank. Merging them would break the exact comparisons.
const QString kB = QStringLiteral(" (casilla ubicada en el rubro Información Complementaria  - Alquileres Pagados/Condóminos)");
const QString kF = QStringLiteral(" (casilla ubicada en el rubro Información complementaria - Datos Contri./Rep. Legal/Cónyuge) ");
const QString kG = QStringLiteral(" (casilla ubicada en el rubro Información Complementaria  - Datos Contri./Rep. Legal/Cónyuge)");
const QString kK = QStringLiteral(" (casilla ubicada en el rubro Información Complementaria  - Detalle de alquileres pagados.)");
const QString kL = QStringLiteral(
    " (casilla ubicada en el rubro Información Complementaria  - Datos del Representante legal / Cónyuge)");
const QString kM = QStringLiteral(" (dato ubicado en el rubro Determinación de la Deuda)");

// One change to a declaration that otherwise passes, and the whole list it gives; named by what the change is.
struct CasoRegla {
    // Becomes part of the test name, so it has to be unique within its list and limited to ASCII
    // letters, digits and underscores; that is why the names have no accents.
    const char* nombre;
    // Changes the passing declaration and may set the co-owner count.
    std::function<void(VentanaPrueba&, int&)> cambia;
    // Holds the complete list in order and not just the finding of interest, so a side effect of
    // the change on another rule also makes the case fail. It cannot be empty, because the test
    // expects the run to answer False.
    QStringList lineas;
};

// GoogleTest finds this function by the type of its argument and uses it to print the parameter;
// otherwise a failure would show the raw bytes of the struct.
void PrintTo(const CasoRegla& c, std::ostream* os) { *os << c.nombre; }

std::string NombreCaso(const ::testing::TestParamInfo<CasoRegla>& info) { return info.param.nombre; }

// Fills a first category that passes: income in box 100, a payment of 63 equal to the balance of
// 63, no co-ownership and a personal declaration. The cases call it first and then spoil one part.
void Primera(VentanaPrueba& w)
{
    w.conceptos[1] = true;
    w.cajas[100] = QStringLiteral("1,000");
    w.cajas[164] = QStringLiteral("63");
    w.cajas[166] = QStringLiteral("63");
    w.opciones[Opcion::Condomino] = 0;
    w.opciones[Opcion::Por] = 1;
}

// Fills a second category that passes. The 0 in box 366 matters: a payment of zero counts as
// entered, while an absent one is a finding.
void Segunda(VentanaPrueba& w)
{
    w.conceptos[3] = true;
    w.cajas[350] = QStringLiteral("50,000");
    w.cajas[366] = QStringLiteral("0");
}

// Fills a spouse whose names and birth date pass, so the findings depend on the type and number
// given. The callers tell two bad RUCs apart: twelve characters gives a text with "cónyuge", and
// the eleven-character number that the service refuses gives one with "Cónyuge".
void Conyuge(VentanaPrueba& w, const char* tipo, const char* numero)
{
    w.cajas[814] = QStringLiteral("PEREZ");
    w.cajas[890] = QStringLiteral("ANA");
    w.combos[235] = QString::fromUtf8(tipo);
    w.cajas[236] = QString::fromUtf8(numero);
    w.fecha = QStringLiteral("01/01/1980");
}

// Fills one landlord line completely, with a rent of 1,200, so that a case can vary just the
// document. It counts from zero, and linea must be 0, 1 or 2 because it indexes the four arrays: 0
// is the line called 1 in the messages.
void Alquiler(VentanaPrueba& w, int linea, const char* tipo, const char* numero)
{
    const int combos[] = {204, 205, 206}, docs[] = {208, 209, 211}, montos[] = {212, 213, 214}, nombres[] = {819, 820, 821};
    w.opciones[Opcion::Inmueble] = 1;
    w.combos[combos[linea]] = QString::fromUtf8(tipo);
    w.cajas[docs[linea]] = QString::fromUtf8(numero);
    w.cajas[montos[linea]] = QStringLiteral("1,200");
    w.cajas[nombres[linea]] = QStringLiteral("ARRENDADOR");
}

// Capital income, co-owners, representative, other income and landlords.
std::vector<CasoRegla> CasosReglas()
{
    // These lambdas run long after the function has returned. They use just their parameters and
    // helpers at namespace scope, so [&] captures nothing; a local variable used inside one would
    // be a dangling reference by then. Changes made after Primera or Segunda override what those
    // filled, so the order within a lambda matters. The 0.4 placed in box 385 is expected to be
    // reported as zero.
    return {
        {"PrimeraCategoriaSinCasillas100Ni102", [&](VentanaPrueba& w, int&) { Primera(w); w.cajas.remove(100); }, {QStringLiteral("Ingrese información por lo menos en una de estas casillas 100 o 102 (casillas ubicadas en el "
                                                                                                 "rubro Rentas de Capital - Primera Categoría)")}},
        {"PrimeraCategoriaPagoMayorQueElSaldo", [&](VentanaPrueba& w, int&) { Primera(w); w.cajas[166] = QStringLiteral("64"); }, {QStringLiteral("El Importe a pagar en Rentas de Capital(Primera Categoría) (casilla 166) no puede ser mayor al "
                                                                                                 "saldo de la deuda tributaria(casilla 164) (casillas ubicadas en el rubro Determinación de la "
                                                                                                 "deuda).")}},
        {"PrimeraCategoriaSaldoAFavorSinIndicador", [&](VentanaPrueba& w, int&) { Primera(w); w.cajas[159] = QStringLiteral("(10)"); }, {QStringLiteral("Seleccione Indicador de Utilización de Saldo a Favor de Rentas de Capital casilla 160 (casilla "
                                                                                                     "ubicada en el rubro Determinación de la deuda - Rentas de Capital (Primera Categoría))")}},
        {"PrimeraCategoriaSinRespuestaDeCondominio", [&](VentanaPrueba& w, int&) { Primera(w); w.opciones.remove(Opcion::Condomino); }, {QStringLiteral("Debe indicar si las rentas declaradas de primera categoría, incluyen la obtenida en condominio") + kB}},
        {"PrimeraCategoriaEnCondominioSinCondominos", [&](VentanaPrueba& w, int&) { Primera(w); w.opciones[Opcion::Condomino] = 1; }, {QStringLiteral("Debe indicar los condóminos") + kB}},
        {"PrimeraCategoriaVaciaConCondominos", [&](VentanaPrueba& w, int& c) { Primera(w); w.cajas.remove(100); w.cajas[102] = QStringLiteral(" "); c = 2; }, {QStringLiteral("Ingrese información por lo menos en una de estas casillas 100 o 102 (casillas ubicadas en el "
                                                                                                  "rubro Rentas de Capital - Primera Categoría)"),
                                                                                   QStringLiteral("No debe indicar condóminos ya que no ha ingresado información de primera categoría") + kB}},
        {"PrimeraCategoriaSinPersonalNiConyugal", [&](VentanaPrueba& w, int&) { Primera(w); w.opciones.remove(Opcion::Por); }, {QStringLiteral("Indique si la declaración es personal o sociedad conyugal ")}},
        {"SegundaCategoriaSinRentasNiImporteAPagar", [&](VentanaPrueba& w, int&) { Segunda(w); w.cajas.remove(350); w.cajas.remove(366); }, {QStringLiteral("Ingrese información por lo menos en una de estas casillas 350, 355 o 385 (casillas ubicadas en el "
                                                                                                      "rubro Rentas de Capital- Segunda Categoría)."),
                                                                                       QStringLiteral("Ingrese el importe a pagar de Rentas de Capital segunda categoría  - Casilla 366 (casilla "
                                                                                                      "ubicada en el rubro Determinación de la deuda) ")}},
        {"SegundaCategoriaCasilla385EnCero", [&](VentanaPrueba& w, int&) { Segunda(w); w.cajas[385] = QStringLiteral("0.4"); }, {QStringLiteral("El valor de la casilla 385 no puede ser cero (casilla ubicada en el rubro Rentas de "
                                                                                              "Capital-Segunda Categoría).")}},
        {"SegundaCategoriaGananciasSinRenta", [&](VentanaPrueba& w, int&) { Segunda(w); w.cajas.remove(350); w.cajas[385] = QStringLiteral("5");
                                             // The 5 in box 385 satisfies the rule that asks for
                                             // 350, 355 or 385, so what remains is the separate
                                             // finding that accepts just 350 or 355.
                                             w.cajas[359] = QStringLiteral("(1)"); }, {QStringLiteral("Ingrese información en la casilla 350 o en la casilla 355 (casilla ubicada en el rubro Rentas de "
                                                                                               "Capital - Segunda Categoría)")}},
        {"CondominosSinPrimeraCategoria", [&](VentanaPrueba&, int& c) { c = 1; }, {QStringLiteral("No debe indicar condóminos") + kB}},
        {"RepresentanteSinDatos", [&](VentanaPrueba& w, int&) { w.opciones[Opcion::Elabora] = 2; }, {QStringLiteral("Ingrese el tipo de documento del Representante Legal") + kF, QStringLiteral("Ingrese número de documento del Representante Legal") + kG, QStringLiteral("Ingrese Apellido Paterno o Apellido Materno del Representante Legal") + kG, QStringLiteral("Ingrese Nombres del Representante Legal") + kG}},
        {"RepresentanteConRucNoValido", [&](VentanaPrueba& w, int&) { w.opciones[Opcion::Elabora] = 2; w.combos[301] = QStringLiteral("06  -  RUC");
                                                  // This number is refused by the fixture's ValidaRuc.
                                                  // Surname and given name are filled so that the RUC
                                                  // is the sole finding.
                                                  w.cajas[302] = QStringLiteral("20000000000"); w.cajas[811] = QStringLiteral("A");
                                                  w.cajas[813] = QStringLiteral("B"); }, {QStringLiteral("El número de RUC del Representante Legal no es válido") + kF}},
        {"RepresentanteConElRucDelDeclarante", [&](VentanaPrueba& w, int&) { w.opciones[Opcion::Elabora] = 2; w.combos[301] = QStringLiteral("06  -  RUC");
                                             // The declarant's own number is a valid RUC, so the
                                             // equality is what gets reported. The surname goes in
                                             // box 812 here and in 811 in the case above; neither
                                             // brings a surname finding, so one of the two is
                                             // enough.
                                             w.cajas[302] = QStringLiteral("10123456789"); w.cajas[812] = QStringLiteral("A");
                                             w.cajas[813] = QStringLiteral("B"); }, {QStringLiteral("El número de documento del representante legal no puede ser igual al del declarante") + kF}},
        {"ExoneradasEInafectasSinSusCasillas", [&](VentanaPrueba& w, int&) { w.opciones[Opcion::Exonera] = 1; w.opciones[Opcion::Inafecta] = 1; }, {QStringLiteral("Debe ingresar la casilla 200 (casilla ubicada en el rubro: Información complementaria - Otros ingresos) "), QStringLiteral("Debe ingresar la casilla 201 (casilla ubicada en el rubro: Información complementaria - Otros ingresos) ")}},
        {"AlquileresLineas1y3ConElMismoDocumento", [&](VentanaPrueba& w, int&) {
             w.opciones[Opcion::Inmueble] = 1;
             for (int c : {204, 205, 206})
                 w.combos[c] = QStringLiteral("01  -  DNI");
             w.cajas[208] = QStringLiteral("11111111"); w.cajas[209] = QStringLiteral("22222222");
             w.cajas[211] = QStringLiteral("11111111");
             for (int n : {212, 213, 214}) w.cajas[n] = QStringLiteral("100");
             for (int n : {819, 820, 821}) w.cajas[n] = QStringLiteral("X"); }, {QStringLiteral("Los números de documento de la casilla 208 y la casilla 211 no pueden ser iguales") + kK}},
        {"AlquilerDeInmuebleSinDetalle", [&](VentanaPrueba& w, int&) { w.opciones[Opcion::Inmueble] = 1; }, {QStringLiteral("Ingrese detalle de Alquileres de Bienes Inmuebles ") + kK}},
    };
}

// Further rules; the blanks inside the texts (before "no es válido", before the suffixes) differ from rule to
// rule and are checked whole.
std::vector<CasoRegla> MasCasosReglas()
{
    return {
        {"PrimeraCategoriaSinImporteAPagar", [](VentanaPrueba& w, int&) {
             // The same values as in Primera but without box 166: a missing payment is reported as
             // missing and not compared with the balance of 63.
             w.conceptos[1] = true; w.cajas[100] = QStringLiteral("1,000"); w.cajas[164] = QStringLiteral("63");
             w.opciones[Opcion::Condomino] = 0; w.opciones[Opcion::Por] = 1; }, {QStringLiteral("Ingrese el importe a pagar de Rentas de Capital  - Casilla 166") + kA}},
        {"SegundaCategoriaPagoMayorQueElSaldoYSaldoAFavorSinIndicador", [](VentanaPrueba& w, int&) {
             // Balance 365 is negative, so nothing is owed and a payment of 50 is already too
             // much. The negative amount in 360 separately calls for the indicator in box 361,
             // which is left empty.
             w.conceptos[3] = true; w.cajas[350] = QStringLiteral("50,000"); w.cajas[365] = QStringLiteral("(100)");
             w.cajas[366] = QStringLiteral("50"); w.cajas[360] = QStringLiteral("(200)"); }, {QStringLiteral("El Importe a pagar en Rentas de Capital(Segunda Categoría) (casilla 366) no puede ser mayor "
                                                                                                                        "al saldo de la deuda tributaria(casilla 365) (casillas ubicadas en el rubro Determinación de "
                                                                                                                        "la deuda)."),
                                                                                                         QStringLiteral("Seleccione Indicador de Utilización de Saldo a Favor de Rentas de Capital (Segunda Categoría) "
                                                                                                                        "casilla 361 (casilla ubicada en el rubro Determinación de la deuda - Rentas de "
                                                                                                                        "Capital(Segunda Categoría)")}},
        {"TrabajoSinOcupacion", [](VentanaPrueba& w, int&) { w.combos.remove(kComboProfesion); }, {QStringLiteral("Ingrese la ocupación del declarante (dato ubicado en el rubro Identificación)")}},
        {"TrabajoSinRentasNiImporteAPagar", [](VentanaPrueba& w, int&) {
             // Box 127 keeps an amount while 107 and 108 are both empty. Two income findings are
             // expected: one asks for 107 or 108, and the other would also accept 116.
             w.cajas.remove(108); w.cajas.remove(168); w.cajas[127] = QStringLiteral("(5)"); }, {QStringLiteral("Ingrese información en las casillas 107 o 108 (casillas ubicadas en el rubro Rentas de "
                                                                                            "Trabajo y/o Fuente Extranjera)"),
                                                                             QStringLiteral("Ingrese información por lo menos en una de estas casillas 107, 108 o 116 (casillas ubicadas "
                                                                                            "en el rubro Rentas de Trabajo y/o Fuente extranjera)"),
                                                                             QStringLiteral("Ingrese el importe a pagar de Rentas de Trabajo y/o Fuente Extranjera - Casilla 168") + kA}},
        {"TrabajoTopesEIndicadores", [](VentanaPrueba& w, int&) {
             // Five independent rules fail together, so the case fixes their order as well. The
             // first is the payment of 200 over a balance of 100.
             w.cajas[146] = QStringLiteral("100"); w.cajas[168] = QStringLiteral("200");
             // The credit of 50 is within its limit of 1000, but box 116 is empty. An empty 116
             // asks for a value, whereas a 0 there gives the two findings tested further up.
             w.cajas[122] = QStringLiteral("(50)"); w.limite122 = QStringLiteral("1000");
             w.cajas[141] = QStringLiteral("(10)"); w.cajas[128] = QStringLiteral("(3)");
             // The cap is box 509, which this case leaves as the common filling set it. The
             // expected text prints it as 10000, without a thousands separator, unlike the 2,000
             // in the donations finding.
             w.cajas[522] = QStringLiteral("(20,000)"); }, {QStringLiteral("El Importe a pagar en Rentas de Trabajo y/o Fuente extranjera (casilla 168) no puede ser "
                                                                                     "mayor al saldo de la deuda tributaria(casilla 146) (casillas ubicadas en el rubro "
                                                                                     "Determinación de la deuda)."),
                                                                      QStringLiteral("Si ha ingresado crédito por fuente extranjera debe ingresar un valor en la casilla 116 "
                                                                                     "(casilla ubicada en el rubro Rentas de Trabajo y/o Fuente extranjera) "),
                                                                      QStringLiteral("Seleccione Indicador de Utilización de Saldo a Favor de Rentas de Trabajo y/o Fuente "
                                                                                     "extranjera casilla 140 (casilla ubicada en el rubro Determinación de la deuda - Rentas de "
                                                                                     "Trabajo y/o Fuente extranjera)"),
                                                                      QStringLiteral("Ingrese información en la casilla 111(casilla ubicada en el rubro Rentas de Trabajo y/o "
                                                                                     "Fuente extranjera)"),
                                                                      QStringLiteral("El valor ingresado en la casilla 522(ITF) no puede ser mayor a la Renta Neta de Cuarta "
                                                                                     "Categoría (casilla 509)  --> 10000 (casilla ubicada en el rubro Rentas de Trabajo y/o "
                                                                                     "Fuente Extranjera) ")}},
        {"ComplementariaSinRespuestas", [](VentanaPrueba& w, int&) {
             // Removing the key means the question was not answered, which is different from an
             // answer of 0. The texts are the same ones an empty new declaration gets.
             for (Opcion o : {Opcion::Elabora, Opcion::Exonera, Opcion::Inafecta, Opcion::Inmueble})
                 w.opciones.remove(o); }, {QStringLiteral("Indique datos del declarante") + kF, QStringLiteral("Indique si tiene rentas exoneradas (dato ubicado en el rubro: Información complementaria - "
                                                                                                                                             "Otros ingresos) "),
                                                                         QStringLiteral("Indique si tiene rentas Inafectas (dato ubicado en el rubro: Información complementaria - "
                                                                                        "Otros ingresos) "),
                                                                         QStringLiteral("Señale si ha pagado usted alquiler por algún bien mueble o inmueble durante el "
                                                                                        "ejercicio(dato ubicado en el rubro de Información Complementaria)")}},
        {"RepresentanteConDocumentoNoValido", [](VentanaPrueba& w, int&) {
             w.opciones[Opcion::Elabora] = 2; w.combos[301] = QStringLiteral("01  -  DNI");
             // Twelve characters, one more than the fixture's document check accepts.
             w.cajas[302] = QStringLiteral("123456789012"); w.cajas[811] = QStringLiteral("A");
             w.cajas[813] = QStringLiteral("B"); }, {QStringLiteral("El número de documento del Representante Legal no es válido") + kF}},
        {"AlquileresLineas1y2IgualesYLinea3DelDeclarante", [&](VentanaPrueba& w, int&) {
             Alquiler(w, 0, "06  -  RUC", "20111111111"); Alquiler(w, 1, "06  -  RUC", "20111111111");
             Alquiler(w, 2, "06  -  RUC", "10123456789"); }, {QStringLiteral("Los números de documento de la casilla 208 y la casilla 209 no pueden ser iguales") + kK, QStringLiteral("El número de RUC de la casilla 211 no puede ser igual al del declarante") + kK}},
        {"AlquileresLineas2y3IgualesYDelDeclarante", [&](VentanaPrueba& w, int&) {
             Alquiler(w, 0, "06  -  RUC", "20111111111"); Alquiler(w, 1, "06  -  RUC", "10123456789");
             Alquiler(w, 2, "06  -  RUC", "10123456789"); }, {QStringLiteral("Los números de documento de la casilla 209 y la casilla 211 no pueden ser iguales") + kK, QStringLiteral("El número de RUC de la casilla 209 no puede ser igual al del declarante") + kK, QStringLiteral("El número de RUC de la casilla 211 no puede ser igual al del declarante") + kK}},
        {"ConyugeSinDatos", [](VentanaPrueba& w, int&) { w.opciones[Opcion::Por] = 2; }, {QStringLiteral("Ingrese Apellido Paterno o el Apellido Materno del Cónyuge") + kL, QStringLiteral("Ingrese Nombres del cónyuge") + kL, QStringLiteral("Ingrese el tipo de documento del cónyuge") + kL, QStringLiteral("Ingrese número de documento del cónyuge") + kL, QStringLiteral("La fecha de nacimiento del Cónyuge no es valida") + kL}},
        {"ConyugeConElRucDelDeclarante", [&](VentanaPrueba& w, int&) { Conyuge(w, "06  -  RUC", "10123456789"); }, {QStringLiteral("El número de RUC del cónyuge no puede ser igual al del declarante") + kL}},
        {"ConyugeConRucMalFormado", [&](VentanaPrueba& w, int&) { Conyuge(w, "06  -  RUC", "123456789012"); }, {QStringLiteral("El número de RUC del cónyuge no es válido") + kL}},
        {"ConyugeConDocumentoNoValido", [&](VentanaPrueba& w, int&) { Conyuge(w, "01  -  DNI", "123456789012"); }, {QStringLiteral("El número de documento del cónyuge no es válido") + kL}},
        {"ConyugeConRucNoValido", [&](VentanaPrueba& w, int&) { Conyuge(w, "06  -  RUC", "20000000000"); }, {QStringLiteral("El número de RUC del Cónyuge no es válido") + kL}},
        {"AlquilerLinea1SinNombreTipoNiDocumento", [](VentanaPrueba& w, int&) { w.opciones[Opcion::Inmueble] = 1; w.cajas[212] = QStringLiteral("100"); }, {QStringLiteral("Ingrese el nombre o razón social en detalle de alquileres") + kK, QStringLiteral("Ingrese el tipo de documento casilla 204") + kK, QStringLiteral("Ingrese el número de documento casilla 208") + kK}},
        {"AlquilerLinea1ConRucNoValido", [&](VentanaPrueba& w, int&) { Alquiler(w, 0, "06  -  RUC", "20000000000"); }, {QStringLiteral("El número de RUC de la casilla 208  no es válido") + kK}},
        {"AlquilerLinea1ConDocumentoCero", [&](VentanaPrueba& w, int&) { Alquiler(w, 0, "01  -  DNI", "00000000"); }, {QStringLiteral("El número de documento de la casilla 208  no es válido") + kK}},
        {"AlquilerLineas2y3Incompletas", [](VentanaPrueba& w, int&) {
             w.opciones[Opcion::Inmueble] = 1; w.cajas[820] = QStringLiteral("X"); w.cajas[821] = QStringLiteral("Y"); }, {QStringLiteral("Ingrese el tipo de documento casilla 205") + kK, QStringLiteral("Ingrese el número de documento casilla 209") + kK, QStringLiteral("Ingrese el monto anual del alquiler casilla 213") + kK, QStringLiteral("Ingrese el tipo de documento casilla 206"), QStringLiteral("Ingrese el número de documento casilla 211") + kK, QStringLiteral("Ingrese el monto anual del alquiler casilla 214") + kK}},
        {"AlquilerLineas2y3ConRucNoValido", [&](VentanaPrueba& w, int&) {
             Alquiler(w, 1, "06  -  RUC", "20000000000"); Alquiler(w, 2, "06  -  RUC", "2000000000"); }, {QStringLiteral("El número de RUC de la casilla 209 no es válido") + kK, QStringLiteral("El número de RUC de la casilla 211  no es válido") + kK}},
        {"AlquilerLineas2y3ConDocumentoYMontoEnCero", [&](VentanaPrueba& w, int&) {
             // Alquiler puts 1,200 in box 213, so the zero has to be written after the call. The
             // numbers 0 and 00000000 are different texts and are not reported as equal, but each
             // counts as a zero document.
             Alquiler(w, 1, "01  -  DNI", "0"); w.cajas[213] = QStringLiteral("0");
             Alquiler(w, 2, "01  -  DNI", "00000000"); }, {QStringLiteral("El número de documento de la casilla 209 no es válido") + kK, QStringLiteral("El Monto anual del alquiler de la casilla 213 debe ser mayor a cero") + kK, QStringLiteral("El número de documento de la casilla 211 no es válido") + kK}},
        {"ChequeSinBancoNiNumero", [](VentanaPrueba& w, int&) {
             // XX with blanks around it still means no bank. A blank cheque number asks for the
             // number, while a 0 has its own text in PaymentMethodNoneSkipsChequeRules. The amount
             // of 1,000 keeps the zero-amount finding away.
             w.forma = QStringLiteral("C"); w.banco = QStringLiteral(" XX "); w.cheque = QStringLiteral("  ");
             w.importe = QStringLiteral("1,000"); }, {QStringLiteral("Ingrese el banco") + kM, QStringLiteral("Ingrese el Número del cheque") + kM}},
    };
}

// Takes the services and the folder from ReglasTest and adds the case as a parameter, so one test
// body serves both lists.
class ReglaEncuentraSuCaso : public ReglasTest, public ::testing::WithParamInterface<CasoRegla> {};

TEST_P(ReglaEncuentraSuCaso, ListaSusHallazgosYLaCorridaSilenciosaNoPasa)
{
    const CasoRegla& c = GetParam();
    VentanaPrueba w;
    w.identificacionCompleta();
    w.trabajoCompleto();
    condominos = 0;
    // The common filling must come first, because a case works by removing or replacing parts of
    // it. The count passed by reference is the fixture's own field, which NumSuministros reads
    // when the rules ask for the co-owners.
    c.cambia(w, condominos);
    ReglasConsistencia reglas(w, servicios);
    EXPECT_FALSE(reglas.ValidaTodo(ModoValidacion::Informa));
    EXPECT_EQ(mens(), c.lineas);
    // The findings kept in memory must match the lines written to the file.
    EXPECT_EQ(reglas.Hallazgos(), c.lineas);
    // A fresh object is used so that the findings gathered above cannot influence the silent
    // answer, which must also be False.
    ReglasConsistencia silenciosa(w, servicios);
    EXPECT_FALSE(silenciosa.ValidaTodo(ModoValidacion::Silencio));
}

// The first argument is a prefix that keeps the two lists apart in the test names; a new case
// added to either vector is picked up without further registration.
INSTANTIATE_TEST_SUITE_P(Reglas, ReglaEncuentraSuCaso, ::testing::ValuesIn(CasosReglas()), NombreCaso);
INSTANTIATE_TEST_SUITE_P(MasReglas, ReglaEncuentraSuCaso, ::testing::ValuesIn(MasCasosReglas()), NombreCaso);

} // namespace

namespace {

TEST_F(ReglasTest, MessageBoxesCarryTheCaptionAndTheirIcons)
{
    v.identificacionCompleta();
    v.conceptos[1] = true;
    v.cajas[100] = QStringLiteral("1,000");
    // The payment is 500 below the balance. That is allowed, so the run passes, but it brings the
    // notice about a payment order.
    v.cajas[164] = QStringLiteral("2,000");
    v.cajas[166] = QStringLiteral("1,500");
    v.opciones[Opcion::Condomino] = 0;
    v.opciones[Opcion::Por] = 1;
    EXPECT_TRUE(valida(ModoValidacion::Informa));
    // The size is asserted because the lines below index the list. The notice about the amount
    // comes first, with the information icon, and a second box with the exclamation icon follows
    // it.
    ASSERT_EQ(mensajes.shown.size(), 2);
    EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("La TAVRO le podrá notificar una Orden de Pago por la diferencia "
                                                     "de Rentas de Capital (Primera Categoría) en su buzón ZEL\n"));
    EXPECT_EQ(mensajes.shown[0].icon, rt::MsgIcon::Information);
    EXPECT_EQ(mensajes.shown[1].icon, rt::MsgIcon::Exclamation);
    for (const auto& m : mensajes.shown) {
        EXPECT_EQ(m.title, TituloVentanaDeclaracion());
        EXPECT_EQ(m.buttons, rt::MsgButtons::Ok);
    }

    // The silent run gives no notice of the amount to pay.
    mensajes.shown.clear();
    EXPECT_TRUE(valida(ModoValidacion::Silencio));
    EXPECT_TRUE(mensajes.shown.isEmpty());

    // The identification in message mode: error icon, caption, first tab shown.
    v.opciones.remove(Opcion::Rectifica);
    ReglasConsistencia reglas(v, servicios);
    EXPECT_FALSE(reglas.ValIdent(ModoValidacion::Muestra));
    ASSERT_EQ(mensajes.shown.size(), 1);
    // In a message box the text stands without the place suffix that the same finding carries in
    // the list, "(dato ubicado en el rubro Identificación)".
    EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("Indique si es rectificatoria"));
    EXPECT_EQ(mensajes.shown[0].icon, rt::MsgIcon::Critical);
    EXPECT_EQ(mensajes.shown[0].title, TituloVentanaDeclaracion());
    EXPECT_EQ(v.primeraPestana, 1);
}

TEST_F(ReglasTest, ListThatCannotBeWrittenIsNotShown)
{
    // A folder holds the list's name: the list written beside it cannot be put in its place.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Mens.txt")));
    // The window is left unfilled, so there are findings to write and the False below would be
    // expected even with a writable list. What sets this case apart is the mark, the stored error
    // and the last message.
    ReglasConsistencia reglas(v, servicios);
    EXPECT_FALSE(reglas.ValidaTodo(ModoValidacion::Informa));
    // The mark stays at 0 although there are findings, because there is no new list to show.
    EXPECT_EQ(v.consistencia, 0);
    EXPECT_FALSE(reglas.ErrorArchivo().isEmpty());
    ASSERT_FALSE(mensajes.shown.isEmpty());
    // Just the start of the message is compared; the wording that follows is left open.
    EXPECT_TRUE(mensajes.shown.last().text.startsWith(QStringLiteral("No se pudo escribir la lista de inconsistencias ")));
    EXPECT_EQ(mensajes.shown.last().icon, rt::MsgIcon::Critical);
}

} // namespace
