#pragma once

// What the files of AlmacenDeclaracion share; for those files only.

#include "shell/ModGen.h"

#include "platform/db/Database.h"

#include "platform/runtime/Formulario.h"

#include <QString>

namespace almacen {

inline const QString kFormularioDeclaracion = QString::fromLatin1(kFormulario);
// The form as the statements compare it: the program's constant, never input.
inline const QString kFormularioSql = QLatin1Char('\'') + kFormularioDeclaracion + QLatin1Char('\'');
inline const QString kCondicionClave =
    QStringLiteral(" WHERE tip_doc_d=6 AND doc_id_d=? AND periodo=? AND formulario=%1").arg(kFormularioSql);

// Reports a data error met while the declaration is being written; false for the caller to return.
[[nodiscard]] bool FallaAlGrabar(const db::DbError& error);
// An SQL identifier in double quotes.
[[nodiscard]] QString cita(const QString& identificador);
// A box number in three digits.

} // namespace almacen
