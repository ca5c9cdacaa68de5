// Construction of the declaration window and the mirror of the box model in its widgets.

#include "declaration/ui/Frm0728.h"

#include "declaration/model/Casillas.h"
#include "declaration/store/AlmacenDeclaracion.h"
#include "declaration/store/ReglasConsistencia.h"
#include "declaration/ui/Controles.h"

#include "shell/AppState.h"
#include "shell/ModGen.h"
#include "shell/ui/FormaDePagoXDV.h"

#include "platform/runtime/Strings.h"
#include "platform/ui/Grid.h"
#include "platform/ui/MaskedBox.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Units.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QAbstractItemView>

#include <algorithm>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

Frm0728* gActual = nullptr;

QString nombreIndice(const QString& grupo, int i)
{
    return grupo + QLatin1Char('(') + QString::number(i) + QLatin1Char(')');
}

QGroupBox* marco(const QString& titulo, QWidget* padre)
{
    auto* g = new QGroupBox(titulo, padre);
    return g;
}

// Width of a box by its kind: amounts are short, names and document numbers wider.
int anchoCaja(int n)
{
    if ((n >= 811 && n <= 825) || n == 890 || (n >= 801 && n <= 803))
        return Tw(3000);
    if (n == 302 || n == 236 || n == 208 || n == 209 || n == 211 || n == 215 || n == 217 || n == 218 || n == 219
        || n == 229 || n == 230)
        return Tw(1700);
    return Tw(1500);
}

} // namespace

int Frm0728::AnchoCmbRuc() const
{
    // The design's 1340 twips, or what the font needs to show the whole 11-digit RUC in the closed
    // combo: the RUC and one of its two blanks fill the text field, so the names after them stay out
    // of it even where the style draws the text a pixel or two off.
    const QFontMetrics medidas = cmbRuc_->fontMetrics();
    int digito = 0;
    for (char c = '0'; c <= '9'; ++c)
        digito = std::max(digito, medidas.horizontalAdvance(QLatin1Char(c)));
    const int texto = 11 * digito + medidas.horizontalAdvance(QLatin1Char(' '));
    QStyleOptionComboBox opcion;
    opcion.initFrom(cmbRuc_);
    opcion.rect = QRect(0, 0, 400, cmbRuc_->sizeHint().height());
    const QRect campo = cmbRuc_->style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, cmbRuc_);
    // The label is drawn one pixel inside the text field on either side.
    return std::max(Tw(1340), texto + 2 + (opcion.rect.width() - campo.width()));
}

void Frm0728::AjustaListaCmbRuc()
{
    // The drop-down shows every item whole: the RUC and the names. The three name lengths at the
    // end of an item stay beyond the blanks that precede them, clipped rather than elided.
    QAbstractItemView* vista = cmbRuc_->view();
    if (!vista)
        return;
    vista->setTextElideMode(Qt::ElideNone);
    const QFontMetrics medidas = vista->fontMetrics();
    int texto = 0;
    for (int i = 0; i < cmbRuc_->count(); ++i)
        texto = std::max(texto, medidas.horizontalAdvance(rt::RTrim(rt::Left(cmbRuc_->itemText(i),
                                                                                  cmbRuc_->itemText(i).size() - 6))));
    const int margen = 2 * vista->frameWidth() + vista->style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                       + 4 * medidas.averageCharWidth();
    vista->setMinimumWidth(std::max(vista->minimumWidth(), texto + margen));
}

Frm0728* Frm0728::Actual()
{
    return gActual;
}

