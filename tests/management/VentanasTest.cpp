/*
 * Drives the list and restore windows over a database with two working declarations and two sent
 * versions of one of them. A registered function takes the place of the declaration window and
 * records the state that a list hands over. Answers are queued before the click that asks, and a
 * modal restore window is driven by a timer posted before the click that opens it. The later
 * fixtures start a second process that holds the same declaration, and check refusals, the release
 * when that process ends, and what happens when the lock file or work folder disappears.
 */
#include "HostGestion.h"
#include "OtroPrograma.h"

#include "support/WorkFolder.h"

#include "management/EliminaDeclaracion.h"
#include "management/ModRecuperar.h"
#include "management/ui/FrmRecuperar.h"
#include "management/ui/frmAbrirEnv.h"
#include "management/ui/frmModFor.h"

#include "shell/ui/ModCombo.h"
#include "shell/ui/Ventanas.h"

#include "platform/ui/Grid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

namespace {

// What the declaration window saw of the state when a list opened it.
struct Apertura {
    Operacion operacion;
    QString ruc, ejercicio, correl, orden;
    // listaHabilitada tells whether the list still took input at that moment; the tests expect it
    // to be disabled while the declaration window is open.
    bool enviada, recuperar, listaHabilitada;
};

class VentanasTest : public HostGestion {
protected:
    // The first declarant has a working declaration and both sent versions, the second a working
    // one only. So the working list starts with one row for each declarant, and the sent list with
    // two rows of the first.
    void SetUp() override
    {
        HostGestion::SetUp();
        declaracion(kRuc);
        declaracion(kOtroRuc);
        primero = envia(kRuc);
        segundo = envia(kRuc);
        aperturas.clear();
        // The values are copied at the moment of opening, because the lists change some of them
        // once the window closes; reading the state afterwards would not show what the window was
        // given.
        RegistraVentana(QString::fromLatin1(kVentanaDeclaracion), [this](EstadoAplicacion& e) {
            EXPECT_TRUE(lista) << "the test names the list window it opens";
            aperturas << Apertura{e.iOperacion, e.sRucDeclarante, e.sEjercicio, e.sCorrel, e.sNroOrden, e.bEnviada,
                                  e.bRecuperar, lista ? lista->isEnabled() : true};
        });
    }
    void TearDown() override
    {
        // The function registered in SetUp captured this fixture, so it is removed before the base
        // is torn down.
        QuitaVentana(QString::fromLatin1(kVentanaDeclaracion));
        HostGestion::TearDown();
    }

    QString primero, segundo;
    QList<Apertura> aperturas;
    // Set by each test that may open the declaration window. Left null, the registered function
    // reports a failure and does not dereference it.
    QWidget* lista = nullptr; // the list window under test

    // Every row of a period of the declarant in the working and history tables.
    QStringList delPeriodo(const QString& periodo)
    {
        // One string per table, its name first, so a table without rows still has its place and a
        // failed comparison shows which table differs. Both the working and the history tables are
        // covered.
        QStringList r;
        for (bool historia : {false, true})
            for (const QString& t : TablasEliminacion(historia))
                r << t + QLatin1Char(':')
                         + filas(QStringLiteral("SELECT * FROM %1 WHERE doc_id_d = ? AND periodo = ? ORDER BY rowid").arg(t),
                                 {kRuc, periodo})
                               .join(u';');
        return r;
    }
    int filasDelPeriodo(const QString& periodo, bool historia)
    {
        // Summed over the tables of one kind, so 0 proves that none of them keeps a row of the
        // period.
        int n = 0;
        for (const QString& t : TablasEliminacion(historia))
            n += cuenta(t, QStringLiteral("doc_id_d = ? AND periodo = ?"), {kRuc, periodo});
        return n;
    }
    // Eliminar on the declarant's 2011 row of the list, both questions answered: that declaration
    // (or sent version) goes, and the 2012 one stays whole.
    // The list window under test, on the declarant's row of the other year.
    void EligeLaDe2011(FrmListaDeclaraciones& w, int columnaEjercicio)
    {
        // Also names the window as the one under test, as the registered function requires. The
        // year's column is a parameter because the two kinds of list have their own column sets.
        lista = &w;
        const int otro = filaDe(w.grdContrib(), kRuc, QStringLiteral("2011"), columnaEjercicio);
        ASSERT_GE(otro, 0);
        w.grdContrib()->setCurrentRow(otro);
    }
    void EliminaLaDe2011(frmModFor& w, bool historia, const QStringList& del2012)
    {
        // An ASSERT inside a helper returns only from that helper; this wrapper stops here too, so
        // Eliminar is not pressed on whatever row happens to be current.
        ASSERT_NO_FATAL_FAILURE(EligeLaDe2011(w, colModFor::Ejercicio));
        mensajes.queue(rt::MsgAnswer::Ok);
        mensajes.queue(rt::MsgAnswer::Yes);
        w.CmdOpciones(0)->click();
        EXPECT_EQ(filasDelPeriodo(QStringLiteral("2011"), historia), 0);
        // The 2012 snapshot covers working and history tables, so a deletion that reached the
        // wrong kind of table would show as well.
        EXPECT_EQ(delPeriodo(QStringLiteral("2012")), del2012);
    }
    // The grid row of the declarant's declaration of the period.
    static int filaDe(ui::Grid* grid, const QString& ruc, const QString& ejercicio, int columnaEjercicio)
    {
        // Both kinds of list have the declarant in column 0. With several versions of the same
        // year the first row is returned, and -1 when there is none.
        for (int i = 0; i < grid->rowCount(); ++i)
            if (grid->shownText(i, 0).trimmed() == ruc && grid->shownText(i, columnaEjercicio).trimmed() == ejercicio)
                return i;
        return -1;
    }
};

// The same window goes through a refusal at the first question, a refusal at the second, and then
// both accepted.
TEST_F(VentanasTest, DeletionAsksTwiceAndDeletesOnlyAfterBothAnswers)
{
    estado.iOperacion = Operacion::Elimina;
    estado.bListaEnviadas = false;
    frmModFor w(estado);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Eliminar Formularios"));
    EXPECT_EQ(w.CmdOpciones(0)->text(), QStringLiteral("&Eliminar"));
    EXPECT_EQ(w.Label1()->text(), QStringLiteral("Seleccione la Declaración que desea eliminar :"));
    ASSERT_EQ(w.grdContrib()->rowCount(), 2);
    w.grdContrib()->setCurrentRow(0);

    // The answers to give, how many questions must appear, and whether the declaration is gone
    // afterwards.
    struct Caso {
        QList<rt::MsgAnswer> respuestas;
        int preguntas;
        bool borra;
    };
    // The case that deletes comes last, because the other two need the declaration still there.
    for (const Caso& c : {Caso{{rt::MsgAnswer::Cancel}, 1, false}, Caso{{rt::MsgAnswer::Ok, rt::MsgAnswer::No}, 2, false},
                          Caso{{rt::MsgAnswer::Ok, rt::MsgAnswer::Yes}, 2, true}}) {
        // Cleared in each turn, so that the indexes and the count below refer to this case alone.
        mensajes.shown.clear();
        for (rt::MsgAnswer a : c.respuestas)
            mensajes.queue(a);
        w.grdContrib()->setCurrentRow(0);
        w.CmdOpciones(0)->click();
        ASSERT_EQ(mensajes.shown.size(), c.preguntas);
        EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("Se eliminarán todos los registros de la declaración "));
        EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Eliminar Formulario"));
        EXPECT_EQ(mensajes.shown[0].defaultButton, 1);
        if (c.preguntas > 1) {
            EXPECT_EQ(mensajes.shown[1].text, QStringLiteral("¿Confirma que va a eliminar la declaración?"));
            EXPECT_EQ(mensajes.shown[1].title, QStringLiteral("Eliminar Formularios"));
            EXPECT_EQ(mensajes.shown[1].defaultButton, 1);
        }
        // A cancelled question leaves the working row and both rows of the list; after Ok and Yes
        // the row is gone and the list has one.
        EXPECT_EQ(cuenta(QStringLiteral("CAB"), QStringLiteral("doc_id_d = ?"), {kRuc}), c.borra ? 0 : 1);
        EXPECT_EQ(w.grdContrib()->rowCount(), c.borra ? 1 : 2);
    }
    // The sent versions stay.
    EXPECT_EQ(cuenta(QStringLiteral("HCAB"), QStringLiteral("doc_id_d = ?"), {kRuc}), 2);
}

