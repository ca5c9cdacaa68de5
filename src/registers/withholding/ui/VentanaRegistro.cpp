#include "registers/withholding/ui/VentanaRegistro.h"

#include "declaration/ui/Controles.h"

#include "platform/ui/Grid.h"
#include "platform/ui/MaskedBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Units.h"
#include "shell/ui/ModCombo.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

VentanaRegistro::VentanaRegistro(ModeloVentana& modelo, QWidget* padre) : QDialog(padre), modelo_(modelo)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
}

int MuestraVentana(QDialog& ventana)
{
    return EjecutaDialogo(ventana);
}

void VentanaRegistro::reject()
{
    if (modelo_.cerrada)
        QDialog::reject();
}

ui::TextBox* VentanaRegistro::caja(const QString& nombre, QWidget* padre)
{
    auto* w = new CajaFoco(padre);
    w->setObjectName(nombre);
    controles_.insert(nombre, w);
    w->installEventFilter(this);
    connect(w, &QLineEdit::textChanged, this, [this, nombre](const QString& t) {
        if (reflejando_)
            return;
        modelo_.setTexto(nombre, t);
        if (auto f = cambiar_.value(nombre)) {
            f();
            refleja();
        }
    });
    return w;
}

ui::MaskedBox* VentanaRegistro::mascara(const QString& nombre, const QString& mascaraTexto, QWidget* padre)
{
    auto* w = new ui::MaskedBox(mascaraTexto, padre);
    w->setObjectName(nombre);
    controles_.insert(nombre, w);
    w->installEventFilter(this);
    connect(w, &QLineEdit::textChanged, this, [this, nombre, w] {
        if (!reflejando_)
            modelo_.setTexto(nombre, w->text());
    });
    return w;
}

QLabel* VentanaRegistro::etiqueta(const QString& nombre, QWidget* padre)
{
    auto* w = new QLabel(padre);
    w->setObjectName(nombre);
    controles_.insert(nombre, w);
    return w;
}

QGroupBox* VentanaRegistro::marco(const QString& nombre, QWidget* padre)
{
    auto* w = new QGroupBox(padre);
    w->setObjectName(nombre);
    controles_.insert(nombre, w);
    return w;
}

QPushButton* VentanaRegistro::boton(const QString& nombre, QWidget* padre, std::function<void()> clic)
{
    auto* w = new QPushButton(padre);
    w->setObjectName(nombre);
    w->setAutoDefault(false);
    controles_.insert(nombre, w);
    connect(w, &QPushButton::clicked, this, [this, clic = std::move(clic)] { actua(clic); });
    return w;
}

QComboBox* VentanaRegistro::combo(const QString& nombre, QWidget* padre, std::function<void()> clic)
{
    auto* w = new QComboBox(padre);
    w->setObjectName(nombre);
    controles_.insert(nombre, w);
    w->installEventFilter(this);
    connect(w, qOverload<int>(&QComboBox::activated), this, [this, nombre, clic = std::move(clic)](int i) {
        modelo_.c(nombre).indice = i;
        actua(clic);
    });
    return w;
}

void VentanaRegistro::teclas(const QString& nombre, std::function<int(int, bool*)> filtro)
{
    auto* w = qobject_cast<ui::TextBox*>(control(nombre));
    if (!w)
        return;
    w->setEnterAsTab(true);
    w->setKeyFilter([filtro = std::move(filtro)](int tecla) {
        bool siguiente = false;
        const int r = filtro(tecla, &siguiente);
        // Enter kept by the handler moves on as well.
        if (siguiente || r == 13)
            return 13;
        return tecla == 13 ? 0 : r;
    });
    // A message shown by a key handler leaves the model's focus request to apply.
    connect(w, &ui::TextBox::keyAccepted, this, [this] {
        if (!modelo_.foco.isEmpty())
            actua({});
    });
}

void VentanaRegistro::alEntrar(const QString& nombre, const std::function<void()>& accion)
{
    if (QWidget* w = control(nombre))
        entrar_.insert(w, accion);
}

void VentanaRegistro::alSalir(const QString& nombre, const std::function<void()>& accion)
{
    if (QWidget* w = control(nombre))
        salir_.insert(w, accion);
}

void VentanaRegistro::alCambiar(const QString& nombre, const std::function<void()>& accion)
{
    cambiar_.insert(nombre, accion);
}

bool VentanaRegistro::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) {
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        auto* w = qobject_cast<QWidget*>(objeto);
        if (w && razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) {
            const auto& mapa = evento->type() == QEvent::FocusIn ? entrar_ : salir_;
            if (auto f = mapa.value(w)) {
                f();
                refleja();
                if (evento->type() == QEvent::FocusIn)
                    if (auto* caja = qobject_cast<QLineEdit*>(w))
                        caja->selectAll();
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void VentanaRegistro::actua(const std::function<void()>& accion)
{
    modelo_.foco.clear();
    if (accion)
        accion();
    refleja();
    if (QWidget* w = control(modelo_.foco); w && w->isEnabled()) {
        w->setFocus(Qt::OtherFocusReason);
        if (auto* caja = qobject_cast<QLineEdit*>(w))
            caja->selectAll();
    }
    modelo_.foco.clear();
    if (modelo_.cerrada)
        accept();
}

void VentanaRegistro::refleja()
{
    reflejando_ = true;
    setWindowTitle(modelo_.titulo);
    if (modelo_.ayuda)
        ui::setHelpId(this, modelo_.ayuda);
    for (auto it = controles_.constBegin(); it != controles_.constEnd(); ++it) {
        const ModeloVentana::Control& k = modelo_.c(it.key());
        QWidget* w = it.value();
        if (!modelo_.controles().contains(it.key()))
            continue;
        w->setEnabled(k.habilitado);
        w->setVisible(k.visible);
        PonColorFondo(w, k.color);
        if (auto* m = qobject_cast<ui::MaskedBox*>(w)) {
            if (m->text() != k.texto)
                m->setMaskedText(k.texto);
        } else if (auto* t = qobject_cast<ui::TextBox*>(w)) {
            if (t->text() != k.texto)
                t->setText(k.texto);
            if (k.maxLength >= 0)
                t->setMaxLength(k.maxLength);
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            l->setText(k.texto);
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            b->setText(k.texto);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            g->setTitle(k.texto);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            QStringList actuales;
            for (int i = 0; i < c->count(); ++i)
                actuales << c->itemText(i);
            if (actuales != k.items) {
                c->clear();
                c->addItems(k.items);
                MuestraSoloNombresTipoDoc(c);
                // The list opens at least as wide as its widest item.
                AjustaAnchoLista(this, c);
            }
            c->setCurrentIndex(k.indice);
        }
    }
    reflejando_ = false;
}
