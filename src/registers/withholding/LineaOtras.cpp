/*
 * Handles a detail form shared by several boxes: some keep amounts by period under a payer's
 * header, others keep rows of their own without lines. sinLineas() tells the two apart and decides
 * the table, the key, where stored values are read and which list is reloaded after a save.
 * Form_Load arranges the form by box number and then fills it. Valida_Datos has to pass before
 * Graba_Datos, which takes the donation date as already checked. cab_ must be set for a box with
 * lines, because tipoDoc and Graba_Datos use it without a test. Rules for typing the amount are
 * delegated to campo_monto.
 */
#include "registers/withholding/LineaOtras.h"
#include "registers/withholding/NombresRetencion.h"

#include "registers/withholding/CampoMonto.h"
#include "registers/withholding/SentenciasRegistro.h"

#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"
#include "shell/Ayudas.h"

#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"

using rt::Trim;

// The captions set here are those of box 106. Form_Load has no table entry for that box, so they
// stay for it, and they also remain wherever another box's entry leaves the second frame or the
// number label null.
LineaOtras::LineaOtras(ListaPagadores& lista, CabeceraPagador* cabecera, ModoEntrada modoDetalle)
    : EntradaRegistro(lista.contexto(), modoDetalle == ModoEntrada::Nuevo), lista_(lista), cab_(cabecera), modoDetalle_(modoDetalle)
{
    Casilla = lista.sCasilla();
    titulo = QStringLiteral("Detalle de la Casilla 106 - Otras Rentas de Segunda Categoría");
    setTexto(ctl::ret::kFrame1, QStringLiteral("Detalle de segunda categoría"));
    setTexto(ctl::ret::kFrame2, QStringLiteral("Identificación del pagador de la renta"));
    setTexto(ctl::ret::kLabel3, QStringLiteral("Tipo de Documento"));
    setTexto(ctl::ret::kLabel1_0, QStringLiteral("Número de documento"));
    setTexto(ctl::ret::kLabel1_1, QStringLiteral("Apellidos y nombres"));
    setTexto(ctl::ret::kLabel1_2, QStringLiteral("Monto atribuido"));
    setTexto(ctl::ret::kLblFuente, QStringLiteral("Fuente de Renta"));
    setTexto(ctl::ret::kLabel2, QStringLiteral("Período tributario :"));
    setTexto(ctl::ret::kLblFec_Donacion, QStringLiteral("Fecha de la donación"));
    setTexto(ctl::ret::kCmdITF_0, QStringLiteral("&Aceptar"));
    setTexto(ctl::ret::kCmdITF_1, QStringLiteral("&Salir"));
}

// The mask carries the year already, so only the month is left to type.
QString LineaOtras::periodoVacio() const
{
    return QStringLiteral("__/") + contexto().sEjercicio;
}

QString LineaOtras::fechaVacia() const
{
    return QStringLiteral("__/__/") + contexto().sEjercicio;
}

// Rows without lines live in the header table itself. Lines go to one of two tables, depending on
// whether the box also records a source of income.
QString LineaOtras::tablaLinea() const
{
    if (sinLineas())
        return QString::fromLatin1(kTablaCab);
    return ConFuente(casilla()) ? QString::fromLatin1(kTablaLinFuente) : QString::fromLatin1(kTablaLin);
}

// Rows without lines have no header to ask and use the fixed type 6; the others need cab_ to be
// set.
int LineaOtras::tipoDoc() const
{
    return sinLineas() ? 6 : cab_->tipo();
}

// Type 99 is keyed under "0" whatever the box shows, the same value refrescaLista uses to reload
// its lines.
QString LineaOtras::numeroDoc() const
{
    return tipoDoc() == 99 ? QStringLiteral("0") : Trim(texto(ctl::ret::kTxtNumRUC));
}

// Gives the date in its displayed form. Graba_Datos compares it as text with the date box to see
// whether the user changed it, so both must keep the same format.
QString LineaOtras::fechaDeLista() const
{
    return FechaMostrada(lista_.valorActual(QStringLiteral("fec_donacion")));
}

