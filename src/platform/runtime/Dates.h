#pragma once

#include <QDate>
#include <QString>

namespace rt {

// Exactly "dd/mm/yyyy" with a real calendar date. *out untouched on failure.
[[nodiscard]] bool ParseDate(const QString& text, QDate* out);
// Exactly "mm/yyyy" with a month 1..12 and a year from 1. Outputs untouched on failure.
[[nodiscard]] bool ParsePeriod(const QString& text, int* month, int* year);

// Inclusive ranges.
[[nodiscard]] bool DateInRange(const QDate& date, const QDate& from, const QDate& to);
// Texts in "dd/mm/yyyy": false when any of them is not a valid date.
[[nodiscard]] bool DateInRange(const QString& date, const QString& from, const QString& to);
[[nodiscard]] bool PeriodInRange(int month, int year, int fromMonth, int fromYear, int toMonth, int toYear);
// Texts in "mm/yyyy": false when any of them is not a valid period.
[[nodiscard]] bool PeriodInRange(const QString& period, const QString& from, const QString& to);

// "YYYY-MM-DD"; "" for an invalid date.
[[nodiscard]] QString ToIsoDate(const QDate& date);
// Accepts "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" and "YYYY-MM-DDTHH:MM:SS"; invalid date otherwise.
[[nodiscard]] QDate FromIsoDate(const QString& text);
// "dd/mm/yyyy"; "" for an invalid date.
[[nodiscard]] QString ShowDate(const QDate& date);

} // namespace rt
