#include "Appearance.h"
#include "Units.h"

#include "platform/runtime/Formulario.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {

const QColor kDisabledText(0, 0, 0);
const QColor kFocusColor(0, 0, 160);
constexpr int kFocusWidth = 2;

// A frame drawn over the border of the focused control: a child of the control's parent, raised
// above its siblings, transparent to the mouse, following the control as it moves or resizes.
class FocusFrame : public QWidget {
public:
    FocusFrame()
    {
        setObjectName(QStringLiteral("focusFrame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    void follow(QWidget* target)
    {
        if (target_)
            target_->removeEventFilter(this);
        target_ = target;
        QWidget* parent = target ? target->parentWidget() : nullptr;
        if (!target || target->isWindow() || !parent || (target->window()->windowType() == Qt::Popup)) {
            hide();
            return;
        }
        if (parentWidget() != parent)
            setParent(parent);
        target->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == target_) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::ZOrderChange:
                place();
                break;
            default:
                break;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(kFocusColor, kFocusWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(kFocusWidth / 2.0, kFocusWidth / 2.0, -kFocusWidth / 2.0, -kFocusWidth / 2.0));
    }

private:
    void place()
    {
        if (!target_ || !target_->isVisible()) {
            hide();
            return;
        }
        setGeometry(target_->geometry());
        show();
        raise();
    }

    QPointer<QWidget> target_;
};

// The grey of the values that take no input (colores::kGris).
QColor readOnlyGrey()
{
    return colorFromVb(quint32(colores::kGris));
}

QPointer<FocusFrame>& frame()
{
    static QPointer<FocusFrame> f;
    return f;
}

// Shows again, at once, a window minimised while a modal window is open, with the windows it belongs
// to and the modal window on top.
class ModalKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange && !pending_) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && w->isWindow() && (w->windowState() & Qt::WindowMinimized) && modalWithoutMinimise()) {
                pending_ = true;
                QMetaObject::invokeMethod(this, &ModalKeeper::restore, Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The modal window open, when it offers no minimise button (a window that offers one, as the
    // declaration window does, may be minimised with the windows behind it).
    static QWidget* modalWithoutMinimise()
    {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && !(modal->windowFlags() & Qt::WindowMinimizeButtonHint) ? modal : nullptr;
    }

    void restore()
    {
        pending_ = false;
        QWidget* modal = modalWithoutMinimise();
        if (!modal)
            return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && (w->windowState() & Qt::WindowMinimized))
                w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        modal->raise();
        modal->activateWindow();
    }

    bool pending_ = false;
};

} // namespace

void setReadableDisabledText(QPalette& palette)
{
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, kDisabledText);
}

void installWindowLook()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    const QPalette style = QApplication::palette();
    QPalette palette = style;
    setReadableDisabledText(palette);
    // A box that takes no input, disabled by itself or with its frame, is drawn on the read-only grey
    // as the boxes shown read-only are (showAsReadOnly), whichever window it is in.
    palette.setColor(QPalette::Disabled, QPalette::Base, readOnlyGrey());
    QApplication::setPalette(palette);
    // A push button is no value: a disabled one keeps the style's grey caption, which tells the user
    // that it cannot be pressed.
    QPalette buttons = palette;
    buttons.setColor(QPalette::Disabled, QPalette::ButtonText, style.color(QPalette::Disabled, QPalette::ButtonText));
    QApplication::setPalette(buttons, "QPushButton");
    // A drop-down list that takes no choice (the key of a stored line) is drawn on the read-only
    // grey, not on the face of the lists that do.
    QPalette lists = palette;
    lists.setColor(QPalette::Disabled, QPalette::Button, readOnlyGrey());
    QApplication::setPalette(lists, "QComboBox");
    qApp->installEventFilter(new ModalKeeper(qApp));
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        // The frame belongs to the window it was last shown in and goes with it.
        if (!frame())
            frame() = new FocusFrame;
        frame()->follow(now);
    });
}

void showAsReadOnly(QLineEdit* box)
{
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    QPalette pal = box->palette();
    const QColor gris = readOnlyGrey();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(g, QPalette::Base, gris);
    box->setPalette(pal);
    if (!box->property("readOnlyLook").toBool()) {
        box->setProperty("readOnlyLook", true);
        QObject::connect(box, &QLineEdit::textChanged, box, [box] {
            if (!box->hasFocus())
                box->setCursorPosition(0);
        });
    }
    box->setCursorPosition(0);
}

QWidget* focusFrame()
{
    return frame() && frame()->isVisible() ? frame().data() : nullptr;
}

} // namespace ui
