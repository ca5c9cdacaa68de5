#pragma once

// Statements shared by the registers: counts and sums of a work table's rows under bound
// conditions, the write of one row with its duplicate test, and the texts every register shows.

#include "registers/withholding/ContextoRegistro.h"

#include "shell/Lectura.h"

#include "platform/db/DbError.h"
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
// Whole digits of a register amount its entry window takes: a typed amount (10 integer and 2 decimal
// digits, montos::DentroDeLimite), a sum the entry computes from them (a payment's total: 11), the
// dividend entry's amounts (12 whole units typed; the withholding is a share of it).
inline constexpr int kEnterosMontoTecleado = 10;
inline constexpr int kEnterosMontoSumado = 11;
inline constexpr int kEnterosDividendo = 12;
// The rule of a stored register amount: read as every stored amount is (db::ReadAmount: "1,500.00"
// is fifteen hundred), none for Null or blanks; never negative (the entries take no sign) and with at
// most `enteros` whole digits once rounded to cents. A text that is no number ("1,50", "abc") is
// 3421; a negative amount, a wider one or one beyond the range is 3349; each names `donde` (the
// table, the field and the stored text: CampoConValor).
[[nodiscard]] db::Result<std::optional<rt::Decimal>> LeeMontoRegistro(const QVariant& guardado, int enteros, const QString& donde);
// A register field and its stored text as an error names them: F0731PAGOS.mto_trib = "abc".
[[nodiscard]] QString CampoConValor(const QString& tabla, const QString& campo, const QVariant& guardado);
// A stored amount as an entry's box shows it when its line is opened: read by LeeMontoRegistro and
// formatted with `mascara`; "" for none. One the rule refuses shows as it is stored (trimmed), never
// as none nor as the digits before a comma: the entry names it and keeps it (EntradaRegistro::cargaMonto).
[[nodiscard]] QString MontoMostrado(const QVariant& guardado, int enteros = kEnterosMontoTecleado,
                                    const QString& mascara = QStringLiteral("#,###,###,##0.00"));
// A stored date as a line shows it: dates and date-times as dd/mm/yyyy, any other value as its text.
[[nodiscard]] QString FechaMostrada(const QVariant& v);
// "mm/yyyy" -> "yyyymm"; "mmyyyy" -> "yyyymm".
[[nodiscard]] QString PeriodoAlmacenado(const QString& periodo);
