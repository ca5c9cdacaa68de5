#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The module's own tables: field layouts and primary keys, in the order the installer creates them.

enum class Tipo { Byte,
                  Integer,
                  Long,
                  Text,
                  Date };

struct Campo {
    const char* nombre;
    Tipo tipo;
    int ancho; // TEXT(n) only; 0 for the other types
};

struct TablaModulo {
    const char* nombre;
    QList<Campo> campos;
    const char* nombreClave;
    QStringList camposClave;
};

// The 58 tables in order of creation.
const QList<TablaModulo>& TablasModulo();
// The table of that name, compared without regard to case; nullptr when it is not a module table.
const TablaModulo* BuscaTablaModulo(const QString& nombre);

// The seven work tables dropped at the start of every run, in their order.
const QStringList& TablasTemporalesBorradas();
