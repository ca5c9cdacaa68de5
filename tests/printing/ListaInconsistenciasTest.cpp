#include "printing/ListaInconsistencias.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The day is above 12 and the other parts have one digit, so a swapped day and month or a lost
// leading zero shows in the header checks.
const QDateTime kMomento(QDate(2013, 3, 14), QTime(9, 5, 7));

// "sheet:x:y:text" of the texts after the header, and the frames.
QStringList Cuerpo(const QList<ComandoSpool>& c)
{
    QStringList r;
    // Starts at 6 to skip the header commands; a change in their number shifts every index used
    // below. Kinds other than text, frame and new sheet are dropped. Sheets count from 0.
    for (int i = 6; i < c.size(); ++i) {
        const ComandoSpool& k = c[i];
        if (k.tipo == ComandoSpool::Tipo::Texto)
            r << QStringLiteral("%1:%2:%3:%4").arg(k.hoja).arg(k.x).arg(k.y).arg(k.texto);
        else if (k.tipo == ComandoSpool::Tipo::Cuadro)
            r << QStringLiteral("%1:marco %2-%3").arg(k.hoja).arg(k.y).arg(k.y2);
        else if (k.tipo == ComandoSpool::Tipo::NuevaHoja)
            r << QStringLiteral("salto");
    }
    return r;
}

// Messages of 20 characters take one line each; the letter changes from one to the next and starts
// again at a after 26.
QStringList Mensajes(int n, int largo = 20)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QString(largo, QLatin1Char('a' + i % 26));
    return l;
}

} // namespace

TEST(ListaInconsistencias, HeaderOnTheFirstSheetAndEmptyListCountsZero)
{
    const QList<ComandoSpool> c = ComandosInconsistencias({}, kMomento);
    ASSERT_GE(c.size(), 6);
    EXPECT_EQ(c[1].texto, QStringLiteral("14/03/2013"));
    EXPECT_EQ(c[4].texto, QStringLiteral("09:05:07"));
    EXPECT_EQ(c[5].texto, QStringLiteral("0744 XDV Renta 2012 - Personas Naturales - v 1.0"));
    EXPECT_TRUE(c[0].negrita);
    // With no messages the count takes the first line, at 1000, and the frame runs from 900 to
    // 1270, where the next line would stand.
    EXPECT_EQ(Cuerpo(c), QStringList({"0:500:1000: Inconsistencias Detectadas :  0", "0:marco 900-1270"}));
}

TEST(ListaInconsistencias, LongMessagesSplitAt90AndSheetsHold40Lines)
{
    // 90 characters still fit on one line. At 91 the first line takes 89 and a hyphen, and the
    // other 2 follow after four blanks in place of the number. An empty message keeps its number
    // and its line.
    QStringList l = {QString(90, QLatin1Char('x')), QString(91, QLatin1Char('y')), QString()};
    QStringList c = Cuerpo(ComandosInconsistencias(l, kMomento));
    EXPECT_EQ(c[0], QStringLiteral("0:400:1000: 1. ") + QString(90, QLatin1Char('x')));
    EXPECT_EQ(c[1], QStringLiteral("0:400:1270: 2. ") + QString(89, QLatin1Char('y')) + QStringLiteral("-"));
    EXPECT_EQ(c[2], QStringLiteral("0:400:1540:    yy"));
    EXPECT_EQ(c[3], QStringLiteral("0:400:1810: 3. "));
    EXPECT_EQ(c[4], QStringLiteral("0:500:2080: Inconsistencias Detectadas :  3"));

    // Forty one-line messages fill the sheet; the count stands alone on the next one.
    c = Cuerpo(ComandosInconsistencias(Mensajes(40), kMomento));
    EXPECT_TRUE(c[39].startsWith(QStringLiteral("0:400:11530: 40. ")));
    EXPECT_EQ(c.mid(40), QStringList({"salto", "1:500:1000: Inconsistencias Detectadas :  40", "1:marco 900-1270"}));

    // Message 41 opens sheet 2 with its own number.
    c = Cuerpo(ComandosInconsistencias(Mensajes(41), kMomento));
    EXPECT_TRUE(c[41].startsWith(QStringLiteral("1:400:1000: 41. ")));

    // A two-line message starting on line 40 keeps both lines on sheet 1.
    l = Mensajes(39);
    l << QString(100, QLatin1Char('z')) << QStringLiteral("siguiente");
    c = Cuerpo(ComandosInconsistencias(l, kMomento));
    EXPECT_TRUE(c[39].startsWith(QStringLiteral("0:400:11530: 40. ")));
    EXPECT_TRUE(c[40].startsWith(QStringLiteral("0:400:11800:    ")));
    EXPECT_EQ(c[41], QStringLiteral("salto"));
    EXPECT_EQ(c[42], QStringLiteral("1:400:1000: 41. siguiente"));
}

