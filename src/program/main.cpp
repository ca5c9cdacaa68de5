#include "program/VentanasPrograma.h"

#include "shell/AppState.h"
#include "shell/ModGen.h"
#include "shell/ui/MDIFrm.h"
#include "shell/ui/Arranque.h"

#include "platform/host/WindowSystem.h"
#include "platform/host/HostWindowProbe.h"
#include "platform/hostconfig/HostConfig.h"
#include "platform/host/SingleInstanceLock.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/QtMessageService.h"

#include <QApplication>
#include <QFontDatabase>

#include <memory>
#include <thread>

int main(int argc, char** argv)
{
    const auto app = host::startWindowedApplication(argc, argv);
    // Before anything changes folder: the INI and the logon file are found where they were configured.
    hostcfg::AnchorConfiguredPaths();
    // The system's font list is read on a second thread while the host window is looked for and the
    // main window is built; the window needs it to lay itself out (the font database is thread-safe).
    std::jthread fuentes([] { QFontDatabase::families(); });
    ui::QtMessageService mensajes;
    rt::setMessageService(&mensajes);
    ui::installKeyboardConventions();
    ui::installWindowLook();
    RegistraVentanasPrograma();

    const std::unique_ptr<host::HostWindowProbe> sonda = host::makeHostWindowProbe();
    host::SingleInstanceLock bloqueo;
    // The program's state, handed to the main window and through it to every window it opens.
    EstadoAplicacion estado;
    std::unique_ptr<MDIFrm> principal = Main(estado, *sonda, bloqueo);
    if (!principal)
        return 1;
    const int codigo = app->exec();
    principal.reset();
    // The close's checkpoint is told too, while messages can still be shown.
    CierraBaseDatos(estado);
    rt::setMessageService(nullptr);
    return codigo;
}
