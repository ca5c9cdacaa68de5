// Amounts read and summed one way, and the parameter table read one way.
#include "TestSupport.h"

#include "platform/db/Amounts.h"
#include "platform/db/FailureHook.h"
#include "platform/db/Params.h"
#include "support/CasosMontos.h"
#include "support/Decimales.h"

namespace {

using kvtest::Dec;

// One stored value and what ReadAmount must make of it. When error is 0, present tells an amount
// from a column without one, and value is compared when present is true. When error is set, the
// test checks the number and the description and leaves present and value alone, so they are
// filler in those rows.
struct AmountCase {
    const char* label;
    QVariant stored;
    int error; // 0: read
    bool present;
    const char* value;
};

TEST(ReadAmount, EveryFormAColumnCanHold)
{
    // The ceiling differs by storage type. The text 1 followed by 32 zeros has 33 digits and is
    // read, while the real 1e32, the same quantity, is an overflow. A text of 33 nines has the
    // same length as the accepted one and is still refused, so counting digits alone does not
    // settle the range.
    const AmountCase cases[] = {
        {"null", QVariant(), 0, false, "0"},
        {"empty", QStringLiteral(""), 0, false, "0"},
        {"blanks", QStringLiteral("  \t "), 0, false, "0"},
        {"plain", QStringLiteral("1234.50"), 0, true, "1234.5"},
        {"blanks around", QStringLiteral(" 12 "), 0, true, "12"},
        {"grouping commas", QStringLiteral("1,234.50"), 0, true, "1234.5"},
        {"negative", QStringLiteral("-5"), 0, true, "-5"},
        {"parentheses", QStringLiteral("(5)"), 0, true, "-5"},
        {"whole number", QVariant(qlonglong(7)), 0, true, "7"},
        {"real number", QVariant(0.1), 0, true, "0.1"},
        {"33 integer digits within the range", QStringLiteral("100000000000000000000000000000000"), 0, true,
         "100000000000000000000000000000000"},
        {"word", QStringLiteral("abc"), db::jet::TypeConversion, false, "0"},
        {"number then letters", QStringLiteral("5x"), db::jet::TypeConversion, false, "0"},
        {"two points", QStringLiteral("1.2.3"), db::jet::TypeConversion, false, "0"},
        {"a real at the ceiling", QVariant(1e32), db::jet::NumericOverflow, false, "0"},
        {"a negative real beyond it", QVariant(-3e35), db::jet::NumericOverflow, false, "0"},
        {"33 nines", QString(33, u'9'), db::jet::NumericOverflow, false, "0"},
        {"40 digits in parentheses", QStringLiteral("(") + QString(40, u'4') + QStringLiteral(")"), db::jet::NumericOverflow, false, "0"},
    };
    for (const AmountCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Two layers with three outcomes: a failed Result is a value the rule refuses, an empty
        // optional is a column without an amount (null, empty or blanks), and a filled optional is
        // the amount. A blank column is therefore neither an error nor a zero.
        const db::Result<std::optional<rt::Decimal>> amount = db::ReadAmount(c.stored);
        // An ASSERT, because the lines below open either the error or the value and need the
        // Result to be in the expected state.
        ASSERT_EQ(amount.ok(), c.error == 0);
        if (!amount.ok()) {
            EXPECT_EQ(amount.error().number, c.error);
            // The stored value has to be quoted in the message. For the reals this means the text
            // QVariant::toString gives for them.
            EXPECT_TRUE(amount.error().description.contains(c.stored.toString()));
            continue;
        }
        EXPECT_EQ(amount->has_value(), c.present);
        if (c.present) {
            // The first star opens the Result, the second the optional. The comparison is between
            // decimals, so the stored "1,234.50" matches "1234.5".
            EXPECT_EQ(**amount, Dec(c.value));
        }
    }
}

// Table M holds the amounts. Column k exists so that a test can sum or list part of the rows with
// a WHERE clause.
class SumRegisterAmountsTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        // monto is TEXT so that words, blanks, grouping commas and NULL can be stored just as a
        // test writes them.
        exec(QStringLiteral("CREATE TABLE M (k INTEGER, monto TEXT)"));
    }
    // The where text is glued directly after " FROM M", so it must begin with a blank. The error
    // is overwritten on each call, which lets a test reuse one variable without clearing it.
    db::AmountTotal sum(db::DbError* error, const QString& where = {}, const QVariantList& values = {})
    {
        // The table and column names are passed apart from the FROM text; a refused amount is
        // reported under them, as in (M.monto = "diez").
        const db::Result<db::AmountTotal> total = db::SumRegisterAmounts(*db, QStringLiteral("M"), QStringLiteral("monto"), QStringLiteral(" FROM M") + where, values);
        *error = total.ok() ? db::DbError() : total.error();
        // A failed sum comes back as a default AmountTotal, so a test has to look at the error to
        // tell a failure from a table without amounts.
        return total.valueOr({});
    }
};

