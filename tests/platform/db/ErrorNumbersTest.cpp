// Every error number the layer reports, each provoked for real.
#include "TestSupport.h"

#include <QFile>

using db::DbError;
namespace jet = db::jet;

namespace {

// Checks the number that the database layer puts in a DbError by causing each failure on a real
// database and comparing it with the jet constants. The set-up gives every test its own CAB table
// with one row, and the tests then reach the layer by SQL statements, by opening with wrong files
// or accounts, and by competing with a second, raw SQLite connection for the lock. Successful
// calls are checked through the same field, where jet::None stands for no error. The last test
// covers reads that give a null value instead of an error.
class ErrorNumbers : public DbFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the lines below already work through db.
        DbFixture::SetUp();
        // The two trailing flags of a field are told apart by the cases further down: the first
        // lets efectivo take zero-length text, the second makes control required. The key spans
        // three fields, so rows may share type and period as long as DOC_ID_D differs.
        db::TableDef cab{QStringLiteral("CAB"),
                         {{QStringLiteral("tip_doc_d"), db::FieldType::Byte},
                          {QStringLiteral("DOC_ID_D"), db::FieldType::Text, 15},
                          {QStringLiteral("periodo"), db::FieldType::Text, 6},
                          {QStringLiteral("Semana"), db::FieldType::Integer},
                          {QStringLiteral("fec_env"), db::FieldType::Date},
                          {QStringLiteral("efectivo"), db::FieldType::Text, 15, true},
                          {QStringLiteral("rectifica"), db::FieldType::Text, 1},
                          {QStringLiteral("control"), db::FieldType::Text, 8, false, true}},
                         QStringLiteral("PK_CAB"),
                         {QStringLiteral("tip_doc_d"), QStringLiteral("DOC_ID_D"), QStringLiteral("periodo")}};
        // A fatal failure here keeps googletest from running the test body, so no test reports
        // numbers against a missing table.
        ASSERT_TRUE(db->tableDefs().createTable(cab).ok());
        // The key text is lower case so that a later 'ABC' can collide with it. Semana, fec_env,
        // efectivo and rectifica stay Null, and control must be given because it is required.
        exec(QStringLiteral("INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, control) VALUES (6, 'abc', '2012', 'X')"));
    }
};

struct StatementCase {
    const char* what;
    const char* sql;
    // Values for the ? marks, in order. The missing parameter case leaves this empty although its
    // SQL has a ?, which is what provokes the error.
    QVariantList params;
    int expected;
};

