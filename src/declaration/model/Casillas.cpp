/*
 * Answers questions about the declaration's boxes from their numbers alone: whether a box exists,
 * how it starts out and is edited, and in what form its value is stored. The answers come from
 * number lists written into the functions, each kept by hand, so a new box has to be entered in
 * every list that concerns it. A value on its way to storage passes the blank test, then the
 * stored-as-text test, then number parsing, and ends as whole units with the sign settled. The
 * range checks use the same text test and parser, so they judge the amounts that this path treats
 * as numbers.
 */
#include "declaration/model/Casillas.h"

#include "declaration/model/Edicion.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"

#include <algorithm>
#include <initializer_list>

namespace casillas {

namespace {

bool en(std::initializer_list<int> lista, int n)
{
    return std::find(lista.begin(), lista.end(), n) != lista.end();
}

// The stored boxes in increasing order, as runs of consecutive numbers (first, last).
struct Tramo {
    int desde;
    int hasta;
};
// Must stay ascending and without overlaps: the expanded list keeps this order, and Existe
// searches it by halving.
constexpr Tramo kExistentes[] = {
    {100, 100},
    {102, 102},
    {107, 108},
    {111, 111},
    {115, 118},
    {120, 120},
    {122, 122},
    {125, 125},
    {127, 128},
    {130, 133},
    {140, 142},
    {144, 153},
    {155, 164},
    {166, 169},
    {200, 201},
    {203, 203},
    {208, 209},
    {211, 215},
    {217, 223},
    {229, 232},
    {236, 236},
    {302, 302},
    {350, 370},
    {385, 388},
    {501, 503},
    {507, 513},
    {515, 515},
    {517, 519},
    {522, 522},
    {526, 528},
    {530, 540},
    {555, 555},
    {557, 558},
    {562, 567},
    {801, 803},
    {811, 825},
    {827, 827},
    {829, 829},
    {831, 835},
    {886, 886},
    {890, 892},
};

// Both ends of a run are included, so {107, 108} adds two numbers and {100, 100} adds one.
QVector<int> construirExistentes()
{
    QVector<int> v;
    for (const Tramo& t : kExistentes)
        for (int n = t.desde; n <= t.hasta; ++n)
            v.append(n);
    return v;
}

} // namespace

const QVector<int>& Existentes()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const QVector<int> v = construirExistentes();
    return v;
}

bool Existe(int casilla)
{
    const auto& v = Existentes();
    return std::binary_search(v.begin(), v.end(), casilla);
}

const std::array<int, kNumListaCasillas>& ListaCasillas()
{
    // The order is not numeric, so this list cannot be binary searched like Existentes. A loop
    // over it meets 147 to 150, 166, 168, 513 and 515 twice. Change kNumListaCasillas along with
    // the entries: one too many does not compile, but one too few silently leaves a 0 at the end.
    static const std::array<int, kNumListaCasillas> lista = {
        100,
        102,
        501,
        502,
        503,
        107,
        507,
        508,
        108,
        509,
        111,
        510,
        511,
        512,
        115,
        513,
        519,
        116,
        117,
        118,
        515,
        120,
        122,
        125,
        127,
        128,
        130,
        131,
        132,
        133,
        140,
        141,
        142,
        144,
        145,
        146,
        229,
        230,
        231,
        232,
        200,
        201,
        203,
        518,
        208,
        209,
        211,
        212,
        213,
        214,
        215,
        217,
        218,
        219,
        220,
        221,
        222,
        223,
        302,
        236,
        801,
        802,
        803,
        522,
        562,
        526,
        527,
        528,
        530,
        531,
        532,
        533,
        534,
        535,
        536,
        537,
        538,
        539,
        540,
        555,
        557,
        558,
        563,
        564,
        565,
        147,
        148,
        149,
        150,
        166,
        168,
        151,
        515,
        147,
        148,
        149,
        150,
        152,
        513,
        517,
        153,
        155,
        158,
        156,
        157,
        160,
        159,
        161,
        162,
        163,
        164,
        166,
        167,
        168,
        169,
        566,
        567,
        386,
        387,
        350,
        351,
        352,
        353,
        354,
        355,
        356,
        357,
        358,
        359,
        360,
        361,
        362,
        363,
        364,
        365,
        366,
        367,
        368,
        369,
        370,
        385,
        388,
    };
    return lista;
}

