/*
 * Tests the summary of a declaration from its stored rows to its numbered print file. CargaFiguras
 * reads the figures of one declaration from the database, ResumenTexto and ResumenSpool lay them
 * out as plain text and as positioned spool lines, and AsignaArchivoSpool registers a spool text
 * and writes it to a numbered file. The layout tests skip the database: they build figures by hand
 * with Figuras, wrap them with Datos, which fixes the moment so dates compare exactly, and cut the
 * output with Lineas. The database tests each create their own BaseDePrueba, and their steps build
 * on the rows left by earlier steps.
 */
#include "BaseDePrueba.h"

#include "printing/LectorSpool.h"
#include "tools/Entorno.h"
#include "tools/ResumenDeclaracion.h"
#include "LineasPrueba.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

FigurasResumen Figuras(std::initializer_list<std::pair<int, const char*>> casillas)
{
    FigurasResumen f;
    for (const auto& [n, v] : casillas) {
        // Boxes from 800 up live in a second array indexed from zero, so 871 goes to aValor800[71]
        // while 164 goes to aValor[164].
        if (n >= 800)
            f.aValor800[n - 800] = QString::fromUtf8(v);
        else
            f.aValor[n] = QString::fromUtf8(v);
    }
    return f;
}

// Every line of a summary, the last included, must end in CRLF. Splitting then leaves one empty
// piece at the end, which is checked and dropped so that sizes and indexes count real lines only.
QStringList Lineas(const QByteArray& bytes)
{
    QStringList l = QString::fromUtf8(bytes).split("\r\n");
    EXPECT_EQ(l.last(), "");
    l.removeLast();
    return l;
}

DatosResumen Datos(const FigurasResumen& f, const QString& nombre = QStringLiteral("QUISPE MAMANI ROSA ELENA"))
{
    DatosResumen d;
    d.linea = LineaComandoDeclaracion::Corta(kLineaEmpresa);
    d.nombreDeclarante = nombre;
    d.momento = QDateTime(QDate(2013, 3, 14), QTime(10, 22, 5));
    d.figuras = f;
    return d;
}

} // namespace

TEST(FigurasResumen, TotalDeudaSegunTiposDeRenta)
{
    struct Caso {
        const char* flags;
        int total;
    };
    // The first flag alone brings in boxes 164 and 365, with the sign of 164 dropped: 1200 + 300 =
    // 1500. The second adds box 146, giving 500 by itself and 2000 with the first. The third
    // changes nothing here ("101" and "1" both give 1500), and missing flags count as off.
    for (const Caso c : {Caso{"101", 1500}, Caso{"010", 500}, Caso{"", 0}, Caso{"111", 2000}, Caso{"1", 1500}}) {
        const FigurasResumen f = Figuras({{171, c.flags}, {164, "-1200"}, {146, "500"}, {365, "300"}});
        EXPECT_EQ(f.TotalDeuda(), rt::Decimal(c.total)) << c.flags;
    }
}

TEST(FigurasResumen, RectificatoriaYMontos)
{
    // The box is compared as text, not as a number: a missing box or exactly "0" means no, yet "
    // 0" with its leading space means yes.
    EXPECT_FALSE(Figuras({{871, "0"}}).Rectificatoria());
    EXPECT_TRUE(Figuras({{871, "100"}}).Rectificatoria());
    EXPECT_FALSE(Figuras({}).Rectificatoria());
    EXPECT_TRUE(Figuras({{871, " 0"}}).Rectificatoria());

    struct Caso {
        const char* texto;
        int monto;
    };
    // Amounts lose their sign and round to whole units, 1234.5 becoming 1235. A comma is accepted
    // only as a thousands separator, so "1,234" is 1234 but "1,50" gives 0, as blank or
    // non-numeric text does.
    for (const Caso c : {Caso{"", 0}, Caso{"   ", 0}, Caso{"-1200", 1200}, Caso{"1234.5", 1235}, Caso{"abc", 0},
                         Caso{"1,234", 1234}, Caso{"1,50", 0}}) {
        EXPECT_EQ(MontoCasilla(QString::fromUtf8(c.texto)), rt::Decimal(c.monto)) << c.texto;
    }

    // One separating space comes before the 12-character column: "-1,200" takes 6 characters, so 1
    // + 6 spaces precede it. Unlike MontoCasilla, the sign is kept.
    QString linea = "x";
    AgregaImporte(linea, rt::Decimal(-1200), "###,###,###,##0", 12);
    EXPECT_EQ(linea, "x       -1,200");
    linea = "x";
    AgregaImporte(linea, rt::Decimal(123456789012LL), "###,###,###,##0", 12);
    EXPECT_EQ(linea, "x 123,456,789,012"); // wider than the column: written whole
}

