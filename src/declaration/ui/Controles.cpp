#include "declaration/ui/Controles.h"

#include "declaration/model/Frm0728Modelo.h"
#include "declaration/model/Edicion.h"
#include "shell/EstadoControles.h"
#include "shell/ModGen.h"
#include "platform/ui/MaskedBox.h"
#include "platform/ui/Roles.h"
#include "platform/ui/Units.h"
#include "platform/ui/WindowGeometry.h"
#include "shell/ui/ModCombo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QPalette>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

CajaFoco::CajaFoco(QWidget* parent) : ui::TextBox(parent) {}

void CajaFoco::focusInEvent(QFocusEvent* event)
{
    ui::TextBox::focusInEvent(event);
    // Back after a refused decimal comma: the text stays as typed, to be corrected. The focus given back
    // while the refusal's message still held the window returns with the window (ActiveWindowFocusReason):
    // it is back all the same, so that the next press is refused aloud again.
    if (vuelve_ && event->reason() != Qt::PopupFocusReason) {
        vuelve_ = false;
        selectForTyping();
        return;
    }
    // Entered, the first focus of a window that opens included; not back from a message or a list.
    if ((event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) || !focusReturned()) {
        descartado_ = false;
        emit entro();
        // Shown after the on-entry rewrite, however the box was entered, so that typing replaces it
        // (unless the entry sent the focus elsewhere).
        if (hasFocus())
            selectForTyping();
    }
}

bool CajaFoco::descartaSiSale()
{
    if (!ui::leavesForExit(this))
        return false;
    descarta();
    return true;
}

void CajaFoco::descarta()
{
    const QString tecleado = text();
    discardRefusedEdit();
    vuelve_ = false;
    if (text() != tecleado)
        descartado_ = true;
}

bool CajaFoco::tomaDescartado()
{
    const bool r = descartado_;
    descartado_ = false;
    return r;
}

void CajaFoco::focusOutEvent(QFocusEvent* event)
{
    ui::TextBox::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    descartaSiSale();
    // However the box is left (a click elsewhere, another tab, a button's key), a comma that is no
    // thousands separator is refused aloud before the text is read, and the focus goes back to the
    // box once the change of focus under way is over.
    if (holdsDecimalComma()) {
        rehusaComaDecimal();
        return;
    }
    emit salio();
}

