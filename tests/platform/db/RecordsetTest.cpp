// Recordsets: navigation, finding, values, and writing back through a dynaset.
#include "TestSupport.h"

#include <QDate>

using db::DbError;
using db::RecordsetType;
namespace jet = db::jet;

namespace {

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
        exec(QStringLiteral("INSERT INTO Pagos VALUES ('100', 'ana', NULL, NULL, 1)"));
        exec(QStringLiteral("INSERT INTO Pagos VALUES ('200', '', '', '2012-02-01 10:30:00', NULL)"));
    }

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
    auto snap = db->openRecordset(QStringLiteral("SELECT * FROM Pagos")).take();
    ASSERT_TRUE(snap);
    EXPECT_EQ(keys(*snap), (QStringList{"300", "100", "200"}));
    auto table = db->openTable(QStringLiteral("PAGOS")).take();
    ASSERT_TRUE(table);
    EXPECT_EQ(keys(*table), (QStringList{"300", "100", "200"}));

    // Even a table made only of its key, which SQLite may read through the key's index.
    db::TableDef k{QStringLiteral("Marca"), {{QStringLiteral("a"), db::FieldType::Text, 2}}, QStringLiteral("PK_Marca"), {QStringLiteral("a")}};
    ASSERT_TRUE(db->tableDefs().createTable(k).ok());
    for (const char* v : {"c", "a", "b"})
        exec(QStringLiteral("INSERT INTO Marca VALUES (?)"), {QString::fromLatin1(v)});
    auto marca = db->openTable(QStringLiteral("marca")).take();
    ASSERT_TRUE(marca);
    EXPECT_EQ(keys(*marca), (QStringList{"c", "a", "b"}));
}

TEST_F(RecordsetTest, Navigation)
{
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Pagos")).take();
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_FALSE(rs->Bof());
    EXPECT_FALSE(rs->Eof());
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    rs->MovePrevious(); // stays at BOF
    rs->MoveNext();
    EXPECT_EQ(rs->Fields(QStringLiteral("casilla")).toString(), QStringLiteral("300"));
    rs->MoveLast();
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    rs->MovePrevious();
    EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("200"));

    EXPECT_TRUE(rs->setAbsolutePosition(1));
    EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("100"));
    EXPECT_FALSE(rs->setAbsolutePosition(3));
    EXPECT_FALSE(rs->setAbsolutePosition(-1));
    EXPECT_EQ(rs->AbsolutePosition(), 1);

    auto empty = db->openRecordset(QStringLiteral("SELECT * FROM Pagos WHERE Casilla = ?"), {QStringLiteral("999")}).take();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Eof());
    EXPECT_TRUE(empty->Bof());
    EXPECT_EQ(empty->RecordCount(), 0);
    EXPECT_EQ(empty->AbsolutePosition(), -1);
    empty->MoveFirst();
    empty->MoveLast();
    EXPECT_TRUE(empty->Eof() && empty->Bof());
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

    EXPECT_EQ(rs->Fields(QStringLiteral("FEC_PAGO")), QVariant(QDate(2012, 3, 1)));
    EXPECT_EQ(rs->Fields(QStringLiteral("num")), QVariant(3));
    rs->MoveNext();
    EXPECT_FALSE(rs->Fields(QStringLiteral("monto")).isValid()); // Null stays Null
    EXPECT_FALSE(rs->Fields(QStringLiteral("fec_pago")).isValid());
    rs->MoveNext();
    const QVariant empty = rs->Fields(QStringLiteral("monto"));
    EXPECT_TRUE(empty.isValid()); // "" is not Null
    EXPECT_EQ(empty.toString(), QString());
    EXPECT_EQ(rs->Fields(3), QVariant(QDateTime(QDate(2012, 2, 1), QTime(10, 30))));
    EXPECT_FALSE(rs->Fields(4).isValid());
}

