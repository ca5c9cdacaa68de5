#pragma once

#include "platform/db/TableDefs.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace hoststub {

// The eleven tables of the host base system that the module shares, in creation order, with their
// columns in table order. Every text column accepts "".
const QList<db::TableDef>& HostTables();

// One demo row of a host table: values in column order.
struct DemoRow {
    QString table;
    QVariantList values;
};

// The rows a fresh host folder holds: taxpayers owned by `sysUser`, that user's CLAVES row,
// the ERROR texts, countries (list 976) and banks (list 004) of PARAM.
[[nodiscard]] QList<DemoRow> DemoRows(const QString& sysUser);

// RUC check digit of the first ten digits: weights 2..7 repeating from the rightmost digit,
// digit = 11 - (sum mod 11), where 11 gives 1 and 10 gives 0. -1 when the text is not ten digits.
[[nodiscard]] int RucCheckDigit(const QString& firstTen);

} // namespace hoststub