Diseno DisenoInicial(int n)
{
    if (en({801, 802, 803}, n))
        return Diseno::Texto;
    if (en({117}, n))
        return Diseno::OcultaAsistida;
    if (en({528, 155}, n))
        return Diseno::OcultaCalculada;
    if (en({132, 157}, n))
        return Diseno::OcultaAsistida;
    if (en({102, 350, 355, 107, 108, 111, 522, 519, 122, 125, 127, 128, 130, 131, 133, 358, 359, 200, 201},
           n))
        return Diseno::Asistida;
    if (en({100, 501, 502, 503, 515, 351, 352, 353, 354, 356, 507, 508, 509, 510, 511, 512, 513, 517,
            153, 357, 120, 158, 141, 142, 145, 146, 159, 161, 163, 164, 360, 362, 364, 365, 167, 367,
            518},
           n))
        return Diseno::Calculada;
    if ((n >= 530 && n <= 540) || en({557, 558, 563, 564, 565, 368, 369, 370, 386, 387, 147, 148, 149, 150, 152, 169, 526, 527, 562, 566, 567, 555, 816, 886, 827, 829, 831, 832, 833, 834, 835, 891, 892, 118, 822, 823, 824, 825, 215, 217, 218, 219, 220, 221, 222, 223}, n))
        return Diseno::Oculta;
    // Also the answer for a number no list mentions, even one that Existe rejects.
    return Diseno::Digitada;
}

bool EsAbsoluta(int n)
{
    // Membership here does not mean the box exists: 110, 114 and 124, for example, are not in
    // kExistentes.
    return en({110, 114, 115, 117, 122, 124, 125, 127, 128, 129, 130, 131, 132, 133, 141, 144, 151, 154,
               156, 157, 159, 162, 351, 353, 355, 358, 359, 360, 363, 388, 502, 505, 507, 511, 519, 522,
               523, 529},
              n);
}

const QVector<int>& Asistidas()
{
    // Kept apart from DisenoInicial, which gives 156 as Digitada although it is listed here; a
    // change in one does not reach the other.
    static const QVector<int> v = {102, 107, 108, 111, 117, 122, 125, 127, 128, 130, 131, 132,
                                   133, 156, 157, 200, 201, 350, 355, 358, 359, 519, 522};
    return v;
}

bool EsAsistida(int n)
{
    return Asistidas().contains(n);
}

bool ConservaEnVistaEnviada(int n)
{
    // Close to Asistidas but not the same set: 156 is left out, and 151, 356 and 388 are added.
    return en({102, 151, 107, 108, 111, 522, 519, 117, 122, 125, 127, 128, 130, 131, 132, 133, 157, 200,
               201, 350, 355, 358, 359, 356, 388},
              n);
}

Clase ClaseDe(int n)
{
    if (en({102, 107, 108, 111, 116, 145, 350, 385, 515, 517}, n))
        return Clase::MontoSimple;
    if (en({115, 117, 122, 125, 127, 128, 130, 131, 132, 133, 144, 151, 156, 157, 162, 355, 358, 359,
            363, 388, 519, 522},
           n))
        return Clase::MontoParentesis;
    if (en({140, 160, 361}, n))
        return Clase::Devolucion;
    if (en({166, 168, 366}, n))
        return Clase::MontoPagar;
    if (en({229, 230}, n))
        return Clase::Ruc;
    // Any box with a paired combo is a document box, so a new case in ComboTipoDoc changes the
    // class as well: 208 gives 204 and so Documento.
    if (ComboTipoDoc(n) != 0)
        return Clase::Documento;
    if ((n >= 811 && n <= 825) || (n >= 890 && n <= 892))
        return Clase::Nombre;
    if (n == 200 || n == 201)
        return Clase::TotalDesglose;
    return Clase::General;
}

int ComboTipoDoc(int n)
{
    // The pairs follow no fixed offset (208 goes to 204, 211 to 206, 215 to 224), hence one case
    // for each. No combo may use index 0, which means "no pair" to ClaseDe.
    switch (n) {
    case 208:
        return 204;
    case 209:
        return 205;
    case 211:
        return 206;
    case 215:
        return 224;
    case 217:
        return 225;
    case 218:
        return 226;
    case 219:
        return 227;
    case 236:
        return 235;
    case 302:
        return 301;
    default:
        return 0;
    }
}

bool ExentaLongitud(int n)
{
    // The ranges step over 816 and 826, which therefore are not exempt.
    return en({140, 160, 200, 201, 208, 209, 211, 215, 217, 218, 219, 229, 230, 236, 302, 361, 827, 829},
              n)
           || (n >= 811 && n <= 815) || (n >= 817 && n <= 825) || (n >= 831 && n <= 835)
           || (n >= 890 && n <= 892);
}

