#pragma once

// The name a parameter row gives its code: the text of Funcion up to the first run of blanks that
// ends the name field (a document type's abbreviation and codes follow there), trimmed.

#include <QString>

inline QString NombreParametro(const QString& funcion)
{
    const qsizetype fin = funcion.indexOf(QStringLiteral("  "));
    return (fin < 0 ? funcion : funcion.left(fin)).trimmed();
}
