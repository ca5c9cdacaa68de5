// Opening, logon settings, statements and transactions.
#include "TestSupport.h"

#include "platform/runtime/Decimal.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using db::DbError;
namespace jet = db::jet;

namespace {

// Adds table T, whose text key ignores case: 'A' collides with 'a'. Several tests below rely on
// that.
class DatabaseTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        exec(QStringLiteral("CREATE TABLE T (k TEXT(5), v LONG, CONSTRAINT PK_T PRIMARY KEY (k))"));
    }
    // Counts over the fixture's own connection, so rows of a transaction still open on it are
    // included.
    int count() { return db->scalar(QStringLiteral("SELECT count(*) FROM T")).value().toInt(); }
};

TEST_F(DatabaseTest, FailedOpenCreatesAndChangesNothing)
{
    const QString missing = dir.filePath(QStringLiteral("sub/none.db"));
    // The listing covers the top directory. Creating the missing file would first need the
    // directory sub, which would show up here as a new entry.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_EQ(db::Database::open(missing, wgPath, QString::fromLatin1(kUser), QString::fromLatin1(kPassword)).error().number,
              jet::FileNotFound);
    // Both files are missing, and the workgroup is the one reported: it is checked before the
    // database.
    EXPECT_EQ(db::Database::open(dir.filePath(QStringLiteral("none.db")), dir.filePath(QStringLiteral("none.mdw")),
                                 QString::fromLatin1(kUser), QString::fromLatin1(kPassword))
                  .error()
                  .number,
              jet::WorkgroupMissing);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);

    // A refused logon never touches the database file.
    db.reset();
    // The database was closed just before. An open WAL database may keep recent writes in a side
    // file and fold them in when the last connection closes, which would change these bytes for a
    // reason unrelated to the logon.
    const QByteArray content = [&] {
        QFile f(dbPath);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    EXPECT_EQ(db::Database::open(dbPath, wgPath, QString::fromLatin1(kUser), QStringLiteral("bad")).error().number,
              jet::BadLogon);
    QFile f(dbPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), content);
}

TEST_F(DatabaseTest, WorkgroupStoresNoPasswordAndCanChangeIt)
{
    QFile f(wgPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Searches the raw bytes of the file, so the password must not appear in clear anywhere in it.
    EXPECT_FALSE(f.readAll().contains(kPassword));
    // Writing the account again replaces its password.
    ASSERT_TRUE(db::Database::createWorkgroup(wgPath, QString::fromLatin1(kUser), QStringLiteral("other")).ok());
    DbError e;
    // openDb still logs on with the first password, so the refusal shows that the account was
    // replaced and not added a second time.
    EXPECT_FALSE(openDb(&e));
    EXPECT_EQ(e.number, jet::BadLogon);
    EXPECT_TRUE(db::Database::open(dbPath, wgPath, QString::fromLatin1(kUser), QStringLiteral("other")).ok());
    // An account without a user name is refused.
    EXPECT_TRUE(db::Database::createWorkgroup(wgPath, QString(), QStringLiteral("x")).number != 0);
}

TEST_F(DatabaseTest, OpenedDatabaseUsesWal)
{
    // With write-ahead logging another connection can read the last committed rows while a
    // transaction is open, as the test of a transaction failing halfway does.
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA journal_mode")).value().toString(), QStringLiteral("wal"));
}

TEST(Logon, FileAndEnvironment)
{
    QTemporaryDir dir;
    // The environment outranks the file, as the end of this test shows. Both variables are
    // overridden first, or values set in the shell that runs the tests would win over the file.
    const kvtest::ScopedEnv sinUsuario("KV744_LOGON_USER", QByteArray());
    const kvtest::ScopedEnv sinClave("KV744_LOGON_PASSWORD", QByteArray());
    EXPECT_TRUE(db::LoadLogon(dir.path()).isEmpty());

    // The password holds an equals sign, a semicolon and a hash, characters a settings file could
    // take for a separator or the start of a comment. It must come back whole.
    ASSERT_TRUE(db::WriteLogonFile(dir.path(), QStringLiteral("modulo01"), QStringLiteral("p=w;x#1")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(QStringLiteral("KV000.LOGON"))).constData(), &st), 0);
    // The mask keeps the permission bits and drops the file type. 0600 lets the owner alone read
    // and write the password.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    db::Logon l = db::LoadLogon(dir.path());
    EXPECT_EQ(l.user, QStringLiteral("modulo01"));
    EXPECT_EQ(l.password, QStringLiteral("p=w;x#1"));

    // Values that would not read back as written are refused.
    EXPECT_FALSE(db::WriteLogonFile(dir.path(), QStringLiteral("u"), QStringLiteral(" padded ")));
    EXPECT_FALSE(db::WriteLogonFile(dir.path(), QString(), QStringLiteral("x")));

    // The logon file is still in place, so this shows that the environment wins over it.
    const kvtest::ScopedEnv usuarioEntorno("KV744_LOGON_USER", "envuser");
    const kvtest::ScopedEnv claveEntorno("KV744_LOGON_PASSWORD", "envpw");
    l = db::LoadLogon(dir.path());
    EXPECT_EQ(l.user, QStringLiteral("envuser"));
    EXPECT_EQ(l.password, QStringLiteral("envpw"));
}

