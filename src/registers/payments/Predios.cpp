/*
 * Describes the rented-property list and runs its entry, without widgets. DescripcionPredios gives
 * the generic list its table, query, total and delete key, while EntradaPredio edits one row
 * through named control texts. Typing the payment or its interest recomputes two derived amounts,
 * Valida_Datos checks the fields, and grabaEntrada turns their texts into table values. The row
 * key is document type and number, period, form and order; it is typed for a new row and taken
 * from fila_ for an existing one.
 */
#include "registers/payments/Predios.h"
#include "registers/payments/NombresPagos.h"

#include "registers/withholding/SentenciasRegistro.h"

#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"
#include "shell/Ayudas.h"

#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"

using rt::Trim;

DescripcionLista DescripcionPredios()
{
    DescripcionLista d;
    d.titulo = QStringLiteral("Casilla 100 - Predios o bienes muebles arrendados, subarrendados o cedidos");
    d.tabla = QString::fromLatin1(kTablaPredios);
    // per_tri is stored year first and the query turns it round as periodo: 201203 becomes 032012.
    // Captura_Datos and the list's period column both read that alias, so it has to stay six
    // characters, month first.
    d.seleccion = QStringLiteral("Casilla, tip_doc, num_doc, per_tri, mid(per_tri,5,2) || mid(per_tri,1,4) AS periodo, num_for, num_ord, "
                                 "fec_pago, mto_sin_int, mto_int, mto_tot_pag, mto_trib");
    d.porCasilla = false;
    d.campoSuma = QStringLiteral("mto_trib");
    d.formatoSuma = QStringLiteral("###,###,###,##0.#0");
    d.pruebaLongitud = false;
    // The same five fields form the key that grabaEntrada writes; leaving one out would let a
    // delete match more than the chosen row.
    d.claveBorrado = {QStringLiteral("tip_doc"), QStringLiteral("num_doc"), QStringLiteral("per_tri"), QStringLiteral("num_for"),
                      QStringLiteral("num_ord")};
    return d;
}

EntradaPredio::EntradaPredio(ListaRegistro& lista, bool nuevo) : EntradaRegistro(lista.contexto(), nuevo), lista_(lista)
{
    if (!nuevo)
        fila_ = FilaActual(lista);
    titulo = QStringLiteral("Detalle  - Casilla 100 Predios o bienes muebles arrendados, subarrendados o cedidos");
    setTexto(ctl::pag::kFrame1, QStringLiteral("Detalle de predios"));
    // Valida_Datos builds its messages from these captions ("Debe registrar el " plus the
    // caption), so rewording one here rewords the message too.
    setTexto(ctl::pag::kLabel1_0, QStringLiteral("Pago sin Intereses:"));
    setTexto(ctl::pag::kLabel1_1, QStringLiteral("Intereses:"));
    setTexto(ctl::pag::kLabel1_2, QStringLiteral("Pago Total:"));
    setTexto(ctl::pag::kLabel1_3, QStringLiteral("Monto Pagos / 0.12 "));
    setTexto(ctl::pag::kCmdITF_0, QStringLiteral("&Aceptar"));
    setTexto(ctl::pag::kCmdITF_1, QStringLiteral("&Salir"));
    setTexto(ctl::pag::kMkePeriodo, PeriodoVacio(QLatin1String(kEjercicio)));
    setTexto(ctl::pag::kMskFecPag, kFechaVacia);
    setMaxLength(ctl::pag::kTxtNumDoc1, 8);
    setMaxLength(ctl::pag::kTxtFormulario, 4);
    setMaxLength(ctl::pag::kTxtOrden, 8);
    for (int i = 0; i < 4; ++i)
        c(monto(i));
    for (int i : {2, 3}) {
        deshabilita(monto(i), colores::kGris);
        setMaxLength(monto(i), 12);
    }
    c(ctl::pag::kTxtDescDoc1).habilitado = false;
}

