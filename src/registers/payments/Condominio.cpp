#include "registers/payments/Condominio.h"
#include "registers/payments/NombresPagos.h"

#include "registers/withholding/Registro.h"

#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"
#include "shell/Ayudas.h"

#include "platform/db/Database.h"
#include "platform/runtime/Strings.h"

using rt::Trim;

namespace {
QString u8(const char* s) { return QString::fromUtf8(s); }
const QString kTipo = ctl::pag::kCboTipo;
const QString kNumero = ctl::pag::kTxtNumRUC;
const QString kDesc = ctl::pag::kTxtDescDoc1;
} // namespace

EntradaCondominio::EntradaCondominio(const ContextoRegistro& ctx, GridCondominos grid) : ctx_(ctx), grid_(std::move(grid))
{
    titulo = u8("Condóminos y/o Sociedad Conyugal");
    setTexto(ctl::pag::kLabel2, QStringLiteral("Tipo de Documento"));
    setTexto(ctl::pag::kLabel1, u8("Número de Documento"));
    setTexto(ctl::pag::kCmddetalle_0, QStringLiteral("&Aceptar"));
    setTexto(ctl::pag::kCmddetalle_1, QStringLiteral("&Salir"));
    setMaxLength(kNumero, 15);
    c(kDesc);
}

void EntradaCondominio::Form_Load()
{
    ayuda = ayudas::kAlquileres;
    setItems(kTipo, ItemsComboTipoDoc(ctx_.aplicacion(), 96, false));
}

qint64 EntradaCondominio::codigo() const
{
    return rt::Val(rt::Left(textoCombo(kTipo), 2)).toInt64();
}

void EntradaCondominio::CboTipo_Click()
{
    const QString item = textoCombo(kTipo);
    setTexto(kDesc, Trim(rt::Mid(item, 7, 40)));
    setMaxLength(kNumero, LongitudDocumento(ctx_.aplicacion(), QString::number(codigo())));
    setHabilitado(kNumero, !Trim(rt::Left(item, 2)).isEmpty());
    pideFoco(kNumero);
    setTexto(kNumero, QString());
}

int EntradaCondominio::TxtNumRUC_KeyPress(int tecla, bool* siguiente)
{
    bModificado = true;
    tecla = util().TeclaMayuscula(tecla);
    const int largo = maxLength(kNumero);
    *siguiente = tecla == 13 || (tecla != 8 && largo >= 0 && texto(kNumero).size() >= largo);
    if (*siguiente)
        return 0;
    if (Trim(rt::Mid(textoCombo(kTipo), 71, 1)) == QLatin1String("0"))
        return util().FiltraTeclaAlfanumerico(tecla, 0, 0);
    return util().FiltraTeclaNumero(tecla, false);
}

void EntradaCondominio::LimpiaTextos()
{
    setTexto(kNumero, QString());
    setTexto(kDesc, QString());
    c(kTipo).listIndex = -1;
    pideFoco(kTipo);
}

bool EntradaCondominio::ValidaCondomino(bool& nuevo)
{
    foco.clear();
    const QString numero = texto(kNumero);
    if (nuevo) {
        db::DbError e;
        const QVariant n = ctx_.base().scalar(QStringLiteral("SELECT count(*) FROM TMP_F0731CONDOMI WHERE tip_doc_con=? AND num_RUC=?"),
                                              {codigo(), numero}, &e);
        if (!e.ok()) {
            bool grabando = false;
            ManejaErrorDatos(e, grabando);
            return false;
        }
        if (n.toLongLong() > 0) {
            util().MuestraMensaje(u8("Ya se ingresó el condómino y/o Sociedad Conyugal"), titulo, 1);
            return false;
        }
    }
    if (rt::Left(textoCombo(kTipo), 2) == QLatin1String("06") && numero == ctx_.sRucDeclarante)
        return Rechaza(*this, QStringLiteral("El RUC es igual al del declarante"), kNumero);
    if (Trim(textoCombo(kTipo)).isEmpty())
        return Rechaza(*this, u8("Debe ingresar el tipo de documento del condómino y/o Sociedad Conyugal"), kTipo);
    if (ValidaNumeroDocumento(ctx_.aplicacion(), QString::number(codigo()), Trim(numero))) {
        if (codigo() == 6 && !util().ValidaRuc(Trim(numero)))
            return Rechaza(*this, u8("El número de RUC no es válido"), kNumero);
        return true;
    }
    return Rechaza(*this, codigo() == 6 ? u8("La longitud del RUC no es válida") : u8("La longitud del documento  no es válida"), kNumero);
}

bool EntradaCondominio::GrabarDet(bool& nuevo)
{
    if (!nuevo)
        return true;
    bool grabando = true;
    const db::DbError e = ctx_.base().execute(QStringLiteral("INSERT INTO TMP_F0731CONDOMI (tip_doc_con, num_RUC) VALUES (?,?)"),
                                              {codigo(), texto(kNumero)});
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
    if (indice != 0 || !ValidaCondomino(bNuevoRuc) || !GrabarDet(bNuevoRuc))
        return;
    bModificado = false;
    if (grid_.refrescargrid)
        grid_.refrescargrid();
    const QString n = grid_.NumSuministros ? grid_.NumSuministros() : QStringLiteral("0");
    if (grid_.PonNumSum)
        grid_.PonNumSum(n + QStringLiteral(" Registro(s)"));
    if (rt::Val(n) >= rt::Decimal(kMaximoCondominos)) {
        MensajeError(QStringLiteral("Solo puede ingresar hasta 50 condóminos y/o Sociedades Conyugales"), titulo);
        cerrada = true;
    } else {
        LimpiaTextos();
    }
}