// The order matters: the form is first set to its plainest state, then the box's own captions and
// fields are applied, and stored values come last. The parts that depend on the box only switch
// things on or off from that starting state, so a new box needs only its differences.
void LineaOtras::Form_Load()
{
    const ContextoRegistro& ctx = contexto();
    if (ctx.bEnviada) {
        deshabilita(ctl::ret::kTxtMtoRetenido, colores::kGris);
        setHabilitado(ctl::ret::kCmdITF_0, false);
    }
    setHabilitado(ctl::ret::kTxtTipo, false);
    setHabilitado(ctl::ret::kTxtNumRUC, false);
    setHabilitado(ctl::ret::kTxtRazon, false);
    // For a box with lines the header's box number replaces the one the constructor took from the
    // list, before the layout is chosen by it.
    if (!sinLineas() && cab_)
        Casilla = cab_->sCasilla();
    ayuda = ayudas::kDetalleRegistro;
    setTexto(ctl::ret::kMkePeriodo, periodoVacio());
    setTexto(ctl::ret::kMskFec_donacion, fechaVacia());
    setVisible(ctl::ret::kMskFec_donacion, false);
    setVisible(ctl::ret::kLblFec_Donacion, false);
    setHabilitado(ctl::ret::kMskFec_donacion, false);
    setVisible(ctl::ret::kTxtFuente, false);
    setVisible(ctl::ret::kLblFuente, false);

    const QString tipoCab = cab_ ? cab_->codigoTipo() : QString();
    const QString nombreLargo = QStringLiteral("Apellidos y nombres, denominación o razón social");
    // One row of captions per box. titulo and frame1 are applied without a test and must be given.
    // A null frame2 or label0 keeps the constructor's text, a null label2 selects a caption built
    // with the year, and "*" in label1 means that the long name caption is used only for payers of
    // type 06.
    struct Disposicion {
        int casilla;
        const char* titulo;
        const char* frame1;
        const char* frame2;
        const char* label0;
        const char* label1;
        const char* label2;
        int ayuda;
    };
    static const Disposicion disposiciones[] = {
        {108, "Detalle de la casilla 108 - Otras rentas de cuarta categoría", "Detalle de cuarta categoría", nullptr, nullptr,
         "*", "Ingreso atribuido", ayudas::kTrabajo},
        {111, "Detalle de la Casilla 111 - Total Rentas de Quinta Categoría", "Detalle de rentas de quinta categoría", nullptr,
         "RUC", "Apellidos y nombres, denominación o razón social", "Remuneración Mensual percibida.", ayudas::kTrabajo},
        {130, "Detalle de la Casilla 130 - Impuesto retenido sobre Rentas de Cuarta categoría",
         "Detalle de Impuesto Retenido sobre rentas de cuarta categoría", nullptr, "RUC",
         "Apellidos y nombres, denominación o razón social", "Monto retenido", ayudas::kDeuda},
        {131, "Detalle de la Casilla 131 - Impuesto retenido sobre Rentas de Quinta categoría",
         "Detalle de Impuesto Retenido sobre rentas de quinta categoría", nullptr, "RUC",
         "Apellidos y nombres, denominación o razón social", "Monto retenido", ayudas::kDeuda},
        {359, "Detalle de la Casilla 359 - Impuesto Retenido de Rentas de Segunda Categoría",
         "Detalle de otras rentas de segunda categoría", nullptr, "Número de documento", "*", "Monto retenido", 1067},
        {350, "Casilla 350 - Detalle de Renta Bruta por Ganancia de Capital",
         "Renta Bruta Total por Ganancia de Capital Enaj. Valores Mobiliarios", nullptr, nullptr, "Razón social",
         "Monto de ganancia", ayudas::kSegunda},
        {355, "Casilla 355 - Detalle de la pérdida por ganancia de capital enaj. Valores Mobiliarios ",
         "Pérdida por ganancia de capital enaj. Valores Mobiliarios", nullptr, nullptr, "Razón social", "Monto de la pérdida",
         ayudas::kSegunda},
        {519, "Detalle de la Casilla 519 - Donaciones - Hasta el 10% de la suma de las casillas 512 y 116",
         "Detalle de las donaciones", "Identificación del donante", "RUC del donatario", "Nombre o denominación del donatario",
         "Monto de la donación", ayudas::kTrabajo},
        {522, "Detalle de la Casilla 522 - ITF (Impuesto a las Transacciones Financieras) - Ley 28194",
         "Detalle de la Entidad Bancaria/Financiera", nullptr, "RUC", "Razón Social", nullptr, ayudas::kTrabajo},
    };
    for (const Disposicion& d : disposiciones) {
        if (d.casilla != casilla())
            continue;
        titulo = QString::fromUtf8(d.titulo);
        setTexto(ctl::ret::kFrame1, QString::fromUtf8(d.frame1));
        if (d.frame2)
            setTexto(ctl::ret::kFrame2, QString::fromUtf8(d.frame2));
        if (d.label0)
            setTexto(ctl::ret::kLabel1_0, QString::fromUtf8(d.label0));
        // Wrapping the pointer in QByteArray compares the characters; comparing the pointers would
        // not reliably recognise the mark.
        if (d.label1 && QByteArray(d.label1) == "*") {
            if (tipoCab == QLatin1String("06"))
                setTexto(ctl::ret::kLabel1_1, nombreLargo);
        } else if (d.label1) {
            setTexto(ctl::ret::kLabel1_1, QString::fromUtf8(d.label1));
        }
        // Box 522 is the entry without this caption: its text ends in the year of the current
        // context, so it cannot stand in the static table.
        setTexto(ctl::ret::kLabel1_2, d.label2 ? QString::fromUtf8(d.label2)
                                               : QStringLiteral("Monto Retenido al 31/12/") + ctx.sEjercicio);
        ayuda = d.ayuda;
    }
    const int caja = casilla();
    if (caja == 130 || caja == 131 || sinLineas()) {
        setVisible(ctl::ret::kTxtTipo, false);
        setVisible(ctl::ret::kLabel3, false);
    }
    if (ConFuente(caja)) {
        setVisible(ctl::ret::kTxtFuente, true);
        setVisible(ctl::ret::kLblFuente, true);
    }
    // A row without lines has no period, so that box is hidden and also disabled; Limpia_variables
    // relies on it being disabled when it chooses the focus. The number is limited to 11
    // characters, the exact length Valida_Datos requires.
    if (sinLineas()) {
        setVisible(ctl::ret::kMkePeriodo, false);
        setVisible(ctl::ret::kLabel2, false);
        setHabilitado(ctl::ret::kMkePeriodo, false);
        setMaxLength(ctl::ret::kTxtRazon, 40);
        setMaxLength(ctl::ret::kTxtNumRUC, 11);
        if (caja == 519) {
            setVisible(ctl::ret::kMskFec_donacion, true);
            setVisible(ctl::ret::kLblFec_Donacion, true);
            // The donation date is part of the row's key and can still be edited on an existing
            // row; Graba_Datos handles that change of key.
            setHabilitado(ctl::ret::kMskFec_donacion, !ctx.bEnviada);
        } else {
            setColor(ctl::ret::kTxtRazon, colores::kVentanaSistema);
        }
    }

    bModificado = false;
    if (!nuevo())
        Captura_Datos();

    // The payer's identity is copied from the header for display, for new and existing lines
    // alike; these boxes were disabled above. Graba_Datos reads the number back from here through
    // numeroDoc.
    if (!sinLineas() && cab_) {
        setTexto(ctl::ret::kTxtTipo, rt::Left(cab_->textoCombo(ctl::ret::kCboTipo), 30));
        setTexto(ctl::ret::kTxtNumRUC, cab_->texto(ctl::ret::kTxtrucdes));
        // Types 06 and 80, and boxes with a source, keep the whole name in one header field. For
        // the others it is put together from three parts, as in "A B,  C".
        if (tipoCab == QLatin1String("06") || tipoCab == QLatin1String("80") || ConFuente(caja)) {
            setTexto(ctl::ret::kTxtRazon, cab_->texto(ctl::ret::kTxtNombre_3));
        } else {
            setTexto(ctl::ret::kTxtRazon, cab_->texto(ctl::ret::kTxtNombre_0) + QLatin1Char(' ') + cab_->texto(ctl::ret::kTxtNombre_1)
                                              + QStringLiteral(",  ") + cab_->texto(ctl::ret::kTxtNombre_2));
        }
        if (ConFuente(caja))
            setTexto(ctl::ret::kTxtFuente, cab_->codigoFuente() + QLatin1Char(' ') + cab_->texto(ctl::ret::kLblFuente));
    }
    if (sinLineas()) {
        // An existing row keeps its number and name locked, while a new one opens both for typing
        // and starts with an empty amount.
        if (modoDetalle_ != ModoEntrada::Nuevo) {
            setTexto(ctl::ret::kTxtNumRUC, lista_.valorActual(QStringLiteral("num_doc_ret")).toString());
            setHabilitado(ctl::ret::kTxtNumRUC, false);
            setTexto(ctl::ret::kTxtRazon, lista_.valorActual(QStringLiteral("des_razon")).toString());
            deshabilita(ctl::ret::kTxtRazon, colores::kBotonSistema);
            if (caja == 519 && !fechaDeLista().isEmpty())
                setTexto(ctl::ret::kMskFec_donacion, fechaDeLista());
        } else {
            setHabilitado(ctl::ret::kTxtNumRUC, true);
            setColor(ctl::ret::kTxtNumRUC, colores::kVentanaSistema);
            setHabilitado(ctl::ret::kTxtRazon, true);
            setColor(ctl::ret::kTxtRazon, colores::kVentanaSistema);
            setTexto(ctl::ret::kTxtMtoRetenido, QString());
        }
    }
    // Filling the form is not an edit, so the mark is cleared again after the last field is set.
    bModificado = false;
}

