#pragma once

#include <QObject>

namespace ui {

// The keys the windows were written for, where Qt's differ, for the whole application:
// - Enter on a focused push button presses it, as Space does (Qt presses on Enter only a default
//   button); Enter in an entry field is left to the field (Enter as Tab, a default button);
// - Ctrl+Tab and Ctrl+Shift+Tab show the next and the previous tab of the tab control that holds
//   the focus, or else of the window's tab control, passing over disabled tabs and going round.
class KeyboardConventions : public QObject {
    Q_OBJECT
public:
    explicit KeyboardConventions(QObject* parent = nullptr);

protected:
    [[nodiscard]] bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs the conventions on the application once (later calls do nothing).
void installKeyboardConventions();

} // namespace ui
