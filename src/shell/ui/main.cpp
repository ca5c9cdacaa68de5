#include "shell/EstadoTransicion.h"
#include "shell/ui/MDIFrm.h"
#include "shell/ui/Main.h"

#include "platform/host/HostWindowProbe.h"
#include "platform/host/SingleInstanceLock.h"
#include "platform/ui/QtMessageService.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::QtMessageService mensajes;
    rt::setMessageService(&mensajes);

    const std::unique_ptr<host::HostWindowProbe> sonda = host::makeHostWindowProbe();
    host::SingleInstanceLock bloqueo;
        // The program's state. Until the declaration window takes it like the other windows, it is the
    // one that window reads (EstadoTransicion.h).
    EstadoAplicacion& estado = EstadoTransicion();
    std::unique_ptr<MDIFrm> principal(Main(estado, *sonda, bloqueo));
    if (!principal)
        return 1;
    const int codigo = app.exec();
    principal.reset();
    rt::setMessageService(nullptr);
    return codigo;
}
