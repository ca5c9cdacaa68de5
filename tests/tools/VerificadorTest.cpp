/*
 * Checks the rules by which a declaration's stored boxes are compared with their detail rows, and
 * the text file that lists the inconsistencies. Each verifier case fills a new test database with
 * boxes and details, runs VerificacionCasillas under the ClaveEmpresa key and compares the texts
 * handed to its callback, order included. An unreadable value or table ends the run with
 * ErrorTecnico instead of a finding. The report cases work apart from the verifier: they open a
 * file, write findings, close it and read the lines back.
 */
#include "BaseDePrueba.h"

#include "tools/Entorno.h"
#include "tools/Verificador.h"
#include "LineasPrueba.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Runs the verifier once and keeps the findings in the order it reports them. An ErrorTecnico
// passes through and the list is lost, so the test of errors collects its own.
QStringList Hallazgos(BaseDePrueba& b)
{
    QStringList h;
    VerificacionCasillas v(b.db(), ClaveEmpresa());
    v.Ejecuta([&](const QString& t) { h << t; });
    return h;
}

// The text starts with a parenthesis because the report puts the finding's number before it, as in
// "001) uno".
QString Comparacion(int casilla, const char* tabla)
{
    return QStringLiteral(") El valor de la casilla %1 no coincide con el detalle del asistente. (TABLA %2)")
        .arg(casilla)
        .arg(QString::fromLatin1(tabla));
}

} // namespace

TEST(Verificacion, DeclaracionCuadradaNoTieneHallazgos)
{
    BaseDePrueba b;
    b.Casilla(108, "1500");
    // 1000.40 + 500 = 1500.40 and, below, 1499.5 both round to the 1500 of box 108, which is
    // checked against each table on its own.
    b.Detalle("F0735RETCAB", "mto_total", 108, "1000.40");
    b.Detalle("F0735RETCAB", "mto_total", 108, "500");
    b.Detalle("F0731DETRTA", "mto_retenido", 108, "1499.5");
    b.Casilla(350, "-200"); // compared as its absolute value
    b.Detalle("F0741RETCAB", "mto_total", 350, "200");
    b.Detalle("F0741DETRTA", "mto_retenido", 350, "200");
    // Counted by mistake, this row would raise the total to 220 against 200 and give a finding.
    b.Detalle("F0741DETRTA", "mto_retenido", 350, "20", "20999999999"); // another declarant
    EXPECT_EQ(Hallazgos(b), QStringList());
}

TEST(Verificacion, RedondeoDeLaSumaAUnidades)
{
    struct Caso {
        QStringList detalles;
        const char* casilla;
        bool hallazgo;
    };
    // Halves round up, and the box's sign is ignored. In the last two cases the sum is
    // 1234567890.4999995: taken straight to units it would be 1234567890, so they tell rounding in
    // two steps from rounding in one.
    for (const Caso& c : {Caso{{"1234.5"}, "1235", false}, Caso{{"1234.49"}, "1234", false},
                          Caso{{"1234.5"}, "1234", true}, Caso{{"1234.5"}, "-1235", false},
                          // A total of 17 significant digits (two rows of the widest credit, ten whole
                          // digits) is read with 15 (…890.50000) before it is rounded.
                          Caso{{"1234567890.49", "0.0099995"}, "1234567891", false},
                          Caso{{"1234567890.49", "0.0099995"}, "1234567890", true}}) {
        SCOPED_TRACE(c.detalles.join(QLatin1Char('+')).toStdString() + " " + c.casilla);
        BaseDePrueba b;
        b.Casilla(122, c.casilla);
        for (const QString& detalle : c.detalles)
            b.Detalle("F0731FEXT", "mto_retenido", 122, detalle);
        const QStringList h = Hallazgos(b);
        EXPECT_EQ(h.size(), c.hallazgo ? 1 : 0);
        if (c.hallazgo) {
            EXPECT_EQ(h[0], Comparacion(122, "F0731FEXT"));
        }
    }
}