Frm0728::Frm0728(QWidget* padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("Frm0728"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    setModal(true);
    setWindowTitle(TituloVentanaDeclaracion());
    gActual = this;
    construye();
    conectaModelo();
}

Frm0728::~Frm0728()
{
    if (gActual == this)
        gActual = nullptr;
}

CajaFoco* Frm0728::TxtValor(int n) const
{
    auto it = cajas_.find(n);
    return it == cajas_.end() ? nullptr : it->second;
}

QWidget* Frm0728::Control(const QString& nombre) const
{
    return controles_.value(nombre);
}

QString Frm0728::Caption(const QString& nombre) const
{
    QWidget* w = Control(nombre);
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    return {};
}

void Frm0728::registra(const QString& nombre, QWidget* w)
{
    w->setObjectName(nombre);
    controles_.insert(nombre, w);
}

// ---------------------------------------------------------------------------------------------
// Widgets

CajaFoco* Frm0728::creaCaja(int n, QWidget* padre)
{
    auto* c = new CajaFoco(padre);
    c->setObjectName(QStringLiteral("TxtValor(%1)").arg(n));
    c->setProperty("casilla", n);
    c->setFixedWidth(anchoCaja(n));
    const casillas::Clase clase = casillas::ClaseDe(n);
    if (clase != casillas::Clase::Nombre && clase != casillas::Clase::Documento && clase != casillas::Clase::Ruc
        && !(n >= 801 && n <= 803))
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c->setSinSuprimir(casillas::BloqueaSuprimir(n));
    c->setKeyFilter([this, n](int tecla) {
        TxtValor_KeyPress(n, tecla);
        return tecla;
    });
    connect(c, &CajaFoco::entro, this, [this, n] { TxtValor_GotFocus(n); });
    connect(c, &CajaFoco::salio, this, [this, n] { TxtValor_LostFocus(n); });
    connect(c, &CajaFoco::doubleClicked, this, [this, n] { TxtValor_DblClick(n); });
    connect(c, &QLineEdit::textEdited, this, [this, n](const QString& t) {
        if (!reflejando_)
            modelo_.setTexto(n, t);
    });
    cajas_[n] = c;
    return c;
}

QRadioButton* Frm0728::creaOpcion(const QString& grupo, int i, const QString& texto, QWidget* padre)
{
    auto* o = new QRadioButton(texto, padre);
    o->setAutoExclusive(false);
    const QString nombre = nombreIndice(grupo, i);
    registra(nombre, o);
    connect(o, &QRadioButton::clicked, this, [this, grupo, i, nombre] {
        // The model decides: the widget shows what it holds, then the click runs when the option
        // was not already the chosen one.
        reflejaControl(nombre);
        if (modelo_.opcion(grupo) != i)
            modelo_.setOpcion(grupo, i);
    });
    return o;
}

QComboBox* Frm0728::creaCombo(const QString& nombre, QWidget* padre)
{
    auto* c = new QComboBox(padre);
    registra(nombre, c);
    return c;
}

QPushButton* Frm0728::creaBoton(const QString& nombre, const QString& texto, QWidget* padre)
{
    auto* b = new QPushButton(texto, padre);
    b->setAutoDefault(false);
    registra(nombre, b);
    return b;
}

QLabel* Frm0728::creaEtiqueta(const QString& nombre, const QString& texto, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    registra(nombre, l);
    return l;
}

namespace {
QLabel* numero(int n, QWidget* padre)
{
    auto* l = new QLabel(QString::number(n), padre);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}
} // namespace

QWidget* Frm0728::construyeFilas(const QList<QPair<int, QString>>& filas, const QString& titulo)
{
    auto* pagina = new QWidget;
    auto* externo = new QVBoxLayout(pagina);
    auto* g = marco(titulo, pagina);
    auto* grid = new QGridLayout(g);
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(1, 1);
    int fila = 0;
    for (const auto& [n, texto] : filas) {
        auto* desc = new QLabel(texto, g);
        desc->setWordWrap(true);
        desc->setObjectName(QStringLiteral("lblDesc(%1)").arg(n));
        grid->addWidget(desc, fila, 1);
        grid->addWidget(numero(n, g), fila, 2);
        grid->addWidget(creaCaja(n, g), fila, 3);
        ++fila;
    }
    externo->addWidget(g);
    externo->addStretch(1);
    return pagina;
}

QWidget* Frm0728::construyeIdentificacion()
{
    auto* pagina = new QWidget;
    auto* grid = new QGridLayout(pagina);

    auto* decl = marco(QStringLiteral("Datos del declarante"), pagina);
    auto* gd = new QGridLayout(decl);
    gd->addWidget(new QLabel(QStringLiteral("RUC:"), decl), 0, 0);
    cmbRuc_ = creaCombo(QStringLiteral("CmbRuc"), decl);
    cmbRuc_->setFixedWidth(AnchoCmbRuc());
    cmbRuc_->installEventFilter(this);
    txtNumRuc_ = new QLineEdit(decl);
    registra(QStringLiteral("TxtNumRUC"), txtNumRuc_);
    txtNumRuc_->setFixedWidth(AnchoCmbRuc());
    txtNumRuc_->setVisible(false);
    txtNumRuc_->setEnabled(false);
    auto* rucs = new QHBoxLayout;
    rucs->addWidget(cmbRuc_);
    rucs->addWidget(txtNumRuc_);
    rucs->addStretch(1);
    gd->addLayout(rucs, 0, 1);
    const char* nombres[] = {"Apellido paterno:", "Apellido materno:", "Nombres:"};
    for (int i = 0; i < 3; ++i) {
        gd->addWidget(new QLabel(QString::fromUtf8(nombres[i]), decl), i + 1, 0);
        gd->addWidget(creaCaja(801 + i, decl), i + 1, 1);
    }
    grid->addWidget(decl, 0, 0, 1, 2);

    auto* renta = marco(QStringLiteral("Tipo de renta a declarar"), pagina);
    registra(QStringLiteral("fraRenta"), renta);
    auto* gr = new QVBoxLayout(renta);
    const char* conceptos[] = {"Rentas de Primera Categoría", "Rentas de Trabajo y/o Fuente Extranjera",
                               "Rentas de Segunda Categoría"};
    for (int i = 1; i <= 3; ++i) {
        auto* chk = new QCheckBox(QString::fromUtf8(conceptos[i - 1]), renta);
        registra(nombreIndice(QStringLiteral("chkConcepto"), i), chk);
        connect(chk, &QCheckBox::clicked, this, [this, i](bool marcado) {
            modelo_.setChkConcepto(i, marcado ? 1 : 0);
        });
        gr->addWidget(chk);
    }
    grid->addWidget(renta, 1, 0, 2, 1);

    auto* rect = marco(QStringLiteral("¿Es declaración rectificatoria?"), pagina);
    registra(QStringLiteral("fraRectifica"), rect);
    auto* hr = new QHBoxLayout(rect);
    hr->addWidget(creaOpcion(QStringLiteral("OptRectifica"), 1, QStringLiteral("Si"), rect));
    hr->addWidget(creaOpcion(QStringLiteral("OptRectifica"), 0, QStringLiteral("No"), rect));
    grid->addWidget(rect, 1, 1);

    auto* som = marco(QStringLiteral("¿Utilizará el archivo personalizado?"), pagina);
    registra(QStringLiteral("Frame5"), som);
    auto* hs = new QHBoxLayout(som);
    hs->addWidget(creaOpcion(QStringLiteral("optSom"), 1, QStringLiteral("Si"), som));
    hs->addWidget(creaOpcion(QStringLiteral("optSom"), 0, QStringLiteral("No"), som));
    auto* importar = creaBoton(nombreIndice(QStringLiteral("Cmdgeneral"), 3), QStringLiteral("Archivo personalizado"), som);
    importar->setEnabled(false);
    connect(importar, &QPushButton::clicked, this, [this] { Cmdgeneral_Click(3); });
    hs->addWidget(importar);
    grid->addWidget(som, 2, 1);

    auto* prof = marco(QStringLiteral("Profesión u oficio"), pagina);
    auto* hp = new QHBoxLayout(prof);
    auto* cboProfesion = creaCombo(QStringLiteral("cboProfesion"), prof);
    cboProfesion->setFixedWidth(Tw(900));
    connect(cboProfesion, &QComboBox::activated, this, [this, cboProfesion](int i) {
        modelo_.setListIndex(QStringLiteral("cboProfesion"), i);
        Q_UNUSED(cboProfesion)
        cboProfesion_Click();
    });
    auto* txtProfesion = new QLineEdit(prof);
    registra(QStringLiteral("txtProfesion"), txtProfesion);
    txtProfesion->setReadOnly(true);
    hp->addWidget(cboProfesion);
    hp->addWidget(txtProfesion, 1);
    grid->addWidget(prof, 3, 0, 1, 2);

    auto* pago = marco(QStringLiteral("Forma de pago"), pagina);
    auto* hpago = new QHBoxLayout(pago);
    pago_ = new FormaDePagoXDV(pago);
    registra(QStringLiteral("FormaDePagoXDV1"), pago_);
    hpago->addWidget(pago_);
    grid->addWidget(pago, 4, 0, 1, 2);
    connect(pago_, &FormaDePagoXDV::cambio, this, [this] {
        if (reflejando_)
            return;
        FormaDePago& p = modelo_.formaDePago();
        p.formapago = pago_->formapago();
        p.banco = pago_->banco();
        p.numcheque = pago_->numcheque();
    });

    auto* orden = marco(QStringLiteral("Número de orden"), pagina);
    registra(QStringLiteral("frmOrden"), orden);
    auto* ho = new QHBoxLayout(orden);
    auto* txtOrden = new CajaFoco(orden);
    registra(QStringLiteral("txtOrden"), txtOrden);
    txtOrden->setFixedWidth(Tw(1500));
    txtOrden->setKeyFilter([this](int tecla) {
        txtOrden_KeyPress(tecla);
        return tecla;
    });
    auto* txtVerifica = new CajaFoco(orden);
    registra(QStringLiteral("txtVerifica"), txtVerifica);
    txtVerifica->setFixedWidth(Tw(500));
    txtVerifica->setLimit(2);
    txtVerifica->setKeyFilter([this](int tecla) {
        txtVerifica_KeyPress(tecla);
        return tecla;
    });
    ho->addWidget(txtOrden);
    ho->addWidget(new QLabel(QStringLiteral("-"), orden));
    ho->addWidget(txtVerifica);
    ho->addStretch(1);
    orden->setVisible(false);
    txtOrden->setVisible(false);
    grid->addWidget(orden, 5, 0, 1, 2);

    // Income-type options of the old layout: kept for the read-only view, not shown.
    auto* tipoRenta = marco(QString(), pagina);
    registra(QStringLiteral("fraTipoRenta"), tipoRenta);
    auto* ht = new QHBoxLayout(tipoRenta);
    for (int i = 1; i <= 3; ++i)
        ht->addWidget(creaOpcion(QStringLiteral("optTipoRenta"), i, QString::number(i), tipoRenta));
    tipoRenta->setVisible(false);

    grid->setRowStretch(6, 1);
    return pagina;
}

QWidget* Frm0728::construyeDeuda()
{
    auto* pagina = new QWidget;
    auto* externo = new QVBoxLayout(pagina);
    const int kAnchoEtiquetas = 5400, kAnchoColumna = 1800, kFila = 375, kVista = 3880;

    auto* cabecera = new QWidget(pagina);
    cabecera->setFixedHeight(Tw(600));
    auto* l0 = creaEtiqueta(nombreIndice(QStringLiteral("Label3"), 0), QStringLiteral("Rentas de Capital - Primera Categoría"), cabecera);
    auto* l1 = creaEtiqueta(nombreIndice(QStringLiteral("Label3"), 1), QStringLiteral("Rentas de Capital - Segunda Categoría"), cabecera);
    for (auto* l : {l0, l1}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
    }
    l0->setGeometry(Tw(kAnchoEtiquetas), 0, Tw(kAnchoColumna), Tw(600));
    l1->setGeometry(Tw(kAnchoEtiquetas + kAnchoColumna), 0, Tw(kAnchoColumna), Tw(600));
    externo->addWidget(cabecera);

    auto* fila = new QHBoxLayout;
    auto* vista = new QWidget(pagina);
    vista->setObjectName(QStringLiteral("vistaDeuda"));
    vista->setFixedSize(Tw(kAnchoEtiquetas + 2 * kAnchoColumna), Tw(kVista));
    fila->addWidget(vista);
    hsDeuda_ = new QScrollBar(Qt::Vertical, pagina);
    registra(QStringLiteral("hsDeuda"), hsDeuda_);
    hsDeuda_->setRange(1, 3);
    hsDeuda_->setPageStep(1);
    hsDeuda_->setFixedHeight(Tw(kVista));
    fila->addWidget(hsDeuda_);
    fila->addStretch(1);
    externo->addLayout(fila);
    hScroll1_ = new QScrollBar(Qt::Horizontal, pagina);
    registra(QStringLiteral("HScroll1"), hScroll1_);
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
        const char* etiqueta; // name of the row label when the system names it
    };
    static const FilaDeuda filas[] = {
        {"Impuesto resultante", 153, 357, 120, nullptr},
        {"Crédito por rentas de fuente extranjera", 0, 0, 122, nullptr},
        {"Impuesto resultante luego del crédito", 0, 0, 158, nullptr},
        {"Saldo a favor del ejercicio anterior", 156, 388, 125, nullptr},
        {"Pagos a cuenta", 0, 0, 127, nullptr},
        {"Pagos directos", 133, 358, 128, nullptr},
        {"Retenciones", 0, 359, 130, "lblCompras(17)"},
        {"Otras retenciones", 0, 0, 131, nullptr},
        {"Créditos con derecho a devolución", 157, 0, 132, "lblSegunda(5)"},
        {"Saldo a favor del contribuyente", 159, 360, 141, "lblSegunda(6)"},
        {"Saldo a favor del fisco", 161, 362, 142, nullptr},
        {"Saldo a favor: devolución (1) o aplicación (2)", 160, 361, 140, nullptr},
        {"Pagos previos a la presentación", 162, 363, 144, "lblCompras(22)"},
        {"Intereses", 163, 364, 145, nullptr},
        {"Saldo de deuda tributaria", 164, 365, 146, nullptr},
        {"", 367, 0, 167, "lblCompras(26)"},
        {"Importe a pagar", 166, 366, 168, nullptr},
    };
    const int nFilas = int(sizeof(filas) / sizeof(filas[0]));
    fraDetalle_ = new QWidget(vista);
    registra(QStringLiteral("fraDetalle"), fraDetalle_);
    fraDetalle_->setGeometry(Tw(kAnchoEtiquetas), 0, Tw(3 * kAnchoColumna), Tw(nFilas * kFila + 100));
    fraEtiquetas_ = new QWidget(vista);
    registra(QStringLiteral("fraEtiquetas"), fraEtiquetas_);
    fraEtiquetas_->setGeometry(0, 0, Tw(kAnchoEtiquetas), Tw(nFilas * kFila + 100));
    fraEtiquetas_->setAutoFillBackground(true);
    for (int f = 0; f < nFilas; ++f) {
        const FilaDeuda& d = filas[f];
        QLabel* l;
        if (d.etiqueta)
            l = creaEtiqueta(QString::fromLatin1(d.etiqueta), QString::fromUtf8(d.texto), fraEtiquetas_);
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
                registra(QStringLiteral("lblNum(37)"), num);
            if (columnas[c] == 132)
                registra(QStringLiteral("lblNum(39)"), num);
        }
    }
    fraEtiquetas_->raise();
    return pagina;
}

