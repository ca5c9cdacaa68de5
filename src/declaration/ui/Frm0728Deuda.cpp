// The debt tab: three columns of boxes under their headings, beside the frame of the row labels,
// in a view as large as the tab allows. Where the view cannot show the whole grid, the two scroll
// bars page it: HScroll1 by one column, hsDeuda from the top rows to the bottom ones; the wheel
// turns them.

#include "declaration/ui/Frm0728.h"
#include "declaration/ui/Frm0728Interno.h"

#include <QWheelEvent>

#include <optional>

using frm0728::numero;

namespace {

constexpr int kAnchoEtiquetas = 5400, kAnchoColumna = 1800, kFila = 375, kVistaMinima = 3880;
// The deepest position of the rows (hsDeuda at 3): the other positions are shown in proportion.
constexpr int kFondo = 3645;

// The view of the grid: tells the window when its size changes and when the wheel turns over it
// (the boxes and labels leave the wheel to it).
class VistaDeuda : public QWidget {
public:
    VistaDeuda(QWidget* padre, std::function<void()> alCambiar, std::function<void(QWheelEvent*)> alGirar)
        : QWidget(padre), alCambiar_(std::move(alCambiar)), alGirar_(std::move(alGirar))
    {
    }

    // The whole grid (its maximum size): the window opens large enough for it.
    QSize sizeHint() const override { return maximumSize(); }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        alCambiar_();
    }
    void wheelEvent(QWheelEvent* e) override { alGirar_(e); }

private:
    std::function<void()> alCambiar_;
    std::function<void(QWheelEvent*)> alGirar_;
};

} // namespace

