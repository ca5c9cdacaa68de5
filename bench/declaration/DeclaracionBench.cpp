// Opening and saving a declaration with 10,000 detail rows across its work tables, against a
// plain SQLite copy of the same rows (one transaction, one prepared statement per table) measured
// in the same run: into the work tables (what opening does), and back into the working tables
// (what saving does). The ratios are printed at the end. DECL_PASOS=1 prints the time of each
// step of the save.
#include "declaration/store/AlmacenDeclaracion.h"
#include "declaration/store/VentanaSobreModelo.h"
#include "declaration/model/ControlesVentana.h"

#include "installer/CadenaVacia.h"
#include "shell/AppState.h"
#include "shell/ModGen.h"

#include "support/WorkDatabase.h"

#include "platform/db/Database.h"
#include "platform/runtime/MessageService.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr int kFilas = 10000;
const QString kRuc = QStringLiteral("10123456789");

struct Entorno {
    QTemporaryDir dir;
    rt::StderrMessageService silencio; // replaced below by a quiet service
    struct Callado : rt::MessageService {
        rt::MsgAnswer show(const rt::MessageRequest& r) override { return rt::DefaultAnswer(r); }
    } callado;
    EstadoAplicacion e_;

    Entorno()
    {
        rt::setMessageService(&callado);
        e_.dbBase = kvbench::CreateWorkDatabase(dir.path());
        db::Database& b = *e_.dbBase;
        e_.sSysPath = dir.path() + QLatin1Char('/');
        e_.sRutaTmp = e_.sSysPath + QStringLiteral("TMP"); // the holds' work folder, made by the first opening
        e_.sEjercicio = QStringLiteral("2012");
        e_.sRucDeclarante = kRuc;
        e_.iSemana = 0;
        e_.iOperacion = Operacion::Modifica;
        e_.bEnviada = false;
        e_.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
        CargaListasCasillas(e_);

        // 10,000 detail rows of one declaration in four working tables: payers of boxes 107 and 108,
        // the vouchers of the 107 payers, the lines of the 108 payers and direct payments.
        db::Transaction t(b);
        const QDate fecha(2012, 3, 1);
        for (int i = 0; i < kFilas; ++i) {
            const QString n = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
            switch (i % 4) {
            case 0:
                (void)b.execute(QStringLiteral("INSERT INTO F0731PAGOS VALUES (6, ?, '2012', '0744', '133', '201201', '1683', ?, "
                                               "?, '100', '0', '100', '500', '0', '000000')"),
                                {kRuc, n, fecha});
                break;
            case 1:
                (void)b.execute(QStringLiteral("INSERT INTO F0735RETCAB VALUES (6, ?, '2012', '0744', ?, 6, ?, 'CLIENTE', "
                                               "'', '', '', '2000', ?, '0', '000000')"),
                                {kRuc, i % 8 == 1 ? QStringLiteral("107") : QStringLiteral("108"),
                                 (i % 8 == 1 ? QStringLiteral("201") : QStringLiteral("202")) + n, fecha});
                break;
            case 2:
                (void)b.execute(QStringLiteral("INSERT INTO F0731RETDET VALUES (6, ?, '2012', '0744', '107', 6, ?, '201201', "
                                               "2, '0001', ?, ?, '2000', '0', '000000')"),
                                {kRuc, QStringLiteral("201") + QStringLiteral("%1").arg(i % 8 == 2 ? i - 1 : i - 5, 8, 10, QLatin1Char('0')),
                                 n, fecha});
                break;
            default:
                (void)b.execute(QStringLiteral("INSERT INTO F0731DETRTA VALUES (6, ?, '2012', '0744', '108', 6, ?, ?, "
                                               "'150', '0', '000000')"),
                                {kRuc, QStringLiteral("202") + QStringLiteral("%1").arg(i % 8 == 7 ? i - 2 : i + 2, 8, 10, QLatin1Char('0')),
                                 i % 8 == 7 ? QStringLiteral("201201") : QStringLiteral("201202")});
                break;
            }
        }
        (void)b.execute(QStringLiteral("INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, estado) VALUES "
                                       "(6, ?, '2012', '0744', 0, 0)"),
                        {kRuc});
        (void)t.commit();
    }
    ~Entorno()
    {
        e_.Reinicia();
        rt::setMessageService(nullptr);
    }
};

