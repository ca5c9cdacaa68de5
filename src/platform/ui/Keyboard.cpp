/*
 * An application-wide event filter sees key presses before the widgets do: returning true swallows
 * a key, returning false lets it go on as usual. Enter clicks the focused button directly, while
 * Ctrl+Tab asks tabControlFor for a tab control and has turnTabs move it.
 */
#include "Keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace ui {

namespace {

// The tab control that Ctrl+Tab turns: the nearest around the focus, else the outermost one shown
// in the window.
QTabWidget* tabControlFor(QWidget* focus)
{
    // The climb ends at the window itself, so a dialog does not turn the tabs of its parent
    // window.
    for (QWidget* w = focus; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            return tabs;
    const QWidget* window = focus->window();
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisible())
            continue;
        bool inner = false;
        for (QWidget* p = tabs->parentWidget(); p && p != window; p = p->parentWidget())
            inner = inner || qobject_cast<QTabWidget*>(p) != nullptr;
        if (!inner)
            return tabs;
    }
    return nullptr;
}

bool turnTabs(QTabWidget* tabs, int step)
{
    const int count = tabs->count();
    int page = tabs->currentIndex();
    for (int pass = 0; pass < count; ++pass) {
        // Adding count keeps the sum from going negative: with 3 pages, step -1 from page 0 gives
        // (0 - 1 + 3) % 3 = 2.
        page = (page + step + count) % count;
        if (page == tabs->currentIndex())
            return false;
        if (tabs->isTabEnabled(page) && tabs->isTabVisible(page)) {
            tabs->setCurrentIndex(page);
            return true;
        }
    }
    return false;
}

} // namespace

KeyboardConventions::KeyboardConventions(QObject* parent) : QObject(parent) {}

bool KeyboardConventions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // A key is seen here once for each widget it is offered to: only its first receiver acts.
    QWidget* focus = QApplication::focusWidget();
    if (focus ? widget != focus : !widget->isWindow())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter on the numeric keypad carries KeypadModifier, which would fail the NoModifier test
    // below.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;

    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        auto* button = qobject_cast<QPushButton*>(widget);
        if (!button || !button->isEnabled() || !button->isVisible() || button->menu())
            return false;
        // Repeats of a held key are swallowed without a click, so one press clicks once.
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }

    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (tab && (modifiers & Qt::ControlModifier) && !(modifiers & (Qt::AltModifier | Qt::MetaModifier))) {
        QTabWidget* tabs = tabControlFor(widget);
        if (!tabs)
            return false;
        // Qt usually reports Shift+Tab as Key_Backtab, so either that key or the Shift modifier
        // means backwards.
        const bool back = key->key() == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier);
        turnTabs(tabs, back ? -1 : 1);
        // The focus does not stay behind on a page that is no longer shown.
        QWidget* now = QApplication::focusWidget();
        if (!now || !now->isVisible())
            tabs->tabBar()->setFocus(Qt::TabFocusReason);
        // Swallowed even when turnTabs found no other page, so QTabWidget's own Ctrl+Tab handling
        // does not act as well.
        return true;
    }
    return false;
}

void installKeyboardConventions()
{
    // Stays null when called before the application exists, so a later call can still install the
    // filter.
    static KeyboardConventions* conventions = nullptr;
    if (conventions || !qApp)
        return;
    conventions = new KeyboardConventions(qApp);
    qApp->installEventFilter(conventions);
}

} // namespace ui
