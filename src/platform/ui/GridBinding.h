#pragma once

#include "Grid.h"

namespace db {
class Recordset;
}

namespace ui {

// Shows every row of the recordset in the grid (the recordset's own position is kept) and puts the
// grid's current row on the recordset's current row when it has one.
void bindGrid(Grid& grid, db::Recordset& rs);

} // namespace ui
