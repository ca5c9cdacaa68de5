/*
 * Keeps the state of the window for one payer's header and its lines, and stores it in the tables
 * of the list's box, without touching a widget itself. Form_Load has to run first: it fills the
 * type combo, from which the payer's key is read later. The type and source handlers then decide
 * which number and name fields apply, and the buttons check, count, total and store the lines
 * under that key. bNuevoCab_ separates a payer being added from a stored one on nearly every path,
 * bCabModificada tells the exit whether there is something to keep, and cerrada marks the window
 * as finished.
 */
#include "registers/withholding/CabeceraPagador.h"
#include "registers/withholding/NombresRetencion.h"

#include "registers/withholding/SentenciasRegistro.h"

#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"
#include "shell/Ayudas.h"

#include "platform/db/Database.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"

using rt::Trim;

// Index 0 is the paternal surname, 1 the maternal surname, 2 the given names and 3 the business
// name, which sits in a frame of its own.
ctl::Nombre CabeceraPagador::nombre(int i)
{
    return ctl::ret::kTxtNombre.en(i);
}

// The index is the one cmdDetalle_Click switches on: 0 Nuevo, 1 Modificar, 2 Eliminar, 3 Aceptar,
// 4 Salir.
ctl::Nombre CabeceraPagador::boton(int i)
{
    return ctl::ret::kCmdDetalle.en(i);
}

namespace {

const QString kNombreLargo = QStringLiteral("Apellidos y nombres, denominación o razón social");
const QString kPreguntaCambios = QStringLiteral("Los datos han sido modificados, Si desea conservar los cambios debe presionar SI ¿Desea "
                                                "guardar los cambios?");

} // namespace

// Sets the captions and limits every box starts from. Form_Load replaces those that differ by box,
// so it must come after this.
CabeceraPagador::CabeceraPagador(ListaPagadores& lista, bool nuevoCab, AbreLinea abrir)
    : lista_(lista), bNuevoCab_(nuevoCab), abrir_(std::move(abrir))
{
    titulo = QStringLiteral("Comprobantes de Pago");
    setTexto(ctl::ret::kFrame1, QStringLiteral("Identificación del pagador de la renta"));
    setTexto(ctl::ret::kFrame2, QStringLiteral("Detalle de comprobantes de pago "));
    setTexto(ctl::ret::kLabel1_14, QStringLiteral("Tipo de Documento :"));
    setTexto(ctl::ret::kLabel1_0, QStringLiteral("Número de documento"));
    setTexto(ctl::ret::kLabel1_1, QStringLiteral("Razón Social:"));
    setTexto(ctl::ret::kLabel1_2, QStringLiteral("Apellido Paterno :"));
    setTexto(ctl::ret::kLabel1_3, QStringLiteral("Apellido Materno :"));
    setTexto(ctl::ret::kLabel1_4, QStringLiteral("Nombres :"));
    const char* botones[] = {"&Nuevo", "&Modificar", "&Eliminar", "&Aceptar", "&Salir"};
    for (int i = 0; i < 5; ++i)
        setTexto(boton(i), QString::fromLatin1(botones[i]));
    setMaxLength(nombre(3), 40);
    for (int i = 0; i < 3; ++i)
        setMaxLength(nombre(i), 20);
}

QString CabeceraPagador::tablaCab() const
{
    return QString::fromLatin1(lista_.datosCasilla().tablaCab);
}

QString CabeceraPagador::tablaLin() const
{
    return QString::fromLatin1(lista_.datosCasilla().tablaLin);
}

// A combo entry starts with its two-character code, so "06  -  ..." gives "06". With nothing
// chosen the result is empty, which callers treat as no type yet.
QString CabeceraPagador::codigoTipo() const
{
    return Trim(rt::Left(textoCombo(ctl::ret::kCboTipo), 2));
}

QString CabeceraPagador::numero() const
{
    // Type 99 has no document number: its box is emptied and disabled, and the lines are counted
    // and stored under "0" instead.
    return codigoTipo() == QLatin1String("99") ? QStringLiteral("0") : texto(ctl::ret::kTxtrucdes);
}

