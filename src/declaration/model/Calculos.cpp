// Box computations and the trigger table of the box-change handler.

#include "declaration/model/Frm0728Modelo.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"

#include <map>

using rt::Decimal;

namespace {
// The rates are parsed from decimal text, so none of them passes through a binary floating-point
// value on its way into Decimal.
const Decimal kVeinte = Decimal::parse(QStringLiteral("0.2")).value();
const Decimal kTasaCapital = Decimal::parse(QStringLiteral("0.0625")).value();
const Decimal kTasa15 = Decimal::parse(QStringLiteral("0.15")).value();
const Decimal kTasa21 = Decimal::parse(QStringLiteral("0.21")).value();
const Decimal kTasa30 = Decimal::parse(QStringLiteral("0.30")).value();
} // namespace

// ---- helpers ----

Decimal Frm0728Modelo::Uit() const
{
    return estado_.dUit;
}

// Tells "nothing entered" from an entered zero: a computed box stays blank only while its listed
// inputs are all blank. One filled input is enough to run the sum. An empty list gives true.
bool Frm0728Modelo::todosVacios(std::initializer_list<int> cajas) const
{
    for (int n : cajas)
        if (!Vacio(n))
            return false;
    return true;
}

// A result that reaches the limit is no amount: the box shows none and stands beyond the range
// (Desbordada) for the boxes computed from it and for the rules, the save and Salir.
void Frm0728Modelo::escribir(int n, const Decimal& v)
{
    if (v.atLimit())
        ponTexto(n, QString(), true);
    else
        setTexto(n, v.toString());
}

void Frm0728Modelo::escribirCero(int n)
{
    setTexto(n, QStringLiteral("0"));
}

// Clamp "negative": the written result read back as a number; below 0 becomes "0".
void Frm0728Modelo::limpiarNegativo(int n)
{
    if (!Desbordada(n) && rt::AmountOf(texto(n)).isNegative())
        escribirCero(n);
}

// Clamp "not positive": 0 or less becomes "0".
void Frm0728Modelo::limpiarNoPositivo(int n)
{
    // The overflow test comes first because an overflowed box holds empty text. Read back as an
    // amount, that text could pass for 0, and the overflow would be replaced by "0".
    if (!Desbordada(n) && rt::AmountOf(texto(n)) <= Decimal(0))
        escribirCero(n);
}

// ---- first category ----

void Frm0728Modelo::Calcular501()
{
    // The blank result returns before Forma. The later steps follow the same pattern: test the
    // inputs, write, clamp where needed, then format.
    if (todosVacios({100, 102})) {
        setTexto(501, QString());
        return;
    }
    escribir(501, Vale(100) + Vale(102));
    Forma(501);
}

void Frm0728Modelo::Calcular502()
{
    if (todosVacios({501})) {
        setTexto(502, QString());
        return;
    }
    // The 20 % is written with a minus sign: 1000 in box 501 gives -200. Calcular503 subtracts
    // Vale(502), so change the sign here only together with that subtraction.
    escribir(502, -(Vale(501) * kVeinte));
    Forma(502);
}

void Frm0728Modelo::Calcular503()
{
    if (todosVacios({501, 502})) {
        setTexto(503, QString());
        return;
    }
    escribir(503, Vale(501) - Vale(502));
    Forma(503);
}

void Frm0728Modelo::Calcular515()
{
    if (todosVacios({503, 151})) {
        setTexto(515, QString());
        return;
    }
    // Box 515 never goes below zero: 503 = 800 with 151 = 1000 gives -200, which the clamp turns
    // into "0".
    escribir(515, Vale(503) - Vale(151));
    limpiarNegativo(515);
    Forma(515);
}

void Frm0728Modelo::Calcular153()
{
    if (todosVacios({515})) {
        setTexto(153, QString());
        return;
    }
    // 6.25 % of box 515, so 8000 there gives 500.
    escribir(153, Vale(515) * kTasaCapital);
    limpiarNegativo(153);
    Forma(153);
}

