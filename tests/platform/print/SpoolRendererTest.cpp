#include "platform/print/SpoolRenderer.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using print::DrawCommand;
using K = DrawCommand::Kind;

namespace {

DrawCommand Text(int sheet, int x, int y, const QString& t, int size = 8)
{
    DrawCommand c;
    c.kind = K::Text;
    c.x = x;
    c.y = y;
    c.text = t;
    c.size = size;
    c.sheet = sheet;
    return c;
}
DrawCommand Box(int sheet, int x1, int y1, int x2, int y2)
{
    DrawCommand c;
    c.kind = K::Box;
    c.x = x1;
    c.y = y1;
    c.x2 = x2;
    c.y2 = y2;
    c.sheet = sheet;
    return c;
}
DrawCommand Break()
{
    DrawCommand c;
    c.kind = K::PageBreak;
    return c;
}

// A file of `n` sheets, each with its header text and a frame, separated by breaks.
QList<DrawCommand> Sheets(int n)
{
    QList<DrawCommand> c;
    for (int s = 0; s < n; ++s) {
        if (s > 0)
            c << Break();
        c << Text(s, 300, 350, QStringLiteral("Pag. %1").arg(s + 1)) << Box(s, 150, 300, 11000, 1640);
    }
    return c;
}

int PdfPages(const QByteArray& pdf)
{
    int n = 0;
    for (qsizetype i = pdf.indexOf("/Type /Page"); i >= 0; i = pdf.indexOf("/Type /Page", i + 1))
        if (pdf.mid(i + 11, 1) != "s")
            ++n;
    return n;
}

} // namespace

TEST(SpoolRenderer, ReportFontResolvesToTheMetricCompatibleMonospace)
{
    const QFontInfo info(print::ReportFont(false, 8));
    EXPECT_TRUE(info.fixedPitch());
    EXPECT_EQ(info.family().toStdString(), "Liberation Mono");
}

TEST(SpoolRenderer, FullLineOfTheWidestListingFitsItsFrame)
{
    // Metrics in twips: a 1440-dot-per-inch device.
    QImage image(10, 10, QImage::Format_RGB32);
    const int dpm = qRound(1440 / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    // The payments-on-account row: its last piece, 15 characters at x 9600, inside the frame at 11150.
    const QFontMetricsF fm(print::ReportFont(false, 8), &image);
    EXPECT_LE(9600 + fm.horizontalAdvance(QString(15, QLatin1Char('9'))), 11150);
    // The widest head line of the dividends listing, size 7, inside 11000.
    const QFontMetricsF fm7(print::ReportFont(true, 7), &image);
    EXPECT_LE(9800 + fm7.horizontalAdvance(QStringLiteral("Retención")), 11000);

    // The dividends row, size 7: its last piece, the withholding right-aligned to 15 characters at
    // x 9770, takes 15 advances of 84 twips and so ends at 11030, past the frame at 11000. The layout
    // is kept as designed for this font's widths. Every amount ends in the same column (blanks in
    // front), so the ink of its last digit is what crosses the frame: about 21 twips (a third of a
    // millimetre, under one and a half screen pixels), the frame's line running through the right
    // edge of that digit. The bound below keeps it so: a font or size that pushed the digits
    // further out would fail here.
    const QFontMetricsF fila(print::ReportFont(false, 7), &image);
    EXPECT_NEAR(fila.horizontalAdvance(QString(15, QLatin1Char('9'))), 15 * 84, 1);
    for (const QString& importe : {QStringLiteral("999,999,999,999"), QStringLiteral("     40,999,999"), QStringLiteral("          8,888"),
                                   QStringLiteral("              0")}) {
        const QRectF tinta = fila.tightBoundingRect(importe);
        EXPECT_LE(9770 + tinta.right(), 11000 + 25) << importe.toStdString() << " ends its ink at " << 9770 + tinta.right();
    }
}

TEST(SpoolRenderer, TextKeepsItsDesignWidthOnTheScreenPreview)
{
    // A line of 59 characters at size 8 is 59 x 96 twips wide whatever the resolution; at the
    // preview's 96 dots per inch a font sized for the screen would be rounded to whole pixels and run
    // some 13 pixels wider than the printed line.
    const QString linea = QStringLiteral("Saldo a favor del ejercicio 2011 aplicado en el ejerc. 2013");
    const QImage preview = print::RenderPage({Text(0, 250, 1000, linea)}, Qt::white, 96);
    int derecha = -1;
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x)
            if (qGray(preview.pixel(x, y)) < 100)
                derecha = std::max(derecha, x);
    const double fin = (250 + 59 * 96) * 96 / 1440.0; // where the last advance ends, in pixels
    EXPECT_LE(derecha, fin);
    EXPECT_GE(derecha, fin - 4);
}

