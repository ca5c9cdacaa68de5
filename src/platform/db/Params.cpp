#include "platform/db/Params.h"

#include "platform/db/Statement.h"
#include "platform/runtime/Strings.h"

namespace db {

QList<ParamRow> ReadParamList(Database& base, const QString& list, DbError* error)
{
    *error = DbError();
    Statement st(base, QStringLiteral("SELECT Argumento, Funcion FROM PARAM WHERE Numero = ?"));
    if (DbError e = st.bind({list}); !e.ok()) {
        *error = e;
        return {};
    }
    QList<ParamRow> rows;
    while (st.next()) {
        const QVariant text = st.value(1);
        rows.append({rt::RTrim(st.value(0).toString()), text.isNull() ? QString() : text.toString()});
    }
    if (!st.error().ok()) {
        *error = st.error();
        return {};
    }
    return rows;
}

std::optional<QString> ReadParam(Database& base, const QString& list, const QString& code, DbError* error)
{
    const QString wanted = rt::RTrim(code);
    for (const ParamRow& row : ReadParamList(base, list, error))
        if (row.code.compare(wanted, Qt::CaseInsensitive) == 0)
            return row.text;
    return std::nullopt;
}

} // namespace db
