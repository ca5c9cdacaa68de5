#pragma once

// The command lines the tools' tests hand to the programs, and the verifier's key of one of them: the demo
// declarant's declaration, and a company's.

#include "support/DeclaranteDemo.h"

#include "tools/Verificador.h"

#include <QString>

// The demo declarant's declaration of form 0744 for 2012.
inline const QString kLinea = QStringLiteral("06") + kRuc + "    " + "0744" + "201200" + "0" + "00001234";

// A company's declaration of form 0744 for 2012.
inline const QString kLineaEmpresa = QStringLiteral("06") + "20123456789" + "    " + "0744" + "201200" + "0" + "00001234";

// The verifier's key of the company's declaration.
inline ClaveVerificacion ClaveEmpresa()
{
    ClaveVerificacion c;
    c.tipDoc = 6;
    c.docId = QStringLiteral("20123456789");
    c.formulario = QStringLiteral("0744");
    c.anio = QStringLiteral("2012");
    return c;
}
