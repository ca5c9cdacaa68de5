/*
 * Runs the entry dialog for one investment held through a trust: loading, key filtering, checking
 * and building the row to save. The screen has two sides, addressed by index 0 and 1, and the same
 * index picks a party's document controls and one of the two type combos with its free
 * description. Codes, descriptions and input limits are read back from fixed positions in the text
 * of the selected combo item, so the lists must be filled before any handler or check can work.
 * Six values form the row key; they can be entered only for a new row, while an existing row keeps
 * its stored key. Valida_Datos is meant to run before grabaEntrada, which builds its row through
 * filaEntrada without checking anything itself.
 */
#include "registers/payments/Fideicomiso.h"
#include "registers/payments/NombresPagos.h"

#include "registers/withholding/SentenciasRegistro.h"

#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"
#include "shell/Ayudas.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"

using rt::Trim;

namespace {
// Indexed by parte, and spliced into the invalid-number message, so the order must match the
// control indexes: 0 fiduciary, 1 settlor.
const char* kParte[] = {"Fiduciario", "Fideicomitente"};
} // namespace

EntradaFideicomiso::EntradaFideicomiso(const ContextoRegistro& ctx, bool nuevo, const QVariantMap& filaActual,
                                       std::function<void()> refrescaLista)
    : EntradaRegistro(ctx, nuevo), refresca_(std::move(refrescaLista))
{
    // Keys are lowered because later lookups use lower-case column names, whatever case the
    // incoming row has.
    for (auto it = filaActual.constBegin(); it != filaActual.constEnd(); ++it)
        fila_.insert(it.key().toLower(), it.value());
    titulo = QStringLiteral("Inversiones en Fideicomisos");
    setTexto(ctl::pag::kFrame1, QString::fromUtf8("Detalle de la Inversión en  Fideicomisos"));
    setTexto(ctl::pag::kFrame4, QStringLiteral("Fiduciario"));
    setTexto(ctl::pag::kFrame5, QStringLiteral("Fideicomitente"));
    setTexto(ctl::pag::kFrame6, QStringLiteral("Tipo de Patrimonio"));
    setTexto(ctl::pag::kFrame7, QStringLiteral("Tipo de Fideicomiso"));
    setTexto(ctl::pag::kCmdFideicomiso_0, QStringLiteral("&Aceptar"));
    setTexto(ctl::pag::kCmdFideicomiso_1, QStringLiteral("&Salir"));
    // Both free descriptions start closed; Tipo_Click opens one when its type code begins with 7.
    for (int p = 0; p < 2; ++p) {
        setMaxLength(descripcion(p), 40);
        deshabilita(descripcion(p), colores::kBotonSistema);
    }
    for (ctl::Nombre n : {ctl::pag::kTxtDescDoc, ctl::pag::kTxtDescDoc1, ctl::pag::kLblPatrimonio, ctl::pag::kLblFideicomiso})
        c(n);
}

void EntradaFideicomiso::Form_Load()
{
    ayuda = ayudas::kFideicomiso;
    // Both parties share one list of document types, so it is read once. Captura_Datos selects
    // entries by code, so the combos need their items before it runs.
    const QStringList tipos = ValorOMuestraError(ItemsComboTipoDoc(contexto().aplicacion(), 96, false));
    setItems(comboDoc(0), tipos);
    setItems(comboDoc(1), tipos);
    setItems(comboTipo(0), ValorOMuestraError(ItemsComboCodigo(contexto().aplicacion(), QStringLiteral("678"), QStringLiteral("*"), 65, 1, false, false,
                                                               FiltroFuncion{70, QStringLiteral("1")})));
    setItems(comboTipo(1), ValorOMuestraError(ItemsComboCodigo(contexto().aplicacion(), QStringLiteral("679"), QStringLiteral("*"), 50, 1, false, true)));
    setTexto(ctl::pag::kFrame3, QStringLiteral("Saldo al 31/12/") + contexto().sEjercicio);
    cargaEntrada();
}

