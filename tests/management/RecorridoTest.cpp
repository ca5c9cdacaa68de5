// The whole road through the real windows: a new declaration saved in the declaration window, sent
// by the host stand-in, its order number registered from the sent list, restored, reopened for
// modification from the working list and deleted.

#include "declaration/ui/Controles.h"
#include "declaration/ui/Frm0728.h"
#include "hoststub/HostFolder.h"
#include "management/ModRecuperar.h"
#include "management/FrmRecuperar.h"
#include "management/frmAbrirEnv.h"
#include "management/frmModFor.h"
#include "shell/AppState.h"
#include "shell/ModGen.h"
#include "shell/ui/MDIFrm.h"
#include "shell/ui/Ventanas.h"

#include "platform/ui/Grid.h"

#include "support/Host.h"
#include "support/Messages.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString kRuc = QStringLiteral("10123456781");

class RecorridoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(anfitrion.ok);
        estado.Reinicia();
        LeeConfiguracion(estado);
        ASSERT_TRUE(AbreBaseDatos(estado));
        // Modal dialogs are run by the test: the declaration window by the step in hand, the rest
        // accepted as they load.
        FijaEjecutorDialogo([this](QDialog& d) {
            if (auto* f = qobject_cast<Frm0728*>(&d); f && paso) {
                auto p = std::move(paso);
                paso = nullptr;
                p(*f);
                return int(QDialog::Accepted);
            }
            d.accept();
            return int(QDialog::Accepted);
        });
    }
    void TearDown() override
    {
        FijaEjecutorDialogo({});
        CierraBaseDatos(estado);
        estado.Reinicia();
    }

    int cuenta(const QString& sql) { return estado.dbBase->scalar(sql, {kRuc}).toInt(); }

    kvtest::HostFolder anfitrion;
    kvtest::ScriptedMessages mensajes;
    std::function<void(Frm0728&)> paso;
    EstadoAplicacion estado;
};

