/*
 * Adds documents one by one to a temporary table on behalf of a grid in another window, reached
 * only through the callbacks in GridCondominos. Choosing a type sets how long the number may be
 * and which keys it takes. Accepting runs ValidaCondomino, then GrabarDet, then refreshes and
 * recounts the grid, and clears the boxes for the next entry. The window stays open between rows
 * until Salir or until the count reaches kMaximoCondominos.
 */
#include "registers/payments/Condominio.h"
#include "registers/payments/NombresPagos.h"

#include "registers/withholding/SentenciasRegistro.h"

#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"
#include "shell/Ayudas.h"

#include "platform/db/Database.h"
#include "platform/runtime/Strings.h"

using rt::Trim;

EntradaCondominio::EntradaCondominio(const ContextoRegistro& ctx, GridCondominos grid) : ctx_(ctx), grid_(std::move(grid))
{
    titulo = QString::fromUtf8("Condóminos y/o Sociedad Conyugal");
    setTexto(ctl::pag::kLabel2, QStringLiteral("Tipo de Documento"));
    setTexto(ctl::pag::kLabel1, QString::fromUtf8("Número de Documento"));
    setTexto(ctl::pag::kCmddetalle_0, QStringLiteral("&Aceptar"));
    setTexto(ctl::pag::kCmddetalle_1, QStringLiteral("&Salir"));
    // Stands until a type is chosen; CboTipo_Click then sets that type's own length.
    setMaxLength(ctl::pag::kTxtNumRUC, 15);
    c(ctl::pag::kTxtDescDoc1);
}

void EntradaCondominio::Form_Load()
{
    ayuda = ayudas::kAlquileres;
    setItems(ctl::pag::kCboTipo, ValorOMuestraError(ItemsComboTipoDoc(ctx_.aplicacion(), 96, false)));
}

qint64 EntradaCondominio::codigo() const
{
    // An item starting "06" gives 6; with nothing chosen the text is empty and the result is 0.
    return rt::Val(rt::Left(textoCombo(ctl::pag::kCboTipo), 2)).toInt64();
}

void EntradaCondominio::CboTipo_Click()
{
    const QString item = textoCombo(ctl::pag::kCboTipo);
    setTexto(ctl::pag::kTxtDescDoc1, Trim(rt::Mid(item, 7, 40)));
    // A length that cannot be read (shown) leaves the box's limit as it was.
    if (const Lectura<int> largo = LongitudDocumento(ctx_.aplicacion(), QString::number(codigo())); largo.ok())
        setMaxLength(ctl::pag::kTxtNumRUC, *largo);
    else
        MuestraErrorTecnico(largo.error());
    setHabilitado(ctl::pag::kTxtNumRUC, !Trim(rt::Left(item, 2)).isEmpty());
    pideFoco(ctl::pag::kTxtNumRUC);
    // The number is emptied because it was typed under the former type's length and key filter.
    setTexto(ctl::pag::kTxtNumRUC, QString());
}

int EntradaCondominio::TxtNumRUC_KeyPress(int tecla, bool* siguiente)
{
    bModificado = true;
    tecla = util().TeclaMayuscula(tecla);
    const int largo = maxLength(ctl::pag::kTxtNumRUC);
    *siguiente = tecla == 13 || (tecla != 8 && largo >= 0 && texto(ctl::pag::kTxtNumRUC).size() >= largo);
    // A full box swallows the key and moves on: with a limit of 11 and 11 characters present, the
    // next key other than backspace is dropped. A negative limit never counts as full.
    if (*siguiente)
        return 0;
    // Character 71 of the item selects the filter: "0" lets letters and digits through, any other
    // value digits only.
    if (Trim(rt::Mid(textoCombo(ctl::pag::kCboTipo), 71, 1)) == QLatin1String("0"))
        return util().FiltraTeclaAlfanumerico(tecla, 0, 0);
    return util().FiltraTeclaNumero(tecla, false);
}

void EntradaCondominio::LimpiaTextos()
{
    setTexto(ctl::pag::kTxtNumRUC, QString());
    setTexto(ctl::pag::kTxtDescDoc1, QString());
    c(ctl::pag::kCboTipo).listIndex = -1;
    pideFoco(ctl::pag::kCboTipo);
}

