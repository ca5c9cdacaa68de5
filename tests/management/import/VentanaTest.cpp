// The import window offscreen: the expected name in the chosen folder, Aceptar and Salir.

#include "BaseImporta.h"
#include "../OtroPrograma.h"

#include "support/WorkFolder.h"

#include "management/import/ui/frmSombra.h"
#include "shell/BloqueoDeclaracion.h"

#include "platform/ui/Units.h"

#include <QDir>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <functional>

namespace {

class DeclaracionPrueba : public DeclaracionImporta {
public:
    std::map<int, QString> texto;
    QString tipos = QStringLiteral("111");
    bool noRectifica = true;
    int bloqueos = 0;
    bool renta = false;
    QString Texto(int n) const override { return texto.count(n) ? texto.at(n) : QString(); }
    void PonTexto(int n, const QString& t) override { texto[n] = t; }
    rt::Decimal Vale(int) const override { return rt::Decimal(); }
    bool Concepto(int i) const override { return tipos.mid(i - 1, 1) == QLatin1String("1"); }
    bool NoRectifica() const override { return noRectifica; }
    void BloqueaPersonalizado(bool tambienRenta) override
    {
        ++bloqueos;
        renta = tambienRenta;
    }
};

class Ventana : public BaseImporta {
protected:
    DeclaracionPrueba decl;
};

TEST_F(Ventana, ListsOnlyTheExpectedNameAndWarnsWithoutIt)
{
    frmSombra w(entorno(), decl);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Importar archivo personalizado"));
    EXPECT_EQ(ui::helpId(&w), 1049);
    ASSERT_TRUE(w.CambiaCarpeta(dir.path()));
    EXPECT_EQ(w.DrvLst->currentText(), QStorageInfo(dir.path()).rootPath());
    EscribeArchivo(dir.filePath(QStringLiteral("otro.zip")), "x");
    (void)w.CambiaCarpeta(dir.path());
    EXPECT_TRUE(w.archivos().isEmpty());
    w.CmdGrabar_Click();
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("No se ha encontrado el archivo de información"));
    EXPECT_EQ(mensajes.shown[0].icon, rt::MsgIcon::Exclamation);
    EXPECT_TRUE(w.CmdGrabar->isEnabled());
    EXPECT_FALSE(w.Frame3->isVisibleTo(&w));
    // Escape leaves through Salir, which posts nothing here.
    static_cast<QDialog&>(w).reject();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(decl.texto.empty());
}

TEST_F(Ventana, AceptarImportsOnceAndSalirPostsTheBoxes)
{
    escribeZip(zip());
    frmSombra w(entorno(), decl);
    ASSERT_TRUE(w.CambiaCarpeta(dir.path()));
    EXPECT_EQ(w.archivos(), QStringList({nombreZip()}));
    w.CmdGrabar_Click();
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown[0].icon, rt::MsgIcon::Information);
    EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Importar archivo personalizado"));
    EXPECT_FALSE(w.CmdGrabar->isEnabled());
    EXPECT_EQ(w.pbar1->value(), 0);
    EXPECT_EQ(decl.bloqueos, 1);
    EXPECT_TRUE(decl.renta);
    EXPECT_EQ(filas(QStringLiteral("SELECT count(*) FROM TMP_F0731IMPORTA")), QStringList({"1"}));
    w.CmdCancelar_Click();
    EXPECT_EQ(decl.texto[100], QStringLiteral("3,000"));
    EXPECT_EQ(decl.texto[107], QStringLiteral("60"));
    EXPECT_EQ(decl.texto[367], QStringLiteral("500"));
    EXPECT_EQ(filas(QStringLiteral("SELECT count(*) FROM TMP_F0735DIFCAS")), QStringList({"14"}));
}

TEST_F(Ventana, ARefusedArchiveLeavesAceptarUsableAndNothingLocked)
{
    auto mal = miembros;
    mal[6] += "a|\r\n";
    escribeZip(ConstruyeZip(entradas(mal)));
    frmSombra w(entorno(), decl);
    ASSERT_TRUE(w.CambiaCarpeta(dir.path()));
    w.CmdGrabar_Click();
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("El Archivo esta dañado"));
    EXPECT_EQ(mensajes.shown[0].icon, rt::MsgIcon::Critical);
    EXPECT_TRUE(w.CmdGrabar->isEnabled());
    EXPECT_EQ(decl.bloqueos, 0);
    // An archive that cannot be unpacked keeps Aceptar disabled.
    escribeZip("no es un zip");
    w.CmdGrabar_Click();
    EXPECT_EQ(mensajes.shown.last().text, QStringLiteral("¡Ha ocurrido un error al descomprimir. Reintente la operación!."));
    EXPECT_FALSE(w.CmdGrabar->isEnabled());
    w.CmdCancelar_Click();
    EXPECT_EQ(decl.texto, (std::map<int, QString>{{107, ""}}));
}