QWidget* Frm0728::construyeDeuda()
{
    struct FilaDeuda {
        const char* texto;
        int primera, segunda, trabajo;
        std::optional<ctl::Nombre> etiqueta; // name of the row label when the system names it
    };
    static const FilaDeuda filas[] = {
        {"Impuesto resultante", 153, 357, 120, {}},
        {"Crédito por rentas de fuente extranjera", 0, 0, 122, {}},
        {"Impuesto resultante luego del crédito", 0, 0, 158, {}},
        {"Saldo a favor del ejercicio anterior", 156, 388, 125, {}},
        {"Pagos a cuenta", 0, 0, 127, {}},
        {"Pagos directos", 133, 358, 128, {}},
        {"Retenciones", 0, 359, 130, ctl::kLblRetenciones},
        {"Otras retenciones", 0, 0, 131, {}},
        {"Créditos con derecho a devolución", 157, 0, 132, ctl::kLblCreditos},
        {"Saldo a favor del contribuyente", 159, 360, 141, ctl::kLblSaldoFavor},
        {"Saldo a favor del fisco", 161, 362, 142, {}},
        {"Saldo a favor: devolución (1) o aplicación (2)", 160, 361, 140, {}},
        {"Pagos previos a la presentación", 162, 363, 144, ctl::kLblPagosPrevios},
        {"Intereses", 163, 364, 145, {}},
        {"Saldo de deuda tributaria", 164, 365, 146, {}},
        {"", 367, 0, 167, ctl::kLblSaldoPersonalizado},
        {"Importe a pagar", 166, 366, 168, {}},
    };
    const int nFilas = int(std::size(filas));
    static const char* const titulos[] = {"Rentas de Capital - Primera Categoría", "Rentas de Capital - Segunda Categoría",
                                          "Rentas de Trabajo y/o Fuente Extranjera"};

    auto* pagina = new QWidget;
    auto* rejilla = new QGridLayout(pagina);
    rejilla->setHorizontalSpacing(0);

    // The widths follow the texts where the design's twips are too narrow for the font.
    const QFontMetrics medidas = pagina->fontMetrics();
    const int margenEtiqueta = Tw(60);
    int anchoTexto = 0;
    // The personalised-file balance row reads its caption with the year only when a declaration
    // opens: measured with the widest year.
    const QString saldoPersonalizado = QStringLiteral("Saldo a Favor del Ejercicio 8888 según archivo personalizado");
    for (const FilaDeuda& d : filas)
        anchoTexto = std::max(anchoTexto, medidas.horizontalAdvance(QString::fromUtf8(d.texto)));
    anchoTexto = std::max(anchoTexto, medidas.horizontalAdvance(saldoPersonalizado));
    anchoEtiquetasDeuda_ = std::max(Tw(kAnchoEtiquetas), anchoTexto + 3 * margenEtiqueta);
    QFont negrita = pagina->font();
    negrita.setBold(true);
    const int anchoNumero = std::max(Tw(380), QFontMetrics(negrita).horizontalAdvance(QStringLiteral("888")) + 4);
    // The three columns of boxes share one width: that of the widest amount any of them reaches.
    int anchoCajas = 0;
    for (const FilaDeuda& d : filas)
        for (int n : {d.primera, d.segunda, d.trabajo})
            if (n != 0)
                anchoCajas = std::max(anchoCajas, AnchoCasilla(pagina, n));
    anchoColumnaDeuda_ = std::max(Tw(kAnchoColumna), anchoNumero + Tw(120) + anchoCajas);
    const int alto = Tw(kFila);
    altoDeuda_ = nFilas * alto + Tw(100);

    // Headings of the columns: Label3(0) and Label3(1) over the two columns beside the labels, and
    // the third column's own heading while that column shows beside them.
    auto* cabecera = new QWidget(pagina);
    cabeceraDeuda_ = cabecera;
    QLabel* encabezados[3];
    encabezados[0] = creaEtiqueta(ctl::Elemento(ctl::kLabel3, 0), QString::fromUtf8(titulos[0]), cabecera);
    encabezados[1] = creaEtiqueta(ctl::Elemento(ctl::kLabel3, 1), QString::fromUtf8(titulos[1]), cabecera);
    encabezados[2] = new QLabel(QString::fromUtf8(titulos[2]), cabecera);
    tituloTrabajo_ = encabezados[2];
    int altoCabecera = Tw(600);
    for (const char* t : titulos)
        altoCabecera = std::max(altoCabecera, medidas.boundingRect(QRect(0, 0, anchoColumnaDeuda_ - 4, 1000),
                                                                   Qt::TextWordWrap | Qt::AlignCenter, QString::fromUtf8(t))
                                                      .height()
                                                  + 4);
    for (int c = 0; c < 3; ++c) {
        encabezados[c]->setWordWrap(true);
        encabezados[c]->setAlignment(Qt::AlignCenter);
        encabezados[c]->setGeometry(anchoEtiquetasDeuda_ + c * anchoColumnaDeuda_, 0, anchoColumnaDeuda_, altoCabecera);
    }
    cabecera->setFixedHeight(altoCabecera);
    rejilla->addWidget(cabecera, 0, 0);

    auto* vista = new VistaDeuda(
        pagina, [this] { colocaDeuda(); }, [this](QWheelEvent* e) { ruedaDeuda(e); });
    vistaDeuda_ = vista;
    vista->setObjectName(ctl::kVistaDeuda);
    // At least the two columns that the horizontal bar pages, and never more than the grid.
    vista->setMinimumSize(anchoEtiquetasDeuda_ + 2 * anchoColumnaDeuda_, std::min(Tw(kVistaMinima), altoDeuda_));
    vista->setMaximumSize(anchoEtiquetasDeuda_ + 3 * anchoColumnaDeuda_, altoDeuda_);
    vista->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    rejilla->addWidget(vista, 1, 0);
    hsDeuda_ = new QScrollBar(Qt::Vertical, pagina);
    registra(ctl::kHsDeuda, hsDeuda_);
    hsDeuda_->setRange(1, 3);
    hsDeuda_->setPageStep(1);
    rejilla->addWidget(hsDeuda_, 1, 1);
    hScroll1_ = new QScrollBar(Qt::Horizontal, pagina);
    registra(ctl::kHScroll1, hScroll1_);
    hScroll1_->setRange(0, 1);
    hScroll1_->setPageStep(1);
    rejilla->addWidget(hScroll1_, 2, 0);
    cabecera->setMaximumWidth(vista->maximumWidth());
    hScroll1_->setMaximumWidth(vista->maximumWidth());
    // The view takes the room up to the grid's size; what is left stays beside and below it.
    rejilla->setColumnStretch(0, 1);
    rejilla->setRowStretch(1, 1);
    rejilla->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    // The payment method of the amount to pay, under the grid, where the consistency messages send
    // the user.
    auto* pago = frm0728::marco(QStringLiteral("Forma de pago"), pagina);
    auto* hpago = new QHBoxLayout(pago);
    pago_ = new FormaDePagoXDV(estado_, pago);
    registra(ctl::kFormaDePago, pago_);
    hpago->addWidget(pago_);
    rejilla->addWidget(pago, 3, 0, 1, 2);
    connect(pago_, &FormaDePagoXDV::cambio, this, [this] {
        if (reflejando_)
            return;
        FormaDePago& p = modelo_.formaDePago();
        p.formapago = pago_->formapago();
        p.banco = pago_->banco();
        p.numcheque = pago_->numcheque();
    });
    rejilla->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 4, 0);
    connect(hScroll1_, &QScrollBar::valueChanged, this, [this](int v) { HScroll1_Change(v); });
    connect(hsDeuda_, &QScrollBar::valueChanged, this, [this](int v) { hsDeuda_Change(v); });

    fraDetalle_ = new QWidget(vista);
    registra(ctl::kFraDetalle, fraDetalle_);
    fraDetalle_->setGeometry(anchoEtiquetasDeuda_, 0, 3 * anchoColumnaDeuda_, altoDeuda_);
    fraEtiquetas_ = new QWidget(vista);
    registra(ctl::kFraEtiquetas, fraEtiquetas_);
    fraEtiquetas_->setGeometry(0, 0, anchoEtiquetasDeuda_, altoDeuda_);
    fraEtiquetas_->setAutoFillBackground(true);
    for (int f = 0; f < nFilas; ++f) {
        const FilaDeuda& d = filas[f];
        QLabel* l;
        if (d.etiqueta)
            l = creaEtiqueta(*d.etiqueta, QString::fromUtf8(d.texto), fraEtiquetas_);
        else
            l = new QLabel(QString::fromUtf8(d.texto), fraEtiquetas_);
        l->setGeometry(margenEtiqueta, f * alto + Tw(30), anchoEtiquetasDeuda_ - 2 * margenEtiqueta, alto - Tw(30));
        const int columnas[] = {d.primera, d.segunda, d.trabajo};
        for (int c = 0; c < 3; ++c) {
            if (columnas[c] == 0 || columnas[c] == 157) // 157 is carried, not shown
                continue;
            const int x = c * anchoColumnaDeuda_;
            CajaFoco* caja = creaCaja(columnas[c], fraDetalle_);
            caja->setFixedWidth(anchoColumnaDeuda_ - anchoNumero - Tw(120));
            caja->move(x + anchoNumero + Tw(45), f * alto + Tw(30));
            auto* num = numero(columnas[c], fraDetalle_);
            num->setGeometry(x, f * alto + Tw(30), anchoNumero, alto - Tw(60));
            if (columnas[c] == 130)
                registra(ctl::kLblNum130, num);
            if (columnas[c] == 132)
                registra(ctl::kLblNum132, num);
        }
    }
    fraEtiquetas_->raise();
    return pagina;
}

