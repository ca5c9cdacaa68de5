/*
 * Keeps the entry of one received dividend: it fills the fields from a grid row, proposes the
 * withholding from the dividend, filters keys, checks the fields and builds the row to write.
 * Form_Load goes through cargaEntrada, which calls Captura_Datos only when modifying; Aceptar then
 * runs Valida_Datos, Graba_Datos and refrescaLista in that order. What is typed lives only in the
 * field texts, so the checks and filaEntrada read them afresh. The key handlers must set
 * bModificado, since without it HayCambios reports nothing and Form_Unload closes without asking.
 */
#include "registers/withholding/EntradaDividendo.h"
#include "registers/withholding/NombresRetencion.h"

#include "registers/withholding/SentenciasRegistro.h"

#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"
#include "shell/Ayudas.h"

#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/KeyCodes.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"

using rt::Trim;

// Every mode but Modifica is a new row to the base class, which decides whether Captura_Datos runs
// and whether Aceptar clears the fields or closes the window.
EntradaDividendo::EntradaDividendo(const ContextoRegistro& ctx, ModoEntrada modoDetalle, QVariantList filaActual,
                                   std::function<void()> refrescaLista)
    : EntradaRegistro(ctx, modoDetalle != ModoEntrada::Modifica), modoDetalle_(modoDetalle), fila_(std::move(filaActual)), refresca_(std::move(refrescaLista))
{
    titulo = QStringLiteral("Dividendos Percibidos");
    setTexto(ctl::ret::kFrame1, QStringLiteral("Infomación de Dividendos Percibidos"));
    setTexto(ctl::ret::kLabel_0, QStringLiteral("RUC :"));
    setTexto(ctl::ret::kLabel_1, QStringLiteral("Razón Social"));
    setTexto(ctl::ret::kLabel_2, QStringLiteral("Fecha de Pago del Dividendo  "));
    setTexto(ctl::ret::kLabel_3, QStringLiteral("Dividendo Percibido:"));
    setTexto(ctl::ret::kLabel_4, QStringLiteral("Retención :"));
    setTexto(ctl::ret::kCmdRetenciones_0, QStringLiteral("&Aceptar"));
    setTexto(ctl::ret::kCmdRetenciones_1, QStringLiteral("&Salir"));
    setMaxLength(ctl::ret::kTxtNumRUC, 11);
    setMaxLength(ctl::ret::kTxtEntidad, 40);
    setMaxLength(ctl::ret::kTxtMontoDistribuido, 15);
    setMaxLength(ctl::ret::kTxtMontoRetenido, 15);
    setTexto(ctl::ret::kMskFec_Retencion, kFechaVacia);
}

void EntradaDividendo::Form_Load()
{
    ayuda = ayudas::kDividendos;
    cargaEntrada();
}

void EntradaDividendo::Captura_Datos()
{
    // A row with fewer than five cells yields an invalid QVariant, read as empty text, instead of
    // an index out of range.
    auto valor = [this](int i) { return i < fila_.size() ? fila_.at(i) : QVariant(); };
    setTexto(ctl::ret::kTxtNumRUC, valor(0).toString());
    setTexto(ctl::ret::kTxtEntidad, valor(1).toString());
    const QVariant fecha = valor(2);
    // The cell may carry a real date or a text; only a QDate is formatted, a text goes in
    // unchanged.
    setTexto(ctl::ret::kMskFec_Retencion, fecha.typeId() == QMetaType::QDate ? rt::Format(fecha.toDate(), QStringLiteral("dd/mm/yyyy")) : fecha.toString());
    const QString enteros = QStringLiteral("###,###,###,##0");
    // The dividend first: the stored withholding replaces the one proposed from it.
    const QString tabla = QStringLiteral("TMP_F0724DIVID");
    cargaMonto(ctl::ret::kTxtMontoDistribuido, valor(3), tabla, QStringLiteral("mto_distribuido"), enteros);
    TxtMontoDistribuido_Change();
    cargaMonto(ctl::ret::kTxtMontoRetenido, valor(4), tabla, QStringLiteral("mto_retenido"), enteros);
    // RUC and date form the key in filaEntrada. They are locked here because the row is written
    // under that key, and Valida_Datos skips their checks when modifying.
    deshabilita(ctl::ret::kTxtNumRUC, colores::kBotonSistema);
    deshabilita(ctl::ret::kMskFec_Retencion, colores::kBotonSistema);
}

