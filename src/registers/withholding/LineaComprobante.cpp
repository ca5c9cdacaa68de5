/*
 * Runs the entry form for one payment voucher under a payer's header, keeping field texts, lengths
 * and focus requests itself and reaching the data through cab_. Form_Load fills the fields and
 * keeps the row they stand for in cargada_; the key and focus handlers then restrict and reformat
 * what is typed. Accepting runs ValidaDet, then GrabarDet, then a reload of the header's lines,
 * and stops where a step fails. filaDet is the one place where fields become a stored row, so
 * saving and change detection agree. bNuevoDet_ decides whether the key comes from the fields or
 * from the header's line.
 */
#include "registers/withholding/LineaComprobante.h"
#include "registers/withholding/NombresRetencion.h"

#include "registers/withholding/SentenciasRegistro.h"

#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"
#include "shell/Ayudas.h"

#include "platform/db/Params.h"
#include "platform/db/Database.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/KeyCodes.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"

#include <algorithm>

namespace {
constexpr char kImporteInvalido[] = "El valor total del comprobante de pago es invalido";

// The integer digits of the voucher's amount: 12, 11 for a credit note (shown in parentheses).
int enterosImporte(const QString& tipo)
{
    // The box lengths 14 and 15 used further down are these digits plus a point and two decimals
    // (11 + 3 and 12 + 3), so the two sets of numbers have to change together.
    return tipo == QLatin1String("07") ? 11 : 12;
}
} // namespace

using rt::Trim;

// Sets the fixed captions and the lengths a new line starts with; Form_Load and CmbRetencion_Click
// adjust some of those lengths by voucher type. cab_ is bound to the caller's header, which must
// outlive this object.
LineaComprobante::LineaComprobante(CabeceraPagador& cabecera, bool nuevoDet) : cab_(cabecera), bNuevoDet_(nuevoDet)
{
    titulo = QStringLiteral("Casilla 107 - Detalle del Comprobante");
    setTexto(ctl::ret::kLabel_0, QStringLiteral("Período:"));
    setTexto(ctl::ret::kLabel_1, QStringLiteral("Tipo de CDP :"));
    setTexto(ctl::ret::kLabel_2, QStringLiteral("Serie CDP:"));
    setTexto(ctl::ret::kLabel_3, QStringLiteral("Nro. de CDP:"));
    setTexto(ctl::ret::kLabel_4, QStringLiteral("Fecha de emisión:"));
    setTexto(ctl::ret::kLabel_5, QStringLiteral("Ingreso Atribuido:"));
    setTexto(ctl::ret::kCmddetalle_0, QStringLiteral("&Aceptar"));
    setTexto(ctl::ret::kCmddetalle_1, QStringLiteral("&Salir"));
    setMaxLength(ctl::ret::kTxtSerOri, 4);
    setMaxLength(ctl::ret::kTxtNumOri, 8);
    setMaxLength(ctl::ret::kTxtImporte, 15);
}

QString LineaComprobante::tipoComprobante() const
{
    // The items built by CargaCombo233 begin with the code, so it is compared as text with its
    // leading zero: "07", not "7".
    return rt::Left(textoCombo(ctl::ret::kCmbRetencion), 2);
}

QString LineaComprobante::tipoPagador() const
{
    return cab_.codigoTipo();
}

QString LineaComprobante::periodo() const
{
    return texto(ctl::ret::kMkePeriodo);
}

QString LineaComprobante::periodoAlmacenado() const
{
    return PeriodoAlmacenado(periodo());
}

// Each item is the code in two columns, five spaces, then the description, which therefore starts
// at position 8. tipoComprobante and CmbRetencion_Click cut the item at those positions, so the
// layout cannot change alone. iDesde and iLenFuncion choose the slice of the row's text; Form_Load
// asks for 40 characters from position 1.
QStringList LineaComprobante::CargaCombo233(const QString& sNumParm, int iLenFuncion, int iDesde, bool pbElementoBlanco) const
{
    QStringList items;
    if (pbElementoBlanco)
        items << rt::Space(75);
    // The rows marked at position 68; a list that cannot be read leaves only the blank item.
    for (const db::ParamRow& fila : db::ReadParamList(contexto().base(), sNumParm).valueOr({})) {
        if (rt::Mid(fila.text, 68, 1) != QLatin1String("1"))
            continue;
        const QString func = rt::Mid(fila.text, iDesde, iLenFuncion);
        // A description whose first 15 characters are blank counts as none, and the item is then
        // only the code and its spaces.
        items << util().CompletaEspacios(fila.code, 2) + rt::Space(5) + (Trim(rt::Left(func, 15)).isEmpty() ? QString() : func);
    }
    return items;
}

