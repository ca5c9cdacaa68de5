#include "Roles.h"

#include "TextBox.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QWidget>

namespace ui {

namespace {
constexpr const char* kExit = "kvExit";
constexpr const char* kComputed = "kvComputed";
} // namespace

void markExit(QAbstractButton* button)
{
    if (button)
        button->setProperty(kExit, true);
}

bool isExitOf(const QWidget* w, const QWidget* window)
{
    return w && window && qobject_cast<const QAbstractButton*>(w) && w->property(kExit).toBool() && w->window() == window;
}

QAbstractButton* exitOf(const QWidget* window)
{
    if (!window)
        return nullptr;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (isExitOf(b, window) && b->isVisibleTo(const_cast<QWidget*>(window)) && b->isEnabled())
            return b;
    return nullptr;
}

bool leavesForExit(const QWidget* box)
{
    // The window's own focus: the new one while the box is being left, whichever window is active.
    return box && isExitOf(box->window()->focusWidget(), box->window());
}

bool leaveBoxFor(QAbstractButton* button)
{
    if (!button)
        return true;
    QWidget* window = button->window();
    QWidget* focus = window->focusWidget();
    if (!window->isActiveWindow()) {
        // A click on a window another program holds the keyboard from moves its focus without a
        // word (to the button clicked): the box that held it then is told now that it is left.
        for (TextBox* box : window->findChildren<TextBox*>())
            if (box != focus && box->window() == window && box->focusLentAway()) {
                QFocusEvent left(QEvent::FocusOut, Qt::OtherFocusReason);
                QCoreApplication::sendEvent(box, &left);
            }
    }
    if (focus && focus != button && qobject_cast<QLineEdit*>(focus)) {
        // The focus goes to the button as a click gives it, whatever focus the button takes from a click.
        const bool told = window->isActiveWindow();
        button->setFocus(Qt::OtherFocusReason);
        if (!told && window->focusWidget() == button) {
            // An inactive window moves its focus without a word: the box is told it is left.
            QFocusEvent left(QEvent::FocusOut, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(focus, &left);
        }
    }
    return !holdsRefusal(window);
}

bool holdsRefusal(const QWidget* window)
{
    if (!window)
        return false;
    for (const TextBox* box : window->findChildren<TextBox*>())
        if (box->window() == window && box->isVisibleTo(window) && box->holdsRefusedEdit())
            return true;
    return false;
}

void markComputed(QWidget* box)
{
    if (box)
        box->setProperty(kComputed, true);
}

bool isComputed(const QWidget* box)
{
    return box && box->property(kComputed).toBool();
}

} // namespace ui
