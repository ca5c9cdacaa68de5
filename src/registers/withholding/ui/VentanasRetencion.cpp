/*
 * Builds the Qt dialogs for the payer list, one payer, a payer's lines and a dividend entry. Each
 * concrete window owns its model as a member and passes its base a reference to it; the
 * constructor lays out the controls, wires keys, changes and clicks to the model, then calls
 * Form_Load and refleja. A model opens a further window through a callback given to its
 * constructor, and that window runs modally as a local object. The two grids take new rows when
 * the model's version number has moved, and the selected row is carried both ways between grid and
 * model.
 */
#include "registers/withholding/ui/VentanasRetencion.h"
#include "registers/withholding/NombresRetencion.h"

#include "declaration/ui/Controles.h"

#include "platform/runtime/LongestTexts.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Grid.h"
#include "platform/ui/MaskedBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Units.h"
#include "platform/ui/WindowGeometry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The mask of a period or date whose year is fixed ("##/\2\0\1\2").
QString mascaraAnio(const QString& digitos, const QString& anio)
{
    // Each character of the year gets a backslash, which makes it fixed text in the mask instead
    // of a position to type. With "##/##/" and the year 2012 the result is ##/##/\2\0\1\2; an
    // empty year returns the digits part unchanged.
    QString m = digitos;
    for (QChar c : anio)
        m += QLatin1Char('\\') + c;
    return m;
}

// Widths are in twips, 1440 to the inch, so 1500 is a little over an inch. Formats, alignment,
// value lists and fit texts keep the defaults of GridColumn; callers set them on the returned copy
// or on the column just appended.
ui::GridColumn columna(const char* campo, const QString& titulo, int ancho, bool visible = true)
{
    ui::GridColumn c;
    c.field = QString::fromLatin1(campo);
    c.caption = titulo;
    c.widthTwips = ancho;
    c.visible = visible;
    return c;
}

