// Box states, box groups, the read-only view of a sent declaration, the option buttons restored
// from the pseudo-boxes and the layout of the debt tab.

#include "declaration/model/Frm0728Modelo.h"

#include "platform/runtime/Strings.h"

#include <array>

namespace {

QString indice(const char* nombre, int i)
{
    return QString::fromLatin1(nombre) + QLatin1Char('(') + QString::number(i) + QLatin1Char(')');
}

QString combo(int k)
{
    return indice("cmbtipdoc", k);
}

} // namespace

// ---- one box ----

void Frm0728Modelo::Habcasilla(int n)
{
    setHabilitado(n, true);
    setBloqueado(n, false);
    setColorFondo(n, colores::kBlanco);
}

void Frm0728Modelo::HabcasillaAsis(int n)
{
    setHabilitado(n, true);
    setBloqueado(n, false);
    setColorFondo(n, colores::kCian);
}

void Frm0728Modelo::Descasilla(int n)
{
    setTexto(n, QString());
    setHabilitado(n, false);
    setColorFondo(n, colores::kBotonSistema);
    setBloqueado(n, true);
}

void Frm0728Modelo::DescasillaRec(int n, int iBorra)
{
    if (iBorra == 2)
        setTexto(n, QString());
    setHabilitado(n, false);
    setColorFondo(n, colores::kBotonSistema);
    setBloqueado(n, true);
}

void Frm0728Modelo::DescasillaAsis(int n)
{
    DescasillaRec(n, 0);
}

void Frm0728Modelo::Descasilla2(int n)
{
    DescasillaRec(n, 0);
}

void Frm0728Modelo::BorraCas(int n)
{
    setTexto(n, QString());
}

// ---- debt columns ----

void Frm0728Modelo::HabDeuda(int iTipo)
{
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
    return n == 145 || n == 163 || n == 364;
}

// The boxes of a debt column (1 first category, 2 work and foreign income, 3 second category), the
// amount to pay last; none for any other column.
QVector<int> cajasDeuda(int iTipo)
{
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
        if (estado_.bCargando && esInteres(n))
            continue;
        Descasilla(n);
    }
}

void Frm0728Modelo::DesDeudaRec(int iTipo)
{
    QVector<int> cajas = cajasDeuda(iTipo);
    if (cajas.isEmpty())
        return;
    // The amounts keep their texts; the amount to pay is emptied.
    const int aPagar = cajas.takeLast();
    for (int n : cajas) {
        if (estado_.bCargando && esInteres(n))
            continue;
        DescasillaRec(n, 0);
    }
    DescasillaRec(aPagar, 2);
}

// ---- other groups ----

void Frm0728Modelo::HabAmazonia()
{
    setControlHabilitado(QStringLiteral("fraAmazonia"), true);
    for (int n : {817, 818, 229, 230, 231, 232})
        Habcasilla(n);
}

void Frm0728Modelo::DesAmazonia()
{
    setControlHabilitado(QStringLiteral("fraAmazonia"), false);
    for (int n : {817, 818, 229, 230, 231, 232})
        Descasilla(n);
}

namespace {
// The boxes of the work-income clients and of the rent payers; their document-type combos follow.
constexpr std::array<int, 12> kCuarta = {822, 823, 824, 825, 215, 217, 218, 219, 220, 221, 222, 223};
constexpr std::array<int, 9> kAlquiler = {819, 820, 821, 208, 209, 211, 212, 213, 214};
} // namespace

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
        setListIndex(combo(k), -1);
        setControlHabilitado(combo(k), false);
        setControlColor(combo(k), colores::kGris);
    }
}

void Frm0728Modelo::HabCuarta()
{
    habilitaGrupo(kCuarta, 224, 227, false);
}

void Frm0728Modelo::DesCuarta()
{
    deshabilitaGrupo(kCuarta, 224, 227);
}

void Frm0728Modelo::HabAlquiler()
{
    habilitaGrupo(kAlquiler, 204, 206, !estado_.bCargando);
}

void Frm0728Modelo::DesAlquiler()
{
    deshabilitaGrupo(kAlquiler, 204, 206);
}

void Frm0728Modelo::HabTipDec()
{
    setControlHabilitado(QStringLiteral("fraTipo"), true);
}

