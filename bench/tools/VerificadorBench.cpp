// The verifier's checks on a declaration with 10,000 detail rows spread over the nine detail
// tables it sums, against plain SQLite summing the same rows with one prepared statement, both
// timed in every iteration of the same run. The counter "ratio" is checks / prepared sums.
#include "tools/Verificador.h"

#include "installer/CadenaVacia.h"
#include "installer/TablasModulo.h"

#include "support/WorkDatabase.h"

#include "platform/db/Database.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <chrono>

namespace {

constexpr int kFilas = 10000;
const QString kRuc = QStringLiteral("10123456781");

// One comparison: the box, the detail table whose rows add up to it, and the amount column to add.
struct Par {
    int casilla;
    const char* tabla;
    const char* campo;
};

// The box-to-detail pairs the checks compare, in their order.
const Par kPares[] = {
    {107, "F0735RETCAB", "mto_total"},
    {350, "F0741RETCAB", "mto_total"},
    {108, "F0735RETCAB", "mto_total"},
    {359, "F0735RETCAB", "mto_total"},
    {130, "F0735RETCAB", "mto_total"},
    {131, "F0735RETCAB", "mto_total"},
    {111, "F0735RETCAB", "mto_total"},
    {522, "F0735RETCAB", "mto_total"},
    {519, "F0735RETCAB", "mto_total"},
    {122, "F0731FEXT", "mto_retenido"},
    {386, "F0731NORMAS", "mto_retenido"},
    {540, "F0731NORMAS", "mto_retenido"},
    {133, "F0731PAGOS", "mto_trib"},
    {358, "F0731PAGOS", "mto_trib"},
    {128, "F0731PAGOS", "mto_trib"},
    {127, "F0731PAGCTA", "mto_trib"},
    {355, "F0741RETCAB", "mto_total"},
    {350, "F0741DETRTA", "mto_retenido"},
    {355, "F0741DETRTA", "mto_retenido"},
    {107, "F0731RETDET", "mto_imp_cp"},
    {108, "F0731DETRTA", "mto_retenido"},
    {111, "F0731DETRTA", "mto_retenido"},
    {359, "F0731DETRTA", "mto_retenido"},
    {130, "F0731DETRTA", "mto_retenido"},
    {131, "F0731DETRTA", "mto_retenido"},
};
// There are 25 pairs, so 10000 / 25 = 400 rows each, and 400 * 12.50 = 5000. Adding or removing a
// pair changes the row count, so `kValorCasilla` must be worked out again; with 26 pairs the
// division gives 384 rows and a sum of 4800.
constexpr int kPares_n = int(sizeof(kPares) / sizeof(kPares[0]));
constexpr int kFilasPorPar = kFilas / kPares_n; // 400 rows of 12.50: every box holds 5000
const char* kImporte = "12.50";
const char* kValorCasilla = "5000";

// Each table once, though `kPares` repeats most of them. A table used in a new pair must be added
// here too, or the baseline total falls short.
const char* kTablas[] = {"F0735RETCAB", "F0741RETCAB", "F0731FEXT", "F0731NORMAS", "F0731PAGOS",
                         "F0731PAGCTA", "F0741DETRTA", "F0731RETDET", "F0731DETRTA"};

// A value for key field `c` of row `i` that keeps the rows of one box apart.
QVariant ValorClave(const Campo& c, int i)
{
    // Numeric and date fields get the same value on every row, so only the text fields tell rows
    // apart.
    switch (c.tipo) {
    case Tipo::Byte:
        return 1;
    case Tipo::Integer:
    case Tipo::Long:
        return 6;
    case Tipo::Date:
        return QDate(2012, 3, 1);
    case Tipo::Text:
        break;
    }
    // At most eight digits, which also keeps `modulo` within an int. A width of 3 gives 1000
    // different values, so row 7 is "007" and all 400 rows differ; a width of 2 would repeat after
    // 100 rows.
    const int ancho = qMin(c.ancho > 0 ? c.ancho : 8, 8);
    int modulo = 1;
    for (int k = 0; k < ancho; ++k)
        modulo *= 10;
    return QStringLiteral("%1").arg(i % modulo, ancho, 10, QLatin1Char('0'));
}

// A declaration built to agree with itself: each box holds exactly what each of its detail tables
// adds up to. `dir` precedes `base` so that the database closes before its folder is removed.
struct Entorno {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> base;

