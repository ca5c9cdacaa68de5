#include "platform/db/SqlUtil.h"

#include "platform/runtime/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QMetaType>

#include <sqlite3.h>

namespace db::detail {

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
    case QMetaType::Bool: return QVariant(qlonglong(v.toBool() ? 1 : 0));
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
    case QMetaType::ULongLong:
        return QVariant(qlonglong(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant(v.toDouble());
    case QMetaType::QDate: return QVariant(v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    case QMetaType::QDateTime:
        return QVariant(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case QMetaType::QTime: return QVariant(v.toTime().toString(QStringLiteral("HH:mm:ss")));
    case QMetaType::QByteArray: return v;
    case QMetaType::QString: return v;
    default:
        break;
    }
    if (v.metaType() == QMetaType::fromType<rt::Decimal>())
        return QVariant(v.value<rt::Decimal>().toString());
    return QVariant(v.toString());
}

int Bind(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    const QVariant v = ToStored(value);
    if (v.isNull())
        return sqlite3_bind_null(stmt, index);
    switch (v.metaType().id()) {
    case QMetaType::LongLong: return sqlite3_bind_int64(stmt, index, v.toLongLong());
    case QMetaType::Double: return sqlite3_bind_double(stmt, index, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob64(stmt, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray u = v.toString().toUtf8();
        return sqlite3_bind_text64(stmt, index, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }
    }
}

DbError BindAll(sqlite3_stmt* stmt, const QVariantList& params)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != params.size())
        return DbError::make(jet::TooFewParameters,
                             QStringLiteral("se esperaban %1 y se dieron %2").arg(expected).arg(params.size()));
    for (int i = 0; i < params.size(); ++i) {
        if (Bind(stmt, i + 1, params[i]) != SQLITE_OK)
            return DbError::make(jet::TypeConversion);
    }
    return {};
}

QVariant ColumnValue(sqlite3_stmt* stmt, int col)
{
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(stmt, col)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt, col));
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
    if (s.size() == 10) {
        const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            return d;
    } else if (s.size() == 19) {
        QString t = s;
        t[10] = QLatin1Char(' ');
        const QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (dt.isValid())
            return dt;
    }
    return stored;
}

bool IsDateDeclared(const char* declType)
{
    if (!declType)
        return false;
    const QString t = QString::fromUtf8(declType).trimmed().toUpper();
    return t == QLatin1String("DATE") || t == QLatin1String("DATETIME") || t == QLatin1String("TIMESTAMP");
}

Statement::Statement(sqlite3* db, const QString& sql)
{
    const QByteArray u = sql.toUtf8();
    const char* tail = nullptr;
    rc_ = sqlite3_prepare_v2(db, u.constData(), int(u.size()), &stmt_, &tail);
    if (rc_ != SQLITE_OK && stmt_) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    if (rc_ == SQLITE_OK && !stmt_)
        rc_ = SQLITE_MISUSE;  // empty statement
    if (rc_ == SQLITE_OK && tail && tail < u.constData() + u.size()) {
        // Anything but blanks and comments after the statement is a second statement.
        sqlite3_stmt* next = nullptr;
        const int rc = sqlite3_prepare_v2(db, tail, int(u.constData() + u.size() - tail), &next, nullptr);
        more_ = rc != SQLITE_OK || next != nullptr;
        if (next)
            sqlite3_finalize(next);
    }
}

Statement::~Statement()
{
    if (stmt_)
        sqlite3_finalize(stmt_);
}

int ExecRaw(sqlite3* db, const QString& sql, const QVariantList& params)
{
    Statement st(db, sql);
    if (!st.ok())
        return st.prepareResult();
    if (st.hasMore())
        return SQLITE_MISUSE;
    if (!BindAll(st.get(), params).ok())
        return SQLITE_RANGE;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

QVariantList Column(sqlite3* db, const QString& sql, const QVariantList& params)
{
    QVariantList out;
    Statement st(db, sql);
    if (!st.ok() || !BindAll(st.get(), params).ok())
        return out;
    while (sqlite3_step(st.get()) == SQLITE_ROW)
        out.append(ColumnValue(st.get(), 0));
    return out;
}

} // namespace db::detail