// The order matters: the type list is filled before the stored type is selected in it, and the
// snapshot in cargada_ is taken last, when the fields have their final values. Taken earlier,
// HayCambios would compare against a half-filled row.
void LineaComprobante::Form_Load()
{
    const bool enviada = contexto().bEnviada;
    if (enviada) {
        setHabilitado(ctl::ret::kCmddetalle_0, false);
        deshabilita(ctl::ret::kMskFecEmiOri, colores::kGris);
        deshabilita(ctl::ret::kTxtImporte, colores::kGris);
    }
    bLineaModificada = false;
    ayuda = ayudas::kTrabajo;
    setTexto(ctl::ret::kMkePeriodo, QStringLiteral("__/") + contexto().sEjercicio);
    setTexto(ctl::ret::kMskFecEmiOri, kFechaVacia);
    setItems(ctl::ret::kCmbRetencion, CargaCombo233(QStringLiteral("233"), 40, 1, false));
    const bool consolidado = tipoPagador() == QLatin1String("99");
    if (bNuevoDet_) {
        // The consolidated payer has no voucher to identify, so only the period and the amount
        // stay open for typing.
        if (consolidado)
            for (ctl::Nombre n : {ctl::ret::kCmbRetencion, ctl::ret::kTxtNumOri, ctl::ret::kTxtSerOri, ctl::ret::kMskFecEmiOri})
                deshabilita(n, colores::kGris);
    } else {
        const int tipo = cab_.valorLinea(QStringLiteral("tip_cp")).toInt();
        // These lengths are set here because CmbRetencion_Click returns early for an existing line
        // and does not reach its own length rules.
        if (tipo == 7)
            setMaxLength(ctl::ret::kTxtImporte, 14);
        else if (tipo == 99)
            setMaxLength(ctl::ret::kTxtNumOri, 15);
        // The period arrives as month and year without a separator: 032009 is shown as 03/2009.
        const QString p = cab_.valorLinea(QStringLiteral("periodo")).toString();
        setTexto(ctl::ret::kMkePeriodo, rt::Left(p, 2) + QLatin1Char('/') + rt::Mid(p, 3, 4));
        deshabilita(ctl::ret::kMkePeriodo, colores::kGris);
        // The stored type is a number, while the list is searched by its first two characters; the
        // format 0# turns 7 into 07 so that the item is found.
        seleccionaEnCombo(ctl::ret::kCmbRetencion, rt::Format(rt::Decimal(tipo), QStringLiteral("0#")), 2);
        CmbRetencion_Click();
        setHabilitado(ctl::ret::kCmbRetencion, false);
        setTexto(ctl::ret::kTxtSerOri, cab_.valorLinea(QStringLiteral("num_serie_cp")).toString());
        setTexto(ctl::ret::kTxtNumOri, cab_.valorLinea(QStringLiteral("num_cp")).toString());
        setTexto(ctl::ret::kMskFecEmiOri, FechaMostrada(cab_.valorLinea(QStringLiteral("fec_emision_cp"))));
        // A credit note is stored negative and shown without its sign; any other voucher stored
        // negative, or an amount the column's rule refuses, is named and shown as it is stored.
        cargaMonto(ctl::ret::kTxtImporte, cab_.valorLinea(QStringLiteral("mto_imp_cp")), QString::fromLatin1(kTablaComprobantes),
                   QStringLiteral("mto_imp_cp"), QStringLiteral("#########0.#0"), tipo);
        for (ctl::Nombre n : {ctl::ret::kTxtSerOri, ctl::ret::kTxtNumOri, ctl::ret::kMskFecEmiOri})
            deshabilita(n, colores::kGris);
        // A consolidated line is stored with filler values for type, series, number and date (see
        // filaDet). They are blanked so that they do not look like a real voucher. Saving is
        // unaffected, because an existing line takes its key from the header's line and not from
        // these boxes.
        if (consolidado) {
            c(ctl::ret::kCmbRetencion).listIndex = -1;
            setTexto(ctl::ret::kTxtSerOri, QString());
            setTexto(ctl::ret::kTxtNumOri, QString());
            setTexto(ctl::ret::kMskFecEmiOri, kFechaVacia);
            setColor(ctl::ret::kCmbRetencion, colores::kGris);
        }
    }
    if (enviada) {
        deshabilita(ctl::ret::kMskFecEmiOri, colores::kGris);
        deshabilita(ctl::ret::kTxtImporte, colores::kGris);
    }
    // Selecting the type above went through CmbRetencion_Click, which marks the line as modified.
    // Loading is not an edit, so the mark is removed before the snapshot.
    bLineaModificada = false;
    cargada_ = filaDet(bNuevoDet_);
}

