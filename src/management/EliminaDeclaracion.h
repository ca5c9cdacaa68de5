#pragma once

// Deletion of a declaration from every table that holds it: a working declaration from its 21
// working tables, or one sent version from its 20 history tables, as one transaction.

#include "management/ListasDeclaracion.h"

#include "shell/BloqueoDeclaracion.h"

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

// All 21 tables of a declaration in the order of deletion: header and box rows first, then the detail
// tables. The history twin of each is "H" & its name; the import marker F0731IMPORTA has none.
const QStringList& TodasLasTablasDeclaracion();
// The 21 working tables, or their 20 history twins.
[[nodiscard]] QStringList TablasEliminacion(bool bHisto);
// True when `tabla` names one of the working tables that have a history twin (CAB, DET and the
// detail tables but F0731IMPORTA), letter case aside; *nombre receives the module's spelling.
[[nodiscard]] bool EsTablaConHistoria(const QString& tabla, QString* nombre = nullptr);

// Deletes from `sTabla` (one of TablasEliminacion(bHisto)) the rows of the declaration: RUC, period
// and form, document type 6, and for a history table the Correl; the week too for the header and
// box tables. Any other table name is refused (3078) and nothing runs.
[[nodiscard]] db::DbError Borra(db::Database& base, const QString& sTabla, bool bHisto, const ClaveDeclaracion& clave);

// What a road takes before it writes or deletes working rows of `ruc` for `periodo` (the deletion, the restore):
// the hold the declaration window takes on that declaration (BloqueoDeclaracion, in the state's work folder), at
// the week the window opens (kSemanaVentana) and at the row's own week `semana` when it is another. Held by
// another program: 3260; not to be taken (a work folder that cannot be made, a lock the system refuses): its
// reason. Either way nothing is held.
[[nodiscard]] db::DbError TomaDeclaracionTrabajo(const EstadoAplicacion& estado, const QString& ruc, const QString& periodo,
                                                 int semana, BloqueoDeclaracion& bloqueo);

// What Eliminar of the lists did.
enum class Eliminacion {
    Hecha,     // deleted
    Declinada, // not asked for, or held by another program: nothing changed
    Fallida    // the deletion failed and was rolled back: nothing changed, the error shown
};

// Eliminar of the lists on the declaration of `clave` (a sent version when bHisto): a working declaration is held
// first (TomaDeclaracionTrabajo), and held by another program its message is shown and nothing asked; then the two
// questions ("Se eliminarán todos los registros de la declaración ", then "¿Confirma que va a eliminar la
// declaración?" titled sTitulo) and the deletion (EliminaDeclaracion), the hold kept to its end. A failure is shown
// titled sTitulo, as the declaration window words a database error.
[[nodiscard]] Eliminacion EliminaConfirmada(EstadoAplicacion& estado, const ClaveDeclaracion& clave, bool bHisto,
                                            const QString& sTitulo);

// Every table of TablasEliminacion(bHisto) in order, in one transaction: any failure rolls all of
// it back and is returned; ok only once the deletion is committed.
[[nodiscard]] db::DbError EliminaDeclaracion(db::Database& base, const ClaveDeclaracion& clave, bool bHisto);
