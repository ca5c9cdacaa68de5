/*
 * Keeps one table of openers by window name and maps each assisted box to the window that serves
 * it. Frm0728::ActivaCasilla asks DestinoDeCasilla for the name, builds this folder's own dialogs
 * itself and sends other names to AbreVentanaDeclaracion, which runs the opener found. An opener
 * must be registered before its window is requested.
 */
#include "declaration/ui/VentanasDeclaracion.h"

#include "shell/ui/Ventanas.h"

#include <QHash>

namespace {
// A local static is built on first use, so a registration made during static initialisation still
// finds a constructed table.
QHash<QString, AbridorVentana>& registro()
{
    static QHash<QString, AbridorVentana> r;
    return r;
}
} // namespace

bool RegistraVentanaDeclaracion(const QString& nombre, const AbridorVentana& abrir)
{
    registro().insert(nombre, abrir);
    return true;
}

void QuitaVentanaDeclaracion(const QString& nombre)
{
    registro().remove(nombre);
}

bool VentanaDeclaracionRegistrada(const QString& nombre)
{
    return registro().contains(nombre);
}

QStringList VentanasDeclaracionRegistradas()
{
    // QHash keys come in no fixed order; sorting makes the result repeatable.
    QStringList nombres = registro().keys();
    nombres.sort();
    return nombres;
}

bool AbreVentanaDeclaracion(const QString& nombre, const PedidoVentana& pedido)
{
    auto it = registro().constFind(nombre);
    // An empty std::function counts as not registered, since calling it would throw.
    if (it == registro().constEnd() || !*it) {
        AvisaVentanaNoDisponible();
        return false;
    }
    const AbridorVentana abrir = *it; // the opener may change the registry
    abrir(pedido);
    return true;
}

DestinoCasilla DestinoDeCasilla(int casilla)
{
    const QString caja = QString::number(casilla);
    switch (casilla) {
    case 102:
        return {QString::fromLatin1(ventanas::kFicta), {}};
    case 107:
    case 108:
    case 111:
    case 130:
    case 131:
    case 350:
    case 355:
    case 359:
    case 519:
    case 522:
        return {QString::fromLatin1(ventanas::kRet), caja};
    case 117:
        return {QString::fromLatin1(ventanas::kAmazonia), {}};
    case 122:
        return {QString::fromLatin1(ventanas::kFext), {}};
    case 125:
    case 156:
        return {QString::fromLatin1(ventanas::kEjercicioAnt), caja};
    case 127:
        return {QString::fromLatin1(ventanas::kPagCta), {}};
    case 128:
    case 133:
    case 358:
        return {QString::fromLatin1(ventanas::kPagos), caja};
    case 132:
    case 157:
        return {QString::fromLatin1(ventanas::kNorma), caja};
    case 200:
        return {QString::fromLatin1(ventanas::kExoneradas), {}};
    case 201:
        return {QString::fromLatin1(ventanas::kInafectas), {}};
    default:
        return {};
    }
}
