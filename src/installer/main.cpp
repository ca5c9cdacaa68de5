#include "installer/Instalador.h"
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
    return instalador.InicioInstalador();
}