QString CabeceraPagador::codigoFuente() const
{
    // Only the boxes with a source get a list in this combo, so for the others there is no entry
    // to read a code from.
    return Trim(rt::Left(textoCombo(ctl::ret::kCboFuente), 2));
}

void CabeceraPagador::fijaFrames(bool razon)
{
    // One frame replaces the other. Boxes with a source take only a business name, so callers that
    // may pass false hide the split-name frame again afterwards.
    setVisible(ctl::ret::kFraRazon, razon);
    setVisible(ctl::ret::kFranombres, !razon);
}

// ---------------------------------------------------------------------------------------------
// Load

void CabeceraPagador::Form_Load()
{
    // The order matters: the combos are filled first, then the captions of the box are applied,
    // and only then is a stored header selected and shown.
    const ContextoRegistro& ctx = contexto();
    const int caja = casilla();
    bCabModificada = false;
    // A length that cannot be read (shown) leaves the box's limit as it was.
    if (const Lectura<int> largo = LongitudDocumento(ctx.aplicacion(), QStringLiteral("6")); largo.ok())
        setMaxLength(ctl::ret::kTxtrucdes, *largo);
    else
        MuestraErrorTecnico(largo.error());

    int flag = 95;
    if (caja == 107 || caja == 108 || ConFuente(caja))
        flag = 101;
    else if (caja == 111)
        flag = 96;
    // Filled even for the boxes that hide the combo below, because codigoTipo still reads the
    // payer's type from its selected entry.
    setItems(ctl::ret::kCboTipo, ValorOMuestraError(ItemsComboTipoDoc(ctx.aplicacion(), flag, false)));
    if (ConFuente(caja)) {
        // In these boxes the type follows from the source through cboFuente_Click, so it is not
        // chosen by hand.
        setHabilitado(ctl::ret::kCboTipo, false);
        setItems(ctl::ret::kCboFuente, ValorOMuestraError(ItemsComboCodigo(ctx.aplicacion(), QStringLiteral("680"), QStringLiteral("*"), 52, 1, false)));
        setTexto(ctl::ret::kLblFuenteRenta, caja == 350 ? QStringLiteral("Fuente de Renta") : QStringLiteral("Fuente de Pérdida"));
    }
    for (ctl::Nombre n : {ctl::ret::kLblFuenteRenta, ctl::ret::kCboFuente, ctl::ret::kLblFuente})
        setVisible(n, ConFuente(caja));
    fijaFrames(true);

    // A declaration already sent can only be looked at: the four buttons that change data are
    // disabled and Salir stays usable.
    if (ctx.bEnviada) {
        for (int i = 0; i < 4; ++i)
            setHabilitado(boton(i), false);
        deshabilita(nombre(3), colores::kGris);
    }

    // Layout of the box.
    struct Disposicion {
        // One row for each box. A null text keeps what the constructor set, so box 107 changes
        // nothing but its help topic.
        int casilla;
        const char* titulo;
        const char* frame1;
        const char* frame2;
        const char* columna;
        int ayuda;
    };
    static const Disposicion disposiciones[] = {
        {107, nullptr, nullptr, nullptr, nullptr, ayudas::kTrabajo},
        {108, "Casilla 108 - Otras rentas de cuarta categoría", "Identificación del pagador de otras rentas de cuarta categoría",
         "Detalle de Otras rentas de cuarta categoría", nullptr, ayudas::kTrabajo},
        {111, "Casilla 111 - Total Rentas de quinta categoría", nullptr, "Detalle de  rentas de quinta categoría",
         "Remuneración Mensual percibida", ayudas::kTrabajo},
        {130, "Casilla 130 - Impuesto retenido sobre Rentas de Cuarta categoría", "Datos de Identificación del Agente de Retención",
         "Detalle de Impuesto retenido sobre Rentas de Cuarta categoría", "Monto retenido", ayudas::kDeuda},
        {131, "Casilla 131 - Impuesto retenido sobre Rentas de Quinta categoría", "Datos de Identificación del Agente de Retención",
         "Detalle de Impuesto retenido sobre Rentas de Quinta categoría", "Monto retenido", ayudas::kDeuda},
        {359, "Casilla 359 - Impuesto retenido sobre Rentas de Segunda categoría", "Datos de Identificación del Agente de Retención",
         "Detalle de Impuesto retenido sobre Rentas de Segunda categoría", "Monto retenido", ayudas::kDeuda},
        {350, "Casilla 350 - Detalle de Renta Bruta por Ganancia de Capital", "", "Detalle de Renta Bruta por Ganancia de Capital",
         "Monto de Ganancia", ayudas::kSegunda},
        {355, "Casilla 355 - Detalle de Pérdidas por Ganancia de Capital", "", "Detalle de Pérdidas por Ganancia de Capital",
         "Monto de Pérdida", ayudas::kSegunda},
    };
    for (const Disposicion& d : disposiciones) {
        if (d.casilla != caja)
            continue;
        if (d.titulo)
            titulo = QString::fromUtf8(d.titulo);
        if (d.frame1)
            setTexto(ctl::ret::kFrame1, QString::fromUtf8(d.frame1));
        if (d.frame2)
            setTexto(ctl::ret::kFrame2, QString::fromUtf8(d.frame2));
        if (d.columna)
            columnaMonto = QString::fromUtf8(d.columna);
        ayuda = d.ayuda;
    }
    setTexto(ctl::ret::kLabel1_1, ConFuente(caja) ? QStringLiteral("Razón social") : kNombreLargo);
    // These boxes identify the payer by RUC alone. The type controls are hidden, and a new header
    // is given type 06 further down.
    const bool sinTipo = caja == 111 || caja == 130 || caja == 131 || caja == 359;
    if (sinTipo) {
        for (ctl::Nombre n : {ctl::ret::kLabel1_14, ctl::ret::kCboTipo, ctl::ret::kTxtDescDoc1})
            setVisible(n, false);
        setTexto(ctl::ret::kLabel1_0, QStringLiteral("RUC"));
    }

    if (!bNuevoCab_) {
        const int t = int(lista_.valorActual(QStringLiteral("tip_doc_ret")).toLongLong());
        const QString s = lista_.valorActual(QStringLiteral("fuente")).toString();
        // The type is stored as a number while the combo's codes have two characters, so 6 is
        // looked up as "06".
        const QString codigo = util().RellenaIzquierda(QString::number(t), 2, QStringLiteral("0"));
        if (seleccionaEnCombo(ctl::ret::kCboTipo, codigo, 2) < 0) {
            // A stored type that the box's list does not offer (an imported header): shown as it is,
            // so that its lines are never taken for another payer's.
            Control& k = c(ctl::ret::kCboTipo);
            // A name or length that cannot be read (shown) is left out.
            const QString nombre = ValorOMuestraError(DescripcionDocumento(ctx.aplicacion(), codigo, 1));
            const Lectura<int> largo = LongitudDocumento(ctx.aplicacion(), codigo);
            // The added entry follows the layout the other methods cut up: two characters of code,
            // five of separator, then the name padded to 60.
            k.items << codigo + QStringLiteral("  -  ") + util().CompletaEspacios(nombre, 60)
                           + (largo.ok() ? QString::number(*largo) : QString());
            if (!largo.ok())
                MuestraErrorTecnico(largo.error());
            // Selects the entry just added at the end, so that codigoTipo returns the stored type.
            k.listIndex = int(k.items.size()) - 1;
        }
        // Must run before the stored number is written: it empties the number for type 06 and puts
        // a generated one in its place for type 80. cboFuente_Click below can run it a second
        // time, for the same reason also ahead of the number.
        CboTipo_Click();
        if (ConFuente(caja)) {
            seleccionaEnCombo(ctl::ret::kCboFuente, s, 2);
            cboFuente_Click();
            setHabilitado(ctl::ret::kCboFuente, false);
        }
        setTexto(ctl::ret::kTxtrucdes, lista_.valorActual(QStringLiteral("num_doc_ret")).toString());
        setHabilitado(ctl::ret::kCboTipo, false);
        const QString razon = lista_.valorActual(QStringLiteral("des_razon")).toString();
        // Types 6 and 80 and the boxes with a source keep one business name, and so does type 0 in
        // box 107. Other headers keep two surnames and the given names, so type 1 in box 130 fills
        // the three separate boxes.
        if (t == 6 || t == 80 || ConFuente(caja)) {
            setTexto(nombre(3), razon);
        } else if (caja == 107 && t == 0) {
            fijaFrames(true);
            setTexto(nombre(3), razon);
        } else {
            setTexto(nombre(0), lista_.valorActual(QStringLiteral("des_ape_pat")).toString());
            setTexto(nombre(1), lista_.valorActual(QStringLiteral("des_ape_mat")).toString());
            setTexto(nombre(2), lista_.valorActual(QStringLiteral("des_nombres")).toString());
        }
        // Picks the frame that matches the name just loaded. For type 00 in box 108, CboTipo_Click
        // showed the business name, but the name went into the three separate boxes, and this call
        // brings them forward.
        txtrucdes_Change();
        // Type and number are the key of the stored lines, so they are locked on an existing
        // header. This comes after CboTipo_Click, which enables the number box for ordinary types.
        deshabilita(ctl::ret::kTxtrucdes, colores::kGris);
        CargoDetalle(t, texto(ctl::ret::kTxtrucdes), s);
        // Taken once the stored lines are loaded and before any button can change them, so that
        // restauraLineas has something to go back to when the changes are refused.
        copiaLineas();
    } else {
        if (sinTipo) {
            // The combo is hidden here, yet the type must still be selected, or codigoTipo would
            // be empty and the lines would have no valid key.
            seleccionaEnCombo(ctl::ret::kCboTipo, QStringLiteral("06"), 2);
            CboTipo_Click();
            fijaFrames(true);
        } else if (codigoTipo().isEmpty()) {
            // No type chosen yet: the number waits for it.
            setHabilitado(ctl::ret::kTxtrucdes, false);
        }
        setTexto(ctl::ret::kLblnumcom, QStringLiteral("Cantidad de registros : 0"));
    }
    if (ConFuente(caja))
        setVisible(ctl::ret::kFranombres, false);
    // Filling the fields is not a change by the user. Left set, the flag would make salir store or
    // ask about a header that was only opened.
    bCabModificada = false;
}