// Loads the stored values of an existing record: from the header's current line if the box has
// lines, otherwise from the list's current row.
void LineaOtras::Captura_Datos()
{
    // Sixteen characters hold the largest amount with its separators, 1,234,567,890.12.
    // TxtMtoRetenido_GotFocus lowers the limit to 13 for typing it plain.
    setMaxLength(ctl::ret::kTxtMtoRetenido, 16);
    if (!sinLineas()) {
        // The period belongs to the line's key, so it is locked on an existing line. Graba_Datos
        // rebuilds the key from this box and would otherwise address another line.
        setHabilitado(ctl::ret::kMkePeriodo, false);
        setColor(ctl::ret::kMkePeriodo, color(ctl::ret::kTxtNumRUC));
        if (cab_) {
            const QString p = cab_->valorLinea(QStringLiteral("periodo")).toString();
            // The stored period has no separator: 032009 is shown as 03/2009.
            setTexto(ctl::ret::kMkePeriodo, rt::Left(p, 2) + QLatin1Char('/') + rt::Mid(p, 3, 4));
            cargaMonto(ctl::ret::kTxtMtoRetenido, cab_->valorLinea(QStringLiteral("mto_retenido")), tablaLinea(),
                       QStringLiteral("mto_retenido"));
        }
        return;
    }
    cargaMonto(ctl::ret::kTxtMtoRetenido, lista_.valorActual(QStringLiteral("mto_total")), tablaLinea(), QStringLiteral("mto_total"),
               QStringLiteral("#,###,###,##0.00"), casilla());
    if (casilla() == 519)
        setTexto(ctl::ret::kMskFec_donacion, fechaDeLista());
}

