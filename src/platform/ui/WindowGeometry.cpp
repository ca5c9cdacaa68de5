#include "WindowGeometry.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace ui {

namespace {

// What a window manager puts around a shown window: its title bar and borders.
QMargins frameMargins(const QWidget* w)
{
    const QRect f = w->frameGeometry(), g = w->geometry();
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

// The frame a window will have: its own once it has one, else that of another window shown with one
// (the program's main window), else a title bar of 30 pixels.
QMargins expectedFrame(const QWidget* window)
{
    if (window->isVisible() && !frameMargins(window).isNull())
        return frameMargins(window);
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w != window && w->isVisible() && (type == Qt::Window || type == Qt::Dialog) && !frameMargins(w).isNull())
            return frameMargins(w);
    }
    return {0, 30, 0, 0};
}

} // namespace

void growToContent(QWidget* window)
{
    if (!window)
        return;
    // The layouts of pages not shown yet keep the hints they measured first: measured afresh.
    for (QWidget* child : window->findChildren<QWidget*>())
        child->updateGeometry();
    QSize size = window->size().expandedTo(window->sizeHint()).expandedTo(window->minimumSizeHint());
    // Within the room the screen leaves beside its panels, less the window's frame: the title bar and
    // the buttons at the window's foot stay on the screen.
    if (const QScreen* screen = window->screen()) {
        const QMargins frame = expectedFrame(window);
        const QSize room = screen->availableGeometry().size()
                           - QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
        size = size.boundedTo(room);
    }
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
