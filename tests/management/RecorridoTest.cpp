// The whole road through the real windows: a new declaration with a box and a register (a payer
// of box 107 and its voucher) saved in the declaration window, sent by the host stand-in, its order
// number registered from the sent list, restored, reopened for modification from the working list
// and deleted.

#include "declaration/ui/Controles.h"
#include "declaration/ui/Frm0728.h"
#include "declaration/ui/RegistroFrm0728.h"
#include "hoststub/HostFolder.h"
#include "management/ModRecuperar.h"
#include "management/ui/FrmRecuperar.h"
#include "management/ui/frmAbrirEnv.h"
#include "management/ui/RegistroVentanasGestion.h"
#include "management/ui/frmModFor.h"
#include "registers/withholding/ui/RegistroVentanas.h"
#include "shell/AppState.h"
#include "shell/ModGen.h"
#include "shell/ui/MDIFrm.h"
#include "shell/ui/Ventanas.h"

#include "platform/ui/Grid.h"

#include "support/Host.h"
#include "support/Messages.h"
#include "support/Widgets.h"
#include "support/DeclaranteDemo.h"

#include <QApplication>
#include <QComboBox>
#include <QList>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A missing or disabled button has to fail here, because click() on a disabled QPushButton does
// nothing and the step would seem to have run. The ASSERTs return only from this helper: the
// failure is recorded, but the calling step goes on with its next line.
void Clic(QDialog& d, const QString& nombre)
{
    auto* b = d.findChild<QPushButton*>(nombre);
    ASSERT_TRUE(b) << nombre.toStdString();
    ASSERT_TRUE(b->isEnabled()) << nombre.toStdString();
    b->click();
}

// Focus comes first, since taking it may move the caret or select text; setting the caret to 0
// afterwards drops such a selection and makes the keys go in from the start. A date is typed as
// bare digits: "15032012" ends up stored as 2012-03-15.
void Escribe(QDialog& d, const QString& nombre, const QString& texto)
{
    auto* w = d.findChild<QLineEdit*>(nombre);
    ASSERT_TRUE(w) << nombre.toStdString();
    w->setFocus();
    w->setCursorPosition(0);
    kvtest::TypeKeys(w, texto);
}

// Takes the first item whose text starts with the code, so a code that is a prefix of another
// finds whichever comes first in the list.
void Elige(QDialog& d, const QString& nombre, const QString& codigo)
{
    auto* c = d.findChild<QComboBox*>(nombre);
    ASSERT_TRUE(c) << nombre.toStdString();
    for (int i = 0; i < c->count(); ++i)
        if (c->itemText(i).startsWith(codigo)) {
            // setCurrentIndex alone does not emit activated, which Qt keeps for a choice made by
            // the user, so the signal is emitted by hand for handlers that listen to it.
            c->setCurrentIndex(i);
            emit c->activated(i);
            return;
        }
    // Reached only when the loop ended without a match, as a match returns from inside it.
    FAIL() << "no item " << codigo.toStdString();
}