// Empties the form for another entry. With lines, only the period and amount are reset, as the
// payer stays the same; without lines, the number and name are cleared too.
void LineaOtras::Limpia_variables()
{
    if (sinLineas()) {
        setTexto(ctl::ret::kTxtNumRUC, QString());
        setTexto(ctl::ret::kTxtRazon, QString());
        if (casilla() == 519)
            setTexto(ctl::ret::kMskFec_donacion, fechaVacia());
        pideFoco(ctl::ret::kTxtNumRUC);
    }
    setTexto(ctl::ret::kMkePeriodo, QStringLiteral("__/") + QLatin1String(kEjercicio));
    setTexto(ctl::ret::kTxtMtoRetenido, QString());
    if (!sinLineas())
        setHabilitado(ctl::ret::kMkePeriodo, true);
    // For a row without lines Form_Load left the period disabled, so this test fails and the focus
    // asked for on the number box stands.
    if (habilitado(ctl::ret::kMkePeriodo))
        pideFoco(ctl::ret::kMkePeriodo);
}

void LineaOtras::refrescargrid(const QString& iTipDoc, const QString& NumRuc)
{
    if (cab_)
        cab_->recargaLineas(iTipDoc.toInt(), NumRuc);
}

// Both ranges must hold, so the latest date accepted is the earlier of today and 31 December of
// the year. During that year today is the limit; once it has passed, its last day is.
bool LineaOtras::Valida_FechadeDonacion(const QString& MskFecEmi)
{
    const QString desde = QStringLiteral("01/01/") + QLatin1String(kEjercicio);
    const QString hoy = rt::Format(contexto().hoy, QStringLiteral("dd/mm/yyyy"));
    const QString fin = QStringLiteral("31/12/") + QLatin1String(kEjercicio);
    if (util().FechaEnRango(MskFecEmi, desde, hoy) && util().FechaEnRango(MskFecEmi, desde, fin))
        return true;
    util().MuestraMensaje(QStringLiteral("La Fecha de donación no es válida"), titulo, 1);
    pideFoco(ctl::ret::kMskFec_donacion);
    return false;
}

