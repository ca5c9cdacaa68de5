#pragma once

#include <QString>

namespace host {

// Asks the desktop to open a document or an address with its usual program ("Open" verb).
// A text with a scheme (https:, file:, mailto:, ...) is taken as an address; anything else as a
// local path. Returns whether the desktop accepted the request; a web address (http:, https:) is
// refused when the machine has no web browser (HasWebBrowser), since the desktop's opener would
// accept it and then fail where nobody sees it. Needs a QGuiApplication.
[[nodiscard]] bool ShellOpen(const QString& pathOrUrl);

// Whether a web browser can be found: $BROWSER, the desktop's handler of https addresses
// (xdg-mime), or a browser program on the PATH.
[[nodiscard]] bool HasWebBrowser();

} // namespace host