TEST_F(VentanasTest, FailedDeletionShowsTheErrorAndKeepsTheDeclaration)
{
    estado.iOperacion = Operacion::Elimina;
    estado.bListaEnviadas = true;
    frmModFor w(estado);
    ASSERT_EQ(w.grdContrib()->rowCount(), 2); // the two versions in state 1
    w.grdContrib()->setCurrentRow(0);
    const QString antes = volcado();
    mensajes.queue(rt::MsgAnswer::Ok);
    mensajes.queue(rt::MsgAnswer::Yes);
    // Armed after the list has loaded and the dump has been taken, so that the failure falls
    // within the deletion, and disarmed before the second dump for the same reason.
    db::failure::failAt(5);
    w.CmdOpciones(0)->click();
    db::failure::reset();
    // The two questions and then the error. Since statements before the fifth had already run, the
    // unchanged dump shows that they were undone.
    ASSERT_EQ(mensajes.shown.size(), 3);
    EXPECT_TRUE(mensajes.shown[2].text.contains(QStringLiteral("3043")));
    EXPECT_EQ(volcado(), antes);
    EXPECT_EQ(w.grdContrib()->rowCount(), 2);
}

TEST_F(VentanasTest, ModifyOpensTheDeclarationWindowAndComesBackToTheRow)
{
    estado.iOperacion = Operacion::Modifica;
    estado.bListaEnviadas = false;
    frmModFor w(estado);
    // The registered function reads this pointer to note whether the list was disabled during the
    // opening.
    lista = &w;
    // Flags an earlier command left behind do not reach the declaration opened from the list.
    estado.bEnviada = true;
    estado.bRecuperar = true;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Modificar Formulario"));
    EXPECT_EQ(w.CmdOpciones(0)->text(), QStringLiteral("&Modificar"));
    // Columns of the working list: state shown, sent-only columns hidden, week 0 blank.
    EXPECT_FALSE(w.grdContrib()->isColumnHidden(4));
    EXPECT_TRUE(w.grdContrib()->isColumnHidden(8));
    EXPECT_EQ(w.grdContrib()->shownText(0, 11), QStringLiteral("  "));

    w.grdContrib()->setCurrentRow(1);
    // Emits the grid's signal directly. The double-click must lead to the same opening as the
    // Modificar button.
    emit w.grdContrib()->rowDoubleClicked(1);
    ASSERT_EQ(aperturas.size(), 1);
    EXPECT_EQ(aperturas[0].operacion, Operacion::Modifica);
    EXPECT_EQ(aperturas[0].ruc, kOtroRuc);
    EXPECT_EQ(aperturas[0].ejercicio, QStringLiteral("2012"));
    EXPECT_FALSE(aperturas[0].enviada);
    EXPECT_FALSE(aperturas[0].recuperar);
    EXPECT_FALSE(aperturas[0].listaHabilitada);
    // Row 1 was chosen because it is not the first: a list that was reloaded without going back to
    // its row would be likely to show another one here.
    EXPECT_EQ(w.grdContrib()->currentRow(), 1);
    EXPECT_TRUE(w.isEnabled());
}