TEST(Verificacion, Casilla107NegativaYCasillasVacias)
{
    BaseDePrueba b;
    b.Casilla(107, "0");
    b.Detalle("F0735RETCAB", "mto_total", 107, "-300"); // a negative total counts as 0
    b.Detalle("F0731PAGOS", "mto_trib", 133, "10");     // box 133 has no row: finding
    b.Detalle("F0731NORMAS", "mto_retenido", 386, "5");
    b.Detalle("F0731NORMAS", "mto_retenido", 540, "5");
    // The order is the verifier's own: box 133 was inserted before 386 and 540 but is reported
    // last. Box 107 gives nothing, as its -300 counts as 0 and the box holds 0.
    EXPECT_EQ(Hallazgos(b),
              QStringList({") El valor de otras rentas exoneradas  no coincide con el detalle del asistente "
                           "(Información complementaria).",
                           ") El valor de otras rentas Inafectas  no coincide con el detalle del asistente "
                           "(Información complementaria).",
                           Comparacion(133, "F0731PAGOS")}));
}

TEST(Verificacion, LaMismaCasillaContraCabecerasYLineas)
{
    BaseDePrueba b;
    b.Casilla(350, "900");
    b.Detalle("F0741RETCAB", "mto_total", 350, "900");
    // Box 350 is checked against both tables separately: 900 agrees with the first and 800 fails
    // in the second, so only the second is named.
    b.Detalle("F0741DETRTA", "mto_retenido", 350, "800");
    b.Casilla(108, "100");
    // Box 108 agrees here but has no F0731DETRTA rows; the missing detail does not excuse the box,
    // and 100 is reported against that table.
    b.Detalle("F0735RETCAB", "mto_total", 108, "100");
    EXPECT_EQ(Hallazgos(b), QStringList({Comparacion(350, "F0741DETRTA"), Comparacion(108, "F0731DETRTA")}));
}

TEST(Verificacion, GruposDeCasillas)
{
    struct Caso {
        QList<std::pair<int, const char*>> casillas;
        QStringList esperado;
    };
    const QString noCoincide156 = ") El valor de la casilla 156 no coincide con el detalle.";
    // Box 156 must equal 368 less 369 and 370, sign aside: 1000 - 200 - 300 = 500. The 1500 of the
    // third case is what adding them would give. Absent boxes count as 0. Box 102 must equal 557 +
    // 558 (4 + 6 = 10), and box 125 must equal 563 - 564 (1 - 0.5 = 0.5).
    const Caso casos[] = {
        {{{156, "500"}, {368, "1000"}, {369, "200"}, {370, "300"}}, {}},
        {{{156, "-500"}, {368, "1000"}, {369, "200"}, {370, "300"}}, {}},
        {{{156, "1500"}, {368, "1000"}, {369, "200"}, {370, "300"}}, {noCoincide156}},
        {{{156, "1000"}, {368, "1000"}}, {}},
        {{{102, "10"}}, {") El valor de la casilla 102 no coincide con el detalle."}},
        {{{557, "4"}, {558, "6"}, {102, "10"}}, {}},
        {{{563, "4"}}, {") La casilla 125 esta vacia y tiene detalle."}},
        {{{125, "0.5"}, {563, "1"}, {564, "0.5"}}, {}}, // compared exactly, no rounding
    };
    for (const Caso& c : casos) {
        BaseDePrueba b;
        for (const auto& [casilla, valor] : c.casillas)
            b.Casilla(casilla, valor);
        EXPECT_EQ(Hallazgos(b), c.esperado) << c.casillas.first().first << "=" << c.casillas.first().second;
    }
}

TEST(Verificacion, ImportesImportadosContraSusCasillas)
{
    struct Caso {
        const char* casilla;
        const char* importe;
        const char* valor377;
        bool hallazgo;
    };
    // The amount and box 377 are compared as text, so 1500 against 1500.00 is a finding although
    // the numbers are equal. A null valor377 leaves box 377 without a row, which is a finding too
    // for an imported box.
    const Caso casos[] = {
        {"107", "1500", "1500", false},
        {"107", "1500", "1500.00", true},
        {"107", "1500", nullptr, true},
        {"122", "1500", nullptr, false}, // not an imported box
    };
    for (const Caso& c : casos) {
        BaseDePrueba b;
        b.Ejecuta("INSERT INTO F0735DIFCAS (tip_doc_d, doc_id_d, periodo, formulario, Casilla, Mto_importa) "
                  "VALUES (6, '20123456789', '2012', '0744', ?, ?)",
                  {QString::fromLatin1(c.casilla), QString::fromLatin1(c.importe)});
        if (c.valor377)
            b.Casilla(377, c.valor377);
        const QStringList esperado =
            c.hallazgo ? QStringList{") El valor grabado en la tabla de diferencia de casillas no coincide con el monto "
                                     "grabado en la casilla 377"}
                       : QStringList{};
        EXPECT_EQ(Hallazgos(b), esperado) << c.casilla << " " << (c.valor377 ? c.valor377 : "-");
    }
}