// Overwrites whatever the withholding box held. With a rate of 0.05, a dividend of 12,000 proposes
// 600; a blank dividend blanks the withholding too.
void EntradaDividendo::TxtMontoDistribuido_Change()
{
    const QString dividendo = Trim(texto(ctl::ret::kTxtMontoDistribuido));
    if (dividendo.isEmpty()) {
        setTexto(ctl::ret::kTxtMontoRetenido, QString());
        return;
    }
    setTexto(ctl::ret::kTxtMontoRetenido, rt::Format(ValorMontoTecleado(dividendo) * contexto().dTasaDividendo, QStringLiteral("###,###,###,##0")));
}

void EntradaDividendo::Monto_GotFocus(ctl::Nombre campo)
{
    if (!Trim(texto(campo)).isEmpty()) {
        // Drops the thousands separators for editing, so "12,345" becomes "12345"; a blank box
        // stays blank.
        QString plano = FormatoMontoCopia(rt::Format(ValorMontoTecleado(texto(campo)), QStringLiteral("###########0")));
        // Only the withholding is masked once more (a zero dividend shows "0.00").
        if (campo == ctl::ret::kTxtMontoRetenido)
            plano = rt::Format(rt::AmountOf(plano), QStringLiteral("###########0"));
        setTexto(campo, plano);
    }
    // Twelve characters suffice once the separators are gone. Monto_LostFocus goes back to 15,
    // because 123456789012 is shown as 123,456,789,012: twelve digits and three commas.
    setMaxLength(campo, 12);
}

void EntradaDividendo::Monto_LostFocus(ctl::Nombre campo)
{
    // However the box is left, a decimal comma is refused with the text as typed.
    if (!ComasDeMiles(texto(campo))) {
        (void)FiltraTeclaMontoEntero(rt::key::DecimalComma, maxLength(campo));
        // Returning here skips the mask and the wider limit, so the box stays in its editing
        // state.
        pideFoco(campo);
        return;
    }
    setMaxLength(campo, 15);
    if (!Trim(texto(campo)).isEmpty())
        setTexto(campo, rt::Format(ValorMontoTecleado(texto(campo)), QStringLiteral("###,###,###,##0")));
}

int EntradaDividendo::Numero_KeyPress(int tecla, bool* siguiente)
{
    // Set even for Enter; HayCambios also compares the rows, so a key that alters no field raises
    // no question on leaving.
    bModificado = true;
    *siguiente = tecla == 13;
    if (tecla == 13)
        return 0;
    return util().FiltraTeclaNumero(tecla, false);
}

int EntradaDividendo::Monto_KeyPress(ctl::Nombre campo, int tecla, bool* siguiente)
{
    bModificado = true;
    *siguiente = tecla == 13;
    if (tecla == 13)
        return 0;
    // The filter receives the limit the box has at this moment, 12 once Monto_GotFocus has run.
    return FiltraTeclaMontoEntero(tecla, maxLength(campo));
}

int EntradaDividendo::TxtEntidad_KeyPress(int tecla, bool* siguiente)
{
    bModificado = true;
    *siguiente = tecla == 13;
    if (tecla == 13)
        return 0;
    // The key is upper-cased before the name filter sees it, so the filter judges the character
    // that would be kept.
    return util().FiltraTeclaNombre(util().TeclaMayuscula(tecla), 1);
}