// Applies the chosen document type to one party. The item text holds the description from position
// 7 and the longest number allowed at position 68: "11" there limits the box to 11 characters. The
// number is emptied because one typed under another type may not fit, so a caller restoring a
// stored number must set it after this call.
void EntradaFideicomiso::TipoDoc_Click(int parte)
{
    bModificado = true;
    const QString item = textoCombo(comboDoc(parte));
    setTexto(parte == 0 ? ctl::pag::kTxtDescDoc : ctl::pag::kTxtDescDoc1, Trim(rt::Mid(item, 7, 40)));
    setTexto(numeroDoc(parte), QString());
    setMaxLength(numeroDoc(parte), int(rt::Val(rt::Mid(item, 68, 2)).toInt64()));
    // Only a new entry takes the focus here, since Captura_Datos disables the number box of an
    // existing row.
    if (nuevo())
        pideFoco(numeroDoc(parte));
}

// Shows the description of the chosen type and decides whether free text is needed. Code 7 opens
// the box; any other code closes and empties it, so no text from an earlier choice is saved with
// the new one.
void EntradaFideicomiso::Tipo_Click(int parte)
{
    bModificado = true;
    const QString item = textoCombo(comboTipo(parte));
    setTexto(parte == 0 ? ctl::pag::kLblPatrimonio : ctl::pag::kLblFideicomiso, Trim(rt::Mid(item, 7, 72)));
    if (rt::Left(item, 1) == QLatin1String("7")) {
        setHabilitado(descripcion(parte), true);
        setColor(descripcion(parte), colores::kVentanaSistema);
    } else {
        deshabilita(descripcion(parte), colores::kBotonSistema);
        setTexto(descripcion(parte), QString());
    }
}

// Enter is swallowed by returning 0 and reported through siguiente. For other keys, a "5" at
// position 71 of the document type item selects the digits-only filter, and anything else the
// alphanumeric one. A key the filter rejects also gives 0; an accepted one is turned to upper
// case.
int EntradaFideicomiso::TxtNumDoc_KeyPress(int parte, int tecla, bool* siguiente)
{
    bModificado = true;
    *siguiente = tecla == 13;
    if (tecla == 13)
        return 0;
    const bool digitos = rt::Mid(textoCombo(comboDoc(parte)), 71, 1) == QLatin1String("5");
    const int k = digitos ? util().FiltraTeclaNumero(tecla, false) : util().FiltraTeclaAlfanumerico(tecla);
    return k ? util().TeclaMayuscula(k) : 0;
}

int EntradaFideicomiso::txtDesOtros_KeyPress(int tecla, bool* siguiente)
{
    bModificado = true;
    *siguiente = tecla == 13;
    if (tecla == 13)
        return 0;
    return util().FiltraTeclaNombre(util().TeclaMayuscula(tecla), -1);
}

void EntradaFideicomiso::Captura_Datos()
{
    auto n = [this](const char* campo) { return fila_.value(QString::fromLatin1(campo)).toLongLong(); };
    auto t = [this](const char* campo) { return fila_.value(QString::fromLatin1(campo)).toString(); };
    // The handler is called here to fill the label and length limit. It also empties the number,
    // so both document numbers are written only after their own TipoDoc_Click.
    MuestraCodigoNumerico(*this, comboDoc(0), n("tip_doc_fiduciario"), 2);
    TipoDoc_Click(0);
    MuestraCodigoNumerico(*this, comboDoc(1), n("tip_doc_fideicomitente"), 2);
    TipoDoc_Click(1);
    setTexto(numeroDoc(1), t("num_doc_fideicomitente"));
    MuestraCodigoNumerico(*this, comboTipo(0), n("tip_patrimonio"), 1);
    Tipo_Click(0);
    MuestraCodigoNumerico(*this, comboTipo(1), n("tip_fideicomiso"), 1);
    Tipo_Click(1);
    setTexto(numeroDoc(0), t("num_doc_fiduciario"));
    // Written after both Tipo_Click calls, which would otherwise erase the text for types other
    // than 7.
    setTexto(descripcion(0), t("des_tip_patrimonio"));
    setTexto(descripcion(1), t("des_tip_fideicomiso"));
    setMaxLength(ctl::pag::kTxtMtoSaldo, 15);
    // The stored balance as every entry shows a stored amount: with its separators and cents.
    cargaMonto(ctl::pag::kTxtMtoSaldo, fila_.value(QStringLiteral("mto_saldo")), QString::fromLatin1(kTablaFideicomisos), QStringLiteral("mto_saldo"));
    // These controls make up the row key, which filaEntrada takes from fila_ when editing, so
    // changes made in them would not be saved.
    for (int p = 0; p < 2; ++p) {
        deshabilita(comboDoc(p), colores::kBotonSistema);
        deshabilita(numeroDoc(p), colores::kBotonSistema);
        deshabilita(comboTipo(p), colores::kBotonSistema);
    }
}

