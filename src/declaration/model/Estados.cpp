// Box states, box groups, the read-only view of a sent declaration, the option buttons restored
// from the pseudo-boxes and the layout of the debt tab.

#include "declaration/model/Frm0728Modelo.h"

#include "declaration/model/ControlesVentana.h"

#include "platform/runtime/Strings.h"

#include <array>

namespace {

ctl::Nombre combo(int k)
{
    return ctl::Elemento(ctl::kCmbTipDoc, k);
}

} // namespace

// ---- one box ----

void Frm0728Modelo::Habcasilla(int n)
{
    // Undoes the lock and the grey of Descasilla but not its erasure: a box closed and opened
    // again comes back empty.
    setHabilitado(n, true);
    setBloqueado(n, false);
    setColorFondo(n, colores::kBlanco);
}

void Frm0728Modelo::HabcasillaAsis(int n)
{
    // Only the colour differs from Habcasilla. Whether a key opens a register or dialog is decided
    // by casillas::EsAsistida in the key filter, not by this state.
    setHabilitado(n, true);
    setBloqueado(n, false);
    setColorFondo(n, colores::kCian);
}

void Frm0728Modelo::Descasilla(int n)
{
    setTexto(n, QString());
    setHabilitado(n, false);
    setColorFondo(n, colores::kBotonSistema);
    // The lock matters beyond the look: TxtValor_GotFocus and TxtValor_LostFocus skip a locked
    // box, so its text is not formatted again.
    setBloqueado(n, true);
}

void Frm0728Modelo::DescasillaRec(int n, int iBorra)
{
    // Only the value 2 erases the text; with another value, such as the 0 passed by DesDeudaRec,
    // the box closes with its amount still showing.
    if (iBorra == 2)
        setTexto(n, QString());
    setHabilitado(n, false);
    setColorFondo(n, colores::kBotonSistema);
    setBloqueado(n, true);
}

// ---- debt columns ----

void Frm0728Modelo::HabDeuda(int iTipo)
{
    // Opens only part of what DesDeuda closes. In column 1 the boxes 153, 159, 161, 163 and 164
    // are left as they are, so the two methods are not exact opposites.
    switch (iTipo) {
    case 1:
        HabcasillaAsis(156);
        HabcasillaAsis(133);
        for (int n : {160, 162, 166})
            Habcasilla(n);
        break;
    case 2:
        for (int n : {122, 125, 127, 128, 130, 131, 132})
            HabcasillaAsis(n);
        for (int n : {140, 144, 168})
            Habcasilla(n);
        break;
    case 3:
        Habcasilla(388);
        HabcasillaAsis(358);
        HabcasillaAsis(359);
        for (int n : {361, 363, 366})
            Habcasilla(n);
        break;
    default:
        break;
    }
}

namespace {
// The interest boxes keep their stored values while a declaration is being opened.
bool esInteres(int n)
{
    // One box for each debt column: 163 in the first, 145 in the second and 364 in the third.
    return n == 145 || n == 163 || n == 364;
}

// The boxes of a debt column (1 first category, 2 work and foreign income, 3 second category), the
// amount to pay last; none for any other column.
QVector<int> cajasDeuda(int iTipo)
{
    // The order carries meaning: DesDeudaRec takes the last element as the amount to pay (166, 168
    // or 366). A box added to a column must go before it.
    switch (iTipo) {
    case 1:
        return {153, 156, 133, 159, 160, 161, 162, 163, 164, 166};
    case 2:
        return {120, 122, 125, 158, 127, 128, 130, 131, 132, 141, 140, 142, 144, 145, 146, 168};
    case 3:
        return {388, 357, 358, 359, 360, 361, 362, 363, 364, 365, 366};
    default:
        return {};
    }
}
} // namespace

void Frm0728Modelo::DesDeuda(int iTipo)
{
    for (int n : cajasDeuda(iTipo)) {
        // The box is skipped whole, so during loading it keeps its enabled state and colour as
        // well as its text.
        if (estado_.bCargando && esInteres(n))
            continue;
        Descasilla(n);
    }
}