TEST(Logon, FileWrittenOverALinkNeverThroughIt)
{
    QTemporaryDir dir;
    const QString victim = dir.filePath(QStringLiteral("victim"));
    {
        QFile v(victim);
        ASSERT_TRUE(v.open(QIODevice::WriteOnly));
        v.write("untouched");
    }
    // Set explicitly so that the mode does not depend on the umask and differs from the 0600 a
    // logon file gets.
    ASSERT_EQ(::chmod(QFile::encodeName(victim).constData(), 0644), 0);
    const QString logon = dir.filePath(QStringLiteral("KV000.LOGON"));
    // The logon name is now a symbolic link to victim. Opening it for writing in place would
    // follow the link and overwrite victim, and a chmod by path would change victim's mode.
    ASSERT_TRUE(QFile::link(victim, logon));

    ASSERT_TRUE(db::WriteLogonFile(dir.path(), QStringLiteral("modulo01"), QStringLiteral("pw")));
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), QByteArray("untouched"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(victim).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_FALSE(QFileInfo(logon).isSymLink());
    // lstat looks at the directory entry itself, where stat would follow a link. The new file must
    // be a plain one with its own 0600.
    ASSERT_EQ(::lstat(QFile::encodeName(logon).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(db::LoadLogon(dir.path()).user, QStringLiteral("modulo01"));
    // The two entries are victim and the logon file. Hidden names are listed too, so a temporary
    // file left over from the writing would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}

TEST_F(DatabaseTest, ValuesAreBoundNeverSpliced)
{
    // Spliced into the statement, this text would close the quote and drop the table. Bound, it is
    // a key that matches no row, so the DELETE affects 0 rows and T survives.
    const QString hostile = QStringLiteral("x'; DROP TABLE T; --");
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO T (k, v) VALUES (?, ?)"), {QStringLiteral("a'b"), 1}).number, 0);
    EXPECT_EQ(db->rowsAffected(), 1);
    EXPECT_EQ(db->execute(QStringLiteral("DELETE FROM T WHERE k = ?"), {hostile}).number, 0);
    EXPECT_EQ(db->rowsAffected(), 0);
    EXPECT_TRUE(db->tableDefs().tableExists(QStringLiteral("T")));
    // Also shows that the key is compared without regard to case: A'B finds a'b, and the stored
    // spelling is what comes back.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT k FROM T WHERE k = ?"), {QStringLiteral("A'B")}).value().toString(),
              QStringLiteral("a'b"));
    EXPECT_EQ(db->execute(QStringLiteral("UPDATE T SET v = v + 1")).number, 0);
    EXPECT_EQ(db->rowsAffected(), 1);

    // Amounts travel as exact text, never through binary floating point.
    exec(QStringLiteral("CREATE TABLE M (k TEXT(2), mto TEXT(20))"));
    exec(QStringLiteral("INSERT INTO M VALUES (?, ?)"),
         {QStringLiteral("a"), QVariant::fromValue(rt::Decimal::parse(QStringLiteral("12345678901.1234")).value())});
    // typeof reports how SQLite stored the value. "text" with the fifteen digits intact proves
    // that the amount was not turned into a real on the way.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT typeof(mto) || ':' || mto FROM M")).value().toString(),
              QStringLiteral("text:12345678901.1234"));
}

TEST_F(DatabaseTest, SeveralStatementsInOneText)
{
    // Without values each statement runs in turn, tables made there get the layer's rules.
    exec(QStringLiteral("CREATE TABLE A ([k] TEXT(3)); -- first\n"
                        "CREATE TABLE B (t TEXT(2));\n"
                        "INSERT INTO A VALUES ('a;b'); INSERT INTO A VALUES ('c');\n/* done */"));
    // The count covers the whole text: one for each INSERT, nothing for the CREATE statements. The
    // semicolon inside 'a;b' belongs to the value and does not split the statement.
    EXPECT_EQ(db->rowsAffected(), 2);
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO B VALUES ('')")).number, jet::ZeroLengthRefused);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM A WHERE k = 'A;B'")).value().toInt(), 1);
    // The first failure stops the rest.
    EXPECT_EQ(db->execute(QStringLiteral("DELETE FROM A WHERE k = 'c'; INSERT INTO Nope VALUES (1); DELETE FROM A")).number,
              jet::TableNotFound);
    // One row is left. The DELETE before the failure stands, so 'c' is gone, and the DELETE after
    // it did not run, so 'a;b' is still there. A text of several statements is not undone as a
    // whole.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM A")).value().toInt(), 1);

    // With values, or to read rows, a text holds one statement only: nothing runs otherwise.
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO T VALUES (?, 1); DROP TABLE A"), {QStringLiteral("x")}).number,
              jet::SyntaxError);
    EXPECT_EQ(db->openRecordset(QStringLiteral("SELECT * FROM T; DROP TABLE A")).error().number, jet::SyntaxError);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT 1; DROP TABLE A")).error().number, jet::SyntaxError);
    // Neither half ran: A was not dropped, and T did not get the row that the first statement
    // would have inserted.
    EXPECT_TRUE(db->tableDefs().tableExists(QStringLiteral("A")));
    EXPECT_EQ(count(), 0);
    // A comment alone is an error, while the comment that ends the longer text above is accepted
    // because statements come before it.
    EXPECT_EQ(db->execute(QStringLiteral("  -- nothing\n")).number, jet::SyntaxError);
}

