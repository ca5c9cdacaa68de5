// Binding and reading every value kind, the same through execute, scalar, recordsets and prepared statements.
#include "TestSupport.h"

#include "platform/db/Identifier.h"
#include "platform/db/Statement.h"
#include "platform/runtime/Decimal.h"
#include "support/Decimales.h"

#include <QDate>
#include <QDateTime>

#include <limits>

using db::DbError;
using db::ValueKind;
namespace jet = db::jet;

namespace {

using kvtest::Dec;

// A case holds two expected results because stored() and value() may differ: a bound QDate of
// 2012-12-31 is kept as the text "2012-12-31" and shown as a QDate again. The label goes into the
// failure messages.
struct ValueCase {
    const char* label;
    QVariant bound;
    const char* column; // column of table V that keeps the value as bound
    QVariant stored;    // as the layer stores it
    QVariant shown;     // as Fields/scalar/value give it back
};

QList<ValueCase> Cases()
{
    // The two ends of the signed 64-bit range. They are shown as qlonglong because they do not fit
    // an int, while a small number such as 7 is stored as qlonglong and shown as int.
    const qlonglong big = std::numeric_limits<qlonglong>::max();
    const qlonglong small = std::numeric_limits<qlonglong>::min();
    // The length 8 has to be given: the array holds zero bytes, and a constructor that looks for
    // the terminator would stop at the first one. The literal is split because "\xfeabc" would
    // read a, b and c as further hex digits of the escape.
    const QByteArray bytes("\x00\x01\xff\xfe"
                           "abc\x00",
                           8);
    // Some kinds do not come back as the type that was bound. A bool returns as the int 1, an
    // unsigned number as a signed one, and a Decimal as its text, which keeps all six decimal
    // places.
    return {
        {"null", QVariant(), "t", QVariant(), QVariant()},
        {"int", QVariant(7), "i", QVariant(qlonglong(7)), QVariant(7)},
        {"int64 max", QVariant(big), "i", QVariant(big), QVariant(big)},
        {"int64 min", QVariant(small), "i", QVariant(small), QVariant(small)},
        {"unsigned in range", QVariant(qulonglong(big)), "i", QVariant(big), QVariant(big)},
        {"bool", QVariant(true), "i", QVariant(qlonglong(1)), QVariant(1)},
        {"double", QVariant(-0.1), "r", QVariant(-0.1), QVariant(-0.1)},
        {"double large", QVariant(1.5e300), "r", QVariant(1.5e300), QVariant(1.5e300)},
        {"decimal six places", QVariant::fromValue(Dec("-123456789.123456")), "t",
         QVariant(QStringLiteral("-123456789.123456")), QVariant(QStringLiteral("-123456789.123456"))},
        {"decimal tiny negative", QVariant::fromValue(Dec("-0.000001")), "t", QVariant(QStringLiteral("-0.000001")),
         QVariant(QStringLiteral("-0.000001"))},
        {"text", QVariant(QStringLiteral("Peña ñandú € 'x' \"y\"")), "t",
         QVariant(QStringLiteral("Peña ñandú € 'x' \"y\"")), QVariant(QStringLiteral("Peña ñandú € 'x' \"y\""))},
        {"empty text", QVariant(QStringLiteral("")), "t", QVariant(QStringLiteral("")), QVariant(QStringLiteral(""))},
        {"bytes", QVariant(bytes), "b", QVariant(bytes), QVariant(bytes)},
        {"date", QVariant(QDate(2012, 12, 31)), "d", QVariant(QStringLiteral("2012-12-31")), QVariant(QDate(2012, 12, 31))},
        {"date and time", QVariant(QDateTime(QDate(2012, 3, 4), QTime(5, 6, 7))), "d",
         QVariant(QStringLiteral("2012-03-04 05:06:07")), QVariant(QDateTime(QDate(2012, 3, 4), QTime(5, 6, 7)))},
    };
}

// Same value and same type.
void ExpectSame(const QVariant& got, const QVariant& want, const std::string& where)
{
    // A null has no value or type worth comparing, so the check ends here when one is expected.
    EXPECT_EQ(got.isNull(), want.isNull()) << where;
    if (want.isNull())
        return;
    // QVariant's == converts between number types, so an int 7 equals a qlonglong 7. The type ids
    // are compared first to tell the two apart.
    EXPECT_EQ(got.metaType().id(), want.metaType().id()) << where << " type " << got.typeName();
    EXPECT_EQ(got, want) << where << " " << got.toString().toStdString();
}

class StatementTest : public DbFixture {
protected:
    void SetUp() override
    {
        // The base fixture's SetUp does not run by itself once overridden, and the tests rely on
        // its db and dbPath.
        DbFixture::SetUp();
        // A table of another client: plain SQLite types, no field rules.
        RawConnection raw(dbPath);
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without V.
        ASSERT_EQ(raw.exec("CREATE TABLE V (k INTEGER PRIMARY KEY, i INTEGER, r REAL, t TEXT, b BLOB, d DATE)"),
                  SQLITE_OK);
    }
};

} // namespace