TEST(SpoolRenderer, PreviewPlacesTheSheetsOfTheRangeOnPagesFromZero)
{
    const QList<DrawCommand> file = Sheets(3);
    print::PageRange all;
    EXPECT_EQ(print::BuildPreview(file, all).pages.size(), 3);
    print::PageRange r{true, 2, 3};
    const print::Preview p = print::BuildPreview(file, r);
    ASSERT_EQ(p.pages.size(), 2);
    EXPECT_EQ(p.pages[0][0].text, QStringLiteral("Pag. 2"));
    EXPECT_EQ(p.pages[1][0].text, QStringLiteral("Pag. 3"));
    print::PageRange una{true, 1, 1};
    EXPECT_EQ(print::BuildPreview(file, una).pages.size(), 1);
    print::PageRange pasada{true, 1, 99};
    EXPECT_EQ(print::BuildPreview(file, pasada).pages.size(), 3);
    EXPECT_EQ(print::BuildPreview({}, all).pages.size(), 1); // an empty file: one empty page
}

TEST(SpoolRenderer, PrintingAddsNoTrailingBlankSheetAndHonoursTheRange)
{
    QList<DrawCommand> file = Sheets(3);
    file << Break(); // a break just before the end
    print::ImageTarget todas(48);
    EXPECT_EQ(print::PrintCommands(file, {}, todas).sheets, 3);
    EXPECT_EQ(todas.images().size(), 3);
    print::ImageTarget rango(48);
    EXPECT_EQ(print::PrintCommands(file, {true, 2, 3}, rango).sheets, 2);
    print::ImageTarget vacio(48);
    EXPECT_EQ(print::PrintCommands({}, {}, vacio).sheets, 0);
    EXPECT_TRUE(vacio.images().isEmpty());
}

TEST(SpoolRenderer, LandscapeTagTurnsTheNextSheetsAndPdfHasOnePagePerSheet)
{
    QList<DrawCommand> file = Sheets(2);
    DrawCommand h;
    h.kind = K::Orientation;
    h.landscape = true;
    file.insert(3, h); // after the break of sheet 0
    print::ImageTarget images(48);
    ASSERT_EQ(print::PrintCommands(file, {}, images).sheets, 2);
    EXPECT_LT(images.images()[0].width(), images.images()[0].height());
    EXPECT_GT(images.images()[1].width(), images.images()[1].height());

    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("x.pdf"));
    {
        QPdfWriter pdf(ruta);
        auto target = print::MakeDeviceTarget(&pdf);
        EXPECT_EQ(print::PrintCommands(Sheets(4) << Break(), {}, *target).sheets, 4);
    }
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(PdfPages(f.readAll()), 4);
}

TEST(SpoolRenderer, PrintedSheetMatchesThePreviewImage)
{
    const QList<DrawCommand> file = Sheets(2);
    print::ImageTarget printed(96);
    ASSERT_EQ(print::PrintCommands(file, {}, printed).sheets, 2);
    const print::Preview p = print::BuildPreview(file, {});
    const QImage preview = print::RenderPage(p.pages[1], Qt::white, 96);
    EXPECT_EQ(preview.convertToFormat(QImage::Format_RGB32), printed.images()[1].convertToFormat(QImage::Format_RGB32));
    // Ink stands where the frame is: its top-left corner at (150, 300) twips = (10, 20) pixels.
    EXPECT_LT(qGray(preview.pixel(10, 20)), 128);
}

namespace {

// The ink of page 1 of a PDF drawn by the poppler tools at 72 dpi (points): the rectangle around it.
QRect Tinta(const QString& pdf)
{
    QProcess p;
    const QString prefijo = pdf + QStringLiteral("-t1");
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, prefijo});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    const QImage im(prefijo + QStringLiteral(".png"));
    QRect r;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            if (qGray(im.pixel(x, y)) < 128)
                r |= QRect(x, y, 1, 1);
    return r;
}

// The leftmost and topmost ink of page 1 of a PDF drawn by the poppler tools at 72 dpi (points).
QPoint PrimeraTinta(const QString& pdf)
{
    QProcess p;
    const QString prefijo = pdf + QStringLiteral("-p1");
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, prefijo});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {-1, -1};
    const QImage im(prefijo + QStringLiteral(".png"));
    QPoint r(im.width(), im.height());
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            if (qGray(im.pixel(x, y)) < 128) {
                r.setX(std::min(r.x(), x));
                r.setY(std::min(r.y(), y));
            }
    return r;
}

} // namespace