void Frm0728Modelo::DesDeudaRec(int iTipo)
{
    QVector<int> cajas = cajasDeuda(iTipo);
    // takeLast needs a list with elements, so an unknown column has to leave before it.
    if (cajas.isEmpty())
        return;
    // The amounts keep their texts; the amount to pay is emptied.
    const int aPagar = cajas.takeLast();
    for (int n : cajas) {
        if (estado_.bCargando && esInteres(n))
            continue;
        DescasillaRec(n, 0);
    }
    // For column 1 this empties 166, while the boxes from 153 to 164 have been closed with their
    // texts kept.
    DescasillaRec(aPagar, 2);
}

// ---- other groups ----

void Frm0728Modelo::HabAmazonia()
{
    setControlHabilitado(ctl::kFraAmazonia, true);
    for (int n : {817, 818, 229, 230, 231, 232})
        Habcasilla(n);
}

void Frm0728Modelo::DesAmazonia()
{
    // Closing the frame also erases its six boxes, and HabAmazonia does not bring their texts
    // back.
    setControlHabilitado(ctl::kFraAmazonia, false);
    for (int n : {817, 818, 229, 230, 231, 232})
        Descasilla(n);
}

namespace {
// The boxes of the work-income clients and of the rent payers; their document-type combos follow.
constexpr std::array<int, 12> kCuarta = {822, 823, 824, 825, 215, 217, 218, 219, 220, 221, 222, 223};
// The size is written out: removing a number without lowering it would leave a trailing 0, which
// the group loops would handle as box 0.
constexpr std::array<int, 9> kAlquiler = {819, 820, 821, 208, 209, 211, 212, 213, 214};
} // namespace

// Opens a group of boxes and its run of combos, both ends included. With vaciaCombos false the
// choices in the combos survive, which lets the method be called again on a group already in use.
void Frm0728Modelo::habilitaGrupo(std::span<const int> cajas, int primerCombo, int ultimoCombo, bool vaciaCombos)
{
    for (int n : cajas)
        Habcasilla(n);
    for (int k = primerCombo; k <= ultimoCombo; ++k) {
        setControlHabilitado(combo(k), true);
        setControlColor(combo(k), colores::kVentanaSistema);
        if (vaciaCombos)
            setListIndex(combo(k), -1);
    }
}

void Frm0728Modelo::deshabilitaGrupo(std::span<const int> cajas, int primerCombo, int ultimoCombo)
{
    for (int n : cajas)
        Descasilla(n);
    for (int k = primerCombo; k <= ultimoCombo; ++k) {
        // The choice is dropped along with the texts of the boxes, so a closed group holds no
        // data.
        setListIndex(combo(k), -1);
        setControlHabilitado(combo(k), false);
        setControlColor(combo(k), colores::kGris);
    }
}

void Frm0728Modelo::HabCuarta()
{
    // TxtValor_LostFocus comes here each time box 107 or 108 is left while either holds a positive
    // amount. Emptying the combos would then lose the document types already chosen, hence the
    // false.
    habilitaGrupo(kCuarta, 224, 227, false);
}

void Frm0728Modelo::DesCuarta()
{
    // Reached when neither 107 nor 108 is above zero. Clearing both amounts thus erases the client
    // data, and typing an amount again opens the group empty.
    deshabilitaGrupo(kCuarta, 224, 227);
}

void Frm0728Modelo::HabAlquiler()
{
    // During loading the combos may already hold restored choices, so they are kept. At other
    // times choosing the rent option starts them with nothing selected.
    habilitaGrupo(kAlquiler, 204, 206, !estado_.bCargando);
}

void Frm0728Modelo::DesAlquiler()
{
    deshabilitaGrupo(kAlquiler, 204, 206);
}

// ---- read-only view of a sent declaration ----

