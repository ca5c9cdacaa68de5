#pragma once

// The parameter table PARAM (code lists: Numero, Argumento, Funcion), read one way by every
// program: one statement, and a code compared and given back without its trailing blanks (a
// leading blank is part of the code).

#include "platform/db/Result.h"

#include <QList>
#include <QString>

#include <optional>

namespace db {

class Database;

struct ParamRow {
    QString code; // Argumento without its trailing blanks
    QString text; // Funcion as stored ("" for Null)
};

// The rows of one list, in the order the table gives them, or the error of the read.
[[nodiscard]] Result<QList<ParamRow>> ReadParamList(Database& base, const QString& list);

// Funcion of the row of a list whose code equals `code`, both without trailing blanks and
// ignoring case (as the column compares); nullopt when there is no such row; or the error of the
// read.
[[nodiscard]] Result<std::optional<QString>> ReadParam(Database& base, const QString& list, const QString& code);

} // namespace db
