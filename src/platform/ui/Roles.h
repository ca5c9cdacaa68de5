#pragma once

// What a control is to its window, given by the window's own description when the window is built,
// never read from its caption:
// - an exit: the button that leaves the window without saving (Salir, Cancelar). The focus that goes
//   to it from a box leaves the box without a refusal, and the window's close box and Escape (where the
//   window closes with it) press it;
// - a computed box: the window writes its value from other boxes. Leaving it never refuses that
//   value; the window checks its limits where it checks the others' (Enter, Aceptar).

class QAbstractButton;
class QWidget;

namespace ui {

void markExit(QAbstractButton* button);
// True when `w` is an exit of the window `window`.
[[nodiscard]] bool isExitOf(const QWidget* w, const QWidget* window);
// The exit of the window that can be pressed now (shown and enabled), or nullptr.
[[nodiscard]] QAbstractButton* exitOf(const QWidget* window);
// True while the focus goes from `box` to an exit of its window (as the box is left, the new focus
// is already known).
[[nodiscard]] bool leavesForExit(const QWidget* box);

// Before a button of the window acts (whichever way it was pressed: a click, its Alt key, Enter or
// Space, the close box or Escape pressing the window's exit): the box of its window that still holds
// the keyboard is left for the button, as a click on the button leaves it, so that the box's own
// leaving runs first, exactly as Tab runs it (its format, its sign, its limit, the boxes it feeds;
// left for an exit, a text it refuses is dropped). The button then reads what Tab would have left.
// The box is the window's own focus, kept by the window whether or not it is active: a window
// closed or pressed while another program holds the keyboard has its box left all the same (the
// focus moves inside the inactive window, and the box is told it is left as a focus change would
// tell it); a click on such a window, which moves its focus to the button without a word, has the
// box that held the focus as the window lost the keyboard left the same way. False when a box of the window refused its text as it was left (the refusal told once,
// by the leaving): the button does not act, as after a click the refusal took the focus back from.
[[nodiscard]] bool leaveBoxFor(QAbstractButton* button);
// True when a box of the window holds a text its leaving refused (its message already shown).
[[nodiscard]] bool holdsRefusal(const QWidget* window);

void markComputed(QWidget* box);
[[nodiscard]] bool isComputed(const QWidget* box);

} // namespace ui
