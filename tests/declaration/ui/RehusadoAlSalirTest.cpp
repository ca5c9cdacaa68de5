// A text a box refuses, typed and then left by the declaration window's Salir or its close box, is
// dropped (the box never holds it); the window says so once, before it asks whether to save, so that
// the save it then offers is seen to keep the value the box held before.

#include "support/Anfitrion.h"
#include "support/Database.h"
#include "support/DeclaranteDemo.h"

#include "declaration/model/ControlesVentana.h"
#include "declaration/ui/Controles.h"
#include "declaration/ui/Frm0728.h"

#include "shell/AppState.h"

#include "platform/ui/TabControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <algorithm>
#include <string>

namespace {

// Left by Salir (false) or by the close box (true).
class RehusadoAlSalirTest : public VentanaPrueba, public ::testing::WithParamInterface<bool> {
protected:
    // A new declaration of the demo declarant with the identification answered, shown and active.
    std::unique_ptr<Frm0728> nuevaContestada()
    {
        auto w = nuevaCon(kRuc);
        kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kChkConcepto, ctl::kConceptoTrabajo)));
        kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptRectifica, ctl::kNo)));
        kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptSom, ctl::kNo)));
        kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptElabora, ctl::kElaboraRepresentante)));
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    static void Entra(QWidget* caja)
    {
        QTest::mouseClick(caja, Qt::LeftButton, {}, caja->rect().center());
        QApplication::processEvents();
    }
    QVariant almacenado(int n) const
    {
        return estado.dbBase->scalar(QStringLiteral("SELECT I_VALOR FROM DET WHERE DOC_ID_D=? AND CASILLA=?"),
                                     {kRuc, QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'))})
            .value();
    }
};

TEST_P(RehusadoAlSalirTest, ARefusedTextDroppedByTheExitIsToldOnceBeforeTheQuestionToSave)
{
    const QString pregunta = QStringLiteral("¿El formulario ha sido modificado, desea guardar los cambios?");
    const bool cierre = GetParam();
    {
        auto w = nuevaContestada();
        w->tab0743()->setCurrentIndex(ctl::kTrabajo);
        CajaFoco* c = w->TxtValor(116);
        // An amount the box takes, then one it refuses for its decimal comma, typed over it.
        Entra(c);
        QTest::keyClicks(c, QStringLiteral("30000"));
        QTest::keyClick(c, Qt::Key_Tab);
        Entra(c);
        QTest::keyClicks(c, QStringLiteral("1,50"));
        mensajes.clear();
        mensajes.queue(rt::MsgAnswer::Ok);
        mensajes.queue(rt::MsgAnswer::Yes);
        if (cierre) {
            w->close();
        } else {
            auto* salir = static_cast<QAbstractButton*>(w->Control(ctl::Elemento(ctl::kCmdGeneral, ctl::kSalir)));
            QTest::mouseClick(salir, Qt::LeftButton);
        }
        QApplication::processEvents();
        const QStringList dichos = textos();
        const auto dicho = [&](const QString& texto) {
            for (int i = 0; i < mensajes.shown.size(); ++i)
                if (mensajes.shown.at(i).text == texto)
                    return i;
            return -1;
        };
        EXPECT_EQ(std::count_if(mensajes.shown.begin(), mensajes.shown.end(),
                                [](const rt::MessageRequest& m) {
                                    return m.text == QStringLiteral("El valor ingresado no es válido y no fue conservado. Se mantiene el valor anterior.");
                                }),
                  1)
            << dichos.join('\n').toStdString();
        const int noConservado = dicho(QStringLiteral("El valor ingresado no es válido y no fue conservado. Se mantiene el valor anterior."));
        ASSERT_GE(dicho(pregunta), 0) << dichos.join('\n').toStdString();
        EXPECT_LT(noConservado, dicho(pregunta));
        // Sí saves the amount the box held before the refused one.
        EXPECT_EQ(almacenado(116).toString(), QStringLiteral("30000")) << dichos.join('\n').toStdString();
        EXPECT_TRUE(w->Cerrada());
    }
}

INSTANTIATE_TEST_SUITE_P(Salidas, RehusadoAlSalirTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? std::string("CloseBox") : std::string("Salir"); });

} // namespace