TEST_F(SumRegisterAmountsTest, ExactTotalOfTheAmountsAndWhetherThereWasOne)
{
    db::DbError error;
    db::AmountTotal t = sum(&error);
    EXPECT_TRUE(error.ok());
    EXPECT_FALSE(t.anyAmount);
    exec(QStringLiteral("INSERT INTO M VALUES (1, NULL), (1, '  ')"));
    t = sum(&error);
    EXPECT_FALSE(t.anyAmount); // rows, but no amount
    exec(QStringLiteral("INSERT INTO M VALUES (1, '0.10'), (1, '0.20'), (2, '1,000'), (2, ' -3 ')"));
    t = sum(&error);
    EXPECT_TRUE(error.ok());
    EXPECT_TRUE(t.anyAmount);
    // 0.10 + 0.20 + 1000 - 3 = 997.3: the comma in '1,000' groups digits, the blanks around -3 are
    // dropped, and the two rows without an amount add nothing.
    EXPECT_EQ(t.sum, Dec("997.3"));
    t = sum(&error, QStringLiteral(" WHERE k = ?"), {1});
    // The filter keeps the rows with k = 1. The total must be exactly 0.3, which adding 0.1 and
    // 0.2 as binary doubles would not give.
    EXPECT_EQ(t.sum, Dec("0.3"));
}

TEST_F(SumRegisterAmountsTest, ATextThatIsNoAmountOrAFailedReadIsAnErrorNeverATotal)
{
    // The bad text stands between two good amounts, so neither the 10 before it nor the 5 after it
    // may surface as a partial total.
    exec(QStringLiteral("INSERT INTO M VALUES (1, '10'), (1, 'diez'), (1, '5')"));
    db::DbError error;
    db::AmountTotal t = sum(&error);
    EXPECT_EQ(error.number, db::jet::TypeConversion);
    EXPECT_FALSE(t.anyAmount);
    EXPECT_TRUE(t.sum.isZero());

    // The bad row goes first; otherwise a TypeConversion could be mistaken for the failure planted
    // next.
    exec(QStringLiteral("DELETE FROM M WHERE monto = 'diez'"));
    // Arms the failure hook so that the read inside the next sum fails. The reset must follow
    // before the next query, whose error has to come from the query itself.
    db::failure::failAt(1);
    t = sum(&error);
    db::failure::reset();
    EXPECT_EQ(error.number, db::jet::DiskError);
    EXPECT_FALSE(t.anyAmount);
    // No column is called nada, so the statement cannot run. The test asks for an error without
    // fixing its number.
    t = sum(&error, QStringLiteral(" WHERE nada = 1"));
    EXPECT_FALSE(error.ok());
}

