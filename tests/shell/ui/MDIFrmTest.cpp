/*
 * Tests the main window: its loading, menus, toolbar, help, version check and exit. Commands write
 * the mode of the next window into the shared estado and then open that window by name through the
 * registry, so the tests register factories that record estado at the moment of opening. Ending
 * the program and opening external files or pages go through two static hooks, replaced here by a
 * counter and a list. The window is built by the fixture but not loaded: tests that need the
 * configuration or the database call Carga themselves.
 */
#include "../EntornoHost.h"

#include "shell/ui/BarradeEstadoXDV.h"
#include "shell/ui/MDIFrm.h"
#include "shell/ui/Ventanas.h"

#include "platform/ui/Units.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include <optional>

namespace {

// A copy of the mode flags as a window finds them when it opens, since estado can change again
// before the test looks at it. The enumerations are held as int so that they compare with the
// table and with the value 9.
struct Estado {
    int iOperacion;
    bool bEnviada, bListaEnviadas, bRecuperar, bOrdenModificado;
    int nTipoConsulta;
};

// The values are given by position, so their order has to follow the fields of Estado.
Estado estadoActual(const EstadoAplicacion& e)
{
    return {int(e.iOperacion), e.bEnviada, e.bListaEnviadas, e.bRecuperar, e.bOrdenModificado, int(e.nTipoConsulta)};
}

// 9: a value no command sets.
void fijaEstado(EstadoAplicacion& e, bool valor)
{
    // All four flags get the same value. Run once from false and once from true, a test can tell a
    // flag that a command writes from one that it leaves alone.
    e.iOperacion = Operacion(9);
    e.bEnviada = e.bListaEnviadas = e.bRecuperar = e.bOrdenModificado = valor;
    e.nTipoConsulta = TipoConsulta(9);
}

// The windows that the commands open. The fixture removes these names before and after each test,
// so a new command with a window of its own needs its name here.
const char* const kVentanas[] = {"Frm0728", "frmModFor", "frmAbrirEnv", "frmImprimir", "frmBancos", "frmAcercade"};

// Builds an unloaded main window on estado, with no factories under the names above and with both
// hooks replaced.
class MainWindow : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        for (const char* v : kVentanas)
            QuitaVentana(QString::fromLatin1(v));
        // Counts the requests to end, which would otherwise be acted on during the test run.
        MDIFrm::FijaTerminador([this] { ++terminado; });
        // Records what would be opened outside the program; returning true reports that it was
        // opened.
        MDIFrm::FijaAbridorExterno([this](const QString& destino) {
            abiertos.append(destino);
            return true;
        });
        ventana = std::make_unique<MDIFrm>(estado);
    }
    void TearDown() override
    {
        // The window goes first, while the state it was built on and the hooks are still in place.
        ventana.reset();
        for (const char* v : kVentanas)
            QuitaVentana(QString::fromLatin1(v));
        // The hooks are static and hold a pointer to this fixture, which is destroyed after the
        // test, so they have to be emptied.
        MDIFrm::FijaTerminador({});
        MDIFrm::FijaAbridorExterno({});
        HostFixture::TearDown();
    }

    // Gives the labels in order with "-" for a separator, so that one comparison checks both texts
    // and grouping.
    QStringList textos(const QList<QAction*>& acciones) const
    {
        QStringList t;
        for (QAction* a : acciones)
            t << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return t;
    }

    std::unique_ptr<MDIFrm> ventana;
    int terminado = 0;
    QStringList abiertos;
};

} // namespace

