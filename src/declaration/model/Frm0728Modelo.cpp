/*
 * Holds the values and on-screen state of the boxes and other controls, and tells registered
 * listeners when something changes. Box text takes one path: setTexto calls ponTexto, which
 * updates the overflow and not-a-number marks, stores the text and calls avisarCambio, which runs
 * the listeners and then the trigger handler. That handler can write more boxes, so calls nest.
 * Box states and controls take a shorter path: compare, store, notify, with no triggers. Readers
 * such as Vale and Vacio combine the text with the overflow mark, so both must change through
 * ponTexto.
 */
#include "declaration/model/Frm0728Modelo.h"

#include "declaration/model/ControlesVentana.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"

using casillas::Diseno;

// Gives each existing box its designed state directly, without notices, since no listener can be
// registered yet. cajas_ gets its entries here, and the setters ignore any number missing from it.
Frm0728Modelo::Frm0728Modelo(EstadoAplicacion& estado) : estado_(estado)
{
    for (int n : casillas::Existentes()) {
        Casilla c;
        switch (casillas::DisenoInicial(n)) {
        // Computed boxes are both disabled and locked, while assisted ones only change colour and
        // stay enabled and unlocked.
        case Diseno::Calculada:
            c.habilitado = false;
            c.bloqueado = true;
            c.colorFondo = colores::kBotonSistema;
            break;
        case Diseno::Asistida:
            c.colorFondo = colores::kCian;
            break;
        case Diseno::OcultaAsistida:
            c.colorFondo = colores::kCian;
            c.visible = false;
            break;
        case Diseno::OcultaCalculada:
            c.habilitado = false;
            c.bloqueado = true;
            c.colorFondo = colores::kBotonSistema;
            c.visible = false;
            break;
        case Diseno::Oculta:
            c.visible = false;
            break;
        case Diseno::Digitada:
        case Diseno::Texto:
            break;
        }
        cajas_.emplace(n, c);
    }
    // Box 351 always holds the fixed deduction; the opening writes it.
    controles_.cambia(ctl::kMkeFecNac).texto = QStringLiteral("__/__/____");
    controles_.cambia(ctl::kFrmOrden).visible = false;
    controles_.cambia(ctl::kTxtOrden).visible = false;
}

// ---- boxes ----

bool Frm0728Modelo::existe(int n) const
{
    return cajas_.count(n) != 0;
}

// For an unknown number the shared default box is returned, so the readers below report it as
// enabled, visible, unlocked and empty. Use existe to tell the two cases apart.
const Frm0728Modelo::Casilla& Frm0728Modelo::casilla(int n) const
{
    static const Casilla vacia{};
    auto it = cajas_.find(n);
    return it == cajas_.end() ? vacia : it->second;
}

// Unlike casilla, gives nullptr for an unknown number, so that a write can never land in the
// shared empty box.
Frm0728Modelo::Casilla* Frm0728Modelo::mut(int n)
{
    auto it = cajas_.find(n);
    return it == cajas_.end() ? nullptr : &it->second;
}

QString Frm0728Modelo::texto(int n) const { return casilla(n).texto; }
bool Frm0728Modelo::habilitado(int n) const { return casilla(n).habilitado; }
bool Frm0728Modelo::bloqueado(int n) const { return casilla(n).bloqueado; }
qint64 Frm0728Modelo::colorFondo(int n) const { return casilla(n).colorFondo; }
bool Frm0728Modelo::visible(int n) const { return casilla(n).visible; }
int Frm0728Modelo::maxLength(int n) const { return casilla(n).maxLength; }

// A plain write also ends an overflow mark. Writing "" to an overflowed box whose text is already
// "" still raises a change, because its value goes from the limit to zero.
void Frm0728Modelo::setTexto(int n, const QString& texto)
{
    ponTexto(n, texto, false);
}

