/*
 * Pins down the exact text ImpLinea writes to a spool and the counters it keeps while doing so.
 * Escritor joins a writer to a buffer in memory, and lineas reads back what was written so far, so
 * a test can alternate between writing and checking. Several tests set the writer's public
 * counters by hand to reach a later sheet or the end of a range without printing all that leads
 * there. Others pass the bytes to LeeSpool, because writer and reader have to agree on what is
 * text and on how large a file or line may be.
 */
#include "printing/ImpLinea.h"
#include "printing/LectorSpool.h"

#include <QBuffer>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The buffer is declared before the writer that keeps a pointer to it, so it is built first and
// destroyed last.
struct Escritor {
    QBuffer buffer;
    ImpLinea imp;
    Escritor()
    {
        buffer.open(QIODevice::WriteOnly);
        imp.setSalida(&buffer);
    }
    // Looks at the whole buffer without using it up, so it can be called again after more writing.
    // Splitting leaves an empty piece after the final CRLF, which removeLast takes off; an empty
    // buffer therefore gives an empty list.
    QStringList lineas() const
    {
        const QString texto = QString::fromUtf8(buffer.data());
        EXPECT_TRUE(texto.isEmpty() || texto.endsWith(QLatin1String("\r\n")));
        QStringList l = texto.split(QStringLiteral("\r\n"));
        l.removeLast();
        return l;
    }
};

// Leaves the order number unset. Tests that need the numbers fill them in on their own copy.
DatosCabecera Declarante()
{
    return {QStringLiteral("10123456781"), QStringLiteral("QUISPE MAMANI ROSA ELENA"), QString(),
            QStringLiteral("99999999"), QStringLiteral("12")};
}

} // namespace

TEST(EscribeCabecera, PrimeraHojaDibujaLaCabeceraFijaSinSaltoNiEtiqueta)
{
    Escritor e;
    // Starts at a value that cannot be right, to show that the first header sets the number to 0
    // whatever the caller held.
    int hoja = 99;
    e.imp.EscribeCabecera(hoja, 0, QString(), Declarante());
    EXPECT_EQ(hoja, 0);
    // The last field of each command is the sheet counted from 0, while the printed page number
    // counts from 1, so sheet 0 reads "Pag. 1". The order of the lines is checked too.
    const QStringList esperado = {
        "pPos|300|350|TAVRO|True|16|0|",
        "pPos|300|750|DECLARACION|False|8|0|",
        "pPos|550|1100|PAGO|False|8|0|",
        "pPos|550|1330|0744|True|12|0|",
        "pCuadro|150|300|1700|1640|0|",
        "pCuadro|8500|300|11000|650|0|",
        "pPos|3050|400|DECLARACIÓN PAGO ANUAL IMPUESTO A LA RENTA|True|9|0|",
        "pPos|9000|400|Pag. 1|False|8|0|",
        "pPos|4100|670|PERSONAS NATURALES|True|9|0|",
        "pPos|3750|900|Ejercicio Gravable 2012|False|8|0|",
        "pCuadro|1700|300|8500|1100|0|",
        "pPos|1750|1170|RUC|False|8|0|",
        "pPos|3850|1170|10123456781|True|8|0|",
        "pCuadro|8500|1100|11000|1370|0|",
        "pPos|9030|1170|        |False|8|0|",
        "pPos|9030|1440|12|False|8|0|",
        "pCuadro|1700|1100|3800|1370|0|",
        "pCuadro|1700|1370|3800|1640|0|",
        "pPos|1750|1450|Apellidos y nombres|False|8|0|",
        "pPos|3850|1450|QUISPE MAMANI ROSA ELENA|True|8|0|",
        "pCuadro|3800|1370|8500|1640|0|",
        "pPos|9000|670|Copia para el|False|8|0|",
        "pPos|9000|900|Contribuyente|False|8|0|",
        "pCuadro|8500|300|11000|1100|0|",
        "pCuadro|8500|1100|11000|1640|0|",
    };
    EXPECT_EQ(e.lineas(), esperado);
}