TEST_F(DatabaseTest, RecordsetOutlivingItsDatabase)
{
    exec(QStringLiteral("INSERT INTO T VALUES ('a', 1)"));
    // take() moves the recordset out of the Result, so the test owns it and can keep it after the
    // database is gone.
    auto rs = db->openTable(QStringLiteral("T")).take();
    ASSERT_TRUE(rs);
    db.reset();
    EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("a")); // rows are in memory
    rs->MoveNext();
    // Moving past the single row works without the database as well.
    EXPECT_TRUE(rs->Eof());
}

TEST_F(DatabaseTest, TransactionFailingHalfwayLeavesNothing)
{
    exec(QStringLiteral("INSERT INTO T (k, v) VALUES ('a', 1)"));
    {
        db::Transaction tx(*db);
        ASSERT_TRUE(tx.beginError().ok());
        EXPECT_TRUE(db->execute(QStringLiteral("INSERT INTO T (k, v) VALUES ('b', 2)")).ok());
        EXPECT_TRUE(db->execute(QStringLiteral("UPDATE T SET v = 10 WHERE k = 'a'")).ok());
        // 'A' repeats the key 'a' because case is ignored. The refused statement does not end the
        // transaction: the two earlier changes stay pending until the destructor undoes them.
        EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO T (k, v) VALUES ('A', 3)")).number, jet::DuplicateKey);
        // No commit: the destructor rolls back.
    }
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(count(), 1);
    // v is back to 1, not 10, so the UPDATE was undone along with the INSERT.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT v FROM T")).value().toInt(), 1);

    // Another connection never saw the half-done work, and sees committed work.
    {
        db::Transaction tx(*db);
        exec(QStringLiteral("INSERT INTO T (k, v) VALUES ('c', 3)"));
        auto other = openDb();
        ASSERT_TRUE(other);
        // The second connection sees the one committed row, although this connection already holds
        // two.
        EXPECT_EQ(other->scalar(QStringLiteral("SELECT count(*) FROM T")).value().toInt(), 1);
        EXPECT_TRUE(tx.commit().ok());
        EXPECT_EQ(other->scalar(QStringLiteral("SELECT count(*) FROM T")).value().toInt(), 2);
    }
}

