// Fuzz target: any bytes as a spool file. The reader (LeeSpool, every line through
// InterpretaLineaSpool), the previewer's drawing commands (ComandosDeDibujo) and its pages over the
// whole file and over a range (print::BuildPreview).
//
// Besides the sanitizers, it checks what the reader and the writer promise each other: a file read
// whole has one command per line, a failure names its line, and every text read back, written again
// by the writer (ImpLinea::EscribePos), reads back as the same command.

#include "printing/ImpLinea.h"
#include "printing/LectorSpool.h"
#include "printing/ui/frmPreview.h"

#include "platform/print/SpoolRenderer.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

[[noreturn]] void Falla(const char* que)
{
    std::fprintf(stderr, "fuzz_spool: %s\n", que);
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray contenido(reinterpret_cast<const char*>(data), qsizetype(size));
    const LecturaSpool lectura = LeeSpool(contenido);
    if (lectura.ok != (lectura.lineaError == 0))
        Falla("a failure without its line, or a line without a failure");
    if (!lectura.ok && lectura.comandos.size() != lectura.lineaError - 1)
        Falla("the commands read before a failure are not the lines before it");

    // Every text read, written again by the writer, reads back as the same command.
    QList<const ComandoSpool*> textos;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ImpLinea imp(&buffer);
    for (const ComandoSpool& c : lectura.comandos) {
        // (A text near the line cap may not fit once its numbers are written in full.)
        if (c.tipo != ComandoSpool::Tipo::Texto || c.texto.contains(QLatin1Char('\r'))
            || c.texto.size() > kMaxLineaSpool - 64)
            continue;
        imp.EscribePos(c.x, c.y, c.texto, c.negrita, c.tamano, c.hoja);
        textos.append(&c);
    }
    const LecturaSpool otra = LeeSpool(buffer.data());
    if (!otra.ok || otra.comandos.size() != textos.size())
        Falla("a text written again is no command");
    for (qsizetype i = 0; i < textos.size(); ++i) {
        const ComandoSpool& c = *textos[i];
        const ComandoSpool& d = otra.comandos[i];
        if (d.tipo != c.tipo || d.texto != c.texto || d.x != c.x || d.y != c.y || d.negrita != c.negrita
            || d.tamano != c.tamano || d.hoja != c.hoja)
            Falla("a text written again reads back otherwise");
    }

    const QList<print::DrawCommand> comandos = ComandosDeDibujo(lectura.comandos);
    if (comandos.size() != lectura.comandos.size())
        Falla("one drawing command per spool command");
    const print::Preview todo = print::BuildPreview(comandos, print::PageRange{});
    if (todo.pages.isEmpty())
        Falla("a preview without its first page");
    qsizetype dibujados = 0;
    for (const print::DrawCommand& d : comandos)
        dibujados += d.draws() ? 1 : 0;
    qsizetype puestos = 0;
    for (const QList<print::DrawCommand>& p : todo.pages)
        puestos += p.size();
    if (puestos != dibujados)
        Falla("a drawing command lost or repeated by the preview");
    if (size > 0) {
        print::PageRange rango;
        rango.active = true;
        rango.from = 1 + data[0] % 4;
        rango.to = rango.from + data[size - 1] % 4;
        (void)print::BuildPreview(comandos, rango);
    }
    return 0;
}