Entorno& entorno()
{
    static Entorno e;
    return e;
}

double g_segundosAlmacen = 0, g_segundosBase = 0;

// The declaration window's model over the benchmark's database: the demo declarant with its first two
// income types ticked and the identification answered.
struct VentanaDeMedida {
    Frm0728Modelo m{entorno().e_};
    VentanaSobreModelo v{m};
    VentanaDeMedida()
    {
        v.UsaBase(*entorno().e_.dbBase);
        m.setChkConcepto(1, 1);
        m.setChkConcepto(2, 1);
        m.setOpcion(ctl::kOptSom, 0);
        m.setOpcion(ctl::kOptRectifica, 0);
        m.setControlTexto(ctl::kTxtNumRuc, kRuc);
    }
};

void BM_AbrirYGrabar(benchmark::State& state)
{
    VentanaDeMedida ventana;
    VentanaSobreModelo& v = ventana.v;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        AlmacenDeclaracion almacen(entorno().e_, v);
        const bool pasos = qEnvironmentVariableIsSet("DECL_PASOS");
        auto marca = std::chrono::steady_clock::now();
        auto informa = [&](const char* que) {
            const auto ahora = std::chrono::steady_clock::now();
            if (pasos)
                std::fprintf(stderr, "%-24s %8.1f ms\n", que, std::chrono::duration<double>(ahora - marca).count() * 1000);
            marca = ahora;
        };
        almacen.antesDePaso = [&](const QString& p) {
            informa(p.toUtf8().constData());
            return db::DbError{};
        };
        // The data steps of the window's opening, in its order.
        if (!almacen.CargaDetalles() || !almacen.CargarCab() || !almacen.ColocaValores())
            state.SkipWithError("open failed");
        informa("abrir");
        if (!almacen.GrabarForm())
            state.SkipWithError("save failed");
        informa("fin");
        const auto t1 = std::chrono::steady_clock::now();
        total += std::chrono::duration<double>(t1 - t0).count();
    }
    g_segundosAlmacen = total / double(state.iterations());
    state.counters["filas"] = kFilas;
}
BENCHMARK(BM_AbrirYGrabar)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Copies every row that `lee` returns into `escribe` with prepared statements. The RUC is the first
// parameter of the reading (rucEnLectura) or of the writing statement; the columns read follow it there.
void CopiaFilas(sqlite3* h, const char* lee, const char* escribe, int columnas, const QByteArray& ruc,
                bool rucEnLectura, benchmark::State& state)
{
    sqlite3_stmt* l = nullptr;
    sqlite3_stmt* e = nullptr;
    sqlite3_prepare_v2(h, lee, -1, &l, nullptr);
    sqlite3_prepare_v2(h, escribe, -1, &e, nullptr);
    sqlite3_bind_text(rucEnLectura ? l : e, 1, ruc.constData(), int(ruc.size()), SQLITE_STATIC);
    const int primera = rucEnLectura ? 1 : 2;
    while (sqlite3_step(l) == SQLITE_ROW) {
        for (int c = 0; c < columnas; ++c)
            sqlite3_bind_value(e, c + primera, sqlite3_column_value(l, c));
        if (sqlite3_step(e) != SQLITE_DONE)
            state.SkipWithError(sqlite3_errmsg(h));
        sqlite3_reset(e);
    }
    sqlite3_finalize(l);
    sqlite3_finalize(e);
}