QWidget* Frm0728::construyeComplementaria()
{
    auto* pagina = new QWidget;
    auto* externo = new QVBoxLayout(pagina);
    sstab3_ = new ui::TabControl(pagina);
    sstab3_->setObjectName(QStringLiteral("SSTab3"));
    externo->addWidget(sstab3_);
    connect(sstab3_, &QTabWidget::currentChanged, this, [this] { SSTab3_Click(); });

    // 0: taxpayer or legal representative and spouse.
    {
        auto* p = new QWidget;
        auto* v = new QVBoxLayout(p);
        auto* elabora = marco(QStringLiteral("Declaración elaborada por"), p);
        auto* he = new QHBoxLayout(elabora);
        he->addWidget(creaOpcion(QStringLiteral("OptElabora"), 1, QStringLiteral("Contribuyente"), elabora));
        he->addWidget(creaOpcion(QStringLiteral("OptElabora"), 2, QStringLiteral("Representante Legal"), elabora));
        auto* tipo = marco(QStringLiteral("Tipo de declaración"), p);
        registra(QStringLiteral("fraTipo"), tipo);
        auto* htp = new QHBoxLayout(tipo);
        htp->addWidget(creaOpcion(QStringLiteral("optPor"), 1, QStringLiteral("Personal"), tipo));
        htp->addWidget(creaOpcion(QStringLiteral("optPor"), 2, QStringLiteral("Sociedad Conyugal"), tipo));
        auto* arriba = new QHBoxLayout;
        arriba->addWidget(elabora);
        arriba->addWidget(tipo);
        v->addLayout(arriba);

        auto* legal = marco(QStringLiteral("Contribuyente o representante legal"), p);
        registra(QStringLiteral("FraLegal"), legal);
        auto* gl = new QGridLayout(legal);
        const char* rot[] = {"Apellido paterno", "Apellido materno", "Nombres"};
        for (int i = 0; i < 3; ++i) {
            gl->addWidget(new QLabel(QString::fromUtf8(rot[i]), legal), i, 0);
            gl->addWidget(numero(811 + i, legal), i, 1);
            gl->addWidget(creaCaja(811 + i, legal), i, 2);
        }
        gl->addWidget(new QLabel(QStringLiteral("Documento"), legal), 3, 0);
        auto* docLegal = new QHBoxLayout;
        auto* c301 = creaCombo(QStringLiteral("cmbtipdoc(301)"), legal);
        c301->setFixedWidth(Tw(2200));
        docLegal->addWidget(c301);
        docLegal->addWidget(numero(302, legal));
        docLegal->addWidget(creaCaja(302, legal));
        docLegal->addStretch(1);
        gl->addLayout(docLegal, 3, 1, 1, 2);
        v->addWidget(legal);

        auto* conyuge = marco(QStringLiteral("Cónyuge"), p);
        auto* gc = new QGridLayout(conyuge);
        const int cajasC[] = {814, 815, 890};
        for (int i = 0; i < 3; ++i) {
            gc->addWidget(new QLabel(QString::fromUtf8(rot[i]), conyuge), i, 0);
            gc->addWidget(numero(cajasC[i], conyuge), i, 1);
            gc->addWidget(creaCaja(cajasC[i], conyuge), i, 2);
        }
        gc->addWidget(new QLabel(QStringLiteral("Documento"), conyuge), 3, 0);
        auto* docC = new QHBoxLayout;
        auto* c235 = creaCombo(QStringLiteral("cmbtipdoc(235)"), conyuge);
        c235->setFixedWidth(Tw(2200));
        docC->addWidget(c235);
        docC->addWidget(numero(236, conyuge));
        docC->addWidget(creaCaja(236, conyuge));
        docC->addStretch(1);
        gc->addLayout(docC, 3, 1, 1, 2);
        gc->addWidget(new QLabel(QStringLiteral("Fecha de nacimiento"), conyuge), 4, 0);
        mkeFecNac_ = new ui::MaskedBox(QStringLiteral("##/##/####"), conyuge);
        registra(QStringLiteral("MkeFecNac"), mkeFecNac_);
        mkeFecNac_->setFixedWidth(Tw(1300));
        auto* fecha = new QHBoxLayout;
        fecha->addWidget(mkeFecNac_);
        fecha->addWidget(new QLabel(QStringLiteral("RUC"), conyuge));
        auto* rucC = new CajaFoco(conyuge);
        registra(QStringLiteral("txtRucConyugue"), rucC);
        rucC->setLimit(11);
        rucC->setFixedWidth(Tw(1500));
        fecha->addWidget(rucC);
        fecha->addStretch(1);
        gc->addLayout(fecha, 4, 1, 1, 2);
        v->addWidget(conyuge);
        v->addStretch(1);
        sstab3_->addTab(p, QStringLiteral("&Datos Contri./Rep. Legal  /Cónyuge"));
        connect(rucC, &QLineEdit::textChanged, this, [this] { txtRucConyugue_Change(); });
        mkeFecNac_->installEventFilter(this);
    }
    // 1: other income.
    {
        auto* p = new QWidget;
        auto* v = new QVBoxLayout(p);
        auto* fila = new QHBoxLayout;
        auto* exo = marco(QStringLiteral("¿Percibió rentas exoneradas?"), p);
        registra(QStringLiteral("Frame8"), exo);
        auto* he = new QHBoxLayout(exo);
        he->addWidget(creaOpcion(QStringLiteral("optExonera"), 1, QStringLiteral("Si"), exo));
        he->addWidget(creaOpcion(QStringLiteral("optExonera"), 0, QStringLiteral("No"), exo));
        he->addWidget(numero(200, exo));
        he->addWidget(creaCaja(200, exo));
        auto* ina = marco(QStringLiteral("¿Percibió rentas inafectas?"), p);
        registra(QStringLiteral("Frame9"), ina);
        auto* hi = new QHBoxLayout(ina);
        hi->addWidget(creaOpcion(QStringLiteral("optInafecta"), 1, QStringLiteral("Si"), ina));
        hi->addWidget(creaOpcion(QStringLiteral("optInafecta"), 0, QStringLiteral("No"), ina));
        hi->addWidget(numero(201, ina));
        hi->addWidget(creaCaja(201, ina));
        fila->addWidget(exo);
        fila->addWidget(ina);
        v->addLayout(fila);
        auto* otros = new QGroupBox(p);
        auto* go = new QGridLayout(otros);
        go->setColumnStretch(0, 1);
        go->addWidget(new QLabel(QStringLiteral("Resultado de rentas de tercera categoría"), otros), 0, 0);
        go->addWidget(numero(203, otros), 0, 1);
        go->addWidget(creaCaja(203, otros), 0, 2);
        auto* l30 = creaEtiqueta(QStringLiteral("lblCompras(30)"), QString(), otros);
        l30->setWordWrap(true);
        go->addWidget(l30, 1, 0);
        go->addWidget(numero(518, otros), 1, 1);
        go->addWidget(creaCaja(518, otros), 1, 2);
        v->addWidget(otros);
        auto* amz = marco(QStringLiteral("Beneficiarios de la inversión en la Amazonía"), p);
        registra(QStringLiteral("fraAmazonia"), amz);
        auto* ga = new QGridLayout(amz);
        ga->addWidget(new QLabel(QStringLiteral("Nombre o razón social"), amz), 0, 0);
        ga->addWidget(new QLabel(QStringLiteral("RUC"), amz), 0, 1);
        ga->addWidget(new QLabel(QStringLiteral("Monto"), amz), 0, 2);
        const int fa[2][3] = {{817, 229, 231}, {818, 230, 232}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                ga->addWidget(creaCaja(fa[r][c], amz), r + 1, c);
        v->addWidget(amz);
        v->addStretch(1);
        sstab3_->addTab(p, QStringLiteral("&Otros ingresos"));
    }
    // 2: rents paid and co-owners.
    {
        auto* p = new QWidget;
        auto* v = new QVBoxLayout(p);
        auto* alq = marco(QStringLiteral("¿Pagó alquileres de bienes muebles o inmuebles?"), p);
        auto* ga = new QGridLayout(alq);
        ga->addWidget(creaOpcion(QStringLiteral("optInmueble"), 1, QStringLiteral("Si"), alq), 0, 0);
        ga->addWidget(creaOpcion(QStringLiteral("optInmueble"), 2, QStringLiteral("No"), alq), 0, 1);
        auto* l35 = creaEtiqueta(QStringLiteral("lblCompras(35)"), QString(), alq);
        l35->setWordWrap(true);
        ga->addWidget(l35, 1, 0, 1, 4);
        ga->addWidget(new QLabel(QStringLiteral("Tipo de documento"), alq), 2, 0);
        ga->addWidget(new QLabel(QStringLiteral("Número"), alq), 2, 1);
        ga->addWidget(new QLabel(QStringLiteral("Nombre o razón social"), alq), 2, 2);
        ga->addWidget(new QLabel(QStringLiteral("Monto anual"), alq), 2, 3);
        const int filasAlq[3][4] = {{204, 208, 819, 212}, {205, 209, 820, 213}, {206, 211, 821, 214}};
        for (int r = 0; r < 3; ++r) {
            auto* combo = creaCombo(QStringLiteral("cmbtipdoc(%1)").arg(filasAlq[r][0]), alq);
            combo->setFixedWidth(Tw(2000));
            ga->addWidget(combo, r + 3, 0);
            for (int c = 1; c < 4; ++c)
                ga->addWidget(creaCaja(filasAlq[r][c], alq), r + 3, c);
        }
        v->addWidget(alq);
        auto* cond = marco(QStringLiteral("Condóminos y/o Sociedad Conyugal"), p);
        registra(QStringLiteral("fraCondominios"), cond);
        auto* gc = new QGridLayout(cond);
        gc->addWidget(new QLabel(QStringLiteral("¿Sus rentas de primera categoría incluyen bienes en condominio?"), cond), 0, 0);
        gc->addWidget(creaOpcion(QStringLiteral("optCondomino"), 1, QStringLiteral("Si"), cond), 0, 1);
        gc->addWidget(creaOpcion(QStringLiteral("optCondomino"), 0, QStringLiteral("No"), cond), 0, 2);
        auto* doc = new QWidget(cond);
        registra(QStringLiteral("fraDoc"), doc);
        auto* hd = new QHBoxLayout(doc);
        hd->setContentsMargins(0, 0, 0, 0);
        gridCondominos_ = new ui::Grid(doc);
        gridCondominos_->setObjectName(QStringLiteral("dbGridCon"));
        gridCondominos_->setFixedHeight(Tw(1500));
        hd->addWidget(gridCondominos_, 1);
        auto* botones = new QVBoxLayout;
        auto* nuevo = creaBoton(QStringLiteral("cmdCondominio(0)"), QStringLiteral("Nuevo"), doc);
        auto* eliminar = creaBoton(QStringLiteral("cmdCondominio(1)"), QStringLiteral("Eliminar"), doc);
        botones->addWidget(nuevo);
        botones->addWidget(eliminar);
        botones->addWidget(creaEtiqueta(QStringLiteral("lblNumSum"), QString(), doc));
        botones->addStretch(1);
        hd->addLayout(botones);
        gc->addWidget(doc, 1, 0, 1, 3);
        connect(nuevo, &QPushButton::clicked, this, [this] { cmdCondominio_Click(0); });
        connect(eliminar, &QPushButton::clicked, this, [this] { cmdCondominio_Click(1); });
        v->addWidget(cond);
        // Main clients of fourth-category work: carried, not shown.
        auto* clientes = new QWidget(p);
        registra(QStringLiteral("fraClientes"), clientes);
        auto* gcl = new QGridLayout(clientes);
        const int filasCli[4][4] = {{224, 215, 822, 220}, {225, 217, 823, 221}, {226, 218, 824, 222}, {227, 219, 825, 223}};
        for (int r = 0; r < 4; ++r) {
            gcl->addWidget(creaCombo(QStringLiteral("cmbtipdoc(%1)").arg(filasCli[r][0]), clientes), r, 0);
            for (int c = 1; c < 4; ++c)
                gcl->addWidget(creaCaja(filasCli[r][c], clientes), r, c);
        }
        clientes->setVisible(false);
        v->addStretch(1);
        auto* scroll = new QScrollArea;
        scroll->setWidget(p);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        sstab3_->addTab(scroll, QStringLiteral("Alquileres pagados / Condóminos"));
    }
    // 3: trust investments.
    {
        auto* p = new QWidget;
        auto* v = new QVBoxLayout(p);
        auto* f = marco(QStringLiteral("Inversión Fideicomiso"), p);
        auto* gf = new QGridLayout(f);
        gridFideicomisos_ = new ui::Grid(f);
        gridFideicomisos_->setObjectName(QStringLiteral("TDBGrid1"));
        gf->addWidget(gridFideicomisos_, 0, 0, 1, 4);
        const char* textos[] = {"&Nuevo", "&Modificar", "&Eliminar"};
        for (int i = 3; i <= 5; ++i) {
            auto* b = creaBoton(QStringLiteral("cmdFideicomisos(%1)").arg(i), QString::fromUtf8(textos[i - 3]), f);
            gf->addWidget(b, 1, i - 3);
            connect(b, &QPushButton::clicked, this, [this, i] { cmdFideicomisos_Click(i); });
        }
        gf->addWidget(creaEtiqueta(QStringLiteral("label18"), QString(), f), 2, 0, 1, 2);
        auto* oculto = creaEtiqueta(QStringLiteral("LblCtd_Fideicomiso"), QStringLiteral("0"), f);
        oculto->setVisible(false);
        gf->addWidget(creaEtiqueta(QStringLiteral("Label17"), QStringLiteral("Total Saldo al 31/12/2006"), f), 2, 2,
                      Qt::AlignRight);
        auto* total = creaEtiqueta(QStringLiteral("LblTotalFid"), QString(), f);
        total->setFrameShape(QFrame::Panel);
        total->setFrameShadow(QFrame::Sunken);
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        total->setMinimumWidth(Tw(1500));
        gf->addWidget(total, 2, 3);
        v->addWidget(f);
        connect(gridFideicomisos_, &ui::Grid::rowDoubleClicked, this, [this] { TDBGrid1_DblClick(); });
        sstab3_->addTab(p, QStringLiteral("Inversión Fideicomiso"));
    }
    // 4: dividends received.
    {
        auto* p = new QWidget;
        auto* v = new QVBoxLayout(p);
        auto* f = marco(QStringLiteral("Infomación de Dividendos Percibidos"), p);
        auto* gf = new QGridLayout(f);
        gridDividendos_ = new ui::Grid(f);
        gridDividendos_->setObjectName(QStringLiteral("Grid_Dividendos"));
        gf->addWidget(gridDividendos_, 0, 0, 1, 4);
        const char* textos[] = {"&Nuevo", "&Modificar", "&Eliminar"};
        for (int i = 0; i <= 2; ++i) {
            auto* b = creaBoton(QStringLiteral("CmdDividendos(%1)").arg(i), QString::fromUtf8(textos[i]), f);
            gf->addWidget(b, 1, i);
            connect(b, &QPushButton::clicked, this, [this, i] { CmdDividendos_Click(i); });
        }
        gf->addWidget(creaEtiqueta(QStringLiteral("LblCtd_Retenciones"), QString(), f), 2, 0, 1, 2);
        gf->addWidget(new QLabel(QStringLiteral("Total Dividendo Percibido :"), f), 3, 0, 1, 2, Qt::AlignRight);
        auto* dist = creaEtiqueta(QStringLiteral("lblTotal_Distribuido"), QString(), f);
        gf->addWidget(dist, 3, 2);
        gf->addWidget(new QLabel(QStringLiteral("Total Retención:"), f), 4, 0, 1, 2, Qt::AlignRight);
        auto* ret = creaEtiqueta(QStringLiteral("LblTotal_Retencion"), QString(), f);
        gf->addWidget(ret, 4, 2);
        for (auto* l : {dist, ret}) {
            l->setFrameShape(QFrame::Panel);
            l->setFrameShadow(QFrame::Sunken);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setMinimumWidth(Tw(1500));
        }
        gf->addWidget(creaCaja(118, f), 3, 3);
        v->addWidget(f);
        connect(gridDividendos_, &ui::Grid::rowDoubleClicked, this, [this] { Grid_Dividendos_DblClick(); });
        sstab3_->addTab(p, QStringLiteral("Dividendos Percibidos"));
    }
    return pagina;
}

void Frm0728::construye()
{
    auto* principal = new QVBoxLayout(this);
    tab0743_ = new ui::TabControl(this);
    tab0743_->setObjectName(QStringLiteral("tab0743"));
    principal->addWidget(tab0743_, 1);

    tab0743_->addTab(construyeIdentificacion(), QStringLiteral("&Identificación"));
    tab0743_->addTab(construyeFilas({{100, QStringLiteral("Rentas declaradas a la administración tributaria (total de los pagos de la casilla 133)")},
                                     {102, QStringLiteral("Renta no declarada, renta presunta, mejoras y renta ficta")},
                                     {501, QStringLiteral("Renta bruta (casillas 100 + 102)")},
                                     {502, QStringLiteral("Deducción del 20% de la renta bruta")},
                                     {503, QStringLiteral("Renta neta")},
                                     {151, QStringLiteral("Pérdidas de ejercicios anteriores")},
                                     {515, QStringLiteral("Renta neta imponible de primera categoría")}},
                                    QStringLiteral("Rentas de capital - Primera Categoría")),
                     QStringLiteral("Rentas de Capital - Primera Categoría"));
    tab0743_->addTab(construyeFilas({{350, QStringLiteral("Renta bruta por enajenación de valores")},
                                     {351, QStringLiteral("Deducción de 5 UIT")},
                                     {352, QStringLiteral("Renta bruta menos la deducción (casillas 350 - 351)")},
                                     {353, QStringLiteral("Deducción del 20%")},
                                     {354, QStringLiteral("Renta neta")},
                                     {355, QStringLiteral("Pérdidas de capital")},
                                     {385, QStringLiteral("Renta neta de fuente extranjera por enajenación de valores")},
                                     {356, QStringLiteral("Renta neta imponible de segunda categoría")}},
                                    QStringLiteral("Rentas de capital - Segunda Categoría")),
                     QStringLiteral("Rentas de Capital - Segunda Categoría"));
    auto* trabajo = construyeFilas({{107, QStringLiteral("Renta bruta de cuarta categoría por trabajo independiente")},
                                    {507, QString()},
                                    {508, QStringLiteral("Renta neta de cuarta categoría (casillas 107 - 507)")},
                                    {108, QStringLiteral("Otras rentas de cuarta categoría")},
                                    {509, QStringLiteral("Total rentas de cuarta categoría")},
                                    {111, QStringLiteral("Rentas de quinta categoría")},
                                    {510, QStringLiteral("Total rentas de trabajo")},
                                    {511, QStringLiteral("Deducción de 7 UIT")},
                                    {512, QStringLiteral("Renta neta de trabajo")},
                                    {522, QStringLiteral("Impuesto a las transacciones financieras (ITF)")},
                                    {519, QStringLiteral("Donaciones")},
                                    {513, QStringLiteral("Renta neta de trabajo luego de deducciones")},
                                    {116, QStringLiteral("Renta neta de fuente extranjera")},
                                    {115, QStringLiteral("Pérdidas de ejercicios anteriores")},
                                    {517, QStringLiteral("Renta neta imponible de trabajo y de fuente extranjera")}},
                                   QStringLiteral("Rentas de trabajo y/o fuente extranjera"));
    if (auto* l = trabajo->findChild<QLabel*>(QStringLiteral("lblDesc(507)")))
        registra(QStringLiteral("lblVentas(4)"), l);
    tab0743_->addTab(trabajo, QStringLiteral("Rentas de Trabajo y/o Fuente Extranjera"));
    tab0743_->addTab(construyeDeuda(), QStringLiteral("Determinación de la Deuda"));
    tab0743_->addTab(construyeComplementaria(), QStringLiteral("Información &complementaria"));
    connect(tab0743_, &ui::TabControl::tabClicked, this, [this](int previo) { tab0743_Click(previo); });
    tab0743_->installEventFilter(this);
    tab0743_->tabBar()->installEventFilter(this);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    const char* textos[] = {"V&alidar", "&Grabar", "&Salir"};
    for (int i = 0; i <= 2; ++i) {
        auto* b = creaBoton(nombreIndice(QStringLiteral("Cmdgeneral"), i), QString::fromUtf8(textos[i]), this);
        botones->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { Cmdgeneral_Click(i); });
    }
    principal->addLayout(botones);

    // Boxes that only carry a value: hidden children of the window.
    auto* ocultas = new QWidget(this);
    ocultas->setObjectName(QStringLiteral("casillasOcultas"));
    ocultas->setVisible(false);
    for (int n : casillas::Existentes())
        if (!cajas_.count(n))
            creaCaja(n, ocultas);

    for (auto* combo : findChildren<QComboBox*>()) {
        if (combo == cmbRuc_ || !combo->objectName().startsWith(QLatin1String("cmbtipdoc")))
            continue;
        const int k = rt::Mid(combo->objectName(), 11).chopped(1).toInt();
        connect(combo, &QComboBox::activated, this, [this, k](int i) {
            modelo_.setListIndex(QStringLiteral("cmbtipdoc(%1)").arg(k), i);
            cmbtipdoc_Click(k);
        });
    }
    connect(cmbRuc_, &QComboBox::activated, this, [this] { CmbRuc_Click(); });
    resize(Tw(15000), Tw(9000));
}

