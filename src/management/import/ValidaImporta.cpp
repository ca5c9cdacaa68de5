/*
 * Validates one imported record's fields, by the rules of its group, before the record is loaded.
 * ValImporta first turns away control characters, then hands the fields to one group function,
 * which runs its tests through Pruebas and stops at the first that fails. Tests also rewrite:
 * amounts lose their commas, names are cleaned, a document type may become 80, so the caller must
 * load the array as it stands after the call. Test order matters, because some tests read a field
 * that a later one rewrites, and a refused record may be left partly rewritten.
 */
#include "management/import/ValidaImporta.h"

#include "shell/ComponenteUtilitario.h"

#include "platform/runtime/Decimal.h"
#include "platform/runtime/Formulario.h"
#include "platform/runtime/Strings.h"

#include <QStringList>

namespace {

const QString kSeis = QStringLiteral("6");
const QString kSeisCero = QStringLiteral("06");
const QString kCero = QStringLiteral("0");
const QString kCeroCero = QStringLiteral("00");

// Compares the text exactly, without trimming. Type 80 is not admitted, so this must run before
// documento, which may write 80 into the same field.
bool tipoAdmitido(const QString& t)
{
    return t == kCero || t == kCeroCero || t == kSeis || t == kSeisCero;
}

// Payment forms admitted by box.
bool formaAdmitida(const QString& cas, const QString& forma)
{
    static const QStringList comunes = {"5703", "5709", "5715", "5718", "5736", "5739", "5742", "5748", "5730", "5745"};
    if (comunes.contains(forma))
        return true;
    if (cas == QLatin1String("133"))
        return forma == QLatin1String("5751");
    if (cas == QLatin1String("127"))
        return forma == QLatin1String("0746") || forma == QLatin1String("0747");
    return false;
}

class Pruebas {
public:
    // Dereferences r.util, so ValImporta's null test has to come before any construction.
    Pruebas(CamposImporta& c, const ReglasImporta& r) : c_(c), r_(r), u_(*r.util) {}

