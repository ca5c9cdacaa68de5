#include "installer/Instalador.h"
#include "platform/db/Database.h"
#include "platform/hostconfig/HostConfig.h"
#include "platform/runtime/MessageService.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    hostcfg::AnchorConfiguredPaths();
    rt::StderrMessageService mensajes;
    rt::setMessageService(&mensajes);
    Instalador instalador;
    const int salida = instalador.InicioInstalador();
    // Its database is closed: a checkpoint that the log's record stopped is told, and the installation is not done.
    if (const db::DbError detenido = db::TakeStoppedCheckpoint(); !detenido.ok()) {
        rt::MsgBox(QStringLiteral("Error Número : %1\n%2").arg(detenido.number).arg(detenido.description), rt::MsgButtons::Ok,
                   rt::MsgIcon::Critical, QStringLiteral("Mensaje"));
        return salida == Instalador::Correcto ? Instalador::Terminado : salida;
    }
    return salida;
}