// ---------------------------------------------------------------------------------------------
// The mirror of the model

void Frm0728::conectaModelo()
{
    // The model starts from the design of the controls that it drives.
    for (auto it = controles_.constBegin(); it != controles_.constEnd(); ++it) {
        QWidget* w = it.value();
        const QString& nombre = it.key();
        modelo_.setControlHabilitado(nombre, w->isEnabled());
        modelo_.setControlVisible(nombre, !w->isHidden());
        if (auto* l = qobject_cast<QLabel*>(w))
            modelo_.setControlTexto(nombre, l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (qobject_cast<QPushButton*>(w))
                modelo_.setControlTexto(nombre, b->text());
        }
    }
    modelo_.setControlValor(QStringLiteral("hsDeuda"), 1);
    modelo_.setControlLeft(QStringLiteral("fraDetalle"), 5400);
    modelo_.setControlTop(QStringLiteral("fraDetalle"), 0);
    modelo_.setControlTop(QStringLiteral("fraEtiquetas"), 0);
    hsDeuda_->setValue(1);
    modelo_.alCambiarCasilla([this](int n) { reflejaCasilla(n); });
    modelo_.alCambiarEstado([this](int n) { reflejaEstado(n); });
    modelo_.alCambiarControl([this](const QString& nombre) { reflejaControl(nombre); });
    modelo_.alPulsarOpcion([this](const QString& grupo, int i) { Opcion_Click(grupo, i); });
    modelo_.alActivarCasilla = [this](int n) { ActivaCasilla(n); };
    modelo_.NumSuministros = [this] { return NumSuministros(); };
    for (int i = 1; i <= 3; ++i)
        valoresConcepto_.insert(nombreIndice(QStringLiteral("chkConcepto"), i), 0);
    reflejaTodo();
}