void Frm0728Modelo::DesTodo()
{
    // Greys and disables without erasing, and without the lock that Descasilla sets.
    // TxtValor_LostFocus therefore still handles such a box, and AlSalir keeps its text because
    // the declaration is sent.
    auto gris = [this](ctl::Nombre nombre) {
        setControlHabilitado(nombre, false);
        setControlColor(nombre, colores::kGris);
    };
    auto deshabilita = [this](ctl::Nombre nombre) { setControlHabilitado(nombre, false); };

    // Stored boxes, except those whose registers and dialogs stay open for looking.
    for (int n : aListaCasillas()) {
        if (casillas::ConservaEnVistaEnviada(n))
            continue;
        setHabilitado(n, false);
        setColorFondo(n, colores::kGris);
    }
    // Names, combos and the birth date.
    deshabilita(ctl::kCboProfesion);
    for (int n = 811; n <= 825; ++n) {
        setHabilitado(n, false);
        setColorFondo(n, colores::kGris);
    }
    setHabilitado(890, false);
    setColorFondo(890, colores::kGris);
    for (int k : {204, 205, 206, 224, 225, 226, 227, 235, 301})
        gris(combo(k));
    gris(ctl::kMkeFecNac);
    gris(ctl::kTxtRucConyuge);
    // Rent and rectification options.
    for (ctl::Nombre o : {ctl::Elemento(ctl::kOptInmueble, ctl::kInmuebleSi), ctl::Elemento(ctl::kOptInmueble, ctl::kInmuebleNo),
                          ctl::Elemento(ctl::kOptRectifica, ctl::kNo), ctl::Elemento(ctl::kOptRectifica, ctl::kSi)})
        deshabilita(o);
    // Order number.
    setControlVisible(ctl::kFrmOrden, true);
    setControlVisible(ctl::kTxtOrden, true);
    // Identification boxes shown grey; exemption, non-taxable and co-owner choices frozen.
    for (ctl::Nombre c : {ctl::kTxtNumRuc, ctl::kTxtProfesion, ctl::kCboProfesion})
        setControlColor(c, colores::kGris);
    // Validate and personalised-file buttons, payment control.
    deshabilita(ctl::Elemento(ctl::kCmdGeneral, ctl::kValidar));
    deshabilita(ctl::Elemento(ctl::kCmdGeneral, ctl::kImportar));
    // The field is changed directly rather than through a setter, so the notice has to be sent by
    // hand. The test avoids a second notice when the control is already off.
    if (pago_.habilitado) {
        pago_.habilitado = false;
        avisarControl(ctl::kFormaDePago);
    }
    // List buttons.
    for (int i = ctl::kNuevo; i <= ctl::kEliminar; ++i)
        deshabilita(ctl::Elemento(ctl::kCmdDividendos, i));
    // The trust buttons sit further along in their control array, so the same run from kNuevo to
    // kEliminar is shifted by the index of the first one.
    for (int i = ctl::kNuevo; i <= ctl::kEliminar; ++i)
        deshabilita(ctl::Elemento(ctl::kCmdFideicomisos, ctl::kPrimerBotonFideicomisos + i));
    // Options, frames and co-owner buttons.
    for (ctl::Nombre o :
         {ctl::Elemento(ctl::kOptCondomino, ctl::kNo), ctl::Elemento(ctl::kOptCondomino, ctl::kSi),
          ctl::Elemento(ctl::kOptElabora, ctl::kElaboraContribuyente), ctl::Elemento(ctl::kOptElabora, ctl::kElaboraRepresentante),
          ctl::Elemento(ctl::kOptPor, ctl::kPorPersonal), ctl::Elemento(ctl::kOptPor, ctl::kPorSociedadConyugal),
          ctl::Elemento(ctl::kOptSom, ctl::kNo), ctl::Elemento(ctl::kOptSom, ctl::kSi)})
        deshabilita(o);
    for (ctl::Nombre f : {ctl::kFraDoc, ctl::kFraExoneradas, ctl::kFraInafectas})
        deshabilita(f);
    for (ctl::Nombre o :
         {ctl::Elemento(ctl::kOptExonera, ctl::kNo), ctl::Elemento(ctl::kOptExonera, ctl::kSi),
          ctl::Elemento(ctl::kOptInafecta, ctl::kNo), ctl::Elemento(ctl::kOptInafecta, ctl::kSi),
          ctl::Elemento(ctl::kCmdCondominio, ctl::kCondominioNuevo), ctl::Elemento(ctl::kCmdCondominio, ctl::kCondominioEliminar)})
        deshabilita(o);
    // Work income keeps its assisted box.
    if (opcion(ctl::kOptTipoRenta) == 2)
        HabcasillaAsis(115);
    // Recovering a sent declaration: nothing can be stored.
    if (estado_.bRecuperar) {
        // Runs last because it adds to the view above: the order number has been made visible, and
        // here it is greyed together with its verifier. Outside recovery those two fields are not
        // disabled by this method.
        setControlVisible(ctl::kCmbRuc, false);
        deshabilita(ctl::Elemento(ctl::kCmdGeneral, ctl::kGrabar));
        gris(ctl::kTxtOrden);
        gris(ctl::kTxtVerifica);
    }
}

