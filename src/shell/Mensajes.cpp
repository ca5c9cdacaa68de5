// Message boxes, database-error texts, amount texts and digit checks.
#include "shell/ModGen.h"

#include "shell/BloqueoDeclaracion.h"

#include "platform/runtime/KeyCodes.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"

#include <QRegularExpression>

// Shows the shell's messages and turns typed amounts and dates into checked values. A database
// error takes one path: ManejaErrorDatos drops out when nothing failed, clears the caller's flag,
// then shows TextoErrorDatos with the icon IconoErrorDatos picks. Amount texts pass through
// QuitaComas, which the formatting builds on, while the key filters answer with the key to keep or
// a special code for the box. Nothing is stored between calls: results leave through return values
// and reference arguments.
void MensajeError(const QString& sMensaje, const QString& sTitulo)
{
    rt::MsgBox(sMensaje, rt::MsgButtons::Ok, rt::MsgIcon::Critical, sTitulo);
}

void MensajeInformacion(const QString& sMensaje, const QString& sTitulo)
{
    rt::MsgBox(sMensaje, rt::MsgButtons::Ok, rt::MsgIcon::Information, sTitulo);
}

QString TextoErrorDatos(int iNumero, const QString& sDescripcion)
{
    // The numbers listed get a fixed text whatever description came with them; the rest fall to
    // the technical message below.
    switch (iNumero) {
    case 3020:
        return QStringLiteral("Registro ha sido eliminado por otro usuario");
    case 3022:
        return QStringLiteral("Registro ya existe lo ingresaron en ese momento");
    case 3167:
        return QStringLiteral("Registro ha sido modificado o eliminado por otro usuario");
    case 3186:
        return QStringLiteral("No puede grabarlo. Actualmente bloqueado");
    case 3197:
        return QStringLiteral("La data ha cambiado");
    case 3260:
        return QStringLiteral("Registro bloqueado. Intente luego");
    case kBloqueoImposible:
        // Says what to mend: trying again before that cannot help.
        return sDescripcion;
    default:
        break;
    }
    // The description wins over the general text of the number, which fills in only when the
    // description is empty.
    const QString texto = sDescripcion.isEmpty() ? db::ErrorText(iNumero) : sDescripcion;
    return QStringLiteral("Error tecnico: ") + rt::Str(iNumero) + QLatin1Char('\n') + texto + QLatin1Char('\n')
           + QStringLiteral("Intente nuevamente por favor.");
}

void ManejaErrorDatos(const db::DbError& error, bool& bGrabacion)
{
    // Zero and negative numbers count as no error, so a caller may pass the outcome of an
    // operation untested; the flag then keeps its value.
    if (error.number <= 0)
        return;
    // Cleared before the box opens, so the flag is already false while the message waits for its
    // answer.
    if (bGrabacion)
        bGrabacion = false;
    rt::MsgBox(TextoErrorDatos(error.number, error.description), rt::MsgButtons::Ok, IconoErrorDatos(error),
               QStringLiteral("Mensaje"));
}

rt::MsgIcon IconoErrorDatos(const db::DbError& error)
{
    return error.number == db::jet::SideFileUnusable ? rt::MsgIcon::Critical : rt::MsgIcon::Information;
}

QString QuitaComas(QString& sTexto)
{
    // Only thousands separators go: a text whose commas are none ("1,50", "2500,50") is no amount and
    // stays as it is, never joined into 150 or 250050.
    if (rt::CommasAreThousandsSeparators(sTexto))
        sTexto.remove(QLatin1Char(','));
    return sTexto;
}

QString QuitaComasCopia(const QString& sTexto)
{
    QString copia = sTexto;
    return QuitaComas(copia);
}

QString FormatoMonto(QString& sMonto)
{
    // Separators go first and from the caller's text; the "0.00" below is only returned. With " 0
    // " the result is "0.00" and sMonto stays " 0 ".
    QuitaComas(sMonto);
    const QString recortado = rt::Trim(sMonto);
    if (recortado.isEmpty() || recortado == QLatin1String("0") || recortado == QLatin1String("."))
        return QStringLiteral("0.00");
    return sMonto;
}

QString FormatoMontoCopia(const QString& sMonto)
{
    QString copia = sMonto;
    return FormatoMonto(copia);
}

