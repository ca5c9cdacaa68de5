#pragma once

#include <QString>

#include <memory>

class QApplication;

namespace host {

// The application object of a program with windows. When no window system can be reached, the process ends
// with status 1 after one line on standard error, the program's name and what is missing, instead of Qt's
// abort. Looked at first, as Qt would choose its window system from the command line (-platform, -display) and
// the environment (QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY): "DISPLAY is not set", "cannot open display :5";
// a platform this check cannot look at (offscreen, a framebuffer) is left to Qt. Then whatever else stops Qt
// from starting its platform. The display the check reached stays connected until Qt has connected to it.
[[nodiscard]] std::unique_ptr<QApplication> startWindowedApplication(int& argc, char** argv);

} // namespace host