// ---- option buttons restored from the pseudo-boxes ----

namespace {
// Valid indices of each option group restored from a stored value.
bool indiceValido(ctl::Nombre grupo, int i)
{
    // These two groups number their buttons from 1, the others from 0. A stored "0" is therefore
    // valid for kOptSom but selects nothing in kOptPor.
    if (grupo == ctl::kOptPor || grupo == ctl::kOptElabora)
        return i == 1 || i == 2;
    return i == 0 || i == 1;
}
} // namespace

void Frm0728Modelo::ActivaBotonesForm(const QString& numCas, const QString& valor)
{
    // Returns the index chosen, or -1 with the group left as it was. " 1 " is trimmed and selects
    // 1, while an empty text, "x" or "7" changes nothing.
    auto elegir = [&](ctl::Nombre grupo) -> int {
        bool ok = false;
        const int i = rt::Trim(valor).toInt(&ok);
        // A stored value outside the group's options selects nothing.
        if (!ok || !indiceValido(grupo, i))
            return -1;
        setOpcion(grupo, i);
        return i;
    };
    // Box numbers are compared as text, leading zeros included: "027" is recognised and "27" would
    // match no branch.
    if (numCas == QLatin1String("871")) {
        setOpcion(ctl::kOptRectifica, valor != QLatin1String("0") ? 1 : 0);
    } else if (numCas == QLatin1String("027")) {
        // The indices are those optInmueble_Click expects: 1 opens the rent group and 2 closes it.
        setOpcion(ctl::kOptInmueble, valor == QLatin1String("1") ? 1 : 2);
    } else if (numCas == QLatin1String("552")) {
        elegir(ctl::kOptPor);
    } else if (numCas == QLatin1String("554")) {
        elegir(ctl::kOptSom);
    } else if (numCas == QLatin1String("556")) {
        // Only option 1 disables the frame; option 2 or a refused value leaves it in its present
        // state.
        if (elegir(ctl::kOptElabora) == 1)
            setControlHabilitado(ctl::kFraLegal, false);
    } else if (numCas == QLatin1String("559")) {
        elegir(ctl::kOptCondomino);
    } else if (numCas == QLatin1String("560")) {
        elegir(ctl::kOptExonera);
    } else if (numCas == QLatin1String("561")) {
        elegir(ctl::kOptInafecta);
    } else if (numCas == QLatin1String("171")) {
        // The value holds one flag for each concept, by position: "101" ticks concepts 1 and 3 and
        // unticks 2.
        for (int i = 1; i <= 3; ++i)
            setChkConcepto(i, rt::Mid(valor, i, 1) == QLatin1String("1") ? 1 : 0);
    }
}