void CajaFoco::rehusaComaDecimal()
{
    if (!vuelve_)
        refuseDecimalComma();
    if (hasFocus()) {
        vuelve_ = false;
        return;
    }
    vuelve_ = true;
    QTimer::singleShot(0, this, [this] {
        if (!vuelve_)
            return;
        // Left by a click on another tab: the box's own tabs are shown again.
        for (QWidget* p = this; p && !p->isWindow(); p = p->parentWidget())
            if (auto* pestanas = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
                if (pestanas->indexOf(p) >= 0)
                    pestanas->setCurrentWidget(p);
        if (isVisible())
            setFocus(Qt::OtherFocusReason);
        else
            vuelve_ = false;
    });
}

void DescartaLoRehusado(QWidget* ventana, bool avisa)
{
    bool descartado = false;
    for (CajaFoco* caja : ventana->findChildren<CajaFoco*>()) {
        if (caja->window() != ventana)
            continue;
        caja->descarta();
        descartado = caja->tomaDescartado() || descartado;
    }
    // Told before the exit asks whether to save, so that its answer never seems to keep what went.
    if (descartado && avisa)
        MensajeError(kTextoNoConservado, ventana->windowTitle());
}

bool PulsaSalida(QWidget* ventana)
{
    QAbstractButton* salida = ui::exitOf(ventana);
    if (!salida)
        return false;
    salida->click();
    return true;
}

bool RehusaComaDecimal(QWidget* ventana)
{
    for (CajaFoco* caja : ventana->findChildren<CajaFoco*>()) {
        if (caja->window() == ventana && caja->holdsDecimalComma()) {
            caja->rehusaComaDecimal();
            return true;
        }
    }
    return false;
}

bool BotonPuedeActuar(QAbstractButton* boton, QWidget* ventana)
{
    const bool dejada = ui::leaveBoxFor(boton);
    return !RehusaComaDecimal(ventana) && dejada;
}

void PonColorFondo(QWidget* w, qint64 color)
{
    if (!w || color < 0)
        return;
    constexpr qint64 kColorDeSistema = 0x80000000LL; // the low byte is the system colour's index
    if (color & kColorDeSistema) {
        const QPalette sistema = QApplication::palette();
        QColor c;
        switch (color & 0xFF) {
        case colores::kVentanaSistema & 0xFF:
            c = sistema.color(QPalette::Active, QPalette::Base);
            break;
        case colores::kBotonSistema & 0xFF:
            c = sistema.color(QPalette::Active, QPalette::Button);
            break;
        default:
            c = sistema.color(QPalette::Active, QPalette::Window);
            break;
        }
        ui::setBackColor(w, ui::vbFromColor(c));
        w->setProperty("vbBackColor", QVariant::fromValue<quint32>(quint32(color)));
        return;
    }
    ui::setBackColor(w, quint32(color));
}

int Tw(int twips)
{
    return ui::twipsToPixels(twips);
}

int AnchoMonto(const QWidget* caja)
{
    return ui::boxWidthForText(caja, QStringLiteral("(9,999,999,999,999)"));
}

int AnchoCasilla(const QWidget* caja, int n)
{
    return ui::boxWidthForText(caja, edicion::MontoMasAncho(n));
}

namespace {
EjecutorDialogo& ejecutor()
{
    static EjecutorDialogo e;
    return e;
}
} // namespace

void FijaEjecutorDialogo(EjecutorDialogo e)
{
    ejecutor() = std::move(e);
}

int EjecutaDialogo(QDialog& dialogo)
{
    // Closed, the dialog gives the keyboard back to the window it was opened from.
    const QPointer<QWidget> detras = dialogo.parentWidget() ? dialogo.parentWidget()->window() : nullptr;
    const QPointer<QWidget> foco = QApplication::focusWidget();
    const int r = ejecutor() ? ejecutor()(dialogo) : dialogo.exec();
    ui::returnFocus(detras, foco);
    return r;
}

void ReflejaControl(QWidget* w, const EstadoControl& c, OpcionesReflejo opciones)
{
    if (!w)
        return;
    w->setEnabled(c.habilitado);
    w->setVisible(c.visible);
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
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (!c.texto.isEmpty() && g->title() != c.texto)
            g->setTitle(c.texto);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QSignalBlocker bloqueo(combo);
        QStringList actuales;
        for (int i = 0; i < combo->count(); ++i)
            actuales << combo->itemText(i);
        if (actuales != c.items) {
            combo->clear();
            combo->addItems(c.items);
            MuestraSoloNombresTipoDoc(combo);
            if (opciones.anchoListas)
                AjustaAnchoLista(w->window(), combo);
        }
        if (combo->currentIndex() != c.listIndex)
            combo->setCurrentIndex(c.listIndex);
    } else if (auto* t = qobject_cast<ui::TextBox*>(w)) {
        if (opciones.textoCajas) {
            if (auto* m = qobject_cast<ui::MaskedBox*>(t)) {
                if (m->text() != c.texto)
                    m->setMaskedText(c.texto);
            } else if (t->text() != c.texto) {
                t->setText(c.texto);
            }
        }
        if (c.maxLength != kLimiteDiseno)
            t->setLimit(c.maxLength);
    }
}

void MuestraItemsEnteros(QComboBox* combo)
{
    if (!combo || combo->count() == 0)
        return;
    const QFontMetrics medidas = combo->fontMetrics();
    int texto = 0;
    for (int i = 0; i < combo->count(); ++i)
        texto = std::max(texto, medidas.horizontalAdvance(TextoVisibleCombo(combo, i).trimmed()));
    QStyleOptionComboBox opcion;
    opcion.initFrom(combo);
    const int ancho = combo->style()->sizeFromContents(QStyle::CT_ComboBox, &opcion, QSize(texto + 4, medidas.height()), combo).width();
    if (combo->minimumWidth() == combo->maximumWidth()) {
        if (ancho > combo->maximumWidth())
            combo->setFixedWidth(ancho);
    } else if (ancho > combo->minimumWidth()) {
        combo->setMinimumWidth(ancho);
    }
}