bool EntradaCondominio::ValidaCondomino(bool& nuevo)
{
    foco.clear();
    const QString numero = texto(ctl::pag::kTxtNumRUC);
    // Only a row to be added is searched for; the same number under another document type is no
    // duplicate.
    if (nuevo) {
        const db::Result<QVariant> n = ctx_.base().scalar(QStringLiteral("SELECT count(*) FROM TMP_F0731CONDOMI WHERE tip_doc_con=? AND num_RUC=?"),
                                                          {codigo(), numero});
        if (!n.ok()) {
            bool grabando = false;
            ManejaErrorDatos(n.error(), grabando);
            return false;
        }
        if (n->toLongLong() > 0) {
            util().MuestraMensaje(QString::fromUtf8("Ya se ingresó el condómino y/o Sociedad Conyugal"), titulo, 1);
            return false;
        }
    }
    if (rt::Left(textoCombo(ctl::pag::kCboTipo), 2) == QLatin1String("06") && numero == ctx_.sRucDeclarante)
        return Rechaza(*this, QStringLiteral("El RUC es igual al del declarante"), ctl::pag::kTxtNumRUC);
    if (Trim(textoCombo(ctl::pag::kCboTipo)).isEmpty())
        return Rechaza(*this, QString::fromUtf8("Debe ingresar el tipo de documento del condómino y/o Sociedad Conyugal"), ctl::pag::kCboTipo);
    const Lectura<bool> valido = ValidaNumeroDocumento(ctx_.aplicacion(), QString::number(codigo()), Trim(numero));
    if (!valido.ok())
        return FallaLectura(*this, valido.error(), ctl::pag::kTxtNumRUC);
    // A false here is reported as a wrong length; a RUC (code 6) that gets through must also pass
    // ValidaRuc.
    if (*valido) {
        if (codigo() == 6 && !util().ValidaRuc(Trim(numero)))
            return Rechaza(*this, QString::fromUtf8("El número de RUC no es válido"), ctl::pag::kTxtNumRUC);
        return true;
    }
    return Rechaza(*this, codigo() == 6 ? QString::fromUtf8("La longitud del RUC no es válida") : QString::fromUtf8("La longitud del documento  no es válida"), ctl::pag::kTxtNumRUC);
}

bool EntradaCondominio::GrabarDet(bool& nuevo)
{
    if (!nuevo)
        return true;
    bool grabando = true;
    const db::DbError e = ctx_.base().execute(QStringLiteral("INSERT INTO TMP_F0731CONDOMI (tip_doc_con, num_RUC) VALUES (?,?)"),
                                              {codigo(), texto(ctl::pag::kTxtNumRUC)});
    if (!e.ok()) {
        // Reported; the window stays open with what was typed.
        ManejaErrorDatos(e, grabando);
        return false;
    }
    util().MuestraMensaje(textos::kGrabada, titulo, 4);
    return true;
}

void EntradaCondominio::cmddetalle_Click(int indice)
{
    foco.clear();
    if (indice == 1) {
        cerrada = true;
        return;
    }
    // The order matters: && stops at the first failure, so nothing is inserted unless the checks
    // pass.
    if (indice != 0 || !ValidaCondomino(bNuevoRuc) || !GrabarDet(bNuevoRuc))
        return;
    bModificado = false;
    if (grid_.refrescargrid)
        grid_.refrescargrid();
    // Counted after the insert, so the new row is included; without a callback the count is "0"
    // and the limit is never reached.
    const Lectura<QString> leida = grid_.NumSuministros ? grid_.NumSuministros() : Lectura<QString>(QStringLiteral("0"));
    // A count that failed (shown) leaves the caption as it was and the entry open for the next row.
    if (!leida.ok()) {
        LimpiaTextos();
        return;
    }
    const QString& n = *leida;
    if (grid_.PonNumSum)
        grid_.PonNumSum(n + QStringLiteral(" Registro(s)"));
    // With 49 rows the boxes are cleared for another; the fiftieth is stored, then the message
    // appears and the window closes.
    if (rt::Val(n) >= rt::Decimal(kMaximoCondominos)) {
        MensajeError(QStringLiteral("Solo puede ingresar hasta 50 condóminos y/o Sociedades Conyugales"), titulo);
        cerrada = true;
    } else {
        LimpiaTextos();
    }
}
