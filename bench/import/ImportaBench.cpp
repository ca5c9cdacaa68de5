// A personalised file of 100,000 records imported into the work tables (the archive read from disk,
// tested, validated and loaded), against SQLite inserting the same rows (detail and agent rows) with one
// prepared statement per table in one transaction, measured in the same run on the same database file.
// The ratio is printed at the end.

#include "management/import/ImportaPersonalizado.h"

#include "shell/AppState.h"
#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"

#include "support/WorkDatabase.h"

#include "platform/db/Database.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

const QStringList kTablas = {"TMP_F0731PAGOS", "TMP_F0731DETRTA", "TMP_F0731RETDET", "TMP_F0735RETCAB", "TMP_F0731IMPORTA"};

struct Entorno {
    QTemporaryDir dir;
    EstadoAplicacion estado;
    QString rutaZip; // the personalised file on disk
    long registros = 0;
    // The rows the import leaves, per table, as stored.
    std::vector<std::pair<QString, std::vector<std::vector<QByteArray>>>> filas;
    std::vector<std::vector<bool>> nulos;

    Entorno()
    {
        estado.dbBase = kvbench::CreateWorkDatabase(dir.path());
        estado.sRucDeclarante = QStringLiteral("10123456789");
        estado.sEjercicio = QStringLiteral("2012");
        estado.sRutaTmp = dir.path() + QStringLiteral("/TMP"); // the holds' work folder, made by the first import
        std::vector<QByteArray> rucs;
        rucs.reserve(1000);
        for (int i = 0; i < 1000; ++i)
            rucs.push_back(DigitoVerificador(QStringLiteral("20%1").arg(10000000 + i)).toLatin1());
        std::array<QByteArray, kMiembros> datos;
        for (QByteArray& d : datos)
            d = "";
        datos[6] = "a|b|c|d|e|f|\r\n";
        datos[12] = "1|\r\n";
        // 12,000 withholdings in each of five members: 1,000 agents by 12 months.
        for (int m : {4, 5, 9, 10, 11})
            for (int mes = 1; mes <= 12; ++mes)
                for (const QByteArray& ruc : rucs) {
                    datos[m - 1] += "6|" + ruc + "|AGENTE " + ruc.right(4) + "|2012" + QByteArray::number(mes).rightJustified(2, '0')
                                    + "|" + QByteArray::number(mes * 10 + 0.25) + "|\r\n";
                    ++registros;
                }
        // 20,000 payments and 20,000 vouchers.
        for (int i = 1; i <= 20000; ++i) {
            const QByteArray mes = QByteArray::number(i % 12 + 1).rightJustified(2, '0');
            datos[0] += "2012" + mes + "|5703|" + QByteArray::number(i) + "|2012" + mes + "15|" + QByteArray::number(i % 500 + 1)
                        + ".50|0|0|\r\n";
            datos[2] += "6|" + rucs[i % 1000] + "|AGENTE|2012" + mes + "|02|0001|" + QByteArray::number(i) + "|2012" + mes
                        + "10|" + QByteArray::number(i % 90 + 1) + "|\r\n";
            registros += 2;
        }
        // The archive, named as the import window expects it.
        rutaZip = dir.path() + QLatin1Char('/') + NombreArchivoEsperado(*estado.objUtilitario, estado.sRucDeclarante);
        int error = 0;
        zip_t* z = zip_open(QFile::encodeName(rutaZip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        for (int m = 1; m <= kMiembros; ++m) {
            const QByteArray& d = datos[m - 1];
            zip_source_t* src = zip_source_buffer(z, d.constData(), zip_uint64_t(d.size()), 0);
            zip_file_add(z, NombreMiembro(QFileInfo(rutaZip).fileName(), m).toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        }
        zip_close(z); // reads the buffers, which live until here
    }

    void vacia()
    {
        for (const QString& t : kTablas)
            (void)estado.dbBase->execute(QStringLiteral("DELETE FROM ") + t);
    }

    void guardaFilas()
    {
        filas.clear();
        for (const QString& t : kTablas) {
            std::vector<std::vector<QByteArray>> rows;
            db::Statement st(*estado.dbBase, QStringLiteral("SELECT * FROM ") + t);
            while (st.next()) {
                std::vector<QByteArray> r;
                r.reserve(size_t(st.columnCount()));
                for (int c = 0; c < st.columnCount(); ++c)
                    r.push_back(st.kind(c) == db::ValueKind::Null ? QByteArray() : st.stored(c).toString().toUtf8());
                rows.push_back(std::move(r));
            }
            filas.emplace_back(t, std::move(rows));
        }
    }
};

Entorno& entorno()
{
    static Entorno e;
    return e;
}

// One round's times, wall clock and the CPU time of this thread, in seconds.
struct Tiempo {
    double reloj = 0, cpu = 0;
};
class Cronometro {
public:
    Cronometro() : reloj_(std::chrono::steady_clock::now()), cpu_(cpu()) {}
    Tiempo tiempo() const
    {
        return {std::chrono::duration<double>(std::chrono::steady_clock::now() - reloj_).count(), cpu() - cpu_};
    }

private:
    static double cpu()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }
    std::chrono::steady_clock::time_point reloj_;
    double cpu_;
};

// Every round, import and baseline.
std::vector<std::pair<Tiempo, Tiempo>> gRondas;

// The rows the import left, inserted with one prepared statement per table in one transaction.
// False when SQLite refused any of it (a refused baseline would be a fast one).
bool InsertaConSqlite(Entorno& e, sqlite3* db, Tiempo* tiempo)
{
    e.vacia();
    const Cronometro c;
    bool bien = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const auto& [tabla, rows] : e.filas) {
        if (rows.empty())
            continue;
        QString sql = QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" VALUES (?");
        for (size_t col = 1; col < rows[0].size(); ++col)
            sql += QStringLiteral(", ?");
        sql += QLatin1Char(')');
        sqlite3_stmt* st = nullptr;
        bien = bien && sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK;
        for (const auto& r : rows) {
            for (size_t col = 0; col < r.size(); ++col) {
                if (r[col].isNull())
                    sqlite3_bind_null(st, int(col + 1));
                else
                    sqlite3_bind_text(st, int(col + 1), r[col].constData(), int(r[col].size()), SQLITE_STATIC);
            }
            bien = bien && sqlite3_step(st) == SQLITE_DONE;
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
    bien = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && bien;
    *tiempo = c.tiempo();
    return bien;
}

// Each round imports the file and then inserts the same rows with SQLite, back to back, so that a
// change in the machine's load meets both alike.
void BM_ImportaPersonalizado(benchmark::State& state)
{
    Entorno& e = entorno();
    sqlite3* db = nullptr;
    sqlite3_open(e.estado.dbBase->path().toUtf8().constData(), &db);
    sqlite3_busy_timeout(db, 3000);
    for (auto _ : state) {
        e.vacia();
        ImportaPersonalizado imp(EntornoDesdeEstado(e.estado));
        const Cronometro c;
        const db::Result<Importacion> r = imp.Transferencia(LeeArchivoPersonalizado(e.rutaZip), QStringLiteral("111"));
        const Tiempo importa = c.tiempo();
        if (!r.ok() || *r != Importacion::Hecha || imp.cuentas.grabados != e.registros) {
            state.SkipWithError("import failed");
            break;
        }
        state.SetIterationTime(importa.reloj);
        if (e.filas.empty())
            e.guardaFilas();
        Tiempo base;
        if (!InsertaConSqlite(e, db, &base)) {
            state.SkipWithError("SQLite's inserts failed");
            break;
        }
        gRondas.emplace_back(importa, base);
    }
    sqlite3_close(db);
    state.counters["records"] = double(e.registros);
}

BENCHMARK(BM_ImportaPersonalizado)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gRondas.empty())
        return 1;
    // The best round of each side, by the clock and by CPU time (the CPU figure is the steadier one on
    // a busy machine), and the median of the rounds' own ratios.
    Tiempo importa{1e300, 1e300}, base{1e300, 1e300};
    std::vector<double> razones;
    for (const auto& [i, b] : gRondas) {
        importa = {std::min(importa.reloj, i.reloj), std::min(importa.cpu, i.cpu)};
        base = {std::min(base.reloj, b.reloj), std::min(base.cpu, b.cpu)};
        razones.push_back(i.reloj / b.reloj);
    }
    std::sort(razones.begin(), razones.end());
    std::printf("import of %ld records: %.1f ms (CPU %.1f ms); SQLite prepared inserts of the same rows: %.1f ms "
                "(CPU %.1f ms); ratio %.2f (CPU %.2f, median of %zu rounds %.2f)\n",
                entorno().registros, importa.reloj * 1000, importa.cpu * 1000, base.reloj * 1000, base.cpu * 1000,
                importa.reloj / base.reloj, importa.cpu / base.cpu, razones.size(), razones[razones.size() / 2]);
    return 0;
}
