#include "tools/LineaComando.h"
#include "tools/ResumenDeclaracion.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return EjecutaReporte(LineaComandoDeclaracion::DeArgumentos(argc, argv));
}
