#include "WindowGeometry.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace ui {

void growToContent(QWidget* window)
{
    if (!window)
        return;
    // The layouts of pages not shown yet keep the hints they measured first: measured afresh.
    for (QWidget* child : window->findChildren<QWidget*>())
        child->updateGeometry();
    QSize size = window->size().expandedTo(window->sizeHint()).expandedTo(window->minimumSizeHint());
    if (const QScreen* screen = window->screen())
        size = size.boundedTo(screen->availableGeometry().size());
    if (size != window->size())
        window->resize(size);
}

QWidget* ownerWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    if (QWidget* focus = QApplication::focusWidget())
        return focus->window();
    // The windows are listed in the order they were made: the last one still shown.
    QWidget* owner = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen
            && type != Qt::Desktop)
            owner = w;
    }
    return owner;
}

void returnFocus(QWidget* window, QWidget* focus)
{
    if (!window || !window->isVisible())
        return;
    window->activateWindow();
    if (focus && focus->window() == window && focus->isVisible() && focus->isEnabled() && focus->focusPolicy() != Qt::NoFocus)
        focus->setFocus(Qt::ActiveWindowFocusReason);
}

void centerOn(QWidget* window, const QWidget* owner)
{
    if (!window || !owner)
        return;
    const QWidget* top = owner->window();
    // Frames included (a window's position is that of its frame).
    QRect place(QPoint(0, 0), window->frameGeometry().size());
    place.moveCenter(top->frameGeometry().center());
    if (const QScreen* screen = top->screen()) {
        const QRect room = screen->availableGeometry();
        place.moveLeft(std::max(room.left(), std::min(place.left(), room.right() - place.width() + 1)));
        place.moveTop(std::max(room.top(), std::min(place.top(), room.bottom() - place.height() + 1)));
    }
    window->move(place.topLeft());
}

} // namespace ui
