/*
 * Builds a throwaway database and its workgroup file in a temporary folder, and runs the
 * statements and queries tests make on it. The constructor creates both files first and then
 * connects through openAnother, the same path reopen() takes. The query helpers turn recordsets
 * into text lists, and Dump and IntegrityCheck are built on them. Failures to create files or read
 * rows are recorded as non-fatal test failures, so the helpers still return, with an empty list or
 * a null connection.
 */
#include "Database.h"

#include "Environment.h"

namespace kvtest {

namespace {

// Marks NULL visibly, so that Rows tells it from an empty string.
QString Text(const QVariant& v) { return v.isNull() ? QStringLiteral("<null>") : v.toString(); }

} // namespace

ScratchDatabase::ScratchDatabase(const QString& fileName, bool fast)
{
    EXPECT_TRUE(dir.isValid());
    path = dir.filePath(fileName);
    workgroupPath = dir.filePath(QStringLiteral("KV000.MDW"));
    {
        const auto created = db::Database::create(path);
        EXPECT_TRUE(created.ok()) << created.error().description.toStdString();
    }
    {
        // Lives only for this block: the variable has its old value back before the database is
        // opened.
        const ScopedEnv cheap("KV744_PASSWORD_COST", "minimum");
        const db::DbError e = db::Database::createWorkgroup(workgroupPath, QLatin1String(kUser), QLatin1String(kPassword));
        EXPECT_TRUE(e.ok()) << e.description.toStdString();
    }
    db_ = openAnother();
    if (db_ && fast) {
        EXPECT_TRUE(Exec(*db_, QStringLiteral("PRAGMA synchronous=OFF")));
    }
}

std::unique_ptr<db::Database> ScratchDatabase::openAnother(db::DbError* err) const
{
    auto opened = db::Database::open(path, workgroupPath, QLatin1String(kUser), QLatin1String(kPassword));
    const db::DbError& e = opened.error();
    // With `err` the caller judges the outcome, so a refused opening can be expected; without it a
    // failure fails the test.
    if (err)
        *err = e;
    else
        EXPECT_TRUE(opened.ok()) << e.number << " " << e.description.toStdString();
    return opened.ok() ? opened.take() : nullptr;
}

::testing::AssertionResult Exec(db::Database& db, const QString& sql, const QVariantList& values)
{
    const db::DbError e = db.execute(sql, values);
    if (e.ok())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << sql.toStdString() << ": " << e.number << " " << e.description.toStdString();
}

QStringList Rows(db::Database& db, const QString& sql, const QVariantList& values)
{
    QStringList out;
    const db::Result<std::unique_ptr<db::Recordset>> read = db.openRecordset(sql, values);
    EXPECT_TRUE(read.ok()) << sql.toStdString() << ": " << (read.ok() ? std::string() : read.error().description.toStdString());
    // Borrowed from `read`, which must outlive the loop; null after a failed query, so the loop is
    // skipped.
    db::Recordset* rs = read.ok() ? read->get() : nullptr;
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        QStringList fields;
        for (int i = 0; i < rs->FieldCount(); ++i)
            fields << Text(rs->Fields(i));
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

QStringList Column(db::Database& db, const QString& sql, const QVariantList& values)
{
    QStringList out;
    const db::Result<std::unique_ptr<db::Recordset>> read = db.openRecordset(sql, values);
    EXPECT_TRUE(read.ok()) << sql.toStdString() << ": " << (read.ok() ? std::string() : read.error().description.toStdString());
    db::Recordset* rs = read.ok() ? read->get() : nullptr;
    // Unlike Rows, NULL comes out here as an empty string.
    for (; rs && !rs->Eof(); rs->MoveNext())
        out << rs->Fields(0).toString();
    return out;
}

int Count(db::Database& db, const QString& sql, const QVariantList& values)
{
    return db.scalar(sql, values).value().toInt();
}

QString Dump(db::Database& db)
{
    QString out;
    for (const QString& table :
         Column(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"))) {
        out += QStringLiteral("## ") + table + QLatin1Char('\n');
        // With rowid first, a row deleted and inserted again under another rowid shows as a change
        // even if its fields are equal: "1|a" against "2|a".
        for (const QString& row : Rows(db, QStringLiteral("SELECT rowid, * FROM \"") + table
                                               + QStringLiteral("\" ORDER BY rowid")))
            out += row + QLatin1Char('\n');
    }
    return out;
}

QString IntegrityCheck(db::Database& db)
{
    // SQLite gives one row per problem found, hence the join.
    return Column(db, QStringLiteral("PRAGMA integrity_check")).join(QLatin1Char('\n'));
}

} // namespace kvtest
