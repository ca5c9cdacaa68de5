/*
 * Runs print jobs against a seeded test database and checks the spool text they give, the messages
 * they show and the rows they register. A test stores boxes and listing rows, then either takes
 * the spool bytes through Spool or runs the whole job through EjecutaImpresion, which also writes
 * a file and adds a SPOOL row. Layout is checked against golden files or by looking for exact
 * command lines; failed jobs are checked for one message box, no file and no new row. The fixture
 * holds the shared state (entorno, declaracion, mensajes, uit), so rows, options and the user type
 * have to be set before the job or query that reads them.
 */
#include "BaseImpresion.h"

#include "platform/db/FailureHook.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Compares with a golden file line by line; KV744_ESCRIBE_GOLDEN=1 writes it instead.
void ComparaGolden(const QByteArray& datos, const QString& nombre)
{
    // GOLDEN_DIR is joined to "/" at compile time, so the build has to define it as a string
    // literal.
    const QString ruta = QStringLiteral(GOLDEN_DIR "/") + nombre;
    // Being set is enough, even with an empty value. In this mode nothing is compared, so such a
    // run says nothing about the layout.
    if (qEnvironmentVariableIsSet("KV744_ESCRIBE_GOLDEN")) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
        return;
    }
    QFile f(ruta);
    // ASSERT_* returns from this helper only: after a mismatch the calling test still goes on to
    // its own checks.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    const QStringList esperado = BaseImpresion::Lineas(f.readAll());
    const QStringList obtenido = BaseImpresion::Lineas(datos);
    // The common lines are compared before the counts, so an inserted or lost line is reported
    // where the two texts first part and not just as a different length.
    for (int i = 0; i < std::min(esperado.size(), obtenido.size()); ++i)
        ASSERT_EQ(obtenido[i].toStdString(), esperado[i].toStdString()) << nombre.toStdString() << " line " << i + 1;
    ASSERT_EQ(obtenido.size(), esperado.size()) << nombre.toStdString();
}

// Numbers in anexos are used directly as indexes into the annex flags, so they have to lie within
// that array. Their order is lost here: {8, 1} and {1, 8} give the same options.
OpcionesImpresion Opciones(OpcionImpresion opcion, std::initializer_list<int> anexos = {})
{
    OpcionesImpresion o;
    o.opcion = opcion;
    for (int a : anexos)
        o.anexos[size_t(a)] = true;
    return o;
}

// The sheet of each text command, in file order, and the titles of the listings (size 13-14, bold).
QStringList Titulos(const QByteArray& datos)
{
    QStringList t;
    // The bytes are read back with the spool reader, so this depends on the text parsing. Sheets
    // count from 0: a title on the fourth sheet gives "3:title".
    for (const ComandoSpool& c : LeeSpool(datos).comandos)
        if (c.tipo == ComandoSpool::Tipo::Texto && c.negrita && (c.tamano == 14 || c.tamano == 13))
            t << QStringLiteral("%1:%2").arg(c.hoja).arg(c.texto);
    return t;
}

int Cuenta(const QStringList& lineas, const QString& prefijo)
{
    // Matching by prefix lets a caller leave out the end of a command, for instance the sheet
    // number, and count the same text over all sheets.
    return int(std::count_if(lineas.begin(), lineas.end(), [&](const QString& l) { return l.startsWith(prefijo); }));
}

} // namespace

// GoogleTest builds a new fixture object for each test, so changes to its members do not carry
// over to the next one.
class ImpRepTest : public BaseImpresion {
protected:
    // Stores one payment whose values all derive from n, so a printed row can be traced to its
    // number. For n = 1: period 201202, order 1001, amounts 10.50 + 1.25 = 11.75 and mto_gravado
    // 100. The period is n % 12 + 1, so n = 42 gives 07 and n = 43 gives 08.
    void Pago(const QString& casilla, int n)
    {
        Ejecuta(QStringLiteral("INSERT INTO F0731PAGOS (tip_doc_d, doc_id_d, periodo, formulario, casilla, per_tri, num_for, "
                               "num_ord, fec_pago, mto_trib, mto_int, mto_tot_pag, mto_gravado, ind_importa) "
                               "VALUES (6, ?, '2012', '0744', ?, ?, '1662', ?, '2012-04-16', ?, ?, ?, ?, '0')"),
                {kRuc, casilla, QStringLiteral("2012%1").arg(n % 12 + 1, 2, 10, QLatin1Char('0')), QString::number(1000 + n),
                 QStringLiteral("%1.50").arg(n * 10), QStringLiteral("1.25"), QStringLiteral("%1.75").arg(n * 10 + 1),
                 QString::number(n * 100)});
    }
};

TEST_F(ImpRepTest, FullDeclarationWritesThreePagesAsTheGoldenFile)
{
    DeclaracionCompleta();
    // The sheet count comes back through the pointer, apart from the text itself.
    int hojas = 0;
    const QByteArray datos = Spool(Opciones(OpcionImpresion::Declaracion), &hojas);
    EXPECT_EQ(hojas, 3);
    ComparaGolden(datos, QStringLiteral("declaracion.PRN"));
    // A pPos line holds the horizontal position, the vertical position, the text, the bold flag,
    // the size and the sheet counted from 0. Blanks inside the text are padding and part of the
    // match.
    const QStringList l = Lineas(datos);
    // Amount rule, bank, profession, marks and answers as they stand in the file.
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|9275|2880|     10,472,900|False|8|0|")));
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|6600|12060|     B. ANDINO|False|8|1|")));
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|4825|12060|              2|False|8|1|")));
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|7050|13680|      CONTADOR|False|8|1|")));
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|7000|13950|Primera Cat. Segunda Cat. De Trabajo |False|8|1|")));
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|6600|11520| X|False|8|1|")));
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|4375|11520||False|8|1|")));
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|9275|11790|00012345|False|8|1|")));
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|9275|3960|1-DNI|False|8|2|")));
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|250|12600|VEGA RAMOS LUIS|False|8|2|")));
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|9030|1440|12345678|False|8|0|")));
    EXPECT_FALSE(datos.contains("|9|False")); // box 790 never printed
    // The box-507 label carries 24 tax units.
    EXPECT_TRUE(datos.contains("Máximo S/. 87,600)"));
}

