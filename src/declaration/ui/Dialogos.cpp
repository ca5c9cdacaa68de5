/*
 * Builds the start-up hint and the dialogs that break one box of the declaration into several
 * amounts. Each breakdown copies its boxes from the model into rows, recomputes the total when a
 * row changes, and on Aceptar writes the rows back through ventana_.PonTexto, after the checks
 * that can refuse the total. The dialogs of boxes 200 and 201 leave their own box to the model's
 * Calcular methods, and one row of each is filled from a register that DialogoConNorma opens; the
 * other breakdowns write the total themselves. Loading and writing must pair the same row index
 * with the same box.
 */
#include "declaration/ui/Dialogos.h"

#include "declaration/model/ControlesVentana.h"
#include "declaration/model/Edicion.h"
#include "declaration/model/Frm0728Modelo.h"
#include "declaration/ui/Frm0728.h"
#include "declaration/ui/VentanasDeclaracion.h"

#include "shell/AppState.h"
#include "shell/ModGen.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/Units.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Both patterns end in 0, so a zero amount shows as 0; 1234567 gives 1234567 with this one and
// 1,234,567 with the next.
const QString kTodo = QStringLiteral("#########0");
const QString kMiles = QStringLiteral("#,###,###,##0");

// Sum of the amounts' values; "" when every text is empty. A sum beyond the range gives the limit's
// text, for which the total box shows no number and which Aceptar refuses.
QString sumaMontos(const QList<CajaFoco*>& cajas)
{
    rt::Decimal suma;
    int vacios = 0;
    for (CajaFoco* c : cajas) {
        if (c->text().isEmpty())
            ++vacios;
        suma += rt::AmountOf(c->text()).round(0); // a text that is no amount adds nothing
    }
    // Empty and zero stay apart: an empty row with 1,200 and 300 gives 1,500, and an empty row
    // with a 0 gives 0, not an empty total.
    return vacios == cajas.size() ? QString() : rt::Format(suma, kMiles);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Start-up hint

QString Dialog_Inicial::Titulo(const QString& ejercicio)
{
    // Going through an int drops any leading zeros of the form number.
    return QStringLiteral(" ") + QString::number(QString::fromLatin1(kFormulario).toInt()) + QStringLiteral(" Renta Anual ")
           + ejercicio + QStringLiteral(" Persona Natural - Otras Rentas - v 1.0 ");
}

Dialog_Inicial::Dialog_Inicial(const QString& ejercicio, QWidget* padre) : QDialog(padre)
{
    setObjectName(ctl::kDialogoInicial);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setWindowTitle(Titulo(ejercicio));
    auto* fila = new QHBoxLayout;
    auto* icono = new QLabel(this);
    icono->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(35, 37));
    icono->setAlignment(Qt::AlignTop);
    fila->addWidget(icono);
    auto* texto = new QLabel(QStringLiteral("Para un adecuado registro de su información le sugerimos revisar "
                                            "previamente las Ayudas del XDV, presionando la tecla F1"),
                             this);
    texto->setWordWrap(true);
    texto->setMinimumWidth(Tw(4500));
    fila->addWidget(texto, 1);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(fila);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("Aceptar"), this);
    ok_->setObjectName(ctl::kOkButton);
    botones->addWidget(ok_);
    principal->addLayout(botones);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // Done last, because the size hint comes from the widgets already in the layout.
    setFixedSize(sizeHint());
}

// ---------------------------------------------------------------------------------------------
// Breakdowns with a norm register

DialogoConNorma::DialogoConNorma(Frm0728& ventana, QWidget* padre, int filaNorma, int casillaNorma)
    : DialogoMontos(ventana, padre), filaNorma_(filaNorma), casillaNorma_(casillaNorma)
{
}

void DialogoConNorma::TxtMonto_KeyPress(int i, int& tecla)
{
    // Only the norm row differs: its amount comes from the register of casillaNorma_, so no typed
    // key reaches the box and Enter does not move on to the next field.
    if (i != filaNorma_) {
        DialogoMontos::TxtMonto_KeyPress(i, tecla);
        return;
    }
    // The key is dropped; Enter or a digit opens the register.
    const int original = tecla;
    tecla = 0;
    if (original == rt::key::Enter || (original >= '0' && original <= '9'))
        abreNorma(true);
}

