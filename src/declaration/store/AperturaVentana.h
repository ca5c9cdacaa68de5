#pragma once

// The data steps of opening the declaration window, and the data of its three lists, that read
// or write the application state they are given and the work copies: the window runs them and mirrors the box
// model they change. The box rules they apply are the model's (ReglasVentana).

#include "declaration/model/Frm0728Modelo.h"

#include "platform/db/Database.h"

#include <QString>
#include <QVariant>

class AlmacenDeclaracion;
class EstadoAplicacion;

namespace apertura {

// Digits of a complete order number of a sent declaration.
inline constexpr int kLargoNumeroOrden = 8;

// The application state an opening starts from: the year of the form, the first week, no
// declarant yet for a new declaration, the dividend rate of the year.
void PreparaEstado(EstadoAplicacion& estado);
// After the stored values are placed (the store already holds the work copies): the typing
// limits of the names and of the order number (what their rows hold); the box groups
// the values call for; for a sent declaration the read-only view; for an existing one the
// declarant's names, the answers that stay frozen and the declarant's name in sRazonSocial.
// Returns the verifier digits of the stored order number of a sent declaration ("" when there is
// none to show).
QString ConcluyeApertura(EstadoAplicacion& estado, Frm0728Modelo& m, AlmacenDeclaracion& almacen);

} // namespace apertura

// The co-owner, dividend and trust lists of the declaration in hand, in their work copies.
namespace listas {

inline constexpr const char* kCondominos = "TMP_F0731CONDOMI";
inline constexpr const char* kDividendos = "TMP_F0724DIVID";
inline constexpr const char* kFideicomisos = "TMP_F0731FIDEI";
inline constexpr int kMaxCondominos = 50;

// Rows of the co-owner list (0 without a database).
int CuentaCondominos(const EstadoAplicacion& estado);
// Empties the co-owner list.
void BorraCondominos(EstadoAplicacion& estado);
void BorraCondomino(EstadoAplicacion& estado, int tipoDoc, const QString& numero);
// Rows of a box's legal-basis register (boxes 386 and 540).
void BorraAsistente(EstadoAplicacion& estado, const QString& casilla);
// A dividend row by its key (RUC and payment date, bound as stored).
db::DbError BorraDividendo(EstadoAplicacion& estado, const QVariant& ruc, const QVariant& fecha);
// A trust row by its six key fields.
struct ClaveFideicomiso {
    QVariant tipDocFiduciario, numDocFiduciario, tipDocFideicomitente, numDocFideicomitente, tipPatrimonio,
        tipFideicomiso;
};
db::DbError BorraFideicomiso(EstadoAplicacion& estado, const ClaveFideicomiso& clave);

// Captions of the lists' counts and totals, as the window shows them ("" when there is nothing).
struct TotalesDividendos {
    QString cantidad, distribuido, retenido;
};
TotalesDividendos Dividendos(EstadoAplicacion& estado);
struct TotalesFideicomisos {
    QString filas;    // count, "0" without rows
    QString cantidad; // "Cantidad de registros: n"
    QString total;    // sum of the balances
};
TotalesFideicomisos Fideicomisos(EstadoAplicacion& estado);
// "n Registro(s)", "" without rows.
QString CantidadCondominos(EstadoAplicacion& estado);
// Box 118 from the distributed dividends' caption.
QString Casilla118(const QString& totalDistribuido);

} // namespace listas
