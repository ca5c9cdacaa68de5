#pragma once

#include <QString>

#include <memory>

class QApplication;

namespace host {

// Why no window of this process could be shown, as Qt would choose its window system from the command line
// (-platform, -display) and the environment (QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY): "DISPLAY is not set",
// "cannot open display :5". Empty when one of the platforms Qt would try can be reached, or when it is one this
// check cannot look at (offscreen, a framebuffer): Qt then decides.
[[nodiscard]] QString missingWindowSystem(int argc, char** argv);

// The application object of a program with windows. When no window system can be reached, the process ends
// with status 1 after one line on standard error, the program's name and what is missing, instead of Qt's
// abort: looked at first (missingWindowSystem), then whatever else stops Qt from starting its platform.
[[nodiscard]] std::unique_ptr<QApplication> startWindowedApplication(int& argc, char** argv);

} // namespace host
