#pragma once

#include <QString>
#include <QStringList>

struct sqlite3_stmt;

// Failure injection for tests: makes the Nth statement the database layer runs fail, so that every error path
// of an operation (the rollback after a failed INSERT, after a failed COMMIT, ...) can be exercised in turn.
//
// What is counted, process-wide, every connection and thread together:
//  - Phase::Prepare counts preparations: each time the layer prepares a statement or takes one from a
//    connection's cache. The Nth fails as a preparation error (nothing runs).
//  - Phase::Step counts runs: each first step of a statement after it was prepared, bound or reset (a
//    recordset's query, one execute(), one run of a db::Statement, BEGIN, SAVEPOINT, COMMIT, RELEASE, the
//    statements of the open and of the logon check). The Nth fails before it runs.
//  - Phase::Commit counts the runs of COMMIT, END and RELEASE only; the Nth fails before it runs.
// ROLLBACK (and the RELEASE that ends a rolled-back savepoint) is never counted nor failed, nor are the
// layer's reads of its own catalogue (PRAGMA table_info and the like).
//
// An injected failure is reported as a disk error, 3043, like an I/O failure of the file, with "fallo
// provocado" and the statement number in the description; it fires once, and later statements run normally.
//
// Tests arm it with db::failure::failAt(n, phase) and read the counts with db::failure::counts() after
// db::failure::reset(): an operation that ran C statements is tried with n = 1..C. With db::failure::recordTexts()
// the counting run also keeps the text of each statement it counts, so that a walk can choose which to fail. Programs of a test build
// (KV744_TEST_HOOKS, platform/runtime/TestHooks.h) read
//   KV744_FAIL_AT_STATEMENT=N[:prepare|step|commit]    (phase step when omitted)
// at their first open or create of a database, and, when KV744_STATEMENT_COUNT_FILE names a file, write
// "<prepares> <steps> <commits>\n" to it when they exit, so end-to-end tests can loop over a whole program run.
namespace db::failure {

enum class Phase { Prepare,
                   Step,
                   Commit };

struct Counts {
    long long prepares = 0;
    long long steps = 0;
    long long commits = 0;
    long long of(Phase p) const { return p == Phase::Prepare ? prepares : p == Phase::Step ? steps
                                                                                           : commits; }
};

// Zeroes the counts and disarms the hook.
void reset();
// Arms the hook: the nth statement of `phase` counted from now on (counts are zeroed) fails. n <= 0 disarms.
void failAt(long long n, Phase phase = Phase::Step);
[[nodiscard]] Counts counts();
// True once an armed failure has fired.
[[nodiscard]] bool fired();
// True while a failure is armed and has not fired, or the texts are kept: what runs now is watched.
[[nodiscard]] bool watching();
// Keeps, from now until the next reset() or failAt(), the text of each statement counted: texts(phase)[n - 1] is
// the nth one's of that phase (trimmed). A run (Step, Commit) of a statement that writes is kept with the values
// bound to it (sqlite3_expanded_sql), so that the rows a repeated INSERT or UPDATE writes are told apart; a
// preparation and a read are kept as their text.
void recordTexts();
[[nodiscard]] QStringList texts(Phase phase);
// Reads KV744_FAIL_AT_STATEMENT and KV744_STATEMENT_COUNT_FILE in a test build, once per process (the layer calls it when a
// database is opened or created).
void configureFromEnvironment();
// Parses "N[:prepare|step|commit]"; false when the text is not of that form.
[[nodiscard]] bool parseSetting(const QString& text, long long* n, Phase* phase);

} // namespace db::failure

namespace db::detail {

// SQLite-style result of an injected failure: an I/O error with an extended code of our own.
constexpr int kInjectedFailure = 10 | (200 << 8); // SQLITE_IOERR | 200 << 8

// The layer's calls, with the statement's text: 0 to go on, kInjectedFailure when this statement must fail.
[[nodiscard]] int CountPrepare(const QString& sql);
[[nodiscard]] int CountStep(bool isCommit, sqlite3_stmt* stmt);
// Description of the last injected failure ("fallo provocado en la sentencia n (fase)").
[[nodiscard]] QString InjectedDescription();
// True for COMMIT, END and RELEASE texts.
[[nodiscard]] bool IsCommitText(const QString& sql);

} // namespace db::detail
