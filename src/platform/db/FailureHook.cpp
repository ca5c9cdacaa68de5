/*
 * Counts the statements the database layer prepares, runs and commits, and makes a chosen one
 * fail. CountPrepare and CountStep send each statement to Hit, which advances the phase's counter,
 * keeps the text while recording is on, and compares the new count with the armed number. A match
 * disarms the hook and returns kInjectedFailure to the layer, which can then fetch the message
 * with InjectedDescription. The state is shared by the whole process: atomics hold the counts and
 * the arming, and a mutex guards the texts. Since failAt() starts with reset(), recordTexts() has
 * to be called after either of them.
 */
#include "platform/db/FailureHook.h"

#include "platform/runtime/TestHooks.h"

#include <QFile>
#include <QMutex>
#include <QRegularExpression>

#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace db::failure {

namespace {

std::atomic<long long> g_prepares{0};
std::atomic<long long> g_steps{0};
std::atomic<long long> g_commits{0};
// Counted from 1; 0 means disarmed. Firing puts it back to 0, so g_fired is what tells a spent
// failure from one that was not armed.
std::atomic<long long> g_failAt{0};
std::atomic<int> g_phase{int(Phase::Step)};
std::atomic<bool> g_fired{false};
std::atomic<bool> g_recording{false};

QMutex g_textMutex;
QString g_lastText;
QString g_countFile;
QStringList g_texts[3]; // by phase, under g_textMutex

const char* PhaseName(Phase p)
{
    switch (p) {
    case Phase::Prepare:
        return "prepare";
    case Phase::Commit:
        return "commit";
    case Phase::Step:
        break;
    }
    return "step";
}

void Record(Phase phase, long long n, const QString& text)
{
    // The number was taken before this lock, so threads can arrive out of order. If n = 3 comes
    // while one text is held, places 2 and 3 are added empty and the second statement fills its
    // own later.
    QMutexLocker lock(&g_textMutex);
    QStringList& texts = g_texts[int(phase)];
    while (texts.size() < n)
        texts.append(QString());
    texts[n - 1] = text.trimmed();
}

QString Text(const QString& sql) { return sql; }
// A statement that writes is kept with the values bound to it, so that each row it writes is told from the
// others; a read by its text alone.
QString Text(sqlite3_stmt* stmt)
{
    if (!sqlite3_stmt_readonly(stmt)) {
        // SQLite returns null when it lacks memory or the expansion exceeds its length limit; the
        // unexpanded text is used then. The buffer belongs to the caller, hence the copy before
        // sqlite3_free.
        if (char* expanded = sqlite3_expanded_sql(stmt)) {
            const QString text = QString::fromUtf8(expanded);
            sqlite3_free(expanded);
            return text;
        }
    }
    return QString::fromUtf8(sqlite3_sql(stmt));
}

// Counts one statement of `phase`; true when it is the one to fail.
template <typename Sql>
bool Hit(Phase phase, std::atomic<long long>& counter, const Sql& sql)
{
    // The atomic increment gives each statement its own number, even when threads count at once.
    const long long n = ++counter;
    if (g_recording.load())
        Record(phase, n, Text(sql));
    if (g_failAt.load() <= 0 || g_phase.load() != int(phase) || n != g_failAt.load())
        return false;
    // After failAt(3), runs 1 and 2 stop at the test above; run 3 swaps the 3 for 0 and fails; run
    // 4 finds the hook disarmed.
    long long expected = n;
    if (!g_failAt.compare_exchange_strong(expected, 0))
        return false; // another thread took it
    g_fired = true;
    QMutexLocker lock(&g_textMutex);
    g_lastText = QStringLiteral("fallo provocado en la sentencia %1 (%2)").arg(n).arg(QLatin1String(PhaseName(phase)));
    return true;
}

// Takes no arguments because std::atexit calls it, so the path comes from g_countFile. A file that
// cannot be opened is passed over.
void WriteCounts()
{
    QFile f(g_countFile);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QByteArray::number(g_prepares.load()) + ' ' + QByteArray::number(g_steps.load()) + ' '
                + QByteArray::number(g_commits.load()) + '\n');
}

} // namespace

