// The failure hook: every statement of an operation fails in turn, reported as a normal error.
#include "TestSupport.h"

#include "platform/db/FailureHook.h"
#include "platform/db/Statement.h"

#include <QFile>
#include <QProcess>

using db::DbError;
namespace failure = db::failure;
namespace jet = db::jet;

namespace {

class FailureHookTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        exec(QStringLiteral("CREATE TABLE P (k TEXT(5), v LONG, CONSTRAINT PK_P PRIMARY KEY (k))"));
        exec(QStringLiteral("INSERT INTO P VALUES ('old', 1)"));
    }
    void TearDown() override { failure::reset(); }

    // A save as the module writes one: a transaction with a nested one, rows written by execute, by a prepared
    // statement and by execute inside the nested one, a read whose result decides, then the commit. The first error ends it.
    DbError save()
    {
        db::Transaction t(*db);
        if (!t.beginError().ok())
            return t.beginError();
        DbError e = db->execute(QStringLiteral("DELETE FROM P WHERE k = ?"), {QStringLiteral("old")});
        if (!e.ok())
            return e;
        {
            db::Statement ins(*db, QStringLiteral("INSERT INTO P (k, v) VALUES (?, ?)"));
            if (!ins.ok())
                return ins.error();
            for (int i = 0; i < 3; ++i) {
                e = ins.run({QStringLiteral("n%1").arg(i), i});
                if (!e.ok())
                    return e;
            }
        }
        {
            db::Transaction inner(*db);
            if (!inner.beginError().ok())
                return inner.beginError();
            e = db->execute(QStringLiteral("INSERT INTO P (k, v) VALUES (?, ?)"), {QStringLiteral("rs"), 9});
            if (!e.ok())
                return e;
            e = inner.commit();
            if (!e.ok())
                return e;
        }
        const db::Result<QVariant> n = db->scalar(QStringLiteral("SELECT count(*) FROM P"));
        if (!n.ok())
            return n.error();
        if (n->toInt() != 4)
            return DbError::make(jet::Generic, QStringLiteral("lost rows"));
        return t.commit();
    }

    QString contents()
    {
        return db->scalar(QStringLiteral("SELECT group_concat(k || '=' || v, ',') FROM (SELECT k, v FROM P ORDER BY k)")).value().toString();
    }
};

} // namespace

TEST_F(FailureHookTest, CountsEveryStatementOfAnOperation)
{
    failure::reset();
    ASSERT_TRUE(save().ok());
    const failure::Counts c = failure::counts();
    // BEGIN, DELETE, 3 INSERT, SAVEPOINT, INSERT, RELEASE, count(*), COMMIT.
    EXPECT_EQ(c.steps, 10);
    EXPECT_EQ(c.commits, 2);
    // The INSERT is prepared once for its three runs, and execute's INSERT of the same text is taken from the cache.
    EXPECT_EQ(c.prepares, 8);
    EXPECT_FALSE(failure::fired());
}

// The texts a counting run keeps tell the rows apart: a run of a statement that writes carries the values bound
// to it, a read and a preparation their text alone.
TEST_F(FailureHookTest, RecordedTextsOfWritesCarryTheirBoundValues)
{
    failure::reset();
    failure::recordTexts();
    ASSERT_TRUE(save().ok());
    const QStringList runs = failure::texts(failure::Phase::Step);
    ASSERT_EQ(runs.size(), 10) << runs.join('\n').toStdString();
    EXPECT_EQ(runs.mid(1, 4), (QStringList{QStringLiteral("DELETE FROM P WHERE k = 'old'"), QStringLiteral("INSERT INTO P (k, v) VALUES ('n0', 0)"),
                                           QStringLiteral("INSERT INTO P (k, v) VALUES ('n1', 1)"), QStringLiteral("INSERT INTO P (k, v) VALUES ('n2', 2)")}));
    EXPECT_TRUE(runs.contains(QStringLiteral("SELECT count(*) FROM P"))) << runs.join('\n').toStdString();
    EXPECT_TRUE(failure::texts(failure::Phase::Prepare).contains(QStringLiteral("INSERT INTO P (k, v) VALUES (?, ?)")));
}

