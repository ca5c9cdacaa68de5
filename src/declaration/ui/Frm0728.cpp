// The declaration window: its controls by name, the widgets that make them, the assembly of the
// tabs and general buttons, and the mirror of the box model in the widgets.

#include "declaration/ui/Frm0728.h"
#include "declaration/ui/Frm0728Interno.h"
#include "platform/ui/Roles.h"

namespace {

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

QGroupBox* frm0728::marco(const QString& titulo, QWidget* padre)
{
    return new QGroupBox(titulo, padre);
}

QLabel* frm0728::numero(int n, QWidget* padre)
{
    auto* l = new QLabel(QString::number(n), padre);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

Frm0728::Frm0728(EstadoAplicacion& estado, QWidget* padre) : QDialog(padre), estado_(estado), modelo_(estado)
{
    setObjectName(ctl::kVentana);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    setModal(true);
    setWindowTitle(TituloVentanaDeclaracion());
    construye();
    conectaModelo();
}

void Frm0728::showEvent(QShowEvent* event)
{
    if (!mostrada_) {
        mostrada_ = true;
        ui::growToContent(this);
    }
    QDialog::showEvent(event);
}

Frm0728::~Frm0728() = default;

CajaFoco* Frm0728::TxtValor(int n) const
{
    auto it = cajas_.find(n);
    return it == cajas_.end() ? nullptr : it->second;
}

QWidget* Frm0728::Control(ctl::Nombre nombre) const
{
    return controles_.value(nombre.texto());
}

QString Frm0728::Caption(ctl::Nombre nombre) const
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

void Frm0728::registra(ctl::Nombre nombre, QWidget* w)
{
    w->setObjectName(nombre);
    controles_.insert(nombre.texto(), w);
    registrados_.emplace_back(nombre, w);
}

CajaFoco* Frm0728::creaCaja(int n, QWidget* padre)
{
    auto* c = new CajaFoco(padre);
    c->setObjectName(ctl::Elemento(ctl::kTxtValor, n));
    c->setProperty("casilla", n);
    const casillas::Clase clase = casillas::ClaseDe(n);
    const bool texto = clase == casillas::Clase::Nombre || clase == casillas::Clase::Documento || clase == casillas::Clase::Ruc
                       || (n >= 801 && n <= 803);
    // An amount box, typed or computed, shows whole the widest amount it can reach.
    c->setFixedWidth(edicion::MontoMasAncho(n).isEmpty() ? anchoCaja(n) : std::max(anchoCaja(n), AnchoCasilla(c, n)));
    if (!texto)
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c->setAmount(edicion::TomaMontos(n));
    // A box filled from its register or its breakdown dialog is written by the program alone.
    c->setProgramOnly(casillas::EsAsistida(n));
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

QRadioButton* Frm0728::creaOpcion(ctl::Nombre grupo, int i, const QString& texto, QWidget* padre)
{
    auto* o = new QRadioButton(texto, padre);
    o->setAutoExclusive(false);
    const ctl::Nombre nombre = ctl::Elemento(grupo, i);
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

QComboBox* Frm0728::creaCombo(ctl::Nombre nombre, QWidget* padre)
{
    auto* c = new QComboBox(padre);
    registra(nombre, c);
    return c;
}

QPushButton* Frm0728::creaBoton(ctl::Nombre nombre, const QString& texto, QWidget* padre)
{
    auto* b = new QPushButton(texto, padre);
    b->setAutoDefault(false);
    registra(nombre, b);
    return b;
}

QPushButton* Frm0728::creaBotonTrasCaja(ctl::Nombre nombre, const QString& texto, QWidget* padre, std::function<void()> accion)
{
    QPushButton* b = creaBoton(nombre, texto, padre);
    connect(b, &QPushButton::clicked, this, [this, b, accion = std::move(accion)] {
        if (BotonPuedeActuar(b, this))
            accion();
    });
    return b;
}

QLabel* Frm0728::creaEtiqueta(ctl::Nombre nombre, const QString& texto, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    registra(nombre, l);
    return l;
}

void Frm0728::construye()
{
    auto* principal = new QVBoxLayout(this);
    tab0743_ = new ui::TabControl(this);
    tab0743_->setObjectName(ctl::kPestanas);
    // Six long captions: on two lines each, so that every tab shows without the scroll arrows.
    tab0743_->setCaptionWidth(tab0743_->fontMetrics().averageCharWidth() * 24);
    principal->addWidget(tab0743_, 1);

    tab0743_->addTab(construyeIdentificacion(), QStringLiteral("&Identificación"));
    construyeRentas();
    tab0743_->addTab(construyeDeuda(), QStringLiteral("Determinación de la Deuda"));
    tab0743_->addTab(construyeComplementaria(), QStringLiteral("Información &complementaria"));
    connect(tab0743_, &ui::TabControl::tabClicked, this, [this](int previo) { tab0743_Click(previo); });
    tab0743_->installEventFilter(this);
    tab0743_->tabBar()->installEventFilter(this);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    const char* textos[] = {"V&alidar", "&Grabar", "&Salir"};
    for (int i = ctl::kValidar; i <= ctl::kSalir; ++i) {
        auto* b = creaBoton(ctl::Elemento(ctl::kCmdGeneral, i), QString::fromUtf8(textos[i]), this);
        botones->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { Cmdgeneral_Click(i); });
        if (i == ctl::kSalir)
            ui::markExit(b);
    }
    principal->addLayout(botones);

    // Boxes that only carry a value: hidden children of the window.
    auto* ocultas = new QWidget(this);
    ocultas->setObjectName(ctl::kCasillasOcultas);
    ocultas->setVisible(false);
    for (int n : casillas::Existentes())
        if (!cajas_.count(n))
            creaCaja(n, ocultas);

    for (int k : {301, 235, 204, 205, 206, 224, 225, 226, 227}) {
        const ctl::Nombre nombre = ctl::Elemento(ctl::kCmbTipDoc, k);
        connect(static_cast<QComboBox*>(Control(nombre)), &QComboBox::activated, this, [this, k, nombre](int i) {
            modelo_.setListIndex(nombre, i);
            cmbtipdoc_Click(k);
        });
    }
    connect(cmbRuc_, &QComboBox::activated, this, [this] { CmbRuc_Click(); });
    // At least as large as what the tabs need whole.
    resize(QSize(Tw(15000), Tw(9000)).expandedTo(sizeHint()));
}

void Frm0728::conectaModelo()
{
    // The model starts from the design of the controls that it drives.
    for (const auto& [nombre, w] : registrados_) {
        modelo_.setControlHabilitado(nombre, w->isEnabled());
        modelo_.setControlVisible(nombre, !w->isHidden());
        if (auto* l = qobject_cast<QLabel*>(w))
            modelo_.setControlTexto(nombre, l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (qobject_cast<QPushButton*>(w))
                modelo_.setControlTexto(nombre, b->text());
        }
    }
    modelo_.setControlValor(ctl::kHsDeuda, 1);
    modelo_.setControlLeft(ctl::kFraDetalle, 5400);
    modelo_.setControlTop(ctl::kFraDetalle, 0);
    modelo_.setControlTop(ctl::kFraEtiquetas, 0);
    hsDeuda_->setValue(1);
    modelo_.alCambiarCasilla([this](int n) { reflejaCasilla(n); });
    modelo_.alCambiarEstado([this](int n) { reflejaEstado(n); });
    modelo_.alCambiarControl([this](ctl::Nombre nombre) { reflejaControl(nombre); });
    modelo_.alPulsarOpcion([this](ctl::Nombre grupo, int i) { Opcion_Click(grupo, i); });
    modelo_.alActivarCasilla = [this](int n) {
        // The rows a register writes or deletes go through this connection: their count tells a
        // register changed from one only looked at. A count that cannot be read is shown and
        // taken as a change, so that Salir still offers to save.
        if (!almacen_) {
            ActivaCasilla(n);
            return true;
        }
        const Lectura<long long> antes = almacen_->FilasCambiadas();
        if (!antes.ok())
            MuestraErrorTecnico(antes.error());
        ActivaCasilla(n);
        const Lectura<long long> despues = almacen_->FilasCambiadas();
        if (!despues.ok()) {
            MuestraErrorTecnico(despues.error());
            return true;
        }
        return !antes.ok() || *despues != *antes;
    };
    modelo_.NumSuministros = [this] { return NumSuministros(); };
    for (int i = ctl::kConceptoPrimera; i <= ctl::kConceptoSegunda; ++i)
        valoresConcepto_.insert(ctl::Elemento(ctl::kChkConcepto, i), 0);
    reflejaTodo();
}

void Frm0728::reflejaTodo()
{
    for (const auto& [n, caja] : cajas_) {
        reflejaCasilla(n);
        reflejaEstado(n);
    }
    for (const auto& [nombre, w] : registrados_)
        reflejaControl(nombre);
    for (const QString& nombre : modelo_.nombresControles())
        if (!controles_.contains(nombre) && nombre != ctl::kFormaDePago)
            desconocido(nombre);
}

void Frm0728::desconocido(const QString& nombre)
{
    if (desconocidos_.contains(nombre))
        return;
    desconocidos_ << nombre;
    setProperty("controlesDesconocidos", desconocidos_);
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
    if (c->parentWidget() && c->parentWidget()->objectName() != ctl::kCasillasOcultas)
        c->setVisible(m.visible);
    c->setLimit(m.maxLength);
}

void Frm0728::reflejaControl(ctl::Nombre nombre)
{
    if (nombre == ctl::kFormaDePago) {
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
        pago_->setHabilitado(p.habilitado);
        reflejando_ = previo;
        return;
    }
    QWidget* w = controles_.value(nombre.texto());
    if (!w) {
        desconocido(nombre);
        return;
    }
    const Frm0728Modelo::Control c = modelo_.control(nombre);
    const bool previo = reflejando_;
    reflejando_ = true;
    // Each row of the debt grid has its own line: its label always shows, on one line (the model
    // also keeps the captions and visibility that the overlapping labels of a packed grid need).
    const bool filaDeuda = fraEtiquetas_ && w->parentWidget() == fraEtiquetas_;
    Frm0728Modelo::Control mostrado = c;
    if (filaDeuda) {
        mostrado.visible = true;
        mostrado.texto = c.texto.simplified();
    }
    // The window reads the text of its boxes itself; its combos keep the widths it gives them.
    ReflejaControl(w, mostrado, {.textoCajas = false, .anchoListas = false});
    // A document type shows its whole name when the list is closed.
    if (auto* tipo = qobject_cast<QComboBox*>(w); tipo && nombre.texto().startsWith(ctl::kCmbTipDoc.texto() + QLatin1Char('(')))
        MuestraItemsEnteros(tipo);
    if (auto* s = qobject_cast<QScrollBar*>(w)) {
        if (c.valor != 0 || s == hScroll1_) {
            QSignalBlocker bloqueo(s);
            s->setValue(c.valor);
        }
        if (s == hScroll1_ || s == hsDeuda_)
            colocaDeuda();
    } else if (w == fraDetalle_ || w == fraEtiquetas_) {
        colocaDeuda();
    }
    reflejando_ = previo;
    // A check box raises its click whenever its value changes, by the user or by code.
    auto it = valoresConcepto_.find(nombre);
    if (it != valoresConcepto_.end() && it.value() != c.valor) {
        it.value() = c.valor;
        chkConcepto_Click(rt::Mid(nombre, QString(ctl::kChkConcepto).size() + 2, 1).toInt());
    }
}