void EntradaPredio::Form_Load()
{
    ayuda = ayudas::kDetalleRegistro;
    // The combo gets its items before cargaEntrada, because Captura_Datos picks the type among
    // them by its code.
    setItems(ctl::pag::kCboFideicomitente, ValorOMuestraError(ItemsComboTipoDoc(contexto().aplicacion(), 78, false)));
    cargaEntrada();
}

void EntradaPredio::CboFideicomitente_Click()
{
    bModificado = true;
    // An item is a fixed-width text: the type code in its first two characters, the description
    // from character 7 for up to 40, and at character 68 two digits with the length allowed for
    // the document number. Whatever builds the items must keep these positions.
    const QString item = textoCombo(ctl::pag::kCboFideicomitente);
    setTexto(ctl::pag::kTxtDescDoc1, Trim(rt::Mid(item, 7, 40)));
    setMaxLength(ctl::pag::kTxtNumDoc1, int(rt::Val(rt::Mid(item, 68, 2)).toInt64()));
}

void EntradaPredio::TxtMonto_Change(int i)
{
    if (i > 1)
        return;
    CalcularMontoTotal();
    CalcularMontoPago();
}

void EntradaPredio::CalcularMontoTotal()
{
    // Cents are kept: 120.00 and 10.40 make 130.40.
    setTexto(monto(2), montos::Suma({texto(monto(0)), texto(monto(1))}));
}

void EntradaPredio::CalcularMontoPago()
{
    // A blank payment blanks the result instead of showing zero. Otherwise 120.00 / 0.12 gives
    // 1,000.00; the divisor is parsed from text as a decimal, so no binary fraction enters the
    // division.
    if (Trim(texto(monto(0))).isEmpty())
        setTexto(monto(3), QString());
    else
        setTexto(monto(3), rt::Format(montos::Vale(texto(monto(0))) / rt::Decimal::parse(QStringLiteral("0.12")).value(),
                                      QStringLiteral("###,###,###,##0.#0")));
}

int EntradaPredio::TxtNumDoc1_KeyPress(int tecla, bool* siguiente)
{
    *siguiente = tecla == 13;
    return tecla == 13 ? 0 : util().FiltraTeclaNumero(tecla, false);
}

int EntradaPredio::Codigo_KeyPress(ctl::Nombre campo, int tecla, bool* siguiente)
{
    tecla = util().TeclaMayuscula(tecla);
    // Backspace (8) still works in a full box, or a wrong digit could not be erased. With a limit
    // of 4 and four characters present, a further key is dropped and the focus moves on. A
    // negative limit switches the length test off.
    const int largo = maxLength(campo);
    *siguiente = tecla == 13 || (tecla != 8 && largo >= 0 && texto(campo).size() >= largo);
    if (*siguiente)
        return 0;
    // Form and order numbers are digits: the name filter would refuse every one of them.
    return util().FiltraTeclaAlfanumerico(tecla);
}

void EntradaPredio::Captura_Datos()
{
    auto t = [this](const char* campo) { return fila_.value(QString::fromLatin1(campo)); };
    MuestraCodigoNumerico(*this, ctl::pag::kCboFideicomitente, t("tip_doc").toLongLong(), 2);
    // Called by hand so that the description and the length limit belong to this type before the
    // number is filled in.
    CboFideicomitente_Click();
    const QString periodo = t("periodo").toString();
    setTexto(ctl::pag::kMkePeriodo, rt::Left(periodo, 2) + QLatin1Char('/') + rt::Mid(periodo, 3, 4));
    setTexto(ctl::pag::kTxtFormulario, t("num_for").toString());
    setTexto(ctl::pag::kTxtOrden, t("num_ord").toString());
    setTexto(ctl::pag::kMskFecPag, FechaMostrada(t("fec_pago")));
    setTexto(ctl::pag::kTxtNumDoc1, t("num_doc").toString());
    const char* campos[] = {"mto_sin_int", "mto_int", "mto_tot_pag", "mto_trib"};
    for (int i = 0; i < 4; ++i)
        cargaMonto(monto(i), t(campos[i]), QString::fromLatin1(kTablaPredios), QString::fromLatin1(campos[i]));
    // An existing row is saved under the key held in fila_, so a change typed into these fields
    // would have no effect; they are locked.
    for (ctl::Nombre n : {ctl::pag::kMkePeriodo, ctl::pag::kTxtFormulario, ctl::pag::kTxtOrden, ctl::pag::kCboFideicomitente, ctl::pag::kTxtNumDoc1})
        deshabilita(n, colores::kBotonSistema);
}