// Writes each case twice, once through execute and once through a prepared statement, and reads it
// back by the different paths. ExpectSame holds them all to the same type and value.
TEST_F(StatementTest, EveryValueKindRoundTripsThroughEveryPath)
{
    // Raised before each insert, so the first case uses keys 1 and 2, the second 3 and 4, and no
    // two rows of V collide.
    int key = 0;
    for (const ValueCase& c : Cases()) {
        const std::string label = c.label;
        const QString col = QString::fromLatin1(c.column);

        // Bound and read back without a column in between (no DATE column: dates stay ISO text).
        const bool isDate = c.bound.metaType().id() == QMetaType::QDate || c.bound.metaType().id() == QMetaType::QDateTime;
        ExpectSame(db->scalar(QStringLiteral("SELECT ?"), {c.bound}).value(), isDate ? c.stored : c.shown, label + " scalar");

        // execute -> scalar, recordset and statement.
        const int k1 = ++key;
        // The column name is put into the text because an SQL parameter can stand for a value but
        // not for a name.
        exec(QStringLiteral("INSERT INTO V (k, %1) VALUES (?, ?)").arg(col), {k1, c.bound});
        ExpectSame(db->scalar(QStringLiteral("SELECT %1 FROM V WHERE k = ?").arg(col), {k1}).value(), c.shown, label + " execute/scalar");
        auto rs = db->openRecordset(QStringLiteral("SELECT %1 FROM V WHERE k = ?").arg(col), {k1}).take();
        ASSERT_TRUE(rs) << label;
        ExpectSame(rs->Fields(0), c.shown, label + " execute/recordset");
        db::Statement read(*db, QStringLiteral("SELECT %1 FROM V WHERE k = ?").arg(col));
        ASSERT_TRUE(read.bind({k1}).ok()) << label;
        ASSERT_TRUE(read.next()) << label;
        // Both calls read the same current row: stored() gives the form kept in the table, value()
        // the converted one.
        ExpectSame(read.stored(0), c.stored, label + " statement stored");
        ExpectSame(read.value(0), c.shown, label + " statement value");

        // A prepared statement writes it.
        const int k2 = ++key;
        // The insert runs while rs and read are still open on the first row, so unfinished reads
        // must not block a write on their own connection.
        db::Statement ins(*db, QStringLiteral("INSERT INTO V (k, %1) VALUES (?, ?)").arg(col));
        int changes = 0;
        ASSERT_TRUE(ins.run({k2, c.bound}, &changes).ok()) << label;
        EXPECT_EQ(changes, 1);
        ExpectSame(db->scalar(QStringLiteral("SELECT %1 FROM V WHERE k = ?").arg(col), {k2}).value(), c.shown, label + " statement/scalar");

        // Decimals come back exact.
        if (c.bound.metaType() == QMetaType::fromType<rt::Decimal>()) {
            // read still stands on its row, since nothing has stepped or bound it since. A text
            // that fails to parse gives a default Decimal to compare instead of an empty optional
            // being read.
            EXPECT_EQ(rt::Decimal::parse(read.stored(0).toString()).value_or(rt::Decimal()), c.bound.value<rt::Decimal>()) << label;
        }
    }
}