// Splits one signed balance over two boxes, so that one of them is always "0". A balance of zero
// or more goes to tesoro and calls Descasilla on uso. A negative one goes to favor, keeping its
// minus sign, and calls Habcasilla on uso. Both boxes are formatted only after both are written.
void Frm0728Modelo::dividirSaldo(const Decimal& d, int favor, int tesoro, int uso)
{
    if (!d.isNegative()) {
        escribirCero(favor);
        escribir(tesoro, d);
        Descasilla(uso);
    } else {
        escribir(favor, d);
        escribirCero(tesoro);
        Habcasilla(uso);
    }
    Forma(favor);
    Forma(tesoro);
}

void Frm0728Modelo::Calcular159161()
{
    if (todosVacios({153, 156, 133})) {
        setTexto(159, QString());
        setTexto(161, QString());
        return;
    }
    // With 153 = 500, 156 = 200 and 133 = 400 the balance is -100: box 159 gets -100, box 161 gets
    // "0" and Habcasilla is called on 160. With 133 = 100 it is 200, which goes to box 161.
    dividirSaldo(Vale(153) - Vale(156) - Vale(133), 159, 161, 160);
}

void Frm0728Modelo::Calcular164()
{
    if (todosVacios({161, 162, 163})) {
        setTexto(164, QString());
        return;
    }
    escribir(164, Vale(161) - Vale(162) + Vale(163));
    limpiarNegativo(164);
    Forma(164);
}

// ---- second category ----

void Frm0728Modelo::Calcular352()
{
    // Only box 350 decides whether there is a result; an amount in 351 alone leaves 352 blank.
    if (todosVacios({350})) {
        setTexto(352, QString());
        return;
    }
    escribir(352, Vale(350) - Vale(351));
    limpiarNoPositivo(352);
    Forma(352);
}

void Frm0728Modelo::Calcular353()
{
    if (todosVacios({352})) {
        setTexto(353, QString());
        return;
    }
    // Stored as a negative, like box 502; Calcular354 subtracts Vale(353), so the two must change
    // together.
    escribir(353, -(Vale(352) * kVeinte));
    Forma(353);
}

void Frm0728Modelo::Calcular354()
{
    if (todosVacios({352, 353})) {
        setTexto(354, QString());
        return;
    }
    escribir(354, Vale(352) - Vale(353));
    Forma(354);
}

void Frm0728Modelo::Calcular356()
{
    if (todosVacios({354, 355, 385})) {
        setTexto(356, QString());
        return;
    }
    const Decimal r = Vale(354) - Vale(355) + Vale(385);
    escribir(356, r);
    // A result of 0 or less ends as a plain "0" that is not passed to Forma; only the other branch
    // formats.
    if (rt::AmountOf(texto(356)) <= Decimal(0))
        escribirCero(356);
    else
        Forma(356);
}

void Frm0728Modelo::Calcular357()
{
    if (todosVacios({356})) {
        setTexto(357, QString());
        return;
    }
    escribir(357, Vale(356) * kTasaCapital);
    limpiarNegativo(357);
    Forma(357);
}

void Frm0728Modelo::Calcular360362()
{
    if (todosVacios({357, 388, 358, 359})) {
        setTexto(360, QString());
        setTexto(362, QString());
        return;
    }
    // The three credits are taken from the tax in 357. The order of the last arguments matters:
    // 360 takes a negative balance, 362 the rest, and 361 is the box switched with them.
    dividirSaldo(Vale(357) - Vale(388) - Vale(358) - Vale(359), 360, 362, 361);
}

void Frm0728Modelo::Calcular365()
{
    if (todosVacios({362, 363, 364})) {
        setTexto(365, QString());
        return;
    }
    escribir(365, Vale(362) - Vale(363) + Vale(364));
    limpiarNegativo(365);
    Forma(365);
}

// ---- work and foreign-source income ----

