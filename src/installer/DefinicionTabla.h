#pragma once

#include "installer/TablasModulo.h"
#include "platform/db/TableDefs.h"

// The database layer's type of a module field.
[[nodiscard]] db::FieldType TipoCampo(Tipo t);

// The definition the database layer creates for a module table. With `conCadenaVacia` the text fields
// of the empty-string grants already accept "" (the installer grants them in a step of its own).
[[nodiscard]] db::TableDef DefinicionTabla(const TablaModulo& t, bool conCadenaVacia = false);
