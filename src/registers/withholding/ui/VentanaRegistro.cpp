#include "registers/withholding/ui/VentanaRegistro.h"

#include "declaration/ui/Controles.h"

#include "platform/ui/Grid.h"
#include "platform/ui/MaskedBox.h"
#include "platform/ui/Roles.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Units.h"
#include "shell/ui/ModCombo.h"

#include "platform/runtime/MessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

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

void VentanaRegistro::closeEvent(QCloseEvent* evento)
{
    if (modelo_.cerrada || !isVisible()) {
        QDialog::closeEvent(evento);
        return;
    }
    evento->ignore();
    (void)PulsaSalida(this);
}

ui::TextBox* VentanaRegistro::caja(ctl::Nombre nombre, QWidget* padre)
{
    auto* w = new CajaFoco(padre);
    w->setObjectName(nombre);
    controles_.insert(nombre.texto(), w);
    w->installEventFilter(this);
    // Whether the box shows what the user typed or what the window wrote (a computed value).
    connect(w, &QLineEdit::textEdited, this, [this, w] { tecleadas_.insert(w); });
    connect(w, &QLineEdit::textChanged, this, [this, w, nombre](const QString& t) {
        if (reflejando_) {
            tecleadas_.remove(w);
            return;
        }
        modelo_.setTexto(nombre, t);
        if (auto f = cambiar_.value(nombre.texto())) {
            f();
            refleja();
        }
    });
    return w;
}

ui::MaskedBox* VentanaRegistro::mascara(ctl::Nombre nombre, const QString& mascaraTexto, QWidget* padre)
{
    auto* w = new ui::MaskedBox(mascaraTexto, padre);
    w->setObjectName(nombre);
    controles_.insert(nombre.texto(), w);
    w->installEventFilter(this);
    connect(w, &QLineEdit::textChanged, this, [this, nombre, w] {
        if (!reflejando_)
            modelo_.setTexto(nombre, w->text());
    });
    return w;
}

QLabel* VentanaRegistro::etiqueta(ctl::Nombre nombre, QWidget* padre)
{
    auto* w = new QLabel(padre);
    w->setObjectName(nombre);
    controles_.insert(nombre.texto(), w);
    return w;
}

QGroupBox* VentanaRegistro::marco(ctl::Nombre nombre, QWidget* padre)
{
    auto* w = new QGroupBox(padre);
    w->setObjectName(nombre);
    controles_.insert(nombre.texto(), w);
    return w;
}

QPushButton* VentanaRegistro::boton(ctl::Nombre nombre, QWidget* padre, std::function<void()> clic, Papel papel)
{
    auto* w = new QPushButton(padre);
    w->setObjectName(nombre);
    w->setAutoDefault(false);
    controles_.insert(nombre.texto(), w);
    if (papel == Papel::Salida) {
        ui::markExit(w);
        connect(w, &QPushButton::clicked, this, [this, w, clic = std::move(clic)] { sale(w, clic); });
        return w;
    }
    connect(w, &QPushButton::clicked, this, [this, w, clic = std::move(clic)] {
        // Pressed by its key with the keyboard in a box: the box is left first, as a click leaves it;
        // a text its leaving refused (told once, as it was left), or a decimal comma in a box (refused
        // as leaving the box is, never read as a larger amount), keeps the button from acting.
        if (BotonPuedeActuar(w, this))
            actua(clic);
    });
    return w;
}

bool VentanaRegistro::dejaCallada(QWidget* caja)
{
    const auto f = salir_.value(caja);
    if (!f)
        return false;
    modelo_.foco.clear();
    {
        const rt::SilencedMessages callado;
        f();
    }
    const bool rehusada = modelo_.foco == caja->objectName();
    modelo_.foco.clear();
    return rehusada;
}

void VentanaRegistro::dejaParaSalir(ui::TextBox* caja)
{
    if (!caja->holdsDecimalComma())
        caja->setRefusedEdit(dejaCallada(caja));
    if (auto* c = qobject_cast<CajaFoco*>(caja))
        c->descarta();
    else
        caja->discardRefusedEdit();
    refleja();
}

void VentanaRegistro::sale(QAbstractButton* salida, const std::function<void()>& clic)
{
    // Left by a key (the button's Alt key, the close box), the box keeps the focus: it is left now
    // for the exit, as a click on it leaves it.
    (void)ui::leaveBoxFor(salida);
    DescartaLoRehusado(this);
    actua(clic);
}

QComboBox* VentanaRegistro::combo(ctl::Nombre nombre, QWidget* padre, std::function<void()> clic)
{
    auto* w = new QComboBox(padre);
    w->setObjectName(nombre);
    controles_.insert(nombre.texto(), w);
    w->installEventFilter(this);
    connect(w, qOverload<int>(&QComboBox::activated), this, [this, nombre, clic = std::move(clic)](int i) {
        modelo_.setListIndex(nombre, i);
        actua(clic);
    });
    return w;
}

