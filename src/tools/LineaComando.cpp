/*
 * Cuts one fixed-width line into fields by position, tests that they can be used, and builds the
 * two names derived from them. Cutting a short line does not fail, so Valida has to pass before
 * the fields are relied on. After that, form, period and week are plain digits of known length and
 * both names can be joined without further tests.
 */
#include "tools/LineaComando.h"

#include "platform/runtime/Strings.h"

#include <QStringList>

namespace {

bool SoloDigitos(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool LetraDigitoOBlanco(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u' ';
}

} // namespace

LineaComandoDeclaracion LineaComandoDeclaracion::Corta(const QString& linea)
{
    LineaComandoDeclaracion l;
    l.texto = linea;
    l.tipDoc = rt::Mid(linea, 1, 2);
    l.docId = rt::Mid(linea, 3, 15);
    l.formulario = rt::Mid(linea, 18, 4);
    l.periodo = rt::Mid(linea, 22, 6);
    // Year and period start at the same column: "201213" gives the period "201213" and the year
    // "2012".
    l.anio = rt::Mid(linea, 22, 4);
    l.semana = rt::Mid(linea, 28, 1);
    l.numeroNC = rt::Mid(linea, 29, 8);
    return l;
}

QString LineaComandoDeclaracion::DeArgumentos(int argc, char** argv)
{
    QStringList partes;
    for (int i = 1; i < argc; ++i)
        partes << QString::fromLocal8Bit(argv[i]);
    return partes.join(QLatin1Char(' '));
}

rt::Status LineaComandoDeclaracion::Valida() const
{
    auto falla = [](const QString& m) -> rt::Status { return rt::Fail(m); };
    if (texto.size() < 36)
        return falla(QStringLiteral("tiene %1 caracteres y debe tener 36").arg(texto.size()));
    // The host writes the type with or without a leading zero: "06", " 6" or "6 ".
    if (!SoloDigitos(rt::Trim(tipDoc)) || rt::Trim(tipDoc).size() + tipDoc.count(QLatin1Char(' ')) != 2)
        return falla(QStringLiteral("el tipo de documento (columnas 1-2) debe ser numérico"));
    // Trimmed on the right alone, so a blank before or between the digits fails; a number made of
    // blanks fails because SoloDigitos refuses empty text.
    const QString numero = rt::RTrim(docId);
    if (!SoloDigitos(numero))
        return falla(QStringLiteral("el número de documento (columnas 3-17) debe ser de dígitos seguidos de blancos"));
    if (!SoloDigitos(formulario))
        return falla(QStringLiteral("el formulario (columnas 18-21) debe ser numérico"));
    if (!SoloDigitos(periodo))
        return falla(QStringLiteral("el periodo (columnas 22-27) debe ser numérico"));
    if (!SoloDigitos(semana))
        return falla(QStringLiteral("la semana (columna 28) debe ser numérica"));
    for (const QChar c : numeroNC)
        if (!LetraDigitoOBlanco(c))
            return falla(QStringLiteral("el número NC (columnas 29-36) solo admite letras, dígitos o blancos"));
    return {};
}

QString LineaComandoDeclaracion::ClaveVerificador() const
{
    // The type keeps its blank, if it has one. Type "06", number 123, form 0744, period 201213 and
    // week 0 give "0612307442012130".
    return tipDoc + docId.trimmed() + formulario + periodo + semana;
}

QString LineaComandoDeclaracion::NombreCopia() const
{
    return formulario + periodo + semana + numeroNC;
}