void Frm0728Modelo::Calcular507()
{
    const Decimal u = Uit();
    // The cap below is a multiple of the UIT, so without a positive UIT there is no cap to compare
    // with and the box is left blank.
    if (todosVacios({107}) || !(u > Decimal(0))) {
        setTexto(507, QString());
        return;
    }
    const Decimal veinte = Vale(107) * kVeinte;
    const Decimal tope = Decimal(uit::kTopeDeduccion107) * u;
    // Takes the smaller of 20 % of box 107 and the cap, and writes it as a negative. For example,
    // 8000 in box 107 gives 1600; against a cap of 1000 the box gets -1000.
    escribir(507, tope >= veinte ? -veinte : -tope);
    Forma(507);
}

void Frm0728Modelo::Calcular508()
{
    if (todosVacios({107, 507})) {
        setTexto(508, QString());
        return;
    }
    escribir(508, Vale(107) - Vale(507));
    Forma(508);
}

void Frm0728Modelo::Calcular509()
{
    if (todosVacios({508, 108})) {
        setTexto(509, QString());
        return;
    }
    escribir(509, Vale(508) + Vale(108));
    Forma(509);
}

void Frm0728Modelo::Calcular510()
{
    if (todosVacios({509, 111})) {
        setTexto(510, QString());
        return;
    }
    escribir(510, Vale(509) + Vale(111));
    Forma(510);
}

void Frm0728Modelo::Calcular511()
{
    const Decimal u = Uit();
    if (todosVacios({510}) || !(u > Decimal(0))) {
        setTexto(511, QString());
        return;
    }
    const Decimal v = Vale(510);
    const Decimal tope = Decimal(uit::kDeduccionTrabajo) * u;
    // The deduction cannot exceed the income in box 510. With a cap of 7000, an income of 5000
    // gives -5000 and one of 9000 gives -7000.
    escribir(511, tope > v ? -v : -tope);
    Forma(511);
}

void Frm0728Modelo::Calcular512()
{
    if (todosVacios({510, 511})) {
        setTexto(512, QString());
        return;
    }
    escribir(512, Vale(510) - Vale(511));
    Forma(512);
}

void Frm0728Modelo::Calcular513()
{
    if (todosVacios({512, 522, 519})) {
        setTexto(513, QString());
        return;
    }
    // Boxes 522 and 519 can reduce the income to zero but not below it; the clamp then feeds a "0"
    // to Calcular517.
    escribir(513, Vale(512) - Vale(522) - Vale(519));
    limpiarNegativo(513);
    Forma(513);
}

void Frm0728Modelo::Calcular517()
{
    if (todosVacios({513, 116, 115})) {
        setTexto(517, QString());
        return;
    }
    escribir(517, Vale(513) + Vale(116) - Vale(115));
    limpiarNegativo(517);
    Forma(517);
}

void Frm0728Modelo::Calcular518()
{
    if (todosVacios({116, 118, 200, 201, 203})) {
        setTexto(518, QString());
        return;
    }
    escribir(518, Vale(116) + Vale(118) + Vale(200) + Vale(201) + Vale(203));
    Forma(518);
}

void Frm0728Modelo::Calcular120()
{
    const Decimal u = Uit();
    if (todosVacios({517}) || !(u > Decimal(0))) {
        setTexto(120, QString());
        return;
    }
    const Decimal v = Vale(517);
    const Decimal t27 = Decimal(uit::kPrimerTramo) * u;
    // The last branch taxes the whole second bracket as t27 * 21 %, which is right only while
    // kSegundoTramo is twice kPrimerTramo; change them together with that formula. With limits of
    // 1000 and 2000, an income of 2500 gives 150 + 210 + 150 = 510. An amount exactly on a limit
    // belongs to the lower bracket.
    const Decimal t54 = Decimal(uit::kSegundoTramo) * u;
    Decimal r;
    if (v <= t27)
        r = v * kTasa15;
    else if (v <= t54)
        r = t27 * kTasa15 + (v - t27) * kTasa21;
    else
        r = t27 * kTasa15 + t27 * kTasa21 + (v - t54) * kTasa30;
    escribir(120, r);
    Forma(120);
}

void Frm0728Modelo::Calcular158()
{
    if (todosVacios({120, 122})) {
        setTexto(158, QString());
        return;
    }
    escribir(158, Vale(120) - Vale(122));
    limpiarNegativo(158);
    Forma(158);
}

