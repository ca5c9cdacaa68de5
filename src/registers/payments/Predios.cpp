#include "registers/payments/Predios.h"
#include "registers/payments/NombresPagos.h"

#include "registers/withholding/Registro.h"

#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"
#include "shell/Ayudas.h"

#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"

using rt::Trim;

namespace {
QString u8(const char* s) { return QString::fromUtf8(s); }
const QString kPeriodo = ctl::pag::kMkePeriodo;
const QString kTipo = ctl::pag::kCboFideicomitente;
const QString kNumDoc = ctl::pag::kTxtNumDoc1;
const QString kTxtFormulario = ctl::pag::kTxtFormulario;
const QString kOrden = ctl::pag::kTxtOrden;
const QString kFecha = ctl::pag::kMskFecPag;
} // namespace

DescripcionLista DescripcionPredios()
{
    DescripcionLista d;
    d.titulo = QStringLiteral("Casilla 100 - Predios o bienes muebles arrendados, subarrendados o cedidos");
    d.tabla = QString::fromLatin1(kTablaPredios);
    d.seleccion = QStringLiteral("Casilla, tip_doc, num_doc, per_tri, mid(per_tri,5,2) || mid(per_tri,1,4) AS periodo, num_for, num_ord, "
                                 "fec_pago, mto_sin_int, mto_int, mto_tot_pag, mto_trib");
    d.porCasilla = false;
    d.campoSuma = QStringLiteral("mto_trib");
    d.formatoSuma = QStringLiteral("###,###,###,##0.#0");
    d.pruebaLongitud = false;
    d.claveBorrado = {QStringLiteral("tip_doc"), QStringLiteral("num_doc"), QStringLiteral("per_tri"), QStringLiteral("num_for"),
                      QStringLiteral("num_ord")};
    return d;
}

EntradaPredio::EntradaPredio(ListaRegistro& lista, bool nuevo) : EntradaRegistro(lista.contexto(), nuevo), lista_(lista)
{
    if (!nuevo)
        fila_ = FilaActual(lista);
    titulo = QStringLiteral("Detalle  - Casilla 100 Predios o bienes muebles arrendados, subarrendados o cedidos");
    setTexto(ctl::pag::kFrame1, QStringLiteral("Detalle de predios"));
    setTexto(ctl::pag::kLabel1_0, QStringLiteral("Pago sin Intereses:"));
    setTexto(ctl::pag::kLabel1_1, QStringLiteral("Intereses:"));
    setTexto(ctl::pag::kLabel1_2, QStringLiteral("Pago Total:"));
    setTexto(ctl::pag::kLabel1_3, QStringLiteral("Monto Pagos / 0.12 "));
    setTexto(ctl::pag::kCmdITF_0, QStringLiteral("&Aceptar"));
    setTexto(ctl::pag::kCmdITF_1, QStringLiteral("&Salir"));
    setTexto(kPeriodo, PeriodoVacio(QLatin1String(kEjercicio)));
    setTexto(kFecha, kFechaVacia);
    setMaxLength(kNumDoc, 8);
    setMaxLength(kTxtFormulario, 4);
    setMaxLength(kOrden, 8);
    for (int i = 0; i < 4; ++i)
        c(monto(i));
    for (int i : {2, 3}) {
        deshabilita(monto(i), colores::kGris);
        setMaxLength(monto(i), 12);
    }
    c(ctl::pag::kTxtDescDoc1).habilitado = false;
}

void EntradaPredio::Form_Load()
{
    ayuda = ayudas::kDetalleRegistro;
    setItems(kTipo, ItemsComboTipoDoc(contexto().aplicacion(), 78, false));
    cargaEntrada();
}

void EntradaPredio::CboFideicomitente_Click()
{
    bModificado = true;
    const QString item = textoCombo(kTipo);
    setTexto(ctl::pag::kTxtDescDoc1, Trim(rt::Mid(item, 7, 40)));
    setMaxLength(kNumDoc, int(rt::Val(rt::Mid(item, 68, 2)).toInt64()));
}

