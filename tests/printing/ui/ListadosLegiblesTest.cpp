// Every annex listing filled at the widest values its fields can store, and with rows enough for the
// widest totals: drawn in the report font, no piece of a line reaches the next one, the frame around
// it or the edge of the sheet.

#include "../BaseImpresion.h"

#include "printing/ui/frmPreview.h"

#include "declaration/model/Edicion.h"

#include "platform/print/SpoolRenderer.h"

#include <QDir>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The widest amount the registers and the import take: ten integer digits and two decimals.
const QString kMonto = QStringLiteral("9999999999.99");
// The widest sums the entries compute: box 127's total of four amounts and its payment with the
// interest; the payments' total of the amount and the interest.
const QString kTotal127 = QStringLiteral("39999999999.96");
const QString kPago127 = QStringLiteral("49999999999.95");
const QString kPagoTotal = QStringLiteral("19999999999.98");
// The widest voucher of box 107: twelve integer digits and two decimals.
const QString kComprobante = QStringLiteral("999999999999.99");
// The widest dividend: twelve digits, whole units.
const QString kDividendo = QStringLiteral("999999999999");
// Rows of each listing: a hundred of the widest amounts make a total of twelve integer digits, the
// widest a register list closes with (box 127: 25 of its widest sums).
constexpr int kFilas = 100;
constexpr int kFilas127 = 25;
// Ink closer than half a character of the smallest size (5 points) to the next piece touches it.
constexpr double kSeparacion = 30;
// A document number filling its 15-character field.
const QString kDocumento = QString(15, QLatin1Char('W'));

constexpr int kAnchoA4 = 11906; // twips
constexpr int kAltoA4 = 16838;

// Widths as the renderer draws them: the report font sized in twips.
class Medidas {
public:
    double ancho(const QString& texto, bool negrita, int tamano)
    {
        const int clave = tamano * 2 + (negrita ? 1 : 0);
        auto it = metricas_.find(clave);
        if (it == metricas_.end()) {
            QFont f = print::ReportFont(negrita, tamano);
            f.setPixelSize(qRound(f.pointSizeF() * print::kTwipsPerInch / 72.0));
            it = metricas_.insert(clave, std::make_shared<QFontMetricsF>(f));
        }
        return (*it)->horizontalAdvance(texto);
    }

private:
    QHash<int, std::shared_ptr<QFontMetricsF>> metricas_;
};

// The inked stretch of a text command: its blanks on either side are no ink.
struct Pieza {
    int hoja, y;
    double desde, hasta;
    QString texto;
};

} // namespace

// An amount wider than any box reaches (a box that takes any amount is printed at it).
const QString kImporteMasAncho = QStringLiteral("999999999999999999");

class ListadosLegibles : public BaseImpresion {
protected:
    void SetUp() override
    {
        BaseImpresion::SetUp();
        // Code descriptions at their widest: DescParametro gives 40 characters.
        const QString larga = QString(40, QLatin1Char('D'));
        Param("044", "8", QString(31, QLatin1Char('L')) + QString(11, QLatin1Char('C')) + QStringLiteral("   11"));
        Ejecuta(QStringLiteral("DELETE FROM PARAM WHERE Numero = '678' AND Argumento = '7'"));
        for (const auto& [lista, codigo] : {std::pair{"233", "02"}, {"976", "9999"}, {"833", "2"}, {"680", "9"}, {"678", "2"}, {"678", "7"}, {"679", "3"}, {"679", "7"}})
            Param(lista, codigo, larga);
    }

