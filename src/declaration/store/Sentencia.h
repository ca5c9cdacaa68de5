#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3_stmt;

// A statement prepared once on an open database and run many times with new values (the bulk
// copies of a save write thousands of rows with one statement). Values bind to the `?`
// placeholders in order: Null, integers, reals, texts; QDate as "yyyy-MM-dd". Errors are the
// database layer's numbered errors.
class Sentencia {
public:
    Sentencia(db::Database& base, const QString& sql);
    ~Sentencia();
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;

    // Preparation error (ok when the statement is ready).
    db::DbError error() const { return error_; }

    // Resets the statement and binds a new set of values.
    db::DbError liga(const QVariantList& valores);
    // Next row of a query: true when a row is there; false at the end or on an error (error()).
    bool siguiente();
    // Binds, runs to completion and resets; the number of rows changed in *cambios.
    db::DbError ejecuta(const QVariantList& valores = {}, int* cambios = nullptr);

    int columnas() const;
    QString nombreColumna(int i) const;
    // Stored value of a column of the current row: null, qlonglong, double or QString.
    QVariant valor(int i) const;

    // Column access without conversion, valid until the next step.
    enum class Tipo { Nulo, Entero, Real, Texto };
    Tipo tipo(int i) const;
    qint64 entero(int i) const;
    QStringView texto(int i) const;
    // The column's text as stored (UTF-8), without conversion.
    const char* textoUtf8(int i, int* bytes) const;
    db::DbError ligaTexto(int parametro, const char* utf8, int bytes);
    // Rows copied straight from another statement: binds one value, or one column of the other
    // statement's current row, then runs the statement and resets it.
    db::DbError ligaValor(int parametro, const QVariant& v);
    db::DbError ligaColumna(int parametro, const Sentencia& origen, int columna);
    db::DbError ejecutaLigada();

private:
    db::Database& base_;
    QString sql_;
    sqlite3_stmt* stmt_ = nullptr;
    db::DbError error_;
};
