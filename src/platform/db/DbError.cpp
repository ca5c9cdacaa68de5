/*
 * Turns the database layer's error numbers into Spanish descriptions and builds DbError values
 * from them. ErrorText is a plain lookup with no shared state, and DbError::make calls it for the
 * fixed part of the description before adding the caller's detail. The number is stored unchanged
 * beside the text, and ok() looks at the number alone, so callers can branch on it without reading
 * the description.
 */
#include "platform/db/DbError.h"

namespace db {

// A number without a case of its own falls to the default, so the result is empty for 0 and for
// nothing else. A constant added to the jet namespace still gets the general text until it has a
// case here.
QString ErrorText(int number)
{
    switch (number) {
    // 0 is jet::None: success has no text, and the empty string matches the description of a
    // default DbError.
    case 0:
        return {};
    case jet::TableExists:
        return QStringLiteral("La tabla ya existe.");
    case jet::NoAddNewOrEdit:
        return QStringLiteral("El registro ya no existe: fue eliminado por otro usuario.");
    case jet::NoCurrentRecord:
        return QStringLiteral("No hay un registro activo.");
    case jet::DuplicateKey:
        return QStringLiteral("Los cambios no se realizaron porque crearían valores duplicados en la clave principal.");
    case jet::FileNotFound:
        return QStringLiteral("No se encuentra el archivo de la base de datos.");
    case jet::WorkgroupMissing:
        return QStringLiteral("No se puede iniciar: falta el archivo de grupo de trabajo o no se puede leer.");
    case jet::SideFileUnusable:
        return QStringLiteral("No se puede usar la base de datos.");
    case jet::BadLogon:
        return QStringLiteral("El nombre de cuenta o la contraseña no son válidos.");
    case jet::DiskError:
        return QStringLiteral("Error de disco o de red.");
    case jet::DatabaseLocked:
        return QStringLiteral("No se puede abrir la base de datos: está bloqueada por otro usuario o no se puede leer.");
    case jet::NullInKey:
        return QStringLiteral("El índice o la clave principal no puede contener un valor Null.");
    // An unknown column name is what leads to this number, so the text speaks of a missing field
    // as well as of parameters.
    case jet::TooFewParameters:
        return QStringLiteral("Pocos parámetros: la sentencia nombra un campo que no existe.");
    case jet::SyntaxError:
        return QStringLiteral("Error de sintaxis en la sentencia.");
    case jet::TableNotFound:
        return QStringLiteral("No se encuentra la tabla o consulta de entrada.");
    case jet::TextTooLong:
        return QStringLiteral("El campo es demasiado pequeño para aceptar la cantidad de datos que intentó agregar.");
    case jet::RecordDeleted:
        return QStringLiteral("El registro ha sido eliminado.");
    case jet::CouldNotSaveLocked:
        return QStringLiteral("No se pudo guardar: actualmente bloqueado por otro usuario.");
    // The row changed after it was read, which is a different conflict from the locks reported by
    // the cases just before and after.
    case jet::DataChanged:
        return QStringLiteral("Otro usuario cambió los datos al mismo tiempo.");
    case jet::CouldNotUpdateLocked:
        return QStringLiteral("No se pudo actualizar: actualmente bloqueado por otro usuario.");
    case jet::ItemNotFound:
        return QStringLiteral("No se encontró el elemento en esta colección.");
    case jet::PrimaryKeyExists:
        return QStringLiteral("Ya existe la clave principal.");
    case jet::RequiredNull:
        return QStringLiteral("El campo no puede contener un valor Null: es obligatorio.");
    case jet::ValidationRule:
        return QStringLiteral("Uno o más valores no cumplen la regla de validación de la tabla.");
    case jet::ZeroLengthRefused:
        return QStringLiteral("El campo no puede ser una cadena de longitud cero.");
    case jet::NumericOverflow:
        return QStringLiteral("Desbordamiento del campo numérico.");
    case jet::ReadOnly:
        return QStringLiteral("No se puede actualizar: la base de datos o el objeto es de sólo lectura.");
    case jet::IndexExists:
        return QStringLiteral("La tabla ya tiene un índice con ese nombre.");
    case jet::UnrecognizedFormat:
        return QStringLiteral("Formato de base de datos no reconocido.");
    // Meant for DROP TABLE; a missing input table of a statement has its own number,
    // TableNotFound.
    case jet::TableDoesNotExist:
        return QStringLiteral("La tabla no existe.");
    case jet::ObjectInvalid:
        return QStringLiteral("El objeto no es válido o ya no está definido.");
    case jet::TypeConversion:
        return QStringLiteral("Error de conversión del tipo de datos.");
    case jet::InvalidOperation:
        return QStringLiteral("Operación no válida.");
    // jet::Generic (3000) ends here too.
    default:
        return QStringLiteral("Error de la base de datos.");
    }
}

DbError DbError::make(int number, const QString& detail)
{
    DbError e;
    e.number = number;
    e.description = ErrorText(number);
    // The detail goes after the full stop of the fixed text: make(3376, "Clientes") gives "La
    // tabla no existe. (Clientes)". With an empty detail no parentheses are added.
    if (!detail.isEmpty())
        e.description += QStringLiteral(" (") + detail + QLatin1Char(')');
    return e;
}

} // namespace db