TEST_F(RecordsetTest, FindFirstAndFriends)
{
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Pagos")).take();
    ASSERT_TRUE(rs);
    rs->MoveLast();
    EXPECT_TRUE(rs->FindFirst(QStringLiteral("nombre"), QStringLiteral("ANA")));
    EXPECT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->AbsolutePosition(), 1);

    // No match: NoMatch set and the current row kept.
    EXPECT_FALSE(rs->FindFirst(QStringLiteral("nombre"), QStringLiteral("ANAS")));
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ(rs->AbsolutePosition(), 1);

    EXPECT_TRUE(rs->FindFirst(QStringLiteral("monto"), QVariant())); // Null matches Null only
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    EXPECT_TRUE(rs->FindFirst(QStringLiteral("monto"), QString())); // "" matches ""
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    EXPECT_TRUE(rs->FindFirst(QStringLiteral("num"), 3));
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    EXPECT_TRUE(rs->FindFirst(QStringLiteral("fec_pago"), QDate(2012, 3, 1)));
    EXPECT_TRUE(rs->FindFirst(QStringLiteral("casilla"), 100)); // number against text

    auto over100 = [](const db::Recordset& r) { return r.Fields(QStringLiteral("casilla")).toString() > QStringLiteral("100"); };
    EXPECT_TRUE(rs->FindFirst(over100));
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    EXPECT_TRUE(rs->FindNext(over100));
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    EXPECT_FALSE(rs->FindNext(over100));
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    EXPECT_TRUE(rs->FindPrevious(over100));
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    EXPECT_TRUE(rs->FindLast(QStringLiteral("casilla"), QStringLiteral("300")));
    EXPECT_EQ(rs->AbsolutePosition(), 0);

    EXPECT_FALSE(rs->FindFirst(QStringLiteral("nope"), 1));
    EXPECT_TRUE(rs->NoMatch());
}

TEST_F(RecordsetTest, DatesAreFoundByValue)
{
    exec(QStringLiteral("INSERT INTO Pagos VALUES ('400', 'd', '1', '2012-04-01 00:00:00', 4)"));
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Pagos")).take();
    ASSERT_TRUE(rs);
    // A date finds the same day stored at midnight, with its time part written out.
    EXPECT_TRUE(rs->FindFirst(QStringLiteral("fec_pago"), QDate(2012, 4, 1)));
    EXPECT_EQ(rs->Fields(QStringLiteral("casilla")).toString(), QStringLiteral("400"));
    // 10:30 of a day is not that day's date.
    EXPECT_FALSE(rs->FindFirst(QStringLiteral("fec_pago"), QDate(2012, 2, 1)));
    EXPECT_TRUE(rs->FindFirst(QStringLiteral("fec_pago"), QDateTime(QDate(2012, 2, 1), QTime(10, 30))));
    EXPECT_EQ(rs->Fields(QStringLiteral("casilla")).toString(), QStringLiteral("200"));

    // By the day alone, as the windows compare dates: format() in the statement, the day bound.
    auto byDay = db->openRecordset(QStringLiteral("SELECT casilla FROM Pagos WHERE format(fec_pago, 'dd/mm/yyyy') = ?"),
                                   {QStringLiteral("01/02/2012")})
                     .take();
    ASSERT_TRUE(byDay);
    ASSERT_EQ(byDay->RecordCount(), 1);
    EXPECT_EQ(byDay->Fields(0).toString(), QStringLiteral("200"));
}

