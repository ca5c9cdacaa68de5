#pragma once

#include <QList>
#include <QString>

// The module's rows of the host's code table PARAM and its two report codes.

struct FilaParametro {
    const char* numero;
    const char* argumento;
    const char* funcion; // UTF-8; trailing blanks are data
    const char* correlParam;
    bool soloActualiza; // written only when the host already holds the row
};

struct CodigoReporte {
    const char* codrep;
    const char* descripcion; // UTF-8
    int tipo;
};

// Rows in the order they are written (list by list).
const QList<FilaParametro>& FilasParametro();
const QList<CodigoReporte>& CodigosReporte();
