/*
 * Reads the rows of one list from the table, and finds a single code by reading its whole list and
 * comparing in memory, so both ways trim and treat Null alike.
 */
#include "platform/db/Params.h"

#include "platform/db/Statement.h"
#include "platform/runtime/Strings.h"

namespace db {

Result<QList<ParamRow>> ReadParamList(Database& base, const QString& list)
{
    Statement st(base, QStringLiteral("SELECT Argumento, Funcion FROM PARAM WHERE Numero = ?"));
    if (DbError e = st.bind({list}); !e.ok())
        return e;
    QList<ParamRow> rows;
    while (st.next()) {
        const QVariant text = st.value(1);
        rows.append({rt::RTrim(st.value(0).toString()), text.isNull() ? QString() : text.toString()});
    }
    // The loop ends on a failed read as on the last row; without this check a partial list would
    // pass for whole.
    if (!st.error().ok())
        return st.error();
    return rows;
}

Result<std::optional<QString>> ReadParam(Database& base, const QString& list, const QString& code)
{
    const Result<QList<ParamRow>> rows = ReadParamList(base, list);
    if (!rows.ok())
        return rows.error();
    const QString wanted = rt::RTrim(code);
    // The first match wins when codes repeat.
    for (const ParamRow& row : *rows)
        if (row.code.compare(wanted, Qt::CaseInsensitive) == 0)
            return std::optional<QString>(row.text);
    return std::optional<QString>();
}

} // namespace db
