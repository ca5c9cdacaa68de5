#pragma once

// Every kind of stored amount, each planted with the widest value its rule takes, one digit wider, a
// negative where the kind has no sign, zero where zero is no value, blank and no number, with what
// the kind's rule does with it: the value read, or the error that names where it is stored. Every
// road that reads a kind is tested over the same cases (the rules themselves, the declaration
// window, the print job, the register entries, the payer window's Salir and close box).

#include "platform/db/Amounts.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <deque>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

enum class ClaseMonto {
    Casilla,  // a declaration box (DET.I_VALOR): box 116 (typed, twelve whole digits), or the amount to pay, 598
    Uit,      // the tax unit: PARAM 404, Argumento 20120101
    Tasa,     // the dividend rate: PARAM 916, Argumento 20030101
    Registro, // a register amount: the trust balance, TMP_F0731FIDEI.mto_saldo (ten whole digits)
    Columna,  // every register amount column, by the kind the register amount rule declares for it
};

struct CasoMonto {
    ClaseMonto clase;
    const char* nombre; // names the test
    QString guardado;   // as stored
    int error;          // 0 when the rule reads it, else the error naming where it is stored
    const char* leido;  // the value read, as rt::Decimal::toString gives it; "" for none
    int casilla = 116;  // the box planted (ClaseMonto::Casilla)
    // ClaseMonto::Columna: the work table and column planted, and the row's value of the field that tells
    // the column's kinds apart (a voucher's type, a header's box), or none.
    QString tabla = {};
    QString columna = {};
    QVariant signo = {};
};

inline const std::vector<CasoMonto>& CasosMontos()
{
    static const std::vector<CasoMonto> casos = {
        {ClaseMonto::Casilla, "CasillaMasAncha", QStringLiteral("999999999999"), 0, "999999999999"},
        {ClaseMonto::Casilla, "CasillaConUnaCifraMas", QStringLiteral("1234567890123"), 3349, ""},
        {ClaseMonto::Casilla, "CasillaQueRedondeadaTieneUnaCifraMas", QStringLiteral("999999999999.5"), 3349, ""},
        {ClaseMonto::Casilla, "CasillaSinNumero", QStringLiteral("abc"), 3421, ""},
        {ClaseMonto::Casilla, "CasillaConDosPuntos", QStringLiteral("1.2.3"), 3421, ""},
        {ClaseMonto::Casilla, "ImporteAPagarSinNumero", QStringLiteral("abc"), 3421, "", 598},
        // The amount to pay: the sum of three amounts to pay of thirteen digits, never negative.
        {ClaseMonto::Casilla, "ImporteAPagarMasAncho", QStringLiteral("99999999999999"), 0, "99999999999999", 598},
        {ClaseMonto::Casilla, "ImporteAPagarConUnaCifraMas", QStringLiteral("100000000000000"), 3349, "", 598},
        {ClaseMonto::Casilla, "ImporteAPagarDeVeinteNueves", QString(20, u'9'), 3349, "", 598},
        {ClaseMonto::Casilla, "ImporteAPagarNegativo", QStringLiteral("-5"), 3349, "", 598},
        {ClaseMonto::Uit, "UitMasAncha", QStringLiteral("99999999.99"), 0, "99999999.99"},
        {ClaseMonto::Uit, "UitConUnaCifraMas", QStringLiteral("100000000.00"), 3349, ""},
        {ClaseMonto::Uit, "UitDeCuarentaNueves", QString(40, u'9'), 3349, ""},
        {ClaseMonto::Uit, "UitNegativa", QStringLiteral("-3650"), 3349, ""},
        {ClaseMonto::Uit, "UitCero", QStringLiteral("0"), 3349, ""},
        {ClaseMonto::Uit, "UitMenorQueUno", QStringLiteral("0.5"), 3349, ""},
        {ClaseMonto::Uit, "UitEnBlanco", QStringLiteral("   "), 3421, ""},
        {ClaseMonto::Uit, "UitSinNumero", QStringLiteral("abc"), 3421, ""},
        {ClaseMonto::Tasa, "TasaMayor", QStringLiteral("001.00000"), 0, "1"},
        {ClaseMonto::Tasa, "TasaConUnaCifraMas", QStringLiteral("010.00000"), 3349, ""},
        {ClaseMonto::Tasa, "TasaDeCuarentaNueves", QString(40, u'9'), 3349, ""},
        {ClaseMonto::Tasa, "TasaNegativa", QStringLiteral("0-0.04100"), 3349, ""},
        {ClaseMonto::Tasa, "TasaCero", QStringLiteral("000.00000"), 0, "0"},
        {ClaseMonto::Tasa, "TasaEnBlanco", QStringLiteral("         "), 3421, ""},
        {ClaseMonto::Tasa, "TasaSinNumero", QStringLiteral("0ab.c4100"), 3421, ""},
        {ClaseMonto::Registro, "RegistroMasAncho", QStringLiteral("9999999999.99"), 0, "9999999999.99"},
        {ClaseMonto::Registro, "RegistroConUnaCifraMas", QStringLiteral("10000000000.00"), 3349, ""},
        {ClaseMonto::Registro, "RegistroNegativo", QStringLiteral("-1500.00"), 3349, ""},
        {ClaseMonto::Registro, "RegistroEnBlanco", QStringLiteral("  "), 0, ""},
        {ClaseMonto::Registro, "RegistroSinNumero", QStringLiteral("abc"), 3421, ""},
        {ClaseMonto::Registro, "RegistroConComaDecimal", QStringLiteral("1,50"), 3421, ""},
    };
    return casos;
}

