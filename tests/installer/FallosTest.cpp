// The installer with a failure at a statement of its run, the commits included: the run says so,
// the database stays sound and a new run completes the installation. A whole run is some four
// thousand statements of a few seconds' work each time, so the rounds take the first statements,
// every fourth one of the end (the catalogue's transaction and the second opening) and an even
// spread of the rest.
#include "HostFixture.h"

#include "installer/Instalador.h"
#include "installer/TablasModulo.h"
#include "platform/db/FailureHook.h"

#include "support/Messages.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

namespace failure = db::failure;

class FallosInstalador : public ::testing::Test {
protected:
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
        EXPECT_EQ(db->scalar("PRAGMA integrity_check").toString(), "ok") << donde.toStdString();
        for (const TablaModulo& t : TablasModulo())
            EXPECT_TRUE(db->tableDefs().tableExists(QLatin1String(t.nombre))) << t.nombre << " " << donde.toStdString();
        EXPECT_EQ(kvtest::Count(*db, "SELECT COUNT(*) FROM envio_t WHERE formulario = '0744'"), 20) << donde.toStdString();
        EXPECT_EQ(kvtest::Count(*db, "SELECT COUNT(*) FROM reportes WHERE codrep IN ('RP0026', 'RP0027')"), 2)
            << donde.toStdString();
    }

    // The statements of `fase` chosen as above, from the first to the last of a whole run.
    long long Recorre(failure::Phase fase, const char* nombre)
    {
        long long total = 0;
        {
            HostFixture h;
            failure::reset();
            EXPECT_EQ(Corre(h), Instalador::Correcto);
            total = failure::counts().of(fase);
        }
        EXPECT_GT(total, 0);
        QList<long long> elegidas;
        for (long long n = 1; n <= std::min<long long>(3, total); ++n)
            elegidas << n;
        for (int parte = 1; parte < 4; ++parte)
            elegidas << total * parte / 4;
        for (long long n = std::max<long long>(4, total - 40); n <= total; n += 4)
            elegidas << n;
        elegidas << total;
        std::sort(elegidas.begin(), elegidas.end());
        elegidas.erase(std::unique(elegidas.begin(), elegidas.end()), elegidas.end());
        for (const long long n : elegidas) {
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
                if (!db)
                    break;
                EXPECT_EQ(db->scalar("PRAGMA integrity_check").toString(), "ok") << donde.toStdString();
            }
            EXPECT_EQ(Corre(h), Instalador::Correcto) << donde.toStdString();
            CompruebaCompleta(h, donde);
            if (HasFailure())
                break; // one broken round tells enough
        }
        std::printf("[ cifras   ] instalador, %s: %lld sentencias, %lld probadas\n", nombre, total,
                    static_cast<long long>(elegidas.size()));
        return total;
    }

    kvtest::ScriptedMessages mensajes;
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
        EXPECT_EQ(inst.dbDatos()->scalar("PRAGMA integrity_check").toString(), "ok") << donde.toStdString();
        // What is left of the rows goes before the next round.
        for (const QString& tabla : TablasTemporalesBorradas())
            ASSERT_TRUE(inst.dbDatos()->execute(QStringLiteral("DELETE FROM %1").arg(tabla)).ok());
        if (HasFailure())
            break;
    }
    EXPECT_GE(total, 7 * 3);
    std::printf("[ cifras   ] instalador, renovación de las tablas de trabajo: %lld sentencias probadas\n", total);
}

TEST_F(FallosInstalador, CadaEjecucionFallidaSeInformaYUnaNuevaCorridaCompleta)
{
    Recorre(failure::Phase::Step, "ejecuciones");
}

TEST_F(FallosInstalador, CadaConfirmacionFallidaSeInformaYUnaNuevaCorridaCompleta)
{
    Recorre(failure::Phase::Commit, "confirmaciones");
}

TEST_F(FallosInstalador, CadaPreparacionFallidaSeInformaYUnaNuevaCorridaCompleta)
{
    Recorre(failure::Phase::Prepare, "preparaciones");
}

} // namespace
