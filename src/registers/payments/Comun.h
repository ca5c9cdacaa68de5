#pragma once

// What the payment, credit and other detail registers share beyond the register pattern: amount
// texts of the entry windows, the period, date and order-number checks of the payment entries, and
// a combo that shows a stored code no longer offered.

#include "registers/withholding/ContextoRegistro.h"
#include "registers/withholding/ModeloVentana.h"

#include "platform/runtime/Decimal.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <initializer_list>
#include <optional>

class EntradaRegistro;
class EstadoAplicacion;
class ListaRegistro;

namespace montos {
// The value of an amount box: 0 when empty, else the absolute value with two decimals.
[[nodiscard]] rt::Decimal Vale(const QString& texto);
// An amount as stored: "" for an empty box, else "#########0.00".
[[nodiscard]] QString Almacenado(const QString& texto);
// The digit limit of an amount box (10 integer, 2 decimal digits); shows its own message.
[[nodiscard]] bool DentroDeLimite(const QString& texto);
// The total of amount boxes, cents kept ("###,###,###,##0.#0"); "" while every box is empty.
[[nodiscard]] QString Suma(std::initializer_list<QString> textos);
} // namespace montos

// The single amount box of the entry windows (typing limit 13 while in it, 16 after; see CampoMonto).
namespace caja_monto {
void Entra(ModeloVentana& v, ctl::Nombre campo);
void Sale(ModeloVentana& v, ctl::Nombre campo);
// A text that is no number becomes "0."; true when it was replaced.
[[nodiscard]] bool Cambia(ModeloVentana& v, ctl::Nombre campo);
// Enter moves on when the digit limit holds and the value is not 0.
[[nodiscard]] int Tecla(const ModeloVentana& v, ctl::Nombre campo, int tecla, const QString& seleccion, bool* siguiente);
} // namespace caja_monto

// The current row of a list by lower-case field name (the row an entry opened for "MODIFICA" edits).
[[nodiscard]] QVariantMap FilaActual(const ListaRegistro& lista);

// Selects the item whose number formed by its first `largo` characters equals the stored number,
// or shows the stored code as in MuestraCodigoEnCombo.
void MuestraCodigoNumerico(ModeloVentana& v, ctl::Nombre combo, qint64 codigo, int largo);

// Selects the item whose first `largo` characters, trimmed, equal the stored code. When no item
// does (an imported row, a code dropped from the list), the code is added as one more item and
// selected, so that the row shows what it stores.
void MuestraCodigoEnCombo(ModeloVentana& v, ctl::Nombre combo, const QString& codigo, int largo);

// Closing an entry window that asks first: with unsaved changes (and no sent declaration) "La
// información ha sido modificada. ¿Desea guardar los cambios?"; Yes saves (a row its checks refuse
// keeps the window open with what was typed), No discards, Cancel stays. True when it closes.
[[nodiscard]] bool CierraConPregunta(EntradaRegistro& e);

// The two buttons of an entry window: 0 Aceptar, 1 Salir (through the closing question in the
// windows that ask one).
void BotonEntrada(EntradaRegistro& e, int indice, bool preguntaAlSalir);

// A refused check: the message (critical icon, the window's caption as title) and the focus on the
// field, when one is named. Returns false, the check's result.
bool Rechaza(ModeloVentana& v, const QString& mensaje, std::optional<ctl::Nombre> campo = std::nullopt);
// A refused document: the host's text of that error code in a critical box, the focus on the field.
[[nodiscard]] bool RechazaConTextoHost(ModeloVentana& v, const EstadoAplicacion& estado, int codigo, ctl::Nombre campo);

// The year of the checks and of the period masks.
[[nodiscard]] QString PeriodoVacio(const QString& anio);
