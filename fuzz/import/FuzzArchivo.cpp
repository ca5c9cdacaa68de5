// Fuzz target: any bytes as the personalised ZIP archive, read under small caps.

#include "management/import/ArchivoPersonalizado.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ziparc::ZipLimits limites;
    limites.maxEntries = 32;
    limites.maxMemberSize = 256 * 1024;
    limites.maxTotalSize = 1024 * 1024;
    const QByteArray zip(reinterpret_cast<const char*>(data), qsizetype(size));
    const MiembrosPersonalizado m = LeeArchivoPersonalizado(zip, QStringLiteral("K.zip"), limites);
    if (m.correcto())
        for (const QByteArray& d : m.datos)
            if (d.size() > limites.maxMemberSize)
                __builtin_trap();
    return 0;
}
