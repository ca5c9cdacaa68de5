#pragma once

// What a print job takes from the program: the database, the folders, the user, the mode of the
// list (working or sent declarations) and two reads of the shell. The print chooser builds
// one from the application state; tests build one over a scratch database.

#include "platform/db/DbError.h"
#include "platform/db/Result.h"
#include "platform/runtime/ContextoDeclaracion.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Formulario.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace db {
class Database;
}

// bEnviada: the list shows sent declarations (history tables under Correl); sSysUser filters the list.
struct EntornoImpresion : ContextoDeclaracion {
    // "0" when the user sees every declarant (CLAVES.Tipo); anything else filters by CONT.Usuario.
    // Or the error of the read.
    std::function<db::Result<QString>()> tipoUsuario;
    // Tax unit of the exercise year read by the shell's rule of a stored tax unit (LeeUit), or the error
    // of the read, naming the row (none in force for the year, blank, no number, below one, wider than
    // its list keeps it): the job then fails, as page 1 states the deduction's maximum from it.
    std::function<db::Result<rt::Decimal>()> uitDelEjercicio;
    // The rule of a declaration box (casillas::ExcedeCasilla): true when the stored text of box n is an
    // amount the box cannot take (beyond the range, or wider than the widest the box reaches). The
    // print job takes no box the declaration window refuses; without the rule it takes none.
    std::function<bool(int casilla, const QString& valor)> excedeCasilla;
};

// The declaration in hand, taken from the chosen row of the chooser's list.
struct DeclaracionImpresa {
    QString ruc;         // trimmed
    QString razonSocial; // trimmed
    QString formulario;  // the form column, as listed ("0744")
    QString periodo;     // the row's stored period, trimmed ("": the fiscal period of the job)
    int semana = 0;
    QString correl;   // sent declarations only
    QString nroOrden; // sent declarations only; blank prints no order line
    QString nroControl;
};

// The chooser's option buttons and annex boxes.
enum class OpcionImpresion { Declaracion = 5,
                             Anexo = 4,
                             DeclaracionYAnexo = 3 };

struct OpcionesImpresion {
    OpcionImpresion opcion = OpcionImpresion::Declaracion;
    std::array<bool, 10> anexos{}; // elements 1..9: chkanexos731(1) to (9)

    [[nodiscard]] bool ImprimeDeclaracion() const { return opcion != OpcionImpresion::Anexo; }
    [[nodiscard]] bool PideAnexos() const { return opcion != OpcionImpresion::Declaracion; }
    [[nodiscard]] bool AlgunAnexo() const;
};

// Box values and payment data of the declaration being printed.
struct CasillasImpresion {
    std::array<QString, 701> aValorCasilla;    // boxes 1..700 (element 0 unused)
    std::array<QString, 200> aValorCasilla800; // boxes 800..999 at index - 800
    QString sBcoLibrad;
    QString sNroCheque;
    QString sRectifica;

    // Stored text of box n; "" outside 1-700 and 800-999.
    [[nodiscard]] QString Casilla(int n) const;
};
