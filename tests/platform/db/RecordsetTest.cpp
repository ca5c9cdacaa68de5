// Recordsets: order of the rows, navigation and values.
#include "TestSupport.h"

#include <QDate>

namespace {

// Checks the order, the navigation and the field values of recordsets over a small table that is
// rebuilt for each test. SetUp creates Pagos and inserts three rows whose key order differs from
// their insertion order, with a Null, an empty string, a bare date and a date with time among the
// values. The tests open it by query or by table name and expect the rows as inserted, so the
// position of each row in SetUp is part of what they check. Reordering or editing those inserts
// changes the expected values below.
class RecordsetTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        db::TableDef t{QStringLiteral("Pagos"),
                       {{QStringLiteral("Casilla"), db::FieldType::Text, 3},
                        {QStringLiteral("Nombre"), db::FieldType::Text, 10, true},
                        {QStringLiteral("Monto"), db::FieldType::Text, 15, true},
                        {QStringLiteral("fec_pago"), db::FieldType::Date},
                        {QStringLiteral("num"), db::FieldType::Long}},
                       QStringLiteral("PK_Pagos"),
                       {QStringLiteral("Casilla")}};
        ASSERT_TRUE(db->tableDefs().createTable(t).ok());
        // Inserted out of key order on purpose.
        exec(QStringLiteral("INSERT INTO Pagos VALUES ('300', 'Carla', '30', '2012-03-01', 3)"));
        // Null in Monto here and '' in the next row: the pair lets the tests tell a missing value
        // from an empty text.
        exec(QStringLiteral("INSERT INTO Pagos VALUES ('100', 'ana', NULL, NULL, 1)"));
        exec(QStringLiteral("INSERT INTO Pagos VALUES ('200', '', '', '2012-02-01 10:30:00', NULL)"));
    }

    // Walks the whole recordset from its first row and collects column 0 as text. It moves the
    // caller's own cursor and leaves it at EOF, so a later read needs a MoveFirst.
    QStringList keys(db::Recordset& rs)
    {
        QStringList out;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            out.append(rs.Fields(0).toString());
        return out;
    }
};

TEST_F(RecordsetTest, RowsComeInInsertionOrder)
{
    // No ORDER BY: the expected 300, 100, 200 is the insertion order, where key order would give
    // 100, 200, 300.
    auto snap = db->openRecordset(QStringLiteral("SELECT * FROM Pagos")).take();
    ASSERT_TRUE(snap);
    EXPECT_EQ(keys(*snap), (QStringList{"300", "100", "200"}));
    // The name's case differs from the one the table was created with; the table must still be
    // found.
    auto table = db->openTable(QStringLiteral("PAGOS")).take();
    ASSERT_TRUE(table);
    EXPECT_EQ(keys(*table), (QStringList{"300", "100", "200"}));

    // Even a table made only of its key, which SQLite may read through the key's index.
    db::TableDef k{QStringLiteral("Marca"), {{QStringLiteral("a"), db::FieldType::Text, 2}}, QStringLiteral("PK_Marca"), {QStringLiteral("a")}};
    ASSERT_TRUE(db->tableDefs().createTable(k).ok());
    for (const char* v : {"c", "a", "b"})
        exec(QStringLiteral("INSERT INTO Marca VALUES (?)"), {QString::fromLatin1(v)});
    // Read through the key's index, these rows would come as a, b, c.
    auto marca = db->openTable(QStringLiteral("marca")).take();
    ASSERT_TRUE(marca);
    EXPECT_EQ(keys(*marca), (QStringList{"c", "a", "b"}));
}