void VentanaRegistro::desconocido(const QString& nombre)
{
    if (desconocidos_.contains(nombre))
        return;
    desconocidos_ << nombre;
    setProperty("controlesDesconocidos", desconocidos_);
    qWarning("%s has no control named %s", qPrintable(objectName()), qPrintable(nombre));
}

void VentanaRegistro::teclas(ctl::Nombre nombre, std::function<int(int, bool*)> filtro)
{
    auto* w = qobject_cast<ui::TextBox*>(control(nombre));
    if (!w) {
        desconocido(nombre);
        return;
    }
    w->setEnterAsTab(true);
    w->setKeyFilter([this, nombre, filtro = std::move(filtro)](int tecla) {
        // Enter moves on from a stored amount the rule refused as leaving the box does: without a word.
        if (tecla == 13 && modelo_.muestraMontoSinLeer(nombre))
            return 13;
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

void VentanaRegistro::monto(ctl::Nombre nombre, int enteros, int decimales)
{
    if (auto* w = qobject_cast<ui::TextBox*>(control(nombre))) {
        w->setAmount(true);
        w->setAmountDigits(enteros, decimales);
    } else {
        desconocido(nombre);
    }
}

void VentanaRegistro::calculada(ctl::Nombre nombre)
{
    if (QWidget* w = control(nombre))
        ui::markComputed(w);
    else
        desconocido(nombre);
}

void VentanaRegistro::enterSigueCombo(ctl::Nombre nombre)
{
    if (QWidget* w = control(nombre))
        combosEnter_ << w;
    else
        desconocido(nombre);
}

void VentanaRegistro::alEntrar(ctl::Nombre nombre, const std::function<void()>& accion)
{
    if (QWidget* w = control(nombre))
        entrar_.insert(w, accion);
    else
        desconocido(nombre);
}

void VentanaRegistro::alSalir(ctl::Nombre nombre, const std::function<void()>& accion)
{
    if (QWidget* w = control(nombre))
        salir_.insert(w, accion);
    else
        desconocido(nombre);
}

namespace {

// The width of the widest item of the combo as it is shown (codes kept after the name hidden).
int anchoItems(const QComboBox* c, const QFontMetrics& medidas)
{
    int ancho = 0;
    for (int i = 0; i < c->count(); ++i)
        ancho = std::max(ancho, medidas.horizontalAdvance(TextoVisibleCombo(c, i).trimmed()));
    return ancho;
}

// A closed combo box shows the whole of whichever item is chosen: it is never narrower than its
// widest item with its frame and arrow.
void anchoCerrado(QComboBox* c)
{
    if (c->count() == 0)
        return;
    QStyleOptionComboBox opcion;
    opcion.initFrom(c);
    const QSize contenido(anchoItems(c, c->fontMetrics()) + 4, c->fontMetrics().height());
    const int ancho = c->style()->sizeFromContents(QStyle::CT_ComboBox, &opcion, contenido, c).width();
    if (ancho > c->minimumWidth())
        c->setMinimumWidth(ancho);
}

} // namespace

void VentanaRegistro::reservaDescripcion(ctl::Nombre etiqueta, ctl::Nombre lista)
{
    QWidget* w = control(etiqueta);
    auto* l = qobject_cast<QLabel*>(w);
    auto* e = qobject_cast<QLineEdit*>(w);
    auto* c = qobject_cast<QComboBox*>(control(lista));
    if ((!l && !e) || !c) {
        desconocido(c ? etiqueta : lista);
        return;
    }
    if (l) {
        l->setMinimumWidth(std::max(l->minimumWidth(), anchoItems(c, l->fontMetrics()) + 2 * l->margin() + 2));
        return;
    }
    // A read-only box: its frame, its margin of 2 pixels each side and the caret's pixel.
    const QMargins m = e->textMargins();
    const int marco = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
    e->setMinimumWidth(std::max(e->minimumWidth(), anchoItems(c, e->fontMetrics()) + m.left() + m.right() + 2 * marco + 4 + 1));
}

void VentanaRegistro::alCambiar(ctl::Nombre nombre, const std::function<void()>& accion)
{
    if (!controles_.contains(nombre.texto()))
        desconocido(nombre);
    cambiar_.insert(nombre.texto(), accion);
}

bool VentanaRegistro::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* w = qobject_cast<QWidget*>(objeto);
    if (w && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut)) {
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        // A change of the active window (a message, another program) or a list that drops down
        // takes the focus away and gives it back to the same control: neither is leaving nor
        // entering it. The first focus of the window is an entry all the same.
        const bool deOtraVentana = razon == Qt::ActiveWindowFocusReason || razon == Qt::PopupFocusReason;
        if (evento->type() == QEvent::FocusOut && deOtraVentana)
            focoPrestado_ = w;
        const bool cuenta = !deOtraVentana || (evento->type() == QEvent::FocusIn && focoPrestado_ != w);
        if (evento->type() == QEvent::FocusIn)
            focoPrestado_.clear();
        // A box that still shows a stored amount its column's rule refused keeps it as it is stored,
        // however it is entered or left: nothing rewrites it (never as "0.00") nor refuses it as typed
        // (a digit limit); Aceptar names it with its column until another amount is typed there.
        if (auto* caja = qobject_cast<ui::TextBox*>(w); caja && cuenta && modelo_.muestraMontoSinLeer(caja->objectName())) {
            caja->setRefusedEdit(false);
            return QDialog::eventFilter(objeto, evento);
        }
        // Left for the window's exit, a box is left without a word and a text it refuses is dropped.
        if (auto* caja = qobject_cast<ui::TextBox*>(w); caja && cuenta && evento->type() == QEvent::FocusOut && ui::leavesForExit(caja)) {
            dejaParaSalir(caja);
            return QDialog::eventFilter(objeto, evento);
        }
        // A box refused for a decimal comma is not left (it says so and takes the focus back), nor
        // entered anew when the focus is back: its text stays as typed.
        if (auto* caja = qobject_cast<CajaFoco*>(w); caja && cuenta
                                                     && (evento->type() == QEvent::FocusOut ? caja->holdsDecimalComma() : caja->vuelve()))
            return QDialog::eventFilter(objeto, evento);
        // A value the window computed is never refused as its box is left: the box is left as it is,
        // to be checked with the others at Enter and Aceptar. A value typed into it is checked as any.
        if (auto* caja = qobject_cast<ui::TextBox*>(w);
            caja && cuenta && evento->type() == QEvent::FocusOut && ui::isComputed(caja) && !tecleadas_.contains(caja)) {
            (void)dejaCallada(caja);
            caja->setRefusedEdit(false);
            refleja();
            return QDialog::eventFilter(objeto, evento);
        }
        if (cuenta) {
            const auto& mapa = evento->type() == QEvent::FocusIn ? entrar_ : salir_;
            if (auto f = mapa.value(w)) {
                f();
                refleja();
                if (evento->type() == QEvent::FocusIn) {
                    // The box shows the text its entry wrote, whole and selected.
                    if (auto* caja = qobject_cast<ui::TextBox*>(w))
                        caja->selectForTyping();
                } else {
                    // A value refused on leaving: the focus goes back to the box to correct once
                    // the change of focus under way is over, and the box keeps the text it had
                    // when entered for an exit to go back to.
                    if (auto* caja = qobject_cast<ui::TextBox*>(w))
                        caja->setRefusedEdit(modelo_.foco == caja->objectName());
                    if (!modelo_.foco.isEmpty())
                        QMetaObject::invokeMethod(this, &VentanaRegistro::muestraFoco, Qt::QueuedConnection);
                }
            }
        }
    } else if (w && evento->type() == QEvent::KeyPress && combosEnter_.contains(w)) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            focusNextPrevChild(true);
            return true;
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
    // The windows behind show at once what the action stored (the list's rows, count and total,
    // a header's lines), while this one stays open for the next row.
    for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (auto* detras = qobject_cast<VentanaRegistro*>(p))
            detras->refleja();
    muestraFoco();
    if (modelo_.cerrada)
        accept();
}

void VentanaRegistro::muestraFoco()
{
    if (!modelo_.foco.isEmpty() && !controles_.contains(modelo_.foco))
        desconocido(modelo_.foco);
    if (QWidget* w = controles_.value(modelo_.foco); w && w->isEnabled()) {
        w->setFocus(Qt::OtherFocusReason);
        if (auto* caja = qobject_cast<ui::TextBox*>(w))
            caja->selectForTyping();
    }
    modelo_.foco.clear();
}

void VentanaRegistro::refleja()
{
    reflejando_ = true;
    setWindowTitle(modelo_.titulo);
    if (modelo_.ayuda)
        ui::setHelpId(this, modelo_.ayuda);
    for (auto it = modelo_.controles().constBegin(); it != modelo_.controles().constEnd(); ++it) {
        if (QWidget* w = controles_.value(it.key())) {
            ReflejaControl(w, it.value());
            if (auto* c = qobject_cast<QComboBox*>(w))
                anchoCerrado(c);
        } else
            desconocido(it.key());
    }
    reflejando_ = false;
}