TEST(EscribeCabecera, HojasSiguientesEmpiezanConSaltoYOrientacionMientrasHayaUnaHoja)
{
    Escritor e;
    int hoja = 0;
    e.imp.EscribeCabecera(hoja, 150, QString(), Declarante());
    e.buffer.buffer().clear();
    // Emptying the array does not move the device's position. Without the seek the next write
    // would land at the old offset and not at the start.
    e.buffer.seek(0);
    e.imp.EscribeCabecera(hoja, 150, QStringLiteral("F0724EXTRANJ"), Declarante());
    EXPECT_EQ(hoja, 1);
    QStringList l = e.lineas();
    ASSERT_GE(l.size(), 3);
    EXPECT_EQ(l[0], "pNuevaHoja");
    EXPECT_EQ(l[1], "<!Orientacion!>H<!/Orientacion!>");
    // The second argument moves the header to the right: 300 + 150 = 450 here, and 9000 + 150 =
    // 9150 for the page number below.
    EXPECT_EQ(l[2], "pPos|450|350|TAVRO|True|16|1|");
    EXPECT_TRUE(l.contains("pPos|9150|400|Pag. 2|False|8|1|"));
    EXPECT_EQ(e.imp.iLineaHoja, 1); // the tag counts as a plain line

    // Once the line writer is past its first sheet the tag is dropped.
    e.buffer.buffer().clear();
    e.buffer.seek(0);
    // Set by hand, since headers alone do not move the writer's own sheet count; hoja, which they
    // do advance, is a separate number.
    e.imp.iNroHojas = 2;
    e.imp.EscribeCabecera(hoja, 0, QStringLiteral("F0731PAGOS"), Declarante());
    l = e.lineas();
    EXPECT_EQ(l[0], "pNuevaHoja");
    EXPECT_EQ(l[1], "pPos|300|350|TAVRO|True|16|2|");
    EXPECT_EQ(e.imp.iLineaHoja, 1);
}

TEST(EscribeCabecera, NumerosDeOrdenYControlSoloConOrden)
{
    Escritor e;
    DatosCabecera d = Declarante();
    int hoja = 0;
    e.imp.EscribeCabecera(hoja, 0, QString(), d);
    EXPECT_EQ(e.lineas().size(), 25); // control number alone prints nothing

    Escritor f;
    d.nroOrden = QStringLiteral("8765432");
    d.nroControl = QStringLiteral("123456789");
    // A new writer starts again at sheet 0, although hoja is the same variable as before.
    f.imp.EscribeCabecera(hoja, 0, QString(), d);
    const QStringList l = f.lineas();
    ASSERT_EQ(l.size(), 31);
    // The first 25 lines are the usual header and the six after them come with the order number.
    // That number is aligned to 8 places, so its 7 digits get one blank in front.
    EXPECT_EQ(l.mid(25), QStringList({
                             "pCuadro|150|1640|2650|1910|0|",
                             "pPos|300|1720|NRO. CONTROL: |False|8|0|",
                             "pPos|1800|1720|123456789|True|8|0|",
                             "pCuadro|8500|1640|11000|1910|0|",
                             "pPos|8700|1720|NRO. ORDEN: |False|8|0|",
                             "pPos|9950|1720| 8765432|True|8|0|",
                         }));
}

TEST(EscribeLinea, LineasPlanasYSaltoDeHojaA83)
{
    Escritor e;
    QString tag = "<!font!>Courier New<!/font!>";
    e.imp.EscribeEtiqueta(tag);
    // The tag counts as the first line of the sheet, so 82 more make 83 and bring on the break. It
    // takes no height, though: line i lies at 175 * (i + 1), which gives 14350 for the last one.
    for (int i = 0; i < 82; ++i) {
        QString t = QStringLiteral("linea %1").arg(i);
        e.imp.EscribeLinea(t);
        if (i == 0) {
            EXPECT_EQ(t, "pPos|10|175|linea 0|False|8|0|"); // composed line left in the argument
        }
    }
    QStringList l = e.lineas();
    // One tag, 82 lines and the break. The break is written along with the line that fills the
    // sheet, without waiting for the next one.
    ASSERT_EQ(l.size(), 84);
    EXPECT_EQ(l[0], tag);
    EXPECT_EQ(l[82], "pPos|10|14350|linea 81|False|8|0|");
    EXPECT_EQ(l[83], "pNuevaHoja");
    EXPECT_EQ(e.imp.iNroHojas, 2);
    EXPECT_EQ(e.imp.iLineaHoja, 0);

    // Second sheet: tags leave no trace and are not counted; y keeps growing.
    QString otraTag = "<!Orientacion!>V<!/Orientacion!>";
    e.imp.EscribeEtiqueta(otraTag);
    QString t = "siguiente";
    e.imp.EscribeLinea(t);
    l = e.lineas();
    EXPECT_EQ(l.size(), 85);
    // The position does not start over on the new sheet: 14350 + 175 = 14525. Only the sheet field
    // changes, to 1.
    EXPECT_EQ(l.last(), "pPos|10|14525|siguiente|False|8|1|");
    EXPECT_EQ(e.imp.iLineaHoja, 1);
}

