#pragma once

#include "support/Database.h"
#include "support/Host.h"

#include <QString>
#include <QVariant>

// A scratch database with the host tables and the module's tables as the installer makes them
// (tests/support), with helpers that write a declaration's boxes and detail rows.
struct BaseDePrueba : kvtest::TableDatabase {
    void Ejecuta(const QString& sql, const QVariantList& valores = {});
    // One DET row of the declaration 6 / 20123456789 / 2012 / 0744 / week 0.
    void Casilla(int casilla, const QString& valor, const QString& ruc = QStringLiteral("20123456789"));
    // One row of a detail table with its amount field; the key fields the row does not name get
    // values of their type, new ones each row.
    void Detalle(const QString& tabla, const QString& campo, int casilla, const QVariant& importe,
                 const QString& ruc = QStringLiteral("20123456789"));

private:
    int filas_ = 0;
};
