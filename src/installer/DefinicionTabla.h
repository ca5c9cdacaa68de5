#pragma once

#include "installer/TablasModulo.h"
#include "platform/db/TableDefs.h"

// The database layer's type of a module field.
[[nodiscard]] db::FieldType TipoCampo(Tipo t);

// The definition the database layer creates for a module table. With `conCadenaVacia` the text fields
// of the empty-string grants already accept "" (the installer's own step grants them to tables it kept).
[[nodiscard]] db::TableDef DefinicionTabla(const TablaModulo& t, bool conCadenaVacia = false);