    // A row of `tabla` of the declaration: every column at its widest unless given. Row `numero`
    // above 0 ends its texts with its number, so that the rows of one listing differ in their keys.
    void Fila(const QString& tabla, const QHash<QString, QVariant>& valores, int numero = 0)
    {
        auto info = base.db().openRecordset(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {tabla}).take();
        ASSERT_TRUE(info);
        QStringList nombres, marcas;
        QVariantList datos;
        for (; !info->Eof(); info->MoveNext()) {
            const QString nombre = info->Fields(0).toString();
            const QString tipo = info->Fields(1).toString().toUpper();
            const QString n = nombre.toLower();
            QVariant v;
            if (valores.contains(n))
                v = valores.value(n);
            else if (n == QLatin1String("tip_doc_d"))
                v = 6;
            else if (n == QLatin1String("doc_id_d"))
                v = kRuc;
            else if (n == QLatin1String("periodo"))
                v = QStringLiteral("2012");
            else if (n == QLatin1String("formulario"))
                v = QStringLiteral("0744");
            else if (n == QLatin1String("per_tri"))
                v = QStringLiteral("201212");
            else if (n.startsWith(QLatin1String("mto_")))
                v = kMonto;
            else if (n.startsWith(QLatin1String("tip_doc")))
                v = 8;
            else if (n == QLatin1String("ind_importa"))
                v = QStringLiteral("0");
            else if (n == QLatin1String("cnumero"))
                v = QStringLiteral("000000");
            else if (tipo.startsWith(QLatin1String("DATE")))
                v = QStringLiteral("2012-12-28");
            else if (tipo.startsWith(QLatin1String("TEXT("))) {
                const int ancho = tipo.mid(5).chopped(1).toInt();
                v = QString(ancho, QLatin1Char('W'));
                if (numero > 0 && ancho >= 3)
                    v = v.toString().chopped(3) + QStringLiteral("%1").arg(numero, 3, 10, QLatin1Char('0'));
            } else
                v = 1;
            nombres << nombre;
            marcas << QStringLiteral("?");
            datos << v;
        }
        Ejecuta(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, nombres.join(u','), marcas.join(u',')), datos);
    }

    // Every listing of every annex at its widest: a row of the widest values, and rows after it that
    // bring the totals to their widest; the payers and agents whose names the first rows look up,
    // natural persons of 62 characters (two surnames and the names).
    void LlenaListados()
    {
        const QVariant vacio{QMetaType(QMetaType::QString)};
        const QString c127 = QStringLiteral("casilla");
        for (int n = 0; n < kFilas; ++n) {
            // The first row's own values; the others take the default of their column.
            auto fila = [&](const char* tabla, QHash<QString, QVariant> valores, const QHash<QString, QVariant>& primera = {}) {
                if (n == 0)
                    valores.insert(primera);
                Fila(QString::fromLatin1(tabla), valores, n);
            };
            auto casilla = [&](const char* c) { return std::pair{c127, QVariant(QString::fromLatin1(c))}; };
            for (const char* c : {"107", "108", "111", "130", "131", "359", "522", "519"})
                fila("F0735RETCAB", {casilla(c), {QStringLiteral("des_razon"), vacio}},
                     {{QStringLiteral("num_doc_ret"), kDocumento}});
            for (const char* c : {"350", "355"})
                fila("F0741RETCAB", {casilla(c), {QStringLiteral("fuente"), QStringLiteral("9")}},
                     {{QStringLiteral("num_doc_ret"), kDocumento}});
            for (const char* c : {"108", "111", "130", "131", "359"})
                fila("F0731DETRTA", {casilla(c)});
            for (const char* c : {"350", "355"})
                fila("F0741DETRTA", {casilla(c), {QStringLiteral("fuente"), QStringLiteral("9")}});
            // A voucher takes twelve integer digits: the widest first, then vouchers that leave the total at it.
            fila("F0731RETDET", {casilla("107"), {QStringLiteral("tip_cp"), 2}, {QStringLiteral("mto_imp_cp"), QStringLiteral("0.00")}},
                 {{QStringLiteral("mto_imp_cp"), kComprobante}});
            for (const char* c : {"133", "128", "358"})
                fila("F0731PAGOS", {casilla(c), {QStringLiteral("mto_tot_pag"), kPagoTotal}});
            if (n < kFilas127)
                fila("F0731PAGCTA", {casilla("127"), {QStringLiteral("mto_trib"), kTotal127}, {QStringLiteral("mto_tot_pag"), kPago127}});
            fila("F0731FEXT", {casilla("122")}, {{QStringLiteral("cod_pais"), QStringLiteral("9999")}});
            for (const char* c : {"386", "540"})
                fila("F0731NORMAS", {casilla(c), {QStringLiteral("tip_nor"), 2}});
            fila("F0731CONDOMI", {});
            // Trusts: the plain types, and once type 7 ("other") with its own descriptions.
            if (n < kFilas - 1)
                fila("F0731FIDEI", {{QStringLiteral("tip_patrimonio"), 2}, {QStringLiteral("tip_fideicomiso"), 3}});
            if (n == 0)
                fila("F0731FIDEI", {{QStringLiteral("tip_patrimonio"), 7}, {QStringLiteral("tip_fideicomiso"), 7}, {QStringLiteral("num_doc_fiduciario"), QString(15, QLatin1Char('X'))}});
            fila("F0724DIVIDEND", {{QStringLiteral("mto_distribuido"), kDividendo}, {QStringLiteral("mto_retenido"), kDividendo}});
        }
    }

    // The inked pieces of every text command of the job, and the frames.
    void Lee(const QByteArray& spool, QList<Pieza>* piezas, QList<ComandoSpool>* cuadros)
    {
        const LecturaSpool lectura = LeeSpool(spool);
        ASSERT_TRUE(lectura.ok) << lectura.error.toStdString();
        for (const ComandoSpool& c : lectura.comandos) {
            if (c.tipo == ComandoSpool::Tipo::Cuadro) {
                cuadros->append(c);
                continue;
            }
            if (c.tipo != ComandoSpool::Tipo::Texto)
                continue;
            qsizetype inicio = 0;
            while (inicio < c.texto.size() && c.texto.at(inicio) == QLatin1Char(' '))
                ++inicio;
            const QString tinta = c.texto.trimmed();
            if (tinta.isEmpty())
                continue;
            const double desde = c.x + medidas.ancho(c.texto.left(inicio), c.negrita, c.tamano);
            piezas->append({c.hoja, c.y, desde, desde + medidas.ancho(tinta, c.negrita, c.tamano), tinta});
            EXPECT_LE(c.y + medidas.ancho(QStringLiteral(" "), c.negrita, c.tamano) * 2, kAltoA4) << tinta.toStdString();
        }
    }

    // No piece reaches the next on its line, the right edge of the frame it starts in, the right edge
    // of the frames of its sheet (the listing's frame, which its rows stand under), or the edge of the
    // sheet.
    void CompruebaLineas(const QList<Pieza>& piezas, const QList<ComandoSpool>& cuadros)
    {
        QHash<QPair<int, int>, QList<Pieza>> lineas;
        for (const Pieza& p : piezas)
            lineas[{p.hoja, p.y}].append(p);
        QHash<int, int> derechaHoja;
        for (const ComandoSpool& c : cuadros)
            derechaHoja[c.hoja] = std::max(derechaHoja.value(c.hoja), std::max(c.x, c.x2));
        for (auto it = lineas.begin(); it != lineas.end(); ++it) {
            QList<Pieza>& l = it.value();
            std::sort(l.begin(), l.end(), [](const Pieza& a, const Pieza& b) { return a.desde < b.desde; });
            for (qsizetype i = 0; i < l.size(); ++i) {
                const Pieza& p = l[i];
                const std::string donde = QStringLiteral("sheet %1, y %2: \"%3\"").arg(p.hoja).arg(p.y).arg(p.texto).toStdString();
                EXPECT_GE(p.desde, 0) << donde;
                EXPECT_LE(p.hasta, kAnchoA4) << donde;
                if (derechaHoja.contains(p.hoja)) {
                    EXPECT_LT(p.hasta + kSeparacion, derechaHoja.value(p.hoja)) << donde << " (to " << p.hasta << ") reaches the listing's frame at " << derechaHoja.value(p.hoja);
                }
                if (i + 1 < l.size()) {
                    EXPECT_LT(p.hasta + kSeparacion, l[i + 1].desde)
                        << donde << " reaches \"" << l[i + 1].texto.toStdString() << "\"";
                }
                for (const ComandoSpool& c : cuadros) {
                    const int x1 = std::min(c.x, c.x2), x2 = std::max(c.x, c.x2);
                    const int y1 = std::min(c.y, c.y2), y2 = std::max(c.y, c.y2);
                    if (c.hoja == p.hoja && y1 <= p.y && p.y < y2 && x1 <= p.desde && p.desde < x2) {
                        EXPECT_LT(p.hasta + kSeparacion, x2) << donde << " reaches the frame's edge " << x2;
                    }
                }
            }
        }
    }

    // No piece crosses a vertical line of a frame around its line, nor comes closer to one than the
    // gap that keeps two pieces apart: every value stays inside its cell and its frame.
    void CompruebaCeldas(const QList<Pieza>& piezas, const QList<ComandoSpool>& cuadros)
    {
        for (const Pieza& p : piezas) {
            for (const ComandoSpool& c : cuadros) {
                const int y1 = std::min(c.y, c.y2), y2 = std::max(c.y, c.y2);
                if (c.hoja != p.hoja || p.y < y1 || p.y >= y2)
                    continue;
                for (const int x : {c.x, c.x2}) {
                    EXPECT_FALSE(p.desde - kSeparacion < x && x < p.hasta + kSeparacion)
                        << QStringLiteral("sheet %1, y %2: \"%3\" (%4 to %5) meets the line at x %6")
                               .arg(p.hoja)
                               .arg(p.y)
                               .arg(p.texto)
                               .arg(p.desde)
                               .arg(p.hasta)
                               .arg(x)
                               .toStdString();
                }
            }
        }
    }

    // Every amount the declaration's pages and the page of boxes 200 and 201 print, each at the widest
    // amount its box takes (edicion::MontoMasAncho: paper takes no box the window refuses; a box that
    // takes any amount at kImporteMasAncho), with the sign given.
    void ImportesAlMasAncho(const QString& signo)
    {
        QList<int> cajas = ImportesImpresos();
        cajas << 535 << 536 << 537 << 386 << 530 << 531 << 532 << 533 << 534 << 387 << 540;
        ImportesA(QString());
        for (int c : cajas) {
            QString ancho = edicion::MontoMasAncho(c).remove(u',').remove(u'(').remove(u')');
            Ejecuta(QStringLiteral("UPDATE DET SET I_VALOR = ? WHERE CAST(CASILLA AS INTEGER) = ?"),
                    {signo + (ancho.isEmpty() ? kImporteMasAncho : ancho), c});
        }
    }
    // A printed amount at the widest its box takes: nines in groups of three, between parentheses
    // when negative.
    static bool AlMasAncho(const QString& texto, bool negativo)
    {
        static const QRegularExpression positivo(QStringLiteral("^9{1,3}(,999){3,}$"));
        static const QRegularExpression negativoRe(QStringLiteral("^\\(9{1,3}(,999){3,}\\)$"));
        return (negativo ? negativoRe : positivo).match(texto).hasMatch();
    }

    // Every amount the declaration's pages and the page of boxes 200 and 201 print, at `valor`.
    void ImportesA(const QString& valor)
    {
        QList<int> cajas = ImportesImpresos();
        cajas << 535 << 536 << 537 << 386 << 530 << 531 << 532 << 533 << 534 << 387 << 540;
        Ejecuta(QStringLiteral("DELETE FROM DET WHERE CAST(CASILLA AS INTEGER) IN (%1)")
                    .arg([&] {
                        QStringList l;
                        for (int c : cajas)
                            l << QString::number(c);
                        return l.join(u',');
                    }()));
        for (int c : cajas)
            Casilla(c, valor);
    }

    OpcionesImpresion TodosLosAnexos() const
    {
        OpcionesImpresion o;
        o.opcion = OpcionImpresion::Anexo;
        for (int i = 1; i <= 9; ++i)
            o.anexos[size_t(i)] = true;
        return o;
    }

    Medidas medidas;
};