// Every stored amount the rule refuses is named, in the order of its rows, each as the sum names the first;
// the rows it takes and those without an amount are passed over, and a failed read is an error, never a
// list of none.
TEST_F(SumRegisterAmountsTest, EveryRefusedAmountIsNamedInTheOrderOfItsRows)
{
    // 1 followed by 33 zeros: 34 digits, one more than the longest text the rule accepts.
    const QString digits34 = QStringLiteral("1") + QString(33, u'0');
    // The refused amounts are in the first, third and fifth rows. The 5 and the NULL between them
    // must leave no gap or entry in the list.
    exec(QStringLiteral("INSERT INTO M VALUES (1, 'diez'), (1, '5'), (2, ?), (1, NULL), (1, 'once')"), {digits34});
    // Turns each refusal into one text, number then description, so that whole lists can be
    // compared with ==. A failed read also yields an empty list, so the caller must check error as
    // well.
    auto refused = [this](const QString& where, const QVariantList& values, db::DbError* error) {
        const db::Result<QList<db::DbError>> r = db::RefusedRegisterAmounts(*db, QStringLiteral("M"), QStringLiteral("monto"),
                                                                            QStringLiteral(" FROM M") + where, values);
        *error = r.ok() ? db::DbError() : r.error();
        QStringList named;
        for (const db::DbError& e : r.valueOr({}))
            named << QString::number(e.number) + QLatin1Char(' ') + e.description;
        return named;
    };
    db::DbError error;
    const QStringList all = refused({}, {}, &error);
    EXPECT_TRUE(error.ok());
    // An ASSERT, since the lines below index positions 0 to 2. On a mismatch the list itself is
    // printed.
    ASSERT_EQ(all.size(), 3) << all.join(QLatin1Char('\n')).toStdString();
    // The numbers are spelled out here: 3421 for a word, 3349 for too many digits. The wording
    // between the number and the final parenthesis is left open.
    EXPECT_TRUE(all.at(0).startsWith(QStringLiteral("3421 ")) && all.at(0).endsWith(QStringLiteral("(M.monto = \"diez\")"))) << all.at(0).toStdString();
    EXPECT_TRUE(all.at(1).startsWith(QStringLiteral("3349 ")) && all.at(1).endsWith(QStringLiteral("(M.monto = \"") + digits34 + QStringLiteral("\")")))
        << all.at(1).toStdString();
    EXPECT_TRUE(all.at(2).startsWith(QStringLiteral("3421 ")) && all.at(2).endsWith(QStringLiteral("(M.monto = \"once\")"))) << all.at(2).toStdString();
    // The sum stops at the first of them, named the same way.
    const db::Result<db::AmountTotal> total = db::SumRegisterAmounts(*db, QStringLiteral("M"), QStringLiteral("monto"), QStringLiteral(" FROM M"), {});
    ASSERT_FALSE(total.ok());
    EXPECT_EQ(QString::number(total.error().number) + QLatin1Char(' ') + total.error().description, all.at(0));
    // The rows given only.
    EXPECT_EQ(refused(QStringLiteral(" WHERE k = ?"), {2}, &error), all.mid(1, 1));
    // Leaves the 5 and the NULL, neither of which is refused, so the list is empty and there is no
    // error.
    exec(QStringLiteral("DELETE FROM M WHERE k = 2 OR monto IN ('diez', 'once')"));
    EXPECT_EQ(refused({}, {}, &error), QStringList());
    EXPECT_TRUE(error.ok());
    db::failure::failAt(1);
    (void)refused({}, {}, &error);
    db::failure::reset();
    EXPECT_EQ(error.number, db::jet::DiskError);
}

