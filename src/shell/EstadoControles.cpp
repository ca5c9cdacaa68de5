/*
 * Keeps control states in a map keyed by the name's text and resolves what a combo holds.
 * Selecting by value takes three steps in order: BuscaEnCombo finds the index, setListIndex
 * applies it, and guardaCodigoSinItem keeps the value when nothing matched. codigoCombo then reads
 * either result.
 */
#include "shell/EstadoControles.h"

#include "platform/runtime/Strings.h"

const EstadoControl& ModeloControles::control(ctl::Nombre nombre) const
{
    static const EstadoControl vacio;
    auto it = controles_.constFind(nombre.texto());
    return it == controles_.constEnd() ? vacio : *it;
}

bool ModeloControles::setListIndex(ctl::Nombre nombre, int indice)
{
    EstadoControl& c = cambia(nombre);
    if (indice < -1 || indice >= c.items.size())
        indice = -1;
    // Runs before the early return, so the kept code goes even when the selection stays the same;
    // guardaCodigoSinItem must therefore come after setListIndex.
    c.codigoSinItem.clear();
    if (c.listIndex == indice)
        return false;
    c.listIndex = indice;
    return true;
}

QString ModeloControles::textoCombo(ctl::Nombre nombre) const
{
    const EstadoControl& c = control(nombre);
    return c.listIndex >= 0 && c.listIndex < c.items.size() ? c.items.at(c.listIndex) : QString();
}

int ModeloControles::BuscaEnCombo(const QStringList& items, const QString& valor, int largo)
{
    const QString buscado = rt::Trim(valor);
    // With largo 2, the value " 01" matches an item "01 Cheque".
    for (int i = 0; i < items.size(); ++i)
        if (rt::Trim(rt::Left(items.at(i), largo)) == buscado)
            return i;
    return -1;
}

void ModeloControles::guardaCodigoSinItem(ctl::Nombre nombre, const QString& valor, int elegido)
{
    if (elegido < 0)
        cambia(nombre).codigoSinItem = rt::Trim(valor);
}

QString ModeloControles::codigoCombo(ctl::Nombre nombre, int largo) const
{
    const EstadoControl& c = control(nombre);
    if (c.listIndex >= 0 && c.listIndex < c.items.size())
        return rt::Left(c.items.at(c.listIndex), largo);
    return c.codigoSinItem;
}