void EntradaPredio::TxtMonto_Change(int i)
{
    if (i > 1)
        return;
    CalcularMontoTotal();
    CalcularMontoPago();
}

void EntradaPredio::CalcularMontoTotal()
{
    // Cents are kept: 120.00 and 10.40 make 130.40.
    setTexto(monto(2), montos::Suma({texto(monto(0)), texto(monto(1))}));
}

void EntradaPredio::CalcularMontoPago()
{
    if (Trim(texto(monto(0))).isEmpty())
        setTexto(monto(3), QString());
    else
        setTexto(monto(3), rt::Format(montos::Vale(texto(monto(0))) / rt::Decimal::parse(QStringLiteral("0.12")),
                                      QStringLiteral("###,###,###,##0.#0")));
}

int EntradaPredio::TxtNumDoc1_KeyPress(int tecla, bool* siguiente)
{
    *siguiente = tecla == 13;
    return tecla == 13 ? 0 : util().FiltraTeclaNumero(tecla, false);
}

int EntradaPredio::Codigo_KeyPress(const QString& campo, int tecla, bool* siguiente)
{
    tecla = util().TeclaMayuscula(tecla);
    const int largo = maxLength(campo);
    *siguiente = tecla == 13 || (tecla != 8 && largo >= 0 && texto(campo).size() >= largo);
    if (*siguiente)
        return 0;
    // Form and order numbers are digits: the name filter would refuse every one of them.
    return util().FiltraTeclaAlfanumerico(tecla);
}

void EntradaPredio::Captura_Datos()
{
    auto t = [this](const char* campo) { return fila_.value(QString::fromLatin1(campo)); };
    MuestraCodigoNumerico(*this, kTipo, t("tip_doc").toLongLong(), 2);
    CboFideicomitente_Click();
    const QString periodo = t("periodo").toString();
    setTexto(kPeriodo, rt::Left(periodo, 2) + QLatin1Char('/') + rt::Mid(periodo, 3, 4));
    setTexto(kTxtFormulario, t("num_for").toString());
    setTexto(kOrden, t("num_ord").toString());
    setTexto(kFecha, FechaMostrada(t("fec_pago")));
    setTexto(kNumDoc, t("num_doc").toString());
    const char* campos[] = {"mto_sin_int", "mto_int", "mto_tot_pag", "mto_trib"};
    for (int i = 0; i < 4; ++i)
        setTexto(monto(i), montos::Mostrado(t(campos[i])));
    for (const QString& n : {kPeriodo, kTxtFormulario, kOrden, kTipo, kNumDoc})
        deshabilita(n, colores::kBotonSistema);
}