    Entorno()
    {
        base = kvbench::CreateWorkDatabase(dir.path());
        db::Database& b = *base;
        db::Transaction t(b);

        // Same order as the first five values bound for each row below.
        const QStringList comunes = {"tip_doc_d", "doc_id_d", "periodo", "formulario", "casilla"};
        for (int p = 0; p < kPares_n; ++p) {
            const TablaModulo* tm = BuscaTablaModulo(QLatin1String(kPares[p].tabla));
            // The column list grows as common fields, remaining key fields, then the amount.
            // `otros` keeps the remaining key fields in the same order, so values and placeholders
            // line up.
            QStringList campos = comunes;
            QList<const Campo*> otros;
            for (const Campo& c : tm->campos) {
                const QString nombre = QLatin1String(c.nombre);
                if (tm->camposClave.contains(nombre, Qt::CaseInsensitive) && !comunes.contains(nombre, Qt::CaseInsensitive)) {
                    campos << nombre;
                    otros << &c;
                }
            }
            campos << QLatin1String(kPares[p].campo);
            const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(QLatin1String(kPares[p].tabla), campos.join(QLatin1Char(',')),
                                         QStringList(campos.size(), QStringLiteral("?")).join(QLatin1Char(',')));
            for (int i = 0; i < kFilasPorPar; ++i) {
                QVariantList v = {6, kRuc, QStringLiteral("2012"), QStringLiteral("0744"), QString::number(kPares[p].casilla)};
                for (const Campo* c : otros)
                    v << ValorClave(*c, i);
                v << QLatin1String(kImporte);
                // A failed insert stops the program, because one missing row would make a box
                // differ from its detail.
                const db::DbError e = b.execute(sql, v);
                if (!e.ok())
                    qFatal("%s: %s", qPrintable(sql), qPrintable(e.description));
            }
        }
        // A box can occur in several pairs, such as 107 in two tables, but needs a single DET row.
        // Its value stays 5000, since each table is compared with the box separately.
        QList<int> casillas;
        for (const Par& p : kPares)
            if (!casillas.contains(p.casilla))
                casillas << p.casilla;
        // The imported amounts recorded at save and the boxes that hold them.
        const std::pair<int, int> importadas[] = {{107, 377}, {108, 378}, {111, 379}, {130, 382}, {131, 383}};
        // The first number is the box and the second the one that holds its imported amount.
        // Imported and declared amounts are both 5000, so they agree.
        for (const auto& [casilla, importada] : importadas) {
            casillas << importada;
            (void)b.execute(QStringLiteral("INSERT INTO F0735DIFCAS (tip_doc_d, doc_id_d, periodo, formulario, casilla, "
                                           "Mto_importa, Mto_declar, Ind_diferen) VALUES (6, ?, '2012', '0744', ?, ?, ?, '0')"),
                            {kRuc, QString::number(casilla), QLatin1String(kValorCasilla), QLatin1String(kValorCasilla)});
        }
        for (int c : casillas)
            (void)b.execute(QStringLiteral("INSERT INTO DET (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, CASILLA, I_VALOR) "
                                           "VALUES (6, ?, '2012', '0744', 0, ?, ?)"),
                            {kRuc, QString::number(c), QLatin1String(kValorCasilla)});
        (void)b.execute(QStringLiteral("INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, estado) VALUES "
                                       "(6, ?, '2012', '0744', 0, 0)"),
                        {kRuc});
        (void)t.commit();
    }
};

Entorno& entorno()
{
    static Entorno e;
    return e;
}

// These values must match the ones the fixture inserts, or the declaration will not be found.
ClaveVerificacion Clave()
{
    ClaveVerificacion c;
    c.tipDoc = 6;
    c.docId = kRuc;
    c.formulario = QStringLiteral("0744");
    c.anio = QStringLiteral("2012");
    return c;
}

// Every (table, box) total of the declaration in one statement.
QByteArray SumasEnUnaSentencia()
{
    QStringList partes;
    for (const char* t : kTablas) {
        // The last matching pair decides the column, which works because all pairs of one table
        // name the same amount column.
        QString campo;
        for (const Par& p : kPares)
            if (qstrcmp(p.tabla, t) == 0)
                campo = QLatin1String(p.campo);
        // The numbered parameters let all nine SELECTs share one set of four bound values. Column
        // 2 of the result is the sum, which Corre() reads.
        partes << QStringLiteral("SELECT '%1', casilla, SUM(%2 * 1) FROM %1 WHERE tip_doc_d = ?1 AND doc_id_d = ?2 "
                                 "AND periodo = ?3 AND formulario = ?4 GROUP BY casilla")
                      .arg(QLatin1String(t), campo);
    }
    return partes.join(QStringLiteral(" UNION ALL ")).toUtf8();
}

// Prepares and binds once, so that the timed part only steps through the rows. `ruc` is a member
// because SQLITE_STATIC makes SQLite read its bytes in place, so they must live as long as the
// statement.
struct Baseline {
    sqlite3_stmt* st = nullptr;
    QByteArray ruc = kRuc.toUtf8();