// Stops at the first failure and asks for the focus on the field at fault. Messages are built from
// the captions on screen, so they follow the wording Form_Load chose for the box, and a caption
// change alters them too.
bool LineaOtras::Valida_Datos()
{
    foco.clear();
    auto falla = [this](const QString& mensaje, ctl::Nombre campo) {
        MensajeError(mensaje, titulo);
        pideFoco(campo);
        return false;
    };
    const int caja = casilla();
    const QString num = Trim(texto(ctl::ret::kTxtNumRUC));
    const QString etiquetaNum = texto(ctl::ret::kLabel1_0);
    const QString etiquetaRazon = texto(ctl::ret::kLabel1_1);
    // Number and period are checked only for a new record, because they are locked on an existing
    // one.
    if (nuevo()) {
        // The count is of rows already in the list: with 49 the fiftieth is still accepted, with
        // 50 a further one is refused.
        if (caja == 519 && lista_.cantidadFilas() >= 50)
            return falla(QStringLiteral("Sólo se permite registrar hasta 50 donantes"), ctl::ret::kTxtNumRUC);
        if (sinLineas()) {
            if (num.isEmpty())
                return falla(QStringLiteral("Registre el ") + etiquetaNum, ctl::ret::kTxtNumRUC);
            if (num.size() != 11)
                return falla(QStringLiteral("La longitud del ") + etiquetaNum + QStringLiteral(" debe ser de once dígitos"), ctl::ret::kTxtNumRUC);
            if (!util().ValidaRuc(num))
                return falla(QStringLiteral("El número de RUC no es válido"), ctl::ret::kTxtNumRUC);
            // The declarant cannot be entered as the other party; only the wording of the message
            // depends on the box.
            if (num == contexto().sRucDeclarante)
                return falla(caja == 519 ? QStringLiteral("El ") + etiquetaNum + QStringLiteral(" no debe ser igual al RUC del declarante ")
                                         : QStringLiteral("El ") + etiquetaNum
                                               + QStringLiteral(" de la Entidad Bancaria / Financiera no debe ser igual al RUC del declarante "),
                             ctl::ret::kTxtNumRUC);
        } else if (!util().PeriodoEnRango(texto(ctl::ret::kMkePeriodo), QStringLiteral("01/") + QLatin1String(kEjercicio),
                                          QStringLiteral("31/12/") + QLatin1String(kEjercicio))) {
            return falla(QStringLiteral("¡El Período tributario no es Válido!"), ctl::ret::kMkePeriodo);
        }
    }
    if (caja == 522 && Trim(texto(ctl::ret::kTxtRazon)).isEmpty())
        return falla(QStringLiteral("Debe registrar la ") + etiquetaRazon, ctl::ret::kTxtRazon);
    if (caja == 519) {
        if (Trim(texto(ctl::ret::kTxtRazon)).isEmpty())
            return falla(QStringLiteral("Debe registrar el ") + etiquetaRazon, ctl::ret::kTxtRazon);
        if (!Valida_FechadeDonacion(texto(ctl::ret::kMskFec_donacion)))
            return false;
    }
    // An amount of zero is treated like an empty one, so 0.00 gets the same message.
    const QString monto = Trim(texto(ctl::ret::kTxtMtoRetenido));
    if (monto.isEmpty() || ValorMontoTecleado(monto).isZero())
        return falla(QStringLiteral("Debe registrar el ") + texto(ctl::ret::kLabel1_2), ctl::ret::kTxtMtoRetenido);
    // The limits 10 and 2 agree with the 13 characters allowed while typing: ten integer digits,
    // the point and two decimals.
    QString plano = FormatoMontoCopia(texto(ctl::ret::kTxtMtoRetenido));
    int decimales = 2;
    if (!ValidaDigitos(plano, 10, decimales, QString())) {
        pideFoco(ctl::ret::kTxtMtoRetenido);
        return false;
    }
    return true;
}