// Runs the real windows on a host folder of its own. Dialogs that go through the shell's executor
// are answered by paso and dialogos; windows that run their own modal loop are driven by timers
// that the test posts.
class RecorridoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a host folder nothing below makes sense, so this is checked before the state is
        // filled and the database opened.
        ASSERT_TRUE(anfitrion.ok);
        RegistraFrm0728();
        RegistraVentanasRetencion();
        RegistraVentanasGestion();
        estado.Reinicia();
        LeeConfiguracion(estado);
        ASSERT_TRUE(AbreBaseDatos(estado));
        // Modal dialogs are run by the test: the declaration window by the step in hand, the rest
        // accepted as they load.
        FijaEjecutorDialogo([this](QDialog& d) {
            // The step is moved out and paso cleared before it runs, because the step itself opens
            // further dialogs through this same executor. A moved-from std::function has no
            // guaranteed value, hence the explicit nullptr. Each step therefore serves one opening
            // of the declaration window and has to be set again for the next.
            if (auto* f = qobject_cast<Frm0728*>(&d); f && paso) {
                auto p = std::move(paso);
                paso = nullptr;
                p(*f);
                return int(QDialog::Accepted);
            }
            // The entry leaves the list before it is called, so a dialog opened from inside it
            // gets the following entry. The payer list's entry is still running when the payer's
            // header window takes the second one.
            if (!dialogos.isEmpty())
                return dialogos.takeFirst()(d);
            d.accept();
            return int(QDialog::Accepted);
        });
    }
    void TearDown() override
    {
        // The executor captured this fixture, so it is taken away before the fixture is destroyed.
        FijaEjecutorDialogo({});
        CierraBaseDatos(estado);
        estado.Reinicia();
    }

    // The statement must have exactly one placeholder, which receives the declarant. The value
    // need not be a count: the test also reads a state with it. A null comes back as 0, as
    // QVariant::toInt gives.
    int cuenta(const QString& sql) { return estado.dbBase->scalar(sql, {kRuc}).value().toInt(); }

    // The register rows of box 107 of the declarant: payers and vouchers, from the working tables
    // or (prefix "H") from the sent version's.
    QStringList registros(const QString& prefijo = {}, const QString& correl = {})
    {
        QStringList r;
        // The version number is the last condition, which matches the order of the values below.
        // With an empty correl the condition is left out, so a history table would then give the
        // rows of all the versions.
        const QString donde = QStringLiteral(" WHERE doc_id_d = ? AND periodo = '2012' AND formulario = '0744'")
                              + (correl.isEmpty() ? QString() : QStringLiteral(" AND correl = ?"));
        const QVariantList valores = correl.isEmpty() ? QVariantList{kRuc} : QVariantList{kRuc, correl};
        for (const QString& sql :
             {QStringLiteral("SELECT casilla, tip_doc_ret, num_doc_ret, des_razon, mto_total FROM %1F0735RETCAB"),
              QStringLiteral("SELECT casilla, tip_doc_ret, num_doc_ret, per_tri, tip_cp, num_serie_cp, num_cp,"
                             " fec_emision_cp, mto_imp_cp FROM %1F0731RETDET")}) {
            // Ordering by column position lets one clause serve both selects, although their
            // fourth columns differ (the name in one, the period in the other).
            auto rs = estado.dbBase->openRecordset(sql.arg(prefijo) + donde + QStringLiteral(" ORDER BY 1, 2, 3, 4"),
                                                   valores)
                          .take();
            // A query that fails is reported here, and the loop is skipped by its own test of rs
            // instead of using a null recordset.
            EXPECT_TRUE(rs) << sql.toStdString();
            for (; rs && !rs->Eof(); rs->MoveNext()) {
                QStringList c;
                for (int i = 0; i < rs->FieldCount(); ++i)
                    c << rs->Fields(i).toString();
                // One string per row, payers before vouchers, so one payer with one voucher gives
                // a list of two strings that can be compared whole.
                r << c.join(QLatin1Char('|'));
            }
        }
        return r;
    }

    kvtest::HostFolder anfitrion;
    kvtest::ScriptedMessages mensajes;
    // What the next declaration window opened through the executor does; empty means that the
    // window is treated like the other dialogs.
    std::function<void(Frm0728&)> paso;
    // The other modal dialogs in the order they open; none left: accepted as they load.
    QList<std::function<int(QDialog&)>> dialogos;
    EstadoAplicacion estado;
};

