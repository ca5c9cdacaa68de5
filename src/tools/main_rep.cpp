/*
 * Turns the command line into one report run, whose result is the exit status.
 */
#include "tools/LineaComando.h"
#include "tools/ResumenDeclaracion.h"

#include "platform/hostconfig/HostConfig.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    // Constructed first, so Qt's application object outlives the whole run.
    QCoreApplication app(argc, argv);
    hostcfg::AnchorConfiguredPaths();
    return EjecutaReporte(LineaComandoDeclaracion::DeArgumentos(argc, argv));
}