// Builds the key and data for one of the two kinds of record and passes them to GrabaFila. Call it
// only after Valida_Datos has passed, since the result of parsing the donation date is ignored.
// True means the row was written; a duplicate or another failure gives false.
bool LineaOtras::Graba_Datos(const QString& sTabla, const QString& nCasilla)
{
    const int caja = casilla();
    const int tipo = tipoDoc();
    const QString num = numeroDoc();
    const QString monto = MontoAlmacenado(texto(ctl::ret::kTxtMtoRetenido));
    FilaRegistro fila;
    fila.tabla = sTabla;
    bool pruebaDuplicado = nuevo();
    if (sinLineas()) {
        // The date is a key column for every row without lines, so boxes other than 519 fill it
        // with the constant from FechaSinDonacion.
        QDate fecha = FechaSinDonacion();
        if (caja == 519)
            (void)rt::ParseDate(texto(ctl::ret::kMskFec_donacion), &fecha); // checked by the validation
        const Condiciones claveNueva{{QStringLiteral("casilla"), nCasilla}, {QStringLiteral("tip_doc_ret"), tipo}, {QStringLiteral("num_doc_ret"), num}, {QStringLiteral("fec_donacion"), fecha}};
        fila.clave = claveNueva;
        if (!nuevo() && caja == 519) {
            // The donation is found by the date it had; its date may change.
            QDate anterior;
            (void)rt::ParseDate(fechaDeLista(), &anterior); // as the list shows it
            // Index 3 is fec_donacion in the key list above; adding or reordering key columns
            // there means changing this index too.
            fila.clave[3].second = anterior;
            fila.claveNueva = claveNueva;
            // If a donation moves from 5 March to 7 March, the row is looked for under the 5th,
            // claveNueva and the data carry the 7th, and the new key is tested for duplicates.
            // With the date unchanged the key is still the row's own, and no test is asked for.
            pruebaDuplicado = texto(ctl::ret::kMskFec_donacion) != fechaDeLista();
        }
        fila.datos = {{QStringLiteral("des_razon"), Trim(texto(ctl::ret::kTxtRazon))}, {QStringLiteral("mto_total"), monto}};
        if (!nuevo() && caja == 519)
            fila.datos << qMakePair(QStringLiteral("fec_donacion"), QVariant(fecha));
    } else {
        // Where a box has a source, it joins the key, so the same payer and period may appear once
        // for each source. The number column is called num_RUC in these tables and num_doc_ret in
        // the other one.
        if (ConFuente(caja))
            fila.clave << qMakePair(QStringLiteral("fuente"), QVariant(cab_->codigoFuente()));
        fila.clave << qMakePair(QStringLiteral("casilla"), QVariant(nCasilla)) << qMakePair(QStringLiteral("tip_doc_ret"), QVariant(tipo))
                   << qMakePair(QStringLiteral("num_RUC"), QVariant(num))
                   << qMakePair(QStringLiteral("per_tri"), QVariant(PeriodoAlmacenado(texto(ctl::ret::kMkePeriodo))));
        fila.datos = {{QStringLiteral("mto_retenido"), monto}};
    }
    fila.datos << qMakePair(QStringLiteral("ind_importa"), QVariant(QStringLiteral("0")));
    const ResultadoGrabacion r = GrabaFila(contexto(), fila, nuevo(), pruebaDuplicado, titulo, textos::kDuplicado);
    // A repeated key sends the user to the box that makes it: the period of a line, the donation's
    // date, the number of a row without lines.
    if (r == ResultadoGrabacion::Duplicado) {
        // Only a box that is enabled can take the focus, which is tested for the date and the
        // number as both may be locked on an existing row.
        if (!sinLineas())
            pideFoco(ctl::ret::kMkePeriodo);
        else if (caja == 519 && habilitado(ctl::ret::kMskFec_donacion))
            pideFoco(ctl::ret::kMskFec_donacion);
        else if (habilitado(ctl::ret::kTxtNumRUC))
            pideFoco(ctl::ret::kTxtNumRUC);
    }
    return r == ResultadoGrabacion::Grabado;
}

