#pragma once

class QWidget;

namespace ui {

// Makes a window at least as large as its content asks for (its size hint), within the room of
// its screen beside its panels, its frame (title bar and borders, as the window manager puts them
// around the program's windows) counted; a window already larger keeps its size, and none is made
// smaller than its layout's least. For a window about to be shown, once its content is loaded.
void growToContent(QWidget* window);

// The window a message or dialog belongs to when no one says: the modal window in front, else the
// active window, else the window of the focus, else the window shown last that is still shown
// (a program whose windows are not active still owns its messages). Null without a window.
QWidget* ownerWindow();

// Gives the keyboard back to a window once a message or dialog in front of it has closed: the
// window is activated, and the control that had the focus (when it is still there, in that window
// and can take it) gets it again. Nothing is done for a window gone or hidden.
void returnFocus(QWidget* window, QWidget* focus);

// Places the window so that its centre is the centre of the owner's window, inside the owner's
// screen.
void centerOn(QWidget* window, const QWidget* owner);

} // namespace ui