TEST_F(Ventana, EnterInTheListsMovesOnAndADoubleClickOpensAFolder)
{
    // The archive waits in a subfolder: Enter must neither open it nor import it.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString sub = QDir(dir.path()).filePath(QStringLiteral("sub"));
    EscribeArchivo(QDir(sub).filePath(nombreZip()), zip());
    frmSombra w(entorno(), decl);
    ASSERT_TRUE(w.CambiaCarpeta(dir.path()));
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // What the window looks for and where.
    EXPECT_EQ(w.txtCarpeta->text(), QDir::toNativeSeparators(QDir::cleanPath(dir.path())));
    EXPECT_TRUE(w.lblArchivo->text().endsWith(nombreZip())) << w.lblArchivo->text().toStdString();
    EXPECT_EQ(nombreZip().size(), 19);
    const QList<QListWidgetItem*> hallados = w.DirList->findItems(QStringLiteral("sub"), Qt::MatchExactly);
    ASSERT_EQ(hallados.size(), 1);
    w.DirList->setFocus();
    w.DirList->setCurrentItem(hallados[0]);
    for (QWidget* lista : {static_cast<QWidget*>(w.DirList), static_cast<QWidget*>(w.DrvLst)}) {
        lista->setFocus();
        QTest::keyClick(lista, Qt::Key_Return);
        EXPECT_FALSE(lista->hasFocus()) << lista->metaObject()->className();
        QTest::keyClick(lista, Qt::Key_Enter);
    }
    EXPECT_TRUE(mensajes.shown.isEmpty());
    EXPECT_TRUE(w.CmdGrabar->isEnabled());
    EXPECT_EQ(w.carpeta(), QDir::cleanPath(dir.path()));
    EXPECT_EQ(filas(QStringLiteral("SELECT count(*) FROM TMP_F0731IMPORTA")), QStringList({"0"}));
    // A double click opens the folder, which shows the archive.
    const QRect r = w.DirList->visualItemRect(hallados[0]);
    QTest::mouseClick(w.DirList->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(w.DirList->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(w.carpeta(), QDir::cleanPath(sub));
    EXPECT_EQ(w.txtCarpeta->text(), QDir::toNativeSeparators(QDir::cleanPath(sub)));
    EXPECT_EQ(w.archivos(), QStringList({nombreZip()}));
    EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(Ventana, TheCurrentFolderIsShownReadOnlyAndEnterThereImportsNothing)
{
    // The archive lies in the folder shown: Aceptar would import it.
    EscribeArchivo(QDir(dir.path()).filePath(nombreZip()), zip());
    frmSombra w(entorno(), decl);
    ASSERT_TRUE(w.CambiaCarpeta(dir.path()));
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const QString mostrada = w.txtCarpeta->text();
    // Drawn as a value, not as a box to type into: grey where the input boxes are white.
    EXPECT_TRUE(w.txtCarpeta->isReadOnly());
    EXPECT_NE(w.txtCarpeta->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
    EXPECT_FALSE(w.txtCarpeta->focusPolicy() & Qt::TabFocus) << "Tab passes it by";
    // A click into it, a path typed and Enter: the box keeps its folder and nothing is imported.
    QTest::mouseClick(w.txtCarpeta, Qt::LeftButton, {}, w.txtCarpeta->rect().center());
    QTest::keyClicks(w.txtCarpeta, QStringLiteral("/tmp"));
    QTest::keyClick(w.txtCarpeta, Qt::Key_Return);
    QTest::keyClick(w.txtCarpeta, Qt::Key_Enter);
    EXPECT_EQ(w.txtCarpeta->text(), mostrada);
    EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(filas(QStringLiteral("SELECT count(*) FROM TMP_F0731IMPORTA")), QStringList({"0"}));
    EXPECT_TRUE(w.isVisible());
}

TEST(MensajesUnidad, KeepTheirTexts)
{
    EXPECT_EQ(MensajeUnidad(71, "/media/x"), QStringLiteral("El disquete no esta listo. Verifique."));
    EXPECT_EQ(MensajeUnidad(68, "/media/x"),
              QStringLiteral("Driver /media/x seleccionado no esta disponible.\nEsta seleccionando un driver que no existe.\n"
                             "Intente nuevamente por favor."));
    EXPECT_EQ(MensajeUnidad(9, "", "x"), QStringLiteral("Error tecnico:  9\nx\nIntente nuevamente por favor."));
}

} // namespace

namespace {

// The import window over a declaration with a work folder, as a program on a host folder has it.
class VentanaRetenida : public Ventana {
protected:
    void SetUp() override
    {
        Ventana::SetUp();
        ASSERT_TRUE(QDir().mkpath(estado.sRutaTmp));
        escribeZip(zip());
    }
    void abre(frmSombra& w)
    {
        ASSERT_TRUE(w.CambiaCarpeta(dir.path()));
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
    // Aceptar clicked; at the load's first step (after `antes`, on the test's side) another program asks for the
    // declaration's hold: its answer.
    QString aceptaMientrasOtroPide(frmSombra& w, const std::function<void()>& antes = {})
    {
        QString otro;
        const std::function<void(int)> barra = w.importa().progreso;
        w.importa().progreso = [&](int v) {
            if (otro.isEmpty()) {
                if (antes)
                    antes();
                otro = OtroPrograma::Primera({QStringLiteral("hold"), estado.sRutaTmp, estado.sRucDeclarante});
            }
            barra(v);
        };
        QTest::mouseClick(w.CmdGrabar, Qt::LeftButton);
        w.importa().progreso = barra;
        return otro;
    }
};

// Another program holds the declaration: Aceptar says it is held and loads nothing, and stays usable; once that
// program is killed, Aceptar loads.
TEST_F(VentanaRetenida, AnImportIntoADeclarationAnotherProgramHoldsIsRefusedAndWritesNothing)
{
    filaPrevia();
    const QString antes = volcado();
    OtroPrograma otro({QStringLiteral("hold"), estado.sRutaTmp, estado.sRucDeclarante});
    ASSERT_EQ(otro.primera(), QStringLiteral("held"));
    frmSombra w(entorno(), decl);
    ASSERT_NO_FATAL_FAILURE(abre(w));
    QTest::mouseClick(w.CmdGrabar, Qt::LeftButton);
    ASSERT_EQ(mensajes.shown.size(), 1) << mensajes.texts().join(u'\n').toStdString();
    EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("Registro bloqueado. Intente luego"));
    EXPECT_EQ(volcado(), antes);
    EXPECT_TRUE(w.CmdGrabar->isEnabled());
    EXPECT_EQ(decl.bloqueos, 0);

    otro.mata();
    mensajes.shown.clear();
    QTest::mouseClick(w.CmdGrabar, Qt::LeftButton);
    ASSERT_EQ(mensajes.shown.size(), 1) << mensajes.texts().join(u'\n').toStdString();
    EXPECT_EQ(mensajes.shown[0].icon, rt::MsgIcon::Information);
    EXPECT_EQ(filas(QStringLiteral("SELECT count(*) FROM TMP_F0731IMPORTA")), QStringList({"1"}));
}

// The declaration window of this program holds the declaration it imports into: the import shares that hold, and
// holds the declaration itself while it loads (another program is refused even once the window lets go); after
// it, nothing is held.
TEST_F(VentanaRetenida, TheImportSharesTheWindowsHoldAndHoldsTheDeclarationWhileItLoads)
{
    BloqueoDeclaracion ventana;
    ASSERT_TRUE(ventana.Toma(estado.sRutaTmp, estado.sRucDeclarante, estado.sEjercicio, estado.iSemana).ok());
    frmSombra w(entorno(), decl);
    ASSERT_NO_FATAL_FAILURE(abre(w));
    const QString otro = aceptaMientrasOtroPide(w, [&] { ventana.Suelta(); });
    ASSERT_EQ(mensajes.shown.size(), 1) << mensajes.texts().join(u'\n').toStdString();
    EXPECT_EQ(mensajes.shown[0].icon, rt::MsgIcon::Information);
    EXPECT_EQ(otro, QStringLiteral("refused Registro bloqueado. Intente luego"));
    EXPECT_EQ(OtroPrograma::Primera({QStringLiteral("hold"), estado.sRutaTmp, estado.sRucDeclarante}), QStringLiteral("held"));
}

// Another program holds the declaration and its lock file, then the whole work folder, is removed (a host folder
// cleaned while in use): that program takes its hold again at the name, and Aceptar stays refused, loading nothing.
TEST_F(VentanaRetenida, AnImportIsRefusedWhileTheHolderTakesItsHoldAgainAfterItsLockFileIsRemoved)
{
    filaPrevia();
    const QString antes = volcado();
    OtroPrograma otro({QStringLiteral("hold"), estado.sRutaTmp, estado.sRucDeclarante});
    ASSERT_EQ(otro.primera(), QStringLiteral("held"));
    const QString archivo = BloqueoDeclaracion::Archivo(estado.sRutaTmp, estado.sRucDeclarante, estado.sEjercicio, kSemanaVentana);
    frmSombra w(entorno(), decl);
    ASSERT_NO_FATAL_FAILURE(abre(w));
    for (const bool carpetaEntera : {false, true}) {
        SCOPED_TRACE(carpetaEntera ? "work folder removed" : "lock file removed");
        ASSERT_TRUE(carpetaEntera ? QDir(estado.sRutaTmp).removeRecursively() : QFile::remove(archivo));
        ASSERT_TRUE(kvtest::LockFileHeldWithin(archivo));
        mensajes.shown.clear();
        QTest::mouseClick(w.CmdGrabar, Qt::LeftButton);
        ASSERT_EQ(mensajes.shown.size(), 1) << mensajes.texts().join(u'\n').toStdString();
        EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("Registro bloqueado. Intente luego"));
        EXPECT_EQ(volcado(), antes);
        EXPECT_EQ(decl.bloqueos, 0);
    }
}

// The work folder, where the holds are, missing: Aceptar makes it as velquora init makes it (the database's group
// and mode) and holds the declaration while it loads.
TEST_F(VentanaRetenida, AnImportWithTheWorkFolderMissingMakesItForTheGroupAndHoldsTheDeclaration)
{
    kvtest::SharedByGroup grupo(dir.path(), base.path);
    ASSERT_TRUE(grupo.ok());
    ASSERT_TRUE(kvtest::TakeAwayWorkFolder(estado.sRutaTmp, kvtest::WorkFolderGone::Missing));
    frmSombra w(entorno(), decl);
    ASSERT_NO_FATAL_FAILURE(abre(w));
    const QString otro = aceptaMientrasOtroPide(w);
    ASSERT_EQ(mensajes.shown.size(), 1) << mensajes.texts().join(u'\n').toStdString();
    EXPECT_EQ(mensajes.shown[0].icon, rt::MsgIcon::Information);
    EXPECT_EQ(otro, QStringLiteral("refused Registro bloqueado. Intente luego"));
    EXPECT_EQ(filas(QStringLiteral("SELECT count(*) FROM TMP_F0731IMPORTA")), QStringList({"1"}));
    EXPECT_TRUE(grupo.madeForTheGroup(estado.sRutaTmp));
}

// A file at the work folder's name: Aceptar says so, naming the folder and what to do, loads nothing, and stays
// usable.
TEST_F(VentanaRetenida, AnImportWithAFileAtTheWorkFolderStopsNamingItAndWritesNothing)
{
    filaPrevia();
    ASSERT_TRUE(kvtest::TakeAwayWorkFolder(estado.sRutaTmp, kvtest::WorkFolderGone::File));
    const QStringList antes = todasLasTablas();
    frmSombra w(entorno(), decl);
    ASSERT_NO_FATAL_FAILURE(abre(w));
    QTest::mouseClick(w.CmdGrabar, Qt::LeftButton);
    ASSERT_EQ(mensajes.shown.size(), 1) << mensajes.texts().join(u'\n').toStdString();
    EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("La carpeta de trabajo ") + dir.path()
                                          + QStringLiteral("/TMP no es una carpeta: borre o cambie de nombre lo que hay "
                                                           "con ese nombre e intente de nuevo"));
    EXPECT_EQ(todasLasTablas(), antes);
    EXPECT_TRUE(w.CmdGrabar->isEnabled());
    EXPECT_EQ(decl.bloqueos, 0);
    EXPECT_TRUE(QFileInfo(estado.sRutaTmp).isFile());
}

} // namespace
