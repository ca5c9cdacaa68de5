#pragma once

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

// The frame that shows the focused control (null while no control has the focus).
QWidget* focusFrame();

} // namespace ui
