#pragma once

class QWidget;

namespace ui {

// Makes a window at least as large as its content asks for (its size hint), within the room of
// its screen; a window already larger keeps its size. For a window about to be shown, once its
// content is loaded.
void growToContent(QWidget* window);

} // namespace ui