int EntradaDividendo::MskFec_Retencion_KeyPress(int tecla, bool* siguiente)
{
    bModificado = true;
    *siguiente = false;
    // Other keys pass unfiltered. Enter moves on only if the date is accepted; otherwise the
    // message is shown and the focus is requested back.
    if (tecla != 13)
        return tecla;
    *siguiente = Valida_FechadeRetencion(texto(ctl::ret::kMskFec_Retencion), false);
    return 0;
}

// With bOpc true only the result is given; with false a refusal also shows the message and asks
// for the focus.
bool EntradaDividendo::Valida_FechadeRetencion(const QString& MskFecEmi, bool bOpc)
{
    // Both ranges start on 1 January of kEjercicio, so the earlier end rules. If that year were
    // 2030, a today in June 2030 would refuse a July date, and a today in 2031 would still refuse
    // January 2031.
    const QString desde = QStringLiteral("01/01/") + QLatin1String(kEjercicio);
    if (MskFecEmi != kFechaVacia
        && util().FechaEnRango(MskFecEmi, desde, rt::Format(contexto().hoy, QStringLiteral("dd/mm/yyyy")))
        && util().FechaEnRango(MskFecEmi, desde, QStringLiteral("31/12/") + QLatin1String(kEjercicio)))
        return true;
    if (!bOpc) {
        util().MuestraMensaje(QStringLiteral("La Fecha de Pago del Dividendo no es válida"), titulo, 1);
        pideFoco(ctl::ret::kMskFec_Retencion);
    }
    return false;
}

// Stops at the first failure, leaving the focus request on the field at fault.
bool EntradaDividendo::Valida_Datos()
{
    foco.clear();
    auto falla = [this](const QString& mensaje, ctl::Nombre campo) {
        MensajeError(mensaje, titulo);
        pideFoco(campo);
        return false;
    };
    const QString ruc = Trim(texto(ctl::ret::kTxtNumRUC));
    if (!modifica()) {
        if (ruc.isEmpty())
            return falla(QStringLiteral("Debe registrar el número de RUC"), ctl::ret::kTxtNumRUC);
        if (!ruc.startsWith(QLatin1String("20")))
            return falla(QStringLiteral("El número de RUC no aplica a la Distribución de dividendos"), ctl::ret::kTxtNumRUC);
        const Lectura<bool> valido = ValidaNumeroDocumento(contexto().aplicacion(), QStringLiteral("6"), ruc);
        // A failed lookup is reported apart from a wrong number, and must be tested before the
        // value is read.
        if (!valido.ok())
            return FallaLectura(*this, valido.error(), ctl::ret::kTxtNumRUC);
        if (!*valido)
            return falla(QStringLiteral("Verifique la longitud del número de RUC"), ctl::ret::kTxtNumRUC);
        if (!util().ValidaRuc(ruc))
            return falla(QStringLiteral("El número de RUC es inválido"), ctl::ret::kTxtNumRUC);
        if (Trim(texto(ctl::ret::kTxtEntidad)).isEmpty())
            return falla(QStringLiteral("Debe registrar la razón social"), ctl::ret::kTxtEntidad);
        if (!Valida_FechadeRetencion(texto(ctl::ret::kMskFec_Retencion), false))
            return false;
    } else if (Trim(texto(ctl::ret::kTxtEntidad)).isEmpty()) {
        return falla(QStringLiteral("Debe registrar la razón social"), ctl::ret::kTxtEntidad);
    }
    // Grouping is checked before either text is read as a number, so "1,50" stops here and stays
    // as typed.
    for (const ctl::Nombre monto : {ctl::ret::kTxtMontoDistribuido, ctl::ret::kTxtMontoRetenido})
        if (!ComasDeMiles(texto(monto))) {
            (void)FiltraTeclaMontoEntero(rt::key::DecimalComma, maxLength(monto));
            pideFoco(monto);
            return false;
        }
    const QString dividendo = Trim(texto(ctl::ret::kTxtMontoDistribuido));
    if (dividendo.isEmpty() || ValorMontoTecleado(dividendo).isZero())
        return falla(QStringLiteral("Debe registrar el Dividendo Percibido"), ctl::ret::kTxtMontoDistribuido);
    // Only a blank withholding is refused; a typed zero passes, unlike a zero dividend.
    if (Trim(texto(ctl::ret::kTxtMontoRetenido)).isEmpty())
        return falla(QStringLiteral("Debe registrar la retención"), ctl::ret::kTxtMontoRetenido);
    return true;
}