// One declaration goes through the whole cycle, and each part starts from the rows the previous
// one left. The register rows read after the first save are the reference for the later
// comparisons.
TEST_F(RecorridoTest, NewSendRegisterRestoreModifyDelete)
{
    MDIFrm principal(estado);
    FijaVentanaPrincipal(&principal);

    // Declaraciones > Nueva: declarant, work income, box 116, a payer of box 107 with its voucher
    // entered through the box's register windows, Grabar.
    const QString pagador = DigitoVerificador(QStringLiteral("2010000001"));
    // One entry for each window in the order they open. They nest: the second runs inside the
    // first one's click on its button 0, and the third inside the second one's click on its own
    // button 0.
    QList<std::function<int(QDialog&)>> nuevoPagador;
    nuevoPagador << [&](QDialog& pagadores) {
        EXPECT_EQ(pagadores.objectName(), QStringLiteral("frmRet"));
        Clic(pagadores, QStringLiteral("CmdDividendos(0)"));
        Clic(pagadores, QStringLiteral("CmdDividendos(3)"));
        // The dialog's own buttons have already set its result; returning it gives the caller what
        // a real exec() would have given.
        return pagadores.result();
    };
    nuevoPagador << [&](QDialog& cabecera) {
        EXPECT_EQ(cabecera.objectName(), QStringLiteral("frmRetCab"));
        // The item chosen by "06" is stored as 6, and the name typed below in small letters is
        // stored as "ACME SA"; the reference rows check both.
        Elige(cabecera, QStringLiteral("CboTipo"), QStringLiteral("06"));
        Escribe(cabecera, QStringLiteral("txtrucdes"), pagador);
        Escribe(cabecera, QStringLiteral("txtNombre(3)"), QStringLiteral("acme sa"));
        Clic(cabecera, QStringLiteral("cmdDetalle(0)"));
        Clic(cabecera, QStringLiteral("cmdDetalle(3)"));
        return cabecera.result();
    };
    nuevoPagador << [&](QDialog& comprobantes) {
        // Only the month is typed. With the declaration's year it is stored as 201203, just as
        // voucher type "02" is stored as 2 and the amount 600000 as 600000.00.
        Escribe(comprobantes, QStringLiteral("MkePeriodo"), QStringLiteral("03"));
        Elige(comprobantes, QStringLiteral("CmbRetencion"), QStringLiteral("02"));
        Escribe(comprobantes, QStringLiteral("TxtSerOri"), QStringLiteral("0001"));
        Escribe(comprobantes, QStringLiteral("txtNumOri"), QStringLiteral("00000001"));
        Escribe(comprobantes, QStringLiteral("mskFecEmiOri"), QStringLiteral("15032012"));
        Escribe(comprobantes, QStringLiteral("txtImporte"), QStringLiteral("600000"));
        Clic(comprobantes, QStringLiteral("cmddetalle(0)"));
        Clic(comprobantes, QStringLiteral("cmddetalle(1)"));
        return comprobantes.result();
    };
    // Set as the last act of the step. If the window never opened, the checks inside the lambda
    // would not run at all, and only this flag would show it.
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
        // The handler for leaving the box is called directly, so the step does not depend on the
        // window system really moving the focus.
        w.TxtValor_LostFocus(116);
        // Queued just before the key that opens the register windows, so that no earlier dialog
        // can use up these entries.
        dialogos = nuevoPagador;
        QTest::keyClick(w.TxtValor(107), Qt::Key_Return);
        // The executor works synchronously, so the three windows have opened and closed by the
        // time keyClick returns. An entry left over would mean that one of them did not open.
        EXPECT_TRUE(dialogos.isEmpty());
        w.Cmdgeneral_Click(ctl::kGrabar);
        grabada = true;
    };
    principal.mnuNueva_Click();
    ASSERT_TRUE(grabada);
    ASSERT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM CAB WHERE DOC_ID_D = ?")), 1);
    const QString valor116 = estado.dbBase->scalar(QStringLiteral("SELECT I_VALOR FROM DET WHERE DOC_ID_D = ? AND CASILLA = '116'"), {kRuc}).value().toString();
    EXPECT_EQ(valor116, QStringLiteral("5000"));
    // Nothing was typed into box 107: its 600000 comes from the single voucher entered in the
    // register.
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT I_VALOR FROM DET WHERE DOC_ID_D = ? AND CASILLA = '107'"), {kRuc}).value().toString(),
              QStringLiteral("600000"));
    // Kept as the reference: the sent copy, the restored declaration and the one saved again must
    // all give these same two rows.
    const QStringList registro107 = registros();
    ASSERT_EQ(registro107,
              (QStringList{QStringLiteral("107|6|") + pagador + QStringLiteral("|ACME SA|600000.00"),
                           QStringLiteral("107|6|") + pagador + QStringLiteral("|201203|2|0001|00000001|2012-03-15|600000.00")}));

    // The host sends it.
    const hoststub::HostResult envio = hoststub::SendDeclaration(anfitrion.dir, kRuc);
    ASSERT_TRUE(envio.ok) << envio.error.toStdString();
    // The first note is taken as the number of the sent version and selects its rows in the H
    // tables from here on.
    const QString correl = envio.notes.value(0);
    EXPECT_EQ(registros(QStringLiteral("H"), correl), registro107);

    // Declaraciones Enviadas > Registrar número de orden: the order number and its verifier digits.
    const QString orden = QStringLiteral("12345678");
    bool registrado = false;
    // mnuRegistrar_Click does not return while its list is open, so the steps are posted
    // beforehand and run once the list's modal loop handles events.
    QTimer::singleShot(0, [&] {
        auto* lista = qobject_cast<frmAbrirEnv*>(QApplication::activeModalWidget());
        ASSERT_TRUE(lista);
        ASSERT_EQ(lista->grdContrib()->rowCount(), 1);
        paso = [&](Frm0728& w) {
            EXPECT_TRUE(estado.bEnviada);
            // A version without order number shows "0" in the box: a click into it selects it, and
            // the number typed replaces it.
            w.show();
            // A real mouse click gives focus reliably only in an active window, hence showing,
            // activating and waiting before the click below.
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            QWidget* caja = w.Control(ctl::kTxtOrden);
            QTest::mouseClick(caja, Qt::LeftButton, {}, caja->rect().center());
            EXPECT_TRUE(caja->hasFocus());
            kvtest::TypeKeys(caja, orden);
            kvtest::TypeKeys(w.Control(ctl::kTxtVerifica), CalculaVerificador(estado.sNroControl, orden));
            // Cleared so that the count of one below covers the save alone.
            mensajes.shown.clear();
            w.Cmdgeneral_Click(ctl::kGrabar);
            ASSERT_EQ(mensajes.shown.size(), 1);
            EXPECT_EQ(mensajes.shown[0].text,
                      QStringLiteral("El número de orden y el dígito verificador fueron grabados satisfactoriamente."));
            registrado = true;
        };
        lista->CmdOpciones(0)->click();
        // The list is expected to show the new number as soon as the declaration window has
        // closed, without being opened again.
        EXPECT_EQ(lista->grdContrib()->shownText(0, 4).trimmed(), orden);
        // Closes the list. Without it the modal loop would go on and mnuRegistrar_Click would not
        // return.
        lista->CmdOpciones(1)->click();
    });
    principal.mnuRegistrar_Click();
    ASSERT_TRUE(registrado);
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT norden FROM HCAB WHERE DOC_ID_D = ?"), {kRuc}).value().toString(), orden);
    EXPECT_FALSE(estado.bEnviada);

    EXPECT_EQ(registros(QStringLiteral("H"), correl), registro107);

    // The working declaration changes (a box, the voucher gone), then Recuperar Declaración brings
    // the sent version back.
    ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("UPDATE DET SET I_VALOR = '7000' WHERE DOC_ID_D = ? AND CASILLA = '116'"), {kRuc}).ok());
    ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("DELETE FROM F0731RETDET WHERE DOC_ID_D = ?"), {kRuc}).ok());
    bool recuperada = false;
    QTimer::singleShot(0, [&] {
        auto* lista = qobject_cast<frmAbrirEnv*>(QApplication::activeModalWidget());
        ASSERT_TRUE(lista);
        // Posted before the click that opens the restore window, because that click returns only
        // after the window has closed. The two timers thus run one inside the other's modal loop.
        QTimer::singleShot(0, [&] {
            auto* r = qobject_cast<FrmRecuperar*>(QApplication::activeModalWidget());
            ASSERT_TRUE(r);
            // A working declaration exists, so the restore asks before it overwrites; the answer
            // has to be waiting before the click.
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
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT I_VALOR FROM DET WHERE DOC_ID_D = ? AND CASILLA = '116'"), {kRuc}).value().toString(),
              valor116);
    // Here the helper reads the state itself, not a number of rows: a restored declaration has
    // state 9.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT estado FROM CAB WHERE DOC_ID_D = ?")), 9);
    EXPECT_EQ(registros(), registro107);

    // Declaraciones > Modificar: the declaration window opens on it, its register with the payer
    // and the voucher; saved again, the rows stay as they were.
    bool abierta = false;
    QStringList vistos;
    QTimer::singleShot(0, [&] {
        auto* lista = qobject_cast<frmModFor*>(QApplication::activeModalWidget());
        ASSERT_TRUE(lista);
        paso = [&](Frm0728& w) {
            // The window shows amounts with thousands separators, while the table keeps "5000" and
            // "600000" without them.
            EXPECT_EQ(w.TxtValor(116)->text(), QStringLiteral("5,000"));
            EXPECT_EQ(w.TxtValor(107)->text(), QStringLiteral("600,000"));
            // Opening the declaration has copied its one voucher to the temporary table, before
            // the register window is asked for.
            EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM TMP_F0731RETDET")).value().toInt(), 1);
            // A single entry is enough, since this time the payer list is only read and closed.
            // Had it opened a payer, that window would have been accepted by default and the row
            // comparison below would show any change.
            dialogos << [&](QDialog& pagadores) {
                EXPECT_EQ(pagadores.objectName(), QStringLiteral("frmRet"));
                if (auto* g = pagadores.findChild<ui::Grid*>())
                    for (int i = 0; i < g->rowCount(); ++i)
                        vistos << g->shownText(i, 1).trimmed();
                Clic(pagadores, QStringLiteral("CmdDividendos(3)"));
                return pagadores.result();
            };
            QTest::keyClick(w.TxtValor(107), Qt::Key_Return);
            mensajes.shown.clear();
            w.Cmdgeneral_Click(ctl::kGrabar);
            abierta = true;
        };
        lista->CmdOpciones(0)->click();
        lista->CmdOpciones(1)->click();
    });
    principal.mnuModificar_Click();
    EXPECT_TRUE(abierta);
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_EQ(vistos, QStringList{QStringLiteral("ACME SA")});
    EXPECT_EQ(registros(), registro107) << mensajes.texts().join('\n').toStdString();

    // Declaraciones > Eliminar: both questions answered, the working declaration goes, the sent one stays.
    QTimer::singleShot(0, [&] {
        auto* lista = qobject_cast<frmModFor*>(QApplication::activeModalWidget());
        ASSERT_TRUE(lista);
        // The answers are taken in the order queued: Ok for the warning, then Yes for the
        // confirmation.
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
    EXPECT_TRUE(registros().isEmpty());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM F0735CORREL WHERE DOC_ID_D = ?")), 0);
    EXPECT_EQ(registros(QStringLiteral("H"), correl), registro107);
    // The main window is a local of this test, so the shell's pointer to it is cleared before it
    // is destroyed.
    FijaVentanaPrincipal(nullptr);
}

} // namespace