TEST(ResumenTexto, MascarasYAnchos)
{
    const FigurasResumen f = Figuras({{171, "111"},
                                      {164, "123456789"},  // 9 characters: grouped
                                      {166, "1234567890"}, // 10 characters: no grouping
                                      {146, "-5"},
                                      {168, "abc"}, // not numeric: no cell
                                      {598, "1234567890"}});
    DatosResumen d = Datos(f, "NOMBRE MUY LARGO QUE SE CORTA A VEINTE");
    d.figuras.bPagoEfectivo = true;
    const QStringList l = Lineas(ResumenTexto(d));
    ASSERT_EQ(l.size(), 14);
    // The plain text cuts the name to 20 characters; the spool form, tested below, keeps it whole.
    EXPECT_EQ(l[1], "RAZÓN SOCIAL   : NOMBRE MUY LARGO QUE");
    EXPECT_EQ(l[6], " ");
    EXPECT_EQ(l[8], "Rtas. Capital-1era.Cat.   123,456,789   1234567890");
    EXPECT_EQ(l[10], "Rtas. Trabajo" + QString(22, ' ') + "-5");
    // The first amount column ends at character 37 in the rows and in the total alike. The total
    // adds magnitudes, 123456789 + 5 = 123456794, although the row above prints "-5" with its
    // sign.
    EXPECT_EQ(l[11], "TOTAL:" + QString(20, ' ') + "123,456,794   1234567890");
    EXPECT_EQ(l[13], "NC 00001234  Fec.Generación: 14/03/2013");
}

TEST(ResumenSpool, FormaDeLasLineas)
{
    FigurasResumen f = Figuras({});
    f.sNumCheque = "00458812";
    // The bar separates the fields of a pPos line, so one inside a bank name has to become a space
    // or it would split the text. With the spaces around it, three spaces are expected in the
    // output.
    f.sNombreBanco = "BANCO ANDINO DEL SUR | SUCURSAL";
    DatosResumen d = Datos(f, "NOMBRE MUY LARGO QUE NO SE CORTA EN EL SPOOL");
    const QStringList l = Lineas(ResumenSpool(d));
    ASSERT_EQ(l.size(), 34);
    EXPECT_EQ(l[2], "pPos|10|175||False|8|0|");
    for (int i = 0; i < l.size(); ++i) {
        // Lines opening with "<!" are exempt from the pPos shape.
        if (l[i].startsWith("<!"))
            continue;
        EXPECT_TRUE(l[i].startsWith("pPos|10|") && l[i].endsWith("|False|8|0|")) << l[i].toStdString();
    }
    EXPECT_TRUE(l.contains("pPos|10|2100|          RAZÓN SOCIAL     : NOMBRE MUY LARGO QUE NO SE CORTA EN EL SPOOL|"
                           "False|8|0|"));
    EXPECT_TRUE(l.contains("pPos|10|2975|          NÚMERO DE CHEQUE : 00458812|False|8|0|"));
    EXPECT_TRUE(l.contains("pPos|10|3150|          BANCO            : BANCO ANDINO DEL SUR   SUCURSAL|False|8|0|"));
    EXPECT_TRUE(l.contains("pPos|10|4375|" + QString(10, ' ') + "TOTAL:" + QString(30, ' ') + "0|False|8|0|"));
    // The reader must accept what the writer produced, so a change of format has to be made on
    // both sides.
    EXPECT_TRUE(LeeSpool(ResumenSpool(d)).ok);
}

TEST(CargaFiguras, CabeceraBancoYCasillas)
{
    BaseDePrueba b;
    const auto linea = LineaComandoDeclaracion::Corta(kLineaEmpresa);
    FigurasResumen vacia = CargaFiguras(b.db(), linea);
    EXPECT_FALSE(vacia.bPagoEfectivo); // no header: a cheque payment without number or bank
    EXPECT_EQ(vacia.sNumCheque, "");

    // The description holds two names at fixed places: the long one padded to 36 characters, then
    // the short one. Only the first, trimmed, is expected as the bank's name.
    b.Ejecuta("INSERT INTO PARAM VALUES ('004', '02', ?, '000')",
              {QStringLiteral("BANCO ANDINO DEL SUR").leftJustified(36) + " B. ANDINO"});
    b.Ejecuta("INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, bcolibrad, nrocheque) "
              "VALUES (6, '20123456789', '2012', '0744', 0, '02', ' 00458812 ')");
    b.Casilla(164, "1200");
    b.Casilla(871, "0");
    b.Casilla(721, "1.0");
    b.Ejecuta("INSERT INTO DET (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, CASILLA, I_VALOR) "
              "VALUES (6, '20123456789', '2012', '0744', 0, '750', 'x')"); // no place: skipped
    b.Ejecuta("INSERT INTO DET (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, CASILLA, I_VALOR) "
              "VALUES (6, '20123456789', '2012', '0744', 1, '166', '99')"); // other week
    const FigurasResumen f = CargaFiguras(b.db(), linea);
    EXPECT_FALSE(f.bPagoEfectivo);
    EXPECT_EQ(f.sNumCheque, "00458812");
    EXPECT_EQ(f.sNombreBanco, "BANCO ANDINO DEL SUR");
    EXPECT_EQ(f.Casilla(164), "1200");
    EXPECT_EQ(f.Casilla(871), "0");
    EXPECT_EQ(f.Casilla(166), "");
    EXPECT_EQ(f.Casilla(721), "");

    // A cheque number made only of spaces counts as none, which turns the payment into cash.
    b.Ejecuta("UPDATE CAB SET nrocheque = '   '");
    EXPECT_TRUE(CargaFiguras(b.db(), linea).bPagoEfectivo);

    // A cheque number with a null bank code is refused with an exception instead of yielding a
    // summary without a bank.
    b.Ejecuta("UPDATE CAB SET nrocheque = '77', bcolibrad = NULL");
    EXPECT_THROW((void)CargaFiguras(b.db(), linea), ErrorTecnico);
}