void Frm0728Modelo::DesTipDec()
{
    limpiarOpcion(QStringLiteral("optPor"));
    setControlHabilitado(QStringLiteral("fraTipo"), false);
}

// ---- read-only view of a sent declaration ----

void Frm0728Modelo::DesTodo()
{
    auto gris = [this](const QString& nombre) {
        setControlHabilitado(nombre, false);
        setControlColor(nombre, colores::kGris);
    };
    auto deshabilita = [this](const QString& nombre) { setControlHabilitado(nombre, false); };

    // Stored boxes, except those whose registers and dialogs stay open for looking.
    for (int n : aListaCasillas()) {
        if (casillas::ConservaEnVistaEnviada(n))
            continue;
        setHabilitado(n, false);
        setColorFondo(n, colores::kGris);
    }
    // Names, combos and the birth date.
    deshabilita(QStringLiteral("cboProfesion"));
    for (int n = 811; n <= 825; ++n) {
        setHabilitado(n, false);
        setColorFondo(n, colores::kGris);
    }
    setHabilitado(890, false);
    setColorFondo(890, colores::kGris);
    for (int k : {204, 205, 206, 224, 225, 226, 227, 235, 301})
        gris(combo(k));
    gris(QStringLiteral("MkeFecNac"));
    // Rent and rectification options.
    for (const QString& o : {indice("optInmueble", 1), indice("optInmueble", 2), indice("OptRectifica", 0),
                             indice("OptRectifica", 1)})
        deshabilita(o);
    // Order number.
    setControlVisible(QStringLiteral("frmOrden"), true);
    setControlVisible(QStringLiteral("txtOrden"), true);
    // Identification boxes shown grey; exemption, non-taxable and co-owner choices frozen.
    for (const char* c : {"TxtNumRUC", "txtProfesion", "cboProfesion"})
        setControlColor(QString::fromLatin1(c), colores::kGris);
    // Validate and personalised-file buttons, payment control.
    deshabilita(indice("Cmdgeneral", 0));
    deshabilita(indice("Cmdgeneral", 3));
    if (pago_.habilitado) {
        pago_.habilitado = false;
        avisarControl(QStringLiteral("FormaDePagoXDV1"));
    }
    // List buttons.
    for (int i = 0; i <= 2; ++i)
        deshabilita(indice("CmdDividendos", i));
    for (int i = 3; i <= 5; ++i)
        deshabilita(indice("cmdFideicomisos", i));
    // Options, frames and co-owner buttons.
    for (const QString& o :
         {indice("optCondomino", 0), indice("optCondomino", 1), indice("OptElabora", 1), indice("OptElabora", 2),
          indice("optPor", 1), indice("optPor", 2), indice("optSom", 0), indice("optSom", 1)})
        deshabilita(o);
    for (const char* f : {"fraDoc", "Frame8", "Frame9"})
        deshabilita(QString::fromLatin1(f));
    for (const QString& o :
         {indice("optExonera", 0), indice("optExonera", 1), indice("optInafecta", 0), indice("optInafecta", 1),
          indice("cmdCondominio", 0), indice("cmdCondominio", 1)})
        deshabilita(o);
    // Work income keeps its assisted box.
    if (opcion(QStringLiteral("optTipoRenta")) == 2)
        HabcasillaAsis(115);
    // Recovering a sent declaration: nothing can be stored.
    if (estado_.bRecuperar) {
        setControlVisible(QStringLiteral("CmbRuc"), false);
        deshabilita(indice("Cmdgeneral", 1));
        gris(QStringLiteral("txtOrden"));
        gris(QStringLiteral("txtVerifica"));
    }
}

// ---- option buttons restored from the pseudo-boxes ----

namespace {
// Valid indices of each option group restored from a stored value.
bool indiceValido(const QString& grupo, int i)
{
    if (grupo == QLatin1String("optPor") || grupo == QLatin1String("OptElabora"))
        return i == 1 || i == 2;
    return i == 0 || i == 1;
}
} // namespace

