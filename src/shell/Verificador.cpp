// Mod-11 check digit and the two verifier characters of an order number.
#include "shell/ModGen.h"
#include "shell/Modulo11.h"

#include "platform/runtime/Strings.h"

// Weights run from 2 to 7 starting at the last value, then begin again at 2. For {1, 2, 3} the sum
// is 3*2 + 2*3 + 1*4 = 16, the remainder 5, and the digit 11 - 5 = 6. An empty list has sum 0 and
// gives 1.
int DigitoModulo11(const QList<int>& valores)
{
    qint64 suma = 0;
    int peso = 2;
    for (qsizetype i = valores.size() - 1; i >= 0; --i) {
        suma += qint64(peso) * valores[i];
        peso = peso == 7 ? 2 : peso + 1;
    }
    const int d = 11 - int(suma % 11);
    // Remainders 0 and 1 would give 11 and 10, so they become 1 and 0 to keep the result a single
    // digit.
    return d == 11 ? 1 : d == 10 ? 0
                                 : d;
}

QString NumeroDelDigito(const QString& sNumero)
{
    return rt::Trim(rt::Left(sNumero, 17));
}

QString DigitoVerificador(const QString& sNumero)
{
    const QString numero = NumeroDelDigito(sNumero);
    if (numero.isEmpty())
        return QString();
    // A character that is not a digit counts 0 but stays in the text.
    QList<int> valores;
    valores.reserve(numero.size());
    for (QChar c : numero)
        valores.append(c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0);
    return numero + QString::number(DigitoModulo11(valores));
}

QString CalculaVerificador(const QString& sControl, const QString& sOrden)
{
    const QString control = NumeroDelDigito(sControl);
    const QString k = rt::Mid(DigitoVerificador(control), 9, 1);
    // DigitoVerificador cuts the joined text to its first 17 characters, so whatever lies beyond
    // them does not change v.
    const QString v = DigitoVerificador(control + sOrden + k);
    return k + rt::Right(v, 1);
}

bool ValidaVerificador(const QString& sControl, const QString& sOrden, const QString& sVerifica)
{
    return CalculaVerificador(sControl, sOrden) == sVerifica;
}