// ---------------------------------------------------------------------------------------------
// Type, source and number

void CabeceraPagador::CboTipo_Click()
{
    // Adapts the number box and the name frames to the selected type. Form_Load and
    // cboFuente_Click call it directly after selecting an entry, since it also clears or generates
    // the number.
    const QString entrada = textoCombo(ctl::ret::kCboTipo);
    const QString codigo = codigoTipo();
    setTexto(ctl::ret::kTxtDescDoc1, Trim(rt::Mid(entrada, 7, 40)));
    // A length that cannot be read (shown) leaves the box's limit as it was.
    if (const Lectura<int> largo = LongitudDocumento(contexto().aplicacion(), QString::number(codigo.toInt())); largo.ok())
        setMaxLength(ctl::ret::kTxtrucdes, *largo);
    else
        MuestraErrorTecnico(largo.error());
    const ctl::Nombre ruc = ctl::ret::kTxtrucdes;
    // First choice of frame: business name for 06, separate names for the rest. Type 80 gets the
    // separate names here too, and its own branch below turns that into the business name.
    if (codigo != QLatin1String("99") && codigo != QLatin1String("00")) {
        if (codigo == QLatin1String("06")) {
            fijaFrames(true);
            setTexto(ruc, QString());
        } else {
            fijaFrames(false);
        }
    }
    if (codigo == QLatin1String("99")) {
        // Type 99 identifies nobody: number and names are emptied and locked, so nothing typed for
        // an earlier type is left behind.
        setHabilitado(ctl::ret::kFraRazon, false);
        setHabilitado(ctl::ret::kFranombres, false);
        deshabilita(ruc, colores::kBotonSistema);
        for (int i = 0; i < 4; ++i) {
            setTexto(nombre(i), QString());
            setColor(nombre(i), colores::kBotonSistema);
        }
        setTexto(ruc, QString());
    } else if (codigo == QLatin1String("00")) {
        setHabilitado(ctl::ret::kFraRazon, true);
        fijaFrames(true);
    } else if (codigo == QLatin1String("80")) {
        setHabilitado(ctl::ret::kFraRazon, true);
        fijaFrames(true);
        // The number of a type 80 document is generated, not typed, so its box is locked and only
        // the business name stays open.
        deshabilita(ruc, colores::kGris);
        setColor(nombre(3), colores::kVentanaSistema);
        // A number that cannot be generated (the error shown) leaves the field empty.
        const Lectura<QString> generado = GeneraNumeroDeDocumento(false);
        if (!generado.ok())
            MuestraErrorTecnico(generado.error());
        setTexto(ruc, generado.ok() ? *generado : QString());
        // With a source, the name of a type 80 payer is not entered either, so its box is greyed
        // and the frame locked.
        if (ConFuente(casilla())) {
            setColor(nombre(3), colores::kGris);
            setHabilitado(ctl::ret::kFraRazon, false);
        }
    } else if (!codigo.isEmpty()) {
        // Restores what types 99 and 80 disabled, for a user who moves from one of them to an
        // ordinary type. An empty code reaches none of the branches and changes nothing here.
        setHabilitado(ctl::ret::kFraRazon, true);
        setHabilitado(ctl::ret::kFranombres, true);
        setHabilitado(ruc, true);
        setColor(ruc, colores::kVentanaSistema);
        for (int i = 0; i < 4; ++i)
            setColor(nombre(i), colores::kVentanaSistema);
        // The loop above gave this box the normal window colour, so a sent declaration needs its
        // grey and its lock put back.
        if (contexto().bEnviada)
            deshabilita(nombre(3), colores::kGris);
    }
    if (ConFuente(casilla()))
        setVisible(ctl::ret::kFranombres, false);
    // Only for a payer being added: a stored header of type 00 opens without the message. The
    // number gets the focus only if it can be typed, which leaves out types 99 and 80.
    if (bNuevoCab_) {
        if (codigo == QLatin1String("00")) {
            MensajeError(QStringLiteral("No se permite registrar este tipo de documento de modo interactivo"), titulo);
            pideFoco(ctl::ret::kCboTipo);
        } else if (visible(ctl::ret::kCboTipo) && habilitado(ruc)) {
            pideFoco(ruc);
        }
    }
}