TEST_F(StatementTest, KindsAndRawAccessOfTheCurrentRow)
{
    exec(QStringLiteral("INSERT INTO V (k, i, r, t, b) VALUES (1, ?, ?, ?, ?)"),
         {qlonglong(-5), 2.5, QStringLiteral("é"), QByteArray("\x01\x02", 2)});
    db::Statement st = db->prepare(QStringLiteral("SELECT k, i, r, t, b, d FROM V"));
    ASSERT_TRUE(st.ok());
    ASSERT_TRUE(st.next());
    // Columns count from 0, so k is 0, i is 1 and d is 5. The insert left d out, which is why its
    // kind is Null.
    EXPECT_EQ(st.columnCount(), 6);
    EXPECT_EQ(st.columnName(3), QStringLiteral("t"));
    EXPECT_EQ(st.kind(1), ValueKind::Integer);
    EXPECT_EQ(st.kind(2), ValueKind::Real);
    EXPECT_EQ(st.kind(3), ValueKind::Text);
    EXPECT_EQ(st.kind(4), ValueKind::Blob);
    EXPECT_EQ(st.kind(5), ValueKind::Null);
    EXPECT_EQ(st.integer(1), -5);
    EXPECT_EQ(st.real(2), 2.5);
    // The length is in bytes, not characters: "é" is one character but two bytes in UTF-8, so n
    // becomes 2.
    int n = 0;
    const char* p = st.textUtf8(3, &n);
    EXPECT_EQ(QByteArray(p, n), QByteArray("\xc3\xa9"));
    // next() returns false both at the end of the rows and on failure. error() tells them apart
    // and stays ok at a normal end.
    EXPECT_FALSE(st.next());
    EXPECT_TRUE(st.error().ok());
}

TEST_F(StatementTest, BindingErrorsAreNumbered)
{
    db::Statement st(*db, QStringLiteral("SELECT ?"));
    // The largest unsigned value, 18446744073709551615, is above the signed limit
    // 9223372036854775807 and is refused rather than wrapped to a negative number.
    EXPECT_EQ(st.bind({QVariant(std::numeric_limits<qulonglong>::max())}).number, jet::NumericOverflow);
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO V (i) VALUES (?)"), {QVariant(std::numeric_limits<qulonglong>::max())})
                  .number,
              jet::NumericOverflow);
    // Two values for one placeholder give this number too, although here there are too many.
    EXPECT_EQ(st.bind({1, 2}).number, jet::TooFewParameters);
    // An unknown column is reported as a missing parameter, as Jet does with a name it cannot
    // resolve.
    EXPECT_EQ(db::Statement(*db, QStringLiteral("SELECT nope FROM V")).error().number, jet::TooFewParameters);
    // A text must hold exactly one statement: a second one after the semicolon is a syntax error,
    // and so is a blank text.
    EXPECT_EQ(db::Statement(*db, QStringLiteral("SELECT 1; SELECT 2")).error().number, jet::SyntaxError);
    EXPECT_EQ(db::Statement(*db, QStringLiteral("  ")).error().number, jet::SyntaxError);
    EXPECT_FALSE(db::Statement(*db, QStringLiteral("SELECT 1; SELECT 2")).ok());
}