TEST_F(RecorridoTest, NewSendRegisterRestoreModifyDelete)
{
    MDIFrm principal(estado);
    FijaVentanaPrincipal(&principal);

    // Declaraciones > Nueva: declarant, work income, box 116, Grabar.
    bool grabada = false;
    paso = [&](Frm0728& w) {
        QComboBox* combo = w.CmbRuc();
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i).startsWith(kRuc)) {
                combo->setCurrentIndex(i);
                emit combo->activated(i);
            }
        kvtest::ClickBox(w.Control(ctl::Elemento(ctl::kChkConcepto, ctl::kConceptoTrabajo)));
        kvtest::ClickBox(w.Control(ctl::Elemento(ctl::kOptRectifica, ctl::kNo)));
        kvtest::ClickBox(w.Control(ctl::Elemento(ctl::kOptSom, ctl::kNo)));
        kvtest::ClickBox(w.Control(ctl::Elemento(ctl::kOptElabora, ctl::kElaboraContribuyente)));
        kvtest::TypeKeys(w.TxtValor(116), QStringLiteral("5000"));
        w.TxtValor_LostFocus(116);
        w.Cmdgeneral_Click(ctl::kGrabar);
        grabada = true;
    };
    principal.mnuNueva_Click();
    ASSERT_TRUE(grabada);
    ASSERT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM CAB WHERE DOC_ID_D = ?")), 1);
    const QString valor116 = estado.dbBase->scalar(QStringLiteral("SELECT I_VALOR FROM DET WHERE DOC_ID_D = ? AND CASILLA = '116'"), {kRuc}).toString();
    EXPECT_EQ(valor116, QStringLiteral("5000"));

    // The host sends it.
    const hoststub::HostResult envio = hoststub::SendDeclaration(anfitrion.dir, kRuc);
    ASSERT_TRUE(envio.ok) << envio.error.toStdString();
    const QString correl = envio.notes.value(0);

    // Declaraciones Enviadas > Registrar número de orden: the order number and its verifier digits.
    const QString orden = QStringLiteral("12345678");
    bool registrado = false;
    QTimer::singleShot(0, [&] {
        auto* lista = qobject_cast<frmAbrirEnv*>(QApplication::activeModalWidget());
        ASSERT_TRUE(lista);
        ASSERT_EQ(lista->grdContrib()->rowCount(), 1);
        paso = [&](Frm0728& w) {
            EXPECT_TRUE(estado.bEnviada);
            // A version without order number shows "0" in the box.
            QTest::keyClick(w.Control(ctl::kTxtOrden), Qt::Key_End);
            QTest::keyClick(w.Control(ctl::kTxtOrden), Qt::Key_Backspace);
            kvtest::TypeKeys(w.Control(ctl::kTxtOrden), orden);
            kvtest::TypeKeys(w.Control(ctl::kTxtVerifica), CalculaVerificador(estado.sNroControl, orden));
            mensajes.shown.clear();
            w.Cmdgeneral_Click(ctl::kGrabar);
            ASSERT_EQ(mensajes.shown.size(), 1);
            EXPECT_EQ(mensajes.shown[0].text,
                      QStringLiteral("El número de orden y el dígito verificador fueron grabados satisfactoriamente."));
            registrado = true;
        };
        lista->CmdOpciones(0)->click();
        EXPECT_EQ(lista->grdContrib()->shownText(0, 4).trimmed(), orden);
        lista->CmdOpciones(1)->click();
    });
    principal.mnuRegistrar_Click();
    ASSERT_TRUE(registrado);
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT norden FROM HCAB WHERE DOC_ID_D = ?"), {kRuc}).toString(), orden);
    EXPECT_FALSE(estado.bEnviada);

    // The working declaration changes, then Recuperar Declaración brings the sent version back.
    ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("UPDATE DET SET I_VALOR = '7000' WHERE DOC_ID_D = ? AND CASILLA = '116'"), {kRuc}).ok());
    bool recuperada = false;
    QTimer::singleShot(0, [&] {
        auto* lista = qobject_cast<frmAbrirEnv*>(QApplication::activeModalWidget());
        ASSERT_TRUE(lista);
        QTimer::singleShot(0, [&] {
            auto* r = qobject_cast<FrmRecuperar*>(QApplication::activeModalWidget());
            ASSERT_TRUE(r);
            mensajes.queue(rt::MsgAnswer::Yes);
            r->CmdGrabar()->click();
            recuperada = true;
            r->CmdCancelar()->click();
        });
        lista->CmdOpciones(0)->click();
        lista->CmdOpciones(1)->click();
    });
    principal.Recuperar_Click();
    ASSERT_TRUE(recuperada);
    EXPECT_FALSE(estado.bRecuperar);
    EXPECT_EQ(mensajes.shown.last().text, QString::fromUtf8(kRecuperado));
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT I_VALOR FROM DET WHERE DOC_ID_D = ? AND CASILLA = '116'"), {kRuc}).toString(),
              valor116);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT estado FROM CAB WHERE DOC_ID_D = ?")), 9);

    // Declaraciones > Modificar: the declaration window opens on it.
    bool abierta = false;
    QTimer::singleShot(0, [&] {
        auto* lista = qobject_cast<frmModFor*>(QApplication::activeModalWidget());
        ASSERT_TRUE(lista);
        paso = [&](Frm0728& w) {
            abierta = w.TxtValor(116)->text() == QStringLiteral("5,000");
        };
        lista->CmdOpciones(0)->click();
        lista->CmdOpciones(1)->click();
    });
    principal.mnuModificar_Click();
    EXPECT_TRUE(abierta);

    // Declaraciones > Eliminar: both questions answered, the working declaration goes, the sent one stays.
    QTimer::singleShot(0, [&] {
        auto* lista = qobject_cast<frmModFor*>(QApplication::activeModalWidget());
        ASSERT_TRUE(lista);
        mensajes.queue(rt::MsgAnswer::Ok);
        mensajes.queue(rt::MsgAnswer::Yes);
        lista->CmdOpciones(0)->click();
        EXPECT_EQ(lista->grdContrib()->rowCount(), 0);
        lista->CmdOpciones(1)->click();
    });
    principal.mnuEliminar_Click();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM CAB WHERE DOC_ID_D = ?")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM DET WHERE DOC_ID_D = ?")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM HCAB WHERE DOC_ID_D = ?")), 1);
    FijaVentanaPrincipal(nullptr);
}

} // namespace