// The second button closes at once without asking about changes. Focus requests left from an
// earlier attempt are dropped first.
void LineaOtras::CmdITF_Click(int indice)
{
    foco.clear();
    if (indice == 1)
        cerrada = true;
    else if (indice == 0)
        (void)Aceptar(); // shows its outcome
}

// With lines, the header reloads them, recounts them and fixes the payer's identity. Without
// lines, the list is reloaded with the number just entered and its count and sum are worked out
// again; call it before the number box is cleared.
void LineaOtras::refrescaLista()
{
    if (!sinLineas() && cab_) {
        const int t = cab_->tipo();
        QString num = t == 99 ? QStringLiteral("0") : cab_->texto(ctl::ret::kTxtrucdes);
        refrescargrid(QString::number(t), num);
        (void)cab_->CanDet(t, num); // the header's label; a failed count is shown
        cab_->fijaIdentidad();
    } else {
        lista_.RefrescargridCab(Trim(texto(ctl::ret::kTxtNumRUC)));
        lista_.Cuenta_y_Suma_Ret();
    }
}

// Enter is swallowed and moves the focus on; the rest goes through the numeric filter.
int LineaOtras::TxtNumRUC_KeyPress(int tecla, bool* siguiente)
{
    *siguiente = tecla == 13;
    if (tecla == 13)
        return 0;
    return util().FiltraTeclaNumero(tecla, false);
}

int LineaOtras::TxtRazon_KeyPress(int tecla, bool* siguiente)
{
    tecla = util().TeclaMayuscula(tecla);
    const int maximo = maxLength(ctl::ret::kTxtRazon);
    *siguiente = tecla == 13 || (tecla != 8 && maximo > 0 && texto(ctl::ret::kTxtRazon).size() >= maximo);
    if (*siguiente)
        return 0;
    return util().FiltraTeclaNombre(tecla, -1);
}

// Enter leaves the box only with a valid date; otherwise Valida_FechadeDonacion has already shown
// the message and asked for the focus back.
int LineaOtras::MskFec_donacion_KeyPress(int tecla, bool* siguiente)
{
    *siguiente = false;
    if (tecla != 13)
        return tecla;
    *siguiente = Valida_FechadeDonacion(texto(ctl::ret::kMskFec_donacion));
    return 0;
}

// Switches the box to plain editing: ten integer digits, a point and two decimals make 13
// characters. TxtMtoRetenido_LostFocus restores the longer limit.
void LineaOtras::TxtMtoRetenido_GotFocus()
{
    setMaxLength(ctl::ret::kTxtMtoRetenido, 13);
    setTexto(ctl::ret::kTxtMtoRetenido, campo_monto::AlEntrar(texto(ctl::ret::kTxtMtoRetenido)));
}

int LineaOtras::TxtMtoRetenido_KeyPress(int tecla, const QString& seleccion, bool* siguiente)
{
    return campo_monto::Tecla(texto(ctl::ret::kTxtMtoRetenido), seleccion, tecla, true, siguiente);
}

bool LineaOtras::TxtMtoRetenido_Change()
{
    return campo_monto::AlCambiar(c(ctl::ret::kTxtMtoRetenido).texto);
}

// A refused amount keeps its text and the typing limit and gets the focus back, so it can be
// corrected in place. Only an accepted one is reformatted and given the 16 characters needed with
// separators.
void LineaOtras::TxtMtoRetenido_LostFocus()
{
    if (!campo_monto::RevisaAlSalir(texto(ctl::ret::kTxtMtoRetenido))) {
        pideFoco(ctl::ret::kTxtMtoRetenido);
        return;
    }
    setTexto(ctl::ret::kTxtMtoRetenido, campo_monto::AlSalir(texto(ctl::ret::kTxtMtoRetenido)));
    setMaxLength(ctl::ret::kTxtMtoRetenido, 16);
}
