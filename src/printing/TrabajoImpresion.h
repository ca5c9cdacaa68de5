#pragma once

// What the print chooser does without its window: the list of declarations it offers, the check of
// the annex options, and one print job from the chosen row to a closed spool file.

#include "printing/EntornoImpresion.h"

#include "platform/db/Database.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

// The list of working declarations (CAB) or of sent ones (HCAB, estado 1), of document type 6 and
// form "0744", joined with CONT and limited to the user's declarants unless his type is "0".
// Both lists have the same columns: DOC_ID_D, NOMBRE, PERIODO, PERIODOf, FORMULARIO, estado,
// fec_env, correl, norden, control, rectifica, semana (the working list gives Null for the
// sent-only ones). Working: by RUC, then period newest first; sent: by RUC.
// The rows of that list, or the error of the read (not shown).
[[nodiscard]] db::Result<std::unique_ptr<db::Recordset>> LeeListaImpresion(const EntornoImpresion& entorno);

// The declaration of the list's current row, given the row's field by name (trimmed RUC, name and
// stored period;
// week 0 when Null or empty; Null texts empty).
[[nodiscard]] DeclaracionImpresa DeclaracionDeFila(const std::function<QVariant(const QString& campo)>& campo);

// False, after the box "Debe seleccionar algún anexo" (title "Error"), when an annex option is on
// and no annex is ticked.
[[nodiscard]] bool ValidaOpcionesImpresion(const OpcionesImpresion& opciones);

struct ResultadoImpresion {
    bool ok = false;  // the spool file is complete; only then is it printed or previewed
    QString archivo;  // name without folder ("00000042.PRN"); empty when the job was refused before it had one
    QString ruta;     // folder and name
    int nroHojas = 0; // sheets in the file
};

// One job: refuses (with a message, writing nothing) a declaration of a period other than the
// job's fiscal period; otherwise, inside one read of the database, loads the declaration's boxes, reads the
// tax unit and makes the whole job, and only then registers its spool file of report code "RP0026" with
// those contents. A job refused on the way leaves no file and no SPOOL row. Every failure is shown in
// the "Impresión" box.
[[nodiscard]] ResultadoImpresion EjecutaImpresion(const EntornoImpresion& entorno, const DeclaracionImpresa& declaracion,
                                                  const OpcionesImpresion& opciones);