// The source decides the document type: 01 selects 06, while 02 and 03 select 80, which also
// generates a number. Any other source leaves the type as it is.
void CabeceraPagador::cboFuente_Click()
{
    setTexto(ctl::ret::kLblFuente, Trim(rt::Mid(textoCombo(ctl::ret::kCboFuente), 7, 65)));
    const QString fuente = codigoFuente();
    QString tipo;
    if (fuente == QLatin1String("01"))
        tipo = QStringLiteral("06");
    else if (fuente == QLatin1String("02") || fuente == QLatin1String("03"))
        tipo = QStringLiteral("80");
    if (!tipo.isEmpty()) {
        seleccionaEnCombo(ctl::ret::kCboTipo, tipo, 2);
        CboTipo_Click();
    }
}

void CabeceraPagador::txtrucdes_Change()
{
    // Shows the business name for types 06 and 80, for boxes with a source and for type 00 in box
    // 107, the same cases in which Form_Load reads the name from des_razon.
    const QString codigo = codigoTipo();
    fijaFrames(codigo == QLatin1String("06") || codigo == QLatin1String("80") || ConFuente(casilla())
               || (casilla() == 107 && codigo == QLatin1String("00")));
    if (ConFuente(casilla()))
        setVisible(ctl::ret::kFranombres, false);
}