    // [P] period yyyymm within the year.
    bool periodo(int f) const
    {
        // The range test takes month first: 202403 is passed on as 03/2024.
        const QString& p = c_[f];
        if (p.size() != 6)
            return false;
        static const QDate kFinDelAnio(kAnioEjercicio, 12, 31);
        return u_.PeriodoEnRango(p.right(2) + QLatin1Char('/') + p.left(4), QStringLiteral("01/") + QLatin1String(kEjercicio), kFinDelAnio);
    }
    // [D] date yyyymmdd from 01/01/1900 to today.
    bool fecha(int f) const
    {
        // Rebuilds the date day first: 20240315 becomes 15/03/2024. The upper limit is the rules'
        // own date, not the clock.
        const QString& d = c_[f];
        const QString texto = rt::Mid(d, 7, 2) + QLatin1Char('/') + rt::Mid(d, 5, 2) + QLatin1Char('/') + rt::Mid(d, 1, 4);
        return u_.FechaEnRango(texto, QStringLiteral("01/01/1900"), r_.hoyTexto());
    }
    // [O] order number.
    bool orden(int f) const
    {
        // Ten characters are enough for 2147483647 but also admit 9999999999, so the value itself
        // is bounded too. Blanks around the number count towards the ten.
        const QString& o = c_[f];
        if (rt::Trim(o).isEmpty() || o.size() > 10)
            return false;
        if (!u_.EsNumerico(o, false))
            return false;
        const rt::Decimal v = rt::Val(rt::Trim(o));
        return !v.isZero() && v <= rt::Decimal(2147483647);
    }
    // [F] payment form of the box.
    bool forma(int f, const QString& cas) const { return formaAdmitida(cas, rt::Trim(c_[f])); }
    // [N] agent name, cleaned in place.
    bool nombre(int f)
    {
        // Cleaning turns each refused character into a space, hence the second trim: "/ABC/"
        // becomes " ABC " and then "ABC". A name made only of such characters ends up empty and is
        // refused. The length limit applies to the cleaned name.
        QString t = rt::Trim(c_[f]);
        c_[f] = rt::Trim(Cadena_Todos_rem742(t, true));
        return !c_[f].isEmpty() && c_[f].size() <= 40;
    }
    bool monto(int k, bool vacio, bool cero) { return NumValor(c_, k, vacio, cero); }
    // An amount the load writes into a register column, or into a box by the same rule (member .014's).
    bool columna(int k, bool vacio, bool cero) { return MontoDeColumna(c_, k, vacio, cero); }
    // [T] document type t and number n.
    bool documento(int t, int n)
    {
        // A failed RUC check does not refuse the record here; it changes the type to 80. Type 06
        // needs 11 characters and type 00 needs 8, otherwise the result is false. For types 0 and
        // 00 a numeric number also turns the type into 80, while any other text leaves it alone.
        const QString numero = rt::Trim(c_[n]);
        if ((c_[t] == kSeisCero && c_[n].size() == 11) || c_[t] == kSeis) {
            if (!u_.ValidaRuc(numero))
                c_[t] = QStringLiteral("80");
            return true;
        }
        if (!(c_[t] == kCero || (c_[t] == kCeroCero && c_[n].size() == 8)))
            return false;
        if (u_.EsNumerico(numero, false))
            c_[t] = QStringLiteral("80");
        return true;
    }
    bool rucValido(int f) const { return c_[f].size() == 11 && u_.ValidaRuc(rt::Trim(c_[f])); }
    bool noEsDeclarante(int f) const { return rt::Trim(c_[f]) != r_.sRucDeclarante; }

private:
    CamposImporta& c_;
    const ReglasImporta& r_;
    const ComponenteUtilitario& u_;
};

bool grupo1(Pruebas& p, const QString& cas)
{
    return p.periodo(1) && p.forma(2, cas) && p.orden(3) && p.fecha(4) && p.columna(5, false, false)
           && p.columna(6, true, true);
}

// Box 108 alone admits agents without a valid RUC, and there documento settles the type. The other
// boxes demand the RUC outright and keep the type as given. Box 522 skips the period test.
bool grupo2(Pruebas& p, CamposImporta& c, const QString& cas)
{
    const bool es108 = cas == QLatin1String("108");
    if (!tipoAdmitido(c[1]))
        return false;
    if (!es108 && !p.rucValido(2))
        return false;
    if (!p.noEsDeclarante(2))
        return false;
    if (es108 && !p.documento(1, 2))
        return false;
    if (!p.nombre(3))
        return false;
    if (cas != QLatin1String("522") && !p.periodo(4))
        return false;
    return p.columna(5, false, false);
}

bool grupo3(Pruebas& p, CamposImporta& c, const ComponenteUtilitario& u)
{
    if (!tipoAdmitido(c[1]))
        return false;
    // Must be worked out before documento runs, since that call can replace the type this length
    // depends on.
    const int largo = (c[1] == kSeis || c[1] == kSeisCero) ? 11 : 8;
    if (c[2].size() != largo)
        return false;
    if (!p.documento(1, 2) || !p.noEsDeclarante(2) || !p.nombre(3))
        return false;
    if (c[4].size() != 6 || !p.periodo(4))
        return false;
    const QString tipoCp = rt::Trim(c[5]);
    if (u.EsNumerico(tipoCp, false) && tipoCp != QLatin1String("7") && tipoCp != QLatin1String("07")
        && tipoCp != QLatin1String("2") && tipoCp != QLatin1String("02"))
        return false;
    if (c[6].size() != 4)
        return false;
    if (!u.EsNumerico(c[7], false) || c[7].size() > 8)
        return false;
    // The document's month may not be later than the period: 20240315 against 202402 compares
    // 202403 with 202402 and is refused. An earlier month passes.
    if (!p.fecha(8) || rt::Val(c[8].left(6)) > rt::Val(c[4]))
        return false;
    // Text order equals date order because the date is written yyyymmdd. From this day a series
    // may contain E only if it starts with it: E001 passes, 0E01 does not. Before it the series
    // must be numeric.
    if (c[8] >= QLatin1String("20081020")) {
        if (c[6].contains(QLatin1Char('E')) && !c[6].startsWith(QLatin1Char('E')))
            return false;
    } else if (!u.EsNumerico(c[6], false)) {
        return false;
    }
    if (rt::Val(tipoCp) == rt::Decimal(7)) {
        // A credit note: its amount is kept positive here; the loader gives it its sign. A text that is
        // no amount ("-1,50", as a fee receipt's "1,50") stays as it is for the column's rule.
        rt::Decimal v;
        if (rt::ParseNumber(c[9], &v))
            c[9] = v.abs().toString();
    }
    return p.columna(9, false, false);
}

bool grupo4(Pruebas& p, CamposImporta& c, const QString& cas)
{
    if (!p.periodo(1) || !p.forma(2, cas) || !p.orden(3) || !p.fecha(4))
        return false;
    const QString forma = rt::Trim(c[2]);
    if (forma == QLatin1String("0746") || forma == QLatin1String("0747")) {
        // Field 8 is tested as required but may be zero, so a blank one is set to 0 first; without
        // this the record would be refused.
        if (rt::Trim(c[8]).isEmpty())
            c[8] = kCero;
        return p.columna(5, true, true) && p.columna(6, true, true) && p.columna(7, true, true)
               && p.columna(8, false, true) && p.monto(9, true, true);
    }
    // For the other payment forms these three amounts do not apply. They are emptied so that
    // nothing the record carried there reaches the loader, and field 8 must then be a non-zero
    // amount.
    c[5].clear();
    c[6].clear();
    c[7].clear();
    return p.columna(8, false, false) && p.monto(9, true, true);
}

bool grupo7(Pruebas& p, CamposImporta& c)
{
    if (!p.columna(1, false, false))
        return false;
    const QString codigo = rt::Trim(c[2]);
    return codigo == QLatin1String("3072") || codigo == QLatin1String("3073");
}

bool grupo8(Pruebas& p, CamposImporta& c, const ReglasImporta& r)
{
    // Without an existeFuente callback no record of this group can pass.
    if (!r.existeFuente || !r.existeFuente(c[1]))
        return false;
    if (c[1] == QLatin1String("01") && c[2] != kSeis && c[2] != kSeisCero)
        return false;
    // Direct sales on and off the exchange ask for an agent without RUC, which the rules below never let
    // through: such records are refused.
    if ((c[1] == QLatin1String("02") || c[1] == QLatin1String("03")) && c[2] != QLatin1String("80"))
        return false;
    if (!tipoAdmitido(c[2]))
        return false;
    if (!p.rucValido(3) || !p.noEsDeclarante(3))
        return false;
    // The RUC is already proven valid, so types 6 and 06 stay unchanged. Type 00 fails here, as it
    // needs 8 characters and the RUC has 11.
    if (!p.documento(2, 3))
        return false;
    return p.nombre(4) && p.periodo(5) && p.columna(6, false, false);
}

} // namespace