TEST_F(MainWindow, LoadSetsCaptionStatusBarAndVersion)
{
    ASSERT_TRUE(ventana->Carga());
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("0744 Renta Anual 2012 - Persona Natural - Otras Rentas - v 1.0"));
    BarradeEstadoXDV* barra = ventana->BarradeEstadoXDV1();
    EXPECT_EQ(barra->numdoc(), QString());
    EXPECT_EQ(barra->razonsocial(), QString());
    EXPECT_EQ(barra->formulario(), QStringLiteral("0744"));
    EXPECT_EQ(barra->periodo_ejercicio(), QStringLiteral("2012"));
    EXPECT_EQ(barra->esruc(), 1);
    // Loading makes the window's own bar the one that the rest of the program reaches through
    // BarradeEstadoXDV1. The cast gives the address of the interface part, which is what the
    // function refers to.
    EXPECT_EQ(&BarradeEstadoXDV1(), static_cast<InterfazBarraEstado*>(barra));
    EXPECT_EQ(ui::helpId(ventana.get()), 1039);
    EXPECT_FALSE(estado.bRecuperar);
    EXPECT_FALSE(ventana->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(ventana->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(mensajes.shown.isEmpty());

    // Without parameter 856 the version check sends 1.0 of 15/01/2010.
    ventana->Verificar_Click();
    ASSERT_EQ(abiertos.size(), 1);
    // The date travels without its slashes: 15/01/2010 becomes 15012010.
    EXPECT_TRUE(abiertos[0].endsWith(QStringLiteral("?p=0744&v=1.0&f=15012010#p744"))) << abiertos[0].toStdString();

    ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("INSERT INTO PARAM VALUES ('856', '0744', '2.1 30/11/2012     790', '')")).ok());
    // Carga has already read the version, so the row just stored has to be read again before it
    // can be sent.
    ventana->IniciaVersion();
    ventana->Accion(QStringLiteral("Verificar"))->trigger();
    ASSERT_EQ(abiertos.size(), 2);
    // "2.1 30/11/2012" is split into the version 2.1 and the date 30112012.
    EXPECT_TRUE(abiertos[1].endsWith(QStringLiteral("?p=0744&v=2.1&f=30112012#p744")));
    // The caption keeps its fixed version.
    EXPECT_TRUE(ventana->windowTitle().endsWith(QStringLiteral("v 1.0")));
    EXPECT_TRUE(mensajes.shown.isEmpty());

    // Where no browser could be opened, a message says so and gives the address.
    MDIFrm::FijaAbridorExterno([this](const QString& destino) {
        abiertos.append(destino);
        return false;
    });
    // The replaced hook still records the address before it reports failure, so the last entry is
    // the one that the message has to end with.
    ventana->Accion(QStringLiteral("Verificar"))->trigger();
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Verificar Versión"));
    EXPECT_TRUE(mensajes.shown[0].text.startsWith(QStringLiteral("No se pudo abrir un navegador")));
    EXPECT_TRUE(mensajes.shown[0].text.endsWith(abiertos.last())) << mensajes.shown[0].text.toStdString();
}

TEST_F(MainWindow, MenusAndToolbar)
{
    const QList<QAction*> barra = ventana->menuBar()->actions();
    // Fatal, because the menus are reached by index below.
    ASSERT_EQ(barra.size(), 5);
    EXPECT_EQ(textos(barra), (QStringList{QStringLiteral("&Declaraciones"), QStringLiteral("Declaraciones &Enviadas"),
                                          QStringLiteral("&Consultas"), QStringLiteral("&Ayuda"),
                                          QStringLiteral("&Verificar Versión")}));
    EXPECT_EQ(textos(barra[0]->menu()->actions()),
              (QStringList{QStringLiteral("&Nueva"), QStringLiteral("&Modificar"), QStringLiteral("&Eliminar"),
                           QStringLiteral("-"), QStringLiteral("&Imprimir"), QStringLiteral("-"), QStringLiteral("&Salir")}));
    EXPECT_EQ(textos(barra[1]->menu()->actions()),
              (QStringList{QStringLiteral("&Registrar número de orden"), QStringLiteral("&Eliminar"), QStringLiteral("-"),
                           QStringLiteral("&Recuperar Declaración"), QStringLiteral("-"), QStringLiteral("&Imprimir")}));
    EXPECT_EQ(textos(barra[2]->menu()->actions()),
              (QStringList{QStringLiteral("&Codigos de profesión"), QStringLiteral("&Bancos"),
                           QStringLiteral("&Consulta de UIT")}));
    EXPECT_EQ(textos(barra[3]->menu()->actions()),
              (QStringList{QStringLiteral("&Contenido de la Ayuda"), QStringLiteral("-"), QStringLiteral("&Acerca de ...")}));

    QStringList botones, ayudas;
    // Toolbar buttons are numbered from 1, and separators take a number too: 6, 8 and 9 are
    // separators.
    for (int i = 1; i <= 10; ++i) {
        QAction* b = ventana->BotonToolbar(i);
        botones << (b->isSeparator() ? QStringLiteral("-") : b->text());
        ayudas << (b->isSeparator() ? QStringLiteral("-") : b->toolTip());
    }
    // One list serves for both texts and tooltips. Button 10, the help button, has neither.
    const QStringList esperados{QStringLiteral("Nueva"), QStringLiteral("Modifcar"), QStringLiteral("Eliminar"),
                                QStringLiteral("Imprimir"), QStringLiteral("Salir"), QStringLiteral("-"),
                                QStringLiteral("Numero de orden"), QStringLiteral("-"), QStringLiteral("-"),
                                QString()};
    EXPECT_EQ(botones, esperados);
    EXPECT_EQ(ayudas, esperados);
}