void reset()
{
    // Disarmed before the counters go to zero, so that a statement counted meanwhile on another
    // thread cannot reach the old number afresh.
    g_failAt = 0;
    g_prepares = 0;
    g_steps = 0;
    g_commits = 0;
    g_fired = false;
    g_recording = false;
    QMutexLocker lock(&g_textMutex);
    for (QStringList& texts : g_texts)
        texts.clear();
}

void failAt(long long n, Phase phase)
{
    reset();
    // The phase is stored before the number: a thread that sees the new number in Hit also sees
    // its phase.
    g_phase = int(phase);
    g_failAt = n > 0 ? n : 0;
}

// Three separate loads, so the counts agree with each other only while no other thread is running
// statements.
Counts counts() { return {g_prepares.load(), g_steps.load(), g_commits.load()}; }

bool fired() { return g_fired.load(); }

bool watching()
{
    return g_failAt.load() > 0 || g_recording.load();
}

// Leaves the counts as they are: statements counted earlier appear as empty entries in texts().
void recordTexts() { g_recording = true; }

QStringList texts(Phase phase)
{
    QMutexLocker lock(&g_textMutex);
    return g_texts[int(phase)];
}

bool parseSetting(const QString& text, long long* n, Phase* phase)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d+)\s*(?::\s*(prepare|step|commit)\s*)?$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    // "12: Commit" gives 12 and Phase::Commit; "12:" does not match and leaves both outputs
    // untouched. Digits too large for a long long return false, but the outputs have been written
    // by then.
    bool ok = false;
    *n = m.captured(1).toLongLong(&ok);
    const QString p = m.captured(2).toLower();
    *phase = p == QLatin1String("prepare") ? Phase::Prepare : p == QLatin1String("commit") ? Phase::Commit
                                                                                           : Phase::Step;
    return ok;
}

void configureFromEnvironment()
{
    static std::once_flag once;
    // Later opens must not run this again, since failAt() would zero the counts and arm a failure
    // that had already fired.
    std::call_once(once, [] {
        long long n = 0;
        Phase phase = Phase::Step;
        const QString setting = rt::TestSetting("KV744_FAIL_AT_STATEMENT");
        if (!setting.isEmpty() && parseSetting(setting, &n, &phase))
            failAt(n, phase);
        g_countFile = rt::TestSetting("KV744_STATEMENT_COUNT_FILE");
        if (!g_countFile.isEmpty())
            std::atexit(WriteCounts);
    });
}

} // namespace db::failure

namespace db::detail {

int CountPrepare(const QString& sql)
{
    return failure::Hit(failure::Phase::Prepare, failure::g_prepares, sql) ? kInjectedFailure : 0;
}

int CountStep(bool isCommit, sqlite3_stmt* stmt)
{
    const bool step = failure::Hit(failure::Phase::Step, failure::g_steps, stmt);
    // A commit counts in both phases, so BEGIN, INSERT, COMMIT make 3 steps and 1 commit. Being a
    // statement of its own, this count advances even when the step has just failed.
    const bool commit = isCommit && failure::Hit(failure::Phase::Commit, failure::g_commits, stmt);
    return step || commit ? kInjectedFailure : 0;
}

QString InjectedDescription()
{
    QMutexLocker lock(&failure::g_textMutex);
    return failure::g_lastText;
}

bool IsCommitText(const QString& sql)
{
    // Matches the start of the text, so "COMMIT TRANSACTION" and "release sp1" both count.
    const QString t = sql.trimmed();
    return t.startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive)
           || t.startsWith(QLatin1String("END"), Qt::CaseInsensitive)
           || t.startsWith(QLatin1String("RELEASE"), Qt::CaseInsensitive);
}

} // namespace db::detail
