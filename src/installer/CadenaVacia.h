#pragma once

#include <QStringList>

// Text fields of the module's tables that may hold the empty string. Every other text field of
// the module's tables refuses it.

// The fields granted the permission in the table of that name (any letter case); empty when the
// table is in no group.
[[nodiscard]] QStringList CamposCadenaVacia(const QString& tabla);

// The 27 tables passed to the grant, in the order of the run.
const QStringList& TablasCadenaVacia();
