/*
 * Runs three detail registers, each with a list description and an entry window. The Descripcion
 * functions hand ListaRegistro the table, the columns, the summed field and the delete key. An
 * entry takes its context from that list and, when editing, a copy of the current row, whose cells
 * Captura_Datos puts in the boxes. Form_Load fills the combos before cargaEntrada, since a stored
 * code is looked up among their items. Valida_Datos checks the typed text, and grabaEntrada turns
 * it into a FilaRegistro for grabaFila, identified by typed values for a new row and by stored
 * ones for an edited row.
 */
#include "registers/payments/Creditos.h"
#include "registers/payments/NombresPagos.h"

#include "registers/withholding/SentenciasRegistro.h"

#include "shell/NombreParametro.h"
#include "shell/AppState.h"
#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"
#include "shell/Ayudas.h"

#include "platform/db/Params.h"
#include "platform/db/Database.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"

using rt::Trim;

namespace {

// The box total written by Salir in the plain box format.
void escribeTotalSimple(ListaRegistro& l, const QString& etiqueta)
{
    // An empty label blanks the box instead of writing a zero; otherwise the total goes out
    // without decimals, 1234567 as 1,234,567.
    l.contexto().escribeCasilla(l.casilla(), etiqueta.isEmpty() ? QString() : rt::Format(l.total(), QStringLiteral("###,###,###,###")));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Lists

DescripcionLista DescripcionFext()
{
    DescripcionLista d;
    d.titulo = QString::fromUtf8("Casilla 122 - Crédito por Impuesto a la Renta de Fuente Extranjera");
    d.tabla = QString::fromLatin1(kTablaFext);
    d.seleccion = QStringLiteral("casilla, cod_pais, mto_retenido");
    d.porCasilla = false;
    d.campoSuma = QStringLiteral("mto_retenido");
    // The country code alone names a row to delete, the same single column that filaEntrada uses
    // as the key of a new row.
    d.claveBorrado = {QStringLiteral("cod_pais")};
    return d;
}

TextosNorma TextosDeNorma(const QString& sCasilla)
{
    // Boxes 132 and 157 share the wording with refund, 124 and 154 the one without; 386 and 540
    // have titles that leave the number out. For 124 the first text is "Casilla 124 - Otros
    // Créditos sin derecho a devolución". Any other box gets empty texts, so its list and entry
    // would have no title.
    const QString conDev = QString::fromUtf8("Otros Créditos con derecho a devolución");
    const QString sinDev = QString::fromUtf8("Otros Créditos sin derecho a devolución");
    if (sCasilla == QLatin1String("132") || sCasilla == QLatin1String("157"))
        return {QStringLiteral("Casilla %1 - ").arg(sCasilla) + conDev + QLatin1Char(' '), conDev + QLatin1Char(' '),
                QStringLiteral("Detalle de la Casilla %1 - ").arg(sCasilla) + conDev, ayudas::kDeuda};
    if (sCasilla == QLatin1String("386"))
        return {QStringLiteral("Casilla - Otras rentas exoneradas "), QStringLiteral("Otras rentas exoneradas "),
                QStringLiteral("Detalle de la Casilla de Otras Rentas Exoneradas"), ayudas::kOtrosIngresos};
    if (sCasilla == QLatin1String("540"))
        return {QStringLiteral("Casilla - Otras rentas inafectas "), QStringLiteral("Otras rentas inafectas "),
                QStringLiteral("Detalle de la Casilla de Otras Rentas Inafectas"), ayudas::kOtrosIngresos};
    if (sCasilla == QLatin1String("124") || sCasilla == QLatin1String("154"))
        return {QStringLiteral("Casilla %1 - ").arg(sCasilla) + sinDev, sinDev, QStringLiteral("Detalle de la Casilla %1 - ").arg(sCasilla) + sinDev,
                ayudas::kDeuda};
    return {};
}

DescripcionLista DescripcionNorma(const QString& sCasilla, const std::function<void(const QString&)>& escribeInafectas)
{
    DescripcionLista d;
    d.titulo = TextosDeNorma(sCasilla).lista;
    d.tabla = QString::fromLatin1(kTablaNormas);
    d.seleccion = QStringLiteral("casilla, tip_nor, num_nor, anno_nor, art_nor, mto_retenido");
    d.campoSuma = QStringLiteral("mto_retenido");
    // Year and article belong to the key although new rows hold "0" in both: a stored row with
    // other values is then told apart from one with the same type and number.
    d.claveBorrado = {QStringLiteral("tip_nor"), QStringLiteral("num_nor"), QStringLiteral("anno_nor"), QStringLiteral("art_nor")};
    // The lambda is kept in the returned description and runs after this function has ended, so it
    // captures the box and the callback by value.
    d.escribeTotal = [sCasilla, escribeInafectas](ListaRegistro& l, const QString& etiqueta) {
        escribeTotalSimple(l, etiqueta);
        // Only box 540 passes its total on through the callback, with the same blank for an empty
        // label; a caller that needs none may give an empty function.
        if (sCasilla == QLatin1String("540") && escribeInafectas)
            escribeInafectas(etiqueta.isEmpty() ? QString() : rt::Format(l.total(), QStringLiteral("###,###,###,###")));
    };
    return d;
}

DescripcionLista DescripcionAmazonia()
{
    DescripcionLista d;
    d.titulo = QString::fromUtf8("Casilla  117- Promoción de la Inversión en la Amazonía - Ley 27037");
    d.tabla = QString::fromLatin1(kTablaAmazonia);
    // In SQL a null operand makes the whole || result null, so each name part is wrapped in
    // ifnull. A row with only des_razon shows that name; one with surnames A and B and first name
    // C shows "A B C".
    d.seleccion = QStringLiteral(
        "casilla, tip_doc_ret, num_doc_ret, des_razon, des_ape_pat, des_ape_mat, des_nombres, mto_total, "
        "ifnull(des_razon,'') || ifnull(des_ape_pat,'') || ' ' || ifnull(des_ape_mat,'') || ' ' || ifnull(des_nombres,'') AS describe");
    d.campoSuma = QStringLiteral("mto_total");
    d.claveBorrado = {QStringLiteral("tip_doc_ret"), QStringLiteral("num_doc_ret")};
    d.formatoLongitud = QStringLiteral("###########0");
    d.formatoCasilla = QStringLiteral("(###,###,###,###)");
    return d;
}

QMap<QString, QString> DescripcionesParametro(db::Database& base, const QString& sNumParm)
{
    // Items of a grid column from PARAM: a list that cannot be read leaves them empty.
    QMap<QString, QString> r;
    // Codes are keyed by their numeric value, so "06" is found as "6". Codes with equal values
    // share one entry, and the last one read stays.
    for (const db::ParamRow& fila : db::ReadParamList(base, sNumParm).valueOr({}))
        r.insert(rt::Val(fila.code).toString(), NombreParametro(fila.text));
    return r;
}

// ---------------------------------------------------------------------------------------------
// Shared entry

EntradaCredito::EntradaCredito(ListaRegistro& lista, bool nuevo) : EntradaRegistro(lista.contexto(), nuevo), lista_(lista)
{
    // A new entry keeps fila_ empty; an edited one copies the row now, so the key saved later does
    // not depend on where the list stands by then.
    if (!nuevo)
        fila_ = FilaActual(lista);
}

// ---------------------------------------------------------------------------------------------
// frmFextdet

EntradaFext::EntradaFext(ListaRegistro& lista, bool nuevo) : EntradaCredito(lista, nuevo)
{
    titulo = QString::fromUtf8("Casilla 122 - Detalle de Crédito por Impuesto a la Renta de Fuente Extranjera ");
    setTexto(ctl::pag::kFrame1, QStringLiteral("Detalle del Impuesto a la Renta de fuente extranjera"));
    setTexto(ctl::pag::kFrame2, QString::fromUtf8("País"));
    setTexto(ctl::pag::kLabel1, QString::fromUtf8("Código :"));
    setTexto(ctl::pag::kLabel2, QString::fromUtf8("Descripción :"));
    setTexto(ctl::pag::kLabel3, QStringLiteral("Monto del Impuesto:"));
    setTexto(ctl::pag::kCmdExtranjero_0, QStringLiteral("&Aceptar"));
    setTexto(ctl::pag::kCmdExtranjero_1, QStringLiteral("&Salir"));
    setMaxLength(ctl::pag::kTxtMtoSaldo, 12);
    c(ctl::pag::kLblPais);
}

void EntradaFext::Form_Load()
{
    ayuda = ayudas::kDeuda;
    CargaComboSinPeru();
    cargaEntrada();
}

void EntradaFext::CargaComboSinPeru()
{
    QStringList items;
    // By the names' text; a list that cannot be read leaves the combo empty.
    QList<db::ParamRow> filas = db::ReadParamList(contexto().base(), QStringLiteral("976")).valueOr({});
    // Sorted on the same 60 characters that are shown. QString's < goes by character code, so an
    // accented capital comes after Z, and the stable sort keeps names that are equal in the order
    // read.
    std::stable_sort(filas.begin(), filas.end(),
                     [](const db::ParamRow& a, const db::ParamRow& b) { return rt::Mid(a.text, 1, 60) < rt::Mid(b.text, 1, 60); });
    for (const db::ParamRow& fila : filas) {
        const QString& codigo = fila.code;
        if (codigo == QLatin1String("9589"))
            continue;
        // A four-character code and five blanks put the name at position 10, so the 40 characters
        // cboPais_Click reads from position 7 are three blanks, trimmed away, and up to 37 of the
        // name. A text whose first 15 characters are blank leaves the code without a name.
        const QString func = rt::Mid(fila.text, 1, 60);
        // The whole code stands in the first four characters, however long it is.
        items << codigo.leftJustified(2, QLatin1Char(' ')) + rt::Space(5) + (Trim(rt::Left(func, 15)).isEmpty() ? QString() : func);
    }
    setItems(ctl::pag::kCboPais, items);
}

void EntradaFext::cboPais_Click()
{
    bModificado = true;
    setTexto(ctl::pag::kLblPais, Trim(rt::Mid(textoCombo(ctl::pag::kCboPais), 7, 40)));
    // Captura_Datos calls this too, so the focus moves to the amount only for a new entry.
    if (nuevo())
        pideFoco(ctl::pag::kTxtMtoSaldo);
}

void EntradaFext::Captura_Datos()
{
    // A country no longer offered is added as its bare code; position 7 of that item is empty, so
    // the description stays blank.
    MuestraCodigoEnCombo(*this, ctl::pag::kCboPais, celda("cod_pais").toString(), 4);
    cboPais_Click();
    setMaxLength(ctl::pag::kTxtMtoSaldo, 16);
    cargaMonto(ctl::pag::kTxtMtoSaldo, celda("mto_retenido"), QString::fromLatin1(kTablaFext), QStringLiteral("mto_retenido"));
    // The country is part of the row's key, so only the amount can change.
    setHabilitado(ctl::pag::kCboPais, false);
}

bool EntradaFext::Valida_Datos()
{
    foco.clear();
    // When editing, the combo is disabled and filled from the row, so the choice is checked for
    // new entries only.
    if (nuevo() && c(ctl::pag::kCboPais).listIndex < 0)
        return Rechaza(*this, QString::fromUtf8("Debe selecionar el país o territorio"), ctl::pag::kCboPais);
    const QString t = Trim(texto(ctl::pag::kTxtMtoSaldo));
    if (t.isEmpty() || ValorMontoTecleado(t).isZero())
        return Rechaza(*this, QStringLiteral("Debe registrar el monto del impuesto"), ctl::pag::kTxtMtoSaldo);
    if (!montos::DentroDeLimite(t)) {
        pideFoco(ctl::pag::kTxtMtoSaldo);
        return false;
    }
    return true;
}

std::optional<FilaRegistro> EntradaFext::filaEntrada() const
{
    FilaRegistro fila;
    fila.tabla = QString::fromLatin1(kTablaFext);
    if (nuevo()) {
        fila.clave = {{QStringLiteral("cod_pais"), rt::Left(textoCombo(ctl::pag::kCboPais), 4)}};
        fila.soloNueva = {{QStringLiteral("casilla"), QStringLiteral("122")}};
    } else {
        // An edited row is found by its stored values, not by the combo's text, and the box number
        // moves from a new-row column into the key.
        fila.clave = {{QStringLiteral("casilla"), celda("casilla")}, {QStringLiteral("cod_pais"), celda("cod_pais")}};
    }
    fila.datos = {{QStringLiteral("mto_retenido"), rt::Format(ValorMontoTecleado(texto(ctl::pag::kTxtMtoSaldo)), QStringLiteral("###########0.#0"))}};
    return fila;
}

bool EntradaFext::grabaEntrada()
{
    // filaEntrada returns a row on its only path, which is what allows the optional to be read
    // without a test.
    return grabaFila(*filaEntrada(), textos::kDatosYa, ctl::pag::kCboPais);
}

void EntradaFext::Limpia_variables()
{
    c(ctl::pag::kCboPais).listIndex = -1;
    setTexto(ctl::pag::kLblPais, QString());
    setTexto(ctl::pag::kTxtMtoSaldo, QString());
    pideFoco(ctl::pag::kCboPais);
}

bool EntradaFext::Form_Unload()
{
    return CierraConPregunta(*this);
}

// ---------------------------------------------------------------------------------------------
// frmNormaDet

EntradaNorma::EntradaNorma(ListaRegistro& lista, bool nuevo) : EntradaCredito(lista, nuevo), Casilla(lista.sCasilla())
{
    setTexto(ctl::pag::kFrame1, QStringLiteral("Norma"));
    setTexto(ctl::pag::kLabel1_0, QStringLiteral("Tipo:"));
    setTexto(ctl::pag::kLabel1_1, QString::fromUtf8("Número:"));
    setTexto(ctl::pag::kLabel1_2, QStringLiteral("Monto "));
    setTexto(ctl::pag::kCmdITF_0, QStringLiteral("&Aceptar"));
    setTexto(ctl::pag::kCmdITF_1, QStringLiteral("&Salir"));
    setMaxLength(ctl::pag::kTxtnumero, 15);
    setMaxLength(ctl::pag::kTxtMtoRetenido, 15);
    // Year and article are always "0": their boxes are never shown.
    for (ctl::Nombre n : {ctl::pag::kTxtAnno, ctl::pag::kTxtArt}) {
        setVisible(n, false);
        setHabilitado(n, false);
    }
    c(ctl::pag::kLblDesNorma);
}

void EntradaNorma::Form_Load()
{
    // Read again from the list, because the title, the help topic and the key of a new row all
    // depend on the box.
    Casilla = lista_.sCasilla();
    ayuda = ayudas::kDetalleRegistro;
    setItems(ctl::pag::kCboNorma, ValorOMuestraError(ItemsComboCodigo(contexto().aplicacion(), QStringLiteral("833"), QStringLiteral("*"), 30, 1, false)));
    const TextosNorma t = TextosDeNorma(Casilla);
    titulo = t.entrada;
    ayuda = t.ayuda;
    cargaEntrada();
}

void EntradaNorma::cboNorma_Click()
{
    bModificado = true;
    setTexto(ctl::pag::kLblDesNorma, Trim(rt::Mid(textoCombo(ctl::pag::kCboNorma), 7, 30)));
    if (nuevo())
        pideFoco(ctl::pag::kTxtnumero);
}

int EntradaNorma::txtnumero_KeyPress(int tecla, bool* siguiente)
{
    *siguiente = tecla == 13;
    if (tecla == 13)
        return 0;
    // Norm numbers hold dashes and slashes ("27360-A", "009-2011/EF"), which the letters-and-digits
    // filter would drop.
    if (tecla == '-' || tecla == '/')
        return tecla;
    return util().FiltraTeclaAlfanumerico(util().TeclaMayuscula(tecla), -1, 0);
}

void EntradaNorma::Captura_Datos()
{
    setTexto(ctl::pag::kTxtnumero, celda("num_nor").toString());
    setTexto(ctl::pag::kTxtAnno, celda("anno_nor").toString());
    setTexto(ctl::pag::kTxtArt, celda("art_nor").toString());
    setMaxLength(ctl::pag::kTxtMtoRetenido, 16);
    cargaMonto(ctl::pag::kTxtMtoRetenido, celda("mto_retenido"), QString::fromLatin1(kTablaNormas), QStringLiteral("mto_retenido"));
    // Matched by value: a stored 3 finds an item starting "3" or "03". The click handler is then
    // run by hand to fill the description.
    MuestraCodigoNumerico(*this, ctl::pag::kCboNorma, celda("tip_nor").toLongLong(), 2);
    cboNorma_Click();
    // These boxes belong to the key of the stored row; the amount is left as the one editable
    // value.
    for (ctl::Nombre n : {ctl::pag::kCboNorma, ctl::pag::kTxtnumero, ctl::pag::kTxtAnno, ctl::pag::kTxtArt})
        deshabilita(n, colores::kBotonSistema);
}

bool EntradaNorma::Valida_Datos()
{
    foco.clear();
    if (nuevo() && c(ctl::pag::kCboNorma).listIndex < 0)
        return Rechaza(*this, QStringLiteral("Debe selecionar la norma"), ctl::pag::kCboNorma);
    if (nuevo() && Trim(texto(ctl::pag::kTxtnumero)).isEmpty())
        return Rechaza(*this, QString::fromUtf8("Debe ingresar el número  de la norma"), ctl::pag::kTxtnumero);
    const QString t = Trim(texto(ctl::pag::kTxtMtoRetenido));
    // The label's text goes into the messages, so a new caption for kLabel1_2 changes them as
    // well.
    const QString etiqueta = texto(ctl::pag::kLabel1_2);
    if (t.isEmpty())
        return Rechaza(*this, QStringLiteral("Debe registrar el ") + etiqueta, ctl::pag::kTxtMtoRetenido);
    if (ValorMontoTecleado(t).isZero())
        return Rechaza(*this, QStringLiteral("El ") + etiqueta + QStringLiteral(" debe ser mayor a 0 "), ctl::pag::kTxtMtoRetenido);
    if (!montos::DentroDeLimite(t)) {
        pideFoco(ctl::pag::kTxtMtoRetenido);
        return false;
    }
    return true;
}

bool EntradaNorma::grabaEntrada()
{
    FilaRegistro fila;
    fila.tabla = QString::fromLatin1(kTablaNormas);
    if (nuevo()) {
        // num_nor is trimmed and put in capitals, so "27360-a" and "27360-A" give the same key.
        fila.clave = {{QStringLiteral("casilla"), Casilla},
                      {QStringLiteral("tip_nor"), rt::Val(rt::Left(textoCombo(ctl::pag::kCboNorma), 1)).toInt64()},
                      {QStringLiteral("num_nor"), rt::UCase(Trim(texto(ctl::pag::kTxtnumero)))}};
        fila.soloNueva = {{QStringLiteral("anno_nor"), QStringLiteral("0")}, {QStringLiteral("art_nor"), QStringLiteral("0")}};
    } else {
        // The row is found by all five stored values, so year and article are matched as they
        // stand instead of being taken as "0".
        fila.clave = {{QStringLiteral("casilla"), celda("casilla")}, {QStringLiteral("tip_nor"), celda("tip_nor")}, {QStringLiteral("num_nor"), celda("num_nor")}, {QStringLiteral("anno_nor"), celda("anno_nor")}, {QStringLiteral("art_nor"), celda("art_nor")}};
    }
    fila.datos = {{QStringLiteral("mto_retenido"), rt::Format(ValorMontoTecleado(texto(ctl::pag::kTxtMtoRetenido)), QStringLiteral("#########0.#0"))}};
    return grabaFila(fila, textos::kDuplicado, ctl::pag::kCboNorma);
}

void EntradaNorma::Limpia_variables()
{
    for (ctl::Nombre n : {ctl::pag::kTxtnumero, ctl::pag::kTxtAnno, ctl::pag::kTxtArt, ctl::pag::kTxtMtoRetenido, ctl::pag::kLblDesNorma})
        setTexto(n, QString());
    c(ctl::pag::kCboNorma).listIndex = -1;
    pideFoco(ctl::pag::kCboNorma);
}

// ---------------------------------------------------------------------------------------------
// FrmDetAmazonia

EntradaAmazonia::EntradaAmazonia(ListaRegistro& lista, bool nuevo) : EntradaCredito(lista, nuevo)
{
    titulo = QString::fromUtf8("Detalle de la Casilla 117 - Promoción de la Inversión en la Amazonía - Ley 27037");
    setTexto(ctl::pag::kFrame1, QString::fromUtf8("Detalle de la promoción de la Inversión en la Amazonía - Ley 27037"));
    setTexto(ctl::pag::kLabel1_0, QStringLiteral("RUC del beneficiario"));
    setTexto(ctl::pag::kLabel1_1, QString::fromUtf8("Apellidos y nombres, denominación o razón social del beneficiario"));
    setTexto(ctl::pag::kLabel1_2, QStringLiteral("Monto Invertido :"));
    setTexto(ctl::pag::kCmdITF_0, QStringLiteral("&Aceptar"));
    setTexto(ctl::pag::kCmdITF_1, QStringLiteral("&Salir"));
    setMaxLength(ctl::pag::kTxtNumRUC, 11);
    setMaxLength(ctl::pag::kTxtNombre_3, 40);
}

void EntradaAmazonia::Form_Load()
{
    ayuda = ayudas::kDetalleRegistro;
    cargaEntrada();
}

int EntradaAmazonia::TxtNumRUC_KeyPress(int tecla, bool* siguiente)
{
    *siguiente = tecla == 13;
    return tecla == 13 ? 0 : util().FiltraTeclaNumero(tecla, false);
}

int EntradaAmazonia::txtNombre_KeyPress(int tecla, bool* siguiente)
{
    *siguiente = tecla == 13;
    return tecla == 13 ? 0 : util().FiltraTeclaNombre(util().TeclaMayuscula(tecla), -1);
}

void EntradaAmazonia::Captura_Datos()
{
    setTexto(ctl::pag::kTxtNumRUC, celda("num_doc_ret").toString());
    setTexto(ctl::pag::kTxtNombre_3, celda("des_razon").toString());
    setMaxLength(ctl::pag::kTxtMtoRetenido, 16);
    // The stored amount appears with commas and two decimals, 1500 as 1,500.00; the limit is
    // raised to 16 beforehand to hold ten integer digits in this form.
    cargaMonto(ctl::pag::kTxtMtoRetenido, celda("mto_total"), QString::fromLatin1(kTablaAmazonia), QStringLiteral("mto_total"),
               QStringLiteral("#,###,###,##0.00"), celda("casilla"));
    deshabilita(ctl::pag::kTxtNumRUC, colores::kGris);
}

bool EntradaAmazonia::Valida_Datos()
{
    foco.clear();
    // Remembers a failed RUC check while the name and amount rules still run; the final result is
    // then false even if both pass.
    bool bien = true;
    const QString etiqueta = texto(ctl::pag::kLabel1_0);
    if (nuevo()) {
        const QString ruc = Trim(texto(ctl::pag::kTxtNumRUC));
        if (ruc.isEmpty())
            return Rechaza(*this, QStringLiteral("Registre el ") + etiqueta, ctl::pag::kTxtNumRUC);
        // The length is tested before ValidaRuc, so a short number gets the message about eleven
        // digits and not the general one.
        if (ruc.size() != 11)
            return Rechaza(*this, QStringLiteral("La longitud del ") + etiqueta + QString::fromUtf8(" debe ser de once dígitos"), ctl::pag::kTxtNumRUC);
        if (ruc == contexto().sRucDeclarante)
            return Rechaza(*this, QStringLiteral("El ") + etiqueta + QStringLiteral(" no debe ser igual al RUC del declarante "), ctl::pag::kTxtNumRUC);
        // A RUC that fails its check digit is reported, and the other rules still run.
        if (!util().ValidaRuc(ruc)) {
            Rechaza(*this, QStringLiteral("El ") + etiqueta + QString::fromUtf8(" no es válido"), ctl::pag::kTxtNumRUC);
            bien = false;
        }
    }
    // Only des_razon fills this box, so a stored row that has just surnames cannot be saved until
    // a name is typed.
    if (Trim(texto(ctl::pag::kTxtNombre_3)).isEmpty())
        return Rechaza(*this, QString::fromUtf8("Debe ingresar la razón social"), ctl::pag::kTxtNombre_3);
    const QString t = Trim(texto(ctl::pag::kTxtMtoRetenido));
    if (t.isEmpty() || ValorMontoTecleado(t).isZero())
        return Rechaza(*this, QStringLiteral("Debe registrar el ") + texto(ctl::pag::kLabel1_2), ctl::pag::kTxtMtoRetenido);
    if (!montos::DentroDeLimite(t)) {
        pideFoco(ctl::pag::kTxtMtoRetenido);
        return false;
    }
    return bien;
}

bool EntradaAmazonia::grabaEntrada()
{
    FilaRegistro fila;
    fila.tabla = QString::fromLatin1(kTablaAmazonia);
    // Box 117 and document type 6 are constants here; the number comes from the box for a new row
    // and from the stored row when editing.
    fila.clave = {{QStringLiteral("casilla"), QStringLiteral("117")},
                  {QStringLiteral("tip_doc_ret"), 6},
                  {QStringLiteral("num_doc_ret"), nuevo() ? Trim(texto(ctl::pag::kTxtNumRUC)) : celda("num_doc_ret")}};
    // Nothing in this entry asks for a date, so the column gets a fixed one.
    fila.soloNueva = {{QStringLiteral("fec_donacion"), QDate(1899, 1, 1)}};
    // The surname and first-name columns are not among the written data, and ind_importa goes out
    // as "0" for new and edited rows alike.
    fila.datos = {{QStringLiteral("des_razon"), Trim(texto(ctl::pag::kTxtNombre_3))},
                  {QStringLiteral("mto_total"), rt::Format(ValorMontoTecleado(texto(ctl::pag::kTxtMtoRetenido)), QStringLiteral("#########0.00"))},
                  {QStringLiteral("ind_importa"), QStringLiteral("0")}};
    return grabaFila(fila, textos::kDuplicado, ctl::pag::kTxtNumRUC);
}

void EntradaAmazonia::Limpia_variables()
{
    setTexto(ctl::pag::kTxtNumRUC, QString());
    setTexto(ctl::pag::kTxtNombre_3, QString());
    setTexto(ctl::pag::kTxtMtoRetenido, QString());
    pideFoco(ctl::pag::kTxtNumRUC);
}