TEST_F(ListadosLegibles, WidestValuesAndTotalsOfEveryListingStayClearOfTheirNeighboursFramesAndTheSheetEdge)
{
    LlenaListados();
    for (const bool totalesAnchos : {false, true}) {
        SCOPED_TRACE(totalesAnchos ? "boxes 873 to 875 at 1" : "boxes 873 to 875 blank");
        if (totalesAnchos)
            for (int c : {873, 874, 875})
                Casilla(c, QStringLiteral("1"));
        QList<Pieza> piezas;
        QList<ComandoSpool> cuadros;
        ASSERT_NO_FATAL_FAILURE(Lee(Spool(TodosLosAnexos()), &piezas, &cuadros));
        CompruebaLineas(piezas, cuadros);
        // The widest totals are printed, on the sheet: box 127's sums, the payments' total with the
        // interest, twelve integer digits of the registers' amounts, the dividends' two totals.
        QHash<QString, int> vistos;
        int totales12 = 0, totales13 = 0;
        for (const Pieza& p : piezas) {
            ++vistos[p.texto];
            totales12 += p.texto.startsWith(QLatin1String("999,999,999,999."));
            totales13 += p.texto.startsWith(QLatin1String("1,999,999,999,998."));
        }
        EXPECT_EQ(vistos.value(QStringLiteral("39,999,999,999.96")), kFilas127);
        EXPECT_EQ(vistos.value(QStringLiteral("49,999,999,999.95")), kFilas127);
        EXPECT_EQ(vistos.value(QStringLiteral("19,999,999,999.98")), 3 * kFilas);
        EXPECT_EQ(totales12, 17); // every listing's total but those of boxes 128 and 358, and the widest voucher
        EXPECT_EQ(totales13, 2);
        EXPECT_EQ(vistos.value(QStringLiteral("99,999,999,999,900")), 2);
    }
}