bool EntradaPredio::Valida_Datos()
{
    foco.clear();
    const QString anio = QLatin1String(kEjercicio);
    if (nuevo()) {
        // The period is checked for every new row, whatever the declaration's operation.
        if (!util().PeriodoEnRango(texto(kPeriodo), QStringLiteral("01/") + anio, QStringLiteral("31/12/") + anio))
            return Rechaza(*this, u8("¡El Período tributario no es Válido! "), kPeriodo);
        const QString item = Trim(textoCombo(kTipo));
        const QString numero = Trim(texto(kNumDoc));
        if (rt::Left(item, 2) == QLatin1String("06")) {
            if (!ValidaNumeroDocumento(contexto().aplicacion(), QStringLiteral("6"), numero) || !util().ValidaRuc(numero))
                return RechazaConTextoHost(*this, contexto().aplicacion(), 1, kNumDoc);
        } else {
            if (numero.isEmpty())
                return RechazaConTextoHost(*this, contexto().aplicacion(), 10, kNumDoc);
            if (Trim(rt::Left(textoCombo(kTipo), 2)).isEmpty())
                return RechazaConTextoHost(*this, contexto().aplicacion(), 9, kTipo);
            if (!ValidaNumeroDocumento(contexto().aplicacion(), rt::Left(item, 2), numero))
                return RechazaConTextoHost(*this, contexto().aplicacion(), 10, kNumDoc);
        }
    }
    const QString fecha = texto(kFecha);
    const QString hoy = rt::Format(contexto().hoy, QStringLiteral("dd/mm/yyyy"));
    const bool noFutura = FechaNoFutura(fecha, contexto().hoy);
    if (!util().FechaEnRango(fecha, QStringLiteral("01/01/") + anio, hoy) || !noFutura) {
        util().MuestraMensaje(noFutura ? u8("La fecha no es válida") : QStringLiteral("La fecha es mayor a la fecha del sistema"), titulo, 1);
        pideFoco(kFecha);
        return false;
    }
    if (Trim(texto(kTxtFormulario)).isEmpty())
        return Rechaza(*this, u8("Debe registrar el número de formulario"), kTxtFormulario);
    if (Trim(texto(kOrden)).isEmpty())
        return Rechaza(*this, u8("Debe registrar el número de orden del formulario"), kOrden);
    for (int i = 0; i < 4; ++i) {
        const QString t = Trim(texto(monto(i)));
        const QString etiqueta = texto(QStringLiteral("Label1(%1)").arg(i));
        if (i < 2 && t.isEmpty())
            return Rechaza(*this, QStringLiteral("Debe registrar el ") + etiqueta, monto(i));
        if (i == 0 && ValorMontoTecleado(t).isZero())
            return Rechaza(*this, QStringLiteral("El ") + etiqueta + QStringLiteral(" debe ser mayor a cero"), monto(i));
        if (!montos::DentroDeLimite(t)) {
            pideFoco(monto(i));
            return false;
        }
    }
    return true;
}

bool EntradaPredio::grabaEntrada()
{
    FilaRegistro fila;
    fila.tabla = QString::fromLatin1(kTablaPredios);
    if (nuevo()) {
        const QString periodo = texto(kPeriodo);
        fila.clave = {{QStringLiteral("tip_doc"), rt::Val(rt::Left(textoCombo(kTipo), 2)).toInt64()},
                      {QStringLiteral("num_doc"), Trim(texto(kNumDoc))},
                      {QStringLiteral("per_tri"), rt::Right(periodo, 4) + rt::Left(periodo, 2)},
                      {QStringLiteral("num_for"), Trim(texto(kTxtFormulario))},
                      {QStringLiteral("num_ord"), Trim(texto(kOrden))}};
        fila.soloNueva = {{QStringLiteral("Casilla"), QStringLiteral("100")}};
    } else {
        for (const char* campo : {"tip_doc", "num_doc", "per_tri", "num_for", "num_ord"})
            fila.clave << qMakePair(QString::fromLatin1(campo), fila_.value(QString::fromLatin1(campo)));
    }
    QDate fecha;
    rt::ParseDate(texto(kFecha), &fecha);
    auto m = [this](int i) { return rt::Format(ValorMontoTecleado(texto(monto(i))), QStringLiteral("#########0.00")); };
    fila.datos = {{QStringLiteral("fec_pago"), fecha},
                  {QStringLiteral("mto_sin_int"), m(0)},
                  {QStringLiteral("mto_trib"), m(3)},
                  {QStringLiteral("mto_int"), m(1)},
                  {QStringLiteral("mto_tot_pag"), m(2)}};
    return grabaFila(fila, textos::kDuplicado, kPeriodo);
}

void EntradaPredio::Limpia_variables()
{
    c(kTipo).listIndex = -1;
    for (const QString& n : {kNumDoc, QString(ctl::pag::kTxtDescDoc1), kTxtFormulario, kOrden})
        setTexto(n, QString());
    for (int i = 0; i < 4; ++i)
        setTexto(monto(i), QString());
    setTexto(kPeriodo, PeriodoVacio(QLatin1String(kEjercicio)));
    setTexto(kFecha, kFechaVacia);
    foco.clear();
}
