#pragma once

// What the management windows share: the grid columns of a list, the main window's status bar.

#include "management/ListasDeclaracion.h"

#include "platform/ui/Grid.h"

// The grid's columns from the list's designed columns.
[[nodiscard]] QList<ui::GridColumn> ColumnasGrid(const QList<ColumnaLista>& columnas);
// Fills the grid with the list's rows; an empty list disables the grid.
void MuestraLista(ui::Grid& grid, const FilasLista& lista);
// The main window's status bar shows a declarant (empty texts clear it).
void BarraEstado(const QString& numdoc, const QString& razonsocial, const QString& periodo, const QString& formulario);
// True when the row's stored period is the program's year. Otherwise says so (exclamation, titled
// sTitulo) and is false: the declaration window opens this year's declarations only.
[[nodiscard]] bool ValidaPeriodoFila(const FilasLista& lista, int fila, const QString& sTitulo);