// The lists show the stored codes as their texts: the state's picture, the week, the amendment and the date sent.
TEST_F(VentanasTest, ListsShowStoredCodesAsTheirTexts)
{
    ejecuta(QStringLiteral("UPDATE CAB SET estado = 9, semana = 2 WHERE doc_id_d = ?"), {kOtroRuc});
    // The version number is enough as a condition, because only one declarant has sent versions in
    // this fixture.
    ejecuta(QStringLiteral("UPDATE HCAB SET rectifica = '0', fec_env = ? WHERE correl = ?"), {QDate(2013, 3, 5), primero});
    ejecuta(QStringLiteral("UPDATE HCAB SET rectifica = '1' WHERE correl = ?"), {segundo});
    // Finds a row by the text of a column, so the checks do not depend on the order of the list.
    // The text is trimmed before comparing, and -1 means not found.
    auto fila = [](ui::Grid* g, int columna, const QString& valor) {
        for (int i = 0; i < g->rowCount(); ++i)
            if (g->shownText(i, columna).trimmed() == valor)
                return i;
        return -1;
    };

    estado.bListaEnviadas = false;
    {
        frmModFor w(estado);
        ui::Grid* g = w.grdContrib();
        const int mia = fila(g, colModFor::Ruc, kRuc), otra = fila(g, colModFor::Ruc, kOtroRuc);
        ASSERT_GE(mia, 0);
        ASSERT_GE(otra, 0);
        // State 9, set above on the other declarant, shows the warning sign; the declaration that
        // has been sent shows the tick.
        EXPECT_EQ(g->shownText(mia, colModFor::Estado), QStringLiteral("✔"));
        EXPECT_EQ(g->shownText(otra, colModFor::Estado), QStringLiteral("⚠"));
        EXPECT_EQ(g->shownText(mia, colModFor::Semana), QStringLiteral("  "));
        EXPECT_EQ(g->shownText(otra, colModFor::Semana), QStringLiteral("2"));
    }
    estado.bListaEnviadas = true;
    {
        frmModFor w(estado);
        ui::Grid* g = w.grdContrib();
        const int uno = fila(g, colModFor::Correl, primero), dos = fila(g, colModFor::Correl, segundo);
        ASSERT_GE(uno, 0);
        ASSERT_GE(dos, 0);
        EXPECT_EQ(g->shownText(uno, colModFor::Rectifica), QStringLiteral("NO"));
        EXPECT_EQ(g->shownText(dos, colModFor::Rectifica), QStringLiteral("SI"));
        // The stored 2013-03-05 is shown with the day first. Day 5 and month 3 differ, so swapping
        // them would be noticed.
        EXPECT_EQ(g->shownText(uno, colModFor::FechaEnvio), QStringLiteral("05/03/2013"));
    }
    frmAbrirEnv w(estado);
    ui::Grid* g = w.grdContrib();
    const int uno = fila(g, colAbrirEnv::Correl, primero);
    ASSERT_GE(uno, 0);
    // Week 0 is a single blank in this list and two blanks in the other one, so the text is
    // compared without trimming.
    EXPECT_EQ(g->shownText(uno, colAbrirEnv::Semana), QStringLiteral(" "));
}

TEST_F(VentanasTest, SentListRegistersTheOrderNumberOfTheChosenVersion)
{
    estado.bEnviada = true;
    estado.bRecuperar = false;
    estado.iOperacion = Operacion::Modifica;
    // Only the second version gets an order number, so the number handed over shows whether the
    // chosen row was used.
    ejecuta(QStringLiteral("UPDATE HCAB SET norden = '12345678' WHERE correl = ?"), {segundo});
    frmAbrirEnv w(estado);
    lista = &w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Registrar número de orden"));
    EXPECT_TRUE(w.CmdOpciones(2)->isHidden());
    ASSERT_EQ(w.grdContrib()->rowCount(), 2);
    w.grdContrib()->setCurrentRow(1);
    // Raised by hand, as the declaration window is not a real one here; the list must lower it
    // again once that window has returned.
    estado.bOrdenModificado = true;
    w.CmdOpciones(0)->click();
    ASSERT_EQ(aperturas.size(), 1);
    EXPECT_EQ(aperturas[0].correl, segundo);
    EXPECT_EQ(aperturas[0].orden, QStringLiteral("12345678"));
    EXPECT_TRUE(aperturas[0].enviada);
    EXPECT_FALSE(aperturas[0].listaHabilitada);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(estado.bOrdenModificado);
    EXPECT_EQ(w.grdContrib()->currentRow(), 1);

    w.CmdOpciones(1)->click();
    // Leaving the list lowers the flag, so the next command does not start in the mode for sent
    // versions.
    EXPECT_FALSE(estado.bEnviada);
}