bool EntradaPredio::Valida_Datos()
{
    foco.clear();
    const QString anio = QLatin1String(kEjercicio);
    if (nuevo()) {
        // The period is checked for every new row, whatever the declaration's operation.
        if (!util().PeriodoEnRango(texto(ctl::pag::kMkePeriodo), QStringLiteral("01/") + anio, QStringLiteral("31/12/") + anio))
            return Rechaza(*this, QString::fromUtf8("¡El Período tributario no es Válido! "), ctl::pag::kMkePeriodo);
        const QString item = Trim(textoCombo(ctl::pag::kCboFideicomitente));
        const QString numero = Trim(texto(ctl::pag::kTxtNumDoc1));
        // Type 06 is looked up as "6", and its number must also pass ValidaRuc. A failed read is
        // reported apart from a wrong number, since it says nothing about what was typed.
        if (rt::Left(item, 2) == QLatin1String("06")) {
            const Lectura<bool> valido = ValidaNumeroDocumento(contexto().aplicacion(), QStringLiteral("6"), numero);
            if (!valido.ok())
                return FallaLectura(*this, valido.error(), ctl::pag::kTxtNumDoc1);
            if (!*valido || !util().ValidaRuc(numero))
                return RechazaConTextoHost(*this, contexto().aplicacion(), 1, ctl::pag::kTxtNumDoc1);
        } else {
            // With no type selected the code is blank and ends up in this branch: the missing
            // number is reported first, then the missing type, and the lookup runs with both
            // present.
            if (numero.isEmpty())
                return RechazaConTextoHost(*this, contexto().aplicacion(), 10, ctl::pag::kTxtNumDoc1);
            if (Trim(rt::Left(textoCombo(ctl::pag::kCboFideicomitente), 2)).isEmpty())
                return RechazaConTextoHost(*this, contexto().aplicacion(), 9, ctl::pag::kCboFideicomitente);
            const Lectura<bool> valido = ValidaNumeroDocumento(contexto().aplicacion(), rt::Left(item, 2), numero);
            if (!valido.ok())
                return FallaLectura(*this, valido.error(), ctl::pag::kTxtNumDoc1);
            if (!*valido)
                return RechazaConTextoHost(*this, contexto().aplicacion(), 10, ctl::pag::kTxtNumDoc1);
        }
    }
    const QString fecha = texto(ctl::pag::kMskFecPag);
    const QString hoy = rt::Format(contexto().hoy, QStringLiteral("dd/mm/yyyy"));
    // The date may run from 1 January of kEjercicio to today, so a payment made after the end of
    // that year passes as well. noFutura also picks the message, which gives a future date its own
    // text.
    const bool noFutura = FechaNoFutura(fecha, contexto().hoy);
    if (!util().FechaEnRango(fecha, QStringLiteral("01/01/") + anio, hoy) || !noFutura) {
        util().MuestraMensaje(noFutura ? QString::fromUtf8("La fecha no es válida") : QStringLiteral("La fecha es mayor a la fecha del sistema"), titulo, 1);
        pideFoco(ctl::pag::kMskFecPag);
        return false;
    }
    if (Trim(texto(ctl::pag::kTxtFormulario)).isEmpty())
        return Rechaza(*this, QString::fromUtf8("Debe registrar el número de formulario"), ctl::pag::kTxtFormulario);
    if (Trim(texto(ctl::pag::kTxtOrden)).isEmpty())
        return Rechaza(*this, QString::fromUtf8("Debe registrar el número de orden del formulario"), ctl::pag::kTxtOrden);
    // Interest has to be typed but may be 0, while a zero payment is refused. The ten-digit limit
    // covers the computed amounts too: a payment of 9,000,000,000.00 makes 75,000,000,000.00 in
    // amount 3 and is turned down.
    for (int i = 0; i < 4; ++i) {
        const QString t = Trim(texto(monto(i)));
        const QString etiqueta = texto(ctl::pag::kLabel1.en(i));
        if (i < 2 && t.isEmpty())
            return Rechaza(*this, QStringLiteral("Debe registrar el ") + etiqueta, monto(i));
        if (i == 0 && ValorMontoTecleado(t).isZero())
            return Rechaza(*this, QStringLiteral("El ") + etiqueta + QStringLiteral(" debe ser mayor a cero"), monto(i));
        if (!montos::DentroDeLimite(t)) {
            pideFoco(monto(i));
            return false;
        }
    }
    return true;
}