// Returns the key to be accepted, or 0 to swallow it. Enter passes unfiltered.
int CabeceraPagador::txtrucdes_KeyPress(int tecla)
{
    bCabModificada = true;
    tecla = util().TeclaMayuscula(tecla);
    if (tecla == 13)
        return tecla;
    const QString entrada = textoCombo(ctl::ret::kCboTipo);
    if (entrada.isEmpty())
        return 0; // no type: no data kind to filter by
    // The character at position 71 of the combo entry gives the kind of number: "0" admits letters
    // and digits, anything else digits only.
    if (Trim(rt::Mid(entrada, 71, 1)) == QLatin1String("0"))
        return util().FiltraTeclaAlfanumerico(tecla);
    return util().FiltraTeclaNumero(tecla, false);
}

int CabeceraPagador::txtNombre_KeyPress(int tecla)
{
    tecla = util().TeclaMayuscula(tecla);
    if (tecla == 13)
        return tecla;
    tecla = util().FiltraTeclaNombre(tecla, 1);
    // A name typed over is a change of the header, which Salir stores.
    if (tecla != 0)
        bCabModificada = true;
    return tecla;
}

// ---------------------------------------------------------------------------------------------
// Buttons

void CabeceraPagador::gridRet_DblClick()
{
    // The click handler does not look at whether its button is enabled, so a sent declaration has
    // to be stopped here.
    if (!contexto().bEnviada)
        cmdDetalle_Click(1);
}

