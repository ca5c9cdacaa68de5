#include "registers/withholding/CampoMonto.h"

#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/KeyCodes.h"
#include "platform/runtime/Strings.h"

namespace campo_monto {

namespace {

// The digit limits of ValidaDigitos (10 integer and 2 decimal digits), without its message.
bool DentroDeLimites(const QString& plano)
{
    const qsizetype punto = plano.indexOf(QLatin1Char('.'));
    if (punto < 0)
        return plano.size() <= 10;
    return punto <= 10 && plano.size() - punto - 1 <= 2;
}

} // namespace

QString AlEntrar(const QString& texto)
{
    if (rt::Trim(texto).isEmpty())
        return QStringLiteral("0.00");
    QString plano = FormatoMontoCopia(texto);
    rt::Decimal v;
    if (!DentroDeLimites(plano) || !rt::ParseNumber(plano, &v))
        return plano;
    // The box takes no sign: a negative amount is one stored that the register amount rule refused,
    // shown as it is stored until another is typed, never turned into its absolute value.
    if (v.isNegative())
        return texto;
    return rt::Format(v, QStringLiteral("#0.#0"));
}

bool RevisaAlSalir(const QString& texto)
{
    if (!ComasDeMiles(texto)) {
        (void)FiltraComaMontoDecimal(rt::key::DecimalComma);
        return false;
    }
    if (rt::Trim(texto).isEmpty() || !rt::IsNumeric(texto))
        return true;
    QString plano = FormatoMontoCopia(texto);
    int decimales = 2;
    return ValidaDigitos(plano, 10, decimales, QString());
}

QString AlSalir(const QString& texto)
{
    if (rt::Trim(texto).isEmpty())
        return texto;
    // A text that is no amount counts as none.
    const rt::Decimal v = rt::AmountOf(texto);
    if (v.isZero())
        return QStringLiteral("0.00");
    return rt::Format(v, QStringLiteral("###,###,###0.00"));
}

bool AlCambiar(QString& texto)
{
    // An amount being typed, thousands separators included, is left as it is: whether its commas are
    // whole groups is told when the box is left.
    if (rt::Trim(texto).isEmpty() || rt::LooksLikeAmount(texto))
        return false;
    texto = QStringLiteral("0.");
    return true;
}

int Tecla(const QString& texto, const QString& seleccion, int tecla, bool exigeValor, bool* siguiente)
{
    *siguiente = false;
    if (tecla == ',' || tecla == rt::key::DecimalComma)
        return FiltraComaMontoDecimal(tecla);
    if (tecla == rt::key::AmountPastLimit)
        return RehusaDigitosDeMas(10, 2);
    if (tecla == '.' && texto.contains(QLatin1Char('.')))
        return 0;
    Q_UNUSED(seleccion);
    if (tecla == 13) {
        QString plano = FormatoMontoCopia(texto);
        int decimales = 2;
        // A text that is no amount moves on too: leaving the box refuses it aloud.
        rt::Decimal v;
        const bool cero = rt::ParseNumber(plano, &v) && v.isZero();
        if (ValidaDigitos(plano, 10, decimales, QString()) && (!exigeValor || !cero))
            *siguiente = true;
    }
    static const ComponenteUtilitario util;
    return util.FiltraTeclaNumero(tecla, true);
}

} // namespace campo_monto