// Keeps the formatted date until hoy changes, as every date test asks for it. The returned
// reference points to the cached member.
const QString& ReglasImporta::hoyTexto() const
{
    if (hoyTexto_.isEmpty() || hoyDe_ != hoy) {
        hoyDe_ = hoy;
        hoyTexto_ = hoy.toString(QStringLiteral("dd/MM/yyyy"));
    }
    return hoyTexto_;
}

// Covers the codes below 0x20 and those from 0x7F to 0x9F; 0xA0 and the accented letters above it
// pass.
bool TieneControl(const QString& texto)
{
    for (const QChar ch : texto) {
        const char16_t u = ch.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            return true;
    }
    return false;
}

bool ValImporta(int grupo, const QString& cas, CamposImporta& aCampos, const ReglasImporta& reglas)
{
    if (!reglas.util)
        return false;
    // No field of an imported record may carry a control character (NUL, tab, CR, ...): such a byte
    // would reach the stored rows and everything printed from them.
    for (const QString& campo : aCampos)
        if (TieneControl(campo))
            return false;
    Pruebas p(aCampos, reglas);
    switch (grupo) {
    case 1:
        return grupo1(p, cas);
    case 2:
        return grupo2(p, aCampos, cas);
    case 3:
        return grupo3(p, aCampos, *reglas.util);
    case 4:
        return grupo4(p, aCampos, cas);
    case 7:
        return grupo7(p, aCampos);
    case 8:
        return grupo8(p, aCampos, reglas);
    // Group 0 also ends here as a refusal, so members that are never validated must not be sent
    // through this function.
    default:
        return false;
    }
}

