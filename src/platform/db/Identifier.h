#pragma once

// The one check of a table or field name that is written into the text of a statement (values are
// always bound). Such names come from the program's own lists, never from what a user types or a
// file holds: a name that is no plain identifier is a fault of the program.

#include <QString>

namespace db {

// The name, when it is a plain identifier (an ASCII letter or "_", then ASCII letters, digits and
// "_"); anything else ends the program, in every build.
[[nodiscard]] const QString& Identifier(const QString& name);

} // namespace db
