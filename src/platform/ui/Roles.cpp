#include "Roles.h"

#include <QAbstractButton>
#include <QApplication>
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
