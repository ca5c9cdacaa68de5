/*
 * Fills a working declaration by walking the deletion list itself, so a table added to that list
 * gets a row here too.
 */
#include "HostGestion.h"

#include "management/EliminaDeclaracion.h"

void HostGestion::declaracion(const QString& ruc, const QString& periodo, int semana, const QString& marca,
                              const QString& casilla554)
{
    for (const QString& tabla : TablasEliminacion(false)) {
        if (tabla == QLatin1String("DET")) {
            fila(tabla, ruc, periodo, semana, marca, {{QStringLiteral("CASILLA"), QStringLiteral("100")}});
            // The value of box 554 doubles as the row's mark.
            fila(tabla, ruc, periodo, semana, casilla554, {{QStringLiteral("CASILLA"), QStringLiteral("554")}, {QStringLiteral("I_VALOR"), casilla554}});
        } else if (tabla == QLatin1String("F0731IMPORTA")) {
            // With any other value this table gets no row, and borraYComprueba, which expects one,
            // relies on the default 1.
            if (casilla554 == QLatin1String("1"))
                fila(tabla, ruc, periodo, semana, marca);
        } else if (tabla == QLatin1String("CAB")) {
            fila(tabla, ruc, periodo, semana, marca, {{QStringLiteral("estado"), 0}, {QStringLiteral("control"), QStringLiteral("C")}});
        } else {
            fila(tabla, ruc, periodo, semana, marca);
        }
    }
}
