#pragma once

// Amounts kept in text or number columns, read one way everywhere: what a window, a printed
// listing and the verifier add up for one column is the same total.

#include "platform/db/DbError.h"
#include "platform/db/Result.h"

#include "platform/runtime/Decimal.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace db {

class Database;

// How a stored amount reads: Null, "" and blanks only are no amount (nullopt); a whole or real
// number is its value; a text is read after its surrounding blanks (sign or parentheses, grouping
// commas and one "." allowed, as rt::IsNumeric). Any other text is no number: 3421 naming it. A
// number beyond the range of rt::Decimal (about 1.7e32; a real from 1e32 on) is 3349, never a
// value cut to the range.
[[nodiscard]] Result<std::optional<rt::Decimal>> ReadAmount(const QVariant& stored);

struct AmountTotal {
    rt::Decimal sum;
    bool anyAmount = false; // some row held an amount (the sum of none is no sum)
};

// The exact sum of the first column of the statement's rows, read by ReadAmount, or the first
// failure (the statement's, a text that is no number, an amount or a sum beyond the range: 3349),
// which ends the read. `sql` is one SELECT
// whose values are bound.
[[nodiscard]] Result<AmountTotal> SumAmounts(Database& base, const QString& sql, const QVariantList& values);

} // namespace db
