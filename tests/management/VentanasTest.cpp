#include "HostGestion.h"

#include "management/ModRecuperar.h"
#include "management/FrmRecuperar.h"
#include "management/frmAbrirEnv.h"
#include "management/frmModFor.h"

#include "shell/ui/Ventanas.h"

#include "platform/ui/Grid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// What the declaration window saw of the state when a list opened it.
struct Apertura {
    Operacion operacion;
    QString ruc, correl, orden;
    bool enviada, recuperar, listaHabilitada;
};

class VentanasTest : public HostGestion {
protected:
    void SetUp() override
    {
        HostGestion::SetUp();
        declaracion(kRuc);
        declaracion(kOtroRuc);
        primero = envia(kRuc);
        segundo = envia(kRuc);
        aperturas.clear();
        RegistraVentana(QString::fromLatin1(kVentanaDeclaracion), [this](EstadoAplicacion& e) {
            QWidget* lista = QApplication::activeModalWidget();
            aperturas << Apertura{e.iOperacion, e.sRucDeclarante, e.sCorrel, e.sNroOrden, e.bEnviada, e.bRecuperar,
                                  lista ? lista->isEnabled() : true};
        });
    }
    void TearDown() override
    {
        QuitaVentana(QString::fromLatin1(kVentanaDeclaracion));
        HostGestion::TearDown();
    }

    QString primero, segundo;
    QList<Apertura> aperturas;
};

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

    struct Caso {
        QList<rt::MsgAnswer> respuestas;
        int preguntas;
        bool borra;
    };
    for (const Caso& c : {Caso{{rt::MsgAnswer::Cancel}, 1, false}, Caso{{rt::MsgAnswer::Ok, rt::MsgAnswer::No}, 2, false},
                          Caso{{rt::MsgAnswer::Ok, rt::MsgAnswer::Yes}, 2, true}}) {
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
    db::failure::failAt(5);
    w.CmdOpciones(0)->click();
    db::failure::reset();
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
    emit w.grdContrib()->rowDoubleClicked(1);
    ASSERT_EQ(aperturas.size(), 1);
    EXPECT_EQ(aperturas[0].operacion, Operacion::Modifica);
    EXPECT_EQ(aperturas[0].ruc, kOtroRuc);
    EXPECT_FALSE(aperturas[0].enviada);
    EXPECT_FALSE(aperturas[0].recuperar);
    EXPECT_EQ(w.grdContrib()->currentRow(), 1);
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(VentanasTest, SentListRegistersTheOrderNumberOfTheChosenVersion)
{
    estado.bEnviada = true;
    estado.bRecuperar = false;
    estado.iOperacion = Operacion::Modifica;
    frmAbrirEnv w(estado);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Registrar número de orden"));
    EXPECT_TRUE(w.CmdOpciones(2)->isHidden());
    ASSERT_EQ(w.grdContrib()->rowCount(), 2);
    w.grdContrib()->setCurrentRow(1);
    estado.bOrdenModificado = true;
    w.CmdOpciones(0)->click();
    ASSERT_EQ(aperturas.size(), 1);
    EXPECT_EQ(aperturas[0].correl, segundo);
    EXPECT_TRUE(aperturas[0].enviada);
    EXPECT_FALSE(estado.bOrdenModificado);
    EXPECT_EQ(w.grdContrib()->currentRow(), 1);

    w.CmdOpciones(1)->click();
    EXPECT_FALSE(estado.bEnviada);
}

TEST_F(VentanasTest, RecoverModeViewsAndRestoresTheChosenVersion)
{
    estado.bEnviada = true;
    estado.bRecuperar = true;
    estado.iOperacion = Operacion::Modifica;
    frmAbrirEnv w(estado);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Recuperar declaración"));
    EXPECT_EQ(w.CmdOpciones(0)->text(), QStringLiteral("Recuperar"));
    EXPECT_FALSE(w.CmdOpciones(2)->isHidden());
    w.grdContrib()->setCurrentRow(0);
    w.CmdOpciones(2)->click();
    ASSERT_EQ(aperturas.size(), 1);
    EXPECT_TRUE(aperturas[0].recuperar);
    EXPECT_EQ(aperturas[0].correl, primero);

    // Recuperar opens the restore window on the row; it restores and says so.
    ejecuta(QStringLiteral("UPDATE CAB SET estado = 0 WHERE doc_id_d = ?"), {kRuc});
    bool visto = false;
    QTimer::singleShot(0, [&] {
        auto* r = qobject_cast<FrmRecuperar*>(QApplication::activeModalWidget());
        ASSERT_TRUE(r);
        visto = true;
        EXPECT_EQ(r->TxtRuc()->text(), kRuc);
        EXPECT_FALSE(r->TxtRuc()->isEnabled());
        EXPECT_EQ(r->TxtFechaE()->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_FALSE(w.isEnabled());
        mensajes.queue(rt::MsgAnswer::Yes);
        r->CmdGrabar()->click();
        r->CmdCancelar()->click();
    });
    mensajes.shown.clear();
    w.CmdOpciones(0)->click();
    ASSERT_TRUE(visto);
    ASSERT_EQ(mensajes.shown.size(), 2);
    EXPECT_EQ(mensajes.shown[1].text, QString::fromUtf8(kRecuperado));
    EXPECT_EQ(mensajes.shown[1].title, QStringLiteral("Recuperar Declaración"));
    EXPECT_EQ(cuenta(QStringLiteral("CAB"), QStringLiteral("doc_id_d = ? AND estado = 9"), {kRuc}), 1);
    EXPECT_TRUE(w.isEnabled());
}

} // namespace