TEST(EscribeLinea, LargoDeHojaSegunAnchoOFijo)
{
    struct Caso {
        int ancho;
        int fijas;
        int esperado;
    };
    // A width of 83 or more gives 83 lines and a width of 82 gives 85. A fixed count other than 0
    // wins over the width, as in the last case.
    for (const Caso c : {Caso{104, 0, 83}, Caso{83, 0, 83}, Caso{82, 0, 85}, Caso{104, 80, 80}}) {
        Escritor e;
        e.imp.iAnchoLinea = c.ancho;
        e.imp.lineasPorHojaFijas = c.fijas;
        int escritas = 0;
        while (e.imp.iNroHojas == 1) {
            // Made anew each time round, because EscribeLinea leaves the composed line in its
            // argument and a reused string would be wrapped again.
            QString t = "x";
            e.imp.EscribeLinea(t);
            ++escritas;
        }
        EXPECT_EQ(escritas, c.esperado) << c.ancho << " " << c.fijas;
    }
}

TEST(EscribeLinea, DesbordamientoDeLaPosicionEsError6)
{
    Escritor e;
    // Leaves room for exactly one step of 175 below 32767, the largest signed 16-bit value. The
    // first line must still go through, and the second must fail instead of wrapping round.
    e.imp.iPosLinea = 32767 - 175;
    QString t = "ultima";
    e.imp.EscribeLinea(t);
    QString u = "una mas";
    try {
        e.imp.EscribeLinea(u);
        FAIL() << "sin error";
    } catch (const ErrorSpool& err) {
        EXPECT_EQ(err.numero(), 6);
    }
}

TEST(EscribePos, FormasDeLinea)
{
    Escritor e;
    e.imp.EscribePos(100, 200, "Hola", true, 9, 3);
    // Writing a break directly does not take the writer off its first sheet, so the tag after it
    // is still printed. The same tag is dropped once iNroHojas is 2, which leaves four lines from
    // five calls to write.
    e.imp.EscribeNuevaHoja();
    e.imp.EscribeEtiqueta("<!Color!>&H00FFFFC0&<!/Color!>");
    e.imp.EscribeCuadro(1, 2, 3, 4, 5);
    e.imp.iNroHojas = 2;
    e.imp.EscribeEtiqueta("<!Color!>&H00FFFFC0&<!/Color!>");
    EXPECT_EQ(e.lineas(), QStringList({"pPos|100|200|Hola|True|9|3|", "pNuevaHoja",
                                       "<!Color!>&H00FFFFC0&<!/Color!>", "pCuadro|1|2|3|4|5|"}));
    EXPECT_EQ(e.imp.iLineaHoja, 1); // the tag counts as a line of the first sheet
}

TEST(EscribePos, TextoDeUsuarioNoRompeLaLinea)
{
    Escritor e;
    // The bar separates fields and CRLF ends a line, so neither may pass through from the data.
    // Each such character becomes one blank, which is why CR and LF together leave two.
    e.imp.EscribePos(10, 20, "A|B\r\nC", false, 8, 0);
    QString t = "x|y\nz";
    e.imp.EscribeLinea(t);
    EXPECT_EQ(e.lineas(), QStringList({"pPos|10|20|A B  C|False|8|0|", "pPos|10|175|x y z|False|8|0|"}));
}