void Frm0728Modelo::ponTexto(int n, const QString& texto, bool desbordada)
{
    Casilla* c = mut(n);
    if (!c)
        return;
    // Whatever is written replaces a computation that reached the limit; the text and the mark change
    // together, so the boxes computed from it follow once.
    const bool otraMarca = desbordada != Desbordada(n);
    // The mark is updated before any notice goes out, because Vale and Vacio consult it and may be
    // called from the listeners or triggers.
    if (desbordada)
        desbordadas_.insert(n);
    else
        desbordadas_.erase(n);
    // With the same text, only a changed mark counts as a change; otherwise the write ends here,
    // which also stops triggers that keep writing the same result.
    if (c->texto == texto) {
        if (otraMarca)
            avisarCambio(n, true);
        return;
    }
    // The not-a-number mark describes the old text, so it goes only once the text really differs.
    sinNumero_.erase(n);
    // Another form of the same value (the rewrite on entering or leaving a box) changes nothing
    // the save would write.
    const bool otroValor = otraMarca || casillas::ValorAlmacenado(n, c->texto) != casillas::ValorAlmacenado(n, texto);
    c->texto = texto;
    avisarCambio(n, otroValor);
}

void Frm0728Modelo::avisarCambio(int n, bool otroValor)
{
    // Listeners first (copied: a listener may add or remove listeners), then the triggers.
    const auto oyentes = oyentesCambio_;
    for (const auto& [id, f] : oyentes)
        f(n);
    TxtValor_Change(n, otroValor);
}

// Blank text is not marked, since an empty box is a valid zero. The mark must be set after the
// text is written, as ponTexto removes it on a change.
void Frm0728Modelo::marcaSinNumero(int n)
{
    if (const Casilla* c = mut(n); c && !rt::Trim(c->texto).isEmpty())
        sinNumero_.insert(n);
}

// Works on a copy of the list, as avisarCambio does, so a listener may register another one while
// the loop runs; the new one is first called at the next notice.
void Frm0728Modelo::avisarEstado(int n)
{
    const auto oyentes = oyentesEstado_;
    for (const auto& [id, f] : oyentes)
        f(n);
}

void Frm0728Modelo::avisarControl(ctl::Nombre nombre)
{
    const auto oyentes = oyentesControl_;
    for (const auto& [id, f] : oyentes)
        f(nombre);
}

// Shared body of the box state setters: an unknown box or an equal value returns early, so
// avisarEstado runs only for a real difference. These changes do not reach the trigger handler.
#define KV_SET_CASILLA(campo, valor) \
    Casilla* c = mut(n);             \
    if (!c || c->campo == (valor))   \
        return;                      \
    c->campo = (valor);              \
    avisarEstado(n);

void Frm0728Modelo::setHabilitado(int n, bool v)
{
    KV_SET_CASILLA(habilitado, v)
}
void Frm0728Modelo::setBloqueado(int n, bool v) { KV_SET_CASILLA(bloqueado, v) }
void Frm0728Modelo::setColorFondo(int n, qint64 v) { KV_SET_CASILLA(colorFondo, v) }
void Frm0728Modelo::setVisible(int n, bool v) { KV_SET_CASILLA(visible, v) }
void Frm0728Modelo::setMaxLength(int n, int v) { KV_SET_CASILLA(maxLength, v) }
void Frm0728Modelo::setTop(int n, int v){KV_SET_CASILLA(top, v)}

#undef KV_SET_CASILLA

// Reads a box for the computations. The overflow test comes first because such a box shows no
// amount and would otherwise read as zero.
rt::Decimal Frm0728Modelo::Vale(int z) const
{
    if (Desbordada(z))
        return rt::Decimal::limit();
    const QString t = casilla(z).texto;
    if (rt::Trim(t).isEmpty())
        return rt::Decimal(0);
    // A text that is no amount ("1,5" while it is refused) counts as none.
    rt::Decimal v = rt::AmountOf(t).round(0);
    return casillas::EsAbsoluta(z) ? v.abs() : v;
}

// An overflowed box shows no text but still counts as filled, so rules that test for emptiness
// don't treat it as unused.
bool Frm0728Modelo::Vacio(int orden) const
{
    return rt::Trim(casilla(orden).texto).isEmpty() && !Desbordada(orden);
}

