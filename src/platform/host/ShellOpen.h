#pragma once

#include <QString>

namespace host {

// Asks the desktop to open a document or an address with its usual program ("Open" verb).
// A text with a scheme (https:, file:, mailto:, ...) is taken as an address; anything else as a
// local path. Returns whether the desktop accepted the request. Needs a QGuiApplication.
bool ShellOpen(const QString& pathOrUrl);

} // namespace host