// Data never becomes a tag or a command: a name that begins with "<!" (well formed or not) or reads
// "pNuevaHoja" is printed as text on every sheet, and the reader gives back the very same text.
TEST(EscribePos, DatosQueParecenEtiquetasSeImprimenComoTexto)
{
    // Besides tags and a bare command, the list holds texts with % marks. Those would be altered
    // if the line were put together by repeated calls to QString::arg, which would take them for
    // places to fill.
    const QStringList datos = {"<!X AGENTE", "<!Color!>&H000000FF&<!/Color!>", "<!Orientacion!>H<!/Orientacion!>",
                               "<!nHojas!>9<!/nHojas!>", "<!font!>Courier New<!/font!>", "pNuevaHoja", "<!", "!>aHoja<!",
                               "15%000", "50%1 %2 %9", "%3%4%5%6", "%L1"};
    // Tags are dropped after the first sheet, so data that looks like one has to be tried on both
    // sides of that change.
    for (const int hojas : {1, 2}) {
        Escritor e;
        e.imp.iNroHojas = hojas;
        for (const QString& d : datos) {
            e.imp.EscribePos(100, 200, d, false, 8, 0);
            QString t = d;
            e.imp.EscribeLinea(t);
        }
        const LecturaSpool l = LeeSpool(e.buffer.data());
        ASSERT_TRUE(l.ok) << l.lineaError << " " << l.error.toStdString();
        ASSERT_EQ(l.comandos.size(), datos.size() * 2) << hojas;
        // Each text was written twice in a row, once by each method, so commands 2k and 2k + 1
        // both belong to text k.
        for (qsizetype i = 0; i < l.comandos.size(); ++i) {
            EXPECT_EQ(l.comandos[i].tipo, ComandoSpool::Tipo::Texto) << i;
            EXPECT_EQ(l.comandos[i].texto, datos[i / 2]) << i;
        }
        // Only the lines from EscribeLinea count, 12 on each pass. That is well below a full
        // sheet, so no break slips in among the commands.
        EXPECT_EQ(e.imp.iLineaHoja, datos.size());
    }
}

TEST(EscribeRenglon, DispositivoCerradoEsError)
{
    // The buffer is never opened, so a write to it fails, and the writer has to report that
    // instead of losing the line.
    QBuffer cerrado;
    ImpLinea imp(&cerrado);
    EXPECT_THROW(imp.EscribeCuadro(0, 0, 1, 1, 0), ErrorSpool);
}

TEST(AlineaDerecha, RellenaALaIzquierdaHasta80Blancos)
{
    // Three characters in a width of 8 get five blanks. Text that already fills the width or goes
    // past it comes back uncut.
    EXPECT_EQ(AlineaDerecha("123", 8), "     123");
    EXPECT_EQ(AlineaDerecha("12345678", 8), "12345678");
    EXPECT_EQ(AlineaDerecha("123456789", 8), "123456789");
    EXPECT_EQ(AlineaDerecha("", 100).size(), 80);
}

// The writer keeps the reader's limits: it stops before the line that would take the file past
// kMaxArchivoSpool bytes, and before a line the reader would refuse; what it wrote is read whole.
TEST(EscribeRenglon, ElEscritorSeDetieneAntesDeLoQueElLectorRechaza)
{
    QBuffer salida;
    salida.open(QIODevice::WriteOnly);
    ImpLinea imp(&salida);
    // All ASCII, so its length in characters is also its length in bytes: 293, or 295 with the
    // CRLF. The size check below relies on this.
    const QString linea = QStringLiteral("pPos|10|175|") + QString(270, QLatin1Char('x')) + QStringLiteral("|False|8|0|");
    int numero = -1;
    qint64 escritas = 0;
    try {
        // Ends only when the writer throws. The count goes up after a successful write, so the
        // refused line is not in it and the total can be compared with what the reader finds.
        for (;; ++escritas)
            imp.EscribeRenglon(linea);
    } catch (const ErrorSpool& e) {
        numero = e.numero();
        EXPECT_TRUE(e.texto().contains(QStringLiteral("tamaño máximo"))) << e.texto().toStdString();
    }
    EXPECT_EQ(numero, 6);
    EXPECT_LE(salida.size(), kMaxArchivoSpool);
    EXPECT_GT(salida.size() + linea.size() + 2, kMaxArchivoSpool); // stopped at the limit, not before
    const LecturaSpool lectura = LeeSpool(salida.data());
    EXPECT_TRUE(lectura.ok) << lectura.error.toStdString();
    EXPECT_EQ(lectura.comandos.size(), escritas);

    QBuffer otra;
    otra.open(QIODevice::WriteOnly);
    ImpLinea larga(&otra);
    // One character over the limit. The buffer must stay empty, which shows that the length is
    // checked before any of the line is written.
    EXPECT_THROW(larga.EscribeRenglon(QString(kMaxLineaSpool + 1, QLatin1Char('x'))), ErrorSpool);
    EXPECT_EQ(otra.size(), 0);
}