TEST_F(VentanasTest, RecoverModeViewsAndRestoresTheChosenVersion)
{
    estado.bEnviada = true;
    estado.bRecuperar = true;
    estado.iOperacion = Operacion::Modifica;
    frmAbrirEnv w(estado);
    lista = &w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Recuperar declaración"));
    EXPECT_EQ(w.CmdOpciones(0)->text(), QStringLiteral("Recuperar"));
    EXPECT_FALSE(w.CmdOpciones(2)->isHidden());
    w.grdContrib()->setCurrentRow(0);
    // In this mode button 2 opens the version for viewing, while button 0 restores it.
    w.CmdOpciones(2)->click();
    ASSERT_EQ(aperturas.size(), 1);
    EXPECT_TRUE(aperturas[0].recuperar);
    EXPECT_EQ(aperturas[0].correl, primero);
    EXPECT_FALSE(aperturas[0].listaHabilitada);
    EXPECT_TRUE(w.isEnabled());

    // Recuperar opens the restore window on the row; it restores and says so.
    ejecuta(QStringLiteral("UPDATE CAB SET estado = 0 WHERE doc_id_d = ?"), {kRuc});
    bool visto = false;
    // Posted before the click on Recuperar, which returns only after the restore window has
    // closed. The flag proves that the steps inside really ran.
    QTimer::singleShot(0, [&] {
        auto* r = qobject_cast<FrmRecuperar*>(QApplication::activeModalWidget());
        ASSERT_TRUE(r);
        visto = true;
        EXPECT_EQ(r->TxtRuc()->text(), kRuc);
        EXPECT_FALSE(r->TxtRuc()->isEnabled());
        // The version was sent in SetUp, so its sending date is the current day.
        EXPECT_EQ(r->TxtFechaE()->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_FALSE(w.isEnabled());
        mensajes.queue(rt::MsgAnswer::Yes);
        r->CmdGrabar()->click();
        // The restore window stays open after a success, so it has to be closed for the click on
        // the list to return.
        r->CmdCancelar()->click();
    });
    mensajes.shown.clear();
    w.CmdOpciones(0)->click();
    ASSERT_TRUE(visto);
    // The question about overwriting, since a working declaration exists, and then the
    // confirmation.
    ASSERT_EQ(mensajes.shown.size(), 2);
    EXPECT_EQ(mensajes.shown[1].text, QString::fromUtf8(kRecuperado));
    EXPECT_EQ(mensajes.shown[1].title, QStringLiteral("Recuperar Declaración"));
    EXPECT_EQ(cuenta(QStringLiteral("CAB"), QStringLiteral("doc_id_d = ? AND estado = 9"), {kRuc}), 1);
    EXPECT_TRUE(w.isEnabled());
}

// Two working declarations of the same declarant differ only in their year, so an action that
// looked at the declarant alone would reach the wrong one.
TEST_F(VentanasTest, WorkingRowOfAnotherPeriodIsDeletedByItsOwnKeyAndNeverOpensThisYearsDeclaration)
{
    declaracion(kRuc, QStringLiteral("2011"), 0, QStringLiteral("B"));
    const QStringList del2012 = delPeriodo(QStringLiteral("2012"));
    // Makes sure that there was something to delete, as the later check for 0 rows would otherwise
    // pass with nothing done.
    ASSERT_GT(filasDelPeriodo(QStringLiteral("2011"), false), 0);

    // Modificar: this year's row opens this year's declaration; the other year's opens nothing.
    {
        estado.iOperacion = Operacion::Modifica;
        estado.bListaEnviadas = false;
        frmModFor w(estado);
        lista = &w;
        const int otro = filaDe(w.grdContrib(), kRuc, QStringLiteral("2011"), colModFor::Ejercicio);
        const int este = filaDe(w.grdContrib(), kRuc, QStringLiteral("2012"), colModFor::Ejercicio);
        ASSERT_GE(otro, 0);
        ASSERT_GE(este, 0);
        w.grdContrib()->setCurrentRow(otro);
        w.CmdOpciones(0)->click();
        // The row of 2011 is turned away with one message that names its year, and the declaration
        // window is not opened on 2012 in its place.
        EXPECT_TRUE(aperturas.isEmpty());
        ASSERT_EQ(mensajes.shown.size(), 1);
        EXPECT_TRUE(mensajes.shown[0].text.contains(QStringLiteral("2011"))) << mensajes.shown[0].text.toStdString();
        EXPECT_EQ(mensajes.shown[0].title, w.windowTitle());
        EXPECT_TRUE(w.isEnabled());

        w.grdContrib()->setCurrentRow(este);
        w.CmdOpciones(0)->click();
        ASSERT_EQ(aperturas.size(), 1);
        EXPECT_EQ(aperturas[0].ruc, kRuc);
        EXPECT_EQ(aperturas[0].ejercicio, QStringLiteral("2012"));
        w.CmdOpciones(1)->click();
    }

    // Eliminar on the other year's row: that declaration goes, this year's stays whole.
    estado.iOperacion = Operacion::Elimina;
    estado.bListaEnviadas = false;
    frmModFor w(estado);
    // The false makes the count look at the working tables, which this list deletes from.
    ASSERT_NO_FATAL_FAILURE(EliminaLaDe2011(w, false, del2012));
    EXPECT_EQ(filaDe(w.grdContrib(), kRuc, QStringLiteral("2011"), colModFor::Ejercicio), -1);
    EXPECT_GE(filaDe(w.grdContrib(), kRuc, QStringLiteral("2012"), colModFor::Ejercicio), 0);
}

// The two sent versions share declarant and version number, so the year is the only part of the
// key that tells them apart.
TEST_F(VentanasTest, SentRowOfAnotherPeriodIsDeletedOrRestoredByItsOwnKey)
{
    declaracion(kRuc, QStringLiteral("2011"), 0, QStringLiteral("B"));
    // The other year's first version has the same Correl as this year's.
    ASSERT_EQ(envia(kRuc, QStringLiteral("2011")), primero);
    const QStringList del2012 = delPeriodo(QStringLiteral("2012"));
    const QStringList historia2011 = delPeriodo(QStringLiteral("2011"));

    // Registrar número de orden on the other year's version opens nothing; Recuperar restores it
    // into its own period.
    {
        estado.iOperacion = Operacion::Modifica;
        estado.bRecuperar = false;
        frmAbrirEnv w(estado);
        ASSERT_NO_FATAL_FAILURE(EligeLaDe2011(w, colAbrirEnv::Ejercicio));
        w.CmdOpciones(0)->click();
        EXPECT_TRUE(aperturas.isEmpty());
        ASSERT_EQ(mensajes.shown.size(), 1);
        EXPECT_TRUE(mensajes.shown[0].text.contains(QStringLiteral("2011")));
        w.CmdOpciones(1)->click();
    }
    // The working declaration of 2011 is spoiled first, so that state 9 and the amount 1 can come
    // only from the restore.
    ejecuta(QStringLiteral("UPDATE CAB SET estado = 0 WHERE doc_id_d = ? AND periodo = '2011'"), {kRuc});
    ejecuta(QStringLiteral("UPDATE F0731PAGOS SET mto_trib = '999' WHERE doc_id_d = ? AND periodo = '2011'"), {kRuc});
    {
        estado.iOperacion = Operacion::Modifica;
        estado.bRecuperar = true;
        frmAbrirEnv w(estado);
        ASSERT_NO_FATAL_FAILURE(EligeLaDe2011(w, colAbrirEnv::Ejercicio));
        w.CmdOpciones(2)->click();
        EXPECT_TRUE(aperturas.isEmpty()); // Visualizar would show this year's version
        mensajes.shown.clear();
        // With the list as its context, the timer is dropped if the list is destroyed before it
        // fires.
        QTimer::singleShot(0, &w, [&] {
            auto* r = qobject_cast<FrmRecuperar*>(QApplication::activeModalWidget());
            ASSERT_TRUE(r);
            mensajes.queue(rt::MsgAnswer::Yes);
            r->CmdGrabar()->click();
            r->CmdCancelar()->click();
        });
        w.CmdOpciones(0)->click();
        ASSERT_EQ(mensajes.shown.size(), 2);
        EXPECT_EQ(mensajes.shown[1].text, QString::fromUtf8(kRecuperado));
        w.CmdOpciones(1)->click();
    }
    EXPECT_EQ(filas(QStringLiteral("SELECT estado FROM CAB WHERE doc_id_d = ? AND periodo = '2011'"), {kRuc}),
              QStringList{QStringLiteral("9")});
    EXPECT_EQ(filas(QStringLiteral("SELECT mto_trib FROM F0731PAGOS WHERE doc_id_d = ? AND periodo = '2011'"), {kRuc}),
              QStringList{QStringLiteral("1")});
    // The restore of 2011 must not touch 2012, neither its working rows nor its version with the
    // same number.
    EXPECT_EQ(delPeriodo(QStringLiteral("2012")), del2012);

    // Declaraciones Enviadas > Eliminar on the other year's version: its history rows go, this
    // year's version of the same Correl stays.
    estado.iOperacion = Operacion::Elimina;
    estado.bListaEnviadas = true;
    frmModFor w(estado);
    // The true makes the count look at the history tables. The rows of 2012 include a version with
    // the same number, so they would change if the year were left out of the deletion.
    ASSERT_NO_FATAL_FAILURE(EliminaLaDe2011(w, true, del2012));
}

// Run in both modes, because the first button means something different in each: registering the
// number or restoring.
TEST_F(VentanasTest, EnterInTheSentListGridPressesNoButton)
{
    for (bool recuperar : {false, true}) {
        SCOPED_TRACE(recuperar);
        estado.iOperacion = Operacion::Modifica;
        estado.bRecuperar = recuperar;
        frmAbrirEnv w(estado);
        lista = &w;
        w.show();
        // Key events are sent to the grid as a user would send them, so the window must really be
        // on screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.grdContrib()->setCurrentRow(0);
        w.grdContrib()->setFocus();
        bool restauro = false;
        // If Enter did open the restore window, this would note it and close it, so the test would
        // fail instead of waiting in that window's modal loop.
        QTimer::singleShot(0, &w, [&] {
            if (auto* r = qobject_cast<FrmRecuperar*>(QApplication::activeModalWidget())) {
                restauro = true;
                r->CmdCancelar()->click();
            }
        });
        // The main Enter key and the keypad's are different keys for Qt, so both are tried.
        for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(w.grdContrib(), tecla);
        EXPECT_TRUE(aperturas.isEmpty());
        EXPECT_FALSE(restauro);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(mensajes.shown.isEmpty());
        w.CmdOpciones(1)->click();
    }
}

// The parent is placed well away from the main window's centre: its own centre is (849, 699) and
// the main window's is (639, 479), so centring on the wrong one cannot pass.
TEST_F(VentanasTest, RestoreWindowIsCentredOnTheMainWindow)
{
    QWidget principal;
    principal.setGeometry(40, 30, 1200, 900);
    FijaVentanaPrincipal(&principal);
    QWidget padre;
    padre.setGeometry(700, 600, 300, 200);
    FrmRecuperar r(estado, OrigenRecuperacion{kRuc, {}, {}, {}, primero, QStringLiteral("2012")}, &padre);
    // The main window matters only while the restore window is being built; it is a local, so the
    // pointer is cleared at once.
    FijaVentanaPrincipal(nullptr);
    const QPoint centro = principal.frameGeometry().center();
    // The summed distance may be up to 2 pixels, which leaves room for halving odd sizes.
    EXPECT_LE((r.geometry().center() - centro).manhattanLength(), 2)
        << r.geometry().center().x() << "," << r.geometry().center().y();
}

TEST_F(VentanasTest, RefusedCatalogueNameShowsTheFailureWithItsReason)
{
    // The dump below is taken after this insertion, so the comparison at the end includes the
    // added catalogue row.
    ejecuta(QStringLiteral("INSERT INTO envio_t (formulario, tabla_o, tabla_d, indice) VALUES ('0744', 'CONT', 'X', 50)"));
    const QString antes = volcado();
    FrmRecuperar r(estado, OrigenRecuperacion{kRuc, {}, {}, {}, primero, QStringLiteral("2012")});
    mensajes.queue(rt::MsgAnswer::Yes);
    r.CmdGrabar()->click();
    // The question about overwriting comes first, so the refusal of the name is the second
    // message.
    ASSERT_EQ(mensajes.shown.size(), 2);
    const rt::MessageRequest& m = mensajes.shown[1];
    EXPECT_EQ(m.title, QStringLiteral("Recuperar Declaración"));
    EXPECT_EQ(m.icon, rt::MsgIcon::Exclamation);
    EXPECT_EQ(m.text, QStringLiteral("No se recupero la información.\n"
                                     "Error tecnico:  3078\n"
                                     "No se encuentra la tabla o consulta de entrada."
                                     " (envio_t: \"CONT\" no es una tabla del módulo)\n"
                                     "Intente nuevamente por favor."));
    EXPECT_FALSE(m.text.contains(QStringLiteral("satisfactoriamente")));
    EXPECT_EQ(volcado(), antes);
}

} // namespace

