#pragma once

// The boxes made up by the registers: each box whose amount is the total of a register amount column,
// with the table and column of its detail rows. The pre-send verifier compares each with its rows, and the
// declaration's consistency rules name every stored amount of those rows the register amount rule refuses;
// both read the rows as db::RegisterAmountReader reads them.

#include "platform/db/DbError.h"
#include "platform/db/Result.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>

#include <functional>

namespace db {
class Database;
}

namespace casillas {

// A box and the register amount column of its detail rows. A box made of a header's total and of its
// lines has one for each.
struct DetalleCasilla {
    int casilla;
    const char* tabla; // the saved table (the work copy is the kind's workTable, db::FindRegisterAmountColumn)
    const char* campo;
};

// Every box against its detail column, in the order the verifier compares them.
const QList<DetalleCasilla>& DetallesDeCasillas();

// The work copy of a detail's table (TMP_...), where the declaration in hand keeps its rows.
[[nodiscard]] QString TablaDeTrabajo(const DetalleCasilla& d);

// A stored amount of a box's detail that the register amount rule refuses, named as the rule names it
// (the table the read was made for, the column, the stored text).
struct RehusadoDeCasilla {
    int casilla;
    db::DbError error;
};

// The rows of a box's detail: " FROM ... WHERE ..." and the values bound.
using FilasDeDetalle = std::function<QPair<QString, QVariantList>(const DetalleCasilla&)>;

// Every amount the register amount rule refuses among the rows `filas` gives for each box's detail, in the
// order of DetallesDeCasillas and then of the rows, each named by the detail's saved table; or the error of
// the first statement that failed.
[[nodiscard]] db::Result<QList<RehusadoDeCasilla>> MontosRehusadosDeCasillas(db::Database& base, const FilasDeDetalle& filas);

} // namespace casillas
