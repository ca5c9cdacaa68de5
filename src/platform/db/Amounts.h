#pragma once

// Amounts kept in text or number columns, read one way everywhere: what a window, a printed
// listing and the verifier add up for one column is the same total.

#include "platform/db/DbError.h"
#include "platform/db/Result.h"

#include "platform/runtime/Decimal.h"

#include <QList>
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

// The kind of a register amount column (a detail line's amount, a header's total): at most `whole`
// whole digits once rounded to `decimals`, and negative only where `negative` (a credit note's voucher,
// box 107's header), a negative amount then taking one of those digits for its sign. A column whose
// rows are not all of one kind has an entry for each: `rowColumn` is the field of the row that tells
// them apart and `rowValues` the values ("519|522|117") of the entry's rows, none for every other row.
// The same column of the work table (TMP_...), the saved table and its history twin (H...) is one kind.
struct RegisterAmountKind {
    const char* table;     // the saved table
    const char* workTable; // its work copy
    const char* column;
    int whole;
    int decimals;
    bool negative = false;
    const char* rowColumn = nullptr;
    const char* rowValues = nullptr;
};

// Every register amount column.
[[nodiscard]] const QList<RegisterAmountKind>& RegisterAmountKinds();
// The kind of a column of a register table (saved, work or history name, any case) for a row whose
// rowColumn holds `rowValue`. A row whose rowColumn is Null or blank is of none of the values an entry
// names: the kind for every other row. A row value not given is such a Null one (SQLite's Null arrives as
// an invalid QVariant). nullptr for a column that is no register amount.
[[nodiscard]] const RegisterAmountKind* FindRegisterAmountKind(const QString& table, const QString& column, const QVariant& rowValue = {});
// The column's entries without a row: its first, for what they all share (the tables, the column and
// rowColumn, the field to read for a row's kind). nullptr for a column that is no register amount.
[[nodiscard]] const RegisterAmountKind* FindRegisterAmountColumn(const QString& table, const QString& column);
// A register column and its stored text as an error names them: TMP_F0731DETRTA.mto_retenido = "-5.00".
[[nodiscard]] QString RegisterAmountPlace(const QString& table, const QString& column, const QVariant& stored);

// The one rule of a stored register amount: read as ReadAmount reads it (none for Null or blanks),
// then held to the kind of its column and row (`rowValue`: the row's value of the kind's rowColumn, as
// FindRegisterAmountKind takes it: Null, blank or not given is the kind for every other row).
// A text that is no number is 3421; a negative where the kind has none, a wider amount or one beyond
// the range is 3349; each names the table, the column and the stored text (RegisterAmountPlace). A
// column of no kind is read as ReadAmount reads it.
[[nodiscard]] Result<std::optional<rt::Decimal>> ReadRegisterAmount(const QString& table, const QString& column,
                                                                    const QVariant& stored, const QVariant& rowValue = {});

class Statement;

// The rule of one register amount column, looked up once: what ReadRegisterAmount does for a row, without
// finding the column's kinds again nor building the error's text before a refusal. A reader made for a
// column of no kind reads as ReadAmount reads, its errors naming the column as ReadRegisterAmount names it.
class RegisterAmountReader {
public:
    RegisterAmountReader(const QString& table, const QString& column);
    // A reader of the kind given, for amounts held to a register amount rule that no register column stores
    // (an amount of the personalised file bound for a box): its errors name the text alone, as ReadAmount's
    // do. `kind` outlives the reader; its rowColumn and rowValues are not used.
    explicit RegisterAmountReader(const RegisterAmountKind& kind);

    // The field of the row that tells the column's kinds apart (nullptr for a column of one kind, or of none).
    [[nodiscard]] const char* rowColumn() const { return rowColumn_; }

    // As ReadRegisterAmount(table, column, stored, rowValue).
    [[nodiscard]] Result<std::optional<rt::Decimal>> read(const QVariant& stored, const QVariant& rowValue = {}) const;
    // The current row of `st`: the amount of its column `column`, the row's kind from its column
    // `rowValueColumn` (-1: none given, as a Null one). The stored text is read once, as it is, with no value
    // made of it unless the read is refused.
    [[nodiscard]] Result<std::optional<rt::Decimal>> read(const Statement& st, int column, int rowValueColumn = -1) const;

    // An amount given to be stored in the column (a field of a file): read as read() reads a text, and
    // refused as well, 3349, when it has more decimals than its kind keeps ("1.005" in a column of cents,
    // however far the decimals go), which storing it would round: what is stored is the amount given, never
    // another, so that a total summed from the amounts given is the total of the amounts stored.
    [[nodiscard]] Result<std::optional<rt::Decimal>> readGiven(const QString& given, const QVariant& rowValue = {}) const;
    // A value worked out to be stored in the column (a sum of amounts given, a base from a tax): 0 when the
    // kind holds it as it is, else the error an amount given of that value has (3349).
    [[nodiscard]] int refusalGiven(const rt::Decimal& value, const QVariant& rowValue = {}) const;

private:
    struct Rule {
        const RegisterAmountKind* kind = nullptr;
        __int128 limit = 0;         // the first raw magnitude refused (10^whole units)
        __int128 limitNegative = 0; // the same for a negative amount, whose sign takes one digit
        __int128 unit = 0;          // the raw size of the kind's last decimal
    };
    static constexpr int kMaxRules = 4; // the most kinds one column has

    [[nodiscard]] const Rule* ruleFor(const QVariant& rowValue) const;
    [[nodiscard]] const Rule* ruleFor(const Statement& st, int rowValueColumn) const;
    // The first rule whose rows include the row value `row` (UTF-8, trimmed; empty for a Null or blank one,
    // which only the rule for every other row takes).
    [[nodiscard]] const Rule* ruleForRow(const char* row, qsizetype bytes) const;
    // The error number of a value the rule refuses (0 when it holds it).
    [[nodiscard]] static int refusal(const rt::Decimal& value, const Rule* rule);
    void addRule(const RegisterAmountKind& kind);
    [[nodiscard]] DbError refused(int number, const QVariant& stored) const;

    QString table_;
    QString column_;                   // as the caller names it
    const char* kindColumn_ = nullptr; // as the kinds name it, which an error uses
    const char* rowColumn_ = nullptr;
    Rule rules_[kMaxRules];
    int ruleCount_ = 0; // in the order of the kinds; none for a column of no kind
};

// The exact sum of a register amount column over the rows of `fromWhere` (" FROM t WHERE ..." with
// bound `values`), each row read by ReadRegisterAmount: the first amount the rule refuses, a sum beyond
// the range or the statement's failure ends the read with its error.
[[nodiscard]] Result<AmountTotal> SumRegisterAmounts(Database& base, const QString& table, const QString& column,
                                                     const QString& fromWhere, const QVariantList& values);
// Every stored amount of a register amount column, over the rows of `fromWhere`, that the rule refuses (each
// row read as SumRegisterAmounts reads it), in the order of the rows: the refusals as the rule names them, or
// the statement's failure.
[[nodiscard]] Result<QList<DbError>> RefusedRegisterAmounts(Database& base, const QString& table, const QString& column,
                                                            const QString& fromWhere, const QVariantList& values);

} // namespace db