void Frm0728Modelo::Calcular141142()
{
    if (todosVacios({158, 125, 127, 128, 130, 131, 132})) {
        setTexto(141, QString());
        setTexto(142, QString());
        return;
    }
    // Each credit is subtracted from the tax in box 158 without a clamp, because a negative
    // balance is meaningful here: dividirSaldo moves it to box 141.
    dividirSaldo(Vale(158) - Vale(125) - Vale(127) - Vale(128) - Vale(130) - Vale(131) - Vale(132),
                 141, 142, 140);
}

void Frm0728Modelo::Calcular146()
{
    if (todosVacios({142, 144, 145})) {
        setTexto(146, QString());
        return;
    }
    escribir(146, Vale(142) - Vale(144) + Vale(145));
    limpiarNegativo(146);
    Forma(146);
}

// ---- breakdown sums ----

void Frm0728Modelo::Calcular200()
{
    if (todosVacios({535, 536, 537, 538, 386})) {
        setTexto(200, QString());
        return;
    }
    escribir(200, Vale(535) + Vale(536) + Vale(537) + Vale(538) + Vale(386));
    limpiarNegativo(200);
    Forma(200);
}

void Frm0728Modelo::Calcular201()
{
    if (todosVacios({530, 531, 532, 533, 534, 540, 387})) {
        setTexto(201, QString());
        return;
    }
    escribir(201, Vale(530) + Vale(531) + Vale(532) + Vale(533) + Vale(534) + Vale(540) + Vale(387));
    limpiarNegativo(201);
    Forma(201);
}

// ---- foreign tax credit limit and amount to pay ----

QString Frm0728Modelo::Calcular122() const
{
    // This step returns its text and writes no box, and Calcular has no entry for 122, so placing
    // the result is left to the caller.
    if (todosVacios({120, 512, 116, 115, 511}))
        return QString();
    // The signed sum serves only for the limit and zero tests; the division uses the sum of
    // absolute values. Readings that cancel out, such as 300 and -300, therefore give an empty
    // result although the divisor is 600.
    const Decimal s = Vale(116) + Vale(115) + Vale(511) + Vale(512);
    const Decimal divisor = Vale(116).abs() + Vale(115).abs() + Vale(511).abs() + Vale(512).abs();
    const Decimal producto = Vale(120).abs() * Vale(116).abs();
    // A reading or a step beyond the range gives the limit's text, never a quotient of cut values.
    for (const Decimal& paso : {s, divisor, producto})
        if (paso.atLimit())
            return paso.abs().toString();
    if (s.isZero() || divisor.isZero())
        return QString();
    // The readings are whole units inside the range, so the quotient is rounded to whole units
    // exactly (half away from zero) in integers, which stay far inside 128 bits: a quotient rounded
    // first to the sixth decimal could cross the half.
    const __int128 dividendo = producto.raw() / Decimal::kScale;
    const __int128 d = divisor.raw() / Decimal::kScale;
    // Adding half the divisor before the integer division rounds to the nearest unit: 5 / 2
    // becomes (10 + 2) / 4 = 3, and 7 / 3 becomes (14 + 3) / 6 = 2. It needs operands that are not
    // negative, which the absolute values above provide.
    const __int128 entero = (2 * dividendo + d) / (2 * d);
    return rt::Format(Decimal::fromRaw(entero * Decimal::kScale), QStringLiteral("############"));
}

void Frm0728Modelo::CalcularImporteTotal()
{
    if (todosVacios({166, 168, 366})) {
        // The total is written through setImporte, not escribir, so its overflow mark under 598 is
        // kept by hand. Each path sets or clears it; otherwise an old mark would outlive the
        // amounts that caused it.
        desbordadas_.erase(598);
        setImporte(QString());
        return;
    }
    const Decimal total = Vale(166) + Vale(366) + Vale(168);
    if (total.atLimit()) {
        desbordadas_.insert(598);
        setImporte(QString());
        return;
    }
    desbordadas_.erase(598);
    setImporte(casillas::FormatoImporte(total.toString()));
}

