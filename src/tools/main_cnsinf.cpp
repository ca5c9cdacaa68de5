#include "tools/Entorno.h"
#include "tools/LineaComando.h"
#include "tools/Verificador.h"

#include "platform/hostconfig/HostConfig.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    hostcfg::AnchorConfiguredPaths();
    // The database is closed when the run returns: a checkpoint of it that the log's record stopped is told.
    return herramientas::SalidaTrasCerrarBase(EjecutaVerificador(LineaComandoDeclaracion::DeArgumentos(argc, argv)), 2);
}
