// A declaration with 10,000 detail lines (direct payments of boxes 133, 128 and 358) printed with
// its annexes: written as a spool file, read back and rendered to PDF, against Qt drawing the same
// texts and frames straight into a PDF, both timed in every iteration of the same run. The counter
// "ratio" is spool-and-render / direct drawing.
#include "declaration/model/Casillas.h"
#include "printing/ConsultasImpresion.h"
#include "printing/ImpRep.h"
#include "printing/LectorSpool.h"
#include "printing/ui/frmPreview.h"

#include "support/WorkDatabase.h"

#include "platform/db/Database.h"
#include "platform/print/SpoolRenderer.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <chrono>

namespace {

constexpr int kFilas = 10000;
const QString kRuc = QStringLiteral("10123456781");

// One filled database with the settings and declaration data that the printing code takes, shared
// by both benchmarks. Members are destroyed in reverse order, so the database closes before its
// temporary folder is removed, and entorno, which keeps a plain pointer to the database, goes
// before it.
struct Entorno {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> base;
    EntornoImpresion entorno;
    DeclaracionImpresa declaracion;

    Entorno()
    {
        base = kvbench::CreateWorkDatabase(dir.path());
        db::Database& b = *base;
        // One transaction around all the inserts, so that the fill pays for one commit and not for
        // one per row.
        db::Transaction t(b);
        const char* cajas[] = {"133", "128", "358"};
        for (int i = 0; i < kFilas; ++i) {
            // Box and month both come from i, and 3 divides 12, so each box gets four fixed
            // months: i = 0 gives box 133 in 201201, i = 13 gives box 128 in 201202, and box 133
            // only meets months 01, 04, 07 and 10. The order number is i itself, so no two rows
            // are alike.
            const db::DbError e = b.execute(
                QStringLiteral("INSERT INTO F0731PAGOS (tip_doc_d, doc_id_d, periodo, formulario, casilla, per_tri, num_for, "
                               "num_ord, fec_pago, mto_trib, mto_int, mto_tot_pag, mto_gravado, ind_importa) "
                               "VALUES (6, ?, '2012', '0744', ?, ?, '1662', ?, '2012-04-16', '1234.50', '1.25', '1235.75', '5000', '0')"),
                {kRuc, QLatin1String(cajas[i % 3]), QStringLiteral("2012%1").arg(i % 12 + 1, 2, 10, QLatin1Char('0')),
                 QString::number(i)});
            // A missing row would make the print shorter and the figures wrong, so the process
            // ends here.
            if (!e.ok())
                qFatal("%s", qPrintable(e.description));
        }
        // Boxes 100 to 170 get distinct values that grow with the number: 100 holds 101300 and 170
        // holds 172210.
        for (int c = 100; c <= 170; ++c)
            (void)b.execute(QStringLiteral("INSERT INTO DET (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, CASILLA, I_VALOR) "
                                           "VALUES (6, ?, '2012', '0744', 0, ?, ?)"),
                            {kRuc, QString::number(c), QString::number(c * 1013)});
        // The income types, which page 2 cannot print without.
        (void)b.execute(QStringLiteral("INSERT INTO DET (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, CASILLA, I_VALOR) "
                                       "VALUES (6, ?, '2012', '0744', 0, '171', '111')"),
                        {kRuc});
        (void)t.commit();
        entorno.db = base.get();
        entorno.excedeCasilla = casillas::ExcedeCasilla;
        declaracion.ruc = kRuc;
        declaracion.razonSocial = QStringLiteral("QUISPE MAMANI ROSA ELENA");
    }
};

Entorno& entorno()
{
    // Filled on the first call, which comes after main has built the application object; later
    // calls reuse the same rows, so the fill stays out of the timed loops.
    static Entorno e;
    return e;
}

OpcionesImpresion Opciones()
{
    OpcionesImpresion o;
    o.opcion = OpcionImpresion::DeclaracionYAnexo;
    o.anexos[2] = o.anexos[3] = o.anexos[4] = true;
    return o;
}

// Runs the queries again on each call and writes the spool into memory, so the timed side includes
// reading the database but no disk write of the spool. The reading object is declared first and so
// outlives everything that queries.
QByteArray EscribeSpool(Entorno& e)
{
    LecturaUnica lectura(*e.base);
    ConsultasImpresion consultas(e.entorno, e.declaracion);
    const CasillasImpresion casillas = consultas.CargarCasillas();
    ImpRep rep(consultas, casillas, Opciones(), rt::Decimal(3650));
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    rep.ImprimeDeclaracion(&b);
    return b.data();
}

// Returns the number of sheets printed, which the caller checks against the direct drawing. An
// unreadable spool ends the process with the number of the failing line. The writer and its target
// are destroyed on return, so a caller's timing includes finishing the PDF.
int RenderizaPdf(const QByteArray& spool, const QString& ruta)
{
    const LecturaSpool l = LeeSpool(spool);
    if (!l.ok)
        qFatal("spool: line %d", l.lineaError);
    QPdfWriter pdf(ruta);
    auto target = print::MakeDeviceTarget(&pdf);
    return print::PrintCommands(ComandosDeDibujo(l.comandos), {}, *target).sheets;
}

// The same texts and frames drawn straight with QPainter, one sheet per page.
int DibujaDirecto(const QList<print::DrawCommand>& comandos, const QString& ruta)
{
    QPdfWriter pdf(ruta);
    // Puts the origin at the corner of the paper; it is set before the painter begins, so the
    // first page has it too.
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&pdf);
    // Positions come in 1440ths of an inch: at 1200 dots per inch, x = 1440 lands on dot 1200.
    const double s = pdf.logicalDpiY() / 1440.0;
    int hoja = -1;
    int paginas = 0;
    for (const print::DrawCommand& c : comandos) {
        // Skipped before the sheet is looked at, so a sheet with neither text nor frames adds no
        // page.
        if (c.kind != print::DrawCommand::Kind::Text && c.kind != print::DrawCommand::Kind::Box)
            continue;
        // A page starts whenever the sheet number changes, so the commands must come grouped by
        // sheet: 1, 1, 2, 1 would give three pages. The painter opens the first page itself, hence
        // no newPage while hoja is still -1.
        if (c.sheet != hoja) {
            if (hoja >= 0)
                pdf.newPage();
            hoja = c.sheet;
            ++paginas;
        }
        if (c.kind == print::DrawCommand::Kind::Text) {
            p.setFont(print::ReportFont(c.bold, c.size));
            // drawText places the baseline, while c.y is the top of the text, so the ascent of the
            // font just set is added.
            p.drawText(QPointF(c.x * s, c.y * s + p.fontMetrics().ascent()), c.text);
        } else {
            // x2 and y2 are the opposite corner, not a width and height.
            p.drawRect(QRectF(QPointF(c.x * s, c.y * s), QPointF(c.x2 * s, c.y2 * s)));
        }
    }
    return paginas;
}