bool LineaComprobante::HayCambios() const
{
    // A digit typed and then deleted raises the flag but gives an equal row, so nothing needs
    // saving; that is why the flag is not enough by itself.
    return bLineaModificada && filaDet(bNuevoDet_) != cargada_;
}

// Applies the rules of the chosen type. For an existing line only the modified mark and the
// description label are touched, since its type and key boxes are locked; for a new line the
// amount's length and the state of the series, number and date boxes follow the type.
void LineaComprobante::CmbRetencion_Click()
{
    bLineaModificada = true;
    const QString descripcion = rt::Mid(textoCombo(ctl::ret::kCmbRetencion), 8, 30);
    setTexto(ctl::ret::kLbltip, descripcion);
    if (!bNuevoDet_)
        return;
    if (Trim(descripcion).isEmpty()) {
        pideFoco(ctl::ret::kCmbRetencion);
        return;
    }
    pideFoco(ctl::ret::kTxtSerOri);
    if (tipoComprobante() == QLatin1String("07")) {
        setMaxLength(ctl::ret::kTxtImporte, 14);
        // An amount typed under another type may be too long for a credit note: 123456789012.00
        // takes 15 characters and is cleared, while 12345678901.00 takes 14 and stays.
        if (rt::Format(ValorMontoTecleado(texto(ctl::ret::kTxtImporte)), QStringLiteral("###########0.#0")).size() >= 15)
            setTexto(ctl::ret::kTxtImporte, QString());
    } else {
        setMaxLength(ctl::ret::kTxtImporte, 15);
    }
    // Type 99 empties and locks the three boxes that identify a voucher and clears the amount as
    // well. The other branch opens them again, so choosing 99 and then another type does not leave
    // them locked.
    if (tipoComprobante() == QLatin1String("99")) {
        for (ctl::Nombre n : {ctl::ret::kTxtSerOri, ctl::ret::kTxtNumOri, ctl::ret::kMskFecEmiOri}) {
            deshabilita(n, colores::kBotonSistema);
            setTexto(n, n == ctl::ret::kMskFecEmiOri ? kFechaVacia : QString());
        }
        setTexto(ctl::ret::kTxtImporte, QString());
    } else {
        for (ctl::Nombre n : {ctl::ret::kTxtSerOri, ctl::ret::kTxtNumOri, ctl::ret::kMskFecEmiOri}) {
            setHabilitado(n, true);
            setColor(n, colores::kVentanaSistema);
        }
    }
}

// Prepares the form for the next new line, as it stays open after such a save. The identity boxes
// are first opened, undoing a lock left by voucher type 99, and then locked again if the payer
// itself is the consolidated one.
void LineaComprobante::LimpiaTextos()
{
    c(ctl::ret::kCmbRetencion).listIndex = -1;
    setTexto(ctl::ret::kLbltip, QString());
    setTexto(ctl::ret::kTxtSerOri, QString());
    setTexto(ctl::ret::kTxtNumOri, QString());
    setTexto(ctl::ret::kTxtImporte, QString());
    setTexto(ctl::ret::kMskFecEmiOri, kFechaVacia);
    setTexto(ctl::ret::kMkePeriodo, QStringLiteral("__/") + QLatin1String(kEjercicio));
    for (ctl::Nombre n : {ctl::ret::kTxtSerOri, ctl::ret::kTxtNumOri, ctl::ret::kMskFecEmiOri}) {
        setHabilitado(n, true);
        setColor(n, colores::kVentanaSistema);
    }
    if (tipoPagador() == QLatin1String("99"))
        for (ctl::Nombre n : {ctl::ret::kCmbRetencion, ctl::ret::kTxtNumOri, ctl::ret::kTxtSerOri, ctl::ret::kMskFecEmiOri})
            deshabilita(n, colores::kGris);
    pideFoco(ctl::ret::kMkePeriodo);
}