// Serves as the baseline on load, the comparison on leaving and the row to write, so a change here
// affects all three.
std::optional<FilaRegistro> EntradaDividendo::filaEntrada() const
{
    QDate fecha;
    (void)rt::ParseDate(texto(ctl::ret::kMskFec_Retencion), &fecha); // checked by the validation; otherwise Null
    FilaRegistro fila;
    fila.tabla = QStringLiteral("TMP_F0724DIVID");
    fila.clave = {{QStringLiteral("num_RUC"), texto(ctl::ret::kTxtNumRUC)}, {QStringLiteral("fec_retenida"), fecha}};
    // Trimming and the plain mask make "1,500" and "1500" the same value, so regrouping an amount
    // is no change.
    fila.datos = {{QStringLiteral("des_entpagadora"), Trim(texto(ctl::ret::kTxtEntidad))},
                  {QStringLiteral("mto_distribuido"), rt::Format(ValorMontoTecleado(texto(ctl::ret::kTxtMontoDistribuido)), QStringLiteral("###########0"))},
                  {QStringLiteral("mto_retenido"), rt::Format(ValorMontoTecleado(texto(ctl::ret::kTxtMontoRetenido)), QStringLiteral("###########0"))}};
    return fila;
}

bool EntradaDividendo::Graba_Datos()
{
    // Dereferenced without a test because filaEntrada of this class always returns a row.
    return grabaFila(*filaEntrada(), textos::kDatosYa, ctl::ret::kTxtNumRUC);
}

// Aceptar calls this after writing a new row, then takes the cleared fields as the new baseline.
void EntradaDividendo::Limpia_variables()
{
    for (ctl::Nombre n : {ctl::ret::kTxtNumRUC, ctl::ret::kTxtEntidad, ctl::ret::kTxtMontoDistribuido, ctl::ret::kTxtMontoRetenido})
        setTexto(n, QString());
    setTexto(ctl::ret::kMskFec_Retencion, kFechaVacia);
    pideFoco(ctl::ret::kTxtNumRUC);
    bModificado = false;
}

void EntradaDividendo::refrescaLista()
{
    // Calling an empty std::function would throw, so an entry without a list callback skips the
    // refresh.
    if (refresca_)
        refresca_();
}

void EntradaDividendo::CmdRetenciones_Click(int indice)
{
    foco.clear();
    // Each action shows its own outcome.
    if (indice == 0)
        (void)Aceptar();
    else if (indice == 1)
        (void)Form_Unload();
}

bool EntradaDividendo::Form_Unload()
{
    // A sent declaration closes without asking. Otherwise No discards the edits, Cancel stays, and
    // Yes closes only if Aceptar succeeds.
    if (!contexto().bEnviada && HayCambios()) {
        const rt::MsgAnswer r = rt::MsgBox(textos::kModificada, rt::MsgButtons::YesNoCancel, rt::MsgIcon::Question,
                                           textos::kConfirmaSalir);
        if (r == rt::MsgAnswer::Cancel)
            return false;
        // A line refused by its checks keeps the window open with what was typed.
        if (r == rt::MsgAnswer::Yes && !Aceptar())
            return false;
    }
    // Needed after Yes as well: for a new row Aceptar clears the fields but does not close.
    cerrada = true;
    return true;
}