// Reports in two ways: a false return stops validation at once, while setting bien to false marks
// the entry as refused but lets the remaining checks run. The caller has to look at both.
bool EntradaFideicomiso::validaDocumento(int parte, bool* bien)
{
    const QString item = textoCombo(comboDoc(parte));
    const QString nombre = QString::fromLatin1(kParte[parte]);
    if (c(comboDoc(parte)).listIndex < 0)
        return Rechaza(*this, parte == 0 ? QStringLiteral("Debe selecionar el tipo documento del Fiduciario") : QStringLiteral("Debe selecionar el tipo de documento del Fideicomitente"),
                       comboDoc(parte));
    const QString codigo = rt::Left(item, 2);
    const QString numero = Trim(texto(numeroDoc(parte)));
    const QString invalido = QString::fromUtf8("El número de documento del ") + nombre + QString::fromUtf8(" no es válido");
    // Code 06 takes the RUC path further down, which asks for ValidaRuc as well. The other types
    // need a non-empty number that passes ValidaNumeroDocumento.
    if (codigo != QLatin1String("06")) {
        if (numero.isEmpty())
            return Rechaza(*this, invalido, numeroDoc(parte));
        if (Trim(codigo).isEmpty())
            return RechazaConTextoHost(*this, contexto().aplicacion(), 9, comboDoc(parte));
        const Lectura<bool> valido = ValidaNumeroDocumento(contexto().aplicacion(), codigo, numero);
        // A failed read is reported as such, so it is not mistaken for an invalid number.
        if (!valido.ok())
            return FallaLectura(*this, valido.error(), numeroDoc(parte));
        if (!*valido)
            return Rechaza(*this, invalido, numeroDoc(parte));
        return true;
    }
    const Lectura<bool> valido = ValidaNumeroDocumento(contexto().aplicacion(), QStringLiteral("6"), numero);
    if (!valido.ok())
        return FallaLectura(*this, valido.error(), numeroDoc(parte));
    if (!*valido || !util().ValidaRuc(numero))
        return RechazaConTextoHost(*this, contexto().aplicacion(), 1, numeroDoc(parte));
    // The fiduciary cannot be the declarant; the other rules still run.
    if (parte == 0 && numero == contexto().sRucDeclarante) {
        Rechaza(*this, QString::fromUtf8("El número de documento del Fiduciario no puede ser igual al del declarante"), numeroDoc(0));
        *bien = false;
    }
    return true;
}

bool EntradaFideicomiso::Valida_Datos()
{
    foco.clear();
    bool bien = true;
    // The key fields are checked only for a new row; in an existing one they are disabled and
    // already stored.
    if (nuevo()) {
        if (!validaDocumento(0, &bien) || !validaDocumento(1, &bien))
            return false;
        if (c(comboTipo(0)).listIndex < 0)
            return Rechaza(*this, QStringLiteral("Debe selecionar el tipo de Patrimonio"), comboTipo(0));
        if (c(comboTipo(1)).listIndex < 0)
            return Rechaza(*this, QStringLiteral("Debe selecionar el tipo de fideicomiso"), comboTipo(1));
        // Only a match of both type and number is refused; equal numbers under different document
        // types pass.
        if (rt::Left(textoCombo(comboDoc(0)), 2) == rt::Left(textoCombo(comboDoc(1)), 2)
            && Trim(texto(numeroDoc(0))) == Trim(texto(numeroDoc(1))))
            return Rechaza(*this, QString::fromUtf8("El tipo y número de documento del fiduciario y del fideicomitente no pueden ser iguales"), comboDoc(0));
    }
    // From here on the checks also apply to existing rows, whose descriptions and balance can
    // still change.
    if (rt::Left(textoCombo(comboTipo(0)), 1) == QLatin1String("7") && Trim(texto(descripcion(0))).isEmpty())
        return Rechaza(*this, QString::fromUtf8("Debe ingresar la descripción del tipo de Patrimonio"), descripcion(0));
    if (rt::Left(textoCombo(comboTipo(1)), 1) == QLatin1String("7") && Trim(texto(descripcion(1))).isEmpty())
        return Rechaza(*this, QString::fromUtf8("Debe ingresar la descripción del tipo de fideicomiso"), descripcion(1));
    const QString saldo = Trim(texto(ctl::pag::kTxtMtoSaldo));
    if (saldo.isEmpty() || ValorMontoTecleado(saldo).isZero())
        return Rechaza(*this, QStringLiteral("Debe registrar el saldo al 31/12/") + contexto().sEjercicio, ctl::pag::kTxtMtoSaldo);
    if (!montos::DentroDeLimite(saldo)) {
        pideFoco(ctl::pag::kTxtMtoSaldo);
        return false;
    }
    // Still false when the fiduciary turned out to be the declarant, even if every later check
    // passed.
    return bien;
}

