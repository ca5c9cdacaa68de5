#include "declaration/model/Edicion.h"

#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"

using casillas::Clase;

namespace edicion {

namespace {

bool esDigito(int t)
{
    return t >= '0' && t <= '9';
}

// The numeric reading of a box text: the amount rule's (thousands separators and parentheses
// accepted); a text that is no amount reads as none.
rt::Decimal lectura(const QString& texto)
{
    return rt::AmountOf(texto);
}

bool enBlanco(const QString& t)
{
    return rt::Trim(t).isEmpty();
}

} // namespace

int FiltraTeclaNumero(int tecla, bool admiteDecimal)
{
    return ComponenteUtilitario().FiltraTeclaNumero(tecla, admiteDecimal);
}

int FiltraTeclaAlfanumerico(int tecla)
{
    return ComponenteUtilitario().FiltraTeclaAlfanumerico(tecla);
}

int FiltraTeclaNombre(int tecla)
{
    return ComponenteUtilitario().FiltraTeclaNombre(tecla);
}

int TeclaMayuscula(int tecla)
{
    if (tecla <= 0 || tecla > 0xFFFF)
        return tecla;
    return QChar(tecla).toUpper().unicode();
}

bool TomaMontos(int casilla)
{
    switch (casillas::ClaseDe(casilla)) {
    case Clase::Devolucion:
    case Clase::Ruc:
    case Clase::Nombre:
    case Clase::Documento:
        return false;
    default:
        return true;
    }
}

ResultadoTecla FiltrarTecla(int casilla, int tecla, bool bloqueada, QChar datoCombo)
{
    ResultadoTecla r;
    if (bloqueada) {
        r.tecla = tecla;
        return r;
    }
    r.modificado = true;
    if (casillas::EsAsistida(casilla)) {
        r.tecla = 0;
        r.activar = (tecla == rt::key::Enter || esDigito(tecla));
        return r;
    }
    const int mayus = TeclaMayuscula(tecla);
    if (TomaMontos(casilla)) {
        // Amounts in whole units: a decimal point is refused aloud, never dropped into a larger amount.
        r.tecla = FiltraTeclaMontoEntero(mayus, AlEntrar(casilla, QString()).maxLength);
        if (r.tecla == 0 && tecla == rt::key::Enter)
            r.siguiente = true;
        return r;
    }
    switch (casillas::ClaseDe(casilla)) {
    case Clase::Devolucion:
        if (FiltraTeclaNumero(mayus) == 0) {
            r.siguiente = (tecla == rt::key::Enter);
            r.tecla = 0;
        } else {
            r.tecla = (mayus == '1' || mayus == '2' || mayus == rt::key::Backspace) ? mayus : 0;
        }
        return r;
    case Clase::Ruc:
        r.siguiente = (tecla == rt::key::Enter);
        r.tecla = FiltraTeclaNumero(mayus);
        return r;
    case Clase::Nombre:
        r.siguiente = (tecla == rt::key::Enter);
        r.tecla = FiltraTeclaNombre(mayus);
        return r;
    case Clase::Documento:
        r.siguiente = (tecla == rt::key::Enter);
        r.tecla = (datoCombo == QLatin1Char('0')) ? FiltraTeclaAlfanumerico(mayus) : FiltraTeclaNumero(mayus);
        return r;
    default: // the amounts, above
        return r;
    }
}

FormatoFoco AlEntrar(int casilla, const QString& texto)
{
    FormatoFoco f{texto, casillas::ExentaLongitud(casilla) ? 0 : 12};
    switch (casillas::ClaseDe(casilla)) {
    case Clase::MontoSimple:
        if (!enBlanco(texto))
            f.texto = lectura(texto).round(0).toString();
        break;
    case Clase::MontoParentesis: {
        rt::Decimal v;
        if (rt::ParseNumber(texto, &v))
            f.texto = rt::Format(v.abs(), QStringLiteral("###########0"));
        break;
    }
    case Clase::Devolucion:
        f.maxLength = 1;
        break;
    case Clase::MontoPagar:
        f.maxLength = 13;
        f.texto = rt::Format(texto, QStringLiteral("###########0"));
        break;
    case Clase::Ruc:
        f.maxLength = 11;
        break;
    case Clase::Documento:
    case Clase::Nombre:
        break;
    case Clase::TotalDesglose:
    case Clase::General:
        if (!enBlanco(texto))
            f.texto = rt::Format(texto, QStringLiteral("###########0"));
        break;
    }
    return f;
}

FormatoFoco AlSalir(int casilla, const QString& texto, bool deshabilitada, bool enviada)
{
    FormatoFoco f{texto, 0};
    if (deshabilitada) {
        f.maxLength = 14;
        if (!enviada)
            f.texto = rt::Format(texto, QStringLiteral("##,###,###,##0;(##,###,###,##0)"));
        return f;
    }
    switch (casillas::ClaseDe(casilla)) {
    case Clase::MontoSimple:
        f.maxLength = 17;
        if (!enBlanco(texto))
            f.texto = rt::Format(lectura(texto).abs(), QStringLiteral("#,###,###,##0"));
        break;
    case Clase::MontoParentesis: {
        f.maxLength = 17;
        if (!enBlanco(texto)) {
            const rt::Decimal vale = lectura(texto).round(0);
            if (vale.isZero())
                f.texto = QStringLiteral("0");
            else
                f.texto = rt::Format(lectura(texto).abs(), QStringLiteral("(#,###,###,##0)"));
        }
        break;
    }
    case Clase::Devolucion:
        f.maxLength = 1;
        break;
    case Clase::Ruc:
        f.maxLength = 11;
        break;
    case Clase::Documento:
    case Clase::Nombre:
        break;
    case Clase::MontoPagar:
    case Clase::TotalDesglose:
    case Clase::General:
        f.maxLength = casillas::ClaseDe(casilla) == Clase::MontoPagar ? 17 : 15;
        // A text that is not a number (a name in a general box) is kept as typed.
        if (!enBlanco(texto) && rt::IsNumeric(texto))
            f.texto = rt::Format(lectura(texto), QStringLiteral("###,###,###,##0"));
        break;
    }
    return f;
}

QString MontoMasAncho(int casilla)
{
    // Whole digits of the largest amount the box reaches:
    // - a typed box: its typing limit (twelve digits; thirteen for an amount to pay);
    // - a list's or dialog's total (156's too: its keys open its dialog): twelve whole digits and
    //   cents (the lists refuse more), shown in whole units, so up to 1,000,000,000,000: thirteen
    //   digits;
    // - 118, the total of the dividends received: fifteen digits;
    // - 518 = 116 + 118 + 200 + 201 + 203: a typed amount, the dividends, the two breakdown totals
    //   (three or six typed lines of ten digits and a norm list's total each, below 1.1e12) and a
    //   typed amount: below 1.01e15, sixteen digits;
    // - every other computed box adds or takes at most six amounts of thirteen digits (the balances
    //   in favour 141, 159 and 360 reach the sum of their credits, below 7e12), or a share of them:
    //   thirteen digits;
    // - 598, the amount to pay of the payment control: 166 + 168 + 366, three typed amounts to pay of
    //   thirteen digits, none of them negative: below 3e13, fourteen digits, never negative.
    int cifras = 13;
    bool parentesis = casillas::ClaseDe(casilla) != Clase::MontoSimple;
    if (casilla == 598) {
        cifras = 14;
        parentesis = false;
    } else if (!casillas::Existe(casilla) || !TomaMontos(casilla) || (casilla >= 801 && casilla <= 803)) {
        return QString();
    } else if (casilla == 118) {
        cifras = 15;
        parentesis = false; // a sum of dividends is never negative
    } else if (casilla == 518) {
        cifras = 16;
        parentesis = false; // a sum of amounts none of which is negative
    } else if (casillas::DisenoInicial(casilla) == casillas::Diseno::Digitada && !casillas::EsAsistida(casilla)) {
        if (const int limite = AlEntrar(casilla, QString()).maxLength; limite > 0)
            cifras = limite;
    }
    QString texto;
    for (int i = 0; i < cifras; ++i) {
        if (i > 0 && (cifras - i) % 3 == 0)
            texto += QLatin1Char(',');
        texto += QLatin1Char('9');
    }
    return parentesis ? QLatin1Char('(') + texto + QLatin1Char(')') : texto;
}

ResultadoTecla FiltrarTeclaOrden(int tecla)
{
    ResultadoTecla r;
    r.modificado = true; // bOrdenModificado
    if (tecla == rt::key::Enter) {
        r.siguiente = true;
        return r;
    }
    r.tecla = (esDigito(tecla) || tecla == rt::key::Backspace) ? tecla : 0;
    return r;
}

ResultadoTecla FiltrarTeclaVerifica(int tecla)
{
    ResultadoTecla r;
    r.tecla = (esDigito(tecla) || tecla == rt::key::Backspace) ? tecla : 0;
    return r;
}

} // namespace edicion