// Rewrites the text for display through setTexto, so listeners see the new form. For example,
// 1234567 becomes "1,234,567" and -1234 becomes "(1,234)": the sign is dropped by abs and shown as
// parentheses.
void Frm0728Modelo::Forma(int iValor)
{
    const QString t = texto(iValor);
    if (!rt::IsNumeric(t))
        return; // none, or a text that is no number: kept as it is
    if (iValor == 876 || iValor == 877 || iValor == 878 || iValor == 880)
        return;
    rt::Decimal v; // a text that is no number counts as zero
    (void)rt::ParseNumber(t, &v);
    if (v.atLimit())
        return; // beyond the range: kept as it reads, sign and all
    // Box 173 keeps decimals, which the whole-number patterns below would lose.
    if (iValor == 173) {
        setTexto(iValor, rt::Format(v, QStringLiteral("##0.#000")));
        return;
    }
    if (v.isNegative())
        setTexto(iValor, rt::Format(v.abs(), QStringLiteral("(###,###,###,##0)")));
    else
        setTexto(iValor, rt::Format(v, QStringLiteral("###,###,###,##0")));
}

const std::array<int, casillas::kNumListaCasillas>& Frm0728Modelo::aListaCasillas() const
{
    return casillas::ListaCasillas();
}

// ---- other controls ----

Frm0728Modelo::Control Frm0728Modelo::control(ctl::Nombre nombre) const
{
    return controles_.control(nombre);
}

Frm0728Modelo::Control& Frm0728Modelo::ctl(ctl::Nombre nombre)
{
    return controles_.cambia(nombre);
}

// Shared body of the control setters. Unlike the box version it has no test for an unknown name;
// it only skips the write and the notice when the value is equal.
#define KV_SET_CONTROL(campo, valor) \
    Control& c = ctl(nombre);        \
    if (c.campo == (valor))          \
        return;                      \
    c.campo = (valor);               \
    avisarControl(nombre);

void Frm0728Modelo::setControlHabilitado(ctl::Nombre nombre, bool v)
{
    KV_SET_CONTROL(habilitado, v)
}
void Frm0728Modelo::setControlVisible(ctl::Nombre nombre, bool v) { KV_SET_CONTROL(visible, v) }
void Frm0728Modelo::setControlColor(ctl::Nombre nombre, qint64 v) { KV_SET_CONTROL(colorFondo, v) }
void Frm0728Modelo::setControlTexto(ctl::Nombre nombre, const QString& v) { KV_SET_CONTROL(texto, v) }
void Frm0728Modelo::setControlTop(ctl::Nombre nombre, int v) { KV_SET_CONTROL(top, v) }
void Frm0728Modelo::setControlLeft(ctl::Nombre nombre, int v) { KV_SET_CONTROL(left, v) }
void Frm0728Modelo::setControlValor(ctl::Nombre nombre, int v) { KV_SET_CONTROL(valor, v) }
void Frm0728Modelo::setItemsCombo(ctl::Nombre nombre, const QStringList& v) { KV_SET_CONTROL(items, v) }
void Frm0728Modelo::setControlMaxLength(ctl::Nombre nombre, int v) { KV_SET_CONTROL(maxLength, v) }

#undef KV_SET_CONTROL

void Frm0728Modelo::setListIndex(ctl::Nombre nombre, int indice)
{
    if (controles_.setListIndex(nombre, indice))
        avisarControl(nombre);
}

QString Frm0728Modelo::textoCombo(ctl::Nombre nombre) const
{
    return controles_.textoCombo(nombre);
}

// The code is kept after the index is set, because choosing an item or clearing the selection ends
// a kept code. Reversing the two calls would lose a stored code that is missing from the list.
int Frm0728Modelo::seleccionaEnCombo(ctl::Nombre nombre, const QString& valor, int largo)
{
    const int elegido = ModeloControles::BuscaEnCombo(control(nombre).items, valor, largo);
    setListIndex(nombre, elegido);
    controles_.guardaCodigoSinItem(nombre, valor, elegido);
    return elegido;
}