TEST_F(FailureHookTest, EveryStatementFailingInTurnLeavesTheDatabaseAsBefore)
{
    const QString before = contents();
    for (failure::Phase phase : {failure::Phase::Prepare, failure::Phase::Step, failure::Phase::Commit}) {
        failure::reset();
        ASSERT_TRUE(save().ok());
        const long long total = failure::counts().of(phase);
        ASSERT_GT(total, 0);
        // Back to the state before the save.
        exec(QStringLiteral("DELETE FROM P"));
        exec(QStringLiteral("INSERT INTO P VALUES ('old', 1)"));
        for (long long n = 1; n <= total; ++n) {
            failure::failAt(n, phase);
            const DbError e = save();
            SCOPED_TRACE(testing::Message() << "phase " << int(phase) << " statement " << n);
            EXPECT_TRUE(failure::fired());
            EXPECT_EQ(e.number, jet::DiskError);
            EXPECT_TRUE(e.description.contains(QStringLiteral("fallo provocado"))) << e.description.toStdString();
            failure::reset();
            EXPECT_FALSE(db->inTransaction());
            EXPECT_EQ(contents(), before);
        }
    }
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")).value().toString(), QStringLiteral("ok"));
    // Disarmed, the same save goes through.
    EXPECT_TRUE(save().ok());
    EXPECT_EQ(contents(), QStringLiteral("n0=0,n1=1,n2=2,rs=9"));
}

TEST_F(FailureHookTest, OpeningAndTheLogonAreCounted)
{
    db.reset();
    failure::reset();
    ASSERT_TRUE(openDb());
    const long long total = failure::counts().steps;
    EXPECT_GE(total, 3); // the account, the schema read, the journal mode
    for (long long n = 1; n <= total; ++n) {
        failure::failAt(n);
        DbError e;
        EXPECT_FALSE(openDb(&e)) << n;
        EXPECT_EQ(e.number, jet::DiskError) << n;
    }
    failure::reset();
    EXPECT_TRUE(openDb());
}

TEST(FailureHookSetting, ParsesCountAndPhase)
{
    struct {
        const char* text;
        bool ok;
        long long n;
        failure::Phase phase;
    } cases[] = {
        {"7", true, 7, failure::Phase::Step},
        {"12:prepare", true, 12, failure::Phase::Prepare},
        {" 3 : COMMIT ", true, 3, failure::Phase::Commit},
        {"5:step", true, 5, failure::Phase::Step},
        {"", false, 0, failure::Phase::Step},
        {"x", false, 0, failure::Phase::Step},
        {"4:later", false, 0, failure::Phase::Step},
        {"-2", false, 0, failure::Phase::Step},
    };
    for (const auto& c : cases) {
        long long n = 0;
        failure::Phase phase = failure::Phase::Step;
        EXPECT_EQ(failure::parseSetting(QString::fromLatin1(c.text), &n, &phase), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(n, c.n) << c.text;
            EXPECT_EQ(phase, c.phase) << c.text;
        }
    }
}

// Run in a process of its own by the test below (ctest never runs it by itself): its first open reads the
// environment.
TEST(FailureHookChild, OpensWithTheSettingOfItsEnvironment)
{
    if (!qEnvironmentVariableIsSet("KV744_HOOK_CHILD_DIR"))
        GTEST_SKIP() << "run by ProgramsReadTheSettingAndReportTheirCounts";
    const QString dir = qEnvironmentVariable("KV744_HOOK_CHILD_DIR");
    const auto opened = db::Database::open(dir + QStringLiteral("/host.db"), dir + QStringLiteral("/KV000.MDW"),
                                           qEnvironmentVariable("KV744_HOOK_CHILD_USER"),
                                           qEnvironmentVariable("KV744_HOOK_CHILD_PASSWORD"));
    EXPECT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().number, jet::DiskError);
}

TEST_F(FailureHookTest, ProgramsReadTheSettingAndReportTheirCounts)
{
    const QString countFile = dir.filePath(QStringLiteral("counts.txt"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KV744_HOOK_CHILD_DIR"), dir.path());
    env.insert(QStringLiteral("KV744_HOOK_CHILD_USER"), QString::fromLatin1(kUser));
    env.insert(QStringLiteral("KV744_HOOK_CHILD_PASSWORD"), QString::fromLatin1(kPassword));
    env.insert(QStringLiteral("KV744_FAIL_AT_STATEMENT"), QStringLiteral("2:step"));
    env.insert(QStringLiteral("KV744_STATEMENT_COUNT_FILE"), countFile);
    child.setProcessEnvironment(env);
    child.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")), {QStringLiteral("--gtest_filter=FailureHookChild.*")});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
    QFile f(countFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> parts = f.readAll().trimmed().split(' ');
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[1].toInt(), 2); // stopped at the second statement
}
