#pragma once

#include "platform/db/Database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

// Test helpers: a scratch folder with a database, its workgroup file and one account.
class DbFixture : public ::testing::Test {
protected:
    static constexpr const char* kUser = "tester01";
    static constexpr const char* kPassword = "s3cr3t-pw";

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dbPath = dir.filePath(QStringLiteral("host.db"));
        wgPath = dir.filePath(QStringLiteral("KV000.MDW"));
        db::Database::setDefaultBusyTimeout(200);
        // Workgroup accounts made with the cheapest key derivation: the tests open the database many times.
        qputenv("KV744_PASSWORD_COST", "minimum");
        {
            db::DbError e;
            auto created = db::Database::create(dbPath, &e);
            ASSERT_TRUE(created) << e.description.toStdString();
        }
        ASSERT_TRUE(db::Database::createWorkgroup(wgPath, QString::fromLatin1(kUser), QString::fromLatin1(kPassword)).ok());
        db = openDb();
        ASSERT_TRUE(db);
    }

    std::unique_ptr<db::Database> openDb(db::DbError* err = nullptr)
    {
        return db::Database::open(dbPath, wgPath, QString::fromLatin1(kUser), QString::fromLatin1(kPassword), err);
    }

    // Runs a statement that must succeed.
    void exec(const QString& sql, const QVariantList& params = {})
    {
        const db::DbError e = db->execute(sql, params);
        ASSERT_TRUE(e.ok()) << sql.toStdString() << " -> " << e.number << " " << e.description.toStdString();
    }

    QTemporaryDir dir;
    QString dbPath;
    QString wgPath;
    std::unique_ptr<db::Database> db;
};

// A plain SQLite connection, as another program would hold one.
struct RawConnection {
    explicit RawConnection(const QString& path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(h, 50);
    }
    ~RawConnection() { sqlite3_close_v2(h); }
    int exec(const char* sql) { return sqlite3_exec(h, sql, nullptr, nullptr, nullptr); }
    sqlite3* h = nullptr;
};
