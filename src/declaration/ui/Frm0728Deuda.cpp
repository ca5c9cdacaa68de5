// The debt tab: three columns of boxes paged by two scroll bars.

#include "declaration/ui/Frm0728.h"
#include "declaration/ui/Frm0728Interno.h"

using frm0728::numero;

QWidget* Frm0728::construyeDeuda()
{
    auto* pagina = new QWidget;
    auto* externo = new QVBoxLayout(pagina);
    const int kAnchoEtiquetas = 5400, kAnchoColumna = 1800, kFila = 375, kVista = 3880;

    auto* cabecera = new QWidget(pagina);
    cabecera->setFixedHeight(Tw(600));
    auto* l0 = creaEtiqueta(ctl::Elemento(ctl::kLabel3, 0), QStringLiteral("Rentas de Capital - Primera Categoría"), cabecera);
    auto* l1 = creaEtiqueta(ctl::Elemento(ctl::kLabel3, 1), QStringLiteral("Rentas de Capital - Segunda Categoría"), cabecera);
    for (auto* l : {l0, l1}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
    }
    l0->setGeometry(Tw(kAnchoEtiquetas), 0, Tw(kAnchoColumna), Tw(600));
    l1->setGeometry(Tw(kAnchoEtiquetas + kAnchoColumna), 0, Tw(kAnchoColumna), Tw(600));
    externo->addWidget(cabecera);

    auto* fila = new QHBoxLayout;
    auto* vista = new QWidget(pagina);
    vista->setObjectName(ctl::kVistaDeuda);
    vista->setFixedSize(Tw(kAnchoEtiquetas + 2 * kAnchoColumna), Tw(kVista));
    fila->addWidget(vista);
    hsDeuda_ = new QScrollBar(Qt::Vertical, pagina);
    registra(ctl::kHsDeuda, hsDeuda_);
    hsDeuda_->setRange(1, 3);
    hsDeuda_->setPageStep(1);
    hsDeuda_->setFixedHeight(Tw(kVista));
    fila->addWidget(hsDeuda_);
    fila->addStretch(1);
    externo->addLayout(fila);
    hScroll1_ = new QScrollBar(Qt::Horizontal, pagina);
    registra(ctl::kHScroll1, hScroll1_);
    hScroll1_->setRange(0, 1);
    hScroll1_->setPageStep(1);
    hScroll1_->setFixedWidth(Tw(kAnchoEtiquetas + 2 * kAnchoColumna));
    externo->addWidget(hScroll1_);
    externo->addStretch(1);
    connect(hScroll1_, &QScrollBar::valueChanged, this, [this](int v) { HScroll1_Change(v); });
    connect(hsDeuda_, &QScrollBar::valueChanged, this, [this](int v) { hsDeuda_Change(v); });

    struct FilaDeuda {
        const char* texto;
        int primera, segunda, trabajo;
        ctl::Nombre etiqueta; // name of the row label when the system names it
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
    const int nFilas = int(sizeof(filas) / sizeof(filas[0]));
    fraDetalle_ = new QWidget(vista);
    registra(ctl::kFraDetalle, fraDetalle_);
    fraDetalle_->setGeometry(Tw(kAnchoEtiquetas), 0, Tw(3 * kAnchoColumna), Tw(nFilas * kFila + 100));
    fraEtiquetas_ = new QWidget(vista);
    registra(ctl::kFraEtiquetas, fraEtiquetas_);
    fraEtiquetas_->setGeometry(0, 0, Tw(kAnchoEtiquetas), Tw(nFilas * kFila + 100));
    fraEtiquetas_->setAutoFillBackground(true);
    for (int f = 0; f < nFilas; ++f) {
        const FilaDeuda& d = filas[f];
        QLabel* l;
        if (!d.etiqueta.isEmpty())
            l = creaEtiqueta(d.etiqueta, QString::fromUtf8(d.texto), fraEtiquetas_);
        else
            l = new QLabel(QString::fromUtf8(d.texto), fraEtiquetas_);
        l->setGeometry(Tw(60), Tw(f * kFila + 30), Tw(kAnchoEtiquetas - 120), Tw(kFila - 30));
        const int columnas[] = {d.primera, d.segunda, d.trabajo};
        for (int c = 0; c < 3; ++c) {
            if (columnas[c] == 0 || columnas[c] == 157) // 157 is carried, not shown
                continue;
            CajaFoco* caja = creaCaja(columnas[c], fraDetalle_);
            caja->setFixedWidth(Tw(kAnchoColumna - 450));
            caja->move(Tw(c * kAnchoColumna + 400), Tw(f * kFila + 30));
            auto* num = numero(columnas[c], fraDetalle_);
            num->setGeometry(Tw(c * kAnchoColumna), Tw(f * kFila + 30), Tw(380), Tw(kFila - 60));
            if (columnas[c] == 130)
                registra(ctl::kLblNum130, num);
            if (columnas[c] == 132)
                registra(ctl::kLblNum132, num);
        }
    }
    fraEtiquetas_->raise();
    return pagina;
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
