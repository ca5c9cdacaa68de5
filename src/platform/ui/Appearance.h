#pragma once

#include <Qt>

class QLineEdit;
class QPalette;
class QWidget;

namespace ui {

// How every window of the application looks and behaves where Qt's own style differs from the platform the
// windows were drawn for:
// - disabled text stays dark: read-only values (a sent declaration, the key of an existing line, a
//   computed amount) are shown in disabled controls on the read-only grey (colores::kGris, the one
//   look of every box and list that takes no input), where the style's grey disabled text could not
//   be read (push buttons keep their grey caption when disabled);
// - the control that has the focus shows a frame of its own, whatever its kind and colours, so that
//   the user sees where Tab, Enter or an arrow key has taken the focus.
void setReadableDisabledText(QPalette& palette);

// - a modal window (a message box, an entry) offers no minimise button; one minimised all the same
//   by the desktop (some window managers give every dialog the button and iconify the windows behind
//   with it) is shown again at once with the windows it belongs to, so that the program is never
//   left iconified with no way back.
// Installs all of them on the application once (later calls do nothing); call it after the
// QApplication is made and before the windows are.
void installWindowLook();

// The flags of a modal window: a title and a close box, no minimise or maximise button.
inline constexpr Qt::WindowFlags kModalWindowFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// A box that shows a value and takes no input: read-only, drawn dark on the read-only grey
// (colores::kGris) as the disabled keys of the registers are, passed over by Tab and by the window's first
// focus (a click still gives it the focus, to copy its text), and showing the start of its text
// whenever the text is set.
void showAsReadOnly(QLineEdit* box);

// The frame that shows the focused control (null while no control has the focus).
QWidget* focusFrame();

} // namespace ui
