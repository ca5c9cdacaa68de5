// Fuzz target: one member of the personalised file through the shape test, the record splitter and
// the validation of its group. The first byte chooses the member (1..14); the rest is its text.

#include "management/import/ArchivoPersonalizado.h"
#include "management/import/ImportaPersonalizado.h"
#include "management/import/ValidaImporta.h"
#include "shell/ComponenteUtilitario.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const ComponenteUtilitario util;
    static const ReglasImporta reglas = [] {
        ReglasImporta r;
        r.util = &util;
        r.sRucDeclarante = QStringLiteral("10123456789");
        r.hoy = QDate(2013, 3, 1);
        r.existeFuente = [](const QString& f) { return f == QLatin1String("01") || f == QLatin1String("02"); };
        return r;
    }();
    const int m = data[0] % kMiembros + 1;
    const QByteArray miembro(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (!CuentaPye(miembro, NumPipes(m)))
        return 0;
    CamposImporta campos;
    for (const QString& linea : LineasMiembro(miembro)) {
        if (linea.trimmed().isEmpty())
            break;
        if (!DivideRegistro(linea, campos))
            break;
        if (GrupoMiembro(m) != 0)
            (void)ValImporta(GrupoMiembro(m), CasillaMiembro(m), campos, reglas);
    }
    return 0;
}
