/*
 * Holds the rules behind the window model's combos, focus requests and stored amounts. An amount
 * that cannot be read is logged in sinLeer_ by cargaMonto, and MontosLeidos later holds the row
 * back while its field still shows that text. Entries stay until olvidaMontos clears them; typing
 * over a field only stops its entry from matching.
 */
#include "registers/withholding/ModeloVentana.h"

#include "registers/withholding/SentenciasRegistro.h"

#include "shell/ModGen.h"

#include "platform/db/Amounts.h"

void ModeloVentana::setItems(ctl::Nombre nombre, const QStringList& items)
{
    Control& k = c(nombre);
    k.items = items;
    // An index or kept code from the former items would point at the wrong entry of the new list.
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
    // A disabled control leaves any earlier request in foco standing.
    if (c(nombre).habilitado)
        foco = nombre;
}

void ModeloVentana::cargaMonto(ctl::Nombre campo, const QVariant& guardado, const QString& tabla, const QString& columna,
                               const QString& mascara, const QVariant& signo)
{
    const db::Result<std::optional<rt::Decimal>> monto = db::ReadRegisterAmount(tabla, columna, guardado, signo);
    const QString mostrado = MontoLeidoMostrado(monto, guardado, mascara);
    setTexto(campo, mostrado);
    if (monto.ok())
        return;
    MuestraErrorTecnico(monto.error());
    // The shown text is kept because muestraMontoSinLeer compares against it: "1,234" and "1234"
    // count as unchanged.
    sinLeer_.append({campo, mostrado, monto.error()});
}

bool ModeloVentana::MontosLeidos()
{
    for (const MontoSinLeer& m : sinLeer_) {
        if (!muestraMontoSinLeer(m.campo))
            continue;
        MuestraErrorTecnico(m.error);
        pideFoco(m.campo);
        return false;
    }
    return true;
}

bool ModeloVentana::muestraMontoSinLeer(const QString& campo) const
{
    for (const MontoSinLeer& m : sinLeer_)
        // Entering and leaving the box only drops or puts back its thousands separators.
        if (m.campo == campo && QuitaComasCopia(texto(m.campo)) == QuitaComasCopia(m.texto))
            return true;
    return false;
}

bool FallaLectura(ModeloVentana& v, const db::DbError& error, ctl::Nombre campo)
{
    MuestraErrorTecnico(error);
    v.pideFoco(campo);
    return false;
}