TEST_F(SumRegisterAmountsTest, ASumBeyondTheRangeIsAnOverflowNeverANumber)
{
    // Two amounts at the ceiling, as a database written by another program may hold them: texts
    // of 33 integer digits, reals just under 1e32; each alone is within the range.
    exec(QStringLiteral("CREATE TABLE R (k INTEGER, monto DOUBLE)"));
    // 1 followed by 32 zeros, the 33-digit text that ReadAmount accepts. Two of them add up to
    // 2e32, which is out of range.
    const QString digits33 = QStringLiteral("1") + QString(32, u'0');
    // Both signs and both storage types are tried, and the second negative text uses parentheses,
    // so the range check has to work on the size of the total whatever the notation.
    const struct {
        const char* label;
        const char* table;
        QVariantList stored;
    } cases[] = {
        {"two texts of 33 digits", "M", {digits33, digits33}},
        {"two negative texts", "M", {QStringLiteral("-") + digits33, QStringLiteral("(") + digits33 + QStringLiteral(")")}},
        {"two reals under 1e32", "R", {9.9e31, 9.9e31}},
        {"two negative reals", "R", {-9.9e31, -9.9e31}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString table = QString::fromLatin1(c.table);
        // Two cases share each table, so the rows of the previous case must go first.
        exec(QStringLiteral("DELETE FROM ") + table);
        for (const QVariant& v : c.stored)
            exec(QStringLiteral("INSERT INTO %1 VALUES (1, ?)").arg(table), {v});
        const QString from = QStringLiteral(" FROM ") + table;
        const QString monto = QStringLiteral("monto");
        // LIMIT 1 sums a single row. It proves that one amount is accepted by itself, so the
        // failure below can come only from adding the second.
        const db::Result<db::AmountTotal> alone = db::SumRegisterAmounts(*db, table, monto, from + QStringLiteral(" LIMIT 1"), {});
        ASSERT_TRUE(alone.ok()) << qPrintable(alone.error().description);
        // 9.9e31 is the smallest size planted, so one floor serves the texts and the reals; abs()
        // covers the negative cases.
        EXPECT_GE(alone->sum.abs(), Dec("99000000000000000000000000000000"));
        const db::Result<db::AmountTotal> both = db::SumRegisterAmounts(*db, table, monto, from, {});
        ASSERT_FALSE(both.ok());
        EXPECT_EQ(both.error().number, db::jet::NumericOverflow);
    }
    // Back inside the range, the sum is exact again.
    exec(QStringLiteral("DELETE FROM M"));
    // The two amounts cancel out. The zero is a real total here, which anyAmount tells apart from
    // a table without amounts.
    exec(QStringLiteral("INSERT INTO M VALUES (1, ?), (1, ?)"), {digits33, QStringLiteral("-") + digits33});
    db::DbError error;
    const db::AmountTotal t = sum(&error);
    EXPECT_TRUE(error.ok());
    EXPECT_TRUE(t.anyAmount);
    EXPECT_TRUE(t.sum.isZero());
}

// Parameter rows with awkward codes: one with trailing blanks, one with leading blanks, one in
// lower case with a NULL Funcion, and one under another Numero that must stay out of the list for
// '004'.
class ParamsTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        exec(QStringLiteral("CREATE TABLE PARAM (Numero TEXT COLLATE NOCASE, Argumento TEXT COLLATE NOCASE, Funcion TEXT)"));
        exec(QStringLiteral("INSERT INTO PARAM VALUES ('004', '01  ', 'BANCO UNO'), ('004', '  02', 'BANCO DOS'), "
                            "('004', 'ab', NULL), ('856', '0744', '1.0 07/01/2013')"));
    }
};

