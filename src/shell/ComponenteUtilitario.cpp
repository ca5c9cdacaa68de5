/*
 * Checks and completes texts, filters typed keys, compares dates and periods, and shows messages
 * for the module's windows. The key filters judge one key at a time and return it when accepted or
 * 0 when not, while the checks judge a whole text and answer false for an empty one. Check digits
 * come from DigitoModulo11, and date and period comparisons from the rt helpers, so the rules for
 * those live there.
 */
#include "shell/ComponenteUtilitario.h"

#include "shell/ModGen.h"
#include "shell/Modulo11.h"

#include "platform/runtime/Dates.h"
#include "platform/runtime/KeyCodes.h"
#include "platform/runtime/MessageService.h"

namespace {

// The range is tested before the cast, which would otherwise cut a larger key code down to some
// other character: 0x10041 would pass as 'A'. Accented letters and ñ count as letters.
bool esLetra(int c)
{
    if (c <= 0 || c > 0xFFFF)
        return false;
    return QChar(char16_t(c)).isLetter();
}

// Only 0 to 9, not the digits of other scripts, so subtracting '0' from an accepted character
// gives its value.
bool esDigito(int c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// Length and digits are checked first: the lines below index eleven positions and take each as a
// number. Blanks are not trimmed, so a RUC with one around it is refused.
bool ComponenteUtilitario::ValidaRuc(const QString& sRuc) const
{
    if (sRuc.size() != 11)
        return false;
    for (QChar c : sRuc)
        if (!esDigito(c.unicode()))
            return false;
    // The eleventh digit is the check digit of the first ten, as DigitoVerificador computes it.
    QList<int> valores(10);
    for (int i = 0; i < 10; ++i)
        valores[i] = sRuc[i].unicode() - '0';
    return DigitoModulo11(valores) == sRuc[10].unicode() - '0';
}

// Returns the text with its check digit added. Digits weigh by value and other characters by their
// UTF-16 code, so "A7" is computed over 65 and 7, and "a7" over 97 and 7.
QString ComponenteUtilitario::CaracterControl(const QString& sTexto) const
{
    QList<int> valores;
    for (QChar c : sTexto)
        valores.append(esDigito(c.unicode()) ? c.unicode() - '0' : int(c.unicode()));
    return sTexto + QString::number(DigitoModulo11(valores));
}

// The result is exactly iAncho characters long: at width 4, "AB" gets two blanks and "ABCDE" is
// cut to "ABCD".
QString ComponenteUtilitario::CompletaEspacios(const QString& sTexto, int iAncho) const
{
    if (iAncho <= 0)
        return QString();
    if (sTexto.size() >= iAncho)
        return sTexto.left(iAncho);
    return sTexto + QString(iAncho - sTexto.size(), QLatin1Char(' '));
}

bool ComponenteUtilitario::FechaEnRango(const QString& sFecha, const QString& sDesde, const QString& sHasta) const
{
    return rt::DateInRange(sFecha, sDesde, sHasta);
}

// Blanks at the ends are forgiven, inner ones are not: " A1 " passes and "A 1" does not.
bool ComponenteUtilitario::EsAlfanumerico(const QString& sTexto, int, int) const
{
    const QString t = sTexto.trimmed();
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (!esLetra(c.unicode()) && !esDigito(c.unicode()))
            return false;
    return true;
}

// The text already typed is not known here, so each point passes when bDecimal is set; EsNumerico
// judges their number and place.
int ComponenteUtilitario::FiltraTeclaNumero(int iTecla, bool bDecimal, int, int) const
{
    if (iTecla == rt::key::Backspace)
        return iTecla;
    if (esDigito(iTecla))
        return iTecla;
    if (bDecimal && iTecla == '.')
        return iTecla;
    return 0;
}

int ComponenteUtilitario::FiltraTeclaAlfanumerico(int iTecla, int, int) const
{
    if (iTecla == rt::key::Backspace)
        return iTecla;
    if (esDigito(iTecla) || esLetra(iTecla))
        return iTecla;
    return 0;
}

bool ComponenteUtilitario::EsNumerico(const QString& sTexto, bool bDecimal, int, int) const
{
    const QString t = sTexto.trimmed();
    if (t.isEmpty())
        return false;
    int puntos = 0;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (esDigito(c.unicode()))
            continue;
        // The single point needs a digit before it and something after it: "1.5" passes, while
        // ".5", "5." and "1.2.3" do not. Signs are refused too.
        if (bDecimal && c == QLatin1Char('.') && puntos == 0 && i > 0 && i + 1 < t.size()) {
            ++puntos;
            continue;
        }
        return false;
    }
    return true;
}

// Only the first character of sRelleno is used, or a blank when it is empty: "7" at width 3 with
// "0" gives "007". Unlike CompletaEspacios, a longer text is returned whole.
QString ComponenteUtilitario::RellenaIzquierda(const QString& sTexto, int iAncho, const QString& sRelleno) const
{
    const QChar relleno = sRelleno.isEmpty() ? QLatin1Char(' ') : sRelleno[0];
    if (sTexto.size() >= iAncho)
        return sTexto;
    return QString(iAncho - sTexto.size(), relleno) + sTexto;
}

int ComponenteUtilitario::TeclaMayuscula(int iTecla) const
{
    if (iTecla <= 0 || iTecla > 0xFFFF)
        return iTecla;
    const QChar c{char16_t(iTecla)};
    if (!c.isLower())
        return iTecla;
    const QString mayuscula = QString(c).toUpper();
    // Some letters have a capital of more than one character (ß becomes "SS"), which no single key
    // can carry; they stay as typed.
    return mayuscula.size() == 1 ? int(mayuscula[0].unicode()) : iTecla;
}

// Only type 2 asks Yes or No; the others, unknown ones included, show just Ok. The answer is 1 for
// Ok or Yes and 0 otherwise, and piRespuesta may be null when the caller does not need it.
void ComponenteUtilitario::MuestraMensaje(const QString& sMensaje, const QString& sTitulo, int iTipo, int, int,
                                          int* piRespuesta) const
{
    rt::MsgIcon icono = rt::MsgIcon::None;
    rt::MsgButtons botones = rt::MsgButtons::Ok;
    switch (iTipo) {
    case 1:
        icono = rt::MsgIcon::Critical;
        break;
    case 2:
        icono = rt::MsgIcon::Question;
        botones = rt::MsgButtons::YesNo;
        break;
    case 3:
        icono = rt::MsgIcon::Exclamation;
        break;
    case 4:
        icono = rt::MsgIcon::Information;
        break;
    default:
        break;
    }
    const rt::MsgAnswer respuesta = rt::MsgBox(sMensaje, botones, icono, sTitulo);
    if (piRespuesta)
        *piRespuesta = (respuesta == rt::MsgAnswer::Ok || respuesta == rt::MsgAnswer::Yes) ? 1 : 0;
}

// Only the month and year of dHasta are passed on, so its day has no effect. A limit or period
// that cannot be read gives false.
bool ComponenteUtilitario::PeriodoEnRango(const QString& sPeriodo, const QString& sDesde, const QDate& dHasta) const
{
    if (!dHasta.isValid())
        return false;
    int mes = 0, anio = 0, mesDesde = 0, anioDesde = 0;
    if (!rt::ParsePeriod(sPeriodo, &mes, &anio) || !rt::ParsePeriod(sDesde, &mesDesde, &anioDesde))
        return false;
    return rt::PeriodInRange(mes, anio, mesDesde, anioDesde, dHasta.month(), dHasta.year());
}

bool ComponenteUtilitario::PeriodoEnRango(const QString& sPeriodo, const QString& sDesde, const QString& sHasta) const
{
    QDate hasta;
    if (!rt::ParseDate(sHasta, &hasta))
        return false;
    return PeriodoEnRango(sPeriodo, sDesde, hasta);
}

// Digits are refused; besides letters and Backspace, only the blank and the signs listed below
// pass.
int ComponenteUtilitario::FiltraTeclaNombre(int iTecla, int) const
{
    if (iTecla == rt::key::Backspace)
        return iTecla;
    if (esLetra(iTecla))
        return iTecla;
    switch (iTecla) {
    case ' ':
    case '\'':
    case '.':
    case '-':
    case '&':
    case ',':
        return iTecla;
    default:
        return 0;
    }
}