bool EntradaPredio::grabaEntrada()
{
    FilaRegistro fila;
    fila.tabla = QString::fromLatin1(kTablaPredios);
    if (nuevo()) {
        const QString periodo = texto(ctl::pag::kMkePeriodo);
        // The period goes back to year first, so 03/2012 is stored as 201203. The type is stored
        // as a number: "06" becomes 6, and Captura_Datos reads it back as a number.
        fila.clave = {{QStringLiteral("tip_doc"), rt::Val(rt::Left(textoCombo(ctl::pag::kCboFideicomitente), 2)).toInt64()},
                      {QStringLiteral("num_doc"), Trim(texto(ctl::pag::kTxtNumDoc1))},
                      {QStringLiteral("per_tri"), rt::Right(periodo, 4) + rt::Left(periodo, 2)},
                      {QStringLiteral("num_for"), Trim(texto(ctl::pag::kTxtFormulario))},
                      {QStringLiteral("num_ord"), Trim(texto(ctl::pag::kTxtOrden))}};
        fila.soloNueva = {{QStringLiteral("Casilla"), QStringLiteral("100")}};
    } else {
        for (const char* campo : {"tip_doc", "num_doc", "per_tri", "num_for", "num_ord"})
            fila.clave << qMakePair(QString::fromLatin1(campo), fila_.value(QString::fromLatin1(campo)));
    }
    QDate fecha;
    (void)rt::ParseDate(texto(ctl::pag::kMskFecPag), &fecha); // checked by the validation; otherwise Null
    auto m = [this](int i) { return rt::Format(ValorMontoTecleado(texto(monto(i))), QStringLiteral("#########0.00")); };
    fila.datos = {{QStringLiteral("fec_pago"), fecha},
                  {QStringLiteral("mto_sin_int"), m(0)},
                  {QStringLiteral("mto_trib"), m(3)},
                  {QStringLiteral("mto_int"), m(1)},
                  {QStringLiteral("mto_tot_pag"), m(2)}};
    return grabaFila(fila, textos::kDuplicado, ctl::pag::kMkePeriodo);
}

void EntradaPredio::Limpia_variables()
{
    c(ctl::pag::kCboFideicomitente).listIndex = -1;
    for (ctl::Nombre n : {ctl::pag::kTxtNumDoc1, ctl::pag::kTxtDescDoc1, ctl::pag::kTxtFormulario, ctl::pag::kTxtOrden})
        setTexto(n, QString());
    for (int i = 0; i < 4; ++i)
        setTexto(monto(i), QString());
    // The masked fields return to their empty patterns rather than to an empty text, and the
    // period keeps its year.
    setTexto(ctl::pag::kMkePeriodo, PeriodoVacio(QLatin1String(kEjercicio)));
    setTexto(ctl::pag::kMskFecPag, kFechaVacia);
    foco.clear();
}
