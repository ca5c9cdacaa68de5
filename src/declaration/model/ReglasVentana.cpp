/*
 * Applies the window's rules for opening a declaration, choosing income concepts, identifying the
 * taxpayer and answering questions that open or clear groups of boxes. The functions keep no state
 * of their own: they read amounts and options from the Frm0728Modelo they are given and write back
 * through it, so its notices and triggers run along the way. On opening, PreparaApertura closes
 * groups first, and AjustaGruposPorValores needs the box values in place because it decides from
 * them what to reopen. Several functions depend on the order of their writes, since changing a
 * document type empties its number box.
 */
#include "declaration/model/ReglasVentana.h"

#include "declaration/model/ControlesVentana.h"

#include "shell/ModGen.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"

#include <tuple>
#include <utility>

using rt::Trim;

namespace ventana {

namespace {
// One shared zero for the comparisons below, built on first use.
const rt::Decimal& cero()
{
    static const rt::Decimal c(0);
    return c;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Opening

void PonTitulosDelEjercicio(Frm0728Modelo& m, int ejercicio)
{
    // The year goes into four labels, and the last one names the year before: 2020 gives
    // "31/12/2020" in the total and 2019 in the carried balance.
    const QString anio = QString::number(ejercicio);
    m.setControlTexto(ctl::kLblTotalIngresos, QStringLiteral("TOTAL ING. DEL EJERCICIO ") + anio
                                                  + QStringLiteral("   Cas.116+Cas 118+Cas.200+Cas.201+Cas.203"));
    m.setControlTexto(ctl::kLblAlquileres, QStringLiteral("A. Detalle de gastos por Alquiler de Bienes muebles e "
                                                          "inmuebles correspondientes al año ")
                                               + anio + QStringLiteral(" pagados o no en dicho año."));
    m.setControlTexto(ctl::kLblTituloTotalFid, QStringLiteral("Total Saldo al 31/12/") + anio);
    m.setControlTexto(ctl::kLblSaldoPersonalizado, QStringLiteral("Saldo a Favor del Ejercicio ")
                                                       + QString::number(ejercicio - 1)
                                                       + QStringLiteral(" según archivo personalizado"));
}

// Starts from closed groups and no payment method ("XX"), so nothing stays open from earlier use
// of the same model. The payment field is written directly and raises no notice.
void PreparaApertura(Frm0728Modelo& m)
{
    m.bFormCargado = false;
    m.Descasilla(200);
    m.Descasilla(201);
    for (int i = 1; i <= 3; ++i)
        m.DesDeuda(i);
    m.formaDePago().formapago = QStringLiteral("XX");
}

// Derives which groups are open from the amounts already in the boxes, plus the number of
// co-owners listed, which the caller supplies.
void AjustaGruposPorValores(Frm0728Modelo& m, int numCondominos)
{
    if (m.Vale(117) > cero())
        m.HabAmazonia();
    else
        m.DesAmazonia();
    // The refund-or-apply choice opens only with a balance in favour.
    for (auto [saldo, uso] : {std::pair{141, 140}, std::pair{159, 160}, std::pair{360, 361}}) {
        // An overflowed balance is not empty and reads as the limit, so it still counts as a
        // balance here.
        if (!m.Vacio(saldo) && m.Vale(saldo) > cero())
            m.Habcasilla(uso);
        else
            m.Descasilla(uso);
    }
    // The group closes only when neither box is positive: with 107 at 0 and 108 at 500 it stays
    // open.
    if (!(m.Vale(107) > cero()) && !(m.Vale(108) > cero()))
        m.DesCuarta();
    else
        m.HabCuarta();
    // The co-owner question stays open with first-category rents or co-owners already listed.
    const bool condominos = m.Vale(100) > cero() || m.Vale(102) > cero() || numCondominos != 0;
    for (ctl::Nombre c : {ctl::kFraCondominios, ctl::Elemento(ctl::kOptCondomino, ctl::kNo),
                          ctl::Elemento(ctl::kOptCondomino, ctl::kSi)})
        m.setControlHabilitado(c, condominos);
    // Interest is typed only on a balance due.
    for (auto [favor, tesoro, interes] : {std::tuple{141, 142, 145}, std::tuple{159, 161, 163}, std::tuple{360, 362, 364}}) {
        // The two tests are independent. A balance in favour closes the interest box and a balance
        // due opens it; with neither, the box is left as it was, and if both were positive the
        // opening would win.
        if (m.Vale(favor) > cero())
            m.Descasilla(interes);
        if (m.Vale(tesoro) > cero())
            m.Habcasilla(interes);
    }
    // Only an unanswered question (-1) needs closing here, because setOpcion already switches the
    // rental group when an answer is set.
    if (m.opcion(ctl::kOptInmueble) < 0)
        m.DesAlquiler();
}

// Everything is disabled first, and then the two controls for a sent declaration are shown.
// txtOrden starts hidden from the model's constructor.
void MuestraEnviada(Frm0728Modelo& m)
{
    m.DesTodo();
    m.setControlVisible(ctl::kTxtOrden, true);
    m.setControlVisible(ctl::kTxtVerifica, true);
}

// With a tax unit of 5,000, the label shows a maximum of 120,000 (24 units) and box 351 gets 25000
// (5 units) in parentheses. The box is written with setTexto, so its change is raised.
void PonTextosUit(Frm0728Modelo& m, const rt::Decimal& valorUit)
{
    m.setControlTexto(ctl::kLblDeduccion107,
                      QStringLiteral("Deducción (20% del monto consignado en la casilla 107 - Máximo S/ ")
                          + rt::Format(valorUit * rt::Decimal(uit::kTopeDeduccion107), QStringLiteral("###,##0")) + QLatin1Char(')'));
    m.setTexto(351, QLatin1Char('(') + rt::CStr(valorUit * rt::Decimal(uit::kCasilla351)) + QLatin1Char(')'));
}

// Joins boxes 801 and 802 with a space and adds 803 after a comma. The separators are always
// written, so three empty boxes give " , " and not an empty string.
QString RazonSocial(const Frm0728Modelo& m)
{
    return m.texto(801) + QLatin1Char(' ') + m.texto(802) + QStringLiteral(", ") + m.texto(803);
}

// ---------------------------------------------------------------------------------------------
// Identification tab

void CongelaIdentificacion(Frm0728Modelo& m, bool conMarco)
{
    // The option buttons are frozen only after a yes, and conMarco decides whether their frame is
    // frozen too. An unanswered question returns -1 and freezes nothing.
    if (m.opcion(ctl::kOptSom) == ctl::kSi) {
        if (conMarco)
            m.setControlHabilitado(ctl::kFraPersonalizado, false);
        m.setControlHabilitado(ctl::Elemento(ctl::kOptSom, ctl::kNo), false);
        m.setControlHabilitado(ctl::Elemento(ctl::kOptSom, ctl::kSi), false);
    }
    if (m.opcion(ctl::kOptRectifica) == ctl::kNo)
        HabilitaFraRenta(m, false);
}

// The check boxes are switched along with their frame, so each one's own enabled state agrees with
// it.
void HabilitaFraRenta(Frm0728Modelo& m, bool v)
{
    m.setControlHabilitado(ctl::kFraRenta, v);
    for (int k = ctl::kConceptoPrimera; k <= ctl::kConceptoSegunda; ++k)
        m.setControlHabilitado(ctl::Elemento(ctl::kChkConcepto, k), v);
}

bool HayConcepto(const Frm0728Modelo& m)
{
    for (int k = ctl::kConceptoPrimera; k <= ctl::kConceptoSegunda; ++k)
        if (m.chkConcepto(k) != 0)
            return true;
    return false;
}

// Translates a concept number into a tab number. Anything other than the first two cases falls to
// the kSegunda tab.
int PestanaDeConcepto(int i)
{
    switch (i) {
    case ctl::kConceptoPrimera:
        return ctl::kPrimera;
    case ctl::kConceptoTrabajo:
        return ctl::kTrabajo;
    default:
        return ctl::kSegunda;
    }
}

// Runs on each visit to that tab and gives box 355 the colour of an assisted box. The setters
// notify only on a difference, so repeated visits are quiet.
void AlMostrarPestana(Frm0728Modelo& m, int pestana)
{
    if (pestana != ctl::kSegunda)
        return;
    m.setBloqueado(355, false);
    m.setColorFondo(355, colores::kCian);
}

// Reads the tick from the model, so setChkConcepto must run before it. The concept number also
// serves as the debt group number.
void CambiaConcepto(Frm0728Modelo& m, int i)
{
    if (m.chkConcepto(i) != 0) {
        m.HabDeuda(i);
        if (i == ctl::kConceptoPrimera)
            m.HabcasillaAsis(156);
    } else {
        m.DesDeudaRec(i);
    }
}

// Splits a list item: the RUC in the first 11 characters, the names from position 14, and at the
// end three two-digit lengths. With lengths 05, 04 and 03, the names start at positions 14, 20 and
// 25, as one separator follows each of the first two.
ItemContribuyente LeeItemContribuyente(const QString& item)
{
    ItemContribuyente c;
    c.ruc = Trim(rt::Left(item, 11));
    if (Trim(item).isEmpty())
        return c;
    const int largo = item.size();
    // Positions count from 1, so these three reads cover exactly the last six characters. A pair
    // that is no number gives length 0.
    const int l1 = rt::Mid(item, largo - 5, 2).toInt();
    const int l2 = rt::Mid(item, largo - 3, 2).toInt();
    const int l3 = rt::Mid(item, largo - 1, 2).toInt();
    c.paterno = Trim(rt::Mid(item, 14, l1));
    c.materno = rt::Mid(item, l1 + 15, l2);
    c.nombres = rt::Mid(item, l1 + l2 + 16, l3);
    return c;
}

void PonContribuyente(Frm0728Modelo& m, const ItemContribuyente& c)
{
    m.setTexto(801, c.paterno);
    m.setTexto(802, c.materno);
    m.setTexto(803, c.nombres);
}

// ---------------------------------------------------------------------------------------------
// Combos and document types

int CajaDeCombo(int combo)
{
    switch (combo) {
    case 204:
        return 208;
    case 205:
        return 209;
    case 206:
        return 211;
    case 224:
        return 215;
    case 225:
        return 217;
    case 226:
        return 218;
    case 227:
        return 219;
    case 235:
        return 236;
    case 301:
        return 302;
    default:
        return 0;
    }
}

// Fits the number box to the chosen document type, whose code is the first two characters of the
// item.
void CambiaTipoDocumento(Frm0728Modelo& m, int combo, const LongitudDoc& longitud)
{
    const int caja = CajaDeCombo(combo);
    if (!caja)
        return;
    const QString codigo = rt::Left(m.textoCombo(ctl::Elemento(ctl::kCmbTipDoc, combo)), 2);
    // If the length can't be read, the error is shown, the old limit stays and the rest of the
    // rule still runs.
    if (const Lectura<int> largo = longitud(codigo); largo.ok())
        m.setMaxLength(caja, *largo);
    else
        MuestraErrorTecnico(largo.error());
    // While a declaration loads, only the limit is set; going on would erase the stored number.
    if (m.estado().bCargando)
        return;
    // A number typed for the previous type no longer applies, so it is emptied, and the box opens
    // only when a type is chosen.
    const bool con = !Trim(codigo).isEmpty();
    m.setHabilitado(caja, con);
    m.setBloqueado(caja, !con);
    m.setTexto(caja, QString());
}

// ---------------------------------------------------------------------------------------------
// Options that clear boxes

void BorraExoneradas(Frm0728Modelo& m)
{
    for (int n = 535; n <= 538; ++n)
        m.setTexto(n, QString());
    m.setTexto(386, QString());
    m.Descasilla(200);
    m.Calcular518();
}

// Counterpart of BorraExoneradas for the group that belongs to box 201, with box 540 cleared as
// well.
void BorraInafectas(Frm0728Modelo& m)
{
    for (int n = 530; n <= 534; ++n)
        m.setTexto(n, QString());
    m.setTexto(387, QString());
    m.setTexto(540, QString());
    m.Descasilla(201);
    m.Calcular518();
}

// Copies the taxpayer's names from 801-803 to 811-813 and closes the representative's frame, as
// the taxpayer signs here.
void ElaboraContribuyente(Frm0728Modelo& m, const QString& ruc, const LongitudDoc& longitud)
{
    m.setControlHabilitado(ctl::kFraLegal, false);
    for (int k = 0; k < 3; ++k)
        m.setTexto(811 + k, m.texto(801 + k));
    // The type rule must run before 302 is written, because outside loading it empties that box.
    // If the list has no "06" item the rule is skipped, but the number is still written.
    if (m.seleccionaEnCombo(ctl::Elemento(ctl::kCmbTipDoc, 301), QStringLiteral("06"), 2) >= 0)
        CambiaTipoDocumento(m, 301, longitud);
    m.setTexto(302, ruc);
}

// Undoes ElaboraContribuyente: the frame opens and the copied names, number and document type are
// removed, so the representative's own data can be entered.
void ElaboraRepresentante(Frm0728Modelo& m)
{
    m.setControlHabilitado(ctl::kFraLegal, true);
    for (int n : {811, 812, 813, 302})
        m.setTexto(n, QString());
    m.setListIndex(ctl::Elemento(ctl::kCmbTipDoc, 301), -1);
}

void HabilitaCondominos(Frm0728Modelo& m, bool v)
{
    m.setControlHabilitado(ctl::Elemento(ctl::kCmdCondominio, ctl::kCondominioNuevo), v);
    m.setControlHabilitado(ctl::Elemento(ctl::kCmdCondominio, ctl::kCondominioEliminar), v);
    m.setControlHabilitado(ctl::kFraDoc, v);
}

// Does nothing while box 100 or 102 holds a positive amount. Otherwise it clears the answer
// without raising a click, then disables the question and its buttons. Unlike
// AjustaGruposPorValores, it does not consider co-owners already listed.
void CierraCondominos(Frm0728Modelo& m)
{
    if (m.Vale(100) > cero() || m.Vale(102) > cero())
        return;
    m.limpiarOpcion(ctl::kOptCondomino);
    for (ctl::Nombre c : {ctl::Elemento(ctl::kOptCondomino, ctl::kNo), ctl::Elemento(ctl::kOptCondomino, ctl::kSi),
                          ctl::kFraCondominios,
                          ctl::Elemento(ctl::kCmdCondominio, ctl::kCondominioNuevo),
                          ctl::Elemento(ctl::kCmdCondominio, ctl::kCondominioEliminar)})
        m.setControlHabilitado(c, false);
}

void HabilitaImportar(Frm0728Modelo& m, bool v)
{
    m.setControlHabilitado(ctl::Elemento(ctl::kCmdGeneral, ctl::kImportar), v);
}

} // namespace ventana