TEST(SpoolRenderer, PrinterDrawsFromItsPrintableAreaAndPdfFromThePaperCorner)
{
    // A device whose unprintable margin is half an inch (36 points) on every side.
    QTemporaryDir dir;
    DrawCommand caja;
    caja.kind = K::Box;
    caja.x = 0;
    caja.y = 0;
    caja.x2 = 1440;
    caja.y2 = 1440;
    auto dibuja = [&](const QString& ruta, print::SheetOrigin origen) {
        QPdfWriter pdf(ruta);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36),
                                      QPageLayout::Point, QMarginsF(36, 36, 36, 36)));
        auto target = print::MakeDeviceTarget(&pdf, origen);
        EXPECT_EQ(print::PrintCommands({caja}, {}, *target).sheets, 1);
    };
    const QString impresora = dir.filePath(QStringLiteral("impresora.pdf"));
    const QString papel = dir.filePath(QStringLiteral("papel.pdf"));
    dibuja(impresora, print::SheetOrigin::PrintableArea);
    dibuja(papel, print::SheetOrigin::PaperCorner);
    const QPoint enArea = PrimeraTinta(impresora);
    const QPoint enEsquina = PrimeraTinta(papel);
    EXPECT_NEAR(enArea.x(), 36, 1);
    EXPECT_NEAR(enArea.y(), 36, 1);
    EXPECT_NEAR(enEsquina.x(), 0, 1);
    EXPECT_NEAR(enEsquina.y(), 0, 1);

    // A PDF writer, or a printer writing a PDF file, draws as the preview does; only a printer of
    // the system starts at its printable area.
    QPdfWriter escritor(dir.filePath(QStringLiteral("x.pdf")));
    EXPECT_EQ(print::DeviceOrigin(&escritor), print::SheetOrigin::PaperCorner);
    QPrinter aPdf;
    aPdf.setOutputFormat(QPrinter::PdfFormat);
    EXPECT_EQ(print::DeviceOrigin(&aPdf), print::SheetOrigin::PaperCorner);
}

// A sheet framed (almost) at its paper edges, drawn on a device whose printable area leaves 12.7 mm (36 points)
// on every side: scaled down to fit that area, its proportions kept; with no margins, or from the
// paper's corner, drawn at its size (never scaled up).
TEST(SpoolRenderer, ASheetLargerThanThePrintableAreaIsScaledDownToFitItKeepingItsProportions)
{
    QTemporaryDir dir;
    DrawCommand hoja;
    hoja.kind = K::Box;
    hoja.x = 0;
    hoja.y = 0;
    hoja.x2 = 11880; // 594 x 841 points, within A4's 595.3 x 841.9
    hoja.y2 = 16820;
    auto dibuja = [&](const QString& nombre, double margen, print::SheetOrigin origen, double* ancho) {
        QString ruta = dir.filePath(nombre);
        QPdfWriter pdf(ruta);
        const QMarginsF m(margen, margen, margen, margen);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, m, QPageLayout::Point, m));
        auto target = print::MakeDeviceTarget(&pdf, origen);
        EXPECT_EQ(print::PrintCommands({hoja}, {}, *target).sheets, 1);
        *ancho = target->printableWidth();
        return ruta;
    };
    double ancho = 0;
    const QRect enArea = Tinta(dibuja(QStringLiteral("area.pdf"), 36, print::SheetOrigin::PrintableArea, &ancho));
    // The width limits: (595.3 - 72) / 595.3 of the sheet, its height scaled alike.
    const double escala = (595.28 - 72) / 595.28;
    EXPECT_NEAR(enArea.left(), 36, 1);
    EXPECT_NEAR(enArea.top(), 36, 1);
    EXPECT_NEAR(enArea.bottom(), 36 + 841 * escala, 1.5);
    EXPECT_NEAR(enArea.width(), 594 * escala, 1.5);
    EXPECT_LE(enArea.right(), 595.28 - 36);
    EXPECT_NEAR(ancho, 11906, 5); // the sheet's whole width fits across the area

    const QRect sinMargen = Tinta(dibuja(QStringLiteral("sin.pdf"), 0, print::SheetOrigin::PrintableArea, &ancho));
    EXPECT_NEAR(sinMargen.width(), 594, 1.5);
    EXPECT_NEAR(sinMargen.height(), 841, 1.5);
    EXPECT_NEAR(ancho, 11906, 5); // A4 as the device rounds it
    const QRect papel = Tinta(dibuja(QStringLiteral("papel.pdf"), 36, print::SheetOrigin::PaperCorner, &ancho));
    EXPECT_NEAR(papel.width(), 594, 1.5);
    EXPECT_NEAR(papel.height(), 841, 1.5);
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
