#pragma once

// The data steps of opening the declaration window, and the data of its three lists, that read
// or write the application state they are given and the work copies: the window runs them and mirrors the box
// model they change. The box rules they apply are the model's (ReglasVentana).

#include "declaration/model/Frm0728Modelo.h"

#include "shell/Lectura.h"

#include "platform/db/Database.h"

#include <QString>
#include <QVariant>

#include <memory>

class AlmacenDeclaracion;
class EstadoAplicacion;

namespace apertura {

// Digits of a complete order number of a sent declaration.
inline constexpr int kLargoNumeroOrden = 8;

// The application state an opening starts from: the year of the form, the first week, no
// declarant yet for a new declaration, the dividend rate of the year. The error of reading the
// rate (the window is not opened on it: its dividend entry would propose a withholding of 0).
[[nodiscard]] db::DbError PreparaEstado(EstadoAplicacion& estado);
// After the stored values are placed (the store already holds the work copies): the typing
// limits of the names and of the order number (what their rows hold); the box groups
// the values call for; for a sent declaration the read-only view; for an existing one the
// declarant's names, the answers that stay frozen and the declarant's name in sRazonSocial.
// Returns the verifier digits of the stored order number of a sent declaration ("" when there is
// none to show).
[[nodiscard]] QString ConcluyeApertura(EstadoAplicacion& estado, Frm0728Modelo& m, AlmacenDeclaracion& almacen);
// The declarations of the declarant `ruc` stored for the year and week in hand (not shown).
[[nodiscard]] Lectura<long> CuentaDeclaraciones(const EstadoAplicacion& estado, const QString& ruc);

} // namespace apertura

// The co-owner, dividend and trust lists of the declaration in hand, in their work copies.
namespace listas {

inline constexpr const char* kCondominos = "TMP_F0731CONDOMI";
inline constexpr const char* kDividendos = "TMP_F0724DIVID";
inline constexpr const char* kFideicomisos = "TMP_F0731FIDEI";
inline constexpr int kMaxCondominos = 50;

// The reads below show their own failure ("Error : n Descripción : ..."), and give it back so the
// window keeps what it showed; the deletes report theirs through EjecutaSQL and give it back.

// The sum of an amount field over every row of a work copy, as text ("0" when negative or
// without amounts), or the error of the read (not shown).
[[nodiscard]] Lectura<QString> Suma_Retencion(const EstadoAplicacion& estado, const QString& sTemporal, const QString& sCampoSuma);
// Rows of the co-owner list.
[[nodiscard]] Lectura<long> CuentaCondominos(const EstadoAplicacion& estado);
// Empties the co-owner list.
[[nodiscard]] db::DbError BorraCondominos(EstadoAplicacion& estado);
[[nodiscard]] db::DbError BorraCondomino(EstadoAplicacion& estado, int tipoDoc, const QString& numero);
// Rows of a box's legal-basis register (boxes 386 and 540).
[[nodiscard]] db::DbError BorraAsistente(EstadoAplicacion& estado, const QString& casilla);
// A dividend row by its key (RUC and payment date, bound as stored); not shown.
[[nodiscard]] db::DbError BorraDividendo(EstadoAplicacion& estado, const QVariant& ruc, const QVariant& fecha);
// A trust row by its six key fields; not shown.
struct ClaveFideicomiso {
    QVariant tipDocFiduciario, numDocFiduciario, tipDocFideicomitente, numDocFideicomitente, tipPatrimonio,
        tipFideicomiso;
};
[[nodiscard]] db::DbError BorraFideicomiso(EstadoAplicacion& estado, const ClaveFideicomiso& clave);

// The rows of a list's work copy, as its grid shows them, or the error of the read (not shown).
[[nodiscard]] Lectura<std::unique_ptr<db::Recordset>> LeeLista(EstadoAplicacion& estado, const char* tabla);

// Captions of the lists' counts and totals, as the window shows them ("" when there is nothing).
struct TotalesDividendos {
    QString cantidad, distribuido, retenido;
};
[[nodiscard]] Lectura<TotalesDividendos> Dividendos(EstadoAplicacion& estado);
struct TotalesFideicomisos {
    QString filas;    // count, "0" without rows
    QString cantidad; // "Cantidad de registros: n"
    QString total;    // sum of the balances
};
[[nodiscard]] Lectura<TotalesFideicomisos> Fideicomisos(EstadoAplicacion& estado);
// "n Registro(s)", "" without rows.
[[nodiscard]] Lectura<QString> CantidadCondominos(EstadoAplicacion& estado);
// Box 118 from the distributed dividends' caption.
[[nodiscard]] QString Casilla118(const QString& totalDistribuido);

} // namespace listas
