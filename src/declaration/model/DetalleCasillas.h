#pragma once

// The boxes made up by the registers, and the register amounts of a declaration. The pre-send verifier
// compares each box whose amount is the total of a register amount column with its rows; the declaration's
// consistency rules and the verifier both read every stored register amount of the declaration by the
// register amount rule (db::RegisterAmountReader) and name each one it refuses.

#include "platform/db/DbError.h"
#include "platform/db/Result.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

namespace db {
class Database;
struct RegisterAmountKind;
} // namespace db

namespace casillas {

// A box and the register amount column of its detail rows. A box made of a header's total and of its
// lines has one for each.
struct DetalleCasilla {
    int casilla;
    const char* tabla; // the saved table
    const char* campo;
};

// Every box against its detail column, in the order the verifier compares them.
const QList<DetalleCasilla>& DetallesDeCasillas();

// Every register amount column a declaration stores: each column of the table of register amount kinds
// (db::RegisterAmountKinds) once, as its first entry (db::FindRegisterAmountColumn), in the order of that
// table. The rented-property register is none of them: its work table is no declaration's (no declaration
// opens or saves it) and it has no saved table.
const QList<const db::RegisterAmountKind*>& ColumnasDeRegistros();

// The box a register whose rows carry no box serves: the dividends' total is box 118 and the trusts'
// the pseudo-box 553; 0 for a register of no box of the form (investments abroad, the financial-transactions
// tax, the older trust layout). A register whose rows carry their box (a casilla field) serves each row's.
[[nodiscard]] int CasillaDeRegistro(const db::RegisterAmountKind& columna);

// A stored register amount that the register amount rule refuses, named as the rule names it (the saved
// table, the column, the stored text).
struct RehusadoDeRegistro {
    int casilla;                           // the box of its row or of its register; 0 for none
    const db::RegisterAmountKind* columna; // its column (one of ColumnasDeRegistros)
    QString tablaLeida;                    // the table its row was read from (a work copy, or a saved table)
    db::DbError error;
};

// Where a declaration keeps the rows of a register: the table read, and the condition of the declaration's
// rows (empty for every row of the table) with its bound values.
struct FilasDeRegistro {
    QString tabla;
    QString condicion;
    QVariantList valores;
};
using FilasDeRegistros = std::function<FilasDeRegistro(const db::RegisterAmountKind& columna)>;

// Every amount the register amount rule refuses among the rows `filas` gives for each column of
// ColumnasDeRegistros, in the order of those columns, then of the rows' boxes, then of the rows; each named
// by the column's saved table. Or the error of the first statement that failed (a table that is missing).
[[nodiscard]] db::Result<QList<RehusadoDeRegistro>> MontosRehusadosDeRegistros(db::Database& base, const FilasDeRegistros& filas);

} // namespace casillas