// Every register amount column, each planted with the widest amount its kind takes, one digit wider,
// a negative (read where the row lets it be negative, with its sign taking one digit), blank and no
// number.
inline const std::vector<CasoMonto>& CasosColumnas()
{
    static const std::vector<CasoMonto> casos = [] {
        std::vector<CasoMonto> r;
        for (const db::RegisterAmountKind& k : db::RegisterAmountKinds()) {
            const QString tabla = QString::fromLatin1(k.workTable), columna = QString::fromLatin1(k.column);
            const QString nueves(k.whole, u'9');
            // The row of the entry: the first of its values, or one of none of the column's entries.
            QVariant fila;
            std::string base = tabla.toStdString() + "_" + columna.toStdString() + "_";
            if (k.rowColumn) {
                fila = k.rowValues ? QString::fromLatin1(k.rowValues).section(QLatin1Char('|'), 0, 0)
                                   : QString::fromLatin1(QLatin1String(k.rowColumn) == QLatin1String("casilla") ? "108" : "1");
                base += std::string(k.rowColumn) + fila.toString().toStdString() + "_";
            }
            auto caso = [&](const char* nombre, const QString& guardado, int error, const QString& leido) {
                // The texts a case points to live as long as the table.
                static std::deque<std::string> textos;
                textos.push_back(base + nombre);
                const char* nombreCaso = textos.back().c_str();
                textos.push_back(leido.toStdString());
                CasoMonto c{ClaseMonto::Columna, nombreCaso, guardado, error, textos.back().c_str()};
                c.tabla = tabla;
                c.columna = columna;
                c.signo = fila;
                r.push_back(c);
            };
            const QString masAncho = nueves + (k.decimals > 0 ? QLatin1Char('.') + QString(k.decimals, u'9') : QString());
            caso("MasAncho", masAncho, 0, masAncho);
            // Without cents, so that the column's fifteen characters hold it.
            caso("ConUnaCifraMas", QStringLiteral("1") + QString(k.whole, u'0'), 3349, {});
            caso("Negativo", QStringLiteral("-5.00"), k.negative ? 0 : 3349, k.negative ? QStringLiteral("-5") : QString());
            caso("EnBlanco", QStringLiteral("  "), 0, {});
            caso("SinNumero", QStringLiteral("abc"), 3421, {});
            if (k.negative)
                caso("NegativoMasAncho", QStringLiteral("-") + nueves, 3349, {});
        }
        return r;
    }();
    return casos;
}

// The cases of the kinds a road reads.
inline std::vector<CasoMonto> CasosMontos(std::initializer_list<ClaseMonto> clases)
{
    std::vector<CasoMonto> r;
    for (ClaseMonto k : clases)
        if (k == ClaseMonto::Columna)
            r.insert(r.end(), CasosColumnas().begin(), CasosColumnas().end());
    for (const CasoMonto& c : CasosMontos())
        for (ClaseMonto k : clases)
            if (c.clase == k)
                r.push_back(c);
    return r;
}