// Opens the register over this dialog for casillaNorma_. With copiar, the row takes the box's text
// from the model once the call returns, and a changed text makes calculaTotal run; without it,
// this method leaves the row alone.
void DialogoConNorma::abreNorma(bool copiar)
{
    PedidoVentana p;
    p.ventana = &ventana_;
    p.padre = this;
    p.sCasilla = QString::number(casillaNorma_);
    AbreVentanaDeclaracion(QString::fromLatin1(ventanas::kNorma), p);
    if (copiar) {
        // Seventeen characters hold thirteen digits and four separators, as in 1,234,567,890,123.
        TxtMonto(filaNorma_)->setLimit(17);
        TxtMonto(filaNorma_)->setText(modelo().texto(casillaNorma_));
    }
}

// ---------------------------------------------------------------------------------------------
// Box 200

FrmExoneradas::FrmExoneradas(Frm0728& ventana, QWidget* padre) : DialogoConNorma(ventana, padre, 4, 386)
{
    setObjectName(QString::fromLatin1(ventanas::kExoneradas));
    setWindowTitle(QStringLiteral("Casilla 200 - Rentas exoneradas"));
    auto* cab1 = new QLabel(QStringLiteral("Detalle de Rentas Exoneradas"), this);
    auto* cab2 = new QLabel(QStringLiteral("Monto"), this);
    filas_->addWidget(cab1, 0, 1);
    filas_->addWidget(cab2, 0, 2, Qt::AlignHCenter);
    agregaFila(0, {}, QStringLiteral("a) Las remuneraciones que perciban, por el ejercicio de su cargo en el país, "
                                     "los funcionarios y empleados de gobiernos extranjeros, instituciones oficiales "
                                     "extranjeras y organismos internacionales"));
    agregaFila(1, {}, QStringLiteral("b) Las rentas a que se refiere el inciso g) del artículo 24° del Texto Único "
                                     "Ordenado de la Ley del Impuesto a la Renta aprobado por D. S. N° 179-2004-EF"));
    agregaFila(2, {}, QStringLiteral("c) Los intereses de cualquier naturaleza provenientes de depósitos efectuados "
                                     "conforme a la Ley General del Sistema Financiero (Ley Nº 26702), así como los "
                                     "incrementos de capital de dichos depósitos, salvo que constituyan rentas de "
                                     "tercera categoría"));
    agregaFila(3, {}, QStringLiteral("d) Ganancias de capital"));
    // Row 3 exists but is not seen: it gets no text here and is paired with no box, so it adds
    // nothing to the total, and row 4 takes over the letter d).
    ocultaFila(3);
    CajaFoco* otras = agregaFila(4, {}, QStringLiteral("d) Otras rentas exoneradas"));
    PonColorFondo(otras, colores::kCian);
    otras->setLimit(17);
    otras->setProgramOnly(true);
    agregaPie(QStringLiteral("Total Rentas Exoneradas:"));
    resize(Tw(8500), sizeHint().height());

    // Filled only after agregaPie, because calculaTotal returns early while total_ is null; from
    // here each text that changes brings the total up to date. Rows 0, 1, 2 and 4 pair with boxes
    // 535, 536, 537 and 386.
    TxtMonto(0)->setText(modelo().texto(535));
    TxtMonto(1)->setText(modelo().texto(536));
    TxtMonto(2)->setText(modelo().texto(537));
    TxtMonto(4)->setText(modelo().texto(386));
    // Row 4 is left out, so in a sent declaration it stays enabled and can still open the
    // register.
    if (ventana_.estado().bEnviada)
        soloLectura({0, 1, 2, 3});
}

void FrmExoneradas::calculaTotal()
{
    if (!total_)
        return;
    ponTotal(sumaMontos({TxtMonto(0), TxtMonto(1), TxtMonto(2), TxtMonto(3), TxtMonto(4)}));
}

void FrmExoneradas::TxtMonto_DblClick(int i)
{
    if (i == filaNorma_)
        abreNorma(true);
}

