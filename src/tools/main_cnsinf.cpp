#include "tools/LineaComando.h"
#include "tools/Verificador.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return EjecutaVerificador(LineaComandoDeclaracion::DeArgumentos(argc, argv));
}
