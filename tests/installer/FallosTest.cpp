// The installer with a failure at a statement of its run, the commits included: the run says so,
// the database stays sound and a new run completes the installation. A first run counts the statements
// of each phase (preparation, execution, commit) and keeps them, a statement that writes with the values bound
// to it (the row it writes); then every commit fails once, the executions Muestra chooses (every row written,
// each statement where it starts and ends, and every 25th execution besides), and every seventh preparation
// (a failed preparation goes the same way as a failed execution). The rounds are spread over shards that ctest
// runs side by side, in folders on a memory file system where there is one (the rounds need no durability).
#include "HostFixture.h"

#include "installer/Instalador.h"
#include "installer/TablasModulo.h"
#include "platform/db/FailureHook.h"

#include "support/Environment.h"
#include "support/Messages.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

namespace failure = db::failure;

// The statements of a run to fail, numbered from 1, chosen from what the counting run kept of them in the order
// they ran (`textos[n - 1]` is the nth's: a statement that writes with its bound values, a read by its text): the
// first and the last of the run, the first and the last execution of each of those keys, and every `paso`-th
// statement besides. So every row the run writes is failed where it is first and where it is last written, every
// read where it starts and ends, and a loop of reads is sampled.
std::vector<long long> Muestra(const QStringList& textos, int paso)
{
    const long long total = textos.size();
    std::set<long long> elegidas{1, total};
    std::map<QString, std::pair<long long, long long>> extremos;
    for (long long n = 1; n <= total; ++n) {
        auto [it, nuevo] = extremos.try_emplace(textos[n - 1], n, n);
        if (!nuevo)
            it->second.second = n;
        if (n % paso == 0)
            elegidas.insert(n);
    }
    for (const auto& [texto, primeraUltima] : extremos)
        elegidas.insert({primeraUltima.first, primeraUltima.second});
    return {elegidas.begin(), elegidas.end()};
}

class FallosInstalador : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QDir(QStringLiteral("/dev/shm")).exists())
            tmpdir_.emplace("TMPDIR", "/dev/shm");
    }
    void TearDown() override { failure::reset(); }

    int Corre(const HostFixture& h)
    {
        mensajes.shown.clear();
        Instalador inst(h.iniPath);
        inst.setAvisos([](const QString&) {});
        return inst.InicioInstalador();
    }

    // The installation as a complete run leaves it.
    static void CompruebaCompleta(const HostFixture& h, const QString& donde)
    {
        auto db = h.open();
        ASSERT_TRUE(db) << donde.toStdString();
        EXPECT_EQ(db->scalar("PRAGMA integrity_check").value().toString(), "ok") << donde.toStdString();
        for (const TablaModulo& t : TablasModulo())
            EXPECT_TRUE(db->tableDefs().tableExists(QLatin1String(t.nombre))) << t.nombre << " " << donde.toStdString();
        EXPECT_EQ(kvtest::Count(*db, "SELECT COUNT(*) FROM envio_t WHERE formulario = '0744'"), 20) << donde.toStdString();
        EXPECT_EQ(kvtest::Count(*db, "SELECT COUNT(*) FROM reportes WHERE codrep IN ('RP0026', 'RP0027')"), 2)
            << donde.toStdString();
    }

    // The statements of `fase` of a whole run that Muestra chooses (`porTexto`), else every `paso`-th one with the
    // first and the last; those of shard `shard` of `shards` only (every `shards`-th of the sample).
    void Recorre(failure::Phase fase, const char* nombre, int shard, int shards, int paso, bool porTexto)
    {
        QStringList textos;
        {
            HostFixture h;
            failure::reset();
            failure::recordTexts();
            EXPECT_EQ(Corre(h), Instalador::Correcto);
            textos = failure::texts(fase);
            ASSERT_EQ(textos.size(), failure::counts().of(fase));
            failure::reset();
        }
        const long long total = textos.size();
        ASSERT_GT(total, 0);
        std::vector<long long> muestra;
        if (porTexto) {
            muestra = Muestra(textos, paso);
        } else {
            for (long long n = 1; n <= total; ++n) {
                if (n % paso == 0 || n == 1 || n == total)
                    muestra.push_back(n);
            }
        }
        long long probadas = 0;
        for (size_t i = size_t(shard); i < muestra.size(); i += size_t(shards)) {
            const long long n = muestra[i];
            ++probadas;
            HostFixture h;
            failure::failAt(n, fase);
            const int salida = Corre(h);
            const bool provocado = failure::fired();
            failure::reset();
            const QString donde = QStringLiteral("%1 %2 de %3").arg(QLatin1String(nombre)).arg(n).arg(total);
            EXPECT_TRUE(provocado) << donde.toStdString();
            EXPECT_NE(salida, Instalador::Correcto) << donde.toStdString();
            EXPECT_FALSE(mensajes.shown.isEmpty()) << donde.toStdString();
            {
                auto db = h.open();
                if (!db) {
                    ADD_FAILURE() << donde.toStdString() << ": the database does not open after the failed run";
                    break;
                }
                EXPECT_EQ(db->scalar("PRAGMA integrity_check").value().toString(), "ok") << donde.toStdString();
            }
            EXPECT_EQ(Corre(h), Instalador::Correcto) << donde.toStdString();
            CompruebaCompleta(h, donde);
            if (HasFailure())
                break; // one broken round tells enough
        }
        std::printf("[ cifras   ] instalador, %s: %lld sentencias, %zu en la muestra, %lld probadas en la parte %d de %d\n",
                    nombre, total, muestra.size(), probadas, shard + 1, shards);
    }

    kvtest::ScriptedMessages mensajes;
    std::optional<kvtest::ScopedEnv> tmpdir_;