void LineaComprobante::refrescargrid(int iTipDoc, const QString& NumRuc)
{
    // Lines of the consolidated payer are stored under number "0", so they are looked up with that
    // value whatever number the caller passes.
    cab_.recargaLineas(iTipDoc, iTipDoc == 99 ? QStringLiteral("0") : NumRuc);
}

// Stops at the first check that fails. For a new line the duplicate lookup comes before the checks
// of single fields, so its message wins over theirs. Saving depends on this method having passed:
// filaDet ignores the outcome of parsing the date.
bool LineaComprobante::ValidaDet(bool nuevo)
{
    foco.clear();
    if (!MontosLeidos())
        return false;
    const ContextoRegistro& ctx = contexto();
    const QString hoy = rt::Format(ctx.hoy, QStringLiteral("dd/mm/yyyy"));
    const QString anio = QLatin1String(kEjercicio);
    auto error = [this](const QString& mensaje, ctl::Nombre campo) {
        util().MuestraMensaje(mensaje, titulo, 1);
        pideFoco(campo);
        return false;
    };
    auto critico = [this](const QString& mensaje, ctl::Nombre campo) {
        MensajeError(mensaje, titulo);
        pideFoco(campo);
        return false;
    };
    const bool consolidado = tipoPagador() == QLatin1String("99");
    const QString serie = Trim(texto(ctl::ret::kTxtSerOri));
    const QString numero = Trim(texto(ctl::ret::kTxtNumOri));
    const QString fecha = texto(ctl::ret::kMskFecEmiOri);
    QDate fechaEmision;
    // If the range test fails the parse is not attempted, fechaEmision stays a null QDate, and the
    // duplicate lookup below leaves the date out of its conditions.
    const bool fechaValida = util().FechaEnRango(fecha, QStringLiteral("01/01/1900"), hoy) && rt::ParseDate(fecha, &fechaEmision);

    if (nuevo) {
        // These conditions follow the key columns that filaDet writes. For the consolidated payer
        // the columns holding constant fillers are left out, and its empty voucher type converts
        // to 0, the value filaDet stores.
        Condiciones donde{{QStringLiteral("casilla"), cab_.sCasilla()}, {QStringLiteral("tip_doc_ret"), cab_.tipo()}};
        if (!consolidado)
            donde << qMakePair(QStringLiteral("num_doc_ret"), QVariant(cab_.texto(ctl::ret::kTxtrucdes)));
        donde << qMakePair(QStringLiteral("per_tri"), QVariant(periodoAlmacenado()))
              << qMakePair(QStringLiteral("tip_cp"), QVariant(tipoComprobante().toInt()));
        if (!consolidado) {
            donde << qMakePair(QStringLiteral("num_serie_cp"), QVariant(serie))
                  << qMakePair(QStringLiteral("num_cp"), QVariant(numero));
            if (fechaValida)
                donde << qMakePair(QStringLiteral("fec_emision_cp"), QVariant(fechaEmision));
        }
        const Lectura<long> n = CuentaFilasDonde(ctx, QString::fromLatin1(kTablaComprobantes), donde);
        if (!n.ok()) {
            // No answer to the duplicate test: nothing is written.
            MuestraErrorTecnico(n.error());
            return false;
        }
        if (*n > 0) {
            util().MuestraMensaje(QStringLiteral("Ya se ingresó este comprobante de pago"), titulo, 1);
            return false;
        }
    }
    if (!util().PeriodoEnRango(periodo(), QStringLiteral("01/") + anio, QStringLiteral("31/12/") + anio))
        return error(QStringLiteral("¡El Período  no es Válido! "), ctl::ret::kMkePeriodo);
    // A consolidated line has no voucher data to check and goes from the period straight to the
    // amount.
    if (!consolidado) {
        if (Trim(textoCombo(ctl::ret::kCmbRetencion)).isEmpty())
            return critico(QStringLiteral("Elija el tipo del comprobante de pago"), ctl::ret::kCmbRetencion);
        if (serie.size() != 4)
            return critico(QStringLiteral("El número de serie del comprobante de pago no es válido"), ctl::ret::kTxtSerOri);
        if (numero.isEmpty())
            return critico(QStringLiteral("El número del comprobante de pago no es válido"), ctl::ret::kTxtNumOri);
        if (!(rt::Val(numero) > rt::Decimal()))
            return critico(QStringLiteral("El número del  comprobante de pago no puede ser cero"), ctl::ret::kTxtNumOri);
        // A refused date is either later than today or wrong in some other way; FechaNoFutura only
        // chooses which of the two messages is shown.
        if (!util().FechaEnRango(fecha, QStringLiteral("01/01/1900"), hoy))
            return error(FechaNoFutura(fecha, ctx.hoy) ? QStringLiteral("La fecha no es válida")
                                                       : QStringLiteral("La fecha es mayor a la fecha del sistema"),
                         ctl::ret::kMskFecEmiOri);
        if (!FechaNoFutura(fecha, ctx.hoy))
            return error(QStringLiteral("La fecha es mayor a la fecha del sistema"), ctl::ret::kMskFecEmiOri);
        // Year times 100 plus month lets whole months be compared as integers. For period 03/2009,
        // which gives 200903, a voucher of April 2009 gives 200904 and is refused, while one of
        // December 2008 gives 200812 and passes.
        const int mesFecha = fechaEmision.year() * 100 + fechaEmision.month();
        const int mesPeriodo = rt::Right(periodo(), 4).toInt() * 100 + rt::Left(periodo(), 2).toInt();
        if (mesFecha > mesPeriodo)
            return error(QStringLiteral("La fecha del comprobante de pago no puede ser mayor al período tributario"), ctl::ret::kMskFecEmiOri);
        // From 20 October 2008 a series may hold the letter E only if it starts with it: E001
        // passes and 0E01 is refused. A voucher dated earlier needs a numeric series.
        if (fechaEmision >= QDate(2008, 10, 20)) {
            if (serie.contains(QLatin1Char('E')) && !serie.startsWith(QLatin1Char('E')))
                return critico(QStringLiteral("Si la serie no es númerica el documento debe empezar con la letra E"), ctl::ret::kTxtSerOri);
        } else if (!util().EsNumerico(serie)) {
            return critico(QStringLiteral("Número de serie no corresponde al período tributario"), ctl::ret::kTxtSerOri);
        }
    }
    // The commas are stripped just below, so one typed as a decimal sign has to be stopped here:
    // 12,50 would otherwise be read as 1250.
    if (!ComasDeMiles(texto(ctl::ret::kTxtImporte))) {
        (void)FiltraComaMontoDecimal(rt::key::DecimalComma);
        pideFoco(ctl::ret::kTxtImporte);
        return false;
    }
    const QString importe = QuitaComasCopia(Trim(texto(ctl::ret::kTxtImporte)));
    if (!rt::IsNumeric(importe))
        return error(QStringLiteral("Ingrese el valor total del comprobante de pago"), ctl::ret::kTxtImporte);
    if (rt::AmountOf(importe).isZero())
        return error(QStringLiteral("El valor total del comprobante de pago debe ser mayor a cero"), ctl::ret::kTxtImporte);
    if (!ImporteCabe(importe))
        return critico(QString::fromLatin1(kImporteInvalido), ctl::ret::kTxtImporte);
    return true;
}