TEST_F(ImpRepTest, DeclarationWithoutBoxesPrintsFramesLabelsAndBlankAmounts)
{
    // Three zeros tick no income type, which is why the income type cell expected below is empty.
    Casilla(171, QStringLiteral("000")); // the one box page 2 cannot do without
    int hojas = 0;
    const QStringList l = Lineas(Spool(Opciones(OpcionImpresion::Declaracion), &hojas));
    EXPECT_EQ(hojas, 3);
    // An amount cell is 15 characters wide, so a box that is not stored prints 15 blanks and not a
    // zero.
    const QString blancos(15, QLatin1Char(' '));
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|9275|2880|%1|False|8|0|").arg(blancos)));
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|9275|3960|-|False|8|2|")));   // document type: a lone "-"
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|10000|9630|NO|False|8|2|"))); // box 559
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|10000|9900||False|8|2|")));   // box 027
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|7000|13950||False|8|1|")));
    // The break command stands between sheets, not before the first one: three sheets give two
    // breaks.
    EXPECT_EQ(Cuenta(l, QStringLiteral("pNuevaHoja")), 2);
    EXPECT_EQ(l.first(), EtiquetaSpool::Fuente);
    // The total stands on the second line, ahead of the content of the sheets it counts.
    EXPECT_EQ(l[1], EtiquetaSpool::NumeroHojas(3));
}

