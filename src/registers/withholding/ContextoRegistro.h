#pragma once

// What a register needs of the declaration in hand: the open database, the declarant, the year,
// the read-only mode of a sent declaration, the dividend rate, today's date, and the boxes of the
// declaration window that the registers read and write. The registers take it at the boundary and
// read no process-wide state, so whoever owns the declaration hands it over in a few lines.

#include "platform/runtime/ContextoDeclaracion.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Formulario.h"

#include <QDate>
#include <QString>

namespace db {
class Database;
}
class EstadoAplicacion;

// The boxes TxtValor(n) of the open declaration window. Writing a box runs its recalculation, as a
// typed value does.
class CasillasDeclaracion {
public:
    virtual ~CasillasDeclaracion() = default;
    [[nodiscard]] virtual QString Texto(int casilla) const = 0;
    virtual void PonTexto(int casilla, const QString& texto) = 0;
    virtual void PonLongitudMaxima(int casilla, int longitud) = 0;
};

struct ContextoRegistro : ContextoDeclaracion {
    const EstadoAplicacion* estado = nullptr; // the program's state: parameter lookups read through it
    rt::Decimal dTasaDividendo;               // dividend withholding rate of the year
    QDate hoy = QDate::currentDate();         // "today" of the date checks
    CasillasDeclaracion* casillas = nullptr;  // null: no declaration window behind (tests)

    db::Database& base() const { return *db; }
    const EstadoAplicacion& aplicacion() const { return *estado; }
    void escribeCasilla(int casilla, const QString& texto) const
    {
        if (casillas)
            casillas->PonTexto(casilla, texto);
    }
    void longitudCasilla(int casilla, int longitud) const
    {
        if (casillas)
            casillas->PonLongitudMaxima(casilla, longitud);
    }
};

// The year of the rules is the form's fixed kEjercicio, not the exercise variable.
