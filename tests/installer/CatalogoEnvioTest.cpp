/*
 * Feeds text to the catalogue reader LeeCatalogoEnvio and checks the rows it returns or the
 * Spanish reason it gives for refusing. Most cases go through lee, which wraps a literal under a
 * fixed file name; the last one reads a real file from disk and passes its bytes to the same
 * reader. A result is either ok with a list of FilaEnvio in file order, or refused with a reason,
 * so the value is read after ok() has been asserted.
 */
#include "installer/CatalogoEnvio.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

rt::Result<QList<FilaEnvio>> lee(const char* texto) { return LeeCatalogoEnvio(QByteArray(texto), QStringLiteral("env744.txt")); }

TEST(CatalogoEnvio, FieldsAreTrimmedAndConvertedInColumnOrder)
{
    // A row is thirteen fields, each closed by a bar. The first one is not compared with 0744, as
    // the 9999 row shows. Names keep the case they were written in, and 255 is accepted as an
    // index while 300 is refused further down.
    const rt::Result<QList<FilaEnvio>> r = lee("0744|F0731PAGOS|Y| Z |1|1|0|1|2|3|4|5|6|\r\n"
                                               "9999|f0731fext||T|255|0|0|0|0|0|0|0|0|\r\n"
                                               "0744|DET|   |x|0|0|0|1.5|0|0|0|0|-2|\r\n");
    ASSERT_TRUE(r.ok()) << r.reason().toStdString();
    ASSERT_EQ(r.value().size(), 3);
    const FilaEnvio& a = r.value()[0];
    EXPECT_EQ(a.tablaO, "F0731PAGOS");
    EXPECT_EQ(a.tablaD, "Y");
    EXPECT_EQ(a.tablaExt, "Z");
    // The casts let one list comparison cover nine columns, and the rising values 1 to 6 expose
    // two swapped columns. The extra parentheses stop the macro from splitting its arguments at
    // the commas inside the braces.
    EXPECT_EQ((QList<double>{double(a.indice), double(a.obliga), double(a.cTipDocD), a.cDocIdD, a.cFormulario,
                             a.cPeriodo, a.cEstado, a.cEnvio, a.cSemana}),
              (QList<double>{1, 1, 0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(r.value()[1].tablaO, "f0731fext");
    EXPECT_EQ(r.value()[1].tablaD, " "); // empty field 2 is written as one blank
    EXPECT_EQ(r.value()[1].indice, 255);
    EXPECT_EQ(r.value()[2].tablaD, "   "); // blanks are kept as they are
    EXPECT_EQ(r.value()[2].cDocIdD, 1.5);
    EXPECT_EQ(r.value()[2].cSemana, -2);
}

TEST(CatalogoEnvio, LineEndingsAndTrailingBlankLines)
{
    // A lone CR, a lone LF and CRLF each end a line, and the last row may lack its line ending.
    // Blank lines at the end, even with spaces in them, add no rows, so each text yields two.
    for (const char* texto : {"0744|CAB|CAB||1|1|1|2|4|3|12|0|5|\r0744|DET|DET||2|1|1|2|4|3|0|0|5|\r",
                              "0744|CAB|CAB||1|1|1|2|4|3|12|0|5|\n0744|DET|DET||2|1|1|2|4|3|0|0|5|",
                              "0744|CAB|CAB||1|1|1|2|4|3|12|0|5|\r\n0744|DET|DET||2|1|1|2|4|3|0|0|5|\r\n\r\n   \r\n"}) {
        const rt::Result<QList<FilaEnvio>> r = lee(texto);
        ASSERT_TRUE(r.ok()) << texto;
        EXPECT_EQ(r.value().size(), 2) << texto;
    }
}

TEST(CatalogoEnvio, FileWithoutAnyLineIsRefused)
{
    // Blank lines are tolerated after rows but do not count as content, so a file made of nothing
    // else is an error and not an empty list.
    for (const char* texto : {"", "\r\n", "  \r\n\r\n", "\n\n"}) {
        const rt::Result<QList<FilaEnvio>> r = lee(texto);
        EXPECT_FALSE(r.ok()) << texto;
        EXPECT_TRUE(r.reason().contains("ninguna línea")) << r.reason().toStdString();
    }
}

TEST(CatalogoEnvio, BadFilesAreRefusedWithTheLineNamed)
{
    struct Caso {
        const char* texto;
        const char* enMensaje;
    };
    // Column messages count from zero: in the 300 row, 0744 is campo 0 and 300 is campo 4. The
    // last bar must be the end of the line, so even one blank after it is refused. A blank line
    // between rows is an error, unlike one at the end. Names with a quote, history or work table
    // names, and a name of 31 characters (the limit is 30) are refused too.
    const Caso casos[] = {
        {"0744|CAB|CAB||1|1|1|2|4|3|12|0|5|\r\n\r\n0744|DET|DET||2|1|1|2|4|3|0|0|5|\r\n", "línea 2"},
        {"0744|CAB|CAB||1|1|1|2|4|3|12|0|5|\r\n0744|DET|DET||2|1|1|2|4|3|0|0|5\r\n", "línea 2"},
        {"0744|CAB|CAB||1|1|1|2|4|3|12|0|5|\r\n0744|DET|DET||2|1|1|2|4|3|0|0|5|x\r\n", "después del campo 13"},
        {"0744|CAB|CAB||1|1|1|2|4|3|12|0|5| \r\n", "después del campo 13"},
        {"0744|CAB|CAB||1|1|1|2|4|3|12|0|5||\r\n", "después del campo 13"},
        {"0744|CAB|CAB||300|1|1|2|4|3|12|0|5|\r\n", "campo 4"},
        {"0744|CAB|CAB||1|1|-1|2|4|3|12|0|5|\r\n", "campo 6"},
        {"0744|CAB|CAB||1|1|1|2|4|x|12|0|5|\r\n", "campo 9"},
        {"0744|CAB|CA'B||1|1|1|2|4|3|12|0|5|\r\n", "caracteres"},
        {"0744|CAB'); DROP TABLE PARAM; --|CAB||1|1|1|2|4|3|12|0|5|\r\n", "caracteres"},
        {"0744|F0731IMPORTA|F0731IMPORTA||1|1|1|2|4|3|12|0|5|\r\n", "F0731IMPORTA"},
        {"0744|HF0731PAGOS|HF0731PAGOS||1|1|1|2|4|3|12|0|5|\r\n", "HF0731PAGOS"},
        {"0744|TMP_F0731PAGOS|X||1|1|1|2|4|3|12|0|5|\r\n", "TMP_F0731PAGOS"},
        {"0744||X||1|1|1|2|4|3|12|0|5|\r\n", "tabla"},
        {"0744|CAB|ABCDEFGHIJABCDEFGHIJABCDEFGHIJK||1|1|1|2|4|3|12|0|5|\r\n", "30"},
    };
    for (const Caso& c : casos) {
        const rt::Result<QList<FilaEnvio>> r = lee(c.texto);
        EXPECT_FALSE(r.ok()) << c.texto;
        // The expected fragments hold accented letters, so they are decoded as UTF-8 before the
        // search.
        EXPECT_TRUE(r.reason().contains(QString::fromUtf8(c.enMensaje))) << r.reason().toStdString();
    }
}

TEST(CatalogoEnvio, ControlIsAcceptedInAnyCase)
{
    EXPECT_TRUE(lee("0744|Control|CONTROL||1|1|1|2|4|3|12|0|5|\r\n").ok());
}

TEST(CatalogoEnvio, ShippedFileNamesEveryTableWithATwinOnce)
{
    QFile f(QStringLiteral(ENV744_SOURCE));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const rt::Result<QList<FilaEnvio>> r = LeeCatalogoEnvio(f.readAll(), f.fileName());
    ASSERT_TRUE(r.ok()) << r.reason().toStdString();
    QStringList nombres;
    for (const FilaEnvio& fila : r.value())
        nombres << fila.tablaO.toUpper();
    nombres.sort();
    // The 20 names are CAB, DET and the 18 tables listed below, so with no duplicates there is no
    // room for another table. Upper-casing beforehand makes two spellings of one table count as a
    // duplicate.
    EXPECT_EQ(nombres.size(), 20);
    EXPECT_EQ(nombres.removeDuplicates(), 0);
    EXPECT_TRUE(nombres.contains("CAB") && nombres.contains("DET"));
    for (const char* t : {"F0724DIVIDEND", "F0724EXTRANJ", "F0724FIDEICOM", "F0728ITF", "F0728RET", "F0731FIDEI",
                          "F0731DETRTA", "F0731CONDOMI", "F0731FEXT", "F0731NORMAS", "F0731PAGCTA", "F0731PAGOS",
                          "F0735RETCAB", "F0731RETDET", "F0741RETCAB", "F0741DETRTA", "F0735CORREL", "F0735DIFCAS"})
        EXPECT_TRUE(nombres.contains(QLatin1String(t))) << t;
}

} // namespace