bool ValidaDigitos(QString& sNumero, int iEnteros, int& iDecimales, const QString& sEtiqueta)
{
    // Written back to the caller, whose variable holds 2 from here on.
    if (iDecimales == 0)
        iDecimales = 2;
    if (sEtiqueta == QLatin1String("NOTAS") && rt::AmountOf(sNumero).isZero())
        return false;
    if (sNumero.isEmpty()) {
        sNumero = QStringLiteral("0.00");
        return true;
    }
    // Captures by reference, so the message names the limit after 0 has become 2.
    auto excede = [&] {
        (void)RehusaDigitosDeMas(iEnteros, iDecimales);
        return false;
    };
    // One-based position of the point, 0 without one. "1234.567" gives p = 5: four characters
    // before it and 8 - 5 = 3 after, refused when iDecimales is 2. Characters are counted, so
    // thousands commas must be gone by now.
    const int p = int(sNumero.indexOf(QLatin1Char('.'))) + 1;
    if (p - 1 > iEnteros)
        return excede();
    if (p == 0)
        return sNumero.size() > iEnteros ? excede() : true;
    return sNumero.size() - p > iDecimales ? excede() : true;
}

bool FechaNoFutura(const QString& sFecha, const QDate& hoy)
{
    const qint64 dia = rt::Val(rt::Left(sFecha, 2)).toInt64();
    const qint64 mes = rt::Val(rt::Mid(sFecha, 4, 2)).toInt64();
    const qint64 anio = rt::Val(rt::Right(sFecha, 4)).toInt64();
    // The first part that differs decides: 15/03/2012 against 10/04/2012 is settled by the month,
    // and the day is not looked at.
    if (anio != hoy.year())
        return anio < hoy.year();
    if (mes != hoy.month())
        return mes < hoy.month();
    return dia <= hoy.day();
}

int RehusaDigitosDeMas(int iEnteros, int iDecimales)
{
    QString texto = QStringLiteral("Registre como máximo ") + QString::number(iEnteros) + QStringLiteral(" enteros");
    if (iDecimales > 0)
        texto += QStringLiteral(" y ") + QString::number(iDecimales) + QStringLiteral(" decimales");
    rt::MsgBox(texto, rt::MsgButtons::Ok, rt::MsgIcon::Critical, QStringLiteral("Validación"));
    // Returned as a key, so a key filter can hand it straight back and the keystroke is dropped.
    return 0;
}

int FiltraTeclaMontoEntero(int iTecla, int iEnteros)
{
    // The box has already found the digit to be too many; iEnteros serves only the message, and no
    // digits are counted here.
    if (iTecla == rt::key::AmountPastLimit)
        return RehusaDigitosDeMas(iEnteros, 0);
    if (iTecla == rt::key::Backspace || (iTecla >= '0' && iTecla <= '9'))
        return iTecla;
    if (iTecla == ',')
        return rt::key::GroupSeparator;
    if (iTecla == rt::key::DecimalComma) {
        rt::MsgBox(QStringLiteral("Registre sólo montos enteros"), rt::MsgButtons::Ok, rt::MsgIcon::Critical, QStringLiteral("Validación"));
        return 0;
    }
    if (iTecla != '.')
        return 0;
    rt::MsgBox(QStringLiteral("Registre sólo montos enteros"), rt::MsgButtons::Ok, rt::MsgIcon::Critical, QStringLiteral("Validación"));
    // A code other than 0 lets the box tell a refused point from a key that was merely ignored.
    return rt::key::DecimalMarkRefused;
}

int FiltraComaMontoDecimal(int iTecla)
{
    if (iTecla == ',')
        return rt::key::GroupSeparator;
    if (iTecla == rt::key::DecimalComma)
        rt::MsgBox(QStringLiteral("Registre los decimales después de un punto"), rt::MsgButtons::Ok, rt::MsgIcon::Critical,
                   QStringLiteral("Validación"));
    return 0;
}

bool ComasDeMiles(const QString& sMonto)
{
    // Tested on a trimmed copy, so outer blanks do not count against the amount and the caller's
    // text keeps them.
    return rt::CommasAreThousandsSeparators(sMonto.trimmed());
}
