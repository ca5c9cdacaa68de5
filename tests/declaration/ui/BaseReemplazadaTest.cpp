// The declaration window on a database replaced while the program holds it (another file renamed over its
// name): Salir on a declaration nobody changed shows the refusal, naming the database, with the error icon,
// and asks nothing about changes; a changed declaration is still offered the save, which is refused the same
// way and keeps the window open.

#include "support/Anfitrion.h"

#include "declaration/model/ControlesVentana.h"
#include "declaration/ui/Controles.h"
#include "declaration/ui/Frm0728.h"

#include "shell/AppState.h"

#include "platform/ui/TabControl.h"
#include "support/DeclaranteDemo.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <cstdio>

namespace {

const QString kPregunta = QStringLiteral("¿El formulario ha sido modificado, desea guardar los cambios?");

class BaseReemplazada : public VentanaPrueba {
protected:
    // The saved declaration of kRuc opened again and shown.
    std::unique_ptr<Frm0728> abreGuardada()
    {
        grabaDeclaracionNueva(kRuc, ctl::kConceptoTrabajo);
        estado.iOperacion = Operacion::Modifica;
        estado.sRucDeclarante = kRuc;
        auto w = abre();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }

    // Another file renamed over the database's name while the program holds the old one.
    void reemplaza()
    {
        const QString nueva = estado.sRutaBD + QStringLiteral(".nueva");
        QFile::remove(nueva);
        ASSERT_TRUE(QFile::copy(estado.sRutaBD, nueva));
        ASSERT_EQ(std::rename(QFile::encodeName(nueva).constData(), QFile::encodeName(estado.sRutaBD).constData()), 0);
    }

    static void Salir(Frm0728& w)
    {
        QTest::mouseClick(static_cast<QAbstractButton*>(w.Control(ctl::Elemento(ctl::kCmdGeneral, ctl::kSalir))), Qt::LeftButton);
    }

    // The refusal of the replaced database, as a message shows it.
    static bool EsRechazo(const rt::MessageRequest& m)
    {
        return m.text.contains(QStringLiteral("3045")) && m.text.contains(QStringLiteral("No se puede usar la base de datos."))
               && m.text.contains(QStringLiteral("fue reemplazada mientras estaba abierta"));
    }
};

TEST_F(BaseReemplazada, SalirOnAnUnchangedDeclarationShowsTheErrorAndAsksNothing)
{
    auto w = abreGuardada();
    ASSERT_FALSE(w->modelo().bCambios);
    reemplaza();
    mensajes.clear();
    Salir(*w);
    ASSERT_EQ(mensajes.shown.size(), 1) << textos().join('\n').toStdString();
    EXPECT_TRUE(EsRechazo(mensajes.shown[0])) << mensajes.shown[0].text.toStdString();
    EXPECT_FALSE(mensajes.shown[0].text.contains(QStringLiteral("auxiliar"))) << mensajes.shown[0].text.toStdString();
    EXPECT_EQ(mensajes.shown[0].icon, rt::MsgIcon::Critical);
    EXPECT_FALSE(mostro(kPregunta));
    EXPECT_TRUE(w->Cerrada());
}

TEST_F(BaseReemplazada, SalirOnAChangedDeclarationStillOffersTheSaveWhichIsRefusedAndKeepsTheWindow)
{
    auto w = abreGuardada();
    w->tab0743()->setCurrentIndex(ctl::kTrabajo);
    QLineEdit* caja = w->TxtValor(116);
    caja->setFocus();
    QTest::keyClicks(caja, QStringLiteral("20000"));
    QTest::keyClick(caja, Qt::Key_Tab);
    ASSERT_TRUE(w->modelo().bCambios);
    reemplaza();
    mensajes.clear();
    mensajes.queue(rt::MsgAnswer::Ok);  // the comparison's error
    mensajes.queue(rt::MsgAnswer::Yes); // save
    Salir(*w);
    EXPECT_TRUE(mostro(kPregunta)) << textos().join('\n').toStdString();
    int rechazos = 0;
    for (const rt::MessageRequest& m : mensajes.shown)
        if (m.text.contains(QStringLiteral("3045"))) {
            ++rechazos;
            EXPECT_EQ(m.icon, rt::MsgIcon::Critical) << m.text.toStdString();
        }
    EXPECT_EQ(rechazos, 2) << textos().join('\n').toStdString();
    EXPECT_FALSE(w->Cerrada());
    w->hide();
}

} // namespace
