// The tools against a program that saves at the same time: every read of one run comes from one
// snapshot, so a save committed meanwhile is seen whole or not at all.
#include "BaseDePrueba.h"

#include "tools/Entorno.h"
#include "tools/ResumenDeclaracion.h"
#include "tools/Verificador.h"
#include "LineasPrueba.h"

#include <atomic>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

namespace {

constexpr int kCorridas = 150;

// Another program on the same database: saves `v` in one transaction, v = 1, 2, ... until stopped.
class Escritor {
public:
    Escritor(const kvtest::ScratchDatabase& origen, const std::function<void(db::Database&, const QString&)>& graba)
        : hilo_([this, &origen, graba] {
              auto base = origen.openAnother();
              for (int v = 1; !fin_; ++v) {
                  db::Transaction t(*base);
                  // A failed begin or commit is not counted and its number is not reused: the next
                  // attempt saves v + 1.
                  if (!t.beginError().ok())
                      continue;
                  graba(*base, QString::number(v));
                  if (t.commit().ok())
                      ++grabaciones_;
              }
          })
    {
        // Waits for the first commit, so the runs that follow start against a writer that is
        // already saving.
        while (grabaciones_ == 0)
            std::this_thread::yield();
    }
    // Also stops the thread when a failed ASSERT leaves the test early; destroying a joinable
    // std::thread would end the process.
    ~Escritor() { Para(); }
    // Can be called again: after the first join the thread is no longer joinable, so the
    // destructor's call only returns. The count is read after the join and is final.
    int Para()
    {
        fin_ = true;
        if (hilo_.joinable())
            hilo_.join();
        return grabaciones_;
    }

private:
    std::atomic<bool> fin_{false};
    std::atomic<int> grabaciones_{0};
    // Declared last, so both atomics exist before the thread that uses them starts.
    std::thread hilo_;
};

} // namespace

TEST(Concurrencia, VerificadorNoVeUnaGrabacionAMedias)
{
    BaseDePrueba b;
    b.Casilla(133, "0");
    b.Detalle("F0731PAGOS", "mto_trib", 133, "0");
    // Between the two updates of save 5 the box holds 5 and its only detail row still 4; a run
    // reading then without a snapshot would report box 133.
    Escritor escritor(b, [](db::Database& base, const QString& v) {
        (void)base.execute("UPDATE DET SET I_VALOR = ? WHERE CASILLA = '133'", {v});
        (void)base.execute("UPDATE F0731PAGOS SET mto_trib = ? WHERE casilla = '133'", {v});
    });
    int falsos = 0, errores = 0;
    for (int i = 0; i < kCorridas; ++i) {
        try {
            EXPECT_TRUE(VerificaDeclaracion(b.db(), ClaveEmpresa(), [&](const QString& h) {
                falsos += h.contains("casilla 133 no coincide") ? 1 : 0;
            }));
        } catch (const ErrorTecnico& e) {
            ++errores;
            ADD_FAILURE() << e.texto().toStdString();
        }
    }
    EXPECT_GT(escritor.Para(), 0);
    EXPECT_EQ(falsos, 0) << "de " << kCorridas << " corridas";
    EXPECT_EQ(errores, 0);
    EXPECT_FALSE(b->inTransaction());
}

TEST(Concurrencia, ReporteLeeCabeceraYCasillasDeUnaMismaGrabacion)
{
    BaseDePrueba b;
    b.Ejecuta("INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, bcolibrad, nrocheque) "
              "VALUES (6, '20123456789', '2012', '0744', 0, '77', '0')");
    b.Ejecuta("INSERT INTO CONT (Tip_doc_d, Doc_id_d, Nombre) VALUES (6, '20123456789', 'QUISPE MAMANI ROSA ELENA')");
    b.Casilla(164, "0");
    Escritor escritor(b, [](db::Database& base, const QString& v) {
        (void)base.execute("UPDATE CAB SET nrocheque = ?", {v});
        (void)base.execute("UPDATE DET SET I_VALOR = ? WHERE CASILLA = '164'", {v});
    });
    const LineaComandoDeclaracion linea =
        LineaComandoDeclaracion::Corta(QStringLiteral("0620123456789    0744201200000001234"));
    int mezclas = 0;
    for (int i = 0; i < kCorridas; ++i) {
        DatosResumen d;
        ASSERT_TRUE(LeeDatosResumen(b.db(), linea, &d));
        // The header and box 164 get the same number in each save, so a cheque of 7 beside a box
        // of 8 means two saves were mixed.
        mezclas += d.figuras.sNumCheque == d.figuras.Casilla(164) ? 0 : 1;
    }
    EXPECT_GT(escritor.Para(), 0);
    EXPECT_EQ(mezclas, 0) << "de " << kCorridas << " corridas";
    EXPECT_FALSE(b->inTransaction());
}
