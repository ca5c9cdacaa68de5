#pragma once

// Scratch databases and the queries tests make on them.

#include "support/Printers.h"

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <gtest/gtest.h>

#include <memory>

namespace kvtest {

// The account of every scratch workgroup file.
inline constexpr const char* kUser = "tstuser1";
inline constexpr const char* kPassword = "tstpass1";

// A database file in a folder of its own, with a workgroup file holding kUser, opened as a program
// opens it (db::Database::open). `fast` turns synchronous writes off: a test needs no durability.
// The account is written at the cheapest key derivation, so that opening it again costs nothing.
class ScratchDatabase {
public:
    explicit ScratchDatabase(const QString& fileName = QStringLiteral("KV000.db"), bool fast = true);

    db::Database& db() { return *db_; }
    db::Database* operator->() { return db_.get(); }
    explicit operator bool() const { return db_ != nullptr; }

    // A second connection to the same file, as another program holds one.
    std::unique_ptr<db::Database> openAnother(db::DbError* err = nullptr) const;
    void close() { db_.reset(); }
    void reopen() { db_ = openAnother(); }
    // Hands the connection over (to an application state, which then owns it); db() is gone.
    std::unique_ptr<db::Database> take() { return std::move(db_); }

    QTemporaryDir dir;
    QString path;          // the database file
    QString workgroupPath; // KV000.MDW beside it

private:
    std::unique_ptr<db::Database> db_;
};

// Runs a statement; the result says what failed (use with ASSERT_TRUE / EXPECT_TRUE).
::testing::AssertionResult Exec(db::Database& db, const QString& sql, const QVariantList& values = {});

// The rows of a query as "a|b|<null>" lines, in the order the query gives them.
QStringList Rows(db::Database& db, const QString& sql, const QVariantList& values = {});
// The first column of every row, as text.
QStringList Column(db::Database& db, const QString& sql, const QVariantList& values = {});
// The first column of the first row as an integer (a COUNT(*)).
int Count(db::Database& db, const QString& sql, const QVariantList& values = {});
// Every row of every table, tables by name and rows in storage order: compare two to see that an
// operation changed nothing.
QString Dump(db::Database& db);
// PRAGMA integrity_check's answer ("ok" for a sound file).
QString IntegrityCheck(db::Database& db);

} // namespace kvtest