// Decimals are counted in the text, so 12.345 has three characters after the point and is refused
// before any rounding. The amount is then formatted with two decimals and measured: 123456789012
// becomes 123456789012.00, whose 15 characters fit an ordinary voucher but not the 14 of a credit
// note.
bool LineaComprobante::ImporteCabe(const QString& importe) const
{
    const int maximo = tipoComprobante() == QLatin1String("07") ? 14 : 15;
    // The column keeps cents: more decimals are refused rather than rounded away unseen.
    const qsizetype punto = importe.indexOf(QLatin1Char('.'));
    const bool masDecimales = punto >= 0 && importe.size() - punto - 1 > 2;
    return !masDecimales && rt::Format(rt::AmountOf(importe), QStringLiteral("###########0.#0")).size() <= maximo;
}

// Turns the fields into the stored row, for saving and for comparing alike. A new line of the
// consolidated payer gets fillers: type 0, series and number "0", and 1 January 1900 as the date.
// With those constant, the period is what tells its lines apart within a box.
FilaRegistro LineaComprobante::filaDet(bool Nuevo) const
{
    const int pagador = cab_.tipo();
    const QString numeroPagador = pagador == 99 ? QStringLiteral("0") : cab_.texto(ctl::ret::kTxtrucdes);
    const bool consolidado = pagador == 99;
    FilaRegistro fila;
    fila.tabla = QString::fromLatin1(kTablaComprobantes);
    int tipoCp = 0;
    QVariant serie = QStringLiteral("0"), numero = QStringLiteral("0");
    QVariant fecha = QDate(1900, 1, 1);
    if (Nuevo) {
        if (!consolidado) {
            tipoCp = tipoComprobante().toInt();
            serie = texto(ctl::ret::kTxtSerOri);
            // Padding gives a number one spelling in the key, so 123 and 00000123 name the same
            // voucher even if the box was not reformatted on leaving it.
            numero = util().RellenaIzquierda(Trim(texto(ctl::ret::kTxtNumOri)), 8, QStringLiteral("0"));
            QDate d;
            (void)rt::ParseDate(texto(ctl::ret::kMskFecEmiOri), &d); // checked by the validation
            fecha = d;
        }
    } else {
        // An existing line keeps its key: it is found by the values it was loaded with.
        tipoCp = cab_.valorLinea(QStringLiteral("tip_cp")).toInt();
        serie = cab_.valorLinea(QStringLiteral("num_serie_cp"));
        numero = cab_.valorLinea(QStringLiteral("num_cp"));
        fecha = cab_.valorLinea(QStringLiteral("fec_emision_cp"));
    }
    fila.clave = {{QStringLiteral("casilla"), cab_.sCasilla()}, {QStringLiteral("tip_doc_ret"), pagador}, {QStringLiteral("num_doc_ret"), numeroPagador}, {QStringLiteral("per_tri"), Nuevo ? periodoAlmacenado() : cab_.valorLinea(QStringLiteral("per_tri"))}, {QStringLiteral("tip_cp"), tipoCp}, {QStringLiteral("num_serie_cp"), serie}, {QStringLiteral("num_cp"), numero}, {QStringLiteral("fec_emision_cp"), fecha}};
    // The user types a credit note without a sign and it is reversed here: 150 under type 7 is
    // written as -150.00. The test uses tipoCp, which for an existing line is the stored type, so
    // it holds even when the list shows no selection.
    const rt::Decimal valor = ValorMontoTecleado(texto(ctl::ret::kTxtImporte));
    const QString monto = tipoCp == 7 ? rt::Format(-valor, QStringLiteral("###########.#0"))
                                      : rt::Format(valor, QStringLiteral("############.#0"));
    fila.datos = {{QStringLiteral("mto_imp_cp"), monto}, {QStringLiteral("ind_importa"), QStringLiteral("0")}};
    return fila;
}