namespace {

const QString kRetenida = QStringLiteral("Registro bloqueado. Intente luego");
// The other process prints its refusal on one line, the word "refused" followed by the same
// message that a user of the windows sees.
const QString kNegadaAlOtro = QStringLiteral("refused Registro bloqueado. Intente luego");

// Scripted boxes that, when the box with `texto` is shown, first run `accion` once: another program tries the
// declaration while the road waits for the user's answer.
class MensajesConPausa : public kvtest::ScriptedMessages {
public:
    QString texto;
    std::function<void()> accion;
    [[nodiscard]] rt::MsgAnswer show(const rt::MessageRequest& m) override
    {
        // The action is taken out before it runs, so it runs once even if the same text appears
        // again. It finishes before the answer is given, so the other process makes its attempt
        // while the question is still pending.
        if (m.text == texto && accion)
            std::exchange(accion, nullptr)();
        // The base class then records the message and gives the next queued answer, as it does for
        // the other boxes.
        return ScriptedMessages::show(m);
    }
};

class RetenidaPorOtro : public VentanasTest {
protected:
    // Eliminar of the working list, on the declarant's row of this year, shown as a user has it.
    void abreEliminar(frmModFor& w)
    {
        lista = &w;
        w.show();
        // The tests with this fixture press the buttons with mouse events, so the window has to be
        // exposed first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        const int fila = filaDe(w.grdContrib(), kRuc, QStringLiteral("2012"), colModFor::Ejercicio);
        ASSERT_GE(fila, 0);
        w.grdContrib()->setCurrentRow(fila);
    }
    void SetUp() override
    {
        // The base stores the declarations and sent versions first; the two settings below are the
        // starting mode, which a test may change before it builds its window.
        VentanasTest::SetUp();
        estado.iOperacion = Operacion::Elimina;
        estado.bListaEnviadas = false;
    }
};

// Another program has the declaration open in its declaration window: Eliminar says it is held and deletes nothing,
// the list stays to try again; once that program is gone (killed, its hold never let go by itself) it deletes.
TEST_F(RetenidaPorOtro, DeletionOfADeclarationAnotherProgramHasOpenIsRefusedUntilThatProgramEnds)
{
    OtroPrograma otro({QStringLiteral("edit"), QStringLiteral("1"), kRuc});
    // The first line tells that the other process has the declaration open. Trying the deletion
    // earlier would be a race with its start.
    ASSERT_EQ(otro.primera(), QStringLiteral("ready"));
    frmModFor w(estado);
    ASSERT_NO_FATAL_FAILURE(abreEliminar(w));
    const QString antes = volcado();
    mensajes.shown.clear();
    QTest::mouseClick(w.CmdOpciones(0), Qt::LeftButton);
    // The single message is the refusal, so neither question was asked; no answer was queued for
    // them either.
    ASSERT_EQ(mensajes.shown.size(), 1) << mensajes.texts().join(u'\n').toStdString();
    EXPECT_EQ(mensajes.shown[0].text, kRetenida);
    EXPECT_EQ(volcado(), antes);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.grdContrib()->rowCount(), 2);