TEST_F(MainWindow, EachCommandSetsExactlyItsStateRow)
{
    // One command with the state its window must find. An empty optional means that the command
    // must leave that field as it was.
    struct Fila {
        const char* control;
        int boton; // 0: no toolbar button
        const char* ventana;
        std::optional<int> iOperacion;
        std::optional<bool> bEnviada, bListaEnviadas, bRecuperar, bOrdenModificado;
        std::optional<int> nTipoConsulta;
    };
    const std::nullopt_t _ = std::nullopt;
    // Printing leaves the operation and two of the flags alone, and the consultations write just
    // their own type.
    const Fila filas[] = {
        // A command that opens a declaration, or a list that opens one, sets the whole mode.
        {"mnuNueva", 1, "Frm0728", 1, false, false, false, false, _},
        {"mnuModificar", 2, "frmModFor", 2, false, false, false, false, _},
        {"mnuEliminar", 3, "frmModFor", 3, false, false, false, false, _},
        {"mnuImprimir", 4, "frmImprimir", _, false, false, _, _, _},
        {"mnuRegistrar", 7, "frmAbrirEnv", 2, true, false, false, false, _},
        {"mnuEliminarE", 0, "frmModFor", 3, false, true, false, false, _},
        {"Recuperar", 0, "frmAbrirEnv", 2, true, false, true, false, _},
        {"mnuImprimirE", 0, "frmImprimir", _, false, true, _, _, _},
        {"mnuPro", 0, "frmBancos", _, _, _, _, _, 1},
        {"mnuBancos", 0, "frmBancos", _, _, _, _, _, 2},
        {"mnuUit", 0, "frmBancos", _, _, _, _, _, 3},
    };
    for (const Fila& f : filas) {
        // Eleven commands, five of them also on the toolbar, each from two starting states: (5 * 2
        // + 6) * 2 = 32 openings.
        for (bool inicial : {false, true}) {
            for (int via = 0; via < (f.boton ? 2 : 1); ++via) {
                std::optional<Estado> visto;
                QString abierta;
                // Every window is registered, not just the expected one, so that a command opening
                // the wrong one is caught by name. This is done again on each pass because the
                // lambdas refer to variables of that pass.
                for (const char* v : kVentanas)
                    RegistraVentana(QString::fromLatin1(v), [&visto, &abierta, v](EstadoAplicacion& e) {
                        visto = estadoActual(e);
                        abierta = QString::fromLatin1(v);
                    });
                // Has to come just before the command, so that nothing from the previous pass is
                // taken for its effect.
                fijaEstado(estado, inicial);
                if (via == 0)
                    ventana->Accion(QString::fromLatin1(f.control))->trigger();
                else
                    ventana->BotonToolbar(f.boton)->trigger();
                const std::string donde = std::string(f.control) + (via ? " (toolbar)" : "") + (inicial ? " from true" : " from false");
                // Fatal, since the checks below read the recorded state.
                ASSERT_TRUE(visto.has_value()) << donde;
                EXPECT_EQ(abierta, QString::fromLatin1(f.ventana)) << donde;
                EXPECT_EQ(visto->iOperacion, f.iOperacion.value_or(9)) << donde;
                // An empty field falls back to the starting value. For mnuPro from true, bEnviada
                // must still be true; for mnuNueva it must be false from either start.
                EXPECT_EQ(visto->bEnviada, f.bEnviada.value_or(inicial)) << donde;
                EXPECT_EQ(visto->bListaEnviadas, f.bListaEnviadas.value_or(inicial)) << donde;
                EXPECT_EQ(visto->bRecuperar, f.bRecuperar.value_or(inicial)) << donde;
                EXPECT_EQ(visto->bOrdenModificado, f.bOrdenModificado.value_or(inicial)) << donde;
                EXPECT_EQ(visto->nTipoConsulta, f.nTipoConsulta.value_or(9)) << donde;
                // The flag is true while the window opens, as the row says, and false once the
                // command has returned.
                if (QByteArray(f.control) == "Recuperar") {
                    EXPECT_FALSE(estado.bRecuperar) << "bRecuperar is cleared when the list closes";
                }
            }
        }
    }
    EXPECT_TRUE(mensajes.shown.isEmpty());
    EXPECT_EQ(terminado, 0);
}