// A ClaseMonto::Columna case planted as a row of a saved declaration's detail table (the saved twin of
// the case's work table, or the table `destino` names: a work copy) for box `casilla`: the planted column,
// the row's kind (a voucher's type), the declaration's key where the table has it; every other field "1",
// a date field a date. The error of the write, or "".
inline QString PlantaColumna(db::Database& base, const CasoMonto& c, const QString& ruc, int casilla, const QString& destino = {})
{
    const db::RegisterAmountKind* k = db::FindRegisterAmountKind(c.tabla, c.columna);
    if (!k)
        return QStringLiteral("no kind");
    const QString tabla = destino.isEmpty() ? QString::fromLatin1(k->table) : destino;
    auto rs = base.openRecordset(QStringLiteral("PRAGMA table_info(%1)").arg(tabla));
    if (!rs.ok())
        return rs.error().description;
    QStringList campos, marcas;
    QVariantList valores;
    for (; !(*rs)->Eof(); (*rs)->MoveNext()) {
        const QString campo = (*rs)->Fields(QStringLiteral("name")).toString();
        const QString n = campo.toLower();
        QVariant v = QStringLiteral("1");
        if (n == QString::fromLatin1(k->column).toLower())
            v = c.guardado;
        else if (k->rowColumn && n == QLatin1String(k->rowColumn) && n != QLatin1String("casilla"))
            v = c.signo;
        else if (n == QLatin1String("tip_doc_d"))
            v = 6;
        else if (n == QLatin1String("doc_id_d"))
            v = ruc;
        else if (n == QLatin1String("periodo"))
            v = QStringLiteral("2012");
        else if (n == QLatin1String("formulario"))
            v = QStringLiteral("0744");
        else if (n == QLatin1String("casilla"))
            v = QString::number(casilla);
        else if (n.startsWith(QLatin1String("fec_")))
            v = QStringLiteral("2012-01-15");
        campos << campo;
        marcas << QStringLiteral("?");
        valores << v;
    }
    const db::DbError e = base.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, campos.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
                                       valores);
    return e.ok() ? QString() : e.description;
}

// Every register amount column the declaration stores, written out, with the box its rows serve (the box
// its row is planted under, 0 for a register of no box, named by its table) and the row's kind where the
// column has several. The rented-property register keeps its rows in a work table of its own, which no
// declaration opens or saves: its amounts are none of the declaration's.
struct ColumnaDeRegistro {
    const char* tabla; // the saved table
    const char* columna;
    int casilla;
    bool deLaDeclaracion = true;
    QVariant signo = {}; // a voucher's type
};

inline const ColumnaDeRegistro kColumnasDeRegistro[] = {
    {"F0724DIVIDEND", "mto_distribuido", 118},
    {"F0724DIVIDEND", "mto_retenido", 118},
    {"F0724EXTRANJ", "mto_saldo", 0},
    {"F0724FIDEICOM", "mto_saldo", 0},
    {"F0728ITF", "mto_retenido", 0},
    {"F0728RET", "mto_retenido", 111},
    {"F0731DETRTA", "mto_retenido", 108},
    {"F0731FEXT", "mto_retenido", 122},
    {"F0731NORMAS", "mto_retenido", 386},
    {"F0731PAGOS", "mto_trib", 128},
    {"F0731PAGOS", "mto_int", 128},
    {"F0731PAGOS", "mto_tot_pag", 128},
    {"F0731PAGOS", "mto_gravado", 128},
    {"F0731PAGCTA", "mto_sal", 127},
    {"F0731PAGCTA", "mto_com", 127},
    {"F0731PAGCTA", "mto_otr", 127},
    {"F0731PAGCTA", "mto_sin_int", 127},
    {"F0731PAGCTA", "mto_trib", 127},
    {"F0731PAGCTA", "mto_int", 127},
    {"F0731PAGCTA", "mto_tot_pag", 127},
    {"F0731PREDIO", "mto_sin_int", 100, false},
    {"F0731PREDIO", "mto_int", 100, false},
    {"F0731PREDIO", "mto_tot_pag", 100, false},
    {"F0731PREDIO", "mto_trib", 100, false},
    {"F0731FIDEI", "mto_saldo", 553},
    {"F0731RETDET", "mto_imp_cp", 107, true, 1}, // a voucher of no sign
    {"F0735RETCAB", "mto_total", 108},
    {"F0741DETRTA", "mto_retenido", 350},
    {"F0741RETCAB", "mto_total", 350},
};

inline std::ostream& operator<<(std::ostream& os, const CasoMonto& c) { return os << c.nombre; }

// The test name of a case (INSTANTIATE_TEST_SUITE_P).
struct NombreCasoMonto {
    template <class Info>
    std::string operator()(const Info& info) const
    {
        return info.param.nombre;
    }
};