// Wider than any amount a box reaches: a thousand dividends of twelve digits sum to fifteen, the year's
// total income (box 518) adds four boxes to them.
TEST_F(ListadosLegibles, TheDeclarationsPagesKeepEveryAmountInsideItsCellAtTheWidestValues)
{
    DeclaracionCompleta();
    OpcionesImpresion opciones;
    opciones.opcion = OpcionImpresion::DeclaracionYAnexo;
    opciones.anexos[5] = true; // the page of boxes 200 and 201
    for (const QString& signo : {QString(), QStringLiteral("-")}) {
        SCOPED_TRACE(signo.isEmpty() ? "positive" : "negative");
        ImportesAlMasAncho(signo);
        QList<Pieza> piezas;
        QList<ComandoSpool> cuadros;
        ASSERT_NO_FATAL_FAILURE(Lee(Spool(opciones), &piezas, &cuadros));
        CompruebaLineas(piezas, cuadros);
        // Every amount printed whole, inside its cell.
        QList<Pieza> importes;
        for (const Pieza& p : piezas)
            if (AlMasAncho(p.texto, !signo.isEmpty()))
                importes.append(p);
        CompruebaCeldas(importes, cuadros);
        const qsizetype vistos = importes.size();
        // Boxes 200 and 201 twice: on page 3 and as the totals of their page.
        EXPECT_EQ(vistos, ImportesImpresos().size() + 11 + 2);
    }
}

