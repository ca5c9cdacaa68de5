#include "tools/LineaComando.h"
#include "tools/Verificador.h"

#include "platform/hostconfig/HostConfig.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    hostcfg::AnchorConfiguredPaths();
    return EjecutaVerificador(LineaComandoDeclaracion::DeArgumentos(argc, argv));
}
