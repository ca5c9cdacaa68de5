/*
 * Copies the field names and every record into plain lists by walking the recordset's own cursor,
 * then puts that cursor back before filling the grid.
 */
#include "GridBinding.h"

#include "platform/db/Recordset.h"

namespace ui {

void bindGrid(Grid& grid, db::Recordset& rs)
{
    QStringList names;
    for (int i = 0; i < rs.FieldCount(); ++i)
        names.append(rs.FieldName(i));
    const int keep = rs.AbsolutePosition();
    QList<QVariantList> rows;
    rows.reserve(rs.RecordCount());
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        QVariantList row;
        row.reserve(names.size());
        for (int i = 0; i < names.size(); ++i)
            row.append(rs.Fields(i));
        rows.append(std::move(row));
    }
    if (keep >= 0)
        rs.setAbsolutePosition(keep);
    else if (rs.RecordCount() > 0)
        rs.MoveFirst();
    grid.setRows(names, rows);
    // setRows puts the current row on the first one, so the kept position must be applied after
    // it.
    if (keep >= 0)
        grid.setCurrentRow(keep);
}

} // namespace ui
