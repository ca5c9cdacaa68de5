/*
 * Compiles one SQL text once as a SQLite prepared statement, then binds and steps it as often as
 * needed. If compiling fails, the statement pointer stays null and the binding and executing calls
 * return the kept error. Reading goes through liga, then siguiente until it answers false, with
 * the column readers used between steps. Writing goes through ejecuta, or through the
 * one-parameter binders followed by ejecutaLigada. Parameters count from 1, columns from 0.
 */
#include "declaration/store/Sentencia.h"

#include <QDate>
#include <QDateTime>

#include <sqlite3.h>

Sentencia::Sentencia(db::Database& base, const QString& sql) : base_(base), sql_(sql)
{
    const QByteArray u = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(base_.handle(), u.constData(), int(u.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        error_ = base_.mapError(rc, sql_);
        if (stmt_) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
        }
    }
}

Sentencia::~Sentencia()
{
    if (stmt_)
        sqlite3_finalize(stmt_);
}

namespace {

int liga1(sqlite3_stmt* st, int i, const QVariant& v)
{
    // Tested before the type switch: an invalid variant would otherwise reach the default branch
    // and be bound as empty text instead of NULL.
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(st, i);
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::Bool:
        return sqlite3_bind_int(st, i, v.toBool() ? 1 : 0);
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::QDate: {
        // Year-first text sorts in date order: 5 March 2024 becomes "2024-03-05". SQLITE_TRANSIENT
        // makes SQLite copy the bytes, as u dies on return.
        const QByteArray u = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        return sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime: {
        const QByteArray u = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        return sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray u = v.toString().toUtf8();
        return sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    }
}

} // namespace

db::DbError Sentencia::liga(const QVariantList& valores)
{
    if (!stmt_)
        return error_;
    // SQLite refuses to bind a statement that is still being stepped, so a half-read result is
    // dropped first.
    sqlite3_reset(stmt_);
    // SQLite itself would accept too few values, reading the unbound parameters as NULL or as left
    // by the previous run.
    if (valores.size() != sqlite3_bind_parameter_count(stmt_))
        return error_ = db::DbError::make(db::jet::TooFewParameters, sql_);
    for (int i = 0; i < valores.size(); ++i) {
        const int rc = liga1(stmt_, i + 1, valores.at(i));
        if (rc != SQLITE_OK)
            return error_ = base_.mapError(rc, sql_);
    }
    return error_ = {};
}

// False means either the end of the rows or a failure; error_ tells them apart, since liga cleared
// it.
bool Sentencia::siguiente()
{
    if (!stmt_)
        return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        error_ = base_.mapError(rc, sql_);
    return false;
}

db::DbError Sentencia::ejecuta(const QVariantList& valores, int* cambios)
{
    db::DbError e = liga(valores);
    if (!e.ok())
        return e;
    int rc;
    // Rows the statement returns are discarded, but it must be stepped to the end to finish its
    // work.
    do {
        rc = sqlite3_step(stmt_);
    } while (rc == SQLITE_ROW);
    if (rc != SQLITE_DONE) {
        e = base_.mapError(rc, sql_);
        sqlite3_reset(stmt_);
        return error_ = e;
    }
    // Counts the connection's latest INSERT, UPDATE or DELETE; other statements leave the earlier
    // count standing.
    if (cambios)
        *cambios = sqlite3_changes(base_.handle());
    sqlite3_reset(stmt_);
    return {};
}

int Sentencia::columnas() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

QString Sentencia::nombreColumna(int i) const
{
    return stmt_ ? QString::fromUtf8(sqlite3_column_name(stmt_, i)) : QString();
}

// Needs a current row. Blobs take the default branch and are read as UTF-8 text.
QVariant Sentencia::valor(int i) const
{
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt_, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, i));
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(stmt_, i)));
    }
    }
}

Sentencia::Tipo Sentencia::tipo(int i) const
{
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_NULL: return Tipo::Nulo;
    case SQLITE_INTEGER: return Tipo::Entero;
    case SQLITE_FLOAT: return Tipo::Real;
    default: return Tipo::Texto;
    }
}

qint64 Sentencia::entero(int i) const { return sqlite3_column_int64(stmt_, i); }

// The view points into SQLite's memory and lasts only until the next step or reset. Bytes are
// halved into UTF-16 units: 10 bytes give 5.
QStringView Sentencia::texto(int i) const
{
    const auto* p = static_cast<const char16_t*>(sqlite3_column_text16(stmt_, i));
    return QStringView(p, sqlite3_column_bytes16(stmt_, i) / 2);
}

// Does not reset, so the statement must not be mid-run; the other parameters keep their values.
db::DbError Sentencia::ligaValor(int parametro, const QVariant& v)
{
    if (!stmt_)
        return error_;
    const int rc = liga1(stmt_, parametro, v);
    return rc == SQLITE_OK ? db::DbError{} : (error_ = base_.mapError(rc, sql_));
}

// Passes the value on with its SQLite type, without a QVariant; origen must be on a row.
db::DbError Sentencia::ligaColumna(int parametro, const Sentencia& origen, int columna)
{
    if (!stmt_)
        return error_;
    const int rc = sqlite3_bind_value(stmt_, parametro, sqlite3_column_value(origen.stmt_, columna));
    return rc == SQLITE_OK ? db::DbError{} : (error_ = base_.mapError(rc, sql_));
}

db::DbError Sentencia::ejecutaLigada()
{
    if (!stmt_)
        return error_;
    int rc;
    do {
        rc = sqlite3_step(stmt_);
    } while (rc == SQLITE_ROW);
    db::DbError e;
    if (rc != SQLITE_DONE)
        e = error_ = base_.mapError(rc, sql_);
    // The reset keeps the bindings, so a loop need only rebind the parameters that change.
    sqlite3_reset(stmt_);
    return e;
}

const char* Sentencia::textoUtf8(int i, int* bytes) const
{
    // Text before length: the first call may convert the value, and the byte count must be that of
    // the converted text.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    *bytes = sqlite3_column_bytes(stmt_, i);
    return p;
}

db::DbError Sentencia::ligaTexto(int parametro, const char* utf8, int bytes)
{
    if (!stmt_)
        return error_;
    // The bytes are copied, so a pointer from textoUtf8 may expire afterwards; a null pointer
    // binds NULL.
    const int rc = sqlite3_bind_text(stmt_, parametro, utf8, bytes, SQLITE_TRANSIENT);
    return rc == SQLITE_OK ? db::DbError{} : (error_ = base_.mapError(rc, sql_));
}