// The same rows copied from the working tables into the work copies by plain SQLite: one
// transaction, one prepared INSERT per table, each row read and bound by its columns.
void BM_Base_CopiaPreparada(benchmark::State& state)
{
    Entorno& e = entorno();
    (void)e;
    sqlite3* h = entorno().e_.dbBase->handle();
    struct Par {
        const char* lee;
        const char* escribe;
        int columnas;
    };
    const Par pares[] = {
        {"SELECT casilla, per_tri, num_for, num_ord, fec_pago, mto_trib, mto_int, mto_tot_pag, mto_gravado, ind_importa "
         "FROM F0731PAGOS WHERE tip_doc_d=6 AND doc_id_d=? AND periodo='2012' AND formulario='0744'",
         "INSERT INTO TMP_F0731PAGOS VALUES (?,?,?,?,?,?,?,?,?,?)", 10},
        {"SELECT casilla, tip_doc_ret, num_doc_ret, des_razon, des_ape_pat, des_ape_mat, des_nombres, mto_total, "
         "fec_donacion, ind_importa FROM F0735RETCAB WHERE tip_doc_d=6 AND doc_id_d=? AND periodo='2012' AND formulario='0744'",
         "INSERT INTO TMP_F0735RETCAB VALUES (?,?,?,?,?,?,?,?,?,?)", 10},
        {"SELECT casilla, tip_doc_ret, num_doc_ret, per_tri, tip_cp, num_serie_cp, num_cp, fec_emision_cp, mto_imp_cp, "
         "ind_importa FROM F0731RETDET WHERE tip_doc_d=6 AND doc_id_d=? AND periodo='2012' AND formulario='0744'",
         "INSERT INTO TMP_F0731RETDET VALUES (?,?,?,?,?,?,?,?,?,?)", 10},
        {"SELECT casilla, tip_doc_ret, num_RUC, per_tri, mto_retenido, ind_importa FROM F0731DETRTA WHERE tip_doc_d=6 "
         "AND doc_id_d=? AND periodo='2012' AND formulario='0744'",
         "INSERT INTO TMP_F0731DETRTA VALUES (?,?,?,?,?,?)", 6},
    };
    const QByteArray ruc = kRuc.toUtf8();
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const Par& p : pares) {
            const QByteArray tabla = QByteArray(p.escribe).mid(12).split(' ').first();
            sqlite3_exec(h, ("DELETE FROM " + tabla).constData(), nullptr, nullptr, nullptr);
            CopiaFilas(h, p.lee, p.escribe, p.columnas, ruc, true, state);
        }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        const auto t1 = std::chrono::steady_clock::now();
        total += std::chrono::duration<double>(t1 - t0).count();
    }
    g_segundosBase = total / double(state.iterations());
    state.counters["filas"] = kFilas;
}
BENCHMARK(BM_Base_CopiaPreparada)->Unit(benchmark::kMillisecond)->MinTime(3.0);

double g_segundosVuelta = 0;

