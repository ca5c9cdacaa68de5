/*
 * Builds the list and entry windows of the registers over models that hold the rules. A list
 * factory gathers columns, captions and a DescripcionLista and gives them to VentanaListaPagos,
 * together with entradaDe, which opens the matching entry window for a new or selected row. An
 * entry window creates its controls by ctl::Nombre, connects keys, focus and changes to its model
 * e_, then runs the model's Form_Load and refleja, in that order, so the controls exist before
 * data is loaded. Base classes are built before members, so they receive a reference to a model
 * that is not yet constructed and may only keep it.
 */
#include "registers/payments/ui/VentanasPagos.h"
#include "registers/payments/NombresPagos.h"

#include "platform/runtime/LongestTexts.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/MaskedBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Units.h"
#include "platform/ui/WindowGeometry.h"
#include "shell/ui/Ventanas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// The mask of a period whose year is fixed ("##/\2\0\1\2").
QString mascaraPeriodo(const QString& anio)
{
    // Each digit of the year gets its own backslash, which makes it a literal; the month's two
    // digits are what remains to be typed.
    QString m = QStringLiteral("##/");
    for (QChar c : anio)
        m += QLatin1Char('\\') + c;
    return m;
}

// Widths are in twips, 1440 to the inch, so the default of 1400 is a little under one inch.
ui::GridColumn columna(const char* campo, const QString& titulo, int ancho = 1400, const QString& formato = {})
{
    ui::GridColumn c;
    c.field = QString::fromLatin1(campo);
    c.caption = titulo;
    c.widthTwips = ancho;
    c.numberFormat = formato;
    return c;
}

// The widest amount typed into a line: ten whole digits (the entries refuse more) and the cents.
const QString kMontoLinea = QStringLiteral("9,999,999,999.99");
// The widest amounts an entry computes from them and stores unchecked: the sum of two typed amounts
// (a payment and its interest), of four (the credits and the payment of an advance payment) and of
// five (that total and its interest). (The rented-property entry holds its computed amounts to the
// ten digits too.)
const QString kSumaDos = QStringLiteral("19,999,999,999.98");
// Four times 9,999,999,999.99 is 39,999,999,999.96, and five times is 49,999,999,999.95. If the
// ten-digit limit of the entries changes, these constants have to change with kMontoLinea.
const QString kSumaCuatro = QStringLiteral("39,999,999,999.96");
const QString kSumaCinco = QStringLiteral("49,999,999,999.95");

// An amount column: every amount of a list in one form, with its separators and cents, however the
// line stored it, and the widest the column can be given whole.
ui::GridColumn monto(const char* campo, const QString& titulo, const QString& masAncho = kMontoLinea)
{
    // A column that shows a sum passes the matching constant as masAncho; with the default, an
    // amount above ten whole digits could be wider than the space reserved for it.
    ui::GridColumn c = columna(campo, titulo, 1500, QStringLiteral("###,###,###,##0.00"));
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    c.fitTexts = {masAncho};
    return c;
}

QHBoxLayout* filaBotones(QBoxLayout* l, const QList<QWidget*>& botones)
{
    auto* h = new QHBoxLayout;
    // The stretch goes in first and pushes the buttons to the right edge.
    h->addStretch();
    for (QWidget* b : botones)
        h->addWidget(b);
    l->addLayout(h);
    return h;
}