// An edited line closes the form once saved, while a new one leaves it open for the next voucher.
// On failure nothing is closed or cleared, so what was typed can be corrected.
bool LineaComprobante::GrabarDet(bool Nuevo)
{
    // The duplicate was refused by the checks; a key taken meanwhile fails as a database error.
    if (GrabaFila(contexto(), filaDet(Nuevo), Nuevo, false, titulo, QString()) != ResultadoGrabacion::Grabado)
        return false;
    if (!Nuevo)
        cerrada = true;
    return true;
}

// The header's lines, count and identity are brought up to date only after a successful save. The
// snapshot is retaken at the very end, so that the cleared form, or the values just saved, become
// what HayCambios compares with.
void LineaComprobante::aceptar()
{
    if (!ValidaDet(bNuevoDet_))
        return;
    if (!GrabarDet(bNuevoDet_))
        return;
    const int t = cab_.tipo();
    QString num = cab_.texto(ctl::ret::kTxtrucdes);
    refrescargrid(t, num);
    (void)cab_.CanDet(t, num); // the header's label; a failed count is shown
    cab_.fijaIdentidad();
    if (bNuevoDet_)
        LimpiaTextos();
    bLineaModificada = false;
    cargada_ = filaDet(bNuevoDet_);
}

void LineaComprobante::cmddetalle_Click(int indice)
{
    foco.clear();
    if (indice == 0) {
        aceptar();
        return;
    }
    if (indice != 1)
        return;
    // With bEnviada set the accept button is disabled, so no save is offered either. Yes hands
    // over to aceptar and returns, which keeps the form open if a check or the save fails; No
    // falls through to the close below.
    if (!contexto().bEnviada && HayCambios()) {
        const rt::MsgAnswer r = rt::MsgBox(QStringLiteral("¿La información ha sido modificada, desea guardar los cambios?"),
                                           rt::MsgButtons::YesNoCancel, rt::MsgIcon::Question, titulo);
        if (r == rt::MsgAnswer::Cancel)
            return;
        if (r == rt::MsgAnswer::Yes) {
            aceptar();
            return;
        }
    }
    cerrada = true;
    bLineaModificada = false;
}

