/*
 * Describes the lists of direct tax payments by box and drives the windows that add or edit one
 * payment, without touching widgets. EntradaPagoBase holds what both entries share: the key
 * (period, form, order number), the payment date, validation and the building of the row to store.
 * EntradaPago and EntradaPagoCuenta supply the forms offered, the arithmetic between amounts and
 * the columns written. Form_Load fills the form combo before the row is loaded, because an edit
 * finds its form by walking that combo. Amounts live as text in numbered boxes, and the same index
 * ties a box to its caption and column.
 */
#include "registers/payments/Pagos.h"
#include "registers/payments/NombresPagos.h"

#include "registers/withholding/CampoMonto.h"
#include "registers/withholding/SentenciasRegistro.h"

#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"
#include "shell/Ayudas.h"

#include "platform/db/DbError.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"

using rt::Trim;

namespace {

// Decodes a narrow literal as UTF-8, which keeps accented captions such as "Número" intact.
QString textoCaja(const char* utf8) { return QString::fromUtf8(utf8); }

// The rows of a payment list: the stored key first (the delete and the edit bind it as stored), the
// period as "mmyyyy" for the grid.
QString seleccionPago(const QString& montos)
{
    // A stored per_tri of "202403" comes back as periodo "032024": characters 5-6, then 1-4.
    // capturaClave cuts that text again by position, so the two have to change together.
    return QStringLiteral("casilla, per_tri, num_for, num_ord, fec_pago, mid(per_tri,5,2) || mid(per_tri,1,4) AS periodo, ")
           + montos;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Lists

DescripcionLista DescripcionPagos(const QString& sCasilla)
{
    DescripcionLista d;
    // Boxes 133 and 358 are matched by name, and whatever else arrives is shown as fifth category,
    // box 128 among them.
    const char* cat = sCasilla == QLatin1String("133") ? "1era" : sCasilla == QLatin1String("358") ? "2da"
                                                                                                   : "5ta";
    d.titulo = QStringLiteral("Casilla %1 - Pagos Directos de Impto a la Rta de %2 Categoría").arg(sCasilla, QLatin1String(cat));
    d.tabla = QString::fromLatin1(kTablaPagos);
    d.seleccion = seleccionPago(QStringLiteral("mto_trib, mto_int, mto_tot_pag, mto_gravado"));
    // Here mto_trib is the payment without interest, so the list's total leaves interest out.
    d.campoSuma = QStringLiteral("mto_trib");
    d.claveBorrado = {QStringLiteral("per_tri"), QStringLiteral("num_for"), QStringLiteral("num_ord")};
    // Only box 133 also carries taxable income, so only it gets its own delete question, a second
    // sum and a second box to write.
    if (sCasilla == QLatin1String("133")) {
        d.preguntaBorrado = textoCaja("¿Esta seguro de Eliminar?. La suma total del monto gravado será diferente a la casilla 100. "
                                      "Esta información no podrá ser recuperada");
        d.trasCuenta = [](ListaRegistro& l) -> db::DbError {
            const Lectura<SumaMontos> suma = SumaMontosDonde(l.contexto(), QString::fromLatin1(kTablaPagos), QStringLiteral("mto_gravado"),
                                                             {{QStringLiteral("casilla"), QStringLiteral("133")}});
            // Box 100 is written from this label: a failed read leaves it, and the label, as they were.
            if (!suma.ok())
                return suma.error();
            // A negative sum is shown as 0, and a list without rows leaves the label empty instead
            // of showing 0.
            const rt::Decimal g = suma->suma;
            l.setTexto(ctl::pag::kLblTotal_trib,
                       l.cantidadFilas() == 0 ? QString()
                                              : rt::Format(g.isNegative() ? rt::Decimal() : g, QStringLiteral("###,###,###,##0")));
            return db::DbError{};
        };
        // Box 133 is a credit: its total in parentheses, the taxable income into box 100.
        d.escribeTotal = [](ListaRegistro& l, const QString& etiqueta) {
            // The totals arrive as formatted text and are turned back into numbers before they are
            // formatted for the declaration: a total of 1,250 is written to box 133 as (1,250).
            const ContextoRegistro& ctx = l.contexto();
            if (!etiqueta.isEmpty()) {
                ctx.escribeCasilla(133, rt::Format(ValorMontoTecleado(etiqueta), QStringLiteral("(###,###,###,##0)")));
                // Box 100 comes from the label that trasCuenta fills, so that step must have run
                // on the current rows first.
                ctx.escribeCasilla(100, rt::Format(ValorMontoTecleado(l.texto(ctl::pag::kLblTotal_trib)),
                                                   QStringLiteral("###,###,###,##0")));
            } else {
                // Without a total both boxes are blanked together, so box 100 does not keep an
                // income whose payments are gone.
                ctx.escribeCasilla(133, QString());
                ctx.escribeCasilla(100, QString());
            }
        };
    }
    return d;
}

DescripcionLista DescripcionPagCta()
{
    DescripcionLista d;
    d.titulo = textoCaja("Casilla 127 - Detalle de Pagos Directos de Impto a la Rta de 4ta Categoría.");
    d.tabla = QString::fromLatin1(kTablaPagCta);
    d.seleccion = seleccionPago(QStringLiteral("mto_sal, mto_com, mto_otr, mto_sin_int, mto_trib, mto_int, mto_tot_pag"));
    // In this table mto_trib is the subtotal of credits plus payment, before interest, so the
    // applied credits count in the total of box 127.
    d.campoSuma = QStringLiteral("mto_trib");
    d.claveBorrado = {QStringLiteral("per_tri"), QStringLiteral("num_for"), QStringLiteral("num_ord")};
    return d;
}

// ---------------------------------------------------------------------------------------------
// The shared entry

EntradaPagoBase::EntradaPagoBase(ListaRegistro& lista, bool nuevo, int montos)
    : EntradaRegistro(lista.contexto(), nuevo), Casilla(lista.sCasilla()), lista_(lista), montos_(montos)
{
    setTexto(ctl::pag::kCmdITF_0, QStringLiteral("&Aceptar"));
    setTexto(ctl::pag::kCmdITF_1, QStringLiteral("&Salir"));
    setTexto(ctl::pag::kMkePeriodo, PeriodoVacio(contexto().sEjercicio));
    setTexto(ctl::pag::kMskFecPag, kFechaVacia);
    // Ten characters is the length of 2147483647, the largest order number that validaClave
    // accepts.
    setMaxLength(ctl::pag::kTxtOrden, 10);
    for (int i = 0; i < montos_; ++i)
        c(monto(i));
    // Only an edit copies the current grid row. Its fields later give both the values shown and
    // the key under which the row is saved.
    if (!nuevo)
        fila_ = FilaActual(lista);
}

// The calls made here reach the overrides of the derived entry, which calls from the base
// constructor would not. The order matters: box, combo items, captions, and the row last.
void EntradaPagoBase::Form_Load()
{
    Casilla = lista_.sCasilla();
    // A default that both entries replace in preparaCasilla, so it has to be set before that call.
    ayuda = ayudas::kDetalleRegistro;
    Carga_Combo_Formulario(Casilla);
    preparaCasilla();
    cargaEntrada();
}

void EntradaPagoBase::Carga_Combo_Formulario(const QString& sCasillaF)
{
    setItems(ctl::pag::kCboFormulario, formularios(sCasillaF));
}

QString EntradaPagoBase::formulario() const
{
    return Trim(textoCombo(ctl::pag::kCboFormulario));
}

// Clears the focus left by an earlier refusal, then checks the key only for a new payment, since
// an edit has its key boxes disabled and saves under the stored key. The date is checked in both
// cases.
bool EntradaPagoBase::validaClaveYFecha()
{
    foco.clear();
    if (nuevo() && !validaClave())
        return false;
    return validaFecha();
}

// Stops at the first failure and sends the focus to the box at fault, so one message appears for
// each attempt.
bool EntradaPagoBase::validaClave()
{
    const QString anio = QLatin1String(kEjercicio);
    if (!util().PeriodoEnRango(texto(ctl::pag::kMkePeriodo), QStringLiteral("01/") + anio, QStringLiteral("31/12/") + anio))
        return Rechaza(*this, mensajePeriodo(), ctl::pag::kMkePeriodo);
    if (c(ctl::pag::kCboFormulario).listIndex < 0)
        return Rechaza(*this, QStringLiteral("Debe seleccionar el número de formulario"), ctl::pag::kCboFormulario);
    const QString orden = Trim(texto(ctl::pag::kTxtOrden));
    if (orden.isEmpty())
        return Rechaza(*this, textoCaja("Debe registrar el número de orden del formulario"), ctl::pag::kTxtOrden);
    // Catches text made only of zeros, such as "000", which is not empty.
    if (rt::Val(orden).isZero())
        return Rechaza(*this, textoCaja("El número de orden no puede ser cero"), ctl::pag::kTxtOrden);
    // Only ten digits can pass the 32-bit limit, as nine reach at most 999999999: 2147483648 is
    // refused and 2147483647 accepted.
    if (orden.size() == 10 && rt::Val(orden) > rt::Decimal(2147483647LL))
        return Rechaza(*this, textoCaja("El número de orden no puede superior a ") + QStringLiteral("2147483647"), ctl::pag::kTxtOrden);
    return true;
}

bool EntradaPagoBase::validaFecha()
{
    const QString fecha = texto(ctl::pag::kMskFecPag);
    if (util().FechaEnRango(fecha, QStringLiteral("01/01/1900"), rt::Format(contexto().hoy, QStringLiteral("dd/mm/yyyy"))))
        return true;
    // The range test fails for a bad, a too early or a future date alike, so a second test picks
    // the message: a date that is not in the future is called invalid, the rest later than the
    // system date.
    util().MuestraMensaje(FechaNoFutura(fecha, contexto().hoy) ? textoCaja("La fecha de pago no es válida")
                                                               : QStringLiteral("La fecha es mayor a la fecha del sistema"),
                          titulo, 1);
    pideFoco(ctl::pag::kMskFecPag);
    return false;
}

// Shows the key of the stored row and locks it. Callers run this before loading the amounts,
// because the form choices made here can zero or empty amount boxes.
void EntradaPagoBase::capturaClave(qint64 color)
{
    // With periodo "032024" the pieces are "03" and "2024", shown as "03/2024".
    setTexto(ctl::pag::kMkePeriodo, rt::Mid(fila_.value(QStringLiteral("periodo")).toString(), 1, 2) + QLatin1Char('/')
                                        + rt::Mid(fila_.value(QStringLiteral("periodo")).toString(), 3, 4));
    // Each selection runs the form's choice, as a click does.
    const QString forma = Trim(fila_.value(QStringLiteral("num_for")).toString());
    Control& k = c(ctl::pag::kCboFormulario);
    // Walks the items from the start, selecting each one, until its four-character code equals the
    // stored form. Without a match the walk ends on the last item, and the call after the loop
    // deals with the code on its own.
    for (int i = 0; i < k.items.size(); ++i) {
        k.listIndex = i;
        CboFormulario_Click();
        if (Trim(rt::Left(k.items.at(i), 4)) == forma)
            break;
    }
    MuestraCodigoEnCombo(*this, ctl::pag::kCboFormulario, forma, 4);
    setTexto(ctl::pag::kTxtOrden, fila_.value(QStringLiteral("num_ord")).toString());
    setTexto(ctl::pag::kMskFecPag, FechaMostrada(fila_.value(QStringLiteral("fec_pago"))));
    // The date stays out of this list: it is data, not part of the key, and can still be edited.
    for (ctl::Nombre n : {ctl::pag::kMkePeriodo, ctl::pag::kCboFormulario, ctl::pag::kTxtOrden})
        deshabilita(n, color);
}

void EntradaPagoBase::Limpia_variables()
{
    setTexto(ctl::pag::kMkePeriodo, PeriodoVacio(contexto().sEjercicio));
    c(ctl::pag::kCboFormulario).listIndex = -1;
    setTexto(ctl::pag::kTxtOrden, QString());
    setTexto(ctl::pag::kMskFecPag, kFechaVacia);
    // Covers the computed boxes too, so no total of the previous payment remains on show.
    for (int i = 0; i < montos_; ++i)
        setTexto(monto(i), QString());
    pideFoco(ctl::pag::kMkePeriodo);
}

// Builds one row description for both insert and update; the derived entry adds its amounts
// through montosDatos. The screen supplies the key only for a new payment.
bool EntradaPagoBase::grabaEntrada()
{
    FilaRegistro fila;
    fila.tabla = tabla();
    if (nuevo()) {
        const QString periodo = texto(ctl::pag::kMkePeriodo);
        // "03/2024" is stored as "202403": the last four characters, then the first two.
        fila.clave = {{QStringLiteral("per_tri"), rt::Right(periodo, 4) + rt::Left(periodo, 2)},
                      {QStringLiteral("num_for"), formulario()},
                      // The order number as its value, as leaving the box writes it ("0011" is 11).
                      {QStringLiteral("num_ord"), rt::IsNumeric(Trim(texto(ctl::pag::kTxtOrden))) ? rt::Val(Trim(texto(ctl::pag::kTxtOrden))).toString()
                                                                                                  : Trim(texto(ctl::pag::kTxtOrden))}};
        // The box is part of the duplicate test where the table holds several boxes.
        const QPair<QString, QVariant> caja{QStringLiteral("casilla"), Casilla};
        // With the box in the key, the same period, form and order number may exist under another
        // box. Otherwise those three alone decide a duplicate and the box is just written with the
        // new row.
        if (duplicadoPorCasilla())
            fila.clave.prepend(caja);
        else
            fila.soloNueva << caja;
    } else {
        // The row keeps the key it has, whatever the combo can show.
        fila.clave = {{QStringLiteral("casilla"), fila_.value(QStringLiteral("casilla"))},
                      {QStringLiteral("per_tri"), fila_.value(QStringLiteral("per_tri"))},
                      {QStringLiteral("num_for"), fila_.value(QStringLiteral("num_for"))},
                      {QStringLiteral("num_ord"), fila_.value(QStringLiteral("num_ord"))}};
    }
    QDate fecha;
    (void)rt::ParseDate(texto(ctl::pag::kMskFecPag), &fecha); // checked by the validation; otherwise Null
    fila.datos = Condiciones{{QStringLiteral("fec_pago"), fecha}} + montosDatos();
    fila.datos << qMakePair(QStringLiteral("ind_importa"), QVariant(QStringLiteral("0")));
    // The duplicate text and the period box are handed over for the case where the key already
    // exists.
    return grabaFila(fila, textos::kDuplicado, ctl::pag::kMkePeriodo);
}

int EntradaPagoBase::txtOrden_KeyPress(int tecla, bool* siguiente)
{
    *siguiente = tecla == 13;
    // Enter is swallowed and reported through siguiente, so the caller moves on; other keys pass
    // the digit filter.
    if (tecla == 13)
        return 0;
    return util().FiltraTeclaNumero(util().TeclaMayuscula(tecla), false);
}

// Rewrites the number as its value, so "0011" becomes "11". Empty or non-numeric text becomes "0",
// which validaClave then refuses as zero.
void EntradaPagoBase::txtOrden_LostFocus()
{
    const QString t = Trim(texto(ctl::pag::kTxtOrden));
    setTexto(ctl::pag::kTxtOrden, rt::IsNumeric(t) ? rt::Val(t).toString() : QStringLiteral("0"));
}

int EntradaPagoBase::MskFecPag_KeyPress(int tecla, bool* siguiente)
{
    // Marks the entry as modified on any key, Enter included, before the key is looked at.
    bModificado = true;
    *siguiente = tecla == 13;
    return tecla == 13 ? 0 : tecla;
}

void EntradaPagoBase::TxtMonto_GotFocus(int i)
{
    // While typing, 13 characters are enough for 1234567890.12; the separators of 1,234,567,890.12
    // need the 16 that TxtMonto_LostFocus restores.
    setMaxLength(monto(i), 13);
    if (!Trim(texto(monto(i))).isEmpty())
        setTexto(monto(i), campo_monto::AlEntrar(texto(monto(i))));
}

void EntradaPagoBase::TxtMonto_LostFocus(int i)
{
    // A refused amount keeps its text and the typing limit, and the focus goes back to the box so
    // that it can be corrected.
    if (!campo_monto::RevisaAlSalir(texto(monto(i)))) {
        pideFoco(monto(i));
        return;
    }
    // The limit is widened before the formatted text goes in, as that text can be longer than the
    // typed one.
    setMaxLength(monto(i), 16);
    setTexto(monto(i), campo_monto::AlSalir(texto(monto(i))));
}

int EntradaPagoBase::TxtMonto_KeyPress(int i, int tecla, bool* siguiente)
{
    const int r = campo_monto::Tecla(texto(monto(i)), QString(), tecla, false, siguiente);
    return tecla == 13 ? 0 : r;
}

bool EntradaPagoBase::Vacio(int i) const
{
    // Tests for blank text only: "0.00" is not empty here, a difference that the calculations
    // between payment and income depend on.
    return Trim(texto(monto(i))).isEmpty();
}

rt::Decimal EntradaPagoBase::Vale(int i) const
{
    return montos::Vale(texto(monto(i)));
}

// ---------------------------------------------------------------------------------------------
// frmPagosDet

EntradaPago::EntradaPago(ListaRegistro& lista, bool nuevo) : EntradaPagoBase(lista, nuevo, 4)
{
    // The four amounts are 0 payment, 1 interest, 2 total and 3 taxable income. Captions 0, 1 and
    // 3 are also pieces of the validation messages, as in "Debe registrar el Pago sin intereses".
    setTexto(ctl::pag::kLabel1_0, QStringLiteral("Pago sin intereses"));
    setTexto(ctl::pag::kLabel1_1, QStringLiteral("Intereses"));
    setTexto(ctl::pag::kLabel1_2, QStringLiteral("Pago Total:"));
    setTexto(ctl::pag::kLabel1_3, QStringLiteral("Ingresos gravados declarados"));
    setTexto(ctl::pag::kLabel1_4, textoCaja("Número de formulario"));
    setTexto(ctl::pag::kLabel1_5, textoCaja("Número de Orden o Número de Operación"));
    setTexto(ctl::pag::kLabel1_6, QStringLiteral("Fecha de pago"));
    setTexto(ctl::pag::kLabel2, QStringLiteral("Periodo tributario :"));
    setTexto(ctl::pag::kFrame2, textoCaja("Datos de Identificación del pago a cuenta efectuado"));
    setTexto(ctl::pag::kFrame3, textoCaja("Información de pagos"));
    // The total is computed from boxes 0 and 1, so it takes no typing.
    setHabilitado(monto(2), false);
}

QStringList EntradaPago::formularios(const QString& sCasillaF) const
{
    // Only this list offers 5751, a form on which the income is typed and the payment computed. An
    // unlisted box gets no forms, so a new payment for it can't pass validaClave.
    if (sCasillaF == QLatin1String("133"))
        return {"5703", "5709", "5715", "5718", "5736", "5739", "5742", "5748", "5751", "5730", "5745"};
    if (sCasillaF == QLatin1String("128") || sCasillaF == QLatin1String("358"))
        return {"5703", "5709", "5715", "5718", "5736", "5739", "5742", "5748", "5730", "5745"};
    return {};
}

void EntradaPago::preparaCasilla()
{
    const char* cat = Casilla == QLatin1String("133") ? "1era." : Casilla == QLatin1String("358") ? "2da"
                                                                                                  : "5ta";
    titulo = QStringLiteral("Detalle de la Casilla %1 - Pagos Directos de Impto a la Rta de %2 Categoría").arg(Casilla, QLatin1String(cat));
    setTexto(ctl::pag::kFrame1, QStringLiteral("Detalle de pagos"));
    ayuda = ayudas::kDeuda;
    setVisible(monto(3), conGravado());
    setVisible(ctl::pag::kLabel1_3, conGravado());
}

QString EntradaPago::mensajePeriodo() const
{
    return textoCaja("¡El Período tributario no es Válido! ");
}

void EntradaPago::Captura_Datos()
{
    // While this is set, changes to the boxes of an entry with taxable income compute nothing, so
    // stored amounts appear as saved even where they don't match the 5% rule.
    bCapturando = true;
    capturaClave(colores::kBotonSistema);
    const char* campos[] = {"mto_trib", "mto_int", "mto_tot_pag", "mto_gravado"};
    for (int i = 0; i < (conGravado() ? 4 : 3); ++i) {
        const QString campo = QString::fromLatin1(campos[i]);
        cargaMonto(monto(i), fila_.value(campo), tabla(), campo);
        // The loaded value becomes the reference for TxtMonto_Change, so mere reformatting of the
        // same amount does not recompute the income.
        if (i == 0)
            dPagoAlEntrar = Vale(0);
        if (i == 3)
            dGravadoAlEntrar = Vale(3);
    }
    bCapturando = false;
}

// Decides the direction of the calculation: on these forms the payment follows from the income, on
// the others the income from the payment.
bool EntradaPago::gravadoPrimero() const
{
    const QString f = formulario();
    return f == QLatin1String("5751") || f == QLatin1String("5712");
}

void EntradaPago::CboFormulario_Click()
{
    if (!conGravado())
        return;
    if (gravadoPrimero()) {
        // Payment and interest restart at zero because on these forms the payment will come from
        // the income. During a capture the total is left alone, since the stored one is loaded
        // afterwards.
        setTexto(monto(0), QStringLiteral("0.00"));
        setTexto(monto(1), QStringLiteral("0.00"));
        if (!bCapturando)
            CalcularMontoTotal();
    }
}

void EntradaPago::CalcularMontoTotal()
{
    setTexto(monto(2), montos::Suma({texto(monto(0)), texto(monto(1))}));
}

// Derives the income from the payment at 5%: a payment of 100 gives 2,000, and an empty payment
// empties the income. It does nothing on the forms that work the other way, so the two
// calculations can't feed each other in a loop.
void EntradaPago::CalcularMontoPago()
{
    if (gravadoPrimero())
        return;
    if (Vacio(0))
        setTexto(monto(3), QString());
    else
        setTexto(monto(3), rt::Format(Vale(0) / rt::Decimal::parse(QStringLiteral("0.05")).value(), QStringLiteral("###,###,###,##0.#0")));
}

// The inverse of CalcularMontoPago: an income of 2,000 gives a payment of 100. The total is summed
// again because box 0 has just changed.
void EntradaPago::CalcularPagoSinIntereses()
{
    if (!gravadoPrimero())
        return;
    if (Vacio(3))
        setTexto(monto(0), QString());
    else
        setTexto(monto(0), rt::Format(Vale(3) * rt::Decimal::parse(QStringLiteral("0.05")).value(), QStringLiteral("###,###,###,##0.#0")));
    CalcularMontoTotal();
}

// Remembers the amount as it stands on entry, an empty box counting as zero, before the shared
// handler rewrites the text for typing.
void EntradaPago::TxtMonto_GotFocus133(int i)
{
    const QString t = Trim(texto(monto(i)));
    const rt::Decimal v = t.isEmpty() ? rt::Decimal() : ValorMontoTecleado(t);
    if (i == 0)
        dPagoAlEntrar = v;
    if (i == 3)
        dGravadoAlEntrar = v;
    TxtMonto_GotFocus(i);
}

void EntradaPago::TxtMonto_Change(int i)
{
    // Box 2 is an output of the calculation, so reacting to it would start the sum again.
    if ((conGravado() && bCapturando) || i == 2)
        return;
    CalcularMontoTotal();
    if (!conGravado())
        return;
    const QString t = Trim(texto(monto(i)));
    const bool numero = !t.isEmpty() && rt::IsNumeric(t);
    if (i == 0) {
        if (!numero) {
            CalcularMontoPago();
        } else if (ValorMontoTecleado(t) != dPagoAlEntrar) {
            // Recomputes only when the value differs from the one on entry. Going from "100.00" to
            // "100" leaves a stored income of 2,005 alone, while typing 200 replaces it with
            // 4,000.
            CalcularMontoPago();
            dPagoAlEntrar = rt::Decimal();
        }
    } else if (i == 3) {
        if (!numero) {
            CalcularPagoSinIntereses();
        } else if (ValorMontoTecleado(t) != dGravadoAlEntrar) {
            CalcularPagoSinIntereses();
            dGravadoAlEntrar = rt::Decimal();
        }
    }
}

bool EntradaPago::Valida_Datos()
{
    if (!validaClaveYFecha())
        return false;
    // Box 2 is skipped because it is computed. Interest may stay empty, the payment must be
    // present and not zero, and the income must be present but may be zero.
    for (int i : {0, 1, 3}) {
        if (i == 3 && !conGravado())
            continue;
        const QString t = Trim(texto(monto(i)));
        const QString etiqueta = texto(ctl::pag::kLabel1.en(i));
        if (i == 0 && t.isEmpty())
            return Rechaza(*this, QStringLiteral("Debe registrar el ") + etiqueta);
        if (i == 0 && ValorMontoTecleado(t).isZero())
            return Rechaza(*this, QStringLiteral("El ") + etiqueta + QStringLiteral(" debe ser mayor a cero"));
        if (i == 3 && t.isEmpty())
            return Rechaza(*this, QStringLiteral("Debe registrar los ") + etiqueta);
        // The digit limit holds whatever the form.
        if (!montos::DentroDeLimite(t)) {
            pideFoco(monto(i));
            return false;
        }
    }
    return true;
}

Condiciones EntradaPago::montosDatos() const
{
    Condiciones d = {{QStringLiteral("mto_trib"), montos::Almacenado(texto(monto(0)))},
                     {QStringLiteral("mto_int"), montos::Almacenado(texto(monto(1)))},
                     {QStringLiteral("mto_tot_pag"), montos::Almacenado(texto(monto(2)))}};
    // The column is written only for entries that show the income box, so other boxes' rows are
    // saved without touching it.
    if (conGravado())
        d << qMakePair(QStringLiteral("mto_gravado"), QVariant(montos::Almacenado(texto(monto(3)))));
    return d;
}

// ---------------------------------------------------------------------------------------------
// frmPagCtaDet

EntradaPagoCuenta::EntradaPagoCuenta(ListaRegistro& lista, bool nuevo) : EntradaPagoBase(lista, nuevo, 7)
{
    // Boxes 0 to 2 are credits, 3 the payment, 4 the subtotal, 5 interest and 6 the grand total.
    // These six captions belong to boxes 0 to 5, and Label4 names the last.
    const char* etiquetas[] = {"Saldo a favor aplicado", "Saldo a favor del exportador aplicado", "Otros créditos aplicados",
                               "Pago sin Intereses", "Total", "Intereses:"};
    for (int i = 0; i < 6; ++i)
        setTexto(ctl::pag::kLabel6.en(i), textoCaja(etiquetas[i]));
    setTexto(ctl::pag::kLabel4, QStringLiteral("Pago Total:"));
    setTexto(ctl::pag::kFrame1, QStringLiteral("Detalle de pagos"));
    setTexto(ctl::pag::kFrame2, textoCaja("Datos de Identificación del pago a cuenta efectuado"));
    setTexto(ctl::pag::kFrame3, textoCaja("Información de pagos"));
    setHabilitado(monto(4), false);
    setHabilitado(monto(6), false);
}

QStringList EntradaPagoCuenta::formularios(const QString& sCasillaF) const
{
    if (sCasillaF != QLatin1String("127"))
        return {};
    // The first two forms are the ones that conCreditos recognises as accepting credits.
    return {"0747", "0746", "5703", "5709", "5715", "5718", "5736", "5739", "5742", "5748", "5730", "5745"};
}

void EntradaPagoCuenta::preparaCasilla()
{
    ayuda = ayudas::kDeuda;
    titulo = textoCaja("Casilla 127 - Detalle de Pagos Directos de Impto a la Rta de 4ta Categoría.");
}

QString EntradaPagoCuenta::mensajePeriodo() const
{
    return textoCaja("¡El Período tributario no es Válido!");
}

bool EntradaPagoCuenta::conCreditos() const
{
    const QString f = formulario();
    return f == QLatin1String("0746") || f == QLatin1String("0747");
}

// Opens or closes the three credit boxes by form. A form without credits empties them in any case;
// vaciar also empties them when the form does accept credits, as after a new choice of form.
void EntradaPagoCuenta::habilitaCreditos(bool vaciar)
{
    const bool si = conCreditos();
    for (int i = 0; i < 3; ++i) {
        // A stored credit the rule refused stays in its box, which takes another amount whatever the
        // form: Aceptar names it until then, and never stores the line without it.
        if (muestraMontoSinLeer(monto(i))) {
            setHabilitado(monto(i), true);
            setColor(monto(i), colores::kVentanaSistema);
            continue;
        }
        setHabilitado(monto(i), si);
        setColor(monto(i), si ? colores::kVentanaSistema : colores::kBotonSistema);
        if (vaciar || !si)
            setTexto(monto(i), QString());
    }
}

void EntradaPagoCuenta::CboFormulario_Click()
{
    // Credits go first, then the subtotal that adds them, then the grand total that reads the
    // subtotal; another order would leave old figures in the totals.
    habilitaCreditos(true);
    CalcularMontoTotal();
    CalcularMontoPago();
}

void EntradaPagoCuenta::CalcularMontoTotal()
{
    // Credits of 100, 50 and 0 with a payment of 200 give 350; interest of 5 then makes the grand
    // total 355.
    setTexto(monto(4), montos::Suma({texto(monto(0)), texto(monto(1)), texto(monto(2)), texto(monto(3))}));
}

void EntradaPagoCuenta::CalcularMontoPago()
{
    setTexto(monto(6), montos::Suma({texto(monto(4)), texto(monto(5))}));
}

void EntradaPagoCuenta::TxtMonto_Change(int i)
{
    // Boxes 4 and 6 are written by the calculations below, so their own changes are ignored.
    if (i == 4 || i == 6)
        return;
    CalcularMontoTotal();
    CalcularMontoPago();
}

void EntradaPagoCuenta::Captura_Datos()
{
    // Has to come before the amounts: walking the combo runs CboFormulario_Click, which empties
    // the credit boxes.
    capturaClave(colores::kGris);
    const char* campos[] = {"mto_sal", "mto_com", "mto_otr", "mto_sin_int", "mto_trib", "mto_int", "mto_tot_pag"};
    for (int i = 0; i < 7; ++i) {
        const QString campo = QString::fromLatin1(campos[i]);
        // An amount with nothing to show is not loaded, and its box stays as it is.
        if (!MontoMostrado(tabla(), campo, fila_.value(campo)).isEmpty())
            cargaMonto(monto(i), fila_.value(campo), tabla(), campo);
    }
    // Runs last and with false, so the credits just loaded survive when the stored form accepts
    // them.
    habilitaCreditos(false);
}

bool EntradaPagoCuenta::Valida_Datos()
{
    if (!validaClaveYFecha())
        return false;
    const QString pago = Trim(texto(monto(3)));
    // The payment must be written on each form, but a zero is accepted where credits are: "0"
    // passes with 0747 and is refused with 5703.
    if (pago.isEmpty() || (!conCreditos() && ValorMontoTecleado(pago).isZero()))
        return Rechaza(*this, QStringLiteral("Debe registrar el ") + texto(ctl::pag::kLabel6_3), monto(3));
    // The computed boxes 4 and 6 are left out; only amounts that can be typed are held to the
    // limit.
    for (int i : {0, 1, 2, 3, 5}) {
        if (!montos::DentroDeLimite(texto(monto(i))))
            return Rechaza(*this, QStringLiteral("El ") + texto(ctl::pag::kLabel6.en(i)) + textoCaja(" no es válido"), monto(i));
    }
    return true;
}

Condiciones EntradaPagoCuenta::montosDatos() const
{
    Condiciones d;
    // The order of the columns follows the box numbers and matches the list in Captura_Datos;
    // changing one alone would save amounts under the wrong column.
    const char* campos[] = {"mto_sal", "mto_com", "mto_otr", "mto_sin_int", "mto_trib", "mto_int", "mto_tot_pag"};
    for (int i = 0; i < 7; ++i)
        d << qMakePair(QString::fromLatin1(campos[i]), QVariant(montos::Almacenado(texto(monto(i)))));
    return d;
}
