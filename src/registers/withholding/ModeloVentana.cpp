#include "registers/withholding/ModeloVentana.h"

#include "platform/runtime/Strings.h"

const ModeloVentana::Control& ModeloVentana::c(const QString& nombre) const
{
    static const Control vacio;
    auto it = controles_.constFind(nombre);
    return it == controles_.constEnd() ? vacio : *it;
}

void ModeloVentana::setItems(const QString& nombre, const QStringList& items)
{
    Control& k = c(nombre);
    k.items = items;
    k.indice = -1;
}

QString ModeloVentana::textoCombo(const QString& nombre) const
{
    const Control& k = c(nombre);
    return k.indice >= 0 && k.indice < k.items.size() ? k.items.at(k.indice) : QString();
}

int ModeloVentana::seleccionaEnCombo(const QString& nombre, const QString& valor, int largo)
{
    Control& k = c(nombre);
    const QString buscado = rt::Trim(valor);
    k.indice = -1;
    for (int i = 0; i < k.items.size(); ++i) {
        if (rt::Trim(rt::Left(k.items.at(i), largo)) == buscado) {
            k.indice = i;
            break;
        }
    }
    return k.indice;
}

void ModeloVentana::pideFoco(const QString& nombre)
{
    if (c(nombre).habilitado)
        foco = nombre;
}