void Frm0728::colocaDeuda()
{
    if (!vistaDeuda_ || !fraDetalle_ || !fraEtiquetas_)
        return;
    const QSize area = vistaDeuda_->size();
    const int anchoGrilla = anchoEtiquetasDeuda_ + 3 * anchoColumnaDeuda_;
    const bool cabenColumnas = area.width() >= anchoGrilla;
    const bool cabenFilas = area.height() >= altoDeuda_;
    // A bar with nothing to page is not shown, and the grid shows from its start.
    if (!reflejando_) {
        if (cabenColumnas && hScroll1_->value() != 0)
            hScroll1_->setValue(0);
        if (cabenFilas && hsDeuda_->value() != 1)
            hsDeuda_->setValue(1);
    }
    hScroll1_->setVisible(!cabenColumnas && modelo_.control(ctl::kHScroll1).visible);
    hsDeuda_->setVisible(!cabenFilas && modelo_.control(ctl::kHsDeuda).visible);

    // The bars' positions as the model holds them: the frame of the boxes one column to the left,
    // and the rows from the top (0) down to the deepest position, where the last row is at the bottom.
    const Frm0728Modelo::Control detalle = modelo_.control(ctl::kFraDetalle);
    const int columnas = (detalle.left >= 0 && detalle.left < kAnchoEtiquetas) ? 1 : 0;
    const int fondo = std::max(0, altoDeuda_ - area.height());
    const int profundidad = std::clamp(-detalle.top, 0, kFondo);
    const int y = fondo * profundidad / kFondo;
    fraDetalle_->move(anchoEtiquetasDeuda_ - columnas * anchoColumnaDeuda_, -y);
    fraEtiquetas_->move(0, -y);
    tituloTrabajo_->setVisible(columnas == 0);
}

void Frm0728::ruedaDeuda(QWheelEvent* e)
{
    QPoint giro = e->angleDelta();
    if (e->modifiers() & Qt::ShiftModifier)
        giro = QPoint(giro.y(), giro.x());
    ruedaDeuda_ += giro;
    const int pasosV = ruedaDeuda_.y() / 120;
    const int pasosH = ruedaDeuda_.x() / 120;
    ruedaDeuda_ -= QPoint(pasosH * 120, pasosV * 120);
    bool movio = false;
    if (pasosV != 0 && hsDeuda_->isVisible()) {
        hsDeuda_->setValue(hsDeuda_->value() - pasosV);
        movio = true;
    } else if (pasosV != 0 && hScroll1_->isVisible()) {
        hScroll1_->setValue(hScroll1_->value() - pasosV);
        movio = true;
    }
    if (pasosH != 0 && hScroll1_->isVisible()) {
        hScroll1_->setValue(hScroll1_->value() - pasosH);
        movio = true;
    }
    e->setAccepted(movio || giro.isNull());
}

void Frm0728::HScroll1_Change(int valor)
{
    if (!reflejando_)
        modelo_.OrdenaDeuda(valor);
}

void Frm0728::hsDeuda_Change(int valor)
{
    if (!reflejando_)
        modelo_.Arregla(valor);
}