    // Returns once the process has ended or its waiting time is over, so the second attempt does
    // not normally overlap with it. Being killed, the process could not release the hold through
    // its own code.
    otro.mata();
    mensajes.shown.clear();
    mensajes.queue(rt::MsgAnswer::Ok);
    mensajes.queue(rt::MsgAnswer::Yes);
    QTest::mouseClick(w.CmdOpciones(0), Qt::LeftButton);
    EXPECT_EQ(mensajes.shown.size(), 2) << mensajes.texts().join(u'\n').toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("CAB"), QStringLiteral("doc_id_d = ?"), {kRuc}), 0);
    EXPECT_EQ(w.grdContrib()->rowCount(), 1);
}

// From the first question to the end of the deletion the declaration is held: another program's declaration
// window cannot open it meanwhile; after it, nothing of it is held.
TEST_F(RetenidaPorOtro, WhileTheDeletionRunsAnotherProgramCannotOpenTheDeclaration)
{
    // In this test the messages go to this object, so the answers are queued on it and not on the
    // fixture's.
    MensajesConPausa preguntas;
    preguntas.texto = QStringLiteral("Se eliminarán todos los registros de la declaración ");
    QString otro;
    // Starts the other process, waits for its first line and kills it, all inside the first
    // question's show(). The deletion is therefore still waiting for its answer when the attempt
    // is made.
    preguntas.accion = [&] { otro = OtroPrograma::Primera({QStringLiteral("edit"), QStringLiteral("1"), kRuc}); };
    preguntas.queue(rt::MsgAnswer::Ok);
    preguntas.queue(rt::MsgAnswer::Yes);
    frmModFor w(estado);
    ASSERT_NO_FATAL_FAILURE(abreEliminar(w));
    QTest::mouseClick(w.CmdOpciones(0), Qt::LeftButton);
    EXPECT_EQ(otro, kNegadaAlOtro);
    EXPECT_EQ(cuenta(QStringLiteral("CAB"), QStringLiteral("doc_id_d = ?"), {kRuc}), 0);
    // A second process can now take the hold, which proves that the deletion released it and did
    // not merely finish its work.
    EXPECT_EQ(OtroPrograma::Primera({QStringLiteral("hold"), estado.sRutaTmp, kRuc}), QStringLiteral("held"));
}

// A sent version is no working declaration: its deletion is not held back by the window open on this year's
// declaration.
TEST_F(RetenidaPorOtro, DeletionOfASentVersionIsNotHeldByTheOpenWorkingDeclaration)
{
    OtroPrograma otro({QStringLiteral("hold"), estado.sRutaTmp, kRuc});
    ASSERT_EQ(otro.primera(), QStringLiteral("held"));
    // Replaces the mode set in SetUp, and must come before the window is built from the state.
    estado.bListaEnviadas = true;
    frmModFor w(estado);
    lista = &w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_EQ(w.grdContrib()->rowCount(), 2);
    w.grdContrib()->setCurrentRow(0);
    mensajes.queue(rt::MsgAnswer::Ok);
    mensajes.queue(rt::MsgAnswer::Yes);
    QTest::mouseClick(w.CmdOpciones(0), Qt::LeftButton);
    // One of the two versions is left: the deletion went through while the other process, still
    // alive, held the working declaration.
    EXPECT_EQ(cuenta(QStringLiteral("HCAB"), QStringLiteral("doc_id_d = ?"), {kRuc}), 1);
}

// Recuperar over a declaration another program has open: refused with the hold's message before the question,
// nothing restored, the restore window left open; once that program is killed, the restore goes through.
TEST_F(RetenidaPorOtro, RestoreOverADeclarationAnotherProgramHasOpenIsRefusedAndChangesNothing)
{
    OtroPrograma otro({QStringLiteral("edit"), QStringLiteral("1"), kRuc});
    ASSERT_EQ(otro.primera(), QStringLiteral("ready"));
    estado.bEnviada = true;
    estado.bRecuperar = true;
    estado.iOperacion = Operacion::Modifica;
    frmAbrirEnv w(estado);
    lista = &w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.grdContrib()->setCurrentRow(0);
    const QString antes = volcado();
    bool visto = false;
    // The whole sequence runs inside the restore window's modal loop: refused, other process
    // killed, tried again, closed.
    QTimer::singleShot(0, &w, [&] {
        auto* r = qobject_cast<FrmRecuperar*>(QApplication::activeModalWidget());
        ASSERT_TRUE(r);
        visto = true;
        // No answer has been queued yet, because the refusal must come before the question.
        QTest::mouseClick(r->CmdGrabar(), Qt::LeftButton);
        EXPECT_EQ(volcado(), antes);
        EXPECT_TRUE(r->isVisible());
        otro.mata();
        // Queued only now, for the second attempt, which does get as far as the question.
        mensajes.queue(rt::MsgAnswer::Yes);
        QTest::mouseClick(r->CmdGrabar(), Qt::LeftButton);
        QTest::mouseClick(r->CmdCancelar(), Qt::LeftButton);
    });
    mensajes.shown.clear();
    QTest::mouseClick(w.CmdOpciones(0), Qt::LeftButton);
    ASSERT_TRUE(visto);
    // The refusal of the first attempt, then the question and the confirmation of the second. More
    // than one message before the question would mean that the first attempt went further than it
    // should.
    ASSERT_EQ(mensajes.shown.size(), 3) << mensajes.texts().join(u'\n').toStdString();
    EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("No se recupero la información.\n") + kRetenida);
    EXPECT_EQ(mensajes.shown[1].text, QStringLiteral("Periodo destino ya tiene una declaración activa. ¿Desea sobreescribirla?"));
    EXPECT_EQ(mensajes.shown[2].text, QString::fromUtf8(kRecuperado));
    EXPECT_EQ(cuenta(QStringLiteral("CAB"), QStringLiteral("doc_id_d = ? AND estado = 9"), {kRuc}), 1);
}

// While the restore asks whether to overwrite, and until it ends, another program's declaration window cannot open
// the declaration it replaces.
TEST_F(RetenidaPorOtro, WhileTheRestoreRunsAnotherProgramCannotOpenTheDeclaration)
{
    MensajesConPausa preguntas;
    preguntas.texto = QStringLiteral("Periodo destino ya tiene una declaración activa. ¿Desea sobreescribirla?");
    QString otro;
    // Runs while the question about overwriting is open, so the restore must have taken its hold
    // before asking.
    preguntas.accion = [&] { otro = OtroPrograma::Primera({QStringLiteral("edit"), QStringLiteral("1"), kRuc}); };
    preguntas.queue(rt::MsgAnswer::Yes);
    FrmRecuperar r(estado, OrigenRecuperacion{kRuc, {}, {}, {}, primero, QStringLiteral("2012")});
    r.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&r));
    QTest::mouseClick(r.CmdGrabar(), Qt::LeftButton);
    EXPECT_EQ(otro, kNegadaAlOtro);
    ASSERT_EQ(preguntas.shown.size(), 2);
    EXPECT_EQ(preguntas.shown[1].text, QString::fromUtf8(kRecuperado));
    // After the confirmation the hold must be free again, although the restore window is still
    // open.
    EXPECT_EQ(OtroPrograma::Primera({QStringLiteral("hold"), estado.sRutaTmp, kRuc}), QStringLiteral("held"));
}