TEST_F(StatementTest, ReusedByTextAndRunManyTimes)
{
    const QString ins = QStringLiteral("INSERT INTO V (k, t) VALUES (?, ?)");
    {
        db::Statement st(*db, ins);
        for (int k = 1; k <= 100; ++k)
            ASSERT_TRUE(st.run({k, QString::number(k)}).ok());
        // A failing run leaves the statement usable.
        EXPECT_EQ(st.run({1, QStringLiteral("dup")}).number, jet::DuplicateKey);
        EXPECT_TRUE(st.run({101, QStringLiteral("101")}).ok());
    }
    {
        // The same text again, and a second one with it while the first is in use.
        db::Statement a(*db, ins);
        db::Statement b(*db, ins);
        EXPECT_TRUE(a.run({200, QStringLiteral("a")}).ok());
        EXPECT_TRUE(b.run({201, QStringLiteral("b")}).ok());
    }
    // 100 rows from the loop, then 101, 200 and 201 make 103. The refused duplicate adds none.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM V")).value().toInt(), 103);

    // Rows copied from one statement into another, column by column.
    exec(QStringLiteral("CREATE TABLE W (k INTEGER, t TEXT)"));
    db::Statement from(*db, QStringLiteral("SELECT k, t FROM V WHERE k <= 3 ORDER BY k"));
    db::Statement to(*db, QStringLiteral("INSERT INTO W (k, t) VALUES (?, ?)"));
    ASSERT_TRUE(from.bind({}).ok());
    while (from.next()) {
        // Parameters count from 1 and source columns from 0: column 0 of from fills the first
        // placeholder, column 1 the second.
        ASSERT_TRUE(to.bindColumn(1, from, 0).ok());
        int n = 0;
        const char* p = from.textUtf8(1, &n);
        ASSERT_TRUE(to.bindText(2, p, n).ok());
        // Runs with the values bound just above and leaves the statement ready for the next row's
        // binds.
        ASSERT_TRUE(to.runBound().ok());
    }
    // The loop also stops on a failed step, so reaching its end does not prove that all the rows
    // were read.
    EXPECT_TRUE(from.error().ok());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(k || ':' || t) FROM W")).value().toString(),
              QStringLiteral("1:1,2:2,3:3"));

    // A query read halfway and run again starts from its first row.
    db::Statement q(*db, QStringLiteral("SELECT k FROM V ORDER BY k"));
    ASSERT_TRUE(q.next());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer(0), 2);
    // Binding, even an empty list, puts the query back before its first row. Without it the next
    // step would give 3.
    ASSERT_TRUE(q.bind({}).ok());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer(0), 1);
}

TEST_F(StatementTest, OutlivingItsDatabaseOnlyFails)
{
    // Held by pointer so that the test decides when it is destroyed, which must be after the
    // database.
    auto st = std::make_unique<db::Statement>(*db, QStringLiteral("SELECT count(*) FROM V"));
    ASSERT_TRUE(st->ok());
    db.reset();
    EXPECT_FALSE(st->next());
    EXPECT_EQ(st->error().number, jet::ObjectInvalid);
    // The destructor runs here with the database already gone and must cope with that too.
    st.reset();
}

namespace {

// A table or field name written into a statement is a plain identifier, or the program ends: the
// names come from its own lists, so anything else is its fault, whichever layer builds the text.
TEST(Identifier, APlainNamePassesAndAnythingElseEndsTheProgram)
{
    // Letters, digits and underscores pass, and an underscore may come first.
    for (const char* valido : {"TMP_F0731PAGOS", "mto_trib", "_x", "a1"})
        EXPECT_EQ(db::Identifier(QString::fromLatin1(valido)), QString::fromLatin1(valido));
    // Refused are an empty name, a leading digit, spaces, punctuation, quotes and a letter outside
    // ASCII. EXPECT_DEATH runs the call in a child process and looks for the message in its error
    // output, so the test program itself goes on.
    for (const char* invalido : {"", "1a", "mto trib", "1) FROM CONT --", "a;b", "ñandu", "\"x\""})
        EXPECT_DEATH((void)db::Identifier(QString::fromUtf8(invalido)), "nombre de tabla o campo no válido") << invalido;
}

} // namespace