// All cases run in order on one database, so some depend on earlier ones: 'def' must be inserted
// before the update that turns it into 'ABC', and IX_CAB must exist before ix_cab is refused.
// Inserting or moving a case can change the result of those after it.
TEST_F(ErrorNumbers, StatementsGiveTheirNumbers)
{
    // The values sit right at the limits. DOC_ID_D is 15 wide, so 16 digits are refused while 15 Ñ
    // fit, though they take 30 bytes in UTF-8. 2147483648 is one more than the largest signed
    // 32-bit value, and 255 is the last value a Byte holds.
    const StatementCase cases[] = {
        {"table exists", "CREATE TABLE cab (x INT)", {}, jet::TableExists},
        {"duplicate key, other letter case", "INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, control) VALUES (6, 'ABC', '2012', 'X')", {}, jet::DuplicateKey},
        {"duplicate key by update", "INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, control) VALUES (6, 'def', '2012', 'X')", {}, jet::None},
        {"", "UPDATE CAB SET DOC_ID_D = 'ABC' WHERE DOC_ID_D = 'def'", {}, jet::DuplicateKey},
        {"Null in a key field", "INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, control) VALUES (6, ?, '2012', 'X')", {QVariant()}, jet::NullInKey},
        {"Null into a key field by update", "UPDATE CAB SET periodo = NULL", {}, jet::NullInKey},
        {"Null in a required field", "INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo) VALUES (6, 'x1', '2012')", {}, jet::RequiredNull},
        {"text too long", "INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, control) VALUES (6, ?, '2012', 'X')", {QStringLiteral("1234567890123456")}, jet::TextTooLong},
        {"text too long by update", "UPDATE CAB SET rectifica = 'ab'", {}, jet::TextTooLong},
        {"width counts characters, not bytes", "INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, control) VALUES (6, ?, '2012', 'X')", {QStringLiteral("ÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑ")}, jet::None},
        {"zero-length text refused", "INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, control, rectifica) VALUES (6, 'z1', '2012', 'X', '')", {}, jet::ZeroLengthRefused},
        {"zero-length text refused by update", "UPDATE CAB SET rectifica = ''", {}, jet::ZeroLengthRefused},
        {"zero-length text allowed", "INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, control, efectivo) VALUES (6, 'z2', '2012', 'X', '')", {}, jet::None},
        {"byte above 255", "INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, control) VALUES (256, 'b1', '2012', 'X')", {}, jet::NumericOverflow},
        {"byte below 0", "INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, control) VALUES (-1, 'b2', '2012', 'X')", {}, jet::NumericOverflow},
        {"byte 255 fits", "INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, control) VALUES (255, 'b3', '2012', 'X')", {}, jet::None},
        {"integer beyond 32 bits", "UPDATE CAB SET Semana = 2147483648", {}, jet::NumericOverflow},
        {"text in a number field", "UPDATE CAB SET Semana = 'x'", {}, jet::TypeConversion},
        {"digits in a number field convert", "UPDATE CAB SET Semana = '7'", {}, jet::None},
        {"date not ISO", "UPDATE CAB SET fec_env = '14/03/2013'", {}, jet::TypeConversion},
        {"date not in the calendar", "UPDATE CAB SET fec_env = '2013-02-30'", {}, jet::TypeConversion},
        {"date with time", "UPDATE CAB SET fec_env = '2013-02-28 10:11:12'", {}, jet::None},
        {"table not found", "SELECT * FROM NOPE", {}, jet::TableNotFound},
        {"drop of a missing table", "DROP TABLE NOPE", {}, jet::TableDoesNotExist},
        {"unknown column", "SELECT nope FROM CAB", {}, jet::TooFewParameters},
        {"missing parameter", "SELECT * FROM CAB WHERE periodo = ?", {}, jet::TooFewParameters},
        {"syntax", "SELEC * FROM CAB", {}, jet::SyntaxError},
        {"an index", "CREATE INDEX IX_CAB ON CAB (Semana)", {}, jet::None},
        {"index name taken", "CREATE INDEX ix_cab ON CAB (periodo)", {}, jet::IndexExists},
        {"key already there", "ALTER TABLE CAB ADD CONSTRAINT PK_OTHER PRIMARY KEY (periodo)", {}, jet::PrimaryKeyExists},
    };
    for (const StatementCase& c : cases) {
        // The trace carries the SQL because one case has an empty label and could not be
        // identified by it.
        SCOPED_TRACE(c.sql);
        const DbError e = db->execute(QString::fromUtf8(c.sql), c.params);
        EXPECT_EQ(e.number, c.expected) << c.what << ": " << e.description.toStdString();
        if (c.expected != 0) {
            EXPECT_FALSE(e.description.isEmpty());
        }
    }
    // Refused writes left the first row as it was.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM CAB WHERE periodo = '2012' AND rectifica IS NULL")).value().toInt(),
              db->scalar(QStringLiteral("SELECT count(*) FROM CAB")).value().toInt());
}

TEST_F(ErrorNumbers, TextOfEachNumberIsFixed)
{
    const DbError e = db->execute(QStringLiteral("INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, control) VALUES (6, 'abc', '2012', 'X')"));
    EXPECT_EQ(e.number, jet::DuplicateKey);
    // Only the start is compared, which leaves room for details after the fixed text.
    EXPECT_TRUE(e.description.startsWith(db::ErrorText(jet::DuplicateKey)));
    EXPECT_TRUE(db::ErrorText(0).isEmpty());
    // 99999 serves as a number without a text of its own. A listed number that gave the same text
    // would have lost its entry.
    for (int n : {3010, 3020, 3022, 3024, 3028, 3029, 3051, 3058, 3163, 3167, 3186, 3197, 3260, 3283, 3315})
        EXPECT_NE(db::ErrorText(n), db::ErrorText(99999)) << n;
}

