#include "registers/withholding/ModeloVentana.h"

#include "shell/ModGen.h"

void ModeloVentana::setItems(ctl::Nombre nombre, const QStringList& items)
{
    Control& k = c(nombre);
    k.items = items;
    k.listIndex = -1;
    k.codigoSinItem.clear();
}

int ModeloVentana::seleccionaEnCombo(ctl::Nombre nombre, const QString& valor, int largo)
{
    const int elegido = ModeloControles::BuscaEnCombo(c(nombre).items, valor, largo);
    controles_.setListIndex(nombre, elegido);
    controles_.guardaCodigoSinItem(nombre, valor, elegido);
    return elegido;
}

void ModeloVentana::pideFoco(ctl::Nombre nombre)
{
    if (c(nombre).habilitado)
        foco = nombre;
}

bool FallaLectura(ModeloVentana& v, const db::DbError& error, ctl::Nombre campo)
{
    MuestraErrorTecnico(error);
    v.pideFoco(campo);
    return false;
}