std::optional<FilaRegistro> EntradaFideicomiso::filaEntrada() const
{
    FilaRegistro fila;
    fila.tabla = QString::fromLatin1(kTablaFideicomisos);
    if (nuevo()) {
        // Codes are turned into numbers for the key, so the item prefix "06" becomes 6.
        auto codigo = [this](ctl::Nombre combo, int largo) { return rt::Val(rt::Left(textoCombo(combo), largo)).toInt64(); };
        fila.clave = {{QStringLiteral("tip_doc_fiduciario"), codigo(comboDoc(0), 2)},
                      {QStringLiteral("num_doc_fiduciario"), Trim(texto(numeroDoc(0)))},
                      {QStringLiteral("tip_doc_fideicomitente"), codigo(comboDoc(1), 2)},
                      {QStringLiteral("num_doc_fideicomitente"), Trim(texto(numeroDoc(1)))},
                      {QStringLiteral("tip_patrimonio"), codigo(comboTipo(0), 1)},
                      {QStringLiteral("tip_fideicomiso"), codigo(comboTipo(1), 1)}};
    } else {
        // The stored key values are used unchanged, so the row still points at the record that was
        // loaded.
        for (const char* campo : {"tip_doc_fiduciario", "num_doc_fiduciario", "tip_doc_fideicomitente", "num_doc_fideicomitente",
                                  "tip_patrimonio", "tip_fideicomiso"})
            fila.clave << qMakePair(QString::fromLatin1(campo), fila_.value(QString::fromLatin1(campo)));
    }
    // The balance goes through ValorMontoTecleado and is then formatted without thousands
    // separators, unlike the text shown on screen.
    fila.datos = {{QStringLiteral("des_tip_patrimonio"), Trim(texto(descripcion(0)))},
                  {QStringLiteral("des_tip_fideicomiso"), Trim(texto(descripcion(1)))},
                  {QStringLiteral("mto_saldo"), rt::Format(ValorMontoTecleado(texto(ctl::pag::kTxtMtoSaldo)), QStringLiteral("#########0.#0"))}};
    return fila;
}

bool EntradaFideicomiso::grabaEntrada()
{
    // Dereferencing without a test relies on filaEntrada returning a row on both of its branches;
    // keep that if it changes.
    return grabaFila(*filaEntrada(), textos::kDatosYa, comboTipo(1));
}

void EntradaFideicomiso::Limpia_variables()
{
    for (int p = 0; p < 2; ++p) {
        // Index -1 means nothing chosen, which is what Valida_Datos tests for with listIndex < 0.
        c(comboDoc(p)).listIndex = -1;
        c(comboTipo(p)).listIndex = -1;
        setTexto(numeroDoc(p), QString());
        setTexto(descripcion(p), QString());
        // With no type selected there is no code 7, so the description closes again as in the
        // constructor.
        deshabilita(descripcion(p), colores::kBotonSistema);
    }
    for (ctl::Nombre n : {ctl::pag::kTxtDescDoc, ctl::pag::kTxtDescDoc1, ctl::pag::kLblPatrimonio, ctl::pag::kLblFideicomiso, ctl::pag::kTxtMtoSaldo})
        setTexto(n, QString());
    pideFoco(comboDoc(0));
}

bool EntradaFideicomiso::Form_Unload()
{
    return CierraConPregunta(*this);
}
