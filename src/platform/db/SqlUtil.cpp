/*
 * Carries values between QVariant and SQLite and runs the layer's own one-shot statements. On the
 * way in, ToStored() reduces a value to a few storage forms and BindValue() binds that form; on
 * the way out, ColumnValue() reads the same forms and Shown() turns them into dates and plain
 * ints. Prepared owns a statement from PrepareOne() to its finalizing, and its first step passes
 * through BeforeFirstStep(), which may refuse it. ExecRaw() and Column() put these pieces together
 * for statements whose rows are skipped and for single-column reads.
 */
#include "platform/db/SqlUtil.h"
#include "platform/db/Opening.h"

#include "platform/db/FailureHook.h"
#include "platform/runtime/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QMetaType>

#include <sqlite3.h>

#include <limits>

namespace db::detail {

// Doubling the inner quotes keeps a name in one piece: a"b becomes "a""b".
QString Quote(const QString& identifier)
{
    QString s = identifier;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString QuoteLiteral(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

QVariant ToStored(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    const int id = v.metaType().id();
    switch (id) {
    case QMetaType::Bool:
        return QVariant(qlonglong(v.toBool() ? 1 : 0));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QVariant(v.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = v.toULongLong();
        // 9223372036854775807 still fits and stays an integer; one more becomes a double, which
        // loses exact digits.
        if (u > qulonglong(std::numeric_limits<qlonglong>::max()))
            return QVariant(double(u));
        return QVariant(qlonglong(u));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant(v.toDouble());
    case QMetaType::QDate:
        return QVariant(v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    case QMetaType::QDateTime:
        return QVariant(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case QMetaType::QTime:
        return QVariant(v.toTime().toString(QStringLiteral("HH:mm:ss")));
    case QMetaType::QByteArray:
        return v;
    case QMetaType::QString:
        return v;
    default:
        break;
    }
    if (v.metaType() == QMetaType::fromType<rt::Decimal>())
        return QVariant(v.value<rt::Decimal>().toString());
    return QVariant(v.toString());
}

DbError BindValue(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    // Tested on the original value, before ToStored() turns such a number into a double and the
    // overflow can no longer be seen.
    const int id = value.metaType().id();
    if ((id == QMetaType::ULongLong || id == QMetaType::ULong) && !value.isNull()
        && value.toULongLong() > qulonglong(std::numeric_limits<qlonglong>::max()))
        return DbError::make(jet::NumericOverflow, value.toString());
    const QVariant v = ToStored(value);
    int rc;
    if (v.isNull()) {
        rc = sqlite3_bind_null(stmt, index);
    } else {
        switch (v.metaType().id()) {
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(stmt, index, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            // SQLITE_TRANSIENT makes SQLite take its own copy, needed because b dies at the end of
            // this block. An empty array has a non-null constData(), so it is bound as a
            // zero-length blob and not as Null.
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob64(stmt, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray u = v.toString().toUtf8();
            rc = sqlite3_bind_text64(stmt, index, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc == SQLITE_OK)
        return {};
    return DbError::make(rc == SQLITE_TOOBIG ? jet::TextTooLong : jet::TypeConversion);
}

DbError BindAll(sqlite3_stmt* stmt, const QVariantList& params)
{
    // The count is compared first because SQLite itself reads an unbound placeholder as Null
    // without complaint. Values count from 0 and placeholders from 1, hence i + 1 below.
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != params.size())
        return DbError::make(jet::TooFewParameters,
                             QStringLiteral("se esperaban %1 y se dieron %2").arg(expected).arg(params.size()));
    for (int i = 0; i < params.size(); ++i) {
        DbError e = BindValue(stmt, i + 1, params[i]);
        if (!e.ok())
            return e;
    }
    return {};
}

QVariant ColumnValue(sqlite3_stmt* stmt, int col)
{
    // The type is asked before the value is read, since SQLite leaves it undefined after a
    // conversion. For blobs and text the pointer is fetched before the byte count, so that the
    // count belongs to that form.
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, col));
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(stmt, col);
        const int n = sqlite3_column_bytes(stmt, col);
        return QVariant(QByteArray(static_cast<const char*>(p), n));
    }
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
        const int n = sqlite3_column_bytes(stmt, col);
        return QVariant(QString::fromUtf8(p, n));
    }
    }
}

QVariant DateFromStored(const QVariant& stored)
{
    if (stored.metaType().id() != QMetaType::QString)
        return stored;
    const QString s = stored.toString();
    // The length picks the format: 10 characters for "2024-02-29", 19 for "2024-02-29 08:30:00".
    // Text that is not a real date, such as "2023-02-30", falls through and is returned as stored.
    if (s.size() == 10) {
        const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            return d;
    } else if (s.size() == 19) {
        QString t = s;
        // Position 10 is the separator; overwriting it lets "2024-02-29T08:30:00" parse with the
        // same format.
        t[10] = QLatin1Char(' ');
        const QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (dt.isValid())
            return dt;
    }
    return stored;
}

QVariant Shown(const QVariant& stored, bool isDate)
{
    if (!stored.isValid() || stored.isNull())
        return {};
    if (isDate)
        return DateFromStored(stored);
    if (stored.metaType().id() == QMetaType::LongLong) {
        const qlonglong v = stored.toLongLong();
        // 2147483647 comes back as int, 2147483648 stays a qlonglong.
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return QVariant(int(v));
    }
    return stored;
}

bool IsDateDeclared(const char* declType)
{
    // SQLite gives no declared type for an expression, so a computed column counts as no date even
    // when built from one.
    if (!declType)
        return false;
    const QString t = QString::fromUtf8(declType).trimmed().toUpper();
    return t == QLatin1String("DATE") || t == QLatin1String("DATETIME") || t == QLatin1String("TIMESTAMP");
}

int PrepareOne(sqlite3* db, const QByteArray& u, sqlite3_stmt** out, bool* more)
{
    const char* tail = nullptr;
    sqlite3_stmt* stmt = nullptr;
    *out = nullptr;
    *more = false;
    int rc = sqlite3_prepare_v2(db, u.constData(), int(u.size()), &stmt, &tail);
    if (rc != SQLITE_OK) {
        if (stmt)
            sqlite3_finalize(stmt);
        return rc;
    }
    // SQLite reports success with no statement for a text of blanks or comments; callers get an
    // error code in its place.
    if (!stmt)
        return SQLITE_MISUSE; // empty statement
    if (tail && tail < u.constData() + u.size()) {
        // Anything but blanks and comments after the statement is a second statement.
        sqlite3_stmt* next = nullptr;
        // The rest is prepared just to see whether it holds something: "SELECT 1; -- x" yields no
        // statement and leaves `more` false, while a second statement or a syntax error sets it.
        // The first statement is handed out in both cases, and the caller must finalize it.
        rc = sqlite3_prepare_v2(db, tail, int(u.constData() + u.size() - tail), &next, nullptr);
        *more = rc != SQLITE_OK || next != nullptr;
        if (next)
            sqlite3_finalize(next);
    }
    *out = stmt;
    return SQLITE_OK;
}

// The test is on the beginning of the text, so "ROLLBACK TO x" matches as well.
bool IsRollbackText(const QString& sql) { return sql.trimmed().startsWith(QLatin1String("ROLLBACK"), Qt::CaseInsensitive); }

Prepared::Prepared(sqlite3* db, const QString& sql, Counting counting)
    : counted_(counting == Counting::Counted && !IsRollbackText(sql)), commit_(IsCommitText(sql))
{
    // When the hook gives an error, nothing is prepared: stmt_ stays null, rc_ holds the code and
    // ok() is false.
    if (counted_) {
        rc_ = CountPrepare(sql);
        if (rc_ != SQLITE_OK)
            return;
    }
    rc_ = PrepareOne(db, sql.toUtf8(), &stmt_, &more_);
}

Prepared::~Prepared()
{
    if (stmt_)
        sqlite3_finalize(stmt_);
}

int BeforeFirstStep(sqlite3_stmt* stmt, bool counted, bool isCommit)
{
    if (counted) {
        if (const int rc = CountStep(isCommit, stmt); rc != SQLITE_OK)
            return rc;
    }
    sqlite3* db = sqlite3_db_handle(stmt);
    // A commit (COMMIT, END, RELEASE) of a file replaced at its name would write into the log the new file is
    // read through: refused, and the caller rolls back.
    if (!sqlite3_get_autocommit(db))
        return isCommit && !StillAtItsName(db) ? kReplacedFile : SQLITE_OK;
    bool begins = !sqlite3_stmt_readonly(stmt);
    // SQLite calls a plain BEGIN or SAVEPOINT read-only, so these are recognised by their text;
    // nine characters are enough for the longer word. A plain read in autocommit passes without
    // the file check.
    if (!begins) {
        const QByteArray text = QByteArray(sqlite3_sql(stmt)).trimmed().left(9).toUpper();
        begins = text.startsWith("BEGIN") || text.startsWith("SAVEPOINT");
    }
    if (!begins || StillAtItsName(db))
        return SQLITE_OK;
    // Refused: the pages this connection committed to the file it holds go into that file now.
    MovePagesIntoHeldFile(db, false);
    return kReplacedFile;
}

int Prepared::step()
{
    if (!started_) {
        started_ = true;
        if (const int rc = BeforeFirstStep(stmt_, counted_, commit_); rc != SQLITE_OK)
            return rc;
    }
    return sqlite3_step(stmt_);
}

int ExecRaw(sqlite3* db, const QString& sql, const QVariantList& params, Counting counting)
{
    Prepared st(db, sql, counting);
    if (!st.ok())
        return st.prepareResult();
    // Checked before the first step, so a text with two statements has no effect at all.
    if (st.hasMore())
        return SQLITE_MISUSE;
    if (!BindAll(st.get(), params).ok())
        return SQLITE_RANGE;
    int rc;
    // Rows are stepped over because a statement has done its whole work only at SQLITE_DONE, which
    // is then reported as SQLITE_OK.
    while ((rc = st.step()) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

QVariantList Column(sqlite3* db, const QString& sql, const QVariantList& params)
{
    QVariantList out;
    Prepared st(db, sql, Counting::Uncounted);
    // A failed prepare or bind gives the same empty list as a query without rows; a caller that
    // must tell them apart has to use Prepared itself.
    if (!st.ok() || !BindAll(st.get(), params).ok())
        return out;
    while (st.step() == SQLITE_ROW)
        out.append(ColumnValue(st.get(), 0));
    return out;
}

} // namespace db::detail