TEST_F(ImpRepTest, AmountCellFollowsTheSignOfItsOwnBox)
{
    // Positive amounts are right-justified to 15 characters. A negative one loses its minus and
    // gains parentheses, with its last digit still in column 15 and the closing parenthesis in
    // column 16, so digits line up between rows. Longer numbers are not cut: 123456789012345 takes
    // 19 characters. Text that is no number is printed as stored, and leading zeros go, as in "02"
    // giving 2.
    const struct {
        const char* guardado;
        const char* impreso;
    } casos[] = {
        {"1234", "          1,234"},
        {"-1234", "         (1,234)"},
        {"0", "              0"},
        {"", "               "},
        {"-1500", "         (1,500)"},
        {"123456789012345", "123,456,789,012,345"},
        {"abc", "            abc"},
        {"02", "              2"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ImporteCasilla(QString::fromUtf8(c.guardado)), QString::fromUtf8(c.impreso)) << c.guardado;
}

TEST_F(ImpRepTest, MissingTaxUnitFailsTheJobWithTheMessageAndRegistersNothing)
{
    // Box 171 gets a valid value below, so the missing tax unit is the one cause left for the
    // failure.
    uit.reset();
    Casilla(171, QStringLiteral("010"));
    const ResultadoImpresion r = EjecutaImpresion(entorno, declaracion, Opciones(OpcionImpresion::Declaracion));
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Impresión"));
    EXPECT_TRUE(mensajes.shown[0].text.startsWith(QStringLiteral("Error Técnico : ( 3021) ")));
    // The message names the parameter table and the year, which tells the user what has to be
    // loaded.
    EXPECT_TRUE(mensajes.shown[0].text.endsWith(QStringLiteral("(PARAM 404, ejercicio 2012)"))) << mensajes.shown[0].text.toStdString();
    EXPECT_EQ(mensajes.shown[0].icon, rt::MsgIcon::Critical);
    EXPECT_EQ(Registrados(), 0);
    // Hidden and system entries are listed too, so a temporary file left behind would also fail
    // the check.
    EXPECT_TRUE(QDir(entorno.sRutaRpt).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
}

// The job's one read that cannot begin fails the job as a failed read does: the error in the
// "Impresión" box and nothing registered, never a report read outside one snapshot.
TEST_F(ImpRepTest, AReadThatCannotBeginFailsTheJob)
{
    Casilla(171, QStringLiteral("010"));
    // The count of messages is checked below, so anything shown during set-up must not be in it.
    mensajes.shown.clear();
    db::failure::failAt(1); // the job's first statement is the BEGIN of its read
    const ResultadoImpresion r = EjecutaImpresion(entorno, declaracion, Opciones(OpcionImpresion::Declaracion));
    // The hook's state is saved and the hook reset before any assertion. An ASSERT that returned
    // first would leave it armed for the statements of later tests.
    const bool disparo = db::failure::fired();
    db::failure::reset();
    // Without this check the test could fail the job for some other reason and still look right.
    ASSERT_TRUE(disparo);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Impresión"));
    EXPECT_TRUE(mensajes.shown[0].text.contains(QStringLiteral("3043"))) << mensajes.shown[0].text.toStdString();
    EXPECT_EQ(Registrados(), 0);
    // A BEGIN that failed must not leave the connection marked as being in a transaction.
    EXPECT_FALSE(entorno.db->inTransaction());
}

TEST_F(ImpRepTest, IncomeTypesOfBox171ReadAsNumbersAndAnyOtherValueFailsTheJob)
{
    // The digits stand for Primera, De Trabajo and Segunda in that order, while the text prints
    // Segunda before De Trabajo. So "101" gives "Primera Cat. Segunda Cat. ", and "2901" ticks
    // Primera (2) and De Trabajo (9), leaves out Segunda (0) and ignores the final 1. With fewer
    // than three characters, as in "11", a flag is missing and the job fails.
    const struct {
        const char* guardado;
        const char* texto; // nullptr: the job fails
    } casos[] = {
        {"101", "Primera Cat. Segunda Cat. "},
        {"010", "De Trabajo "},
        {"000", ""},
        {"2901", "Primera Cat. De Trabajo "}, // any digit but 0 ticks; past the third nothing counts
        {"1X0", nullptr},
        {"1 1", nullptr},
        {"1.1", nullptr},
        {"11", nullptr},
        {"", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardado);
        // The box of the previous case has to go first, so that the job reads one value of box
        // 171.
        Ejecuta(QStringLiteral("DELETE FROM DET"));
        // For the empty text no row is stored at all, so this case covers an absent box and not a
        // blank one.
        if (*c.guardado)
            Casilla(171, QString::fromUtf8(c.guardado));
        mensajes.shown.clear();
        // Successful cases leave their SPOOL rows behind, so the checks compare with the count
        // before the job and not with a fixed number.
        const int antes = Registrados();
        const ResultadoImpresion r = EjecutaImpresion(entorno, declaracion, Opciones(OpcionImpresion::Declaracion));
        if (c.texto) {
            EXPECT_TRUE(r.ok);
            EXPECT_TRUE(mensajes.shown.isEmpty());
            QFile f(r.ruta);
            // A file that does not open gives an empty list, so the check below fails instead of
            // reading nothing unnoticed.
            const QStringList l = f.open(QIODevice::ReadOnly) ? Lineas(f.readAll()) : QStringList();
            EXPECT_TRUE(l.contains(QStringLiteral("pPos|7000|13950|%1|False|8|1|").arg(QString::fromUtf8(c.texto))));
            EXPECT_EQ(Registrados(), antes + 1);
            continue;
        }
        // A flag that converts to neither true nor false: the technical error, and no file is registered (the
        // report is made whole before its file is).
        EXPECT_FALSE(r.ok);
        ASSERT_EQ(mensajes.shown.size(), 1);
        EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Impresión"));
        EXPECT_TRUE(mensajes.shown[0].text.startsWith(QStringLiteral("Error Técnico : ( 13) No coinciden los tipos")))
            << mensajes.shown[0].text.toStdString();
        EXPECT_TRUE(r.archivo.isEmpty());
        EXPECT_EQ(Registrados(), antes);
    }
}

TEST_F(ImpRepTest, AnnexesFollowTheBoxOrderNotTheOrderOfTicking)
{
    Casilla(171, QStringLiteral("010"));
    int hojas = 0;
    // Annex 8 is named before annex 1 on purpose. The declaration takes sheets 0 to 2, annex 1
    // gives five listings on sheets 3 to 7 and the dividends of annex 8 come last on sheet 8, nine
    // sheets in all.
    const QByteArray datos = Spool(Opciones(OpcionImpresion::DeclaracionYAnexo, {8, 1}), &hojas);
    EXPECT_EQ(Titulos(datos),
              QStringList({"3:Cuarta Categoría - Casilla 107", "4:Cuarta Categoría - Casilla 108",
                           "5:Quinta Categoría - Casilla 111", "6:Renta Imponible - Casilla 522",
                           "7:Renta Imponible - Casilla 519", "8:DIVIDENDOS PERCIBIDOS"}));
    EXPECT_EQ(hojas, 9);

    // An annex printed alone starts at sheet 0, and a single sheet needs no break. The last check
    // looks for a declaration heading, which must not come along with the annex.
    const QByteArray anexo = Spool(Opciones(OpcionImpresion::Anexo, {2}), &hojas);
    EXPECT_EQ(hojas, 1);
    EXPECT_EQ(Titulos(anexo), QStringList({"0:Determinación de la deuda - Casilla 133"}));
    EXPECT_FALSE(anexo.contains("pNuevaHoja"));
    EXPECT_FALSE(anexo.contains("1.- DETERMINACI"));
}

TEST_F(ImpRepTest, AnnexPageOfBoxes200And201AsTheGoldenFile)
{
    // Two boxes with the same digits and opposite signs: if one cell took its sign from the other
    // box, 999 and (999) would not both appear in their places.
    Casilla(534, QStringLiteral("999"));
    Casilla(535, QStringLiteral("-999"));
    Casilla(200, QStringLiteral("1234567"));
    int hojas = 0;
    const QByteArray datos = Spool(Opciones(OpcionImpresion::Anexo, {5}), &hojas);
    EXPECT_EQ(hojas, 3); // the page, then the two empty listings of F0731NORMAS
    ComparaGolden(datos, QStringLiteral("anexo200.PRN"));
    const QStringList l = Lineas(datos);
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|9275|9630|            999|False|8|0|")));
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|9275|2880|           (999)|False|8|0|")));
    // The three tags come first, before any sheet break.
    EXPECT_EQ(l.mid(0, 3), QStringList({EtiquetaSpool::Fuente, EtiquetaSpool::OrientacionVertical, EtiquetaSpool::ColorDeclaracion}));
}

TEST_F(ImpRepTest, LongListingBreaksPagesRepeatsHeadsAndTotalsAtTheEndAsTheGoldenFile)
{
    // 45 rows are 42 on the first sheet and 3 on the second, enough to show a break, repeated
    // heads and a total after the last row.
    for (int n = 1; n <= 45; ++n)
        Pago(QStringLiteral("133"), n);
    // Its mto_gravado would be 9900, so if this row slipped in, both the count of 45 and the total
    // would change.
    Pago(QStringLiteral("128"), 99); // another box: not listed
    int hojas = 0;
    const QByteArray datos = Spool(Opciones(OpcionImpresion::Anexo, {2}), &hojas);
    EXPECT_EQ(hojas, 2);
    ComparaGolden(datos, QStringLiteral("listado_pagos.PRN"));
    const QStringList l = Lineas(datos);
    // The sheet number is left off the prefix, so one match is expected on each of the two sheets.
    EXPECT_EQ(Cuenta(l, QStringLiteral("pPos|300|2600|Período|True|8|")), 2);
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|1800|2260|Determinación de la deuda - Casilla 133|True|14|0|")));
    // The title sits further right on the continuation sheet, 3000 against 1800, so the two lines
    // differ in more than their sheet number.
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|3000|2260|Determinación de la deuda - Casilla 133|True|14|1|")));
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|300|13940|07/2012|False|8|0|"))); // 42nd row ends page 1
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|300|2830|08/2012|False|8|1|")));  // 43rd row opens page 2
    // Rows are 270 apart: three of them from 2830 end at 3370, and the total line follows at 2830
    // + 3 * 270 = 3640.
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|300|3640|Cantidad total de registros : 45|False|8|1|")));
    // Sum of mto_gravado 100 + 200 + ... + 4500 = 103500, exact.
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|9050|3640|     103,500.00|False|8|1|")));
}

TEST_F(ImpRepTest, ListingRowCountsDecideTheExtraPages)
{
    // A sheet holds 42 rows, but the total needs room below the last one. With 37 rows it still
    // fits; from 38 on it takes another sheet even though the rows themselves do not need one. In
    // the same way 84 rows fill two sheets and the total opens a third.
    const struct {
        int filas;
        int hojas;
    } casos[] = {{0, 1}, {37, 1}, {38, 2}, {40, 2}, {41, 2}, {42, 2}, {43, 2}, {84, 3}, {85, 3}};
    for (const auto& c : casos) {
        // Rows from the previous case would add to this one and move the page limit being checked.
        Ejecuta(QStringLiteral("DELETE FROM F0731PAGOS"));
        for (int n = 1; n <= c.filas; ++n)
            Pago(QStringLiteral("128"), n);
        int hojas = 0;
        const QByteArray datos = Spool(Opciones(OpcionImpresion::Anexo, {3}), &hojas);
        // Box 128 is the third listing of annex 3; the other four are empty one-page listings.
        EXPECT_EQ(hojas, 4 + c.hojas) << c.filas;
        // A listing without rows prints no count at all, not even a zero.
        EXPECT_EQ(datos.contains("Cantidad total de registros : " + QByteArray::number(c.filas)), c.filas != 0) << c.filas;
    }
}

TEST_F(ImpRepTest, DividendsListingUsesSize7AndTheWideTotalsWhenAskedFor)
{
    // The day is n % 28 + 1, which stays within 1 to 28 and so gives a valid date in May. The
    // number is "20" and nine padded digits, eleven in all, different for each row. The empty
    // QVariant stores NULL in mto_retenido.
    for (int n = 1; n <= 30; ++n)
        Ejecuta(QStringLiteral("INSERT INTO F0724DIVIDEND (tip_doc_d, doc_id_d, periodo, formulario, num_RUC, des_entpagadora, "
                               "fec_retenida, mto_distribuido, mto_retenido) VALUES (6, ?, '2012', '0744', ?, ?, ?, ?, ?)"),
                {kRuc, QStringLiteral("20%1").arg(n, 9, 10, QLatin1Char('0')), QStringLiteral("EMPRESA %1").arg(n),
                 QStringLiteral("2012-05-%1").arg(n % 28 + 1, 2, 10, QLatin1Char('0')), QStringLiteral("1234"), QVariant()});
    int hojas = 0;
    QStringList l = Lineas(Spool(Opciones(OpcionImpresion::Anexo, {8}), &hojas));
    EXPECT_EQ(hojas, 2);
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|300|2530|R.U.C.|True|7|0|")));
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|7550|2870|          1,234|False|7|0|")));
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|9600|2870|               |False|7|0|"))); // Null amount: blanks
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|6100|2260|DIVIDENDOS PERCIBIDOS|True|13|1|")));
    // The sum is 30 * 1234 = 37,020. In the next column every amount is NULL: each row prints
    // blanks, yet the total prints 0.
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|7550|3640|         37,020|False|7|1|")));
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|9600|3640|              0|False|7|1|")));

    Ejecuta(QStringLiteral("DELETE FROM F0724DIVIDEND"));
    // With the rows gone and box 874 set to 1, the listing prints a totals line with a count of 0,
    // in the place where the column heads stood before.
    Casilla(874, QStringLiteral("1"));
    l = Lineas(Spool(Opciones(OpcionImpresion::Anexo, {8}), &hojas));
    EXPECT_EQ(hojas, 1);
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|300|2530|Cantidad total de registros  : 0|False|7|0|")));
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|5550|2530|Totales :|False|7|0|")));
}

TEST_F(ImpRepTest, RowsOfEveryListingPrintTheirLayout)
{
    // The second surname is LOPEZ for every agent, also for the one with a business name. The
    // printed name joins the parts that are not empty with single blanks, which gives "GARCIA
    // LOPEZ JUAN" and "BANCO DEL SUR LOPEZ" below.
    auto agente = [&](const char* casilla, const char* doc, const char* razon, const char* pat, const char* nom) {
        Ejecuta(QStringLiteral("INSERT INTO F0735RETCAB (tip_doc_d, doc_id_d, periodo, formulario, casilla, tip_doc_ret, num_doc_ret, "
                               "des_razon, des_ape_pat, des_ape_mat, des_nombres, mto_total, fec_donacion) "
                               "VALUES (6, ?, '2012', '0744', ?, 6, ?, ?, ?, 'LOPEZ', ?, '1500.5', '2012-08-01')"),
                {kRuc, casilla, doc, razon, pat, nom});
    };
    agente("111", "20100070970", "", "GARCIA", "JUAN");
    agente("522", "20512345678", "BANCO DEL SUR", nullptr, nullptr);
    Ejecuta(QStringLiteral("INSERT INTO F0731DETRTA (tip_doc_d, doc_id_d, periodo, formulario, casilla, tip_doc_ret, num_RUC, per_tri, "
                           "mto_retenido) VALUES (6, ?, '2012', '0744', '111', 6, '20100070970', '201203', '1234.5')"),
            {kRuc});
    // Two vouchers that differ in the agent's document type, 99 and 6, so the same listing shows a
    // row without voucher data and one with it.
    Ejecuta(QStringLiteral("INSERT INTO F0731RETDET (tip_doc_d, doc_id_d, periodo, formulario, casilla, tip_doc_ret, num_doc_ret, "
                           "per_tri, tip_cp, num_serie_cp, num_cp, fec_emision_cp, mto_imp_cp) VALUES "
                           "(6, ?, '2012', '0744', '107', 99, 'X1', '201201', 1, '0001', '123', '2012-01-31', '100'), "
                           "(6, ?, '2012', '0744', '107', 6, 'X2', '201202', 1, '0001', '124', '2012-02-29', '200')"),
            {kRuc, kRuc});
    // The patrimony carries its own description and the trust type has NULL there, so the two ways
    // of filling a description are seen in one row.
    Ejecuta(QStringLiteral("INSERT INTO F0731FIDEI (tip_doc_d, doc_id_d, periodo, formulario, tip_doc_fiduciario, num_doc_fiduciario, "
                           "tip_doc_fideicomitente, num_doc_fideicomitente, tip_patrimonio, des_tip_patrimonio, tip_fideicomiso, "
                           "des_tip_fideicomiso, mto_saldo) VALUES (6, ?, '2012', '0744', 6, '20100070970', 1, '40123456', 7, "
                           "'ACCIONES DE MINERA DEL SUR', 2, NULL, '2500')"),
            {kRuc});
    // Annex 1 gives sheets 0 to 4 (boxes 107, 108, 111, 522 and 519) and annex 7 the trusts on
    // sheet 5. The last field of the lines expected below picks the listing.
    const QStringList l = Lineas(Spool(Opciones(OpcionImpresion::Anexo, {1, 7})));
    auto tiene = [&](const QString& linea) {
        // The lambda prints the missing line, since contains alone would only report false.
        EXPECT_TRUE(l.contains(linea)) << linea.toStdString();
    };
    // Box 111: the agent without business name prints his names with blanks between them.
    tiene(QStringLiteral("pPos|2800|2870|%1|False|8|2|").arg(QStringLiteral("GARCIA LOPEZ JUAN").leftJustified(40)));
    tiene(QStringLiteral("pPos|8200|2870|       1,234.50|False|8|2|"));
    tiene(QStringLiteral("pPos|6750|2870|03/2012|False|8|2|"));
    tiene(QStringLiteral("pPos|300|2870|RUC      |False|8|2|"));
    tiene(QStringLiteral("pPos|2800|2870|%1|False|8|3|").arg(QStringLiteral("BANCO DEL SUR LOPEZ").leftJustified(40)));
    // Box 107: an agent of type 99 prints no voucher.
    EXPECT_EQ(std::count_if(l.begin(), l.end(), [](const QString& s) { return s.startsWith(QLatin1String("pPos|5900|")) && s.endsWith(QLatin1String("|False|8|0|")); }), 1);
    // The one match is the second row, at 2870 + 270 = 3140. The name of the voucher is cut to 9
    // characters and then padded to 20.
    tiene(QStringLiteral("pPos|5900|3140|%1|False|8|0|").arg(QStringLiteral("RECIBO PO").leftJustified(20)));
    // Trusts: patrimony type 7 adds its own description; the total of the table.
    tiene(QStringLiteral("pPos|5450|2870|ACCIONES DE MINER|False|8|5|"));
    tiene(QStringLiteral("pPos|7200|2870|DE GARANTI|False|8|5|"));
    tiene(QStringLiteral("pPos|300|2870|RUC    |False|8|5|"));
    tiene(QStringLiteral("pPos|9500|3140|       2,500.00|False|8|5|"));
    tiene(QStringLiteral("pPos|3000|2260|Información complementaria - Fideicomisos|True|14|5|"));
}

// An amount of a listing's row that the register amount rule of its column refuses (no number, wider
// than the column keeps, negative where it has no sign) ends the job naming the table, the field and the
// stored text: no file, no SPOOL row. The widest each column takes still prints.
TEST_F(ImpRepTest, AListingAmountNoColumnCanShowEndsTheJobNamingItsBoxAndField)
{
    const QString desborde = QStringLiteral("( 3349) Desbordamiento del campo numérico.");
    // The first value is refused because it does not convert, the others because they do not fit:
    // 13 digits before the decimal point are too many for these columns. The positions of the
    // entries matter, as the check after the loop takes its statements from the third and fourth.
    const struct {
        int anexo;
        const char* sql;
        QString valor;
        QString nombrado;
        QString error;
    } casos[] = {
        {3, "INSERT INTO F0731DETRTA (tip_doc_d, doc_id_d, periodo, formulario, casilla, tip_doc_ret, num_RUC, per_tri, mto_retenido) "
            "VALUES (6, ?, '2012', '0744', '130', 6, '20100070970', '201203', ?)",
         QStringLiteral("1e40"), QStringLiteral("F0731DETRTA.mto_retenido"), QStringLiteral("( 3421) Error de conversión del tipo de datos.")},
        {3, "INSERT INTO F0731DETRTA (tip_doc_d, doc_id_d, periodo, formulario, casilla, tip_doc_ret, num_RUC, per_tri, mto_retenido) "
            "VALUES (6, ?, '2012', '0744', '130', 6, '20100070970', '201203', ?)",
         QStringLiteral("-9999999999999"), QStringLiteral("F0731DETRTA.mto_retenido"), desborde},
        {1, "INSERT INTO F0731RETDET (tip_doc_d, doc_id_d, periodo, formulario, casilla, tip_doc_ret, num_doc_ret, per_tri, tip_cp, "
            "num_serie_cp, num_cp, fec_emision_cp, mto_imp_cp) VALUES (6, ?, '2012', '0744', '107', 6, 'X2', '201202', 1, '0001', "
            "'124', '2012-02-29', ?)",
         QStringLiteral("9999999999999.9"), QStringLiteral("F0731RETDET.mto_imp_cp"), desborde},
        {8, "INSERT INTO F0724DIVIDEND (tip_doc_d, doc_id_d, periodo, formulario, num_RUC, des_entpagadora, fec_retenida, "
            "mto_distribuido, mto_retenido) VALUES (6, ?, '2012', '0744', '20100070970', 'EMPRESA', '2012-05-02', ?, NULL)",
         QStringLiteral("9999999999999"), QStringLiteral("F0724DIVIDEND.mto_distribuido"), desborde},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombrado.toStdString() + " = " + c.valor.toStdString());
        // A refused row left from the previous case would end this job too, with the name of
        // another field.
        for (const char* tabla : {"F0731DETRTA", "F0731RETDET", "F0724DIVIDEND"})
            Ejecuta(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
        Ejecuta(QString::fromLatin1(c.sql), {kRuc, c.valor});
        mensajes.clear();
        const ResultadoImpresion r = EjecutaImpresion(entorno, declaracion, Opciones(OpcionImpresion::Anexo, {c.anexo}));
        EXPECT_FALSE(r.ok);
        ASSERT_EQ(mensajes.shown.size(), 1);
        EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Impresión"));
        // The whole text is compared: the error, then table and field, then the value exactly as
        // stored, so "1e40" is not shown in another notation.
        EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("Error Técnico : %1 (%2 = \"%3\")").arg(c.error, c.nombrado, c.valor));
        EXPECT_EQ(Registrados(), 0);
        EXPECT_TRUE(QDir(entorno.sRutaRpt).entryList(QDir::Files).isEmpty());
    }
    // One digit fewer: the widest voucher and dividend print.
    Ejecuta(QStringLiteral("DELETE FROM F0724DIVIDEND"));
    // Twelve digits before the decimal point are accepted where thirteen were refused, which pins
    // the limit from both sides.
    Ejecuta(QString::fromLatin1(casos[2].sql).replace(QLatin1String("'X2'"), QLatin1String("'X3'")), {kRuc, QStringLiteral("999999999999.99")});
    Ejecuta(QStringLiteral("DELETE FROM F0731RETDET WHERE num_doc_ret = 'X2'"));
    Ejecuta(QString::fromLatin1(casos[3].sql), {kRuc, QStringLiteral("999999999999")});
    mensajes.clear();
    EXPECT_TRUE(EjecutaImpresion(entorno, declaracion, Opciones(OpcionImpresion::Anexo, {1, 8})).ok);
    EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.texts().join(u'\n').toStdString();
}

// ---- look-ups and sums ----

TEST_F(ImpRepTest, LookupsReadTheCodeOneWayAndSumsAreExact)
{
    // The stored code has a trailing blank and the look-ups below ask for "41". The text holds the
    // long name in its first 36 characters, then a blank and the short name.
    Param("004", "41 ", QStringLiteral("BANCO COOPERATIVO DEL NORTE").leftJustified(36) + QStringLiteral(" B. NORTE"));
    ConsultasImpresion c(entorno, declaracion);
    // The short name is what follows the 36 characters and the blank. DescParametro gives the
    // first 40 characters instead, which is why its result ends in " B. ".
    EXPECT_EQ(c.DescBanco(QStringLiteral("41")), QStringLiteral("B. NORTE"));
    // An unknown code gives an empty text, not an error. QString compares null and empty as equal,
    // so the check does not tell them apart.
    EXPECT_EQ(c.DescBanco(QStringLiteral("99")), QString());
    // Every look-up compares the code without its trailing blanks.
    EXPECT_EQ(c.DescParametro(QStringLiteral("004"), QStringLiteral("41")), QStringLiteral("BANCO COOPERATIVO DEL NORTE").leftJustified(36) + QStringLiteral(" B. "));
    EXPECT_EQ(c.DescParametro(QStringLiteral("976"), QStringLiteral("9249")), QStringLiteral("ESTADOS UNIDOS DE AMERICA"));
    EXPECT_EQ(c.DescProfesion(QStringLiteral("07")), QStringLiteral("CONTADOR"));
    EXPECT_EQ(c.DescripcionDocumento(QStringLiteral("6")), QStringLiteral("RUC"));
    // A quote in a code read back from an imported file stays a value.
    EXPECT_EQ(c.DescParametro(QStringLiteral("976"), QStringLiteral("x' OR '1'='1")), QString());

    auto norma = [&](const char* casilla, const char* num, const char* monto) {
        Ejecuta(QStringLiteral("INSERT INTO F0731NORMAS (tip_doc_d, doc_id_d, periodo, formulario, casilla, tip_nor, num_nor, anno_nor, "
                               "art_nor, mto_retenido) VALUES (6, ?, '2012', '0744', ?, 1, ?, '2012', '1', ?)"),
                {kRuc, casilla, num, monto});
    };
    // With no rows the sum is the text "0", so callers get a number and not an empty text.
    EXPECT_EQ(c.SumaTablaCasilla(QStringLiteral("F0731NORMAS"), QStringLiteral("mto_retenido"), QStringLiteral("386")), QStringLiteral("0"));
    norma("386", "1", "0.1");
    norma("386", "2", "0.2");
    norma("540", "3", "5");
    // Adding 0.1 and 0.2 as binary doubles would give 0.30000000000000004; the exact text shows
    // that the amounts are not summed that way.
    EXPECT_EQ(c.SumaTablaCasilla(QStringLiteral("F0731NORMAS"), QStringLiteral("mto_retenido"), QStringLiteral("386")), QStringLiteral("0.3"));
    EXPECT_EQ(c.SumaTabla(QStringLiteral("F0731NORMAS"), QStringLiteral("mto_retenido"), 540), QStringLiteral("5"));
    // Without a box the sum covers the whole table: 0.1 + 0.2 + 5 = 5.3.
    EXPECT_EQ(c.SumaTabla(QStringLiteral("F0731NORMAS"), QStringLiteral("mto_retenido")), QStringLiteral("5.3"));
    // A credit stored negative is one the register amount rule refuses: no sum, the job's error.
    norma("540", "4", "-5");
    EXPECT_THROW((void)c.SumaTabla(QStringLiteral("F0731NORMAS"), QStringLiteral("mto_retenido"), 540), ErrorSpool);
    // A table name that is no identifier never reaches a statement: the program ends on it.
    EXPECT_DEATH((void)c.SumaTabla(QStringLiteral("F0731NORMAS; DROP TABLE CAB"), QStringLiteral("x")), "nombre de tabla o campo no válido");
}

TEST_F(ImpRepTest, SentDeclarationReadsItsOwnVersionOnly)
{
    // With bEnviada set, reads go to the tables with the H prefix, and correl chooses the version
    // within them.
    entorno.bEnviada = true;
    declaracion.correl = QStringLiteral("001");
    declaracion.nroOrden = QStringLiteral("123");
    declaracion.nroControl = QStringLiteral("87654321");
    Casilla(100, QStringLiteral("555"), QStringLiteral("HDET"));
    Casilla(171, QStringLiteral("010"), QStringLiteral("HDET"));
    // A different amount for the same box in the working table: reading 777 would mean the wrong
    // table was used.
    Casilla(100, QStringLiteral("777")); // the working declaration
    Ejecuta(QStringLiteral("INSERT INTO HCAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Correl, Semana, nrocheque, rectifica, estado) "
                           "VALUES (6, ?, '2012', '0744', '001', 0, NULL, NULL, 1)"),
            {kRuc});
    // Both versions hold a payment of 10 for the same box. The sum expected below is 10; 20 would
    // mean that the version was left out of the condition.
    for (const char* correl : {"001", "002"})
        Ejecuta(QStringLiteral("INSERT INTO HF0731PAGOS (tip_doc_d, doc_id_d, periodo, formulario, Correl, casilla, per_tri, num_for, "
                               "num_ord, mto_gravado) VALUES (6, ?, '2012', '0744', ?, '133', '201201', '1662', '1', '10')"),
                {kRuc, QString::fromLatin1(correl)});
    ConsultasImpresion c(entorno, declaracion);
    const CasillasImpresion casillas = c.CargarCasillas();
    EXPECT_EQ(casillas.Casilla(100), QStringLiteral("555"));
    EXPECT_EQ(casillas.sNroCheque, QString());
    // The caller passes the plain table name, and the query itself turns to HF0731PAGOS for a sent
    // declaration.
    EXPECT_EQ(c.SumaTablaCasilla(QStringLiteral("F0731PAGOS"), QStringLiteral("mto_gravado"), QStringLiteral("133")), QStringLiteral("10"));
    const QStringList l = Lineas(Spool(Opciones(OpcionImpresion::Declaracion)));
    // The order number is right-justified to 8 characters. The next check is the cheque cell,
    // empty here because nrocheque is NULL.
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|9950|1720|     123|True|8|0|")));
    EXPECT_TRUE(l.contains(QStringLiteral("pPos|9275|11790||False|8|1|")));
}

TEST_F(ImpRepTest, BoxesOutsideTheArraysAndTheSkippedBoxesNeverLoad)
{
    // Each box stores its own number, so a value loaded into the wrong place would show which box
    // it came from.
    for (int n : {721, 722, 790, 750, 700, 800, 871, 999})
        Casilla(n, QString::number(n));
    ConsultasImpresion c(entorno, declaracion);
    const CasillasImpresion casillas = c.CargarCasillas();
    EXPECT_EQ(casillas.Casilla(700), QStringLiteral("700"));
    EXPECT_EQ(casillas.Casilla(800), QStringLiteral("800"));
    EXPECT_EQ(casillas.Casilla(871), QStringLiteral("871"));
    EXPECT_EQ(casillas.Casilla(999), QStringLiteral("999"));
    EXPECT_EQ(casillas.Casilla(790), QString());
    EXPECT_EQ(casillas.Casilla(750), QString());
}

// ---- the chooser's list and one job ----

TEST_F(ImpRepTest, ListsShowTheUsersDeclarantsAndOnlySentVersionsWithState1)
{
    // Two declarants belonging to different users, each with sent versions, so both the user
    // condition and the state condition have something to leave out.
    Ejecuta(QStringLiteral("INSERT INTO CONT (Tip_doc_d, Doc_id_d, Nombre, Tipo_Ingreso, Usuario) VALUES "
                           "(6, ?, 'QUISPE', 2, 'ANA'), (6, '10456789124', 'GARCIA', 2, 'OTRO')"),
            {kRuc});
    // Version 002 gets state 0 and the other two state 1.
    for (const char* correl : {"001", "002", "003"})
        Ejecuta(QStringLiteral("INSERT INTO HCAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Correl, Semana, estado, norden) "
                               "VALUES (6, ?, '2012', '0744', ?, 0, ?, '123')"),
                {kRuc, QString::fromLatin1(correl), QString::fromLatin1(correl) == QLatin1String("002") ? 0 : 1});
    Ejecuta(QStringLiteral("INSERT INTO HCAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Correl, Semana, estado) "
                           "VALUES (6, '10456789124', '2012', '0744', '001', 0, 1)"));
    auto filas = [&] {
        const db::Result<std::unique_ptr<db::Recordset>> lista = LeeListaImpresion(entorno);
        EXPECT_TRUE(lista.ok());
        // The recordset stays owned by lista, so the pointer is good only while lista lives. On a
        // failed query the loop is skipped and the check above reports it.
        db::Recordset* rs = lista.ok() ? lista->get() : nullptr;
        QStringList r;
        for (; rs && !rs->Eof(); rs->MoveNext())
            r << rs->Fields(QStringLiteral("DOC_ID_D")).toString() + QLatin1Char('/') + rs->Fields(QStringLiteral("correl")).toString();
        return r;
    };
    entorno.bEnviada = true;
    EXPECT_EQ(filas(), QStringList({kRuc + "/001", kRuc + "/003"}));
    // User type 0 is not limited to its own declarants: two versions of the first and one of the
    // second make 3. The version with state 0 stays out for this type as well.
    tipoUsuario = QStringLiteral("0");
    EXPECT_EQ(filas().size(), 3);
    entorno.sSysUser = QStringLiteral("x' OR '1'='1"); // a value, never SQL
    // The type goes back to 1 because type 0 ignores the user name, and the odd name would then
    // not be tried.
    tipoUsuario = QStringLiteral("1");
    EXPECT_TRUE(filas().isEmpty());
}

// The registration refused, by a numbering at its end or a report folder that is gone: the job says why and
// leaves no file and no new row.
TEST_F(ImpRepTest, JobReportsAFailedRegistrationAndWritesNothing)
{
    Casilla(171, QStringLiteral("010"));
    // This is the last name that eight digits allow, so no following number exists for the job to
    // take.
    Ejecuta(QStringLiteral("INSERT INTO SPOOL (CodRep, Secuencia, Archivo, Usuario) VALUES ('RP0099', '000001', '99999999.PRN', 'ANA')"));
    const ResultadoImpresion agotada = EjecutaImpresion(entorno, declaracion, OpcionesImpresion{});
    EXPECT_FALSE(agotada.ok);
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_TRUE(mensajes.shown[0].text.startsWith(QStringLiteral("Error Técnico : ( 6) Se agotó la numeración")))
        << mensajes.shown[0].text.toStdString();
    EXPECT_TRUE(QDir(entorno.sRutaRpt).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
    // The one row is the one stored above; the failed job added none.
    EXPECT_EQ(kvtest::Count(base.db(), QStringLiteral("SELECT count(*) FROM SPOOL")), 1);

    // Numbering has to work again, so that the second failure comes from the missing folder alone.
    Ejecuta(QStringLiteral("DELETE FROM SPOOL"));
    ASSERT_TRUE(QDir(entorno.sRutaRpt).removeRecursively());
    const ResultadoImpresion sinCarpeta = EjecutaImpresion(entorno, declaracion, OpcionesImpresion{});
    EXPECT_FALSE(sinCarpeta.ok);
    // The messages were not cleared in between, so the second job's box is the second entry.
    ASSERT_EQ(mensajes.shown.size(), 2);
    EXPECT_TRUE(mensajes.shown[1].text.startsWith(QStringLiteral("Error Técnico : ( 76) "))) << mensajes.shown[1].text.toStdString();
    // The job must not create the folder again by itself.
    EXPECT_FALSE(QFileInfo::exists(entorno.sRutaRpt));
    EXPECT_EQ(Registrados(), 0);
}

TEST_F(ImpRepTest, JobWritesTheRegisteredFileInsideOneRead)
{
    Casilla(100, QStringLiteral("1500"));
    Casilla(171, QStringLiteral("010"));
    const ResultadoImpresion r = EjecutaImpresion(entorno, declaracion, OpcionesImpresion{});
    ASSERT_TRUE(r.ok);
    // With SPOOL empty the numbering starts at 1, padded to eight digits. Default options print
    // the three-sheet declaration.
    EXPECT_EQ(r.archivo, QStringLiteral("00000001.PRN"));
    EXPECT_EQ(r.nroHojas, 3);
    // The job's read transaction has ended by the time it returns, so the connection is free for
    // the caller.
    EXPECT_FALSE(base->inTransaction());
    // The file is read back from disk with the spool reader, so the check covers what was written
    // and not only what was built in memory.
    const LecturaSpool l = LeeArchivoSpool(r.ruta);
    ASSERT_TRUE(l.ok);
    EXPECT_TRUE(std::any_of(l.comandos.begin(), l.comandos.end(),
                            [](const ComandoSpool& c) { return c.texto == QLatin1String("          1,500"); }));
}

TEST_F(ImpRepTest, JobRegistersItsFileInSpool)
{
    Casilla(171, QStringLiteral("010"));
    const ResultadoImpresion r = EjecutaImpresion(entorno, declaracion, OpcionesImpresion{});
    ASSERT_TRUE(r.ok);
    auto rs = base->openRecordset(QStringLiteral("SELECT CodRep, Archivo, Usuario, DOC_ID_D FROM SPOOL")).take();
    ASSERT_TRUE(rs && !rs->Eof());
    EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("RP0026"));
    EXPECT_EQ(rs->Fields(1).toString(), r.archivo);
    EXPECT_EQ(rs->Fields(2).toString(), QStringLiteral("ANA"));
    EXPECT_EQ(rs->Fields(3).toString(), kRuc);
    // The row and the file have to exist together: a registered name without its file could not be
    // opened later.
    EXPECT_TRUE(QFileInfo::exists(r.ruta));
}

// A declarant's name that looks like a tag (CONT.Nombre reaches every sheet's header) is printed as
// text on every sheet: the file reads whole, and no tag beyond the writer's own appears.
TEST_F(ImpRepTest, NamesThatLookLikeTagsPrintAsTextOnEverySheet)
{
    DeclaracionCompleta();
    // The first name only opens like a tag and never closes; the second is a complete colour tag.
    // They cover a reader that stops with an error and one that quietly obeys the name.
    for (const QString& nombre : {QStringLiteral("<!X AGENTE"), QStringLiteral("<!Color!>&H000000FF&<!/Color!>")}) {
        declaracion.razonSocial = nombre;
        int hojas = 0;
        const QByteArray datos = Spool(Opciones(OpcionImpresion::Declaracion), &hojas);
        const LecturaSpool l = LeeSpool(datos);
        ASSERT_TRUE(l.ok) << l.lineaError << " " << l.error.toStdString();
        QList<int> hojasConNombre;
        QStringList colores;
        for (const ComandoSpool& c : l.comandos) {
            if (c.tipo == ComandoSpool::Tipo::Texto && c.texto == nombre)
                hojasConNombre << c.hoja;
            if (c.tipo == ComandoSpool::Tipo::Color)
                colores << c.texto;
        }
        EXPECT_EQ(hojasConNombre, QList<int>({0, 1, 2})) << nombre.toStdString();
        // An empty list would let the loop below pass without checking a single colour.
        ASSERT_FALSE(colores.isEmpty());
        // If the second name were taken as a tag, its colour &H000000FF& would turn up here.
        for (const QString& color : colores)
            EXPECT_EQ(color, QStringLiteral("&H00FFFFC0&")) << nombre.toStdString();
    }
}

// A declaration with as many payments as the import takes prints more than the previewer reads: the job stops
// with its message, does not say it went well, and leaves neither a file nor a SPOOL row.
TEST_F(ImpRepTest, JobPastTheReadersLimitStopsBeforeWritingTheFile)
{
    // One recursive statement produces the 200,000 rows, much faster than as many separate
    // inserts. The order number 1000000 + i keeps the rows distinct. At 42 rows a sheet they need
    // about 4,762 sheets.
    Ejecuta(QStringLiteral("INSERT INTO F0731PAGOS (tip_doc_d, doc_id_d, periodo, formulario, casilla, per_tri, num_for, "
                           "num_ord, fec_pago, mto_trib, mto_int, mto_tot_pag, mto_gravado, ind_importa) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
                           "SELECT 6, ?, '2012', '0744', '133', '201201', '1662', 1000000 + i, '2012-04-16', '10.50', "
                           "'1.25', '11.75', '100', '0' FROM n"),
            {kRuc});
    const ResultadoImpresion r = EjecutaImpresion(entorno, declaracion, Opciones(OpcionImpresion::Anexo, {2}));
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_TRUE(mensajes.shown[0].text.contains(QStringLiteral("tamaño máximo"))) << mensajes.shown[0].text.toStdString();
    EXPECT_TRUE(r.archivo.isEmpty());
    // The limit has to be noticed before the file is made or its number registered; checking only
    // r.ok would miss a partial file or an orphan row.
    EXPECT_TRUE(QDir(entorno.sRutaRpt).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
    auto filas = base->openRecordset(QStringLiteral("SELECT count(*) FROM SPOOL")).take();
    ASSERT_TRUE(filas);
    EXPECT_EQ(filas->Fields(0).toInt(), 0);
}
