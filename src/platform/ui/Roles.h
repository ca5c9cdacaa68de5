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

void markComputed(QWidget* box);
[[nodiscard]] bool isComputed(const QWidget* box);

} // namespace ui
