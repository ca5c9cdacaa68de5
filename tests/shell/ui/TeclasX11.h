#pragma once

// Keys pressed on a window of a program under test on an X display, as the display delivers them to it: the
// window is given the input focus, and each key is sent to it pressed and released, with Alt held when asked
// (synthetic events, which Qt takes with the modifiers they carry). Kept apart from Qt: Xlib's macros clash with
// Qt's names.

#include <initializer_list>
#include <string>

namespace kvtest {

// A key by its X name (XStringToKeysym: "d", "Return", "Escape"), with Alt held or not.
struct TeclaX11 {
    const char* nombre;
    bool alt = false;
};

// Presses the keys, in order, on the viewable top-level window of `pantalla` whose title is `titulo` exactly. False
// when the display, the window or a key name is not there.
bool PulsaTeclasX11(const std::string& pantalla, const std::string& titulo, std::initializer_list<TeclaX11> teclas);

} // namespace kvtest