TEST(ListaInconsistencias, ReadsWindowsTextAndKeepsALastLineWithoutItsEnd)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("Mens.txt"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes e1 and da are á and Ú in the Windows code page. The letter after each escape must
    // not be a hex digit, or the compiler would take it into the escape. The blank line in the
    // middle counts as an empty message.
    f.write("Casilla 100 inv\xe1lida\r\n\r\n\xdaltima");
    f.close();
    const rt::Result<QStringList> l = LeeListaInconsistencias(ruta);
    ASSERT_TRUE(l.ok());
    EXPECT_EQ(l.value(), QStringList({QStringLiteral("Casilla 100 inválida"), QString(), QStringLiteral("Última")}));
    EXPECT_FALSE(LeeListaInconsistencias(dir.filePath(QStringLiteral("no.txt"))).ok());
    // A FIFO at the name is refused at once, never waited on.
    const QString fifo = dir.filePath(QStringLiteral("fifo.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // This call runs on the test's own thread, so a reader that waited for a writer would hang the
    // test here.
    const rt::Result<QStringList> refusal = LeeListaInconsistencias(fifo);
    ASSERT_FALSE(refusal.ok());
    EXPECT_EQ(refusal.reason(), fifo + QStringLiteral(" no es un archivo común"));
}

TEST(ListaInconsistencias, LongMessagesSplitAgainUntilEveryPieceFitsTheFrameAndThePrintableWidth)
{
    struct Caso {
        int largo;              // of the message
        double anchoImprimible; // twips from x 0
        int piezas;
        const char* caso;
    };
    // 11906 twips is the 210 mm width of A4, and 1440 twips are two margins of 12.7 mm. At full
    // width 211 characters split into 89, 89 and 33, and 400 into four times 89 and 44. At 6000
    // the measured width forces shorter pieces, so even 90 characters need two.
    const Caso casos[] = {
        {211, 11906, 3, "A4 printed whole"},
        {211, 11906 - 1440, 3, "printer with 12.7 mm margins"},
        {400, 11906, 5, "several pieces"},
        {90, 6000, 2, "a short line on a narrow sheet"},
        {211, 6000, 5, "a long line on a narrow sheet"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        QString mensaje;
        // The running alphabet makes a lost, repeated or misplaced piece visible in the joined
        // text. It holds no hyphen, so one at the end of a piece can only come from the split, and
        // it does not contain "fin", which marks the second message.
        for (int i = 0; i < c.largo; ++i)
            mensaje += QChar(u'a' + i % 26);
        MedidaLineas medida;
        medida.anchoImprimible = c.anchoImprimible;
        const QList<ComandoSpool> comandos = ComandosInconsistencias({mensaje, QStringLiteral("fin")}, kMomento, medida);
        // The frame is the last command, and its right edge x2 is the limit for the pieces.
        const ComandoSpool& marco = comandos.last();
        ASSERT_EQ(marco.tipo, ComandoSpool::Tipo::Cuadro);
        EXPECT_LE(marco.x2, c.anchoImprimible);
        QString unido;
        int piezas = 0;
        for (qsizetype i = 6; i < comandos.size(); ++i) {
            const ComandoSpool& k = comandos[i];
            if (k.tipo != ComandoSpool::Tipo::Texto || k.texto.contains(QStringLiteral("fin"))
                || k.texto.contains(QStringLiteral("Detectadas")))
                continue;
            ++piezas;
            EXPECT_LT(k.x + medida.ancho(k.texto), marco.x2) << k.texto.toStdString();
            // The message's characters in order: after the number (" 1. ") or four blanks, before the hyphen.
            QString pieza = k.texto.mid(4);
            if (pieza.endsWith(QLatin1Char('-')))
                pieza.chop(1);
            unido += pieza;
        }
        EXPECT_EQ(piezas, c.piezas);
        EXPECT_EQ(unido.toStdString(), mensaje.toStdString());
    }
}