TEST(Verificacion, ErrorDetieneLasPruebasYConservaLoHallado)
{
    BaseDePrueba b;
    b.Casilla(107, "5");            // finding of row 1
    b.Casilla(108, "no es numero"); // error at row 3
    // The list lives outside the run, so what the callback received before the exception is still
    // there to check.
    QStringList h;
    VerificacionCasillas v(b.db(), ClaveEmpresa());
    EXPECT_THROW(v.Ejecuta([&](const QString& t) { h << t; }), ErrorTecnico);
    EXPECT_EQ(h, QStringList({Comparacion(107, "F0735RETCAB")}));

    // A table that cannot be read must stop the run, not pass for a total of 0.
    BaseDePrueba sinTabla;
    sinTabla.Ejecuta("DROP TABLE F0731FEXT");
    VerificacionCasillas w(sinTabla.db(), ClaveEmpresa());
    EXPECT_THROW(w.Ejecuta([](const QString&) {}), ErrorTecnico);

    BaseDePrueba importeMalo;
    importeMalo.Casilla(122, "5");
    // The box holds 5, so reading only the leading digit of "5x" would make both agree and hide
    // the bad amount.
    importeMalo.Detalle("F0731FEXT", "mto_retenido", 122, "5x");
    VerificacionCasillas x(importeMalo.db(), ClaveEmpresa());
    EXPECT_THROW(x.Ejecuta([](const QString&) {}), ErrorTecnico);
}

TEST(Verificacion, ExisteDeclaracionPorCabeceraOCasillas)
{
    BaseDePrueba b;
    VerificacionCasillas v(b.db(), ClaveEmpresa());
    EXPECT_FALSE(v.ExisteDeclaracion());
    b.Ejecuta("INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana) VALUES (6, '20123456789', "
              "'2012', '0744', 0)");
    // A second verifier is built after the header row is inserted, so its answer cannot be one
    // kept from the empty database.
    VerificacionCasillas w(b.db(), ClaveEmpresa());
    EXPECT_TRUE(w.ExisteDeclaracion());
}

TEST(InformeInconsistencias, CabeceraYNumeracion)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath("x.ERR");
    {
        // A file already at the path must be replaced; if the report were appended to it, the
        // first line read back would be the old text.
        QFile viejo(ruta);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("contenido anterior mucho mas largo que el nuevo\r\n");
    }
    InformeInconsistencias informe;
    informe.Abre(ruta, QDateTime(QDate(2013, 3, 14), QTime(9, 5, 7)));
    // A thousand findings take the number past its three padded digits: 1 is written 001, and 1000
    // keeps its four digits uncut.
    for (int i = 0; i < 1000; ++i)
        informe.GrabaHallazgo(") uno");
    informe.GrabaLinea("   ");
    // Closing comes before reading, so that all the text has reached the file, and a failed write
    // would show in the result.
    ASSERT_TRUE(informe.Cierra().ok());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList l = QString::fromUtf8(f.readAll()).split("\r\n");
    EXPECT_EQ(l[0], "14/03/2013" + QString(70, ' ') + "09:05:07");
    EXPECT_EQ(l[1], " ");
    EXPECT_EQ(l[2], " ");
    EXPECT_EQ(l[3], QString(11, ' ') + "Resumen de Inconsistencias en Información a Enviar - Formulario 0744");
    // Four heading lines come first, so finding n stands at index n + 3.
    EXPECT_EQ(l[4], "001) uno");
    EXPECT_EQ(l[1002], "999) uno");
    EXPECT_EQ(l[1003], "1000) uno");
    // A line of blanks only is written as a single space.
    EXPECT_EQ(l[1004], " ");
    EXPECT_EQ(l[1005], "");
    // 4 heading lines + 1000 findings + 1 blank line, and the empty piece that split leaves after
    // the last line end, make 1006.
    EXPECT_EQ(l.size(), 1006);

    InformeInconsistencias sinCarpeta;
    // Abre does not create missing folders: a path inside one makes it throw.
    EXPECT_THROW(sinCarpeta.Abre(dir.filePath("no/existe.ERR"), QDateTime::currentDateTime()), ErrorTecnico);
}