void Frm0728Modelo::ActivaBotonesForm(const QString& numCas, const QString& valor)
{
    auto elegir = [&](const char* grupo) -> int {
        const QString g = QString::fromLatin1(grupo);
        bool ok = false;
        const int i = rt::Trim(valor).toInt(&ok);
        // A stored value outside the group's options selects nothing.
        if (!ok || !indiceValido(g, i))
            return -1;
        setOpcion(g, i);
        return i;
    };
    if (numCas == QLatin1String("871")) {
        setOpcion(QStringLiteral("OptRectifica"), valor != QLatin1String("0") ? 1 : 0);
    } else if (numCas == QLatin1String("027")) {
        setOpcion(QStringLiteral("optInmueble"), valor == QLatin1String("1") ? 1 : 2);
    } else if (numCas == QLatin1String("552")) {
        elegir("optPor");
    } else if (numCas == QLatin1String("554")) {
        elegir("optSom");
    } else if (numCas == QLatin1String("556")) {
        if (elegir("OptElabora") == 1)
            setControlHabilitado(QStringLiteral("FraLegal"), false);
    } else if (numCas == QLatin1String("559")) {
        elegir("optCondomino");
    } else if (numCas == QLatin1String("560")) {
        elegir("optExonera");
    } else if (numCas == QLatin1String("561")) {
        elegir("optInafecta");
    } else if (numCas == QLatin1String("171")) {
        for (int i = 1; i <= 3; ++i)
            setChkConcepto(i, rt::Mid(valor, i, 1) == QLatin1String("1") ? 1 : 0);
    }
}

// ---- debt tab layout ----

void Frm0728Modelo::OrdenaDeuda(int valor)
{
    setControlValor(QStringLiteral("HScroll1"), valor);
    if (valor == 0) {
        setControlLeft(QStringLiteral("fraDetalle"), 5400);
        setControlTexto(indice("Label3", 0), QStringLiteral("Rentas de Capital - Primera Categoría"));
        setControlTexto(indice("Label3", 1), QStringLiteral("Rentas de Capital - Segunda Categoría"));
        return;
    }
    setControlLeft(QStringLiteral("fraDetalle"), 3600);
    setControlTexto(indice("Label3", 0), QStringLiteral("Rentas de Capital - Segunda Categoría"));
    setControlTexto(indice("Label3", 1), QStringLiteral("Rentas de Trabajo y/o Fuente Extranjera"));
    if (control(QStringLiteral("hsDeuda")).valor == 1) {
        setTop(130, 2950);
        setControlTop(indice("lblNum", 37), 2950);
    }
}

void Frm0728Modelo::Arregla(int valor)
{
    setControlValor(QStringLiteral("hsDeuda"), valor);
    setControlTop(QStringLiteral("HScroll1"), 3880);
    setTop(130, 2880);
    setControlTop(indice("lblNum", 37), 2880);
    setTop(132, 3390);
    setControlTop(indice("lblNum", 39), 3390);
    setControlTop(indice("lblSegunda", 6), 3390);
    setControlTop(indice("lblSegunda", 5), 1320);
    switch (valor) {
    case 1:
        setControlTop(QStringLiteral("fraDetalle"), 0);
        setControlTop(QStringLiteral("fraEtiquetas"), 0);
        setControlVisible(indice("lblCompras", 17), false);
        setControlTexto(indice("lblSegunda", 5),
                        QStringLiteral("Créditos") + rt::Space(17) + QStringLiteral("con") + rt::Space(17)
                            + QStringLiteral("derecho") + rt::Space(18) + QStringLiteral("a") + rt::Space(18)
                            + QStringLiteral("devolución") + rt::Space(55));
        setTop(130, 2950);
        setControlTop(indice("lblNum", 37), 2950);
        break;
    case 2:
        setControlTop(QStringLiteral("fraDetalle"), -2645);
        setControlTop(QStringLiteral("fraEtiquetas"), -2645);
        setControlVisible(indice("lblCompras", 17), true);
        setControlVisible(indice("lblCompras", 22), false);
        setControlTexto(indice("lblSegunda", 5), QStringLiteral("Créditos con derecho a devolución"));
        setControlTop(indice("lblSegunda", 5), 2640);
        setControlTop(QStringLiteral("HScroll1"), 3920);
        break;
    case 3:
        setControlTop(QStringLiteral("fraDetalle"), -3645);
        setControlTop(QStringLiteral("fraEtiquetas"), -3645);
        setControlVisible(indice("lblCompras", 22), true);
        setTop(132, 3300);
        setControlTop(indice("lblNum", 39), 3300);
        setControlTop(indice("lblSegunda", 6), 3660);
        break;
    default:
        break;
    }
}