// A command whose window is not part of this version says so, and sets its state all the same.
TEST_F(MainWindow, CommandsWithoutTheirWindowSayItIsNotAvailable)
{
    for (const char* v : kVentanas)
        QuitaVentana(QString::fromLatin1(v));
    fijaEstado(estado, true);
    const char* const comandos[] = {"mnuNueva", "mnuModificar", "mnuEliminar", "mnuImprimir", "mnuRegistrar",
                                    "mnuEliminarE", "Recuperar", "mnuImprimirE", "mnuPro", "mnuBancos", "mnuUit", "mnuAcerca"};
    for (const char* c : comandos) {
        // Emptied for each command, so that the count of one belongs to that command alone.
        mensajes.shown.clear();
        ventana->Accion(QString::fromLatin1(c))->trigger();
        ASSERT_EQ(mensajes.shown.size(), 1) << c;
        EXPECT_EQ(mensajes.shown[0].text, QString::fromUtf8(kMensajeVentanaNoDisponible)) << c;
        EXPECT_EQ(mensajes.shown[0].title, QString::fromUtf8(kTituloVentanaNoDisponible)) << c;
        // A command that finds no window must not leave an override cursor behind.
        EXPECT_FALSE(QApplication::overrideCursor()) << c;
    }
    mensajes.shown.clear();
    ventana->BotonToolbar(7)->trigger();
    EXPECT_EQ(mensajes.shown.size(), 1);
    // The last command to touch bEnviada in the loop was mnuImprimirE, which clears it, so the
    // true found below comes from button 7.
    EXPECT_EQ(estado.iOperacion, Operacion::Modifica);
    EXPECT_TRUE(estado.bEnviada);
    EXPECT_EQ(terminado, 0);
}

TEST_F(MainWindow, OrderNumberThenModifyOpensAWorkingDeclaration)
{
    // The sent list clears bEnviada on its exit; Modificar clears it again in any case.
    RegistraVentana(QStringLiteral("frmAbrirEnv"), [] { /* left with Salir not pressed */ });
    // Starts as true, so the false expected at the end has to be written by the factory when the
    // window opens.
    bool enviadaAlAbrir = true;
    RegistraVentana(QStringLiteral("frmModFor"), [&](EstadoAplicacion& e) { enviadaAlAbrir = e.bEnviada; });
    ventana->mnuRegistrar_Click();
    // The factory did nothing, so the mode set by the command is still there when Modificar
    // starts.
    EXPECT_TRUE(estado.bEnviada);
    ventana->mnuModificar_Click();
    EXPECT_FALSE(enviadaAlAbrir);
}