// Enter (13) is swallowed and only moves the focus. In these key handlers a result of 0 means that
// the box does not receive the key.
int LineaComprobante::MkePeriodo_KeyPress(int tecla, bool* siguiente)
{
    *siguiente = tecla == 13;
    return tecla == 13 ? 0 : tecla;
}

// The key is put in upper case first, so that e and E follow the same rule, and the point is
// dropped before the numeric filter is asked. A second E is refused here; whether the one E stands
// first is judged later by ValidaDet.
int LineaComprobante::TxtSerOri_KeyPress(int tecla, bool* siguiente)
{
    *siguiente = false;
    bLineaModificada = true;
    tecla = util().TeclaMayuscula(tecla);
    if (tecla == '.')
        return 0;
    if (tecla == 'E' && texto(ctl::ret::kTxtSerOri).contains(QLatin1Char('E')))
        return 0;
    if (tecla == 13) {
        if (!Trim(texto(ctl::ret::kTxtSerOri)).isEmpty())
            *siguiente = true;
        else
            MensajeError(QStringLiteral("Debe ingresar el Número de Serie"), titulo);
        return 0;
    }
    if (tecla == 'E' || util().FiltraTeclaNumero(tecla, true) != 0)
        return tecla;
    return 0;
}

// Pads a numeric series to the four characters ValidaDet demands, so 1 becomes 0001. A series
// starting with E is left as typed, since zeros in front would move the E from first place: E1
// would turn into 00E1.
void LineaComprobante::TxtSerOri_LostFocus()
{
    const QString serie = texto(ctl::ret::kTxtSerOri);
    if (!Trim(serie).isEmpty() && !Trim(serie).startsWith(QLatin1Char('E')))
        setTexto(ctl::ret::kTxtSerOri, util().RellenaIzquierda(Trim(serie), 4, QStringLiteral("0")));
}

// Enter moves on only when there is a number; an empty box shows an error and keeps the focus.
// Other keys go through the numeric filter.
int LineaComprobante::txtNumOri_KeyPress(int tecla, bool* siguiente)
{
    *siguiente = false;
    bLineaModificada = true;
    if (tecla == 13) {
        if (!Trim(texto(ctl::ret::kTxtNumOri)).isEmpty())
            *siguiente = true;
        else
            MensajeError(QStringLiteral("Debe ingresar el número del comprobante de pago"), titulo);
        return 0;
    }
    return util().FiltraTeclaNumero(tecla, false);
}

// Type 99 uses a width of 15 and the rest 8, the same width to which filaDet pads a new number.
void LineaComprobante::txtNumOri_LostFocus()
{
    const QString numero = Trim(texto(ctl::ret::kTxtNumOri));
    if (!numero.isEmpty())
        setTexto(ctl::ret::kTxtNumOri, util().RellenaIzquierda(numero, tipoComprobante() == QLatin1String("99") ? 15 : 8, QStringLiteral("0")));
}

// The earliest date here is 1850, while ValidaDet starts at 1900, so leaving the box with Enter
// does not mean that the date will be accepted on saving.
int LineaComprobante::mskFecEmiOri_KeyPress(int tecla, bool* siguiente)
{
    *siguiente = false;
    bLineaModificada = true;
    if (tecla != 13)
        return tecla;
    if (util().FechaEnRango(texto(ctl::ret::kMskFecEmiOri), QStringLiteral("01/01/1850"), rt::Format(contexto().hoy, QStringLiteral("dd/mm/yyyy"))))
        *siguiente = true;
    else
        MensajeError(QStringLiteral("La fecha de emisión no es válida "), titulo);
    return 0;
}

