#pragma once

// The one check of a table or field name that is written into the text of a statement (values are
// always bound). Names from the program's own lists go through Identifier: one that is no plain
// identifier is a fault of the program. Names read from a stored schema (a restore copies the fields
// the two tables share) are tested with IsIdentifier and passed over when they fail, as bad input.

#include <QString>

namespace db {

// Whether the name is a plain identifier (an ASCII letter or "_", then ASCII letters, digits and "_").
[[nodiscard]] bool IsIdentifier(const QString& name);

// The name, when it is a plain identifier (an ASCII letter or "_", then ASCII letters, digits and
// "_"); anything else ends the program, in every build.
[[nodiscard]] const QString& Identifier(const QString& name);

} // namespace db