TEST_F(MainWindow, NewAfterTheSentListsOpensAnEditableNewDeclaration)
{
    // The sent lists leave their mode behind when they are closed other than by Salir (the window
    // manager's close, a declaration opened from them); Nueva starts afresh all the same.
    RegistraVentana(QStringLiteral("frmAbrirEnv"), [](EstadoAplicacion& e) { e.bOrdenModificado = true; });
    // Holds what the new declaration finds on opening; it is emptied for each pass, so an old
    // record cannot stand in for a window that did not open.
    std::optional<Estado> visto;
    RegistraVentana(QStringLiteral("Frm0728"), [&](EstadoAplicacion& e) { visto = estadoActual(e); });
    // Both sent lists are followed by Nueva, once from the menu and once from the toolbar.
    for (const char* comando : {"mnuRegistrar", "Recuperar"}) {
        for (int via = 0; via < 2; ++via) {
            visto.reset();
            ventana->Accion(QString::fromLatin1(comando))->trigger();
            if (via == 0)
                ventana->Accion(QStringLiteral("mnuNueva"))->trigger();
            else
                ventana->BotonToolbar(1)->trigger();
            ASSERT_TRUE(visto.has_value()) << comando;
            // The list left Modifica and bOrdenModificado behind, so Nueva has to write these
            // fields itself.
            EXPECT_EQ(visto->iOperacion, int(Operacion::Nueva)) << comando;
            EXPECT_FALSE(visto->bEnviada) << comando;
            EXPECT_FALSE(visto->bListaEnviadas) << comando;
            EXPECT_FALSE(visto->bRecuperar) << comando;
            EXPECT_FALSE(visto->bOrdenModificado) << comando;
        }
    }
}

TEST_F(MainWindow, SalirClosesTheDatabaseAndEnds)
{
    ASSERT_TRUE(ventana->Carga());
    // Button 5 is Salir. It releases the database, hides the window and asks once for the end of
    // the program.
    ventana->Toolbar1_ButtonClick(5);
    EXPECT_EQ(terminado, 1);
    EXPECT_FALSE(estado.dbBase);
    EXPECT_FALSE(ventana->isVisible());

    // Also when nothing was ever opened.
    MDIFrm otra(estado);
    // This window was not loaded and the database is already closed, yet Salir must still ask for
    // the end. The hook is shared by all main windows, so the count goes on to 2.
    otra.Accion(QStringLiteral("mnuSalir"))->trigger();
    EXPECT_EQ(terminado, 2);
}

// Without the help file, F1, the help button and Ayuda > Contenido say that the help is not installed.
TEST_F(MainWindow, HelpWithoutItsFileSaysItIsNotInstalled)
{
    ASSERT_TRUE(ventana->Carga());
    // The test rests on the file being absent, so a host folder that contains it stops the test
    // here.
    ASSERT_FALSE(QFileInfo::exists(ventana->ArchivoAyuda()));
    const QString texto = QString::fromUtf8(kMensajeAyudaNoInstalada).arg(ventana->ArchivoAyuda());
    EXPECT_TRUE(texto.contains(QStringLiteral("no está instalada")));
    // Four ways to ask for help: the button's handler, the button itself, the menu and the F1 key.
    // All must show the same message.
    std::function<void()> pedidos[] = {
        [&] { ventana->Toolbar1_ButtonClick(10); },
        [&] { ventana->BotonToolbar(10)->trigger(); },
        [&] { ventana->Accion(QStringLiteral("mnuContenido"))->trigger(); },
        [&] {
            // F1 uses the window in focus, so the main window takes the focus before the key is
            // sent.
            ventana->setFocus();
            QTest::keyClick(ventana.get(), Qt::Key_F1);
        },
    };
    int i = 0;
    for (const auto& pide : pedidos) {
        mensajes.shown.clear();
        pide();
        ASSERT_EQ(mensajes.shown.size(), 1) << i;
        EXPECT_EQ(mensajes.shown[0].text, texto) << i;
        EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Ayuda")) << i;
        ++i;
    }
    // The topic is recorded even when the file is missing. F1 was the last request, and it asks
    // for the main window's own topic.
    EXPECT_EQ(ventana->UltimoContextoAyuda(), 1039);
    // The missing file must not be handed to the external opener.
    EXPECT_TRUE(abiertos.isEmpty());
}