bool SeGuardaComoTexto(int n)
{
    // Names in 811 to 814 and 890 to 892 are not covered here; ValorAlmacenado returns them
    // unchanged when they do not read as a number.
    return en({5, 12, 15, 25, 171, 208, 209, 211, 215, 217, 218, 219, 229, 230, 234, 236, 302, 721, 790,
               871},
              n)
           || (n >= 815 && n <= 835) || (n >= 400 && n <= 499);
}

bool SinFila(const QString& valor)
{
    // Trimmed only for the test. The two literals are an unfilled eight-place mask and an unfilled
    // date mask, which count as blank.
    const QString t = rt::Trim(valor);
    return t.isEmpty() || t == QLatin1String("________") || t == QLatin1String("__/__/____");
}

QString FormatoImporte(const QString& importe)
{
    rt::Decimal leido;
    if (!rt::ParseNumber(importe, &leido))
        return QString();
    if (leido.atLimit())
        return importe; // beyond the range: kept as it reads
    // The parentheses replace the minus sign, so the absolute value is formatted: -1234 gives
    // "(1,234)".
    if (leido.isNegative())
        return rt::Format(leido.abs(), QStringLiteral("(###,###,###,##0)"));
    return rt::Format(leido, QStringLiteral("###,###,###,##0"));
}

int SignoDeLista(int n)
{
    return en({122, 125, 127, 128, 130, 131, 132, 156, 157, 355, 358, 359, 519, 522}, n) ? 1 : 0;
}

QString EnteroAlmacenado(int n, const rt::Decimal& valor)
{
    const int signo = SignoDeLista(n);
    if (signo == 0)
        return rt::Format(valor, QStringLiteral("###########0"));
    // SignoDeLista returns only 1 or 0, so dropping the sign is enough here: -500 in box 122 is
    // stored as "500". A list with a negative sign would need its own branch.
    return rt::Format(valor.abs(), QStringLiteral("###########0"));
}

QString ValorAlmacenado(int n, const QString& valor)
{
    // Comes before the text test, so an unfilled mask gives no row even in a box stored as typed.
    if (SinFila(valor))
        return QString();
    // Must precede the parsing: a document number such as "00123456" would otherwise lose its
    // leading zeros.
    if (SeGuardaComoTexto(n))
        return valor;
    rt::Decimal d;
    if (!rt::ParseNumber(valor, &d))
        return valor;
    return EnteroAlmacenado(n, d);
}

bool FueraDeRango(int n, const QString& valor)
{
    rt::Decimal d;
    return !SeGuardaComoTexto(n) && rt::ParseNumber(valor, &d) && d.atLimit();
}

bool ExcedeCasilla(int n, const QString& valor)
{
    rt::Decimal d;
    if (SeGuardaComoTexto(n) || !rt::ParseNumber(valor, &d))
        return false;
    // Decided before the widest amount is looked up, so a text beyond the range is reported even
    // for a box whose sample is no number.
    if (d.atLimit())
        return true;
    rt::Decimal mayor;
    if (!rt::ParseNumber(edicion::MontoMasAncho(n), &mayor))
        return false;
    // The amount to pay sums amounts to pay, none of which is negative: it takes no negative amount.
    if (n == 598 && d.round(0).isNegative())
        return true;
    // Rounding comes first because whole units are compared: if the widest amount were 999, then
    // 999.6 would become 1000 and exceed it.
    return d.round(0).abs() > mayor.abs();
}

QString IdCasilla(int n)
{
    // The same three boxes that ClaseDe classes as MontoPagar; the two lists are separate and have
    // to agree.
    return (n == 166 || n == 168 || n == 366) ? QStringLiteral("05") : QStringLiteral("01");
}

bool NombreEnUnaFila(int n)
{
    return (n >= 811 && n <= 815) || n == 890;
}

int CasillaSegundaMitad(int n)
{
    // 818 and 820 are tested before the general rule, which would give 828 and 830, numbers
    // missing from kExistentes. The others move by ten: 817 to 827, 825 to 835.
    if (n == 818)
        return 891;
    if (n == 820)
        return 892;
    if (n >= 817 && n <= 825)
        return n + 10;
    return 0;
}

QString PrimeraMitad(const QString& nombre)
{
    return rt::Mid(nombre, 1, 15);
}

QString SegundaMitad(const QString& nombre)
{
    // Starts right after the 15 characters of PrimeraMitad, with positions counted from 1. A
    // 20-character name splits into 15 and 5; both lengths must change together with
    // kLargoNombrePartido.
    return rt::Mid(nombre, 16, 15);
}

} // namespace casillas