// The stretch goes in before the buttons, so spare width collects on the left and the buttons end
// at the right edge in the order given. The outer layout takes ownership of the row.
void filaBotones(QBoxLayout* l, std::initializer_list<QWidget*> botones)
{
    auto* h = new QHBoxLayout;
    h->addStretch();
    for (QWidget* b : botones)
        h->addWidget(b);
    l->addLayout(h);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The list window of the pattern

VentanaLista::VentanaLista(ListaRegistro& lista, QWidget* padre) : VentanaRegistro(lista, padre), lista_(lista) {}

// Has to be called from the body of the derived constructor: it reads the description from lista_,
// and that object is a member of the derived window, not yet constructed while the constructor of
// VentanaLista runs. The grid is left without columns or rows, which the derived window supplies
// afterwards.
void VentanaLista::armaVentana(ctl::Nombre nombreGrid, ctl::Nombre etiquetaTotal)
{
    const DescripcionLista& d = lista_.descripcion();
    auto* raiz = new QVBoxLayout(this);
    // Narrow margins: the grid's columns show their widest texts whole and take the room.
    raiz->setContentsMargins(4, 4, 4, 4);
    QGroupBox* f = marco(ctl::ret::kFrame6, this);
    raiz->addWidget(f);
    disposicion_ = new QGridLayout(f);
    const QMargins m = disposicion_->contentsMargins();
    // The top and bottom margins stay as the layout had them; just the sides are narrowed.
    disposicion_->setContentsMargins(4, m.top(), 4, m.bottom());
    grid_ = new ui::Grid(f);
    grid_->setObjectName(nombreGrid);
    disposicion_->addWidget(grid_, 1, 0, 1, 4);
    disposicion_->addWidget(etiqueta(d.etiquetaCantidad, f), 2, 0);
    disposicion_->addWidget(etiqueta(etiquetaTotal, f), 2, 2, Qt::AlignRight);
    QLabel* total = etiqueta(d.etiquetaTotal, f);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->setFrameShape(QFrame::Box);
    total->setMinimumWidth(140);
    disposicion_->addWidget(total, 2, 3);
    QList<QWidget*> b;
    // The loop index is also the argument of CmdITF_Click, so the position of a button here and
    // its case in the model must stay in step. Index 3 is the exit.
    for (int i = 0; i < 4; ++i)
        b << boton(
            d.boton.en(i), this, [this, i] { lista_.CmdITF_Click(i); }, i == 3 ? Papel::Salida : Papel::Accion);
    filaBotones(raiz, {b[0], b[1], b[2], b[3]});
    // A negative row means that no row is current, and the model then keeps its last position. The
    // position is set directly, not through actua, so moving along the rows does not set off a
    // refresh of the windows.
    connect(grid_, &ui::Grid::currentRowChanged, this, [this](int fila) {
        if (fila >= 0)
            lista_.setPosicion(fila);
    });
    // Unlike a row change, a double click goes through actua, because it may open another window
    // and change what has to be shown afterwards.
    connect(grid_, &ui::Grid::rowDoubleClicked, this, [this] { actua([this] { lista_.Grid_DblClick(); }); });
}

// The labels and other controls are brought up to date by the base first, then the rows and the
// selection of the grid. The rows must come before the selection, since a position of the model
// refers to the new rows.
void VentanaLista::refleja()
{
    VentanaRegistro::refleja();
    // The grid does not exist until armaVentana has run, so an earlier call ends here.
    if (!grid_)
        return;
    // Reloading the rows is tied to the version, so a refresh after an action that changed no row
    // leaves the grid alone. version_ starts at -1, which makes the first refresh load the rows as
    // long as the list's own version is not -1.
    if (version_ != lista_.version()) {
        version_ = lista_.version();
        grid_->setRows(lista_.campos(), lista_.filas());
    }
    // Comparing first avoids setting a row that is already current, which keeps this and the row
    // change handler from answering each other. A negative position, as with no row chosen, leaves
    // the grid's selection as it is.
    if (grid_->currentRow() != lista_.posicion() && lista_.posicion() >= 0)
        grid_->setCurrentRow(lista_.posicion());
}

// ---------------------------------------------------------------------------------------------
// frmRet

frmRet::frmRet(const ContextoRegistro& ctx, const QString& sCasilla, QWidget* padre)
    : VentanaLista(lista_, padre), lista_(ctx, sCasilla, [this](ListaPagadores& l) { abreEntrada(l); })
{
    setObjectName(QStringLiteral("frmRet"));
    armaVentana(ctl::ret::kGrid_Dividendos, ctl::ret::kLbIng);
    // The cast relies on armaVentana, which has just made the control of this name with marco; the
    // call must therefore stay after it.
    QGroupBox* f = static_cast<QGroupBox*>(control(ctl::ret::kFrame6));
    disposicion()->addWidget(etiqueta(ctl::ret::kLblNum, f), 0, 0);
    disposicion()->addWidget(etiqueta(ctl::ret::kLabel1, f), 0, 1, 1, 3);

    // The box number decides captions, widths and visible columns below. It is read before
    // Form_Load, as are the amount caption and the value lists, so these calls on the model must
    // work on a list that is constructed but not loaded.
    const int caja = lista_.casilla();
    QList<ui::GridColumn> cols;
    // Boxes 519 and 522 have captions of their own and the rest share the general one. In the next
    // column a box with a source of income shares the caption of 522: a box for which ConFuente
    // holds shows "Número de Documento" here and "Razón Social" there.
    cols << columna("num_doc_ret", caja == 519 ? QStringLiteral("RUC del donatario") : caja == 522 ? QStringLiteral("Número de RUC")
                                                                                                   : QStringLiteral("Número de Documento"),
                    1500);
    cols.back().fitTexts = {rt::kLongestRuc};
    cols << columna("describe", caja == 519 ? QStringLiteral("Nombre o denominación del donatario") : (caja == 522 || ConFuente(caja)) ? QStringLiteral("Razón Social")
                                                                                                                                       : QStringLiteral("Apellidos y Nombres / Razón social"),
                    caja == 519 ? 3000 : 3500);
    cols.back().fitTexts = {rt::kLongestName};
    ui::GridColumn monto = columna("mto_total", lista_.captionColumnaMonto(), 1800);
    monto.numberFormat = QStringLiteral("###,###,###,##0.#0");
    monto.alignment = Qt::AlignRight | Qt::AlignVCenter;
    monto.fitTexts = {rt::kLongestAmount};
    cols << monto;
    // These four parts of the name are declared with no caption, no width and hidden; the name on
    // screen comes from the "describe" column.
    for (const char* parte : {"des_razon", "des_ape_pat", "des_ape_mat", "des_nombres"})
        cols << columna(parte, QString(), 0, false);
    ui::GridColumn tipo = columna("tip_doc_ret", QStringLiteral("Tipo de documento"), 1800, !SinLineas(caja));
    tipo.valueItems = lista_.CargarDesDoc();
    cols << tipo;
    ui::GridColumn movimiento = columna("movimiento", QStringLiteral("Movimiento bancario al 31/12/") + ctx.sEjercicio, 1800, false);
    movimiento.numberFormat = QStringLiteral("###,###,###,##0.#0");
    movimiento.fitTexts = {rt::kLongestAmount};
    cols << movimiento;
    ui::GridColumn fecha = columna("fec_donacion", QStringLiteral("Fecha de la donación"), 1500, caja == 519);
    fecha.numberFormat = QStringLiteral("dd/mm/yyyy");
    cols << fecha;
    ui::GridColumn fuente = columna("fuente", caja == 355 ? QStringLiteral("Fuente de Pérdida") : QStringLiteral("Fuente de Renta"), 3000,
                                    ConFuente(caja));
    fuente.valueItems = lista_.CargarDesFuente();
    cols << fuente;
    // The loop picks its columns by their value list rather than by index, so it does not depend
    // on the order above. Width 0 replaces the 1800 and 3000 given to the document type and the
    // source.
    if (ConFuente(caja)) {
        // The source and the document type, names of fixed lists, take up to three lines each: beside
        // the name of 40 letters on one, the list opens within a screen 1024 pixels wide.
        for (ui::GridColumn& c : cols)
            if (!c.valueItems.isEmpty()) {
                c.lines = 3;
                c.widthTwips = 0;
            }
    }
    grid()->setColumns(cols);

    // The columns are in place before the model loads and refleja hands over the rows.
    lista_.Form_Load();
    refleja();
    // This is a starting size; growToContent comes last because it needs the finished columns and
    // labels to judge the room they take.
    resize(760, 420);
    ui::growToContent(this);
}

// A list without lines goes straight to the single entry window, with a null header because there
// is no payer window in between; the mode comes from the list. Otherwise the payer window opens
// and deals with the lines itself. Each dialog lives on the stack, so its model is gone once
// MuestraVentana returns and results must have reached the list by then.
void frmRet::abreEntrada(ListaPagadores& l)
{
    if (l.sinLineas()) {
        frmOtrasdet w(l, nullptr, l.modoEntrada, this);
        MuestraVentana(w);
    } else {
        frmRetCab w(l, l.bNuevoCab, this);
        MuestraVentana(w);
    }
}

// ---------------------------------------------------------------------------------------------
// frmRetCab

frmRetCab::frmRetCab(ListaPagadores& lista, bool bNuevoCab, QWidget* padre)
    : VentanaRegistro(cab_, padre), cab_(lista, bNuevoCab, [this](CabeceraPagador& c) { abreLinea(c); })
{
    setObjectName(QStringLiteral("frmRetCab"));
    auto* raiz = new QVBoxLayout(this);
    QGroupBox* f1 = marco(ctl::ret::kFrame1, this);
    raiz->addWidget(f1);
    auto* g = new QGridLayout(f1);
    g->addWidget(etiqueta(ctl::ret::kLblFuenteRenta, f1), 0, 0);
    g->addWidget(combo(ctl::ret::kCboFuente, f1, [this] { cab_.cboFuente_Click(); }), 0, 1);
    g->addWidget(etiqueta(ctl::ret::kLblFuente, f1), 0, 2, 1, 2);
    g->addWidget(etiqueta(ctl::ret::kLabel1_14, f1), 1, 0);
    g->addWidget(combo(ctl::ret::kCboTipo, f1, [this] { cab_.CboTipo_Click(); }), 1, 1);
    ui::TextBox* desc = caja(ctl::ret::kTxtDescDoc1, f1);
    // This box shows the description of the type chosen in the combo box beside it, so the user
    // cannot type in it; it gets room for 40 characters.
    ui::showAsReadOnly(desc);
    desc->setMinimumWidth(ui::boxWidthForChars(desc, 40));
    g->addWidget(desc, 1, 2, 1, 2);
    g->addWidget(etiqueta(ctl::ret::kLabel1_0, f1), 2, 0);
    g->addWidget(caja(ctl::ret::kTxtrucdes, f1), 2, 1);
    QGroupBox* razon = marco(ctl::ret::kFraRazon, f1);
    auto* gr = new QGridLayout(razon);
    gr->addWidget(etiqueta(ctl::ret::kLabel1_1, razon), 0, 0);
    ui::TextBox* nombreRazon = caja(ctl::ret::kTxtNombre_3, razon);
    nombreRazon->setMinimumWidth(ui::boxWidthForChars(nombreRazon, 40));
    gr->addWidget(nombreRazon, 0, 1);
    g->addWidget(razon, 3, 0, 1, 4);
    QGroupBox* nombres = marco(ctl::ret::kFranombres, f1);
    auto* gn = new QGridLayout(nombres);
    // Labels 0 and 1 are already used for the number and the company name, so the labels here run
    // two ahead of the boxes: box 0 goes with label 2, box 2 with label 4.
    for (int i = 0; i < 3; ++i) {
        gn->addWidget(etiqueta(ctl::ret::kLabel1.en(i + 2), nombres), i, 0);
        gn->addWidget(caja(ctl::ret::kTxtNombre.en(i), nombres), i, 1);
    }
    g->addWidget(nombres, 4, 0, 1, 4);

    QGroupBox* f2 = marco(ctl::ret::kFrame2, this);
    raiz->addWidget(f2);
    auto* l2 = new QVBoxLayout(f2);
    grid_ = new ui::Grid(f2);
    grid_->setObjectName(ctl::ret::kGridRet);
    l2->addWidget(grid_);
    l2->addWidget(etiqueta(ctl::ret::kLblnumcom, f2));
    QList<QWidget*> b;
    // The index is passed on to cmdDetalle_Click. Buttons 0 to 2 act on the lines and sit inside
    // their frame; 3 and 4 act on the payer and sit at the foot of the window, 4 being the exit.
    // The parent given here has to match the layout that receives the button below.
    for (int i = 0; i < 5; ++i)
        b << boton(
            ctl::ret::kCmdDetalle.en(i), i < 3 ? static_cast<QWidget*>(f2) : this, [this, i] { cab_.cmdDetalle_Click(i); },
            i == 4 ? Papel::Salida : Papel::Accion);
    filaBotones(l2, {b[0], b[1], b[2]});
    filaBotones(raiz, {b[3], b[4]});

    // The filters of this window ignore the second argument, so none of them asks to move on at
    // Enter.
    teclas(ctl::ret::kTxtrucdes, [this](int k, bool*) { return cab_.txtrucdes_KeyPress(k); });
    alCambiar(ctl::ret::kTxtrucdes, [this] { cab_.txtrucdes_Change(); });
    // The loop runs to index 3 to take in the company name box, laid out apart from the three name
    // parts, so that all four share one key filter.
    for (int i = 0; i < 4; ++i)
        teclas(ctl::ret::kTxtNombre.en(i), [this](int k, bool*) { return cab_.txtNombre_KeyPress(k); });
    // As in the list window, a negative row is ignored and the model keeps its line.
    connect(grid_, &ui::Grid::currentRowChanged, this, [this](int fila) {
        if (fila >= 0)
            cab_.setPosicionLinea(fila);
    });
    connect(grid_, &ui::Grid::rowDoubleClicked, this, [this] { actua([this] { cab_.gridRet_DblClick(); }); });

    // The model is loaded before the columns are built, and the amount column then takes its
    // caption from cab_.columnaMonto. In frmRet the order is the other way round, so the two
    // constructors should not be aligned without checking where that field is set.
    cab_.Form_Load();
    // Box 107 holds payment vouchers, with type, series, number and date. For other boxes those
    // four columns are hidden, not left out, and the amount and the period share the width with
    // 2335 twips each.
    const bool comprobantes = lista.casilla() == 107;
    QList<ui::GridColumn> cols;
    ui::GridColumn tipo = columna("tip_cp", QStringLiteral("Tipo de CDP"), 2200, comprobantes);
    tipo.valueItems = cab_.CargarTipDocRet();
    cols << tipo << columna("num_serie_cp", QStringLiteral("Serie"), 800, comprobantes)
         << columna("num_cp", QStringLiteral("Número CDP"), 1200, comprobantes);
    ui::GridColumn fecha = columna("fec_emision_cp", QStringLiteral("Fecha de emisión"), 1300, comprobantes);
    fecha.numberFormat = QStringLiteral("dd/mm/yyyy");
    cols << fecha;
    ui::GridColumn monto = columna(comprobantes ? "mto_imp_cp" : "mto_retenido", cab_.columnaMonto,
                                   comprobantes ? 1800 : 2335);
    monto.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // The widest amounts a line takes, as the grid shows them: a voucher's twelve whole digits, a credit
    // note's eleven in parentheses; a withholding's ten.
    monto.fitTexts = comprobantes ? QStringList{rt::kLongestAmount, QStringLiteral("(99,999,999,999.99)")}
                                  : QStringList{QStringLiteral("9,999,999,999.99")};
    cols << monto << columna("periodo", QStringLiteral("Periodo"), comprobantes ? 1000 : 2335);
    grid_->setColumns(cols);
    // Index 4 is the amount: type, series, number and date come before it, hidden or not. A column
    // added ahead of it requires changing this number. The model writes the amount with the
    // voucher type of the same row at hand, because a credit note is shown in parentheses; other
    // cells keep the text they came with.
    grid_->setCellFormatter([this](int fila, int columnaGrid, const QVariant& raw, const QString& texto) {
        return columnaGrid == 4
                   ? cab_.TextoMontoLinea(raw, grid_->gridModel()->fieldValue(fila, QStringLiteral("tip_cp")))
                   : texto;
    });
    refleja();
    resize(680, 520);
    ui::growToContent(this);
}

// Works as the refresh of the list window does, but without a test for a missing grid, so it must
// not be called before the constructor has created grid_.
void frmRetCab::refleja()
{
    VentanaRegistro::refleja();
    if (version_ != cab_.versionLineas()) {
        version_ = cab_.versionLineas();
        grid_->setRows(cab_.camposLineas(), cab_.lineas());
    }
    if (grid_->currentRow() != cab_.posicionLinea() && cab_.posicionLinea() >= 0)
        grid_->setCurrentRow(cab_.posicionLinea());
}

// Qt calls this on Escape. While the payer is open the key is turned into a press of the exit, so
// that the model's own leaving steps run; once cerrada is set the base takes over and the exit is
// not pressed a second time.
void frmRetCab::reject()
{
    if (cab_.cerrada) {
        VentanaRegistro::reject();
        return;
    }
    (void)PulsaSalida(this);
}

// Box 107 edits a voucher in its own window. Other boxes use the window shared with the list, this
// time with a payer, and the new-line flag is translated into the mode which that window expects.
void frmRetCab::abreLinea(CabeceraPagador& c)
{
    if (c.casilla() == 107) {
        frmRetDet w(c, c.bNuevoDet, this);
        MuestraVentana(w);
    } else {
        frmOtrasdet w(c.lista(), &c, c.bNuevoDet ? ModoEntrada::Nuevo : ModoEntrada::Modifica, this);
        MuestraVentana(w);
    }
    // The line window has closed by now, so the lines it added or changed are shown at once.
    refleja();
}

// ---------------------------------------------------------------------------------------------
// frmRetDet

frmRetDet::frmRetDet(CabeceraPagador& cab, bool bNuevoDet, QWidget* padre)
    : VentanaRegistro(linea_, padre), linea_(cab, bNuevoDet)
{
    setObjectName(QStringLiteral("frmRetDet"));
    auto* raiz = new QVBoxLayout(this);
    QGroupBox* f = marco(ctl::ret::kFrame1, this);
    raiz->addWidget(f);
    auto* g = new QGridLayout(f);
    const QString anio = cab.contexto().sEjercicio;
    g->addWidget(etiqueta(ctl::ret::kLabel_0, f), 0, 0);
    // The year of the period is fixed to the exercise, so the user types two digits for the month.
    // The issue date further down has an open mask and accepts a year of its own.
    g->addWidget(mascara(ctl::ret::kMkePeriodo, mascaraAnio(QStringLiteral("##/"), anio), f), 0, 1);
    g->addWidget(etiqueta(ctl::ret::kLabel_1, f), 1, 0);
    g->addWidget(combo(ctl::ret::kCmbRetencion, f, [this] { linea_.CmbRetencion_Click(); }), 1, 1);
    g->addWidget(etiqueta(ctl::ret::kLbltip, f), 1, 2);
    g->addWidget(etiqueta(ctl::ret::kLabel_2, f), 2, 0);
    g->addWidget(caja(ctl::ret::kTxtSerOri, f), 2, 1);
    g->addWidget(etiqueta(ctl::ret::kLabel_3, f), 3, 0);
    g->addWidget(caja(ctl::ret::kTxtNumOri, f), 3, 1);
    g->addWidget(etiqueta(ctl::ret::kLabel_4, f), 4, 0);
    g->addWidget(mascara(ctl::ret::kMskFecEmiOri, QStringLiteral("##/##/####"), f), 4, 1);
    g->addWidget(etiqueta(ctl::ret::kLabel_5, f), 5, 0);
    ui::TextBox* importe = caja(ctl::ret::kTxtImporte, f);
    importe->setAlignment(Qt::AlignRight);
    g->addWidget(importe, 5, 1);
    filaBotones(raiz, {boton(ctl::ret::kCmddetalle_0, this, [this] { linea_.cmddetalle_Click(0); }),
                       boton(
                           ctl::ret::kCmddetalle_1, this, [this] { linea_.cmddetalle_Click(1); }, Papel::Salida)});

    teclas(ctl::ret::kMkePeriodo, [this](int k, bool* s) { return linea_.MkePeriodo_KeyPress(k, s); });
    teclas(ctl::ret::kTxtSerOri, [this](int k, bool* s) { return linea_.TxtSerOri_KeyPress(k, s); });
    teclas(ctl::ret::kTxtNumOri, [this](int k, bool* s) { return linea_.txtNumOri_KeyPress(k, s); });
    teclas(ctl::ret::kMskFecEmiOri, [this](int k, bool* s) { return linea_.mskFecEmiOri_KeyPress(k, s); });
    // With no digit counts given, a key is not refused here for the length of the amount.
    monto(ctl::ret::kTxtImporte);
    // The selected text goes with the key because a typed key replaces the selection: the model
    // cannot judge the resulting amount from the current text alone. The box is captured as a
    // pointer, and it lives as long as the window.
    teclas(ctl::ret::kTxtImporte, [this, importe](int k, bool* s) { return linea_.txtImporte_KeyPress(k, importe->selectedText(), s); });
    alSalir(ctl::ret::kTxtSerOri, [this] { linea_.TxtSerOri_LostFocus(); });
    alSalir(ctl::ret::kTxtNumOri, [this] { linea_.txtNumOri_LostFocus(); });
    alEntrar(ctl::ret::kTxtImporte, [this] { linea_.txtImporte_GotFocus(); });
    alSalir(ctl::ret::kTxtImporte, [this] { linea_.txtImporte_LostFocus(); });

    linea_.Form_Load();
    refleja();
    // Comes last because the widest item can be measured only when the combo box already has its
    // items.
    reservaDescripcion(ctl::ret::kLbltip, ctl::ret::kCmbRetencion);
}

// ---------------------------------------------------------------------------------------------
// frmOtrasdet

frmOtrasdet::frmOtrasdet(ListaPagadores& lista, CabeceraPagador* cab, ModoEntrada modo, QWidget* padre)
    : VentanaRegistro(linea_, padre), linea_(lista, cab, modo)
{
    // Serves both callers: cab is the payer when a line is being edited and null when the row
    // belongs directly to the list. The model receives the same pointer and mode.
    setObjectName(QStringLiteral("frmOtrasdet"));
    const QString anio = lista.contexto().sEjercicio;
    auto* raiz = new QVBoxLayout(this);
    QGroupBox* f1 = marco(ctl::ret::kFrame1, this);
    raiz->addWidget(f1);
    auto* l1 = new QVBoxLayout(f1);
    QGroupBox* f2 = marco(ctl::ret::kFrame2, f1);
    l1->addWidget(f2);
    auto* g = new QGridLayout(f2);
    // Boxes 519 and 522: the number first, then the name.
    g->addWidget(etiqueta(ctl::ret::kLabel1_0, f2), 0, 0);
    g->addWidget(caja(ctl::ret::kTxtNumRUC, f2), 0, 1);
    g->addWidget(etiqueta(ctl::ret::kLabel3, f2), 1, 0);
    ui::TextBox* tipo = caja(ctl::ret::kTxtTipo, f2);
    ui::showAsReadOnly(tipo);
    tipo->setMinimumWidth(ui::boxWidthForChars(tipo, 40));
    g->addWidget(tipo, 1, 1);
    g->addWidget(etiqueta(ctl::ret::kLabel1_1, f2), 2, 0);
    ui::TextBox* razonDonatario = caja(ctl::ret::kTxtRazon, f2);
    razonDonatario->setMinimumWidth(ui::boxWidthForChars(razonDonatario, 40));
    g->addWidget(razonDonatario, 2, 1);
    g->addWidget(etiqueta(ctl::ret::kLblFuente, f2), 3, 0);
    ui::TextBox* fuente = caja(ctl::ret::kTxtFuente, f2);
    ui::showAsReadOnly(fuente);
    g->addWidget(fuente, 3, 1);
    auto* g1 = new QGridLayout;
    l1->addLayout(g1);
    g1->addWidget(etiqueta(ctl::ret::kLabel2, f1), 0, 0);
    g1->addWidget(mascara(ctl::ret::kMkePeriodo, mascaraAnio(QStringLiteral("##/"), anio), f1), 0, 1);
    g1->addWidget(etiqueta(ctl::ret::kLblFec_Donacion, f1), 1, 0);
    g1->addWidget(mascara(ctl::ret::kMskFec_donacion, mascaraAnio(QStringLiteral("##/##/"), anio), f1), 1, 1);
    g1->addWidget(etiqueta(ctl::ret::kLabel1_2, f1), 2, 0);
    ui::TextBox* monto = caja(ctl::ret::kTxtMtoRetenido, f1);
    monto->setAlignment(Qt::AlignRight);
    g1->addWidget(monto, 2, 1);
    filaBotones(raiz, {boton(ctl::ret::kCmdITF_0, this, [this] { linea_.CmdITF_Click(0); }),
                       boton(
                           ctl::ret::kCmdITF_1, this, [this] { linea_.CmdITF_Click(1); }, Papel::Salida)});

    // No handler of the model is involved: the key is kept as it is, and 13, the code of Enter,
    // asks to move to the next control.
    teclas(ctl::ret::kMkePeriodo, [](int k, bool* s) {
        *s = k == 13;
        return k;
    });
    teclas(ctl::ret::kTxtNumRUC, [this](int k, bool* s) { return linea_.TxtNumRUC_KeyPress(k, s); });
    teclas(ctl::ret::kTxtRazon, [this](int k, bool* s) { return linea_.TxtRazon_KeyPress(k, s); });
    teclas(ctl::ret::kMskFec_donacion, [this](int k, bool* s) { return linea_.MskFec_donacion_KeyPress(k, s); });
    // The local variable monto hides the method of that name, hence the explicit this. Ten whole
    // digits and two decimals allow up to 9,999,999,999.99, and an eleventh whole digit is refused
    // as it is typed.
    this->monto(ctl::ret::kTxtMtoRetenido, 10, 2);
    teclas(ctl::ret::kTxtMtoRetenido, [this, monto](int k, bool* s) {
        return linea_.TxtMtoRetenido_KeyPress(k, monto->selectedText(), s);
    });
    alEntrar(ctl::ret::kTxtMtoRetenido, [this] { linea_.TxtMtoRetenido_GotFocus(); });
    alSalir(ctl::ret::kTxtMtoRetenido, [this] { linea_.TxtMtoRetenido_LostFocus(); });
    // A true result means that the model has replaced the typed text. The box is then rewritten
    // from the model, and the cursor is put after the second character, since setting the text
    // would otherwise leave it at the end.
    alCambiar(ctl::ret::kTxtMtoRetenido, [this, monto] {
        if (linea_.TxtMtoRetenido_Change()) {
            monto->setText(linea_.texto(ctl::ret::kTxtMtoRetenido));
            monto->setCursorPosition(2);
        }
    });

    linea_.Form_Load();
    refleja();
}

// ---------------------------------------------------------------------------------------------
// FrmRetenciones

FrmRetenciones::FrmRetenciones(const ContextoRegistro& ctx, ModoEntrada modo, const QVariantList& fila,
                               std::function<void()> refresca, QWidget* padre)
    : VentanaRegistro(entrada_, padre), entrada_(ctx, modo, fila, std::move(refresca))
{
    setObjectName(QStringLiteral("FrmRetenciones"));
    auto* raiz = new QVBoxLayout(this);
    QGroupBox* f = marco(ctl::ret::kFrame1, this);
    raiz->addWidget(f);
    auto* g = new QGridLayout(f);
    // The order of this array fixes the row of each box and its label, and the index tests in the
    // loop depend on it: 1 is the wide name, 2 the masked date, 3 and 4 the amounts. Inserting a
    // field means revising those tests.
    const ctl::Nombre campos[] = {ctl::ret::kTxtNumRUC, ctl::ret::kTxtEntidad, ctl::ret::kMskFec_Retencion, ctl::ret::kTxtMontoDistribuido, ctl::ret::kTxtMontoRetenido};
    for (int i = 0; i < 5; ++i) {
        g->addWidget(etiqueta(ctl::ret::kLabel.en(i), f), i, 0);
        const ctl::Nombre n = campos[i];
        // The two branches yield different widget classes, so one is cast to their common base.
        // Casting back to TextBox below is valid because rows 3 and 4 come from caja.
        QWidget* w = i == 2 ? static_cast<QWidget*>(mascara(n, QStringLiteral("##/##/####"), f)) : caja(n, f);
        if (i >= 3)
            static_cast<ui::TextBox*>(w)->setAlignment(Qt::AlignRight);
        if (i == 1)
            w->setMinimumWidth(ui::boxWidthForChars(w, 40));
        g->addWidget(w, i, 1);
    }
    filaBotones(raiz, {boton(ctl::ret::kCmdRetenciones_0, this, [this] { entrada_.CmdRetenciones_Click(0); }),
                       boton(
                           ctl::ret::kCmdRetenciones_1, this, [this] { entrada_.CmdRetenciones_Click(1); }, Papel::Salida)});
    teclas(ctl::ret::kTxtNumRUC, [this](int k, bool* s) { return entrada_.Numero_KeyPress(k, s); });
    // Both amounts share the model's handlers, which tell them apart by the name passed in. The
    // name is captured by value, as the loop variable is gone when a key arrives.
    for (ctl::Nombre n : {ctl::ret::kTxtMontoDistribuido, ctl::ret::kTxtMontoRetenido}) {
        monto(n);
        teclas(n, [this, n](int k, bool* s) { return entrada_.Monto_KeyPress(n, k, s); });
    }
    teclas(ctl::ret::kTxtEntidad, [this](int k, bool* s) { return entrada_.TxtEntidad_KeyPress(k, s); });
    teclas(ctl::ret::kMskFec_Retencion, [this](int k, bool* s) { return entrada_.MskFec_Retencion_KeyPress(k, s); });
    // Typing in the distributed amount is reported to the model at once. The withheld amount has
    // no such handler, because its value follows from this one.
    alCambiar(ctl::ret::kTxtMontoDistribuido, [this] { entrada_.TxtMontoDistribuido_Change(); });
    for (ctl::Nombre n : {ctl::ret::kTxtMontoDistribuido, ctl::ret::kTxtMontoRetenido}) {
        alEntrar(n, [this, n] { entrada_.Monto_GotFocus(n); });
        alSalir(n, [this, n] { entrada_.Monto_LostFocus(n); });
    }
    // The tax withheld the distributed amount makes.
    calculada(ctl::ret::kTxtMontoRetenido);
    // The handlers and the computed mark are in place before the model loads and its values are
    // shown.
    entrada_.Form_Load();
    refleja();
}