// The host's work folder, where the holds are, gone from under the lists: missing, Eliminar and Recuperar make it as
// velquora init makes it and hold the declaration while they work; a file at its name, they stop before anything
// is asked or changed, naming the folder and what to do.
class SinCarpetaDeTrabajo : public RetenidaPorOtro {
protected:
    // The refusal of a file at the work folder's name, shown alone: it says what to mend.
    QString rechazo() const
    {
        // The expected text names the full path, so it is built from the host folder of the
        // running test.
        return QStringLiteral("La carpeta de trabajo ") + host
               + QStringLiteral("/TMP no es una carpeta: borre o cambie de nombre lo que hay con ese nombre e intente de "
                                "nuevo");
    }
};

TEST_F(SinCarpetaDeTrabajo, DeletionWithTheWorkFolderMissingMakesItForTheGroupAndHoldsTheDeclaration)
{
    // Set up before the folder is taken away, so that the folder made again can be checked against
    // the group's sharing at the end.
    kvtest::SharedByGroup grupo(host, estado.sRutaBD);
    ASSERT_TRUE(grupo.ok());
    ASSERT_TRUE(kvtest::TakeAwayWorkFolder(estado.sRutaTmp, kvtest::WorkFolderGone::Missing));
    MensajesConPausa preguntas;
    preguntas.texto = QStringLiteral("Se eliminarán todos los registros de la declaración ");
    QString otro;
    // The other process is given the same folder. Its refusal shows that the folder had already
    // been made again, and the hold taken in it, when the question appeared.
    preguntas.accion = [&] { otro = OtroPrograma::Primera({QStringLiteral("hold"), estado.sRutaTmp, kRuc}); };
    preguntas.queue(rt::MsgAnswer::Ok);
    preguntas.queue(rt::MsgAnswer::Yes);
    frmModFor w(estado);
    ASSERT_NO_FATAL_FAILURE(abreEliminar(w));
    QTest::mouseClick(w.CmdOpciones(0), Qt::LeftButton);
    EXPECT_EQ(otro, kNegadaAlOtro);
    EXPECT_EQ(cuenta(QStringLiteral("CAB"), QStringLiteral("doc_id_d = ?"), {kRuc}), 0);
    // Existing is not enough: the folder made by the deletion has to be usable by the group as
    // well.
    EXPECT_TRUE(grupo.madeForTheGroup(estado.sRutaTmp));
}

TEST_F(SinCarpetaDeTrabajo, DeletionWithAFileAtTheWorkFolderStopsNamingItAndChangesNothing)
{
    ASSERT_TRUE(kvtest::TakeAwayWorkFolder(estado.sRutaTmp, kvtest::WorkFolderGone::File));
    frmModFor w(estado);
    ASSERT_NO_FATAL_FAILURE(abreEliminar(w));
    const QString antes = volcado();
    mensajes.shown.clear();
    // These answers should stay unused. If the questions were asked after all, the deletion would
    // go ahead and both the message count and the dump would show it.
    mensajes.queue(rt::MsgAnswer::Ok);
    mensajes.queue(rt::MsgAnswer::Yes);
    QTest::mouseClick(w.CmdOpciones(0), Qt::LeftButton);
    ASSERT_EQ(mensajes.shown.size(), 1) << mensajes.texts().join(u'\n').toStdString();
    EXPECT_EQ(mensajes.shown[0].text, rechazo());
    EXPECT_EQ(volcado(), antes);
    EXPECT_TRUE(w.isVisible());
    // The file in the way is left where it is; it is for the user to move it, as the message says.
    EXPECT_TRUE(QFileInfo(estado.sRutaTmp).isFile());
}

TEST_F(SinCarpetaDeTrabajo, RestoreWithTheWorkFolderMissingMakesItForTheGroupAndHoldsTheDeclaration)
{
    kvtest::SharedByGroup grupo(host, estado.sRutaBD);
    ASSERT_TRUE(grupo.ok());
    ASSERT_TRUE(kvtest::TakeAwayWorkFolder(estado.sRutaTmp, kvtest::WorkFolderGone::Missing));
    MensajesConPausa preguntas;
    // The restore's question serves as the pause here, the point at which the other process tries
    // for the hold.
    preguntas.texto = QStringLiteral("Periodo destino ya tiene una declaración activa. ¿Desea sobreescribirla?");
    QString otro;
    preguntas.accion = [&] { otro = OtroPrograma::Primera({QStringLiteral("hold"), estado.sRutaTmp, kRuc}); };
    preguntas.queue(rt::MsgAnswer::Yes);
    FrmRecuperar r(estado, OrigenRecuperacion{kRuc, {}, {}, {}, primero, QStringLiteral("2012")});
    r.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&r));
    QTest::mouseClick(r.CmdGrabar(), Qt::LeftButton);
    EXPECT_EQ(otro, kNegadaAlOtro);
    // The question and the confirmation, with nothing said about the missing folder: making it
    // again is no concern of the user's.
    ASSERT_EQ(preguntas.shown.size(), 2) << preguntas.texts().join(u'\n').toStdString();
    EXPECT_EQ(preguntas.shown[1].text, QString::fromUtf8(kRecuperado));
    EXPECT_EQ(cuenta(QStringLiteral("CAB"), QStringLiteral("doc_id_d = ? AND estado = 9"), {kRuc}), 1);
    EXPECT_TRUE(grupo.madeForTheGroup(estado.sRutaTmp));
}

TEST_F(SinCarpetaDeTrabajo, RestoreWithAFileAtTheWorkFolderStopsNamingItAndChangesNothing)
{
    ASSERT_TRUE(kvtest::TakeAwayWorkFolder(estado.sRutaTmp, kvtest::WorkFolderGone::File));
    FrmRecuperar r(estado, OrigenRecuperacion{kRuc, {}, {}, {}, primero, QStringLiteral("2012")});
    r.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&r));
    const QString antes = volcado();
    mensajes.shown.clear();
    // Queued for a question that should not come, so that a restore that went on would really
    // overwrite and be noticed in the dump.
    mensajes.queue(rt::MsgAnswer::Yes);
    QTest::mouseClick(r.CmdGrabar(), Qt::LeftButton);
    ASSERT_EQ(mensajes.shown.size(), 1) << mensajes.texts().join(u'\n').toStdString();
    // The restore puts its own line before the reason, while the deletion shows the reason alone.
    EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("No se recupero la información.\n") + rechazo());
    EXPECT_EQ(volcado(), antes);
    EXPECT_TRUE(r.isVisible());
    EXPECT_TRUE(QFileInfo(estado.sRutaTmp).isFile());
}

