#pragma once

// Every kind of stored amount, each planted with the widest value its rule takes, one digit wider, a
// negative where the kind has no sign, zero where zero is no value, blank and no number, with what
// the kind's rule does with it: the value read, or the error that names where it is stored. Every
// road that reads a kind is tested over the same cases (the rules themselves, the declaration
// window, the print job, the register entries).

#include "platform/db/Amounts.h"

#include <QString>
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
    // ClaseMonto::Columna: the work table and column planted, and the row's value of the column that
    // lets the amount be negative (a credit note's voucher type 7, box 107's header), or none.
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
            const std::string base = tabla.toStdString() + "_" + columna.toStdString() + "_";
            auto caso = [&](const char* nombre, const QString& guardado, int error, const QString& leido, QVariant signo = {}) {
                // The texts a case points to live as long as the table.
                static std::deque<std::string> textos;
                textos.push_back(base + nombre);
                const char* nombreCaso = textos.back().c_str();
                textos.push_back(leido.toStdString());
                CasoMonto c{ClaseMonto::Columna, nombreCaso, guardado, error, textos.back().c_str()};
                c.tabla = tabla;
                c.columna = columna;
                c.signo = std::move(signo);
                r.push_back(c);
            };
            caso("MasAncho", nueves + QStringLiteral(".99"), 0, nueves + QStringLiteral(".99"));
            // Without cents, so that the column's fifteen characters hold it.
            caso("ConUnaCifraMas", QStringLiteral("1") + QString(k.whole, u'0'), 3349, {});
            caso("Negativo", QStringLiteral("-5.00"), 3349, {});
            caso("EnBlanco", QStringLiteral("  "), 0, {});
            caso("SinNumero", QStringLiteral("abc"), 3421, {});
            if (k.signColumn) {
                const QString signo = QString::fromLatin1(k.signValue);
                caso("NegativoDondeLaFilaLoPermite", QStringLiteral("-5.00"), 0, QStringLiteral("-5"), signo);
                caso("NegativoDondeLaFilaLoPermiteMasAncho", QStringLiteral("-") + nueves, 3349, {}, signo);
            }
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

inline std::ostream& operator<<(std::ostream& os, const CasoMonto& c) { return os << c.nombre; }

// The test name of a case (INSTANTIATE_TEST_SUITE_P).
struct NombreCasoMonto {
    template <class Info>
    std::string operator()(const Info& info) const
    {
        return info.param.nombre;
    }
};
