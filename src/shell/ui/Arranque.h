#pragma once

// Start-up of the main program (Main, called by main.cpp).

#include <QString>

#include <memory>

namespace host {
class HostWindowProbe;
class SingleInstanceLock;
} // namespace host
class MDIFrm;
class EstadoAplicacion;

// Finds the host's main window: a visible top-level window whose title equals the text exactly.
class cWindows {
public:
    explicit cWindows(host::HostWindowProbe& sonda) : sonda_(sonda) {}
    [[nodiscard]] bool CorreApp(const QString& sTitulo);

private:
    host::HostWindowProbe& sonda_;
};

inline constexpr const char* kTituloHost = "Velquora";
inline constexpr const char* kNombreInstancia = "KV744";

// The start-up sequence on the program's state (which must outlive the window): the utility component, "2012" and week 0, the host-window test, the
// single-instance test, then the main window and its Load. Returns the main window shown, or null when
// the program must end (its message has been shown, and its text written as one line "KV744: text" on standard
// error: the reason is also there when nobody sees the window, as for a program started from a script).
[[nodiscard]] std::unique_ptr<MDIFrm> Main(EstadoAplicacion& estado, host::HostWindowProbe& sonda, host::SingleInstanceLock& bloqueo);
