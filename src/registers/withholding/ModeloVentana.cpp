#include "registers/withholding/ModeloVentana.h"

void ModeloVentana::setItems(const QString& nombre, const QStringList& items)
{
    Control& k = c(nombre);
    k.items = items;
    k.listIndex = -1;
    k.codigoSinItem.clear();
}

int ModeloVentana::seleccionaEnCombo(const QString& nombre, const QString& valor, int largo)
{
    const int elegido = ModeloControles::BuscaEnCombo(c(nombre).items, valor, largo);
    controles_.setListIndex(nombre, elegido);
    controles_.guardaCodigoSinItem(nombre, valor, elegido);
    return elegido;
}

void ModeloVentana::pideFoco(const QString& nombre)
{
    if (c(nombre).habilitado)
        foco = nombre;
}