void FrmExoneradas::TxtMonto_GotFocus(int i)
{
    DialogoMontos::TxtMonto_GotFocus(i);
    // The base method has just set the limit of a typed amount; the norm row needs its 17
    // characters back.
    if (i == 4)
        TxtMonto(4)->setLimit(17);
}

void FrmExoneradas::TxtMonto_LostFocus(int i)
{
    DialogoMontos::TxtMonto_LostFocus(i);
    if (i == 4)
        TxtMonto(4)->setLimit(17);
}

// Common end of Aceptar and Cancelar: both recalculate, and both finish with Accepted, so the
// dialog's result does not tell the caller which button was pressed.
void FrmExoneradas::cierra()
{
    modelo().setMaxLength(200, 15);
    modelo().Calcular200();
    modelo().Calcular518();
    done(QDialog::Accepted);
}

void FrmExoneradas::CmdGrabar_Click()
{
    // Comes before the first PonTexto, so a refused total leaves the boxes as they were and the
    // dialog open.
    if (rehusaDesbordamiento(200))
        return;
    ventana_.PonTexto(535, TxtMonto(0)->text());
    ventana_.PonTexto(536, TxtMonto(1)->text());
    ventana_.PonTexto(537, TxtMonto(2)->text());
    ventana_.PonTexto(386, TxtMonto(4)->text());
    cierra();
}

void FrmExoneradas::cmdCancelar_Click()
{
    // Cancelar drops what was typed in rows 0 to 2 but still writes box 386, whose row is filled
    // from the model and the register rather than by typing.
    ventana_.PonTexto(386, TxtMonto(4)->text());
    cierra();
}

// ---------------------------------------------------------------------------------------------
// Box 201

namespace {
// The open dialog of box 201, not owned: set at the end of its constructor and cleared by its
// destructor, so callers of Abierta must expect null.
FrmInafectas* gInafectas = nullptr;
}

FrmInafectas* FrmInafectas::Abierta()
{
    return gInafectas;
}

FrmInafectas::FrmInafectas(Frm0728& ventana, QWidget* padre) : DialogoConNorma(ventana, padre, 5, 540)
{
    setObjectName(QString::fromLatin1(ventanas::kInafectas));
    setWindowTitle(QStringLiteral("Casilla 201 - Rentas Inafectas"));
    filas_->addWidget(new QLabel(QStringLiteral("Detalle de Rentas Inafectas"), this), 0, 1);
    filas_->addWidget(new QLabel(QStringLiteral("Monto"), this), 0, 2, Qt::AlignHCenter);
    agregaFila(0, {}, QStringLiteral("a) Las indemnizaciones previstas por las disposiciones laborales vigentes"));
    agregaFila(1, {}, QStringLiteral("b) Las indemnizaciones que se reciban por causa de muerte o incapacidad "
                                     "producidas por acidentes o enfermedades"));
    agregaFila(2, {}, QStringLiteral("c) Las compensaciones por tiempo de servicios, previstas por las disposiciones "
                                     "laborales vigentes"));
    agregaFila(3, {}, QStringLiteral("d ) Las rentas vitalicias y las pensiones que tengan su origen en el trabajo "
                                     "personal, tales como jubilación, montepío e                        invalidez"));
    agregaFila(4, {}, QStringLiteral("e) Enajenación de bien inmueble no calificada como ganancia de capital de 2° "
                                     "categoría"));
    // Index 6 is added before 5 so that f) is shown above g); the index selects the box, the call
    // order the place on screen.
    agregaFila(6, {}, QStringLiteral("f) Los subsidios por incapacidad temporal, maternidad y lactancia"));
    CajaFoco* g = agregaFila(5, {}, QStringLiteral("g) Otras rentas inafectas"));
    PonColorFondo(g, colores::kCian);
    g->setProgramOnly(true);
    agregaPie(QStringLiteral("Total Rentas Inafectas:"));
    PonColorFondo(total_, colores::kGris);
    resize(Tw(8500), sizeHint().height());

    // Position i is the box of row i, so 540 sits at 5, the norm row, and 387 at 6.
    // CmdGrabar_Click holds the same list, and the two must change together.
    static const int cajas[] = {530, 531, 532, 533, 534, 540, 387};
    for (int i = 0; i < 7; ++i)
        TxtMonto(i)->setText(modelo().texto(cajas[i]));
    if (ventana_.estado().bEnviada)
        soloLectura({0, 1, 2, 3, 4, 6});
    gInafectas = this;
}