void CabeceraPagador::cmdDetalle_Click(int indice)
{
    // Each button goes through its checks in order and returns at the first that fails, leaving
    // the window open. A count that could not be read also stops the action, so it is never taken
    // for zero lines.
    foco.clear();
    // Type 00 cannot be entered by hand, so every button but Salir refuses it for a new payer.
    if (indice != 4 && bNuevoCab_ && codigoTipo() == QLatin1String("00")) {
        MensajeError(QStringLiteral("No se permite registrar este tipo de documento de modo interactivo"), titulo);
        pideFoco(ctl::ret::kCboTipo);
        return;
    }
    // A new payer's type and number may already have lines (stored without a header): they are copied
    // before a line button can change them, for a No to keeping the changes to put back.
    if (indice < 3 && bNuevoCab_ && (!copiadas_ || claveCopia_ != claveLineas(tipo(), numero())))
        copiaLineas();
    QString num = numero();
    switch (indice) {
    case 0:
        bNuevoDet = true;
        // The key is checked for repetition before the header is validated, so no line is added
        // under a payer who is already in the list.
        if (bNuevoCab_ && Repetido(true))
            return;
        if (!ValidaCab(true))
            return;
        bCabModificada = true;
        if (abrir_)
            abrir_(*this);
        refrescaLista();
        return;
    case 1: {
        if (bNuevoCab_ && Repetido(false))
            return;
        const Lectura<long> n = CanDet(tipo(), num);
        if (!n.ok())
            return;
        if (*n == 0) {
            MensajeError(textos::kNoModificar, titulo);
            return;
        }
        bNuevoDet = false;
        // Read before the line window opens, so that the same line can be selected again
        // afterwards, provided there are still lines.
        const int recordada = posicionLinea_;
        bCabModificada = true;
        if (abrir_)
            abrir_(*this);
        if (!lineas_.isEmpty() && recordada >= 0)
            setPosicionLinea(recordada);
        refrescaLista();
        return;
    }
    case 2: {
        bNuevoDet = false;
        bCabModificada = true;
        if (bNuevoCab_ && Repetido(false))
            return;
        const Lectura<long> n = CanDet(tipo(), num);
        if (!n.ok())
            return;
        if (*n == 0) {
            MensajeError(textos::kNoEliminar, titulo);
        } else {
            (void)Eliminar(); // shows its outcome
            // Counts again after the deletion, so that the label shows the lines that are left.
            num = numero();
            (void)CanDet(tipo(), num); // the label; a failed count is shown
        }
        refrescaLista();
        return;
    }
    case 3: {
        // Accepting needs a payer not repeated, a valid header, at least one line and a total that
        // fits, all checked before GrabarDet writes anything.
        if (bNuevoCab_ && Repetido(true))
            return;
        if (!ValidaCab(true))
            return;
        const Lectura<long> n = CanDet(tipo(), num);
        if (!n.ok())
            return;
        if (*n == 0) {
            MensajeError(QStringLiteral("Debe ingresar al menos un registro"), titulo);
            return;
        }
        // Lines that give no total (a stored amount the rule refuses) keep the header's total as stored.
        if (const Lectura<QString> suma = SumaMontoDet(); !suma.ok() && MontoRehusado(suma.error())) {
            aceptaSinTotal(suma.error());
            return;
        }
        if (!totalCabe(true))
            return;
        if (!GrabarDet())
            return;
        cierraGrabada();
        return;
    }
    case 4:
        salir();
        return;
    default:
        return;
    }
}

void CabeceraPagador::cierraGrabada()
{
    cerrada = true;
    refrescaLista();
}

