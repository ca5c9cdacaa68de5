#pragma once

// Statements shared by the registers: counts and sums of a work table's rows under bound
// conditions, the write of one row with its duplicate test, and the texts every register shows.

#include "registers/withholding/ContextoRegistro.h"

#include "shell/Lectura.h"

#include "platform/db/DbError.h"
#include "platform/db/Result.h"
#include "platform/runtime/Decimal.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

class ComponenteUtilitario;

// The utility component of the registers' checks and key filters.
const ComponenteUtilitario& util();

// Conditions field = value, joined by AND, values bound.
using Condiciones = QList<QPair<QString, QVariant>>;

// " WHERE a=? AND b=?" (empty without conditions) and its values.
[[nodiscard]] QString ClausulaWhere(const Condiciones& condiciones, QVariantList* valores);

// Rows of the table under the conditions, or the error of the count.
[[nodiscard]] Lectura<long> CuentaFilasDonde(const ContextoRegistro& ctx, const QString& tabla, const Condiciones& condiciones);

// The exact sum of the amount texts of a field, and whether any row held a value.
struct SumaMontos {
    rt::Decimal suma;
    bool hayFilas = false;
};
// The sum of a field under the conditions, or the error of the read (a stored text that is no
// amount included: db::ReadAmount).
[[nodiscard]] Lectura<SumaMontos> SumaMontosDonde(const ContextoRegistro& ctx, const QString& tabla, const QString& campo,
                                                  const Condiciones& condiciones);
// Whether a read failed on a stored amount the rule of its column refuses (or on a total beyond the range):
// the total cannot be computed, which is no failure of the database.
[[nodiscard]] bool MontoRehusado(const db::DbError& e);

// One row to store: the key (also the duplicate test and the row an edit changes), the fields a new
// row takes besides its key, and the data fields.
struct FilaRegistro {
    QString tabla;
    Condiciones clave;
    Condiciones soloNueva;
    Condiciones datos;
    // The key the row has after the write, when the write changes it (the duplicate test counts it);
    // empty: the key above.
    Condiciones claveNueva;

    bool operator==(const FilaRegistro&) const = default;
};

enum class ResultadoGrabacion { Grabado,
                                Duplicado,
                                Fallo };

// Writes a new row (nueva) or changes the row of the key. With pruebaDuplicado, a row whose key after
// the write is already in the table is refused with the duplicate text (critical, the window's
// caption) and nothing is written.
// Any database error (a key taken meanwhile, a row no longer there: 3020) is shown with the
// database-error texts and nothing is written. On success shows "La información fue grabada
// satisfactoriamente. " with the caption.
[[nodiscard]] ResultadoGrabacion GrabaFila(const ContextoRegistro& ctx, const FilaRegistro& fila, bool nueva, bool pruebaDuplicado,
                                           const QString& titulo, const QString& mensajeDuplicado);

// Texts of the register pattern.
namespace textos {
inline const QString kGrabada = QStringLiteral("La información fue grabada satisfactoriamente. ");
inline const QString kDuplicado = QStringLiteral("Los datos que desea registrar ya fueron ingresados. ");
inline const QString kDatosYa = QStringLiteral("Datos ya fueron ingresados. ");
inline const QString kNoModificar = QStringLiteral("No existen registros para modificar");
inline const QString kNoEliminar = QStringLiteral("No existen registros para eliminar");
inline const QString kPreguntaEliminar = QStringLiteral("¿Esta seguro de Eliminar?. Esta información no podrá ser recuperada");
inline const QString kTituloEliminar = QStringLiteral("Eliminar Registro");
inline const QString kTotalGrande = QStringLiteral("El total es demasiado grande. Debe modificar alguno de los montos. ");
inline const QString kCantidad = QStringLiteral("Cantidad de registros: ");
inline const QString kModificada = QStringLiteral("La información ha sido modificada. ¿Desea guardar los cambios?");
inline const QString kConfirmaSalir = QStringLiteral("Confirma Salir");
// The count label of a list: "Cantidad de registros: " and the count, nothing for none.
inline QString TextoCantidad(long n)
{
    return n == 0 ? QString() : kCantidad + QString::number(n);
}
} // namespace textos

// An empty date mask.
inline const QString kFechaVacia = QStringLiteral("__/__/____");

// A plain amount text as stored: the value with two decimals, "." and no separators.
[[nodiscard]] QString MontoAlmacenado(const QString& texto, const QString& patron = QStringLiteral("#########0.00"));
// The whole-unit value of an amount text written with separators ("1,234" -> 1234).
[[nodiscard]] rt::Decimal ValorMontoTecleado(const QString& texto);
// A stored register amount as an entry's box shows it when its line is opened: read by the register
// amount rule of its column (db::ReadRegisterAmount; `signo` is the row's value of the column that lets
// it be negative) and formatted with `mascara`, a negative one without its sign; "" for none. One the
// rule refuses shows exactly as it is stored (trimmed), never as none, without its sign nor as the
// digits before a comma: the entry names it and keeps it (EntradaRegistro::cargaMonto).
[[nodiscard]] QString MontoMostrado(const QString& tabla, const QString& columna, const QVariant& guardado,
                                    const QString& mascara = QStringLiteral("#,###,###,##0.00"), const QVariant& signo = {});
// The same for an amount already read by that rule (`leido`, from `guardado`).
[[nodiscard]] QString MontoLeidoMostrado(const db::Result<std::optional<rt::Decimal>>& leido, const QVariant& guardado,
                                         const QString& mascara);
// A stored date as a line shows it: dates and date-times as dd/mm/yyyy, any other value as its text.
[[nodiscard]] QString FechaMostrada(const QVariant& v);
// "mm/yyyy" -> "yyyymm"; "mmyyyy" -> "yyyymm".
[[nodiscard]] QString PeriodoAlmacenado(const QString& periodo);
