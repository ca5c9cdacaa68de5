/*
 * Translates the module's own table descriptions into the definitions the database layer creates,
 * field by field and in the same order, with the primary key added last.
 */
#include "installer/DefinicionTabla.h"

#include "installer/CadenaVacia.h"

db::FieldType TipoCampo(Tipo t)
{
    switch (t) {
    case Tipo::Byte:
        return db::FieldType::Byte;
    case Tipo::Integer:
        return db::FieldType::Integer;
    case Tipo::Long:
        return db::FieldType::Long;
    case Tipo::Date:
        return db::FieldType::Date;
    // Text leaves the switch and shares the final return, which also serves as the fallback.
    case Tipo::Text:
        break;
    }
    return db::FieldType::Text;
}

db::TableDef DefinicionTabla(const TablaModulo& t, bool conCadenaVacia)
{
    db::TableDef def;
    def.name = QLatin1String(t.nombre);
    // Without conCadenaVacia the list is empty, so every field is defined as refusing "".
    const QStringList vacias = conCadenaVacia ? CamposCadenaVacia(def.name) : QStringList();
    for (const Campo& c : t.campos) {
        db::FieldDef f;
        f.name = QLatin1String(c.nombre);
        f.type = TipoCampo(c.tipo);
        f.size = c.ancho;
        f.allowZeroLength = vacias.contains(f.name, Qt::CaseInsensitive);
        def.fields << f;
    }
    def.primaryKeyName = QLatin1String(t.nombreClave);
    def.primaryKey = t.camposClave;
    return def;
}
