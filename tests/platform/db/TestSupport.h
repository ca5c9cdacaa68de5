#pragma once

#include "platform/db/Database.h"

#include "support/Database.h"
#include "support/Environment.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

// Test helpers: a scratch database of the shared test support (a folder of its own, the workgroup
// file and one account) opened with a short busy timeout; the tables each test needs are its own,
// since their shapes are what this layer is tested on.
class DbFixture : public ::testing::Test {
protected:
    static constexpr const char* kUser = kvtest::kUser;
    static constexpr const char* kPassword = kvtest::kPassword;

    void SetUp() override
    {
        ASSERT_TRUE(scratch);
        scratch.close();
        db = openDb();
        ASSERT_TRUE(db);
    }

    // Another connection to the database; without `err` a failure fails the test.
    std::unique_ptr<db::Database> openDb(db::DbError* err = nullptr) { return scratch.openAnother(err); }

    // Runs a statement that must succeed.
    void exec(const QString& sql, const QVariantList& params = {}) { ASSERT_TRUE(kvtest::Exec(*db, sql, params)); }

    // Workgroup accounts the tests make themselves take the cheapest key derivation too: the tests
    // open the database many times.
    kvtest::ScopedEnv cheapAccounts{"KV744_PASSWORD_COST", "minimum"};
    kvtest::ScratchDatabase scratch{QStringLiteral("host.db"), false};
    QTemporaryDir& dir = scratch.dir;
    const QString& dbPath = scratch.path;
    const QString& wgPath = scratch.workgroupPath;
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