FrmInafectas::~FrmInafectas()
{
    // A later instance may have taken the pointer, and destroying this one must not clear it.
    if (gInafectas == this)
        gInafectas = nullptr;
}

void FrmInafectas::calculaTotal()
{
    if (!total_)
        return;
    QList<CajaFoco*> cajas;
    for (int i = 0; i <= 6; ++i)
        cajas << TxtMonto(i);
    ponTotal(sumaMontos(cajas));
}

void FrmInafectas::TxtMonto_DblClick(int i)
{
    // Opens the register without copying box 540 into the row afterwards; a digit or Enter in the
    // row does copy it, through TxtMonto_KeyPress.
    if (i == filaNorma_)
        abreNorma(false);
}

void FrmInafectas::CmdGrabar_Click()
{
    if (rehusaDesbordamiento(201))
        return;
    static const int cajas[] = {530, 531, 532, 533, 534, 540, 387};
    for (int i = 0; i < 7; ++i)
        ventana_.PonTexto(cajas[i], TxtMonto(i)->text());
    modelo().Calcular201();
    modelo().Calcular518();
    accept();
}

// ---------------------------------------------------------------------------------------------
// Boxes 125 and 156

frmEjercicioAnt::frmEjercicioAnt(Frm0728& ventana, QWidget* padre, const QString& sCasillaEjer)
    : DialogoMontos(ventana, padre), casilla_(sCasillaEjer)
{
    setObjectName(QString::fromLatin1(ventanas::kEjercicioAnt));
    // If kEjercicio were 2010, the captions would name the balance of 2009, the part of it applied
    // in 2010 and the part applied in 2011.
    const int ejercicio = QString::fromLatin1(kEjercicio).toInt();
    const QString anterior = QString::number(ejercicio - 1);
    const QString base = QStringLiteral("Saldo a favor del ejercicio ") + anterior;
    const bool es156 = casilla_ == QLatin1String("156");
    const QList<int> c = cajas();
    agregaFila(0, QString::number(c[0]), base);
    agregaFila(1, QString::number(c[1]), base + QStringLiteral(" aplicado en el ejercicio ") + QString::number(ejercicio));
    agregaFila(2, QString::number(c[2]),
               base + QStringLiteral(" aplicado en el ejercicio ") + QString::number(ejercicio + 1));
    agregaPie(QStringLiteral("Total"));
    PonColorFondo(total_, colores::kBotonSistema);
    ui::setHelpId(this, ayudas::kEjercicioAnterior);
    setWindowTitle(QStringLiteral("Detalle de la casilla ") + casilla_);
    for (int i = 0; i < 3; ++i)
        TxtMonto(i)->setText(modelo().texto(c[i]));
    if (ventana_.estado().bEnviada)
        soloLectura({0, 1, 2});
    Q_UNUSED(es156)
}

QList<int> frmEjercicioAnt::cajas() const
{
    // Only the exact text 156 selects these boxes; any other value falls through to 563, 564 and
    // 565, so a further box would need its own case here.
    if (casilla_ == QLatin1String("156"))
        return {368, 369, 370};
    return {563, 564, 565};
}

// Replaces the base method instead of extending it: the sign is dropped for editing, so -1,500
// becomes 1500, and an empty box stays empty.
void frmEjercicioAnt::TxtMonto_GotFocus(int i)
{
    CajaFoco* c = TxtMonto(i);
    c->setLimit(10);
    // A part beyond the range keeps its text: its value would be the limit's.
    if (c->text().isEmpty() || rt::AmountOf(c->text()).atLimit())
        return;
    c->setText(rt::Format(rt::AmountOf(c->text()).abs(), kTodo));
}

