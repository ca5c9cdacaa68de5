#pragma once

class QLineEdit;
class QPalette;
class QWidget;

namespace ui {

// How every window of the application looks where Qt's own style differs from the platform the
// windows were drawn for:
// - disabled text stays dark: read-only values (a sent declaration, the key of an existing line, a
//   computed amount) are shown in disabled controls on a light grey background, where the style's
//   grey disabled text could not be read (push buttons keep their grey caption when disabled);
// - the control that has the focus shows a frame of its own, whatever its kind and colours, so that
//   the user sees where Tab, Enter or an arrow key has taken the focus.
void setReadableDisabledText(QPalette& palette);

// Installs both on the application once (later calls do nothing); call it after the QApplication is
// made and before the windows are.
void installWindowLook();

// A box that shows a value and takes no input: read-only, drawn dark on the read-only grey
// (colores::kGris) as the disabled keys of the registers are, passed over by Tab and by the window's first
// focus (a click still gives it the focus, to copy its text), and showing the start of its text
// whenever the text is set.
void showAsReadOnly(QLineEdit* box);

// The frame that shows the focused control (null while no control has the focus).
QWidget* focusFrame();

} // namespace ui