void Frm0728::reflejaTodo()
{
    for (const auto& [n, caja] : cajas_) {
        reflejaCasilla(n);
        reflejaEstado(n);
    }
    for (auto it = controles_.constBegin(); it != controles_.constEnd(); ++it)
        reflejaControl(it.key());
}

void Frm0728::reflejaCasilla(int n)
{
    CajaFoco* c = TxtValor(n);
    if (!c)
        return;
    const QString t = modelo_.texto(n);
    if (c->text() == t)
        return;
    const bool previo = reflejando_;
    reflejando_ = true;
    c->setText(t);
    reflejando_ = previo;
}

void Frm0728::reflejaEstado(int n)
{
    CajaFoco* c = TxtValor(n);
    if (!c)
        return;
    const Frm0728Modelo::Casilla& m = modelo_.casilla(n);
    c->setEnabled(m.habilitado);
    c->setLocked(m.bloqueado);
    PonColorFondo(c, m.colorFondo);
    if (c->parentWidget() && c->parentWidget()->objectName() != QLatin1String("casillasOcultas"))
        c->setVisible(m.visible);
    c->setLimit(m.maxLength);
}

void Frm0728::reflejaControl(const QString& nombre)
{
    if (nombre == QLatin1String("FormaDePagoXDV1")) {
        const FormaDePago& p = modelo_.formaDePago();
        const bool previo = reflejando_;
        reflejando_ = true;
        if (pago_->formapago() != p.formapago)
            pago_->setFormapago(p.formapago);
        if (pago_->banco() != p.banco)
            pago_->setBanco(p.banco);
        if (pago_->numcheque() != p.numcheque)
            pago_->setNumcheque(p.numcheque);
        if (pago_->importe() != p.importe)
            pago_->setImporte(p.importe);
        pago_->setHabilitado(p.habilitado ? QStringLiteral("True") : QStringLiteral("False"));
        reflejando_ = previo;
        return;
    }
    QWidget* w = controles_.value(nombre);
    if (!w)
        return;
    const Frm0728Modelo::Control c = modelo_.control(nombre);
    const bool previo = reflejando_;
    reflejando_ = true;
    w->setEnabled(c.habilitado);
    w->setVisible(c.visible);
    if (c.colorFondo >= 0)
        PonColorFondo(w, c.colorFondo);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (b->isCheckable()) {
            QSignalBlocker bloqueo(b);
            b->setChecked(c.valor != 0);
        } else if (!c.texto.isEmpty() && b->text() != c.texto) {
            b->setText(c.texto);
        }
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text() != c.texto)
            l->setText(c.texto);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QSignalBlocker bloqueo(combo);
        QStringList actuales;
        for (int i = 0; i < combo->count(); ++i)
            actuales << combo->itemText(i);
        if (actuales != c.items) {
            combo->clear();
            combo->addItems(c.items);
        }
        if (combo->currentIndex() != c.listIndex)
            combo->setCurrentIndex(c.listIndex);
    } else if (auto* s = qobject_cast<QScrollBar*>(w)) {
        if (c.valor != 0 || s == hScroll1_) {
            QSignalBlocker bloqueo(s);
            s->setValue(c.valor);
        }
    } else if (w == fraDetalle_ || w == fraEtiquetas_) {
        const int x = (w == fraDetalle_ && c.left >= 0) ? Tw(c.left) : w->x();
        const int y = c.top != -1 ? Tw(c.top) : w->y();
        w->move(x, y);
    }
    reflejando_ = previo;
    // A check box raises its click whenever its value changes, by the user or by code.
    auto it = valoresConcepto_.find(nombre);
    if (it != valoresConcepto_.end() && it.value() != c.valor) {
        it.value() = c.valor;
        chkConcepto_Click(rt::Mid(nombre, 13, 1).toInt());
    }
}