// The declaration and every annex at their widest, printed on a printer whose printable area leaves
// 12.7 mm on every side (a PDF writer with those minimum margins, drawn from that area's corner as
// printers draw): no ink outside the printable area on any page.
TEST_F(ListadosLegibles, EveryPageStaysInsideThePrintableAreaOfAPrinterWithWideMargins)
{
    LlenaListados();
    DeclaracionCompleta();
    ImportesAlMasAncho(QStringLiteral("-"));
    for (int c : {873, 874, 875})
        Casilla(c, QStringLiteral("1"));
    OpcionesImpresion opciones = TodosLosAnexos();
    opciones.opcion = OpcionImpresion::DeclaracionYAnexo;
    const LecturaSpool lectura = LeeSpool(Spool(opciones));
    ASSERT_TRUE(lectura.ok) << lectura.error.toStdString();
    const QString pdf = dir.filePath(QStringLiteral("margenes.pdf"));
    const double margen = 12.7; // mm
    int hojas = 0;
    {
        QPdfWriter escritor(pdf);
        const QMarginsF m(margen, margen, margen, margen);
        escritor.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, m, QPageLayout::Millimeter, m));
        escritor.setResolution(300);
        auto destino = print::MakeDeviceTarget(&escritor, print::SheetOrigin::PrintableArea);
        hojas = print::PrintCommands(ComandosDeDibujo(lectura.comandos), {}, *destino).sheets;
    }
    ASSERT_GT(hojas, 60);
    const int dpi = 50;
    const QString prefijo = dir.filePath(QStringLiteral("hoja"));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-png"), pdf, prefijo});
    ASSERT_TRUE(p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0);
    const QStringList paginas = QDir(dir.path()).entryList({QStringLiteral("hoja-*.png")}, QDir::Files, QDir::Name);
    ASSERT_EQ(paginas.size(), hojas);
    for (const QString& nombre : paginas) {
        const QImage hoja(dir.filePath(nombre));
        ASSERT_FALSE(hoja.isNull()) << nombre.toStdString();
        // The printable area, one pixel wider on each side for the rasteriser's smoothing.
        const int borde = int(margen / 25.4 * dpi) - 1;
        const QRect dentro(borde, borde, hoja.width() - 2 * borde, hoja.height() - 2 * borde);
        int fuera = 0, tinta = 0;
        for (int y = 0; y < hoja.height(); ++y)
            for (int x = 0; x < hoja.width(); ++x)
                if (qGray(hoja.pixel(x, y)) < 160) {
                    ++tinta;
                    fuera += !dentro.contains(x, y);
                }
        EXPECT_GT(tinta, 0) << nombre.toStdString();
        EXPECT_EQ(fuera, 0) << nombre.toStdString();
    }
}