bool Frm0728Modelo::Calcular(int numero)
{
    using Paso = void (Frm0728Modelo::*)();
    // Steps that write two boxes have a joined key: 159161 fills 159 and 161, while 159 alone is
    // not found and returns false. The total and box 122 are not reachable from here.
    static const std::map<int, Paso> pasos = {
        {501, &Frm0728Modelo::Calcular501},
        {502, &Frm0728Modelo::Calcular502},
        {503, &Frm0728Modelo::Calcular503},
        {515, &Frm0728Modelo::Calcular515},
        {153, &Frm0728Modelo::Calcular153},
        {159161, &Frm0728Modelo::Calcular159161},
        {164, &Frm0728Modelo::Calcular164},
        {352, &Frm0728Modelo::Calcular352},
        {353, &Frm0728Modelo::Calcular353},
        {354, &Frm0728Modelo::Calcular354},
        {356, &Frm0728Modelo::Calcular356},
        {357, &Frm0728Modelo::Calcular357},
        {360362, &Frm0728Modelo::Calcular360362},
        {365, &Frm0728Modelo::Calcular365},
        {507, &Frm0728Modelo::Calcular507},
        {508, &Frm0728Modelo::Calcular508},
        {509, &Frm0728Modelo::Calcular509},
        {510, &Frm0728Modelo::Calcular510},
        {511, &Frm0728Modelo::Calcular511},
        {512, &Frm0728Modelo::Calcular512},
        {513, &Frm0728Modelo::Calcular513},
        {517, &Frm0728Modelo::Calcular517},
        {518, &Frm0728Modelo::Calcular518},
        {120, &Frm0728Modelo::Calcular120},
        {158, &Frm0728Modelo::Calcular158},
        {141142, &Frm0728Modelo::Calcular141142},
        {146, &Frm0728Modelo::Calcular146},
        {200, &Frm0728Modelo::Calcular200},
        {201, &Frm0728Modelo::Calcular201},
    };
    auto it = pasos.find(numero);
    if (it == pasos.end())
        return false;
    (this->*(it->second))();
    return true;
}

// ---- the box-change handler ----

void Frm0728Modelo::reglaSaldo(int c, int p, int b)
{
    // Box c has just changed, p is its partner in the split, and b is the box switched by the
    // result. The favour boxes and the others act on b in opposite ways.
    const bool esFavor = (c == 141 || c == 159 || c == 360);
    if (Vale(c) > Decimal(0)) {
        if (esFavor)
            Descasilla(b);
        else
            Habcasilla(b);
    }
    // If c is zero but p is not, b is left as it is: the partner's own change calls this rule with
    // the roles swapped.
    if (Vale(c).isZero() && Vale(p).isZero())
        Descasilla(b);
}

