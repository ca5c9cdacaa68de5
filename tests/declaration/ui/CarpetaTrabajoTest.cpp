// The declaration window on a host folder whose work folder (TMP/, where the holds of the declarations are) is gone:
// missing, the opening makes it as velquora init makes it and holds the declaration, so another program's Eliminar
// of it is refused; a file at its name, the opening stops naming it and changes nothing.

#include "support/Anfitrion.h"
#include "support/DeclaranteDemo.h"
#include "support/WorkFolder.h"

#include "../../management/OtroPrograma.h"

#include "declaration/model/ControlesVentana.h"
#include "declaration/ui/Frm0728.h"

#include "shell/AppState.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

class CarpetaTrabajo : public VentanaPrueba {
protected:
    void SetUp() override
    {
        VentanaPrueba::SetUp();
        grabaDeclaracionNueva(kRuc, ctl::kConceptoTrabajo);
    }
    void TearDown() override
    {
        // The host folder serves the next tests as velquora init left it.
        EXPECT_TRUE(kvtest::TakeAwayWorkFolder(estado.sRutaTmp, kvtest::WorkFolderGone::Missing));
        EXPECT_TRUE(QDir().mkpath(estado.sRutaTmp));
        VentanaPrueba::TearDown();
    }
    int guardadas() const
    {
        return estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM CAB WHERE DOC_ID_D=?"), {kRuc}).value().toInt();
    }
};

TEST_F(CarpetaTrabajo, OpeningWithTheWorkFolderMissingMakesItForTheGroupAndHoldsTheDeclaration)
{
    kvtest::SharedByGroup grupo(carpeta_, estado.sRutaBD);
    ASSERT_TRUE(grupo.ok());
    ASSERT_TRUE(kvtest::TakeAwayWorkFolder(estado.sRutaTmp, kvtest::WorkFolderGone::Missing));
    auto w = abre();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_TRUE(textos().isEmpty()) << textos().join('\n').toStdString();
    EXPECT_TRUE(grupo.madeForTheGroup(estado.sRutaTmp));
    // Eliminar of another program while the window has the declaration open.
    EXPECT_EQ(OtroPrograma::Primera({QStringLiteral("delete"), QStringLiteral("-"), kRuc}),
              QStringLiteral("refused Registro bloqueado. Intente luego"));
    EXPECT_EQ(guardadas(), 1);
}

TEST_F(CarpetaTrabajo, OpeningWithAFileAtTheWorkFolderStopsNamingItAndChangesNothing)
{
    ASSERT_TRUE(kvtest::TakeAwayWorkFolder(estado.sRutaTmp, kvtest::WorkFolderGone::File));
    const QStringList antes = filasDet(kRuc);
    ASSERT_FALSE(antes.isEmpty());
    Frm0728 w(estado);
    EXPECT_FALSE(w.Form_Load());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Mensaje|La carpeta de trabajo ") + carpeta_
                                    + QStringLiteral("/TMP no es una carpeta: borre o cambie de nombre lo que hay con ese "
                                                     "nombre e intente de nuevo")});
    EXPECT_EQ(filasDet(kRuc), antes);
    EXPECT_EQ(guardadas(), 1);
    EXPECT_TRUE(QFileInfo(estado.sRutaTmp).isFile());
}

} // namespace
