// Mod-11 check digit and the two verifier characters of an order number.
#include "shell/ModGen.h"

#include "platform/runtime/Strings.h"

QString DigitoVerificador(QString& sNumero)
{
    sNumero = rt::Trim(rt::Left(sNumero, 17));
    if (sNumero.isEmpty())
        return QString();
    int suma = 0;
    int peso = 2;
    for (int i = int(sNumero.size()) - 1; i >= 0; --i) {
        const QChar c = sNumero[i];
        const int valor = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
        suma += peso * valor;
        peso = peso == 7 ? 2 : peso + 1;
    }
    int d = 11 - (suma % 11);
    if (d == 11)
        d = 1;
    else if (d == 10)
        d = 0;
    return sNumero + QString::number(d);
}

QString DigitoVerificador(const QString& sNumero)
{
    QString copia = sNumero;
    return DigitoVerificador(copia);
}

QString CalculaVerificador(QString& sControl, const QString& sOrden)
{
    const QString k = rt::Mid(DigitoVerificador(sControl), 9, 1);
    QString unido = sControl + sOrden + k;
    const QString v = DigitoVerificador(unido);
    return k + rt::Right(v, 1);
}

QString CalculaVerificador(const QString& sControl, const QString& sOrden)
{
    QString copia = sControl;
    return CalculaVerificador(copia, sOrden);
}

bool ValidaVerificador(QString& sControl, const QString& sOrden, const QString& sVerifica)
{
    return CalculaVerificador(sControl, sOrden) == sVerifica;
}

bool ValidaVerificador(const QString& sControl, const QString& sOrden, const QString& sVerifica)
{
    QString copia = sControl;
    return ValidaVerificador(copia, sOrden, sVerifica);
}