void Frm0728Modelo::TxtValor_Change(int n, bool otroValor)
{
    if (otroValor)
        bCambios = true;
    // Both counters rise on a change of whichever box, before the early return below, so changes
    // during a load count too. They stop at 32767 instead of overflowing.
    if (iCambios200 < 32767)
        ++iCambios200;
    if (iCambios201 < 32767)
        ++iCambios201;
    if (estado_.bEnviada || estado_.bCargando)
        return;

    // The order is fixed: each step reads a box written by the one before it, so moving one would
    // compute from an old value.
    auto trabajoDesde517 = [this] {
        Calcular517();
        Calcular120();
        Calcular158();
        Calcular141142();
        Calcular146();
    };
    auto primeraDesde515 = [this] {
        Calcular515();
        Calcular153();
        Calcular159161();
        Calcular164();
    };

    switch (n) {
    case 100:
    case 102:
        Calcular501();
        Calcular502();
        Calcular503();
        primeraDesde515();
        // Boxes 100 and 102 are written by their register and dialog, never left by the focus:
        // the co-owner question follows them here.
        reglaCondominio(n == 102);
        break;
    case 151:
        primeraDesde515();
        break;
    // Goes one step only; primeraDesde515, which writes box 515, runs the remaining steps itself.
    case 515:
        Calcular153();
        break;
    case 133:
        Calcular159161();
        Calcular164();
        reglaCondominio(false);
        break;
    case 156:
        Calcular159161();
        Calcular164();
        break;
    case 159:
        reglaSaldo(159, 161, 163);
        break;
    case 161:
        Calcular164();
        reglaSaldo(161, 159, 163);
        break;
    case 162:
    case 163:
        Calcular164();
        break;
    case 350:
        Calcular352();
        Calcular353();
        Calcular354();
        Calcular356();
        Calcular357();
        Calcular360362();
        Calcular365();
        // Happens on every recomputing change of box 350, even when it becomes blank.
        setBloqueado(355, false);
        setColorFondo(355, colores::kCian);
        break;
    case 355:
    case 385:
        Calcular356();
        Calcular357();
        Calcular360362();
        Calcular365();
        break;
    case 358:
    case 359:
    case 388:
        Calcular360362();
        Calcular365();
        break;
    case 360:
        reglaSaldo(360, 362, 364);
        break;
    case 362:
        Calcular365();
        reglaSaldo(362, 360, 364);
        break;
    case 363:
    case 364:
        Calcular365();
        break;
    case 107:
    case 111:
        // Box 107 enters the chain here. The case for 108 joins at 509, the first step that reads
        // it, so the deduction on 107 is not repeated for it.
        Calcular507();
        Calcular508();
        [[fallthrough]];
    case 108:
        Calcular509();
        Calcular510();
        Calcular511();
        Calcular512();
        Calcular513();
        trabajoDesde517();
        break;
    case 115:
        trabajoDesde517();
        break;
    case 116:
    case 118:
        Calcular517();
        // Box 118 enters only this sum, while 116 also enters 517 and so the tax chain that
        // follows.
        Calcular518();
        Calcular120();
        Calcular158();
        Calcular141142();
        Calcular146();
        break;
    case 117:
        Calcular517();
        // Box 117 is not an input of the sums; it only chooses between these two calls. The tax
        // steps run after the choice.
        if (Vale(117) > Decimal(0))
            HabAmazonia();
        else
            DesAmazonia();
        Calcular120();
        Calcular158();
        Calcular141142();
        Calcular146();
        break;
    case 519:
    case 522:
        Calcular513();
        trabajoDesde517();
        break;
    case 517:
        Calcular120();
        break;
    case 120:
        Calcular158();
        Calcular141142();
        break;
    case 122:
        Calcular158();
        Calcular141142();
        Calcular146();
        break;
    case 125:
    case 127:
    case 128:
    case 130:
    case 131:
    case 132:
        Calcular141142();
        Calcular146();
        break;
    case 141:
        reglaSaldo(141, 142, 145);
        break;
    case 142:
        Calcular146();
        reglaSaldo(142, 141, 145);
        break;
    case 144:
    case 145:
        Calcular146();
        break;
    case 166:
    case 168:
    case 366:
        CalcularImporteTotal();
        break;
    case 200:
        // Box 518 follows every change of 200, whoever wrote it (a cancelled dialog too).
        if (iCambios200 < 2) {
            // The counter was raised on entry, so a value below 2 means this is the first change
            // since the last reset: box 200 is then rebuilt from its parts. At 2 or more the
            // written value stands and only 518 follows. The reset comes last, which also drops
            // counts added while recomputing.
            Calcular200();
            Calcular518();
            iCambios200 = 0;
        } else {
            Calcular518();
        }
        break;
    case 201:
        // Same rule as for box 200, with its own counter, so a reset for one box does not affect
        // the other.
        if (iCambios201 < 2) {
            Calcular201();
            Calcular518();
            iCambios201 = 0;
        } else {
            Calcular518();
        }
        break;
    case 203:
        Calcular518();
        break;
    case 530:
    case 531:
    case 532:
    case 533:
    case 534:
    case 540:
        // Only the sum is rebuilt here; box 518 is left to the case of 201.
        Calcular201();
        break;
    case 535:
    case 536:
    case 537:
    case 538:
        Calcular200();
        break;
    default:
        break;
    }
}