void frmEjercicioAnt::calculaTotal()
{
    if (!total_)
        return;
    int vacios = 0;
    for (int i = 0; i < 3; ++i)
        if (TxtMonto(i)->text().isEmpty())
            ++vacios;
    // The first amount keeps its sign and the other two are subtracted by absolute value: 5,000
    // with 1,200 and 800 gives 3,000, while 1,000 with 1,500 gives -500, shown as (500).
    rt::Decimal r = rt::AmountOf(TxtMonto(0)->text()).round(0);
    for (int i = 1; i < 3; ++i) {
        const QString t = TxtMonto(i)->text();
        if (t.isEmpty())
            continue;
        r -= rt::AmountOf(t).round(0).abs();
    }
    // Tested before the value, since three empty rows also leave r at zero and must give an empty
    // total, not a 0.
    if (vacios == 3)
        ponTotal(QString());
    else if (r.isNegative())
        ponTotal(rt::Format(r.abs(), QStringLiteral("(#,###,###,##0)")));
    else
        ponTotal(rt::Format(r, kMiles));
}

void frmEjercicioAnt::CmdGrabar_Click()
{
    if (rehusaDesbordamiento(casilla_.toInt()))
        return;
    const rt::Decimal total = rt::AmountOf(textoTotal());
    // Relies on AmountOf reading the parentheses written by calculaTotal as a negative sign: a
    // total of (500) stops here, before any box is written, and the dialog stays open.
    if (total.isNegative()) {
        MensajeError(QStringLiteral("El total no puede ser menor a cero."), windowTitle());
        return;
    }
    const QList<int> c = cajas();
    for (int i = 0; i < 3; ++i)
        ventana_.PonTexto(c[i], TxtMonto(i)->text());
    const int caja = casilla_.toInt();
    // An empty total clears the box, which is not the same as writing 0; other totals go out as
    // bare digits, so 3,000 is written as 3000.
    const QString t = rt::Trim(textoTotal());
    if (t == QLatin1String("0"))
        ventana_.PonTexto(caja, QStringLiteral("0"));
    else if (t.isEmpty())
        ventana_.PonTexto(caja, QString());
    else
        ventana_.PonTexto(caja, rt::Format(total.round(0), QStringLiteral("0")));
    accept();
}

// ---------------------------------------------------------------------------------------------
// Box 102

frmFicta::frmFicta(Frm0728& ventana, QWidget* padre) : DialogoMontos(ventana, padre)
{
    setObjectName(QString::fromLatin1(ventanas::kFicta));
    setWindowTitle(QStringLiteral("Detalle Casilla 102"));
    agregaFila(0, QStringLiteral("557"),
               QStringLiteral("Renta Bruta: No declarada, Renta Mínima Presunta o Mejoras no Reembolsables"));
    agregaFila(1, QStringLiteral("558"), QStringLiteral("Cesión Gratuita o a Precio No Determinado (Renta Ficta) de "
                                                        "bienes inmuebles o muebles"));
    agregaPie(QStringLiteral("Total"));
    PonColorFondo(total_, colores::kBotonSistema);
    ui::setHelpId(this, ayudas::kFicta);
    resize(Tw(7500), sizeHint().height());
    TxtMonto(0)->setText(modelo().texto(557));
    TxtMonto(1)->setText(modelo().texto(558));
    if (ventana_.estado().bEnviada)
        soloLectura({0, 1});
}

void frmFicta::calculaTotal()
{
    if (!total_)
        return;
    ponTotal(sumaMontos({TxtMonto(0), TxtMonto(1)}));
}

void frmFicta::CmdGrabar_Click()
{
    if (rehusaDesbordamiento(102))
        return;
    const QString t = textoTotal();
    // An empty total passes and clears box 102 below; rows that add up to 0 are refused with
    // nothing written and the dialog still open.
    if (!t.isEmpty() && rt::AmountOf(t).round(0).isZero()) {
        MensajeError(QStringLiteral("El valor total debe ser mayor a cero"), windowTitle());
        return;
    }
    ventana_.PonTexto(557, TxtMonto(0)->text());
    ventana_.PonTexto(558, TxtMonto(1)->text());
    // The total goes out as calculaTotal formatted it, separators included, unlike in
    // frmEjercicioAnt, which writes bare digits.
    ventana_.PonTexto(102, t);
    accept();
}