// The box is edited without thousands separators, so they are removed on entry and the length goes
// back to that of the plain amount. txtImporte_LostFocus does the reverse.
void LineaComprobante::txtImporte_GotFocus()
{
    const bool nota = tipoComprobante() == QLatin1String("07");
    setMaxLength(ctl::ret::kTxtImporte, nota ? 14 : 15);
    setTexto(ctl::ret::kTxtImporte, QuitaComasCopia(texto(ctl::ret::kTxtImporte)));
}

// The two special key codes are handled before the ordinary filter, which would not tell the user
// about the limit. With 12 integer digits already in the box a thirteenth is refused, or a twelfth
// after 11 for a credit note. Once the text has a point this count no longer applies, and
// txtImporte_LostFocus checks the whole amount.
int LineaComprobante::txtImporte_KeyPress(int tecla, const QString& seleccion, bool* siguiente)
{
    *siguiente = false;
    bLineaModificada = true;
    const int enteros = enterosImporte(tipoComprobante());
    // What is left of an amount typed with its separators once a digit past the limit was refused
    // is told by the limit, as that digit was.
    if (tecla == rt::key::AmountPastLimit || (tecla == rt::key::DecimalComma && rt::DigitsMeant(texto(ctl::ret::kTxtImporte)) > enteros))
        return RehusaDigitosDeMas(enteros, 2);
    if (tecla == ',' || tecla == rt::key::DecimalComma)
        return FiltraComaMontoDecimal(tecla);
    // What the text keeps of itself once the key replaces the selection.
    QString resto = texto(ctl::ret::kTxtImporte);
    // The first match is removed even if the user selected a later one. That is enough, because
    // resto is used only to count digits and look for a point, and both come out the same.
    if (const qsizetype en = seleccion.isEmpty() ? -1 : resto.indexOf(seleccion); en >= 0)
        resto.remove(en, seleccion.size());
    // A digit past the integer digits the column keeps is refused aloud, never turned into a point
    // that would cut the amount typed; the separators typed with the digits do not count.
    const bool digito = tecla >= '0' && tecla <= '9';
    if (digito && !resto.contains(QLatin1Char('.')) && std::count_if(resto.cbegin(), resto.cend(), [](QChar c) { return c.isDigit(); }) >= enteros)
        return RehusaDigitosDeMas(enteros, 2);
    if (tecla == '.' && resto.contains(QLatin1Char('.')))
        return 0;
    if (util().FiltraTeclaNumero(tecla, true) != 0)
        return tecla;
    *siguiente = tecla == 13;
    return 0;
}

// The checks run before the amount is reformatted, and a failed one returns with the text
// untouched and the focus asked back, so the user still sees what was typed.
void LineaComprobante::txtImporte_LostFocus()
{
    const QString t = Trim(texto(ctl::ret::kTxtImporte));
    const int enteros = enterosImporte(tipoComprobante());
    // Checked however the box is left, before the format below would round it or read a decimal
    // comma as a thousands separator.
    if (!ComasDeMiles(t)) {
        // What is left of an amount typed with its separators once a digit past the limit was
        // refused is told by the limit, as that digit was.
        if (rt::DigitsMeant(t) > enteros)
            (void)RehusaDigitosDeMas(enteros, 2);
        else
            (void)FiltraComaMontoDecimal(rt::key::DecimalComma);
        pideFoco(ctl::ret::kTxtImporte);
        return;
    }
    // Digits past the limit (typed before the point) or a third decimal: told by the limit.
    if (rt::IsNumeric(QuitaComasCopia(t)) && !ImporteCabe(QuitaComasCopia(t))) {
        (void)RehusaDigitosDeMas(enteros, 2);
        pideFoco(ctl::ret::kTxtImporte);
        return;
    }
    // Separators need more room than the typed amount: 123,456,789,012.00 takes 18 characters
    // against 15 without commas. The length is raised before the formatted text goes in.
    setMaxLength(ctl::ret::kTxtImporte, 18);
    // An empty box stays empty instead of turning into 0.00.
    if (!t.isEmpty())
        setTexto(ctl::ret::kTxtImporte, rt::Format(ValorMontoTecleado(t), QStringLiteral("###,###,##0.#0")));
}
