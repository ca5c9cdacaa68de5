#pragma once

// Restore of a sent declaration: every table the submission catalogue names for the form gets,
// for the declarant, period and form, the rows of the chosen sent version from its history twin;
// the restored header is marked saved with inconsistencies (9), and the personalised-file marker is
// rebuilt from the sent box 554. All of it is one transaction.

#include "platform/db/Database.h"
#include "platform/db/Result.h"

#include <QString>

class EstadoAplicacion;

inline constexpr const char* kRecuperado = "Se termino de recuperar la información satisfactoriamente.";
inline constexpr const char* kNoRecuperado = "No se recupero la información.";

// What a restore that did not fail did.
enum class Recuperacion {
    Hecha,    // committed
    Rechazada // the user declined to overwrite the working declaration: nothing changed
};

// Asks "Periodo destino ya tiene una declaración activa. ¿Desea sobreescribirla?" when a working
// header of the key exists; then, in one transaction, replaces the working rows of every catalogue
// table (CONTROL excepted; a name that is not a module table with a history twin is refused with
// 3078) by the sent version's rows, the header with estado 9 and without control number, and
// rebuilds the import marker (RecuperaImportado). The working declaration is held first, from the question to
// the commit (TomaDeclaracionTrabajo): held by another program, 3260 before anything is asked. Or the error that
// kept it from being done, with nothing changed.
[[nodiscard]] db::Result<Recuperacion> RecuperaDeclaracion(EstadoAplicacion& estado, const QString& sFormulario,
                                                           const QString& sDocId, const QString& sPeriodo, const QString& sCorrel);

// The marker row of F0731IMPORTA exactly when box 554 of the sent version is "1". Runs inside the
// caller's transaction.
[[nodiscard]] db::DbError RecuperaImportado(db::Database& base, const QString& sFormulario, const QString& sDocId,
                                            const QString& sPeriodo, const QString& sCorrel);

// The closing message of a restore: the success text, or kNoRecuperado with the error under it.
// Warning icon, OK, titled sTitulo. Nothing for a declined restore but kNoRecuperado.
void MuestraResultadoRecuperacion(const db::Result<Recuperacion>& r, const QString& sTitulo);
