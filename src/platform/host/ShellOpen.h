#pragma once

#include <QString>

namespace host {

// Asks the desktop to open a document or an address with its usual program ("Open" verb).
// A text with a scheme (https:, file:, mailto:, ...) is taken as an address; anything else as a
// local path. Returns whether the desktop accepted the request; a web address (http:, https:) is
// refused when the machine has no web browser (HasWebBrowser), since the desktop's opener would
// accept it and then fail where nobody sees it. Needs a QGuiApplication.
[[nodiscard]] bool ShellOpen(const QString& pathOrUrl);

// Whether the browser the desktop's opener would start for a web address opens a window: the
// desktop's handler of https addresses (xdg-mime) when its entry is found, else the first installed
// program of $BROWSER or of the opener's own list. A text-mode browser (lynx, w3m, links, elinks),
// or an entry that runs in a terminal, does not count: started without a terminal, it shows nothing.
[[nodiscard]] bool HasWebBrowser();

} // namespace host