TEST_F(RecordsetTest, Navigation)
{
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Pagos")).take();
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_FALSE(rs->Eof());
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    EXPECT_EQ(rs->Fields(QStringLiteral("casilla")).toString(), QStringLiteral("300"));
    rs->MoveNext();
    rs->MoveNext();
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    // Positions count from 0, so three rows give 0 to 2, and -1 stands for no current row.
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    EXPECT_FALSE(rs->Fields(0).isValid()); // no current row: Null
    rs->MoveNext();                        // stays at EOF
    EXPECT_TRUE(rs->Eof());

    // A valid position brings the cursor back from EOF to a row.
    EXPECT_TRUE(rs->setAbsolutePosition(1));
    EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("100"));
    // With three rows, 3 is one past the last. A refused position leaves the cursor where it was,
    // still on row 1.
    EXPECT_FALSE(rs->setAbsolutePosition(3));
    EXPECT_FALSE(rs->setAbsolutePosition(-1));
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    rs->MoveFirst();
    EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("300"));

    auto empty = db->openRecordset(QStringLiteral("SELECT * FROM Pagos WHERE Casilla = ?"), {QStringLiteral("999")}).take();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Eof());
    EXPECT_EQ(empty->RecordCount(), 0);
    EXPECT_EQ(empty->AbsolutePosition(), -1);
    // With no rows there is no first one to move to, so the cursor stays at EOF.
    empty->MoveFirst();
    EXPECT_TRUE(empty->Eof());
    EXPECT_FALSE(empty->Fields(0).isValid());
}

TEST_F(RecordsetTest, FieldsNullsAndTypes)
{
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Pagos")).take();
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->FieldCount(), 5);
    EXPECT_EQ(rs->FieldName(0), QStringLiteral("Casilla"));
    EXPECT_EQ(rs->FieldName(3), QStringLiteral("fec_pago"));
    EXPECT_EQ(rs->FieldIndex(QStringLiteral("MONTO")), 2);
    EXPECT_EQ(rs->FieldIndex(QStringLiteral("nope")), -1);

    // A stored date without a time comes back as a QDate; the third row's, which has 10:30, as a
    // QDateTime.
    EXPECT_EQ(rs->Fields(QStringLiteral("FEC_PAGO")), QVariant(QDate(2012, 3, 1)));
    EXPECT_EQ(rs->Fields(QStringLiteral("num")), QVariant(3));
    rs->MoveNext();
    EXPECT_FALSE(rs->Fields(QStringLiteral("monto")).isValid()); // Null stays Null
    EXPECT_FALSE(rs->Fields(QStringLiteral("fec_pago")).isValid());
    rs->MoveNext();
    const QVariant empty = rs->Fields(QStringLiteral("monto"));
    EXPECT_TRUE(empty.isValid()); // "" is not Null
    // Qt compares a null QString equal to an empty one, so only the isValid check above separates
    // "" from Null.
    EXPECT_EQ(empty.toString(), QString());
    EXPECT_EQ(rs->Fields(3), QVariant(QDateTime(QDate(2012, 2, 1), QTime(10, 30))));
    EXPECT_FALSE(rs->Fields(4).isValid());
}

// The rows taken at once hold what the cursor shows of them, value and type: dates, times, integers
// (int, or qlonglong when wider), Null and "".
TEST_F(RecordsetTest, TakenRowsHoldWhatFieldsShows)
{
    // 5000000000 is above the int maximum of 2147483647, so the added sixth column must come as
    // qlonglong while num stays int.
    const QString sql = QStringLiteral("SELECT *, 5000000000 AS ancho FROM Pagos");
    auto cursor = db->openRecordset(sql).take();
    // A second recordset on the same query, since TakeRows leaves its own at EOF with no rows to
    // compare.
    auto taken = db->openRecordset(sql).take();
    ASSERT_TRUE(cursor && taken);
    const QList<QVariantList> rows = taken->TakeRows();
    ASSERT_EQ(rows.size(), 3);
    int r = 0;
    for (cursor->MoveFirst(); !cursor->Eof(); cursor->MoveNext(), ++r) {
        ASSERT_EQ(rows.at(r).size(), 6);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(rows.at(r).at(i), cursor->Fields(i)) << r << "," << i;
            // QVariant equality converts between number types, so an int 3 equals a qlonglong 3;
            // the type needs its own check.
            EXPECT_EQ(rows.at(r).at(i).typeId(), cursor->Fields(i).typeId()) << r << "," << i;
        }
    }
    EXPECT_EQ(rows.at(0).at(3), QVariant(QDate(2012, 3, 1)));
    EXPECT_EQ(rows.at(0).at(4).typeId(), QMetaType::Int);
    EXPECT_EQ(rows.at(0).at(5), QVariant(qlonglong(5000000000)));
    EXPECT_EQ(rows.at(2).at(3), QVariant(QDateTime(QDate(2012, 2, 1), QTime(10, 30))));
    EXPECT_TRUE(taken->Eof());
    EXPECT_EQ(taken->RecordCount(), 0);
}

} // namespace
