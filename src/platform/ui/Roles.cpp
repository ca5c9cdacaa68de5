#include "Roles.h"

#include <QAbstractButton>
#include <QApplication>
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
    return box && isExitOf(QApplication::focusWidget(), box->window());
}

void leaveBoxFor(QAbstractButton* button)
{
    if (!button)
        return;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == button || focus->window() != button->window() || !qobject_cast<QLineEdit*>(focus))
        return;
    // The focus goes to the button as a click gives it, whatever focus the button takes from a click.
    button->setFocus(Qt::OtherFocusReason);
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