TEST_F(DatabaseTest, NestedTransactionsUseSavepoints)
{
    {
        db::Transaction outer(*db);
        exec(QStringLiteral("INSERT INTO T (k, v) VALUES ('a', 1)"));
        {
            db::Transaction inner(*db);
            ASSERT_TRUE(inner.beginError().ok());
            exec(QStringLiteral("INSERT INTO T (k, v) VALUES ('b', 2)"));
        } // inner rolled back alone
        // 'a' is still there: undoing the inner transaction goes back to its savepoint and leaves
        // the earlier work of the outer one.
        EXPECT_EQ(count(), 1);
        {
            db::Transaction inner(*db);
            exec(QStringLiteral("INSERT INTO T (k, v) VALUES ('c', 3)"));
            EXPECT_TRUE(inner.commit().ok());
        }
        // The inner commit does not end the outer transaction. Its row becomes permanent with the
        // outer commit, which leaves 'a' and 'c'.
        EXPECT_TRUE(db->inTransaction());
        ASSERT_TRUE(outer.commit().ok());
    }
    EXPECT_EQ(count(), 2);
    {
        // An inner commit is undone by the outer rollback.
        db::Transaction outer(*db);
        // Declared in the same scope as outer, so it is still alive, though already committed,
        // when outer rolls back. Its destructor runs first and must cope with that.
        db::Transaction inner(*db);
        exec(QStringLiteral("INSERT INTO T (k, v) VALUES ('d', 4)"));
        EXPECT_TRUE(inner.commit().ok());
        outer.rollback();
    }
    EXPECT_EQ(count(), 2);
    // A transaction without any work commits cleanly, here also right after a rollback on the same
    // connection.
    EXPECT_EQ(db::Transaction(*db).commit().number, 0);
}

TEST_F(DatabaseTest, DatesAreIsoTextReadAsDates)
{
    exec(QStringLiteral("CREATE TABLE D (k TEXT(2), f DATE, t TEXT(20))"));
    // The same date goes into a DATE and a TEXT column. Both hold the text 2013-03-14; the
    // declared column type decides what a read returns.
    exec(QStringLiteral("INSERT INTO D VALUES (?, ?, ?)"), {QStringLiteral("a"), QDate(2013, 3, 14), QDate(2013, 3, 14)});
    exec(QStringLiteral("INSERT INTO D VALUES (?, ?, ?)"),
         {QStringLiteral("b"), QDateTime(QDate(2013, 3, 20), QTime(9, 5, 7)), QStringLiteral("x")});
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT typeof(f) || f FROM D WHERE k = 'a'")).value().toString(),
              QStringLiteral("text2013-03-14"));
    // QVariant comparison takes the type into account, so this asks for a QDate and not just its
    // text. A value stored with a time comes back as a QDateTime, as the next check shows.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT f FROM D WHERE k = 'a'")).value(), QVariant(QDate(2013, 3, 14)));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT f FROM D WHERE k = 'b'")).value(),
              QVariant(QDateTime(QDate(2013, 3, 20), QTime(9, 5, 7))));
    // A text column keeps the text.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT t FROM D WHERE k = 'a'")).value(), QVariant(QStringLiteral("2013-03-14")));
    // No row matches, and the result is an invalid QVariant instead of an error.
    EXPECT_FALSE(db->scalar(QStringLiteral("SELECT f FROM D WHERE k = 'zz'")).value().isValid());
}