TEST(AsignaArchivoSpool, NumeracionFilaYArchivoExclusivo)
{
    BaseDePrueba b;
    const QString rpt = b.dir.filePath("RPT");
    ASSERT_TRUE(QDir().mkpath(rpt));
    const QDateTime m(QDate(2013, 3, 14), QTime(10, 22, 5));

    // Two counters run here. The file number is shared by all reports, while Secuencia counts per
    // report code: RP0027 gets files 1 and 4 but sequences 1 and 2, so the number skipped because
    // of the left-over file uses up no sequence.
    EXPECT_EQ(AsignaArchivoSpool(b.db(), rpt, "RP0027", 6, "20123456789", "ADMIN", "uno", m), "00000001.PRN");
    EXPECT_EQ(AsignaArchivoSpool(b.db(), rpt, "RP0026", 6, "20123456789", "ADMIN", "dos", m), "00000002.PRN");
    // A left-over file of the next number is not overwritten.
    QFile resto(rpt + "/00000003.PRN");
    ASSERT_TRUE(resto.open(QIODevice::WriteOnly));
    resto.write("resto");
    resto.close();
    EXPECT_EQ(AsignaArchivoSpool(b.db(), rpt, "RP0027", 6, "20123456789", "ADMIN", "tres", m), "00000004.PRN");

    QFile f(rpt + "/00000004.PRN");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "tres");
    QFile r(rpt + "/00000003.PRN");
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    EXPECT_EQ(r.readAll(), "resto");

    // The date as stored (the field is a date: the recordset would hand it over as one).
    auto rs = b->openRecordset("SELECT CodRep, Secuencia, Archivo, CAST(Fecha AS TEXT), Usuario, tip_doc_d, DOC_ID_D "
                               "FROM SPOOL ORDER BY Archivo")
                  .take();
    ASSERT_TRUE(rs);
    QStringList filas;
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList campos;
        for (int i = 0; i < 7; ++i)
            campos << rs->Fields(i).toString();
        filas << campos.join(",");
    }
    EXPECT_EQ(filas, QStringList({"RP0027,000001,00000001.PRN,2013-03-14 10:22:05,ADMIN,6,20123456789",
                                  "RP0026,000001,00000002.PRN,2013-03-14 10:22:05,ADMIN,6,20123456789",
                                  "RP0027,000002,00000004.PRN,2013-03-14 10:22:05,ADMIN,6,20123456789"}));

    // No folder: nothing registered.
    EXPECT_THROW((void)AsignaArchivoSpool(b.db(), b.dir.filePath("NADA"), "RP0027", 6, "1", "ADMIN", "x", m), ErrorTecnico);
    // A folder that refuses the file: the row is rolled back.
    const QString soloLectura = b.dir.filePath("RO");
    ASSERT_TRUE(QDir().mkpath(soloLectura));
    QFile::setPermissions(soloLectura, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // An account such as root can write in spite of the folder's permissions, so a trial file
    // decides whether the refusal can be tested at all.
    if (!QFile(soloLectura + "/prueba").open(QIODevice::WriteOnly)) {
        EXPECT_THROW((void)AsignaArchivoSpool(b.db(), soloLectura, "RP0027", 6, "1", "ADMIN", "x", m), ErrorTecnico);
    }
    // Still the three rows of the successful calls: a failed call must not leave a row pointing to
    // a file that was never written.
    EXPECT_EQ(b->scalar("SELECT COUNT(*) FROM SPOOL").value().toInt(), 3);
    QFile::setPermissions(soloLectura, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