    explicit Baseline(sqlite3* h)
    {
        const QByteArray sql = SumasEnUnaSentencia();
        if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            qFatal("%s", sqlite3_errmsg(h));
        sqlite3_bind_int(st, 1, 6);
        sqlite3_bind_text(st, 2, ruc.constData(), int(ruc.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 3, "2012", 4, SQLITE_STATIC);
        sqlite3_bind_text(st, 4, "0744", 4, SQLITE_STATIC);
    }
    ~Baseline() { sqlite3_finalize(st); }

    // Sum of all totals, so that the work cannot be skipped.
    double Corre()
    {
        double total = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            total += sqlite3_column_double(st, 2);
        // Resetting allows the next run and keeps the bound values.
        sqlite3_reset(st);
        return total;
    }
};

using Reloj = std::chrono::steady_clock;
double Segundos(Reloj::time_point a, Reloj::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_VerificadorContraSumaPreparada(benchmark::State& state)
{
    Entorno& e = entorno();
    // Uses the handle of the fixture's own database, so both sides read through the same
    // connection.
    Baseline baseline(e.base->handle());
    // 25 * 400 * 12.5 = 125000. Multiples of 12.5 of this size are exact in a double, so the total
    // can be compared with != below.
    const double esperado = double(kPares_n) * kFilasPorPar * 12.5;
    double verificador = 0, base = 0;
    for (auto _ : state) {
        // The first interval covers building the verifier, looking up the declaration and running
        // its checks; the second covers only the prepared sums.
        const auto t0 = Reloj::now();
        int hallazgos = 0;
        VerificacionCasillas v(*e.base, Clave());
        if (!v.ExisteDeclaracion())
            state.SkipWithError("declaration not found");
        // The callback only counts findings, so printing them adds nothing to the time.
        v.Ejecuta([&](const QString&) { ++hallazgos; });
        const auto t1 = Reloj::now();
        const double total = baseline.Corre();
        const auto t2 = Reloj::now();
        if (hallazgos != 0)
            state.SkipWithError("the fixture should have no findings");
        if (total != esperado)
            state.SkipWithError("baseline total differs");
        verificador += Segundos(t0, t1);
        base += Segundos(t1, t2);
        // Reports the verifier's time alone; the library's own clock would include the baseline
        // run in the same iteration.
        state.SetIterationTime(Segundos(t0, t1));
    }
    state.counters["filas"] = kFilas;
    state.counters["base_ms"] = base * 1000.0 / double(state.iterations());
    // Both sums cover the same iterations, so their quotient equals the ratio of the means.
    state.counters["ratio"] = base > 0 ? verificador / base : 0;
}
BENCHMARK(BM_VerificadorContraSumaPreparada)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