QString Frm0728Modelo::codigoCombo(ctl::Nombre nombre, int largo) const
{
    return controles_.codigoCombo(nombre, largo);
}

// Looks at indices 0 to 9 and returns the lowest one that is on, so a group must not use a higher
// index.
int Frm0728Modelo::opcion(ctl::Nombre grupo) const
{
    for (int i = 0; i <= 9; ++i) {
        if (controles_.control(grupo.en(i)).valor != 0)
            return i;
    }
    return -1;
}

// Buttons are updated in ascending order, each with its own notice. Selecting 0 while 1 is on
// announces 0 before 1 is cleared; opcion already answers 0 at that point. The click is raised
// even if the option was already selected.
void Frm0728Modelo::setOpcion(ctl::Nombre grupo, int indice)
{
    for (int i = 0; i <= 9; ++i) {
        const ctl::Nombre nombre = grupo.en(i);
        const int v = (i == indice) ? 1 : 0;
        // Indices the group does not have are skipped, unless it is the chosen one, so clearing
        // the others leaves unknown names alone.
        if (i != indice && !controles_.contiene(nombre))
            continue;
        Control& c = ctl(nombre);
        if (c.valor != v) {
            c.valor = v;
            avisarControl(nombre);
        }
    }
    // The model's own handler runs before the listeners, so they find the rental group already
    // switched.
    if (grupo == ctl::kOptInmueble)
        optInmueble_Click(indice);
    const auto oyentes = oyentesOpcion_;
    for (const auto& [id, f] : oyentes)
        f(grupo, indice);
}

// Leaves the group unanswered, so opcion returns -1. Each cleared button raises a control notice
// but no click, so neither optInmueble_Click nor the option listeners run.
void Frm0728Modelo::limpiarOpcion(ctl::Nombre grupo)
{
    for (int i = 0; i <= 9; ++i) {
        const ctl::Nombre nombre = grupo.en(i);
        if (controles_.control(nombre).valor != 0) {
            ctl(nombre).valor = 0;
            avisarControl(nombre);
        }
    }
}

int Frm0728Modelo::chkConcepto(int i) const
{
    return control(ctl::Elemento(ctl::kChkConcepto, i)).valor;
}

// Only stores the tick and notifies; the boxes that depend on it are switched separately by
// ventana::CambiaConcepto.
void Frm0728Modelo::setChkConcepto(int i, int valor)
{
    const ctl::Nombre nombre = ctl::Elemento(ctl::kChkConcepto, i);
    Control& c = ctl(nombre);
    if (c.valor == valor)
        return;
    c.valor = valor;
    avisarControl(nombre);
}

// The amount is announced under the payment control's name. Fields written directly through
// formaDePago() raise no notice.
void Frm0728Modelo::setImporte(const QString& importe)
{
    if (pago_.importe == importe)
        return;
    pago_.importe = importe;
    avisarControl(ctl::kFormaDePago);
}

// ---- hooks ----

namespace {
// All four lists draw from one counter, so an id is unique across them. The maps are ordered by
// id, so listeners run in the order they were registered.
template <class F>
int Registra(std::map<int, F>& oyentes, int& siguienteId, F f)
{
    const int id = siguienteId++;
    oyentes.emplace(id, std::move(f));
    return id;
}
} // namespace

int Frm0728Modelo::alCambiarCasilla(Oyente f)
{
    return Registra(oyentesCambio_, siguienteId_, std::move(f));
}

int Frm0728Modelo::alCambiarEstado(Oyente f)
{
    return Registra(oyentesEstado_, siguienteId_, std::move(f));
}

int Frm0728Modelo::alCambiarControl(OyenteControl f)
{
    return Registra(oyentesControl_, siguienteId_, std::move(f));
}

int Frm0728Modelo::alPulsarOpcion(OyenteOpcion f)
{
    return Registra(oyentesOpcion_, siguienteId_, std::move(f));
}
