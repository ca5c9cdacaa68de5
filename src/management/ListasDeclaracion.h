#pragma once

// The lists of stored declarations that the management windows show: the working or sent list of
// frmModFor and the sent list of frmAbrirEnv; their queries, their grid columns with the display
// rules, and the declaration in hand taken from a chosen row. No widgets: the windows mirror this.

#include "shell/ModGen.h"

#include "platform/db/DbError.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class EstadoAplicacion;

// One designed column of a list grid.
struct ColumnaLista {
    QString campo; // field of the rows, matched without regard to case
    QString titulo;
    int anchoTwips = 1200;
    bool visible = true;
    QString formato;               // Format pattern of the shown text ("" as stored)
    QMap<QString, QString> textos; // stored code (trimmed) -> shown text
    QString textoMasLargo;         // the longest text the column shows whole ("" its width)
};

// Rows of a list as the query gives them.
struct FilasLista {
    QStringList campos;
    QList<QVariantList> filas;
    // The row's field (case-insensitive name); Null when the row or the field is missing.
    [[nodiscard]] QVariant valor(int fila, const QString& campo) const;
};

// ---- frmModFor: working declarations (modify or delete) or sent versions in state 1 (delete)

// The list's query for the state's mode: bListaEnviadas picks HCAB (document type 6 in header and
// taxpayer, estado 1) or CAB (joined on the RUC alone); the user filter applies unless the INI
// user's CLAVES type is "0".
// Or the error of reading the user's type.
[[nodiscard]] Lectura<SentenciaSql> SqlListaDeclaraciones(const EstadoAplicacion& estado);
// The twelve columns, visible by the list they show.
[[nodiscard]] QList<ColumnaLista> ColumnasListaDeclaraciones(bool bListaEnviadas);
// Index of the grid columns that the selection reads.
namespace colModFor {
inline constexpr int Ruc = 0, Nombre = 1, Ejercicio = 2, Formulario = 3, Estado = 4, NroOrden = 5, FechaEnvio = 6,
                     Control = 7, Correl = 8, Rectifica = 9, Orden = 10, Semana = 11;
}

// ---- frmAbrirEnv: every sent version of the form

[[nodiscard]] Lectura<SentenciaSql> SqlListaEnviadas(const EstadoAplicacion& estado);
[[nodiscard]] QList<ColumnaLista> ColumnasListaEnviadas();
namespace colAbrirEnv {
inline constexpr int Ruc = 0, Nombre = 1, Ejercicio = 2, Formulario = 3, NroOrden = 4, FechaEnvio = 5, Control = 6,
                     Correl = 7, Rectifica = 8, Semana = 9;
}

// The stored period of a row (the key's, not the month-then-year the "Ejercicio" column shows).
[[nodiscard]] QString PeriodoFila(const FilasLista& lista, int fila);

// Runs a list's query on the state's database: its rows, or the error of the read (a query that
// could not be made gives its error).
[[nodiscard]] Lectura<FilasLista> LeeLista(const EstadoAplicacion& estado, const Lectura<SentenciaSql>& sentencia);

// ---- the declaration in hand from a chosen row

// The key a row of frmModFor names, as the deletion uses it: the RUC, the form and the period as
// stored (untrimmed), the week and Correl of the row.
struct ClaveDeclaracion {
    QString ruc;
    QString formulario;
    QString periodo;
    int semana = 0;
    QString correl;
};

// frmModFor: sRucDeclarante, sRazonSocial, sCorrel, iSemana from the row, sEjercicio "2012".
// Returns the key of the row for the deletion, with the row's own period.
[[nodiscard]] ClaveDeclaracion TomaFilaModFor(EstadoAplicacion& estado, const FilasLista& lista, int fila);
// frmAbrirEnv: clears bOrdenModificado, then sRucDeclarante, sRazonSocial (trimmed), sEjercicio
// "2012", sCorrel, sNroControl and sNroOrden (as stored).
void TomaFilaAbrirEnv(EstadoAplicacion& estado, const FilasLista& lista, int fila);
