// Opening the payer list of a box with 10,000 lines (10,000 withholding agents of box 130 with one
// period line each): its rows, its count and its total, against one prepared SQLite query that
// reads the same rows and sums the same lines, measured in the same run. The ratio is printed at
// the end.
#include "registers/withholding/ListaPagadores.h"
#include "registers/withholding/NombresRetencion.h"

#include "shell/AppState.h"

#include "support/WorkDatabase.h"

#include "platform/db/Database.h"
#include "platform/runtime/MessageService.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>

namespace {

// The fixture inserts this many payers, and both benchmarks reject a run that reads any other
// number, so the ratio compares equal work.
constexpr int kLineas = 10000;

// Scratch database and application state shared by both benchmarks. `dir` is declared first and so
// destroyed last, after the state that holds the database. `ctx` points into `estado`, so the
// object must stay where it was built.
struct Entorno {
    QTemporaryDir dir;
    // Answers each message with its default, so that nothing waits for a user while the clock
    // runs.
    struct Callado : rt::MessageService {
        rt::MsgAnswer show(const rt::MessageRequest& r) override { return rt::DefaultAnswer(r); }
    } callado;
    EstadoAplicacion estado;
    ContextoRegistro ctx;

    Entorno()
    {
        rt::setMessageService(&callado);
        estado.dbBase = kvbench::CreateWorkDatabase(dir.path());
        db::Database& b = *estado.dbBase;
        // One transaction for all the inserts; otherwise SQLite would commit each of the 20,001
        // rows separately.
        db::Transaction t(b);
        for (int i = 0; i < kLineas; ++i) {
            // Gives distinct eleven-digit numbers: row 0 is 20000000000 and row 42 is 20000000042.
            const QString n = QStringLiteral("20%1").arg(i, 9, 10, QLatin1Char('0'));
            // Row 1234 gives 100 + 334 and 34, so "434.34"; row 905 gives "105.05". The same
            // amount goes into the payer and its only period line.
            const QString monto = QStringLiteral("%1.%2").arg(100 + i % 900).arg(i % 100, 2, 10, QLatin1Char('0'));
            (void)b.execute(QStringLiteral("INSERT INTO TMP_F0735RETCAB VALUES ('130', 6, ?, 'AGENTE DE RETENCION', NULL, NULL, NULL, ?, "
                                           "'1899-01-01', '0')"),
                            {n, monto});
            (void)b.execute(QStringLiteral("INSERT INTO TMP_F0731DETRTA VALUES ('130', 6, ?, '201203', ?, '0')"), {n, monto});
        }
        // Another box's rows, which the list must pass over.
        (void)b.execute(QStringLiteral("INSERT INTO TMP_F0735RETCAB VALUES ('131', 6, '20000000001', 'OTRO', NULL, NULL, NULL, '5', "
                                       "'1899-01-01', '0')"));
        (void)t.commit();
        ctx.estado = &estado;
        ctx.db = estado.dbBase.get();
    }
    ~Entorno()
    {
        // The database is closed before `dir` removes its folder, and the message service is
        // cleared before `callado`, which it points to, is destroyed.
        estado.dbBase.reset();
        rt::setMessageService(nullptr);
    }
};

Entorno& entorno()
{
    static Entorno e;
    return e;
}

// Mean seconds per iteration, kept for main(). The library may call a benchmark several times
// while it settles the iteration count, and the last call overwrites earlier ones.
double g_lista = 0;
double g_base = 0;

void BM_ListaPagadores(benchmark::State& state)
{
    Entorno& e = entorno();
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ListaPagadores lista(e.ctx, QStringLiteral("130"));
        lista.Form_Load();
        benchmark::DoNotOptimize(lista.texto(ctl::ret::kLblTotal_Retencion));
        if (lista.cantidadFilas() != kLineas)
            state.SkipWithError("wrong row count");
        // The list is destroyed after this reading, so its teardown is left out of `g_lista`
        // although the library's own figure includes it.
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    g_lista = total / double(state.iterations());
}
BENCHMARK(BM_ListaPagadores)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same rows read through one prepared statement each for the rows and the sum.
void BM_Base_ConsultaPreparada(benchmark::State& state)
{
    Entorno& e = entorno();
    sqlite3* h = nullptr;
    // A second, read-only connection to the file the fixture still holds open; it can see the rows
    // only once they are committed.
    sqlite3_open_v2(e.dir.path().toUtf8() + "/KV000.db", &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* filas = nullptr;
    // Nine columns, matching the loop below. The ifnull calls matter because NULL joined with ||
    // gives NULL, and these payers have three NULL name parts.
    sqlite3_prepare_v2(h,
                       "SELECT casilla, tip_doc_ret, num_doc_ret, des_razon, des_ape_pat, des_ape_mat, des_nombres, mto_total, "
                       "ifnull(des_razon,'') || ifnull(des_ape_pat,'') || ' ' || ifnull(des_ape_mat,'') || ' ' || "
                       "ifnull(des_nombres,'') FROM TMP_F0735RETCAB WHERE casilla=?",
                       -1, &filas, nullptr);
    sqlite3_stmt* suma = nullptr;
    // Both uses of ?1 share one bind. Multiplying by 1 makes SQLite add the amounts as numbers.
    sqlite3_prepare_v2(h, "SELECT count(*), (SELECT sum(mto_retenido*1) FROM TMP_F0731DETRTA WHERE casilla=?1) FROM TMP_F0735RETCAB "
                          "WHERE casilla=?1",
                       -1, &suma, nullptr);
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        sqlite3_bind_text(filas, 1, "130", -1, SQLITE_STATIC);
        int n = 0;
        while (sqlite3_step(filas) == SQLITE_ROW) {
            for (int c = 0; c < 9; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(filas, c));
            ++n;
        }
        // A statement must be reset before it is bound again; without this the bind in the next
        // iteration fails.
        sqlite3_reset(filas);
        sqlite3_bind_text(suma, 1, "130", -1, SQLITE_STATIC);
        sqlite3_step(suma);
        benchmark::DoNotOptimize(sqlite3_column_double(suma, 1));
        sqlite3_reset(suma);
        if (n != kLineas)
            state.SkipWithError("wrong row count");
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    g_base = total / double(state.iterations());
    // Statements go first, since sqlite3_close refuses to close a connection that still has
    // unfinalized ones.
    sqlite3_finalize(filas);
    sqlite3_finalize(suma);
    sqlite3_close(h);
}
BENCHMARK(BM_Base_ConsultaPreparada)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // `g_base` stays 0 when a command-line filter leaves the baseline out, and then no ratio is
    // printed.
    if (g_base > 0)
        std::printf("payer list open (rows, count, total) / prepared query = %.2f (%.1f ms / %.1f ms, %d lines)\n",
                    g_lista / g_base, g_lista * 1000, g_base * 1000, kLineas);
    return 0;
}