public:
    // Shards of the walks: the executions' sample holds a round for every row the run writes, well over a
    // thousand rounds of about a second and a half each; in 40 shards each takes about a minute on a core.
    static constexpr int kShards = 8;
    static constexpr int kShardsEjecuciones = 40;
};

// A row in every work table, of values each field takes.
void LlenaTemporales(db::Database& db)
{
    for (const QString& tabla : TablasTemporalesBorradas()) {
        const TablaModulo* t = BuscaTablaModulo(tabla);
        ASSERT_TRUE(t) << tabla.toStdString();
        QStringList marcas;
        QVariantList valores;
        for (const Campo& c : t->campos) {
            marcas << "?";
            valores << (c.tipo == Tipo::Text   ? QVariant(QStringLiteral("1"))
                        : c.tipo == Tipo::Date ? QVariant(QStringLiteral("2012-01-01"))
                                               : QVariant(1));
        }
        const db::DbError e = db.execute(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(tabla, marcas.join(", ")), valores);
        ASSERT_TRUE(e.ok()) << tabla.toStdString() << " " << e.description.toStdString();
    }
}

// A failure at any statement of the renewal of the work tables leaves the table it hit as it was, rows
// included; the others are renewed, and none is ever missing.
TEST_F(FallosInstalador, FailedRenewalOfAWorkTableKeepsTheTableAndItsRows)
{
    HostFixture h;
    ASSERT_EQ(Corre(h), Instalador::Correcto);
    long long total = 0;
    for (long long n = 0; n == 0 || n <= total; ++n) {
        const QString donde = QStringLiteral("sentencia %1 de %2").arg(n).arg(total);
        Instalador inst(h.iniPath);
        inst.setAvisos([](const QString&) {});
        inst.usaBaseDatos(h.open(), h.sysPath);
        LlenaTemporales(*inst.dbDatos());
        mensajes.shown.clear();
        failure::failAt(n); // n = 0: a clean renewal, counted
        inst.BorraTemporales();
        const bool provocado = failure::fired();
        if (n == 0)
            total = failure::counts().steps;
        failure::reset();
        EXPECT_EQ(provocado, n > 0) << donde.toStdString();
        EXPECT_EQ(inst.sentenciasFallidas(), n > 0 ? 1 : 0) << donde.toStdString();
        int conservadas = 0;
        for (const QString& tabla : TablasTemporalesBorradas()) {
            ASSERT_TRUE(inst.ExisteTabla(tabla)) << tabla.toStdString() << " " << donde.toStdString();
            const int filas = kvtest::Count(*inst.dbDatos(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla));
            EXPECT_LE(filas, 1) << tabla.toStdString() << " " << donde.toStdString();
            conservadas += filas;
        }
        EXPECT_EQ(conservadas, n > 0 ? 1 : 0) << donde.toStdString();
        EXPECT_EQ(inst.dbDatos()->scalar("PRAGMA integrity_check").value().toString(), "ok") << donde.toStdString();
        // What is left of the rows goes before the next round.
        for (const QString& tabla : TablasTemporalesBorradas())
            ASSERT_TRUE(inst.dbDatos()->execute(QStringLiteral("DELETE FROM %1").arg(tabla)).ok());
        if (HasFailure())
            break;
    }
    EXPECT_GE(total, 7 * 3);
    std::printf("[ cifras   ] instalador, renovación de las tablas de trabajo: %lld sentencias probadas\n", total);
}

class FallosPorSentencia : public FallosInstalador, public ::testing::WithParamInterface<int> {};
class FallosPorSentenciaEjecutada : public FallosInstalador, public ::testing::WithParamInterface<int> {};

TEST_P(FallosPorSentenciaEjecutada, CadaEjecucionFallidaSeInformaYUnaNuevaCorridaCompleta)
{
    Recorre(failure::Phase::Step, "ejecuciones", GetParam(), kShardsEjecuciones, 25, true);
}

TEST_P(FallosPorSentencia, CadaConfirmacionFallidaSeInformaYUnaNuevaCorridaCompleta)
{
    Recorre(failure::Phase::Commit, "confirmaciones", GetParam(), kShards, 1, true);
}

TEST_P(FallosPorSentencia, CadaPreparacionFallidaSeInformaYUnaNuevaCorridaCompleta)
{
    Recorre(failure::Phase::Prepare, "preparaciones", GetParam(), kShards, 7, false);
}

INSTANTIATE_TEST_SUITE_P(Tramos, FallosPorSentenciaEjecutada, ::testing::Range(0, FallosInstalador::kShardsEjecuciones));
INSTANTIATE_TEST_SUITE_P(Tramos, FallosPorSentencia, ::testing::Range(0, FallosInstalador::kShards));

} // namespace