TEST_F(ParamsTest, CodesComparedAndGivenWithoutTheirTrailingBlanks)
{
    const db::Result<QList<db::ParamRow>> leidas = db::ReadParamList(*db, QStringLiteral("004"));
    ASSERT_TRUE(leidas.ok());
    const QList<db::ParamRow>& rows = *leidas;
    ASSERT_EQ(rows.size(), 3);
    QStringList codes;
    for (const db::ParamRow& r : rows)
        codes << r.code;
    // Sorted because the test does not fix the order of the rows. A blank sorts before a digit, so
    // the code that keeps its leading blanks comes first.
    codes.sort();
    EXPECT_EQ(codes, QStringList({QStringLiteral("  02"), QStringLiteral("01"), QStringLiteral("ab")}));

    // Trailing blanks are ignored on both sides: "01" and "01   " both find the stored '01  '.
    // Leading blanks count, so " 01" and "02" find nothing. "AB" finds 'ab' because case is
    // ignored, and its NULL Funcion reads as an empty text, which is different from no row.
    const struct {
        const char* code;
        const char* text; // nullptr: no row
    } cases[] = {{"01", "BANCO UNO"}, {"01   ", "BANCO UNO"}, {" 01", nullptr}, {"  02", "BANCO DOS"}, {"02", nullptr}, {"AB", ""}, {"03", nullptr}, {"", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const db::Result<std::optional<QString>> leida = db::ReadParam(*db, QStringLiteral("004"), QString::fromLatin1(c.code));
        ASSERT_TRUE(leida.ok());
        const std::optional<QString>& f = *leida;
        ASSERT_EQ(f.has_value(), c.text != nullptr);
        if (f) {
            EXPECT_EQ(*f, QString::fromLatin1(c.text));
        }
    }
}

TEST_F(ParamsTest, AFailedReadIsAnErrorNotAMissingRow)
{
    db::failure::failAt(1);
    const db::Result<std::optional<QString>> f = db::ReadParam(*db, QStringLiteral("856"), QStringLiteral("0744"));
    db::failure::reset();
    ASSERT_FALSE(f.ok());
    EXPECT_EQ(f.error().number, db::jet::DiskError);
    // The same connection reads normally after the reset, so the planted failure leaves nothing
    // behind.
    const db::Result<QList<db::ParamRow>> rows = db::ReadParamList(*db, QStringLiteral("856"));
    EXPECT_TRUE(rows.ok() && rows->size() == 1);
}

// Every register amount column, each case planted as the work table, the saved table and its history
// twin hold it: the one rule reads the value, or refuses it naming the table, the column and the
// stored text; and a sum over the column stops at the first amount the rule refuses.
class RegisterAmountRule : public DbFixture, public ::testing::WithParamInterface<CasoMonto> {};

TEST_P(RegisterAmountRule, EachColumnReadsOrNamesItsStoredAmountWhateverCopyHoldsIt)
{
    const CasoMonto& c = GetParam();
    // The kind depends on signo as well as on the table and column. The pointer is used throughout
    // the test, hence the ASSERT.
    const db::RegisterAmountKind* kind = db::FindRegisterAmountKind(c.tabla, c.columna, c.signo);
    ASSERT_NE(kind, nullptr);
    const QString saved = QString::fromLatin1(kind->table);
    for (const QString& table : {c.tabla, saved, QStringLiteral("h") + saved}) {
        SCOPED_TRACE(table.toStdString());
        // This reads a value handed to it, not a row: the test has created no table yet. The table
        // name serves to name the amount, so the three names must give the same result and differ
        // only in the error text.
        const db::Result<std::optional<rt::Decimal>> read = db::ReadRegisterAmount(table, c.columna, c.guardado, c.signo);
        if (c.error != 0) {
            ASSERT_FALSE(read.ok());
            EXPECT_EQ(read.error().number, c.error);
            // The three-argument arg() fills the places in one pass, so a stored text that
            // contains a percent sign and a digit is not itself substituted.
            EXPECT_TRUE(read.error().description.endsWith(QStringLiteral("(%1.%2 = \"%3\")").arg(table, c.columna, c.guardado)))
                << read.error().description.toStdString();
            continue;
        }
        ASSERT_TRUE(read.ok()) << read.error().description.toStdString();
        // An empty leido stands for no amount. The comparison is on text, so the form of the
        // number counts as well as its value.
        EXPECT_EQ(read->has_value() ? (**read).toString() : QString(), QString::fromLatin1(c.leido));
    }
    // Summed with a row of one unit beside it, in a table laid out as the register's.
    QString create = QStringLiteral("CREATE TABLE %1 (%2 TEXT").arg(c.tabla, c.columna);
    // Some kinds have a rowColumn, which holds signo in each row. SumRegisterAmounts is not handed
    // signo the way ReadRegisterAmount is, so the table must carry it.
    if (kind->rowColumn)
        create += QStringLiteral(", %1 TEXT").arg(QString::fromLatin1(kind->rowColumn));
    exec(create + QLatin1Char(')'));
    const QString insert = kind->rowColumn ? QStringLiteral("INSERT INTO %1 VALUES (?, ?)").arg(c.tabla)
                                           : QStringLiteral("INSERT INTO %1 VALUES (?)").arg(c.tabla);
    // The good row goes in first, so a refused amount has to fail the sum even though 1.00 was
    // there to be added.
    exec(insert, kind->rowColumn ? QVariantList{QStringLiteral("1.00"), c.signo} : QVariantList{QStringLiteral("1.00")});
    exec(insert, kind->rowColumn ? QVariantList{c.guardado, c.signo} : QVariantList{c.guardado});
    const db::Result<db::AmountTotal> total = db::SumRegisterAmounts(*db, c.tabla, c.columna, QStringLiteral(" FROM ") + c.tabla, {});
    if (c.error != 0) {
        ASSERT_FALSE(total.ok());
        EXPECT_EQ(total.error().number, c.error);
        EXPECT_TRUE(total.error().description.contains(c.guardado));
        return;
    }
    ASSERT_TRUE(total.ok()) << total.error().description.toStdString();
    // A row without an amount adds nothing and leaves the total at 1; a leido of 2.50 would make
    // it 3.5.
    EXPECT_EQ(total->sum, Dec("1") + (QString::fromLatin1(c.leido).isEmpty() ? rt::Decimal() : Dec(c.leido)));
}

// One test for each case that CasosMontos gives for ClaseMonto::Columna. GoogleTest needs the
// names from NombreCasoMonto to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Columns, RegisterAmountRule, ::testing::ValuesIn(CasosMontos({ClaseMonto::Columna})), NombreCasoMonto());

} // namespace