// The other direction: the work rows (left by the copy above) into the working tables under the
// declaration key, with a fixed control code; the declaration's old rows deleted first.
void BM_Base_CopiaPreparadaVuelta(benchmark::State& state)
{
    Entorno& e = entorno();
    (void)e;
    sqlite3* h = entorno().e_.dbBase->handle();
    struct Par {
        const char* tabla;
        const char* lee;
        const char* escribe;
        int columnas;
    };
    const Par pares[] = {
        {"F0731PAGOS", "SELECT * FROM TMP_F0731PAGOS", "INSERT INTO F0731PAGOS VALUES (6,?,'2012','0744',?,?,?,?,?,?,?,?,?,?,'000000')", 10},
        {"F0735RETCAB", "SELECT * FROM TMP_F0735RETCAB", "INSERT INTO F0735RETCAB VALUES (6,?,'2012','0744',?,?,?,?,?,?,?,?,?,?,'000000')", 10},
        {"F0731RETDET", "SELECT * FROM TMP_F0731RETDET", "INSERT INTO F0731RETDET VALUES (6,?,'2012','0744',?,?,?,?,?,?,?,?,?,?,'000000')", 10},
        {"F0731DETRTA", "SELECT * FROM TMP_F0731DETRTA", "INSERT INTO F0731DETRTA VALUES (6,?,'2012','0744',?,?,?,?,?,?,'000000')", 6},
    };
    const QByteArray ruc = kRuc.toUtf8();
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const Par& p : pares) {
            sqlite3_stmt* borra = nullptr;
            sqlite3_prepare_v2(h, (QByteArray("DELETE FROM ") + p.tabla + " WHERE tip_doc_d=6 AND doc_id_d=? AND "
                                                                          "periodo='2012' AND formulario='0744'")
                                      .constData(),
                               -1, &borra, nullptr);
            sqlite3_bind_text(borra, 1, ruc.constData(), int(ruc.size()), SQLITE_STATIC);
            sqlite3_step(borra);
            sqlite3_finalize(borra);
            CopiaFilas(h, p.lee, p.escribe, p.columnas, ruc, false, state);
        }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        const auto t1 = std::chrono::steady_clock::now();
        total += std::chrono::duration<double>(t1 - t0).count();
    }
    g_segundosVuelta = total / double(state.iterations());
    state.counters["filas"] = kFilas;
}
BENCHMARK(BM_Base_CopiaPreparadaVuelta)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The save's copy of the same four work tables alone (record control codes included), against
// the copy back above.
void BM_CopiasDeGrabacion(benchmark::State& state)
{
    Entorno& e = entorno();
    (void)e;
    Frm0728Modelo m(entorno().e_);
    VentanaSobreModelo v(m);
    AlmacenDeclaracion almacen(entorno().e_, v);
    struct Par {
        const char* tabla;
        const char* temporal;
        int campos;
        int indice;
    };
    const Par pares[] = {{"F0731PAGOS", "TMP_F0731PAGOS", 10, 8}, {"F0735RETCAB", "TMP_F0735RETCAB", 10, 8}, {"F0731RETDET", "TMP_F0731RETDET", 10, 10}, {"F0731DETRTA", "TMP_F0731DETRTA", 6, 8}};
    for (auto _ : state) {
        db::Transaction t(*entorno().e_.dbBase);
        for (const Par& p : pares)
            almacen.Graba_Patrimonial(QLatin1String(p.tabla), QLatin1String(p.temporal), p.indice, 0, p.campos - 1);
        (void)t.commit();
    }
}
BENCHMARK(BM_CopiasDeGrabacion)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The question of Salir over the same declaration opened and saved: the save rehearsed and rolled
// back, its rows compared with those stored.
void BM_HayCambios(benchmark::State& state)
{
    VentanaDeMedida ventana;
    AlmacenDeclaracion almacen(entorno().e_, ventana.v);
    if (!almacen.CargaDetalles() || !almacen.CargarCab() || !almacen.ColocaValores() || !almacen.GrabarForm()) {
        state.SkipWithError("open or save failed");
        return;
    }
    for (auto _ : state) {
        const Lectura<bool> cambios = almacen.HayCambios();
        if (!cambios.ok() || *cambios)
            state.SkipWithError("the saved declaration reads as changed");
    }
    state.counters["filas"] = kFilas;
}
BENCHMARK(BM_HayCambios)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_segundosAlmacen > 0 && g_segundosBase > 0)
        std::printf("open+save / prepared-statement copy into the work tables = %.2f (%.1f ms / %.1f ms, %d rows)\n",
                    g_segundosAlmacen / g_segundosBase, g_segundosAlmacen * 1000, g_segundosBase * 1000, kFilas);
    if (g_segundosAlmacen > 0 && g_segundosBase > 0 && g_segundosVuelta > 0)
        std::printf("open+save / prepared-statement copy both ways = %.2f (%.1f ms / %.1f ms + %.1f ms)\n",
                    g_segundosAlmacen / (g_segundosBase + g_segundosVuelta), g_segundosAlmacen * 1000,
                    g_segundosBase * 1000, g_segundosVuelta * 1000);
    return 0;
}
