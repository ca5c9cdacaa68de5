#pragma once

// The declaration in hand as the registers, the import and printing take it: the open connection,
// the declarant, the year, the sent mode and the folders of the program. The owner of the
// declaration (the program's state object, or a test) fills one at the boundary; each subsystem's
// context adds its own services to it.

#include "platform/runtime/Formulario.h"

#include <QString>

namespace db {
class Database;
}

struct ContextoDeclaracion {
    db::Database* db = nullptr;                           // the open connection
    QString sRucDeclarante;                               // the declarant
    QString sEjercicio = QString::fromLatin1(kEjercicio); // fiscal period
    bool bEnviada = false;                                // a sent declaration: history tables under Correl, read-only
    QString sRutaRpt;                                     // spool folder (no trailing separator)
    QString sSysUser;                                     // the INI user
};