TEST_F(DatabaseTest, ModuleSqlFunctions)
{
    struct Case {
        const char* sql;
        QVariant expected;
    };
    // Positions start at 1 and count characters, not UTF-8 bytes: in 'ñandú' position 4 is the d.
    // val drops blanks between digits and stops at the first letter, so ' 12 34x' gives 1234 and
    // 'abc' gives 0. format leaves a text that is no number as it is, and NULL goes through mid
    // and format as NULL.
    const Case cases[] = {
        {"SELECT mid('ABCDEF', 2, 3)", QStringLiteral("BCD")},
        {"SELECT mid('ABCDEF', 4)", QStringLiteral("DEF")},
        {"SELECT MID('ñandú', 4, 2)", QStringLiteral("dú")},
        {"SELECT mid(NULL, 1, 1)", QVariant()},
        {"SELECT len('ñu ')", 3},
        {"SELECT ucase('ñu') || lcase('AB')", QStringLiteral("ÑUab")},
        {"SELECT val(' 12 34x')", 1234},
        {"SELECT val('abc')", 0},
        {"SELECT val('-0.5') * 2", QVariant(-1.0)},
        {"SELECT format(trim(' 6 '), '00')", QStringLiteral("06")},
        {"SELECT format(7, '0#')", QStringLiteral("07")},
        {"SELECT format(1234.5, '###,###,###,##0.#0')", QStringLiteral("1,234.50")},
        {"SELECT format('01012012', '0#/0#/####')", QStringLiteral("01/01/2012")},
        {"SELECT format('2012-03-05 10:00:00', 'dd/mm/yyyy')", QStringLiteral("05/03/2012")},
        {"SELECT format('abc', '00')", QStringLiteral("abc")},
        {"SELECT format(NULL, '00')", QVariant()},
    };
    for (const Case& c : cases) {
        const db::Result<QVariant> v = db->scalar(QString::fromUtf8(c.sql));
        // The value is opened on the next line, so a failed statement must stop the test here.
        ASSERT_TRUE(v.ok()) << c.sql << " " << v.error().description.toStdString();
        EXPECT_EQ(*v, c.expected) << c.sql << " gave " << v->toString().toStdString();
    }
}

TEST(JetLikeTest, Patterns)
{
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    // The star takes a run of characters, even an empty one; the question mark takes exactly one,
    // the hash one digit, and brackets one character of a set, or one outside it after an
    // exclamation mark. The SQL wildcards % and _ and the dot stand for themselves, as does a
    // bracket that is not closed. Case is ignored, for ñ too, and the pattern must cover the whole
    // text: "ab" does not match "abc".
    const Case cases[] = {
        {"anything", "*", true},
        {"", "*", true},
        {"6 ", "6*", true},
        {"06", "6*", false},
        {"abc", "A?C", true},
        {"ac", "a?c", false},
        {"a1c", "a#c", true},
        {"abc", "a#c", false},
        {"b", "[a-c]", true},
        {"d", "[a-c]", false},
        {"d", "[!a-c]", true},
        {"*", "[*]", true},
        {"x", "[*]", false},
        {"50%", "50%", true},
        {"500", "50%", false},
        {"a_b", "a_b", true},
        {"axb", "a_b", false},
        {"a.b", "a.b", true},
        {"axb", "a.b", false},
        {"[x", "[x", true},
        {"ñu", "Ñ*", true},
        {"line\nbreak", "line*", true},
        {"abc", "ab", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::JetLike(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.match)
            << c.text << " like " << c.pattern;
}

TEST_F(DatabaseTest, JetLikeInSql)
{
    exec(QStringLiteral("INSERT INTO T VALUES ('6', 1); INSERT INTO T VALUES ('61', 2); INSERT INTO T VALUES ('7', 3)"));
    // The pattern takes '6' and '61', so the values add up to 1 + 2 = 3. The star alone then takes
    // the three rows: 1 + 2 + 3 = 6.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT sum(v) FROM T WHERE jetlike(k, ?)"), {QStringLiteral("6*")}).value().toInt(), 3);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT sum(v) FROM T WHERE jetlike(k, ?)"), {QStringLiteral("*")}).value().toInt(), 6);
    // A NULL text gives NULL, not false, as an SQL comparison would.
    EXPECT_FALSE(db->scalar(QStringLiteral("SELECT jetlike(NULL, '*')")).value().isValid());
}

} // namespace