// ---- debt tab layout ----

void Frm0728Modelo::OrdenaDeuda(int valor)
{
    // Places the detail frame for one of two horizontal positions and names the two columns then
    // in view. Zero is the first position, and every other value counts as the second.
    setControlValor(ctl::kHScroll1, valor);
    if (valor == 0) {
        setControlLeft(ctl::kFraDetalle, 5400);
        setControlTexto(ctl::Elemento(ctl::kLabel3, 0), QStringLiteral("Rentas de Capital - Primera Categoría"));
        setControlTexto(ctl::Elemento(ctl::kLabel3, 1), QStringLiteral("Rentas de Capital - Segunda Categoría"));
        return;
    }
    setControlLeft(ctl::kFraDetalle, 3600);
    setControlTexto(ctl::Elemento(ctl::kLabel3, 0), QStringLiteral("Rentas de Capital - Segunda Categoría"));
    setControlTexto(ctl::Elemento(ctl::kLabel3, 1), QStringLiteral("Rentas de Trabajo y/o Fuente Extranjera"));
    // Repeats the adjustment Arregla makes for its position 1, so box 130 and its number label
    // stay level there. The two places must use the same 2950.
    if (control(ctl::kHsDeuda).valor == 1) {
        setTop(130, 2950);
        setControlTop(ctl::kLblNum130, 2950);
    }
}

void Frm0728Modelo::Arregla(int valor)
{
    // OrdenaDeuda reads this value back to learn the vertical position, so it has to be stored,
    // not just applied.
    setControlValor(ctl::kHsDeuda, valor);
    // Base positions come first, so each case below states only its differences. Going from
    // position 3 to 1, for example, brings box 132 back from 3300 to 3390.
    setControlTop(ctl::kHScroll1, 3880);
    setTop(130, 2880);
    setControlTop(ctl::kLblNum130, 2880);
    setTop(132, 3390);
    setControlTop(ctl::kLblNum132, 3390);
    setControlTop(ctl::kLblSaldoFavor, 3390);
    setControlTop(ctl::kLblCreditos, 1320);
    switch (valor) {
    case 1:
        setControlTop(ctl::kFraDetalle, 0);
        setControlTop(ctl::kFraEtiquetas, 0);
        setControlVisible(ctl::kLblRetenciones, false);
        setControlTexto(ctl::kLblCreditos,
                        QStringLiteral("Créditos") + rt::Space(17) + QStringLiteral("con") + rt::Space(17)
                            + QStringLiteral("derecho") + rt::Space(18) + QStringLiteral("a") + rt::Space(18)
                            + QStringLiteral("devolución") + rt::Space(55));
        setTop(130, 2950);
        setControlTop(ctl::kLblNum130, 2950);
        break;
    case 2:
        // Scrolling is done by moving the frames up, hence the negative tops. Amounts and labels
        // are in separate frames and must move by the same distance to stay aligned.
        setControlTop(ctl::kFraDetalle, -2645);
        setControlTop(ctl::kFraEtiquetas, -2645);
        setControlVisible(ctl::kLblRetenciones, true);
        setControlVisible(ctl::kLblPagosPrevios, false);
        setControlTexto(ctl::kLblCreditos, QStringLiteral("Créditos con derecho a devolución"));
        setControlTop(ctl::kLblCreditos, 2640);
        setControlTop(ctl::kHScroll1, 3920);
        break;
    case 3:
        setControlTop(ctl::kFraDetalle, -3645);
        setControlTop(ctl::kFraEtiquetas, -3645);
        setControlVisible(ctl::kLblPagosPrevios, true);
        setTop(132, 3300);
        setControlTop(ctl::kLblNum132, 3300);
        setControlTop(ctl::kLblSaldoFavor, 3660);
        break;
    // A value outside 1 to 3 gets the base positions alone, and the two frames stay where the last
    // call put them.
    default:
        break;
    }
}