bool CabeceraPagador::descartaCabecera()
{
    // Deletes by type, number and source. On false the callers leave the window open, since the
    // payer is still stored.
    if (!lista_.eliminar_RetPer(tipo(), numero(), codigoFuente()))
        return false;
    refrescaLista();
    return true;
}

void CabeceraPagador::saleSinTotal(const db::DbError& rechazo)
{
    // Any answer but Yes counts as No.
    if (rt::MsgBox(kPreguntaCambios, rt::MsgButtons::YesNo, rt::MsgIcon::Question, titulo) != rt::MsgAnswer::Yes) {
        // The payer's lines as they were before the window changed them; its header row as stored (a
        // new payer's never written).
        if (!restauraLineas())
            return;
        cerrada = true;
        refrescaLista();
        return;
    }
    // A new payer skips this check because aceptaSinTotal writes no header for one. For a stored
    // payer the header is about to be written, so it must be valid.
    if (!bNuevoCab_ && !ValidaCab(true))
        return;
    aceptaSinTotal(rechazo);
}

void CabeceraPagador::aceptaSinTotal(const db::DbError& rechazo)
{
    // A new payer's header is not written: a row without its lines' total would count as none in the box.
    if (!bNuevoCab_ && !grabaCabecera(false, false))
        return;
    // The refused amount is reported only once the header is stored, and the window closes all the
    // same. If storing fails, the return above keeps it open.
    MuestraErrorTecnico(rechazo);
    cierraGrabada();
}

void CabeceraPagador::salir()
{
    // Nothing can have changed in a sent declaration, so it closes without counting or asking.
    if (contexto().bEnviada) {
        cerrada = true;
        refrescaLista();
        return;
    }
    // A new payer whose key is already taken is left without storing or deleting anything, since
    // deleting by that key would reach the other header. If the check cannot be read, the window
    // stays open.
    if (bNuevoCab_) {
        const Lectura<bool> r = leeRepetido(false);
        if (!r.ok())
            return;
        if (*r) {
            cerrada = true;
            return;
        }
    }
    QString num = numero();
    const Lectura<long> cuenta = CanDet(tipo(), num);
    if (!cuenta.ok())
        return;
    const long n = *cuenta;
    // A payer without lines is not kept: after a Yes the header is deleted. If the number box is
    // blank, as with type 99, there is no question and the window just closes.
    if (n == 0 && !Trim(texto(ctl::ret::kTxtrucdes)).isEmpty()) {
        if (rt::MsgBox(QStringLiteral("No ha ingresado detalle de la casilla, Si sale se borrará este registro. ¿Esta seguro?"),
                       rt::MsgButtons::YesNo, rt::MsgIcon::Question, titulo)
            != rt::MsgAnswer::Yes)
            return;
        if (!descartaCabecera())
            return;
        cerrada = true;
        return;
    }
    // Lines with nothing modified skip this block and close at the end. With 3 lines and a changed
    // name, the changes are dealt with here first.
    if (n > 0 && bCabModificada) {
        // Lines that give no total never hold the preparer here: asked whether to keep the changes.
        if (const Lectura<QString> suma = SumaMontoDet(); !suma.ok() && MontoRehusado(suma.error())) {
            saleSinTotal(suma.error());
            return;
        }
        if (bNuevoCab_) {
            // For a new payer, Yes stores header and lines, and any other answer deletes what was
            // entered under this key. If either step fails, the window stays open.
            if (rt::MsgBox(kPreguntaCambios, rt::MsgButtons::YesNo, rt::MsgIcon::Question, titulo)
                == rt::MsgAnswer::Yes) {
                if (!totalCabe(true) || !GrabarDet())
                    return;
                cierraGrabada();
            } else if (descartaCabecera()) {
                cerrada = true;
            }
            return;
        }
        // A stored payer's changes are saved without a question. A header that is not valid or a
        // total that does not fit keeps the window open to be corrected.
        if (!ValidaCab(true) || !totalCabe(true))
            return;
        if (GrabarDetSal())
            cierraGrabada();
        return;
    }
    // Reached when there is nothing to store: no lines and no number, or lines left unmodified.
    cerrada = true;
    refrescaLista();
}
