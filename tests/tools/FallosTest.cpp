// The two tools with a failure at every statement of their run in turn, the commits included:
// the run ends with its error status and a message, and the database, the spool folder and the
// work folder are as before.
#include "tools/ResumenDeclaracion.h"
#include "tools/Verificador.h"

#include "platform/db/FailureHook.h"

#include "support/Environment.h"
#include "support/Host.h"
#include "support/Messages.h"
#include "support/DeclaranteDemo.h"
#include "LineasPrueba.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

namespace failure = db::failure;

// A host folder of the shared test support (laid out by the host stand-in, installed) and a
// declaration whose boxes agree with their detail; the stand-in's demo rows hold its declarant.
class FallosHerramientas : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(anfitrion_.ok);
        base_ = anfitrion_.open();
        ASSERT_TRUE(base_);
        Ejecuta("INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, bcolibrad, nrocheque) "
                "VALUES (6, ?, '2012', '0744', 0, ' ', ' ')");
        Ejecuta("INSERT INTO DET (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, CASILLA, I_VALOR) "
                "VALUES (6, ?, '2012', '0744', 0, '133', '150')");
        Ejecuta("INSERT INTO F0731PAGOS (tip_doc_d, doc_id_d, periodo, formulario, casilla, per_tri, num_for, num_ord, "
                "mto_trib) VALUES (6, ?, '2012', '0744', '133', '201201', '1662', '1', '150')");
    }
    void TearDown() override { failure::reset(); }
    void Ejecuta(const char* sql) { ASSERT_TRUE(base_->execute(QString::fromLatin1(sql), {kRuc}).ok()) << sql; }

    // What a failed run must leave as it was.
    QStringList Foto()
    {
        QStringList f;
        f << QDir(carpeta_ + "RPT").entryList(QDir::Files | QDir::System) << QStringLiteral("|")
          << QDir(carpeta_ + "TMP").entryList(QDir::Files | QDir::System) << QStringLiteral("|");
        auto rs = base_->openRecordset("SELECT CodRep, Secuencia, Archivo FROM SPOOL ORDER BY Archivo").take();
        for (; rs && !rs->Eof(); rs->MoveNext())
            f << rs->Fields(0).toString() + rs->Fields(1).toString() + rs->Fields(2).toString();
        return f;
    }

    // Runs `programa` once to count its statements of `fase`, then with a failure at each of them.
    long long Recorre(const char* nombre, failure::Phase fase, int correcta, int fallida,
                      const std::function<int()>& programa, const std::function<void(const QString&)>& despues)
    {
        failure::reset();
        mensajes_.shown.clear();
        EXPECT_EQ(programa(), correcta);
        const long long total = failure::counts().of(fase);
        EXPECT_GT(total, 0);
        const QStringList antes = Foto();
        for (long long n = 1; n <= total; ++n) {
            const QString donde = QStringLiteral("%1 %2 de %3").arg(QLatin1String(nombre)).arg(n).arg(total);
            mensajes_.shown.clear();
            failure::failAt(n, fase);
            const int salida = programa();
            EXPECT_TRUE(failure::fired()) << donde.toStdString();
            failure::reset();
            EXPECT_EQ(salida, fallida) << donde.toStdString();
            EXPECT_FALSE(mensajes_.shown.isEmpty()) << donde.toStdString();
            EXPECT_EQ(base_->scalar("PRAGMA integrity_check").value().toString(), "ok") << donde.toStdString();
            despues(donde);
            EXPECT_EQ(Foto(), antes) << donde.toStdString();
            if (HasFailure())
                break;
        }
        std::printf("[ cifras   ] %s: %lld sentencias\n", nombre, total);
        return total;
    }

    kvtest::ScopedCurrentDir directorio_;
    kvtest::HostFolder anfitrion_;
    const QString& carpeta_ = anfitrion_.sysPath;
    std::unique_ptr<db::Database> base_;
    kvtest::ScriptedMessages mensajes_;
};

TEST_F(FallosHerramientas, ReporteConUnaSentenciaFallidaNoDejaNada)
{
    // A successful run leaves a spool row and two files: the baseline is taken after one.
    ASSERT_EQ(EjecutaReporte(kLinea), 0);
    for (failure::Phase fase : {failure::Phase::Step, failure::Phase::Prepare, failure::Phase::Commit}) {
        const char* nombre = fase == failure::Phase::Step     ? "reporte, ejecuciones"
                             : fase == failure::Phase::Commit ? "reporte, confirmaciones"
                                                              : "reporte, preparaciones";
        // Each counting run adds a report; the failed ones after it must add nothing.
        Recorre(
            nombre, fase, 0, 1, [] { return EjecutaReporte(kLinea); }, [](const QString&) {});
    }
}

TEST_F(FallosHerramientas, VerificadorConUnaSentenciaFallidaEsVerificacionFallida)
{
    const QString clave = QStringLiteral("06") + kRuc + "07442012000";
    const QString marca = carpeta_ + "TMP/" + clave + ".TXT";
    const QString informe = carpeta_ + "TMP/" + clave + ".ERR";
    for (failure::Phase fase : {failure::Phase::Step, failure::Phase::Prepare}) {
        Recorre(
            fase == failure::Phase::Step ? "verificador, ejecuciones" : "verificador, preparaciones", fase, 0, 2,
            [] { return EjecutaVerificador(kLinea); },
            [&](const QString& donde) {
                QFile m(marca);
                EXPECT_TRUE(m.open(QIODevice::ReadOnly) && m.readAll() == "0744 ERROR\r\n") << donde.toStdString();
                QFile i(informe);
                EXPECT_TRUE(i.open(QIODevice::ReadOnly) && i.readAll().contains("001) Error")) << donde.toStdString();
                QFile::remove(marca);
                QFile::remove(informe);
            });
    }
}

} // namespace
