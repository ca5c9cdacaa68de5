#include "../EntornoHost.h"

#include "shell/ui/MDIFrm.h"
#include "shell/ui/Arranque.h"

#include "platform/host/HostWindowProbe.h"
#include "platform/host/SingleInstanceLock.h"

namespace {

class Arranque : public HostFixture {
protected:
    void TearDown() override
    {
        principal.reset();
        HostFixture::TearDown();
    }
    QTemporaryDir bloqueos;
    host::FakeHostWindowProbe sonda;
    std::unique_ptr<MDIFrm> principal;
};

} // namespace

TEST_F(Arranque, RefusesToRunWithoutAVisibleHostWindow)
{
    struct Caso {
        const char* titulo;
        bool visible;
    };
    const Caso casos[] = {{nullptr, false}, {"Velquora", false}, {"Velquora ", true}, {"velquora", true}};
    for (const Caso& c : casos) {
        sonda.clear();
        if (c.titulo)
            sonda.addWindow(QString::fromLatin1(c.titulo), c.visible);
        host::SingleInstanceLock bloqueo(bloqueos.path());
        mensajes.shown.clear();
        estado.sEjercicio.clear();
        estado.iSemana = 5;
        principal = Main(estado, sonda, bloqueo);
        EXPECT_FALSE(principal) << (c.titulo ? c.titulo : "(none)");
        ASSERT_EQ(mensajes.shown.size(), 1);
        EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("Debe ejecutar este módulo desde el Integrador del XDV"));
        EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Error al ejecutar el módulo"));
        EXPECT_EQ(mensajes.shown[0].icon, rt::MsgIcon::Critical);
        EXPECT_EQ(sonda.lastTitle(), QStringLiteral("Velquora"));
        EXPECT_FALSE(bloqueo.isLocked());
        // The year and week are set before the host test.
        EXPECT_EQ(estado.sEjercicio, QStringLiteral("2012"));
        EXPECT_EQ(estado.iSemana, 0);
    }
}

TEST_F(Arranque, ShowsTheMainWindowBesideTheHost)
{
    sonda.addWindow(QStringLiteral("Otra ventana"));
    sonda.addWindow(QStringLiteral("Velquora"));
    host::SingleInstanceLock bloqueo(bloqueos.path());
    principal = Main(estado, sonda, bloqueo);
    ASSERT_TRUE(principal);
    EXPECT_TRUE(principal->isVisible());
    EXPECT_TRUE(bloqueo.isLocked());
    EXPECT_TRUE(estado.dbBase);
    EXPECT_TRUE(mensajes.shown.isEmpty());
    EXPECT_TRUE(estado.objUtilitario);
}

TEST_F(Arranque, SecondInstanceEndsAloneWithItsMessage)
{
    sonda.addWindow(QStringLiteral("Velquora"));
    host::SingleInstanceLock primero(bloqueos.path());
    ASSERT_TRUE(primero.tryLock(QString::fromLatin1(kNombreInstancia)));

    host::SingleInstanceLock segundo(bloqueos.path());
    principal = Main(estado, sonda, segundo);
    EXPECT_FALSE(principal);
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("La Aplicación ya se encuentra en ejecución"));
    EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Declaración Pago Anual Impuesto a la Renta"));
    EXPECT_EQ(mensajes.shown[0].icon, rt::MsgIcon::Information);
    EXPECT_TRUE(primero.isLocked());
    EXPECT_FALSE(estado.dbBase);
}

TEST_F(Arranque, DatabaseFailureEndsTheProgram)
{
    sonda.addWindow(QStringLiteral("Velquora"));
    ASSERT_TRUE(QFile::remove(host.workgroupPath));
    host::SingleInstanceLock bloqueo(bloqueos.path());
    principal = Main(estado, sonda, bloqueo);
    EXPECT_FALSE(principal);
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Error de Conección"));
}