// The declaration window of another program holds the declaration, and its lock file, or the whole work folder, is
// removed (a host folder cleaned while in use).
class BloqueoBorrado : public RetenidaPorOtro {
protected:
    // The lock file's name is built from the declarant, the year and the window's week, so this
    // path is the one for the declaration that the tests open in the other process.
    QString archivo() const { return BloqueoDeclaracion::Archivo(estado.sRutaTmp, kRuc, QStringLiteral("2012"), kSemanaVentana); }
};

// The holder takes its hold again at the name on its own (the work folder made again): Eliminar and Recuperar of
// another program are refused as before and change nothing; the holder's save, nothing having changed, is stored.
TEST_F(BloqueoBorrado, TheHolderTakesItsHoldAgainSoOtherRoadsStayRefused)
{
    // The same process stays open through both turns, so it has to take its hold again twice. The
    // 7 is the value that it saves at the end.
    OtroPrograma otro({QStringLiteral("edit"), QStringLiteral("7"), kRuc});
    ASSERT_EQ(otro.primera(), QStringLiteral("ready"));
    for (const bool carpetaEntera : {false, true}) {
        SCOPED_TRACE(carpetaEntera ? "work folder removed" : "lock file removed");
        ASSERT_TRUE(carpetaEntera ? QDir(estado.sRutaTmp).removeRecursively() : QFile::remove(archivo()));
        // Waits for the holder to have the file at this name again. Without it the deletion below
        // could get in during the gap.
        ASSERT_TRUE(kvtest::LockFileHeldWithin(archivo()));
        // Taken once in each turn and compared after both attempts, so it covers the refused
        // deletion and the refused restore together.
        const QString antes = volcado();
        {
            // A block for each window, so that the list is destroyed before the restore window is
            // built.
            frmModFor w(estado);
            ASSERT_NO_FATAL_FAILURE(abreEliminar(w));
            mensajes.shown.clear();
            QTest::mouseClick(w.CmdOpciones(0), Qt::LeftButton);
            ASSERT_EQ(mensajes.shown.size(), 1) << mensajes.texts().join(u'\n').toStdString();
            EXPECT_EQ(mensajes.shown[0].text, kRetenida);
        }
        {
            FrmRecuperar r(estado, OrigenRecuperacion{kRuc, {}, {}, {}, primero, QStringLiteral("2012")});
            r.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&r));
            mensajes.shown.clear();
            QTest::mouseClick(r.CmdGrabar(), Qt::LeftButton);
            // The refusal is the only message; no answer was queued, since the question must not
            // be reached.
            ASSERT_EQ(mensajes.shown.size(), 1) << mensajes.texts().join(u'\n').toStdString();
            EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("No se recupero la información.\n") + kRetenida);
        }
        EXPECT_EQ(volcado(), antes);
    }
    // Lets the holder save, after which its next line is the outcome. The 7 it was started with is
    // then found in box 133.
    otro.grabe();
    EXPECT_EQ(otro.primera(), QStringLiteral("ok 7"));
    EXPECT_EQ(cuenta(QStringLiteral("DET"), QStringLiteral("doc_id_d = ? AND casilla = 133 AND i_valor = '7'"), {kRuc}), 1);
}

// Another program holds the declaration before the holder looks again (the holder stopped meanwhile): the holder's
// save names what happened and writes nothing over what that program left, deleted or held.
TEST_F(BloqueoBorrado, TheHoldersSaveAfterAnotherProgramHeldTheDeclarationWritesNothing)
{
    // The beginning common to both outcomes, with the lock file's path in it; the ending depends
    // on what the other program did.
    const QString antes = QStringLiteral("error No se grabó: mientras esta ventana tenía abierta la declaración, su "
                                         "archivo de bloqueo %1 fue borrado o reemplazado, y ")
                              .arg(archivo());
    // The deletion comes first and nothing puts the declaration back, so the second turn runs with
    // no stored one. The editor must still report "ready" there.
    for (const bool elimina : {true, false}) {
        SCOPED_TRACE(elimina ? "deleted by another program" : "held by another program");
        OtroPrograma editor({QStringLiteral("edit"), QStringLiteral("7"), kRuc});
        ASSERT_EQ(editor.primera(), QStringLiteral("ready"));
        // Stopped before the file is removed. A running holder would notice and take its hold
        // again, which is the case of the previous test.
        ASSERT_TRUE(editor.detiene(true));
        ASSERT_TRUE(QFile::remove(archivo()));
        // Keeps the holding process alive beyond the branch, until the end of the turn. In the
        // deletion turn it stays empty.
        std::optional<OtroPrograma> retiene;
        if (elimina) {
            EXPECT_EQ(OtroPrograma::Primera({QStringLiteral("delete"), QStringLiteral("-"), kRuc}), QStringLiteral("ok"));
            EXPECT_EQ(cuenta(QStringLiteral("CAB"), QStringLiteral("doc_id_d = ? AND periodo = '2012'"), {kRuc}), 0);
        } else {
            retiene.emplace(QStringList{QStringLiteral("hold"), estado.sRutaTmp, kRuc});
            // Waiting for "held" makes sure that the new hold exists before the editor is allowed
            // to go on.
            EXPECT_EQ(retiene->primera(), QStringLiteral("held"));
        }
        // Taken after the other program's work and before the editor resumes, so a difference at
        // the end can come only from the editor's save.
        const QString guardado = volcado();
        ASSERT_TRUE(editor.detiene(false));
        // The stop file appears after the process has been resumed, and the reading below waits
        // for the outcome of the save.
        editor.grabe();
        EXPECT_EQ(editor.primera(),
                  antes + (elimina ? QStringLiteral("otro programa la eliminó. Cierre la ventana sin grabar; si aún necesita "
                                                    "la declaración, ingrésela de nuevo.")
                                   : QStringLiteral("otro programa la tiene tomada ahora. Grabe de nuevo cuando ese "
                                                    "programa la deje.")));
        // After a deletion this proves that the save did not bring the declaration back, and with
        // the other hold that nothing was written under it.
        EXPECT_EQ(volcado(), guardado);
    }
}

} // namespace
