/*
 * Gathers the amount, combo and closing steps that the payment entry windows share. The functions
 * work on the ModeloVentana or EntradaRegistro handed to them and keep no state of their own.
 * Amount text passes through caja_monto while its box is edited and through montos when it is
 * valued or totalled. A check that refuses answers false after its message, and the focus it wants
 * is left in the window model.
 */
#include "registers/payments/Comun.h"

#include "registers/withholding/CampoMonto.h"
#include "registers/withholding/EntradaRegistro.h"
#include "registers/withholding/ListaRegistro.h"
#include "registers/withholding/SentenciasRegistro.h"

#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"

namespace montos {

rt::Decimal Vale(const QString& texto)
{
    const QString t = rt::Trim(texto);
    if (t.isEmpty())
        return {};
    // The sign is dropped after rounding, so in Suma a box holding -5 adds 5.
    return rt::AmountOf(t).round(2).abs();
}

QString Almacenado(const QString& texto)
{
    if (rt::Trim(texto).isEmpty())
        return QString();
    return rt::Format(rt::AmountOf(texto), QStringLiteral("#########0.00"));
}

bool DentroDeLimite(const QString& texto)
{
    QString plano = FormatoMontoCopia(texto);
    int decimales = 2;
    return ValidaDigitos(plano, 10, decimales, QString());
}

QString Suma(std::initializer_list<QString> textos)
{
    // Stays true only while the boxes seen so far are blank; one box with "0" is enough to show a
    // total instead of an empty text.
    bool vacios = true;
    rt::Decimal suma;
    for (const QString& t : textos) {
        vacios = vacios && rt::Trim(t).isEmpty();
        suma += Vale(t);
    }
    return vacios ? QString() : rt::Format(suma, QStringLiteral("###,###,###,##0.#0"));
}

} // namespace montos

namespace caja_monto {

void Entra(ModeloVentana& v, ctl::Nombre campo)
{
    // Ten integer digits, a point and two decimals make 13 characters; three group commas make the
    // 16 that Sale allows.
    v.setMaxLength(campo, 13);
    v.setTexto(campo, campo_monto::AlEntrar(v.texto(campo)));
}

void Sale(ModeloVentana& v, ctl::Nombre campo)
{
    // A refused text keeps the limit of 13 and its typed form, and the focus goes back to the box.
    if (!campo_monto::RevisaAlSalir(v.texto(campo))) {
        v.pideFoco(campo);
        return;
    }
    v.setMaxLength(campo, 16);
    v.setTexto(campo, campo_monto::AlSalir(v.texto(campo)));
}

bool Cambia(ModeloVentana& v, ctl::Nombre campo)
{
    QString t = v.texto(campo);
    if (!campo_monto::AlCambiar(t))
        return false;
    v.setTexto(campo, t);
    return true;
}

int Tecla(const ModeloVentana& v, ctl::Nombre campo, int tecla, const QString& seleccion, bool* siguiente)
{
    const int r = campo_monto::Tecla(v.texto(campo), seleccion, tecla, true, siguiente);
    // Enter is swallowed here, after campo_monto::Tecla has been given the chance to set
    // siguiente.
    return tecla == 13 ? 0 : r;
}

} // namespace caja_monto

QVariantMap FilaActual(const ListaRegistro& lista)
{
    QVariantMap fila;
    for (const QString& campo : lista.campos())
        fila.insert(campo.toLower(), lista.valorActual(campo));
    return fila;
}

void MuestraCodigoNumerico(ModeloVentana& v, ctl::Nombre combo, qint64 codigo, int largo)
{
    ModeloVentana::Control& k = v.c(combo);
    for (int i = 0; i < k.items.size(); ++i) {
        const QString parte = rt::Trim(rt::Left(k.items.at(i), largo));
        // Compared as numbers, so an item starting "06" matches 6; the numeric test keeps a text
        // prefix, whose value would be 0, from matching code 0.
        if (!parte.isEmpty() && rt::IsNumeric(parte) && rt::Val(parte) == rt::Decimal(codigo)) {
            k.listIndex = i;
            return;
        }
    }
    k.items << QString::number(codigo);
    k.listIndex = int(k.items.size()) - 1;
}

void MuestraCodigoEnCombo(ModeloVentana& v, ctl::Nombre combo, const QString& codigo, int largo)
{
    if (v.seleccionaEnCombo(combo, codigo, largo) >= 0)
        return;
    ModeloVentana::Control& k = v.c(combo);
    k.items << rt::Trim(codigo);
    k.listIndex = int(k.items.size()) - 1;
}

void BotonEntrada(EntradaRegistro& e, int indice, bool preguntaAlSalir)
{
    e.foco.clear();
    // Each action shows its own outcome.
    if (indice == 0)
        (void)e.Aceptar();
    else if (indice == 1 && preguntaAlSalir)
        (void)CierraConPregunta(e);
    else if (indice == 1)
        e.cerrada = true;
}

bool Rechaza(ModeloVentana& v, const QString& mensaje, std::optional<ctl::Nombre> campo)
{
    MensajeError(mensaje, v.titulo);
    if (campo)
        v.pideFoco(*campo);
    return false;
}

bool RechazaConTextoHost(ModeloVentana& v, const EstadoAplicacion& estado, int codigo, ctl::Nombre campo)
{
    const Lectura<QString> texto = DescripcionError(estado.dbBase.get(), codigo);
    if (!texto.ok())
        return FallaLectura(v, texto.error(), campo);
    rt::MsgBox(*texto, rt::MsgButtons::Ok, rt::MsgIcon::Critical, v.titulo);
    v.pideFoco(campo);
    return false;
}

QString PeriodoVacio(const QString& anio)
{
    return QStringLiteral("__/") + anio;
}

bool CierraConPregunta(EntradaRegistro& e)
{
    if (!e.contexto().bEnviada && e.HayCambios()) {
        const rt::MsgAnswer r = rt::MsgBox(textos::kModificada, rt::MsgButtons::YesNoCancel, rt::MsgIcon::Question, textos::kConfirmaSalir);
        if (r == rt::MsgAnswer::Cancel)
            return false;
        // Yes keeps the window open only when Aceptar fails without having closed it; No and a
        // successful Yes fall through to the close.
        if (r == rt::MsgAnswer::Yes && !e.Aceptar() && !e.cerrada)
            return false;
    }
    e.cerrada = true;
    return true;
}