TEST_F(RecordsetTest, AddNewEditDeleteThroughTheTable)
{
    auto rs = db->openTable(QStringLiteral("pagos")).take();
    ASSERT_TRUE(rs);
    rs->MoveFirst();

    ASSERT_TRUE(rs->AddNew().ok());
    EXPECT_EQ(rs->editMode(), db::EditMode::AddNew);
    EXPECT_TRUE(rs->setField(QStringLiteral("casilla"), QStringLiteral("050")).ok());
    EXPECT_TRUE(rs->setField(QStringLiteral("fec_pago"), QDate(2013, 1, 2)).ok());
    EXPECT_TRUE(rs->setField(QStringLiteral("num"), 7).ok());
    ASSERT_TRUE(rs->Update().ok());
    EXPECT_EQ(rs->RecordCount(), 4);
    EXPECT_EQ(rs->AbsolutePosition(), 0); // the current row stays
    EXPECT_EQ(rs->LastModified(), 3);     // the new row went to the end
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT fec_pago FROM Pagos WHERE casilla = '050'")).value(), QVariant(QDate(2013, 1, 2)));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT typeof(nombre) FROM Pagos WHERE casilla = '050'")).value().toString(),
              QStringLiteral("null"));

    // Edit writes the changed field only, and the recordset shows what was stored.
    ASSERT_TRUE(rs->setAbsolutePosition(1));
    ASSERT_TRUE(rs->Edit().ok());
    EXPECT_EQ(rs->Fields(QStringLiteral("nombre")).toString(), QStringLiteral("ana"));
    (void)rs->setField(QStringLiteral("nombre"), QStringLiteral("Ana María"));
    EXPECT_EQ(rs->Fields(QStringLiteral("nombre")).toString(), QStringLiteral("Ana María")); // edit buffer
    ASSERT_TRUE(rs->Update().ok());
    EXPECT_EQ(rs->Fields(QStringLiteral("nombre")).toString(), QStringLiteral("Ana María"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT nombre FROM Pagos WHERE casilla = '100'")).value().toString(), QStringLiteral("Ana María"));

    // A refused value keeps the buffer for a retry or a CancelUpdate; nothing is written.
    ASSERT_TRUE(rs->Edit().ok());
    (void)rs->setField(QStringLiteral("nombre"), QStringLiteral("much too long"));
    EXPECT_EQ(rs->Update().number, jet::TextTooLong);
    EXPECT_EQ(rs->editMode(), db::EditMode::Edit);
    rs->CancelUpdate();
    EXPECT_EQ(rs->Fields(QStringLiteral("nombre")).toString(), QStringLiteral("Ana María"));
    ASSERT_TRUE(rs->AddNew().ok());
    (void)rs->setField(QStringLiteral("casilla"), QStringLiteral("300"));
    EXPECT_EQ(rs->Update().number, jet::DuplicateKey);
    rs->CancelUpdate();
    EXPECT_EQ(rs->RecordCount(), 4);

    // Delete: the cursor sits on the deleted row until it moves on to the next one.
    ASSERT_TRUE(rs->Delete().ok());
    EXPECT_FALSE(rs->Fields(0).isValid());
    EXPECT_FALSE(rs->Eof());
    rs->MoveNext();
    EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("200"));
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Pagos WHERE casilla = '100'")).value().toInt(), 0);

    EXPECT_EQ(rs->setField(0, QStringLiteral("x")).number, jet::InvalidOperation); // not editing
    EXPECT_EQ(rs->Update().number, jet::InvalidOperation);
}

TEST_F(RecordsetTest, DynasetOverAQueryWritesByKey)
{
    auto rs = db->openRecordset(QStringLiteral("SELECT casilla, monto FROM Pagos WHERE num >= ? ORDER BY casilla"), {1},
                                RecordsetType::Dynaset)
                  .take();
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("100"));
    ASSERT_TRUE(rs->Edit().ok());
    (void)rs->setField(QStringLiteral("monto"), QStringLiteral("15"));
    ASSERT_TRUE(rs->Update().ok());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT monto FROM Pagos WHERE casilla = '100'")).value().toString(), QStringLiteral("15"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT monto FROM Pagos WHERE casilla = '300'")).value().toString(), QStringLiteral("30"));

    // A join or a computed column cannot be written.
    exec(QStringLiteral("CREATE TABLE Otra (casilla TEXT(3), texto TEXT(5))"));
    auto join = db->openRecordset(QStringLiteral("SELECT a.casilla, b.texto FROM Pagos a LEFT JOIN Otra b ON a.casilla = b.casilla"),
                                  {}, RecordsetType::Dynaset)
                    .take();
    ASSERT_TRUE(join);
    EXPECT_EQ(join->Edit().number, jet::ReadOnly);
    auto expr = db->openRecordset(QStringLiteral("SELECT casilla, num * 2 AS doble FROM Pagos"), {}, RecordsetType::Dynaset).take();
    ASSERT_TRUE(expr);
    ASSERT_TRUE(expr->Edit().ok());
    EXPECT_EQ(expr->setField(QStringLiteral("doble"), 1).number, jet::ReadOnly);
}

TEST_F(RecordsetTest, RequerySeesOtherUsers)
{
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Pagos")).take();
    ASSERT_TRUE(rs);
    rs->MoveLast();
    auto other = openDb();
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->execute(QStringLiteral("INSERT INTO Pagos (casilla) VALUES ('400')")).ok());
    EXPECT_EQ(rs->RecordCount(), 3); // a snapshot
    ASSERT_TRUE(rs->Requery().ok());
    EXPECT_EQ(rs->RecordCount(), 4);
    EXPECT_EQ(rs->AbsolutePosition(), 0);

    EXPECT_EQ(db->openRecordset(QStringLiteral("SELECT * FROM Nope")).error().number, jet::TableNotFound);
    EXPECT_EQ(db->openTable(QStringLiteral("Nope")).error().number, jet::TableNotFound);
}

} // namespace