// The period column shows "mmyyyy" as "mm/yyyy".
QString periodoMostrado(const QString& t)
{
    // 032012 becomes 03/2012. A text that is not six characters long, an empty one included, is
    // shown as it is.
    return t.size() == 6 ? rt::Left(t, 2) + QLatin1Char('/') + rt::Mid(t, 3, 4) : t;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The list window

VentanaListaPagos::VentanaListaPagos(const QString& nombre, const ContextoRegistro& ctx, DescripcionLista d, const QString& sCasilla,
                                     const QList<ui::GridColumn>& columnas, const TextosLista& textos, const AbreEntrada& abrir,
                                     QWidget* padre)
    : VentanaLista(lista_, padre),
      lista_(
          ctx,
          [&d, this, abrir] {
              // The closure captures this while the window is still being constructed, which works
              // because it runs later, when the list opens an entry. After the entry returns,
              // refleja brings the list window up to date with what was saved.
              d.abrirEntrada = [this, abrir](ListaRegistro& l, ModoEntrada modo) {
                  if (abrir)
                      abrir(l, modo == ModoEntrada::Nuevo, this);
                  refleja();
              };
              // The outer lambda runs on the spot and holds d by reference, so the description is
              // completed with its abrirEntrada before lista_ is built from it.
              return d;
          }(),
          sCasilla)
{
    setObjectName(nombre);
    armaVentana(ctl::pag::kGrid_ITF, ctl::pag::kLabel12);
    // The cast is unchecked, so the control under kFrame6 has to exist by now and stay a
    // QGroupBox.
    auto* f = static_cast<QGroupBox*>(control(ctl::pag::kFrame6));
    disposicion()->addWidget(etiqueta(ctl::pag::kLabel100, f), 3, 2, Qt::AlignRight);
    QLabel* trib = etiqueta(ctl::pag::kLblTotal_trib, f);
    trib->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    trib->setFrameShape(QFrame::Box);
    disposicion()->addWidget(trib, 3, 3);
    // The second total and its caption start hidden, and textos.muestra brings them back. Of the
    // lists here, frmPagos of box 133 is the one that asks for them.
    for (ctl::Nombre n : {ctl::pag::kLabel100, ctl::pag::kLblTotal_trib})
        lista_.setVisible(n, false);
    for (ctl::Nombre n : textos.muestra)
        lista_.setVisible(n, true);
    for (const auto& [n, texto] : textos.captions)
        lista_.setTexto(n, texto);
    grid()->setColumns(columnas);
    // The period column is found by its field name, so it may stand anywhere in the list. In a
    // list without one the index stays -1, which matches no column, and texts pass through
    // unchanged.
    int colPeriodo = -1;
    for (int i = 0; i < columnas.size(); ++i)
        if (columnas.at(i).field == QLatin1String("periodo"))
            colPeriodo = i;
    // The formatter changes the text shown in the cell and leaves the row's own value in the form
    // the query gave it.
    grid()->setCellFormatter([colPeriodo](int, int col, const QVariant&, const QString& texto) {
        return col == colPeriodo ? periodoMostrado(texto) : texto;
    });
    // This is the default help topic. A factory that needs another one sets it after construction,
    // as frmNorma does.
    lista_.ayuda = ayudas::kDeuda;
    lista_.Form_Load();
    refleja();
    resize(760, 400);
    // The size above is a starting point; the window then grows if its content needs more room.
    ui::growToContent(this);
}

namespace {
template <class Ventana>
VentanaListaPagos::AbreEntrada entradaDe()
{
    // The entry window lives on the stack of this call, so MuestraVentana has to hold on until the
    // user closes it. When it returns, the window and its model are gone, and the caller refreshes
    // the list.
    return [](ListaRegistro& l, bool nuevo, QWidget* padre) {
        Ventana w(l, nuevo, padre);
        MuestraVentana(w);
    };
}
} // namespace

std::unique_ptr<VentanaListaPagos> frmPagos(const ContextoRegistro& ctx, const QString& sCasilla, QWidget* padre)
{
    const bool c133 = sCasilla == QLatin1String("133");
    // Box 133 is first category and 358 second; any other value, 128 among them, falls through to
    // fifth.
    const char* cat = c133 ? "1era" : sCasilla == QLatin1String("358") ? "2da"
                                                                       : "5ta";
    QList<ui::GridColumn> cols = {columna("periodo", u8("Período"), 900), columna("num_for", QStringLiteral("Formulario"), 1000),
                                  columna("num_ord", u8("Orden/Operación"), 1300),
                                  columna("fec_pago", QStringLiteral("Fecha de Pago"), 1200, QStringLiteral("dd/mm/yyyy")),
                                  monto("mto_trib", QStringLiteral("Pago sin Intereses")), monto("mto_int", QStringLiteral("Intereses")),
                                  monto("mto_tot_pag", QStringLiteral("Pago Total"), kSumaDos), monto("mto_gravado", QStringLiteral("Monto Gravado"))};
    // Index 7 is the taxable income, the last column of the list above. Adding or moving a column
    // before it means changing this index. For the other boxes the column is hidden, not left out.
    cols[7].visible = c133;
    TextosLista textos({{ctl::pag::kFrame6, u8("Detalle de Pagos Directos de Impto a la Rta de %1 Categoría").arg(QLatin1String(cat))},
                        {ctl::pag::kLabel12, c133 ? QStringLiteral("Total pagos sin intereses") : QStringLiteral("Total monto pagado")},
                        {ctl::pag::kLabel100, QStringLiteral("Total Monto Gravado:")}});
    // Box 133 has a second total, the taxable income, so the caption and value hidden by the
    // window are shown for it.
    if (c133) {
        textos.muestra = {ctl::pag::kLabel100, ctl::pag::kLblTotal_trib};
    }
    return std::make_unique<VentanaListaPagos>(QStringLiteral("frmPagos"), ctx, DescripcionPagos(sCasilla), sCasilla, cols, textos,
                                               entradaDe<frmPagosDet>(), padre);
}

std::unique_ptr<VentanaListaPagos> frmPagCta(const ContextoRegistro& ctx, QWidget* padre)
{
    // mto_trib is not the same amount as in frmPagos: there it is the payment without interest,
    // here it is the total of the three credits and the payment, hence kSumaCuatro. Adding the
    // interest makes the fifth amount and kSumaCinco.
    const QList<ui::GridColumn> cols = {
        columna("periodo", u8("Período"), 900), columna("num_for", QStringLiteral("Formulario"), 1000),
        columna("num_ord", u8("Orden/Operación"), 1300), columna("fec_pago", QStringLiteral("Fecha de Pago"), 1200, QStringLiteral("dd/mm/yyyy")),
        monto("mto_sal", QStringLiteral("Saldo a Favor")), monto("mto_com", u8("Compensación")), monto("mto_otr", u8("Otros Créditos")),
        monto("mto_sin_int", QStringLiteral("Pagos sin intereses")), monto("mto_trib", QStringLiteral("Total"), kSumaCuatro),
        monto("mto_int", QStringLiteral("Intereses")), monto("mto_tot_pag", QStringLiteral("Pago Total"), kSumaCinco)};
    return std::make_unique<VentanaListaPagos>(
        QStringLiteral("frmPagCta"), ctx, DescripcionPagCta(), QStringLiteral("127"), cols,
        TextosLista({{ctl::pag::kFrame6, u8("Detalle de Pagos Directos de Impto a la Rta de 4ta Categoría.")},
                     {ctl::pag::kLabel12, QStringLiteral("Total monto pagado")}}),
        entradaDe<frmPagCtaDet>(), padre);
}

std::unique_ptr<VentanaListaPagos> frmFext(const ContextoRegistro& ctx, QWidget* padre)
{
    ui::GridColumn pais = columna("cod_pais", u8("País"), 3000);
    // The rows carry a country code; valueItems supplies the descriptions the grid shows in its
    // place.
    pais.valueItems = DescripcionesParametro(ctx.base(), QStringLiteral("976"));
    const QList<ui::GridColumn> cols = {pais, monto("mto_retenido", QStringLiteral("Monto del Impuesto"))};
    return std::make_unique<VentanaListaPagos>(
        QStringLiteral("frmFext"), ctx, DescripcionFext(), QStringLiteral("122"), cols,
        TextosLista({{ctl::pag::kFrame6, u8("Detalle del crédito")}, {ctl::pag::kLabel12, QStringLiteral("Total : ")}}),
        entradaDe<frmFextdet>(), padre);
}

std::unique_ptr<VentanaListaPagos> frmNorma(const ContextoRegistro& ctx, const QString& sCasilla,
                                            const std::function<void(const QString&)>& escribeInafectas, QWidget* padre)
{
    ui::GridColumn tipo = columna("tip_nor", QStringLiteral("Tipo de norma"), 2200);
    tipo.valueItems = DescripcionesParametro(ctx.base(), QStringLiteral("833"));
    ui::GridColumn numero = columna("num_nor", u8("Número"), 1800);
    numero.fitTexts = {rt::kLongestNormNumber};
    const QList<ui::GridColumn> cols = {tipo, numero, columna("anno_nor", u8("Año "), 700), columna("art_nor", u8("Artículo"), 800),
                                        monto("mto_retenido", QStringLiteral("Monto"))};
    // The callback goes into the list's description and not into the window, so the model can pass
    // on its total without knowing about the dialog that shows it.
    auto w = std::make_unique<VentanaListaPagos>(
        QStringLiteral("frmNorma"), ctx, DescripcionNorma(sCasilla, escribeInafectas), sCasilla, cols,
        TextosLista({{ctl::pag::kFrame6, TextosDeNorma(sCasilla).marco},
                     {ctl::pag::kLabel12, u8("Total  Crédito:")}}),
        entradaDe<frmNormaDet>(), padre);
    // Has to follow the construction, because the window's constructor sets its own default topic
    // and would overwrite an earlier value.
    w->lista().ayuda = TextosDeNorma(sCasilla).ayuda;
    return w;
}

std::unique_ptr<VentanaListaPagos> FrmAmazonia(const ContextoRegistro& ctx, QWidget* padre)
{
    QList<ui::GridColumn> cols = {columna("num_doc_ret", QStringLiteral("RUC del beneficiario"), 1500),
                                  columna("describe", u8("Apellidos y nombres, denominación o razón social del beneficiario"), 4000),
                                  monto("mto_total", QStringLiteral("   Monto Invertido"))};
    // Replaces just the number format; the right alignment and the widest text set by monto stay
    // in force.
    cols[2].numberFormat = QStringLiteral("#,###,###,##0.00");
    // RUC and name are measured by their longest possible texts, so the columns are sized for more
    // than the rows at hand.
    cols[0].fitTexts = {rt::kLongestRuc};
    cols[1].fitTexts = {rt::kLongestName};
    return std::make_unique<VentanaListaPagos>(QStringLiteral("FrmAmazonia"), ctx, DescripcionAmazonia(), QStringLiteral("117"), cols,
                                               TextosLista({{ctl::pag::kLabel12, QStringLiteral("Total Monto Invertido")}}),
                                               entradaDe<FrmDetAmazonia>(), padre);
}

std::unique_ptr<VentanaListaPagos> frmPredios(const ContextoRegistro& ctx, QWidget* padre)
{
    ui::GridColumn tipo = columna("tip_doc", QStringLiteral("Tipo de Documento"), 1800);
    tipo.valueItems = DescripcionesParametro(ctx.base(), QStringLiteral("044"));
    // mto_trib holds the payment divided by 0.12, so a payment of 120.00 shows 1,000.00 in the
    // last column; the list's total adds up that same field. The total paid needs no wider
    // constant here, since EntradaPredio refuses a computed amount over the limit.
    const QList<ui::GridColumn> cols = {columna("periodo", QStringLiteral("Periodo"), 900), tipo,
                                        columna("num_doc", u8("Número de Documento"), 1400), columna("num_for", QStringLiteral("Nro. de Formulario"), 1000),
                                        columna("num_ord", QStringLiteral("Nro. Orden"), 1000),
                                        columna("fec_pago", QStringLiteral("Fecha de pago"), 1200, QStringLiteral("dd/mm/yyyy")),
                                        monto("mto_sin_int", QStringLiteral("Monto pago sin intereses")), monto("mto_int", QStringLiteral("Intereses")),
                                        monto("mto_tot_pag", QStringLiteral("Pago Total")), monto("mto_trib", QStringLiteral("Monto Pagos  /0.12"))};
    return std::make_unique<VentanaListaPagos>(
        QStringLiteral("frmPredios"), ctx, DescripcionPredios(), QStringLiteral("100"), cols,
        TextosLista({{ctl::pag::kFrame6, QStringLiteral("Detalle Predios o bienes muebles arrendados, subarrendados o cedidos")},
                     {ctl::pag::kLabel12, QStringLiteral("Total :")}}),
        entradaDe<frmPrediosdet>(), padre);
}

// ---------------------------------------------------------------------------------------------
// Entry building blocks

void VentanaEntrada::fila(QGridLayout* g, int r, std::optional<ctl::Nombre> etiquetaNombre, QWidget* w)
{
    // The caption is optional: a row without one leaves column 0 empty. The label takes the
    // field's parent, so w must already have been created inside its frame.
    if (etiquetaNombre)
        g->addWidget(etiqueta(*etiquetaNombre, w->parentWidget()), r, 0);
    g->addWidget(w, r, 1);
}

ui::TextBox* VentanaEntrada::montoSimple(ctl::Nombre nombre, QWidget* padre, const std::function<void()>& cambio)
{
    ui::TextBox* t = caja(nombre, padre);
    t->setAlignment(Qt::AlignRight);
    // Ten whole digits and two decimals, the limit on which the column widths above are based.
    monto(nombre, 10, 2);
    teclas(nombre, [this, t, nombre](int k, bool* s) { return caja_monto::Tecla(modelo_, nombre, k, t->selectedText(), s); });
    alEntrar(nombre, [this, nombre] { caja_monto::Entra(modelo_, nombre); });
    alSalir(nombre, [this, nombre] { caja_monto::Sale(modelo_, nombre); });
    // The caller's reaction runs first, on the text as typed. If caja_monto then reports that it
    // altered the model's text, the box is rewritten from the model and the cursor is put after
    // the second character. cambio may be empty, as it is for the norm's amount.
    alCambiar(nombre, [this, t, nombre, cambio] {
        if (cambio)
            cambio();
        if (caja_monto::Cambia(modelo_, nombre)) {
            t->setText(modelo_.texto(nombre));
            t->setCursorPosition(2);
        }
    });
    return t;
}

void VentanaEntrada::enterSigue(ctl::Nombre nombre)
{
    // Reports Enter and hands the key back unchanged, for fields that need no filter of their own.
    teclas(nombre, [](int k, bool* s) {
        *s = k == 13;
        return k;
    });
}

void VentanaEntrada::botones(ctl::Nombre arreglo, const std::function<void(int)>& clic)
{
    // Needs a box layout already set on the window itself; with a grid layout, or none, the cast
    // gives null. The constructors therefore create raiz before they call this.
    auto* l = qobject_cast<QBoxLayout*>(layout());
    QList<QWidget*> b;
    // Button 0 accepts and button 1 leaves, the numbering that the models' click handlers expect.
    // The index is captured by value, so each button keeps its own.
    for (int i = 0; i < 2; ++i)
        b << boton(
            arreglo.en(i), this, [clic, i] { clic(i); }, i == 1 ? Papel::Salida : Papel::Accion);
    filaBotones(l, b);
}

// ---------------------------------------------------------------------------------------------
// Payment entries

QGridLayout* VentanaEntrada::clavePago(EntradaPagoBase& e, QGroupBox* f1, QGridLayout* g1, const std::array<ctl::Nombre, 4>& etiquetas)
{
    // The four captions come in as names because the two payment windows use different labels for
    // the same key fields, in the order period, form, order number, date.
    g1->addWidget(etiqueta(etiquetas[0], f1), 0, 0);
    // The year in the mask comes from the entry's context, so the period field accepts just the
    // month.
    g1->addWidget(mascara(ctl::pag::kMkePeriodo, mascaraPeriodo(e.contexto().sEjercicio), f1), 0, 1);
    QGroupBox* f2 = marco(ctl::pag::kFrame2, f1);
    g1->addWidget(f2, 1, 0, 1, 2);
    auto* g2 = new QGridLayout(f2);
    g2->addWidget(etiqueta(etiquetas[1], f2), 0, 0);
    // The handlers hold the entry by reference. It is a member of the window that owns these
    // controls and so stays alive as long as they can be used.
    g2->addWidget(combo(ctl::pag::kCboFormulario, f2, [&e] { e.CboFormulario_Click(); }), 0, 1);
    g2->addWidget(etiqueta(etiquetas[2], f2), 1, 0);
    g2->addWidget(caja(ctl::pag::kTxtOrden, f2), 1, 1);
    g2->addWidget(etiqueta(etiquetas[3], f2), 2, 0);
    g2->addWidget(mascara(ctl::pag::kMskFecPag, QStringLiteral("##/##/####"), f2), 2, 1);
    QGroupBox* f3 = marco(ctl::pag::kFrame3, f1);
    g1->addWidget(f3, 2, 0, 1, 2);
    enterSigue(ctl::pag::kMkePeriodo);
    enterSigueCombo(ctl::pag::kCboFormulario);
    teclas(ctl::pag::kTxtOrden, [&e](int k, bool* s) { return e.txtOrden_KeyPress(k, s); });
    alSalir(ctl::pag::kTxtOrden, [&e] { e.txtOrden_LostFocus(); });
    teclas(ctl::pag::kMskFecPag, [&e](int k, bool* s) { return e.MskFecPag_KeyPress(k, s); });
    // Hands back the empty grid of the amounts frame. The caller fills it, since one window has
    // three amounts there and the other seven, and finds the frame again through parentWidget().
    return new QGridLayout(f3);
}

frmPagosDet::frmPagosDet(ListaRegistro& lista, bool nuevo, QWidget* padre) : VentanaEntrada(e_, padre), e_(lista, nuevo)
{
    setObjectName(QStringLiteral("frmPagosDet"));
    auto* raiz = new QVBoxLayout(this);
    QGroupBox* f1 = marco(ctl::pag::kFrame1, this);
    raiz->addWidget(f1);
    auto* v1 = new QVBoxLayout(f1);
    auto* g1 = new QGridLayout;
    // g1 has to remain the first item of this layout: refleja reaches it through itemAt(0).
    v1->addLayout(g1);
    QGridLayout* g3 = clavePago(e_, f1, g1, {ctl::pag::kLabel2, ctl::pag::kLabel1_4, ctl::pag::kLabel1_5, ctl::pag::kLabel1_6});
    for (int i = 0; i < 3; ++i) {
        g3->addWidget(etiqueta(ctl::pag::kLabel1.en(i), g3->parentWidget()), i, 0);
        ui::TextBox* t = caja(EntradaPago::monto(i), g3->parentWidget());
        t->setAlignment(Qt::AlignRight);
        g3->addWidget(t, i, 1);
    }
    // The taxable income and its caption share one widget without margins, so that refleja can
    // move the pair as a unit while it still lines up with the rows around it.
    gravado_ = new QWidget(f1);
    auto* gg = new QGridLayout(gravado_);
    gg->setContentsMargins(0, 0, 0, 0);
    gg->addWidget(etiqueta(ctl::pag::kLabel1_3, gravado_), 0, 0);
    ui::TextBox* t3 = caja(EntradaPago::monto(3), gravado_);
    t3->setAlignment(Qt::AlignRight);
    gg->addWidget(t3, 0, 1);
    // Row 3 lies below the amounts frame that clavePago put in row 2; this is the order for forms
    // other than 5751 and 5712.
    g1->addWidget(gravado_, 3, 0, 1, 2);
    botones(ctl::pag::kCmdITF, [this](int i) { e_.CmdITF_Click(i); });

    // The taxable income is connected like the other amounts although it sits outside their frame,
    // because for some forms it is the one that is typed. The focus handler is the one belonging
    // to this entry, not the shared TxtMonto_GotFocus.
    for (int i = 0; i < 4; ++i) {
        const ctl::Nombre n = EntradaPago::monto(i);
        monto(n, 10, 2);
        teclas(n, [this, i](int k, bool* s) { return e_.TxtMonto_KeyPress(i, k, s); });
        alEntrar(n, [this, i] { e_.TxtMonto_GotFocus133(i); });
        alSalir(n, [this, i] { e_.TxtMonto_LostFocus(i); });
        alCambiar(n, [this, i] { e_.TxtMonto_Change(i); });
    }
    // The total, and the taxable income the payment makes.
    calculada(EntradaPago::monto(2));
    calculada(EntradaPago::monto(3));
    e_.Form_Load();
    refleja();
}

void frmPagosDet::refleja()
{
    VentanaEntrada::refleja();
    // Forms 5751 and 5712 put the taxable income above the payments.
    if (!gravado_)
        return;
    // Climbs from the widget to its frame f1, takes that frame's vertical layout and then its
    // first item, the grid with the key fields.
    auto* g1 = qobject_cast<QGridLayout*>(gravado_->parentWidget()->layout()->itemAt(0)->layout());
    // 1 stands for the taxable income above the payments and 3 for below. The last place is
    // remembered, so a refresh that changes nothing leaves the layout and the tab order alone.
    const int lugar = e_.gravadoPrimero() ? 1 : 3;
    if (!g1 || lugar == lugarGravado_)
        return;
    lugarGravado_ = lugar;
    QWidget* f3 = control(ctl::pag::kFrame3);
    // Both widgets leave the grid before either goes back; otherwise one would be added to a cell
    // the other still holds.
    g1->removeWidget(gravado_);
    g1->removeWidget(f3);
    // The two swap rows 2 and 3: with form 5751 the taxable income takes row 2 and the amounts
    // frame row 3, and other forms reverse this. Rows 0 and 1 with the key fields stay put.
    g1->addWidget(gravado_, lugar == 1 ? 2 : 3, 0, 1, 2);
    g1->addWidget(f3, lugar == 1 ? 3 : 2, 0, 1, 2);
    // After the payment date the focus goes to whichever amount now comes first, so tabbing
    // follows the order on screen.
    QWidget::setTabOrder(control(ctl::pag::kMskFecPag), lugar == 1 ? control(EntradaPago::monto(3)) : control(EntradaPago::monto(0)));
}

frmPagCtaDet::frmPagCtaDet(ListaRegistro& lista, bool nuevo, QWidget* padre) : VentanaEntrada(e_, padre), e_(lista, nuevo)
{
    setObjectName(QStringLiteral("frmPagCtaDet"));
    auto* raiz = new QVBoxLayout(this);
    QGroupBox* f1 = marco(ctl::pag::kFrame1, this);
    raiz->addWidget(f1);
    auto* g1 = new QGridLayout(f1);
    // Captions of the key fields are fixed texts of this window.
    QGridLayout* g3 = clavePago(e_, f1, g1, {ctl::pag::kLabel2, ctl::pag::kLabel3, ctl::pag::kLabel5, ctl::pag::kLabel7});
    // These captions are written to the model, not to the labels, so they become visible with the
    // refleja at the end.
    e_.setTexto(ctl::pag::kLabel2, QStringLiteral("Periodo tributario :"));
    e_.setTexto(ctl::pag::kLabel3, u8("Número de Formulario"));
    e_.setTexto(ctl::pag::kLabel5, u8("Número de Orden o Número de Operación"));
    e_.setTexto(ctl::pag::kLabel7, QStringLiteral("Fecha de Pago   "));
    // The caption array kLabel6 serves the first six amounts, and the seventh takes the separate
    // label kLabel4.
    for (int i = 0; i < 7; ++i) {
        g3->addWidget(etiqueta(i < 6 ? ctl::pag::kLabel6.en(i) : ctl::pag::kLabel4, g3->parentWidget()), i, 0);
        ui::TextBox* t = caja(EntradaPagoCuenta::monto(i), g3->parentWidget());
        t->setAlignment(Qt::AlignRight);
        g3->addWidget(t, i, 1);
    }
    botones(ctl::pag::kCmdITF, [this](int i) { e_.CmdITF_Click(i); });
    for (int i = 0; i < 7; ++i) {
        const ctl::Nombre n = EntradaPagoCuenta::monto(i);
        monto(n, 10, 2);
        teclas(n, [this, i](int k, bool* s) { return e_.TxtMonto_KeyPress(i, k, s); });
        alEntrar(n, [this, i] { e_.TxtMonto_GotFocus(i); });
        alSalir(n, [this, i] { e_.TxtMonto_LostFocus(i); });
        alCambiar(n, [this, i] { e_.TxtMonto_Change(i); });
    }
    // Amounts 4 and 6 are the two totals worked out from the others; the remaining five can be
    // typed.
    calculada(EntradaPagoCuenta::monto(4));
    calculada(EntradaPagoCuenta::monto(6));
    e_.Form_Load();
    refleja();
}

// ---------------------------------------------------------------------------------------------
// Credit entries

frmFextdet::frmFextdet(ListaRegistro& lista, bool nuevo, QWidget* padre) : VentanaEntrada(e_, padre), e_(lista, nuevo)
{
    setObjectName(QStringLiteral("frmFextdet"));
    auto* raiz = new QVBoxLayout(this);
    QGroupBox* f1 = marco(ctl::pag::kFrame1, this);
    raiz->addWidget(f1);
    auto* g1 = new QGridLayout(f1);
    QGroupBox* f2 = marco(ctl::pag::kFrame2, f1);
    g1->addWidget(f2, 0, 0, 1, 2);
    auto* g2 = new QGridLayout(f2);
    fila(g2, 0, ctl::pag::kLabel1, combo(ctl::pag::kCboPais, f2, [this] { e_.cboPais_Click(); }));
    enterSigueCombo(ctl::pag::kCboPais);
    // This label is a value, not a caption: it sits in the field column and shows the description
    // of the chosen country.
    fila(g2, 1, ctl::pag::kLabel2, etiqueta(ctl::pag::kLblPais, f2));
    // The callback marks the entry as modified as soon as the amount changes, before any
    // correction of the typed text.
    fila(g1, 1, ctl::pag::kLabel3, montoSimple(ctl::pag::kTxtMtoSaldo, f1, [this] { e_.bModificado = true; }));
    botones(ctl::pag::kCmdExtranjero, [this](int i) { e_.CmdExtranjero_Click(i); });
    e_.Form_Load();
    refleja();
}

frmNormaDet::frmNormaDet(ListaRegistro& lista, bool nuevo, QWidget* padre) : VentanaEntrada(e_, padre), e_(lista, nuevo)
{
    setObjectName(QStringLiteral("frmNormaDet"));
    auto* raiz = new QVBoxLayout(this);
    QGroupBox* f1 = marco(ctl::pag::kFrame1, this);
    raiz->addWidget(f1);
    auto* g = new QGridLayout(f1);
    fila(g, 0, ctl::pag::kLabel1_0, combo(ctl::pag::kCboNorma, f1, [this] { e_.cboNorma_Click(); }));
    g->addWidget(etiqueta(ctl::pag::kLblDesNorma, f1), 0, 2);
    ui::TextBox* numeroNorma = caja(ctl::pag::kTxtnumero, f1);
    // Reserves room for 15 characters so that a norm number of usual length can be read whole; it
    // sets a width and does not limit the length.
    numeroNorma->setMinimumWidth(ui::boxWidthForChars(numeroNorma, 15));
    fila(g, 1, ctl::pag::kLabel1_1, numeroNorma);
    // Year and article share row 2, the year in the field column and the article to its right. The
    // row has no caption in column 0.
    fila(g, 2, {}, caja(ctl::pag::kTxtAnno, f1));
    g->addWidget(caja(ctl::pag::kTxtArt, f1), 2, 2);
    fila(g, 3, ctl::pag::kLabel1_2, montoSimple(ctl::pag::kTxtMtoRetenido, f1));
    botones(ctl::pag::kCmdITF, [this](int i) { e_.CmdITF_Click(i); });
    teclas(ctl::pag::kTxtnumero, [this](int k, bool* s) { return e_.txtnumero_KeyPress(k, s); });
    e_.Form_Load();
    refleja();
    // Comes after Form_Load, so that the combo is already loaded when room is set aside for the
    // description beside it.
    reservaDescripcion(ctl::pag::kLblDesNorma, ctl::pag::kCboNorma);
}

FrmDetAmazonia::FrmDetAmazonia(ListaRegistro& lista, bool nuevo, QWidget* padre) : VentanaEntrada(e_, padre), e_(lista, nuevo)
{
    setObjectName(QStringLiteral("FrmDetAmazonia"));
    auto* raiz = new QVBoxLayout(this);
    QGroupBox* f1 = marco(ctl::pag::kFrame1, this);
    raiz->addWidget(f1);
    auto* g = new QGridLayout(f1);
    fila(g, 0, ctl::pag::kLabel1_0, caja(ctl::pag::kTxtNumRUC, f1));
    ui::TextBox* nombreAmazonia = caja(ctl::pag::kTxtNombre_3, f1);
    // A name can be far longer than the box would be by default; 40 characters is the least width,
    // and the layout may give it more.
    nombreAmazonia->setMinimumWidth(ui::boxWidthForChars(nombreAmazonia, 40));
    fila(g, 1, ctl::pag::kLabel1_1, nombreAmazonia);
    fila(g, 2, ctl::pag::kLabel1_2, montoSimple(ctl::pag::kTxtMtoRetenido, f1));
    botones(ctl::pag::kCmdITF, [this](int i) { e_.CmdITF_Click(i); });
    teclas(ctl::pag::kTxtNumRUC, [this](int k, bool* s) { return e_.TxtNumRUC_KeyPress(k, s); });
    teclas(ctl::pag::kTxtNombre_3, [this](int k, bool* s) { return e_.txtNombre_KeyPress(k, s); });
    e_.Form_Load();
    refleja();
}

frmPrediosdet::frmPrediosdet(ListaRegistro& lista, bool nuevo, QWidget* padre) : VentanaEntrada(e_, padre), e_(lista, nuevo)
{
    setObjectName(QStringLiteral("frmPrediosdet"));
    auto* raiz = new QVBoxLayout(this);
    QGroupBox* f1 = marco(ctl::pag::kFrame1, this);
    raiz->addWidget(f1);
    auto* g = new QGridLayout(f1);
    // The captions of the key and date fields are set here, while those of the four amounts come
    // from the EntradaPredio constructor, which reuses them in its messages.
    e_.setTexto(ctl::pag::kLabel2, u8("Período :"));
    e_.setTexto(ctl::pag::kLabel3, QStringLiteral("Tipo Documento :"));
    e_.setTexto(ctl::pag::kLabel4, u8("Número de Documento :"));
    e_.setTexto(ctl::pag::kLabel5, u8("Número de Formulario"));
    e_.setTexto(ctl::pag::kLabel6, u8("Número de Orden"));
    e_.setTexto(ctl::pag::kLabel7, QStringLiteral("Fecha de Pago   "));
    // The year must be the same kEjercicio that the model puts into its empty period; with another
    // one, the model's text would not fit the literals of this mask.
    fila(g, 0, ctl::pag::kLabel2, mascara(ctl::pag::kMkePeriodo, mascaraPeriodo(QString::fromLatin1(kEjercicio)), f1));
    fila(g, 1, ctl::pag::kLabel3, combo(ctl::pag::kCboFideicomitente, f1, [this] { e_.CboFideicomitente_Click(); }));
    ui::TextBox* desc = caja(ctl::pag::kTxtDescDoc1, f1);
    ui::showAsReadOnly(desc);
    g->addWidget(desc, 1, 2);
    fila(g, 2, ctl::pag::kLabel4, caja(ctl::pag::kTxtNumDoc1, f1));
    fila(g, 3, ctl::pag::kLabel5, caja(ctl::pag::kTxtFormulario, f1));
    fila(g, 4, ctl::pag::kLabel6, caja(ctl::pag::kTxtOrden, f1));
    fila(g, 5, ctl::pag::kLabel7, mascara(ctl::pag::kMskFecPag, QStringLiteral("##/##/####"), f1));
    // Amounts 0 and 1 are typed, and their change handler refreshes the other two: 120.00 with
    // interest of 10.40 gives 130.40 in amount 2 and 1,000.00 in amount 3. Those results get a
    // plain read-only box, without key or focus handling.
    for (int i = 0; i < 4; ++i) {
        const ctl::Nombre n = EntradaPredio::monto(i);
        if (i < 2) {
            fila(g, 6 + i, ctl::pag::kLabel1.en(i), montoSimple(n, f1, [this, i] { e_.TxtMonto_Change(i); }));
        } else {
            ui::TextBox* t = caja(n, f1);
            t->setAlignment(Qt::AlignRight);
            ui::showAsReadOnly(t);
            fila(g, 6 + i, ctl::pag::kLabel1.en(i), t);
            calculada(n); // the total and the payments over 0.12
        }
    }
    botones(ctl::pag::kCmdITF, [this](int i) { e_.CmdITF_Click(i); });
    teclas(ctl::pag::kTxtNumDoc1, [this](int k, bool* s) { return e_.TxtNumDoc1_KeyPress(k, s); });
    // Form and order number share one handler and differ just in length, 4 and 8, which it looks
    // up by the field's name.
    for (ctl::Nombre n : {ctl::pag::kTxtFormulario, ctl::pag::kTxtOrden}) {
        teclas(n, [this, n](int k, bool* s) { return e_.Codigo_KeyPress(n, k, s); });
    }
    e_.Form_Load();
    refleja();
}

// ---------------------------------------------------------------------------------------------
// Trust and co-owner entries

FrmFide731::FrmFide731(const ContextoRegistro& ctx, bool nuevo, const QVariantMap& filaActual, std::function<void()> refresca,
                       QWidget* padre)
    : VentanaEntrada(e_, padre), e_(ctx, nuevo, filaActual, std::move(refresca))
{
    setObjectName(QStringLiteral("FrmFide731"));
    auto* raiz = new QVBoxLayout(this);
    QGroupBox* f1 = marco(ctl::pag::kFrame1, this);
    raiz->addWidget(f1);
    auto* v = new QVBoxLayout(f1);
    const ctl::Nombre marcos[] = {ctl::pag::kFrame4, ctl::pag::kFrame5};
    // The two parties have the same controls, so p chooses the combo, description and number, and
    // goes to the model as the index of the party. Handlers capture it by value, because the loop
    // variable is gone when they run.
    for (int p = 0; p < 2; ++p) {
        QGroupBox* f = marco(marcos[p], f1);
        v->addWidget(f);
        auto* g = new QGridLayout(f);
        g->addWidget(combo(EntradaFideicomiso::comboDoc(p), f, [this, p] { e_.TipoDoc_Click(p); }), 0, 0);
        ui::TextBox* d = caja(p == 0 ? ctl::pag::kTxtDescDoc : ctl::pag::kTxtDescDoc1, f);
        ui::showAsReadOnly(d);
        g->addWidget(d, 0, 1);
        // The number spans both columns, below the type and its description.
        g->addWidget(caja(EntradaFideicomiso::numeroDoc(p), f), 1, 0, 1, 2);
        teclas(EntradaFideicomiso::numeroDoc(p), [this, p](int k, bool* s) { return e_.TxtNumDoc_KeyPress(p, k, s); });
    }
    const ctl::Nombre tipos[] = {ctl::pag::kFrame6, ctl::pag::kFrame7};
    const ctl::Nombre nombres[] = {ctl::pag::kLblPatrimonio, ctl::pag::kLblFideicomiso};
    // Same pattern for the kinds of estate and trust: a combo, its description beside it and a
    // free text below. Both free texts use one key handler, which is not told which of the two is
    // being typed.
    for (int p = 0; p < 2; ++p) {
        QGroupBox* f = marco(tipos[p], f1);
        v->addWidget(f);
        auto* g = new QGridLayout(f);
        g->addWidget(combo(EntradaFideicomiso::comboTipo(p), f, [this, p] { e_.Tipo_Click(p); }), 0, 0);
        g->addWidget(etiqueta(nombres[p], f), 0, 1);
        g->addWidget(caja(EntradaFideicomiso::descripcion(p), f), 1, 0, 1, 2);
        teclas(EntradaFideicomiso::descripcion(p), [this](int k, bool* s) { return e_.txtDesOtros_KeyPress(k, s); });
    }
    QGroupBox* f3 = marco(ctl::pag::kFrame3, f1);
    v->addWidget(f3);
    auto* l3 = new QVBoxLayout(f3);
    l3->addWidget(montoSimple(ctl::pag::kTxtMtoSaldo, f3, [this] { e_.Cambio(); }));
    botones(ctl::pag::kCmdFideicomiso, [this](int i) { e_.CmdFideicomiso_Click(i); });
    e_.Form_Load();
    refleja();
    // Done once the model has loaded its combos, for the two description labels made in the second
    // loop.
    for (int p = 0; p < 2; ++p)
        reservaDescripcion(nombres[p], EntradaFideicomiso::comboTipo(p));
}

frmCondominio::frmCondominio(const ContextoRegistro& ctx, GridCondominos grid, QWidget* padre)
    : VentanaEntrada(e_, padre), e_(ctx, std::move(grid))
{
    setObjectName(QStringLiteral("frmCondominio"));
    auto* raiz = new QVBoxLayout(this);
    QGroupBox* f1 = marco(ctl::pag::kFrame1, this);
    raiz->addWidget(f1);
    auto* g = new QGridLayout(f1);
    // The type's description goes into column 2 as a read-only box, since it follows from the
    // choice in the combo.
    fila(g, 0, ctl::pag::kLabel2, combo(ctl::pag::kCboTipo, f1, [this] { e_.CboTipo_Click(); }));
    ui::TextBox* d = caja(ctl::pag::kTxtDescDoc1, f1);
    ui::showAsReadOnly(d);
    g->addWidget(d, 0, 2);
    fila(g, 1, ctl::pag::kLabel1, caja(ctl::pag::kTxtNumRUC, f1));
    botones(ctl::pag::kCmddetalle, [this](int i) { e_.cmddetalle_Click(i); });
    teclas(ctl::pag::kTxtNumRUC, [this](int k, bool* s) { return e_.TxtNumRUC_KeyPress(k, s); });
    // Runs before the caller sets bNuevoRuc, so loading cannot depend on that flag.
    e_.Form_Load();
    refleja();
    reservaDescripcion(ctl::pag::kTxtDescDoc1, ctl::pag::kCboTipo);
}