// Strict amount test: a non-number is refused here, unlike in MontoDeColumna. The number is parsed
// before the commas go, otherwise "1,50" would turn into 150 and pass. A blank field that is
// allowed is measured as 0.00 but stays blank.
bool NumValor(CamposImporta& aCampos, int z, bool vacio, bool esCero)
{
    QString& campo = aCampos[z];
    if (rt::Trim(campo).isEmpty()) {
        if (!vacio)
            return false;
    } else {
        rt::Decimal v;
        if (!rt::ParseNumber(campo, &v))
            return false;
        if (!esCero && v.isZero())
            return false;
    }
    campo.remove(QLatin1Char(','));
    const QString t = rt::Trim(campo);
    QString texto = (t.isEmpty() || t == QLatin1String("0") || t == QLatin1String(".")) ? QStringLiteral("0.00") : campo;
    return Valida_Decimal_S(texto, 10, 2);
}

// False makes the caller skip the record, whereas a text that is no number returns true untouched,
// so that the load's column rule can stop the whole import over it. "1,500.00" is left as 1500.00,
// and a zero is refused unless esCero. Width and decimals are not measured here.
bool MontoDeColumna(CamposImporta& aCampos, int z, bool vacio, bool esCero)
{
    QString& campo = aCampos[z];
    if (rt::Trim(campo).isEmpty())
        return vacio;
    rt::Decimal v;
    if (!rt::ParseNumber(campo, &v))
        return true; // no number: the column's rule names it when the record is loaded
    if (!esCero && v.isZero())
        return false;
    campo.remove(QLatin1Char(','));
    return true;
}

// Counts characters only, so the text must already be known to be a number; a minus sign uses up
// one whole digit. With 10 and 2, "12345678901.5" fails with its point at 11, and "1.234" fails
// with three decimals.
bool Valida_Decimal_S(QString& sValor, int nEntero, int nDecimal)
{
    if (nDecimal == 0)
        nDecimal = 2;
    if (sValor.isEmpty())
        sValor = QStringLiteral("0.00");
    const qsizetype punto = sValor.indexOf(QLatin1Char('.'));
    if (punto < 0)
        return sValor.size() <= nEntero;
    return punto <= nEntero && sValor.size() - punto - 1 <= nDecimal;
}

QString Cadena_Todos_rem742(QString& sCadena, bool bConsiderarEnne)
{
    for (QChar& ch : sCadena) {
        // 256 stands for any character outside the code page and matches none of the sets below.
        const ushort u = ch.unicode();
        // The character's code in the Windows Latin code page; characters outside it never stay.
        const int codigo = u < 256 && !(u >= 0x80 && u < 0xA0) ? int(u) : 256;
        bool queda;
        // Tested first because the ranges that follow include these four codes. Codes 94, 96 and
        // 126 fall between the ranges and become spaces, as do accented vowels; Ñ and ñ stay only
        // with bConsiderarEnne.
        if (codigo == 124 || codigo == 92 || codigo == 47 || codigo == 34)
            queda = false;
        else if (codigo == 8 || codigo == 13 || (codigo >= 32 && codigo <= 93) || codigo == 95
                 || (codigo >= 97 && codigo <= 125))
            queda = true;
        else
            queda = bConsiderarEnne && (codigo == 164 || codigo == 165 || codigo == 209 || codigo == 241);
        if (!queda)
            ch = QLatin1Char(' ');
    }
    return sCadena;
}
