// Two programs (processes of their own) committing into one database at once, through the layer's connections,
// against the same work on plain SQLite connections in WAL mode, both timed in every iteration of the same run.
// Each program commits kCommits small transactions (one row each) as a user's saves come, one after another; the
// counters are the commits per second of both programs together, the commits refused as busy, and "ratio":
// the layer's commits per second / plain SQLite's (1 costs nothing; below 1 is slower).
#include "platform/db/Database.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <sqlite3.h>

#include <chrono>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kCommits = 150;
constexpr int kPrograms = 2;

using Clock = std::chrono::steady_clock;

// One program's work: its commits, numbered from `first`; the commits refused (busy) are its exit status.
using Work = std::function<int(const QString& path, int first)>;

int PlainWork(const QString& path, int first)
{
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 255;
    sqlite3_busy_timeout(h, db::Database::kBusyTimeoutMs);
    sqlite3_exec(h, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO t (a, b) VALUES (?, 'una fila de prueba')", -1, &insert, nullptr);
    int refused = 0;
    for (int i = 0; i < kCommits; ++i) {
        bool ok = sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_bind_int(insert, 1, first + i);
            ok = sqlite3_step(insert) == SQLITE_DONE;
            sqlite3_reset(insert);
            ok = sqlite3_exec(h, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
            if (!ok && !sqlite3_get_autocommit(h))
                sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        refused += ok ? 0 : 1;
    }
    sqlite3_finalize(insert);
    sqlite3_close_v2(h);
    return refused;
}

int LayerWork(const QString& path, int first)
{
    auto opened = db::Database::create(path);
    if (!opened.ok())
        return 255;
    db::Database& base = **opened;
    int refused = 0;
    for (int i = 0; i < kCommits; ++i) {
        db::Transaction t(base);
        db::DbError e = t.beginError();
        if (e.ok())
            e = base.execute(QStringLiteral("INSERT INTO t (a, b) VALUES (?, 'una fila de prueba')"), {first + i});
        if (e.ok())
            e = t.commit();
        refused += e.ok() ? 0 : 1;
    }
    return refused;
}

// Runs the programs on a new database; the seconds from their start (each has opened its connection) to the
// end of the last, and the commits they had refused.
double RunPrograms(const Work& work, int* refused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KV000.db"));
    {
        auto made = db::Database::create(path);
        if (!made.ok() || !(*made)->execute(QStringLiteral("CREATE TABLE t (a LONG, b TEXT(50))")).ok())
            return -1;
    }
    int go[2];
    if (::pipe(go) != 0)
        return -1;
    pid_t programs[kPrograms];
    for (int p = 0; p < kPrograms; ++p) {
        programs[p] = ::fork();
        if (programs[p] == 0) {
            ::close(go[1]);
            char c = 0;
            if (::read(go[0], &c, 1) != 1)
                ::_exit(255);
            ::_exit(work(path, p * kCommits));
        }
    }
    ::close(go[0]);
    const auto start = Clock::now();
    const char release[kPrograms] = {};
    const bool released = ::write(go[1], release, kPrograms) == kPrograms;
    ::close(go[1]);
    *refused = 0;
    for (pid_t program : programs) {
        int status = 0;
        ::waitpid(program, &status, 0);
        *refused += WIFEXITED(status) ? WEXITSTATUS(status) : kCommits;
    }
    const auto end = Clock::now();
    return released ? std::chrono::duration<double>(end - start).count() : -1;
}

void BM_TwoProgramsCommitting(benchmark::State& state)
{
    double layer = 0;
    double plain = 0;
    int layerRefused = 0;
    int plainRefused = 0;
    for (auto _ : state) {
        int refused = 0;
        const double base = RunPrograms(PlainWork, &refused);
        plainRefused += refused;
        const double ours = RunPrograms(LayerWork, &refused);
        layerRefused += refused;
        if (base <= 0 || ours <= 0) {
            state.SkipWithError("a program could not run");
            return;
        }
        plain += base;
        layer += ours;
        state.SetIterationTime(ours);
    }
    const double commits = double(kPrograms * kCommits) * double(state.iterations());
    state.counters["commits_per_s"] = commits / layer;
    state.counters["base_commits_per_s"] = commits / plain;
    state.counters["refused"] = layerRefused;
    state.counters["base_refused"] = plainRefused;
    state.counters["ratio"] = plain / layer;
}
BENCHMARK(BM_TwoProgramsCommitting)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
