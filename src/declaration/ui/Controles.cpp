#include "declaration/ui/Controles.h"

#include "declaration/model/Frm0728Modelo.h"
#include "platform/ui/Units.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPalette>
#include <QWidget>

CajaFoco::CajaFoco(QWidget* parent) : ui::TextBox(parent) {}

void CajaFoco::focusInEvent(QFocusEvent* event)
{
    ui::TextBox::focusInEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit entro();
}

void CajaFoco::focusOutEvent(QFocusEvent* event)
{
    ui::TextBox::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit salio();
}

void CajaFoco::keyPressEvent(QKeyEvent* event)
{
    if (sinSuprimir_
        && (event->key() == Qt::Key_Delete || event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Undo)
            || event->matches(QKeySequence::Redo) || event->matches(QKeySequence::DeleteEndOfWord)
            || event->matches(QKeySequence::DeleteStartOfWord) || event->matches(QKeySequence::DeleteEndOfLine)
            || event->matches(QKeySequence::DeleteCompleteLine))) {
        event->accept();
        emit suprimirRechazado();
        return;
    }
    ui::TextBox::keyPressEvent(event);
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
    if (ejecutor())
        return ejecutor()(dialogo);
    return dialogo.exec();
}
