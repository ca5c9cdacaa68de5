#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>

// A scratch database with the host and module tables the tools read, reduced to the columns
// they use.
struct BaseDePrueba {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> base;

    BaseDePrueba();
    void Ejecuta(const QString& sql, const QVariantList& valores = {});
    // One DET row of the declaration 6 / 20123456789 / 2012 / 0744 / week 0.
    void Casilla(int casilla, const QString& valor, const QString& ruc = QStringLiteral("20123456789"));
    // One row of a detail table with its amount field.
    void Detalle(const QString& tabla, const QString& campo, int casilla, const QVariant& importe,
                 const QString& ruc = QStringLiteral("20123456789"));
};

// The minimal tables, for databases made elsewhere (IF NOT EXISTS).
void CreaTablasMinimas(db::Database& base);
