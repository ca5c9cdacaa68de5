/*
 * Keeps one master list pairing each detail table with its work copy and derives two more from it:
 * the pairs that have fields to copy, and the names of the work copies. The derived lists keep the
 * master's order, so a row added or moved there reaches them too. Each list is built on its first
 * call and then kept. A separate fixed mapping goes from a box number to work copies.
 */
#include "declaration/store/TablasDeclaracion.h"

const QList<TablaDetalle>& TablasConTemporal()
{
    // Work copy names are spelled out because no single rule gives them: F0724DIVIDEND is
    // shortened to TMP_F0724DIVID, and the F0741 pair has no underscore after TMP.
    static const QList<TablaDetalle> tablas = {
        {"F0724DIVIDEND", "TMP_F0724DIVID", 5, 6},
        {"F0724EXTRANJ", "TMP_F0724EXTRA", 5, 8},
        {"F0724FIDEICOM", "TMP_F0724FIDEI", 0, 0},
        {"F0728ITF", "TMP_F0728ITF", 3, 5},
        {"F0728RET", "TMP_F0728RET", 5, 7},
        {"F0731DETRTA", "TMP_F0731DETRTA", 6, 8},
        {"F0731FEXT", "TMP_F0731FEXT", 3, 6},
        {"F0731NORMAS", "TMP_F0731NORMAS", 6, 9},
        {"F0731PAGOS", "TMP_F0731PAGOS", 10, 8},
        {"F0735RETCAB", "TMP_F0735RETCAB", 10, 8},
        {"F0731RETDET", "TMP_F0731RETDET", 10, 10},
        {"F0731PAGCTA", "TMP_F0731PAGCTA", 13, 8},
        {"F0731CONDOMI", "TMP_F0731CONDOMI", 2, 6},
        {"F0731FIDEI", "TMP_F0731FIDEI", 9, 10},
        {"F0731IMPORTA", "TMP_F0731IMPORTA", 0, 0},
        {"F0735CORREL", "TMP_F0735CORREL", 2, 5},
        {"F0735DIFCAS", "TMP_F0735DIFCAS", 4, 5},
        {"F0741RETCAB", "TMPF0741RETCAB", 7, 5},
        {"F0741DETRTA", "TMPF0741DETRTA", 7, 8},
    };
    return tablas;
}

const QList<TablaDetalle>& TablasDetalle()
{
    static const QList<TablaDetalle> tablas = [] {
        QList<TablaDetalle> copiadas;
        for (const TablaDetalle& t : TablasConTemporal())
            if (t.campos > 0)
                copiadas << t;
        return copiadas;
    }();
    return tablas;
}

const QList<QString>& TablasTemporales()
{
    static const QList<QString> tablas = [] {
        QList<QString> temporales;
        // Reads the master list, not TablasDetalle, so that work copies with campos 0 are named
        // too.
        for (const TablaDetalle& t : TablasConTemporal())
            temporales << QString::fromLatin1(t.temporal);
        return temporales;
    }();
    return tablas;
}

QList<QString> TemporalesDeCasilla(int casilla)
{
    // These names are literals, so a work copy renamed in the master list must be renamed here as
    // well.
    switch (casilla) {
    case 128:
    case 133:
    case 358:
        return {QStringLiteral("TMP_F0731PAGOS")};
    case 107:
        return {QStringLiteral("TMP_F0731RETDET"), QStringLiteral("TMP_F0735RETCAB")};
    case 106:
    case 108:
    case 111:
    case 117:
    case 129:
    case 130:
    case 131:
    case 522:
    case 359:
        return {QStringLiteral("TMP_F0735RETCAB"), QStringLiteral("TMP_F0731DETRTA")};
    case 154:
    case 157:
    case 132:
    case 124:
        return {QStringLiteral("TMP_F0731NORMAS")};
    case 122:
        return {QStringLiteral("TMP_F0731FEXT")};
    case 127:
        return {QStringLiteral("TMP_F0731PAGCTA")};
    case 519:
        return {QStringLiteral("TMP_F0735RETCAB")};
    case 350:
    case 355:
        return {QStringLiteral("TMPF0741RETCAB"), QStringLiteral("TMPF0741DETRTA")};
    default:
        return {};
    }
}
