#pragma once

// A sample working declaration that fills every box the three pages of the form print: amounts of
// both signs and the texts of page 3. The print tests read their golden pages from it and the print
// windows' pictures for the documentation show it.

#include "platform/db/Database.h"

#include <QList>
#include <QPair>
#include <QString>

// The boxes whose amounts the three pages print, in the order the sample writes them.
[[nodiscard]] QList<int> ImportesImpresos();

// Box number and stored value, in the order they are written.
[[nodiscard]] QList<QPair<int, QString>> CasillasDeMuestra();

// Writes the sample as the working declaration (DET and CAB, this year's form) of the RUC, replacing
// the one it had, in one transaction.
[[nodiscard]] db::DbError EscribeDeclaracionDeMuestra(db::Database& base, const QString& ruc);