TEST_F(MainWindow, HelpOpensTheModuleHelpFileWhenItExists)
{
    ASSERT_TRUE(ventana->Carga());
    // The path is read after Carga, which fills sSysPath; here it already ends with a separator.
    EXPECT_EQ(ventana->ArchivoAyuda(), estado.sSysPath + QStringLiteral("0744/KV744"));
    ASSERT_TRUE(QDir().mkpath(estado.sSysPath + QStringLiteral("0744")));
    QFile ayuda(ventana->ArchivoAyuda());
    ASSERT_TRUE(ayuda.open(QIODevice::WriteOnly));
    // An empty file is enough for this test, as the opener is replaced and does not read it.
    ayuda.close();
    ventana->Accion(QStringLiteral("mnuContenido"))->trigger();
    EXPECT_EQ(abiertos, QStringList{ventana->ArchivoAyuda()});
    // The contents entry asks for topic 0, whatever window is in focus.
    EXPECT_EQ(ventana->UltimoContextoAyuda(), 0);
    // F1 asks for the topic of the window in focus.
    ventana->setFocus();
    QTest::keyClick(ventana.get(), Qt::Key_F1);
    EXPECT_EQ(ventana->UltimoContextoAyuda(), 1039);
    ASSERT_EQ(abiertos.size(), 2);
    // Takes away the entry made by F1, leaving one, so that the count checked after the three
    // buttons shows that they opened nothing.
    abiertos.removeLast();
    // Buttons 6, 8 and 9 do nothing.
    for (int i : {6, 8, 9})
        ventana->Toolbar1_ButtonClick(i);
    EXPECT_EQ(abiertos.size(), 1);
    EXPECT_EQ(terminado, 0);
    EXPECT_TRUE(mensajes.shown.isEmpty());
}

// A SysPath written without its trailing separator: F1 finds the help file inside it all the same.
TEST_F(MainWindow, HelpIsFoundUnderASysPathWithoutItsTrailingSeparator)
{
    // Has to be set before Carga, which reads the option into sSysPath unchanged.
    host.setOption(QStringLiteral("SysPath"), host.dir);
    ASSERT_TRUE(ventana->Carga());
    ASSERT_EQ(estado.sSysPath, host.dir);
    // Written out by hand rather than taken from ArchivoAyuda, so that the expected path does not
    // depend on the code under test.
    const QString archivo = host.dir + QStringLiteral("/0744/KV744");
    ASSERT_TRUE(QDir().mkpath(host.dir + QStringLiteral("/0744")));
    QFile ayuda(archivo);
    ASSERT_TRUE(ayuda.open(QIODevice::WriteOnly));
    ayuda.close();
    ventana->setFocus();
    QTest::keyClick(ventana.get(), Qt::Key_F1);
    EXPECT_EQ(abiertos, QStringList{archivo});
    EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(MainWindow, PCuadraPutsTheWindowBack)
{
    ventana->show();
    // Moves and resizes the window away from its place, so that the values below have to come from
    // pCuadra.
    ventana->move(200, 150);
    ventana->resize(300, 200);
    ventana->pCuadra();
    // At 15 twips a pixel this would be 648 by 488, placed at -4, -4.
    EXPECT_EQ(ventana->size(), QSize(ui::twipsToPixels(9720), ui::twipsToPixels(7320)));
    EXPECT_EQ(ventana->pos(), QPoint(ui::twipsToPixels(-60), ui::twipsToPixels(-60)));
}

TEST_F(MainWindow, DatabaseFailureEndsTheLoad)
{
    // The fixture has not opened the database, so removing the file now makes the first opening,
    // inside Carga, fail.
    ASSERT_TRUE(QFile::remove(host.dbPath));
    EXPECT_FALSE(ventana->Carga());
    // The failure is told to the user once, and the false result lets the caller stop.
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Error de Conección"));
}