// Apart from the empty user, each failing case spoils one argument and keeps the others valid, so
// the number can be traced to that argument.
TEST_F(ErrorNumbers, OpeningFailures)
{
    // The same junk file is used in both roles: as workgroup it gives WorkgroupMissing, as
    // database UnrecognizedFormat. At 4096 bytes it is longer than SQLite's 100-byte header, so it
    // is refused for its content and not for being short.
    QFile junk(dir.filePath(QStringLiteral("junk.db")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    // Closing flushes QFile's buffer, so the openings below find all the bytes on disk.
    junk.close();

    struct Case {
        const char* what;
        QString dbPath;
        QString wgPath;
        QString user;
        QString password;
        int expected;
    };
    const QString user = QString::fromLatin1(kUser);
    // The upper-case password case needs at least one lower-case letter in kPassword; without one
    // it would be the right password.
    const QString pw = QString::fromLatin1(kPassword);
    const Case cases[] = {
        {"missing database", dir.filePath(QStringLiteral("none.db")), wgPath, user, pw, jet::FileNotFound},
        {"missing workgroup", dbPath, dir.filePath(QStringLiteral("none.mdw")), user, pw, jet::WorkgroupMissing},
        {"workgroup not a database", dbPath, junk.fileName(), user, pw, jet::WorkgroupMissing},
        {"workgroup without accounts", dbPath, dbPath, user, pw, jet::WorkgroupMissing},
        {"wrong password", dbPath, wgPath, user, QStringLiteral("nope"), jet::BadLogon},
        {"password letter case matters", dbPath, wgPath, user, pw.toUpper(), jet::BadLogon},
        {"unknown user", dbPath, wgPath, QStringLiteral("someone"), pw, jet::BadLogon},
        {"empty user", dbPath, wgPath, QString(), QString(), jet::BadLogon},
        {"user letter case does not matter", dbPath, wgPath, user.toUpper(), pw, jet::None},
        {"not a database", junk.fileName(), wgPath, user, pw, jet::UnrecognizedFormat},
    };
    for (const Case& c : cases) {
        const auto opened = db::Database::open(c.dbPath, c.wgPath, c.user, c.password);
        const DbError& e = opened.error();
        EXPECT_EQ(e.number, c.expected) << c.what << ": " << e.description.toStdString();
        // Success and number must agree: an opening is ok exactly when its number is 0.
        EXPECT_EQ(opened.ok(), c.expected == 0) << c.what;
    }
}

TEST_F(ErrorNumbers, DatabaseHeldExclusivelyIs3051)
{
    // The fixture's own connection has to go first, or the other one could not get the database to
    // itself.
    db.reset();
    RawConnection other(dbPath);
    // With a write-ahead log, BEGIN EXCLUSIVE alone still lets readers in; the exclusive locking
    // mode is what shuts out the opening below.
    ASSERT_EQ(other.exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE CAB SET Semana = 1;"), SQLITE_OK);
    DbError e;
    EXPECT_FALSE(openDb(&e));
    EXPECT_EQ(e.number, jet::DatabaseLocked);
    other.exec("ROLLBACK");
}

TEST_F(ErrorNumbers, WritesAgainstAnotherWriterAre3260)
{
    RawConnection other(dbPath);
    // BEGIN IMMEDIATE takes the write lock at once and the open transaction keeps it, so every
    // write below meets it until the COMMIT.
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE; UPDATE CAB SET Semana = 1;"), SQLITE_OK);
    // What is checked is the number each write gets once its wait is over, not how long it waits.
    sqlite3_busy_timeout(db->handle(), 20);

    EXPECT_EQ(db->execute(QStringLiteral("UPDATE CAB SET Semana = 2")).number, jet::CouldNotUpdateLocked);
    db::Transaction tx(*db);
    EXPECT_EQ(tx.beginError().number, jet::CouldNotUpdateLocked);
    // Committing a transaction that never began reports the same lock error, so a caller that
    // skips beginError still learns of it.
    EXPECT_EQ(tx.commit().number, jet::CouldNotUpdateLocked);
    // Table definitions wait for the lock the same way and leave nothing behind.
    EXPECT_EQ(db->execute(QStringLiteral("CREATE TABLE Z (a TEXT(2))")).number, jet::CouldNotUpdateLocked);
    EXPECT_EQ(db->tableDefs().createTable({QStringLiteral("Z"), {{QStringLiteral("a"), db::FieldType::Long}}, {}, {}}).number,
              jet::CouldNotUpdateLocked);
    EXPECT_EQ(db->tableDefs().setAllowZeroLength(QStringLiteral("CAB"), QStringLiteral("rectifica"), true).number,
              jet::CouldNotUpdateLocked);
    EXPECT_FALSE(db->tableDefs().tableExists(QStringLiteral("Z")));
    // The failed tx is still in scope here, yet the connection must not count as being in a
    // transaction.
    EXPECT_FALSE(db->inTransaction());
    // Reading still works while the other writer holds its lock.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM CAB")).value().toInt(), 1);

    other.exec("COMMIT");
    // The statement refused at the start now succeeds, which shows that the refusals left the
    // connection usable.
    EXPECT_TRUE(db->execute(QStringLiteral("UPDATE CAB SET Semana = 2")).ok());
}

TEST_F(ErrorNumbers, MissingRowsAndFieldsOfARecordsetReadNull)
{
    auto snap = db->openRecordset(QStringLiteral("SELECT * FROM CAB")).take();
    ASSERT_TRUE(snap);
    ASSERT_EQ(snap->RecordCount(), 1);
    // The recordset opens on its only row, so a single step reaches the end.
    snap->MoveNext();
    EXPECT_TRUE(snap->Eof());
    EXPECT_FALSE(snap->Fields(0).isValid());
    // Back on the row, so that the null below comes from the unknown name and not from the
    // position.
    snap->MoveFirst();
    EXPECT_FALSE(snap->Fields(QStringLiteral("nope")).isValid());
    EXPECT_TRUE(snap->Fields(QStringLiteral("control")).isValid());
}

} // namespace