using Reloj = std::chrono::steady_clock;
double Segundos(Reloj::time_point a, Reloj::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Both sides run inside the loop, so the time the library reports is their sum; the separate
// figures are in the counters.
void BM_SpoolYPdfContraDibujoDirecto(benchmark::State& state)
{
    Entorno& e = entorno();
    // Prepared once outside the timing: the direct side gets ready commands, while the other side
    // pays for queries, spool, reading and conversion in every round.
    const QList<print::DrawCommand> comandos = ComandosDeDibujo(LeeSpool(EscribeSpool(e)).comandos);
    const QString a = e.dir.filePath(QStringLiteral("spool.pdf"));
    const QString b = e.dir.filePath(QStringLiteral("directo.pdf"));
    double nuestro = 0, base = 0;
    int hojas = 0;
    // One untimed run of each, so that neither pays the font and PDF set-up of the process.
    RenderizaPdf(EscribeSpool(e), a);
    DibujaDirecto(comandos, b);
    for (auto _ : state) {
        const auto t0 = Reloj::now();
        hojas = RenderizaPdf(EscribeSpool(e), a);
        const auto t1 = Reloj::now();
        const int directas = DibujaDirecto(comandos, b);
        const auto t2 = Reloj::now();
        // The ratio only means something if both sides produced the same number of pages.
        if (hojas != directas)
            state.SkipWithError("page counts differ");
        nuestro += Segundos(t0, t1);
        base += Segundos(t1, t2);
    }
    {
        // One extra round, split into its four steps. It is a single sample, and the last mark is
        // taken before the writer is destroyed, so the steps need not add up to spool_s.
        const auto a0 = Reloj::now();
        const QByteArray spool = EscribeSpool(e);
        const auto a1 = Reloj::now();
        const LecturaSpool l = LeeSpool(spool);
        const auto a2 = Reloj::now();
        const auto dib = ComandosDeDibujo(l.comandos);
        const auto a3 = Reloj::now();
        QPdfWriter pdf(a);
        auto target = print::MakeDeviceTarget(&pdf);
        (void)print::PrintCommands(dib, {}, *target);
        const auto a4 = Reloj::now();
        state.counters["t_escribe"] = Segundos(a0, a1);
        state.counters["t_lee"] = Segundos(a1, a2);
        state.counters["t_convierte"] = Segundos(a2, a3);
        state.counters["t_pdf"] = Segundos(a3, a4);
    }
    state.counters["hojas"] = hojas;
    // Both totals cover the same rounds, so they divide directly: 0.6 s against 0.4 s gives 1.5.
    state.counters["ratio"] = base > 0 ? nuestro / base : 0;
    state.counters["spool_s"] = nuestro / double(state.iterations());
    state.counters["directo_s"] = base / double(state.iterations());
}
// The rendering alone: both sides start from the same ready commands, which leaves queries, spool
// and reading out of the ratio.
void BM_SoloPdf(benchmark::State& state)
{
    Entorno& e = entorno();
    const QList<print::DrawCommand> comandos = ComandosDeDibujo(LeeSpool(EscribeSpool(e)).comandos);
    const QString a = e.dir.filePath(QStringLiteral("s.pdf"));
    const QString b = e.dir.filePath(QStringLiteral("d.pdf"));
    double x = 0, y = 0;
    for (auto _ : state) {
        const auto t0 = Reloj::now();
        {
            // The inner block destroys the target and the writer before t1, so finishing the PDF
            // counts here as it does inside DibujaDirecto.
            QPdfWriter pdf(a);
            auto target = print::MakeDeviceTarget(&pdf);
            (void)print::PrintCommands(comandos, {}, *target);
        }
        const auto t1 = Reloj::now();
        DibujaDirecto(comandos, b);
        const auto t2 = Reloj::now();
        x += Segundos(t0, t1);
        y += Segundos(t1, t2);
    }
    state.counters["ratio"] = x / y;
}
BENCHMARK(BM_SoloPdf)->Unit(benchmark::kMillisecond)->Iterations(4);

BENCHMARK(BM_SpoolYPdfContraDibujoDirecto)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object, which picks its platform plugin when built; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fonts and text drawing need this object, so it exists before any benchmark runs and outlives
    // them all.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
