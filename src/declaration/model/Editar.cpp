// Handlers of the box array without widgets: key press, double click, focus gained and lost.

#include "declaration/model/Frm0728Modelo.h"

#include "declaration/model/ControlesVentana.h"

#include "platform/runtime/Strings.h"

namespace {
ctl::Nombre comboDe(int casilla)
{
    return ctl::Elemento(ctl::kCmbTipDoc, casillas::ComboTipoDoc(casilla));
}
} // namespace

edicion::ResultadoTecla Frm0728Modelo::TxtValor_KeyPress(int n, int tecla)
{
    QChar dato;
    if (casillas::ComboTipoDoc(n) != 0) {
        const QString t = textoCombo(comboDe(n));
        if (t.size() >= 71)
            dato = t.at(70);
    }
    const edicion::ResultadoTecla r = edicion::FiltrarTecla(n, tecla, bloqueado(n), dato);
    // A register opened and left without a change leaves the declaration as it was: Salir of the
    // window asks to save only what was changed. What the register wrote into a box marks it
    // through the box's change.
    bool cambio = true;
    if (r.activar && alActivarCasilla)
        cambio = alActivarCasilla(n);
    if (r.modificado && cambio)
        bCambios = true;
    return r;
}

edicion::ResultadoTecla Frm0728Modelo::TxtValor_DblClick(int n)
{
    if (n == 200 || n == 201) {
        if (alActivarCasilla)
            (void)alActivarCasilla(n);
        return {};
    }
    static const QVector<int> comoEnter = {102, 107, 108, 111, 115, 117, 122, 125, 127, 128, 130, 131,
                                           132, 133, 151, 156, 157, 350, 355, 358, 359, 519, 522};
    if (!comoEnter.contains(n) || !existe(n))
        return {};
    return TxtValor_KeyPress(n, rt::key::Enter);
}

bool Frm0728Modelo::TxtValor_GotFocus(int n)
{
    iCambios200 = 0;
    iCambios201 = 0;
    if (!existe(n) || bloqueado(n))
        return false;
    const edicion::FormatoFoco f = edicion::AlEntrar(n, texto(n));
    if (f.maxLength != 0)
        setMaxLength(n, f.maxLength);
    setTexto(n, f.texto);
    return true;
}

void Frm0728Modelo::TxtValor_LostFocus(int n)
{
    if (!existe(n) || bloqueado(n))
        return;
    const bool deshabilitada = !habilitado(n);
    const edicion::FormatoFoco f = edicion::AlSalir(n, texto(n), deshabilitada, estado_.bEnviada);
    if (f.maxLength != 0)
        setMaxLength(n, f.maxLength);
    setTexto(n, f.texto);
    if (deshabilitada)
        return;
    if (n == 107 || n == 108) {
        if (Vale(107) > rt::Decimal(0) || Vale(108) > rt::Decimal(0))
            HabCuarta();
        else
            DesCuarta();
    } else if (n == 102 || n == 133) {
        reglaCondominio(n == 102);
    }
}

// The co-owner question is open while there are first-category rents; it closes (and loses its
// answer) only when no co-owner has been recorded.
void Frm0728Modelo::reglaCondominio(bool soloSiNoEnviada)
{
    const ctl::Nombre frame = ctl::kFraCondominios;
    const ctl::Nombre no = ctl::Elemento(ctl::kOptCondomino, ctl::kNo);
    const ctl::Nombre si = ctl::Elemento(ctl::kOptCondomino, ctl::kSi);
    if (Vale(100) > rt::Decimal(0) || Vale(102) > rt::Decimal(0)) {
        // Leaving box 102 of a sent declaration opens nothing.
        if (soloSiNoEnviada && estado_.bEnviada)
            return;
        setControlHabilitado(frame, true);
        setControlHabilitado(no, true);
        setControlHabilitado(si, true);
        return;
    }
    const Lectura<QString> leida = NumSuministros ? NumSuministros() : Lectura<QString>(QStringLiteral("0"));
    if (!leida.ok())
        return;
    const QString cuenta = rt::Trim(*leida);
    if (cuenta != QLatin1String("0") && !cuenta.isEmpty())
        return;
    setControlHabilitado(frame, false);
    limpiarOpcion(ctl::kOptCondomino);
    setControlHabilitado(no, false);
    setControlHabilitado(si, false);
}

void Frm0728Modelo::optInmueble_Click(int indice)
{
    if (indice == 1)
        HabAlquiler();
    else if (indice == 2)
        DesAlquiler();
}
