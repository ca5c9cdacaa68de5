/*
 * Turns the contents of a spool file into a list of typed commands. A file read goes through a
 * size-limited read, decoding to text and a split into lines, and each line is then parsed on its
 * own, with no state carried from one to the next. Inside a line the helpers share a cursor,
 * `pos`, that moves past each field as it is taken, so fields must be read in the order they were
 * written. The first bad line ends the reading, and the result then carries its number and the
 * reason.
 */
#include "printing/LectorSpool.h"

#include "platform/runtime/Codec.h"
#include "platform/runtime/SafeFile.h"
#include "platform/runtime/Strings.h"

#include <cmath>

namespace {

// Field from `pos` to the next "|"; moves past it.
bool SiguienteCampo(const QString& linea, int& pos, QString* campo)
{
    // A field counts only when a "|" closes it, so the last field of a line needs its bar too;
    // without one, `pos` and `campo` stay as they were.
    const int fin = int(linea.indexOf(QLatin1Char('|'), pos));
    if (fin < 0)
        return false;
    *campo = linea.mid(pos, fin - pos);
    pos = fin + 1;
    return true;
}

bool Numero(const QString& campo, int* valor)
{
    // Leading number, rounded half to even as an integer conversion does.
    const double d = rt::Val(campo).toDouble();
    // With the default rounding mode, 2.5 gives 2 and 3.5 gives 4. The range is tested after
    // rounding, so 32767.4 is accepted as 32767 while 32767.5 becomes 32768 and is refused.
    const double r = std::nearbyint(d);
    if (r < -32768.0 || r > 32767.0)
        return false;
    *valor = int(r);
    return true;
}

rt::Status CamposNumericos(const QString& linea, int& pos, std::initializer_list<int*> destinos)
{
    // Destinations are filled in list order, and those before a failing field keep their new
    // values; the callers drop the whole command on failure.
    for (int* destino : destinos) {
        QString campo;
        if (!SiguienteCampo(linea, pos, &campo))
            return rt::Fail(QStringLiteral("faltan campos"));
        if (!Numero(campo, destino))
            return rt::Fail(QStringLiteral("desbordamiento en \"%1\"").arg(campo));
    }
    return {};
}

rt::Status CamposTexto(const QString& linea, int& pos, ComandoSpool* c)
{
    if (rt::Status xy = CamposNumericos(linea, pos, {&c->x, &c->y}); !xy.ok())
        return xy;
    QString negrita;
    // The text is kept untrimmed, as its blanks may matter in print, and it cannot hold a "|",
    // which would end it early.
    if (!SiguienteCampo(linea, pos, &c->texto) || !SiguienteCampo(linea, pos, &negrita))
        return rt::Fail(QStringLiteral("faltan campos"));
    negrita = negrita.trimmed();
    if (negrita.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        c->negrita = true;
    else if (negrita.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        c->negrita = false;
    else
        return rt::Fail(QStringLiteral("negrita no es True ni False: \"%1\"").arg(negrita));
    return CamposNumericos(linea, pos, {&c->tamano, &c->hoja});
}

} // namespace

rt::Result<ComandoSpool> InterpretaLineaSpool(const QString& linea)
{
    ComandoSpool c;
    int pos = -1;
    // The prefix grows one character at a time and the earliest ending wins. "pPos|400|" stops at
    // the bar, which is left out of the token, with `pos` at 5; "pNuevaHoja" has no bar and ends
    // at "aHoja", which stays in the token.
    for (int i = 0; i < linea.size(); ++i) {
        const QStringView hecho(linea.constData(), i + 1);
        if (hecho.endsWith(QLatin1Char('|'))) {
            c.token = linea.left(i).trimmed();
            pos = i + 1;
            break;
        }
        if (hecho.endsWith(QLatin1String("!>")) || hecho.endsWith(QLatin1String("aHoja"))) {
            c.token = linea.left(i + 1).trimmed();
            pos = i + 1;
            break;
        }
    }
    if (pos < 0)
        return rt::Fail(QStringLiteral("línea sin comando reconocible"));

    const QString& t = c.token;
    if (t == QLatin1String("pPos") || t == QLatin1String("pPosVerti")) {
        c.tipo = t == QLatin1String("pPos") ? ComandoSpool::Tipo::Texto : ComandoSpool::Tipo::TextoVertical;
        if (rt::Status campos = CamposTexto(linea, pos, &c); !campos.ok())
            return rt::Fail(campos.reason());
    } else if (t == QLatin1String("pCuadro")) {
        c.tipo = ComandoSpool::Tipo::Cuadro;
        if (rt::Status campos = CamposNumericos(linea, pos, {&c.x, &c.y, &c.x2, &c.y2, &c.hoja}); !campos.ok())
            return rt::Fail(campos.reason());
    } else if (t == QLatin1String("pNuevaHoja")) {
        c.tipo = ComandoSpool::Tipo::NuevaHoja;
    } else if (t.startsWith(QLatin1String("<!")) && t.endsWith(QLatin1String("!>"))) {
        // Drops "<!" and "!>", two characters each: "<!font!>" has 8, so the 4 from index 2 give
        // "font".
        const QString nombre = t.mid(2, t.size() - 4);
        const QString cierre = QStringLiteral("<!/") + nombre + QStringLiteral("!>");
        const int fin = int(linea.indexOf(cierre, pos));
        // Without a closing tag the value runs to the end of the line; with one, whatever follows
        // it is ignored.
        c.texto = fin < 0 ? linea.mid(pos) : linea.mid(pos, fin - pos);
        if (nombre == QLatin1String("font"))
            c.tipo = ComandoSpool::Tipo::Fuente;
        else if (nombre == QLatin1String("nHojas"))
            c.tipo = ComandoSpool::Tipo::NumeroHojas;
        else if (nombre == QLatin1String("Orientacion"))
            c.tipo = ComandoSpool::Tipo::Orientacion;
        else if (nombre == QLatin1String("Color"))
            c.tipo = ComandoSpool::Tipo::Color;
        else
            c.tipo = ComandoSpool::Tipo::Otro;
    } else {
        // An unknown token is not an error: its fields are left unread and the command keeps only
        // the token.
        c.tipo = ComandoSpool::Tipo::Otro;
    }
    return c;
}

LecturaSpool LeeSpool(const QByteArray& contenido)
{
    LecturaSpool lectura;
    const QString texto = rt::DecodeExternal(contenido);
    QStringList lineas = texto.split(QLatin1Char('\n'));
    // Empty contents split into one empty string, removed here, which gives a successful reading
    // with no commands. Just one is removed, so a further blank line fails as having no command.
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast(); // the line end of the last line
    for (int i = 0; i < lineas.size(); ++i) {
        QString linea = lineas[i];
        if (linea.endsWith(QLatin1Char('\r')))
            linea.chop(1);
        if (linea.size() > kMaxLineaSpool) {
            lectura.ok = false;
            lectura.lineaError = i + 1;
            lectura.error = QStringLiteral("línea de más de %1 caracteres").arg(kMaxLineaSpool);
            return lectura;
        }
        const rt::Result<ComandoSpool> c = InterpretaLineaSpool(linea);
        if (!c.ok()) {
            lectura.ok = false;
            lectura.lineaError = i + 1;
            lectura.error = c.reason();
            return lectura;
        }
        lectura.comandos.append(c.value());
    }
    return lectura;
}

LecturaSpool LeeArchivoSpool(const QString& ruta)
{
    auto falla = [](const QString& texto) {
        LecturaSpool lectura;
        lectura.ok = false;
        lectura.error = texto;
        return lectura;
    };
    // Only a regular file at the name itself: a link is not followed (it may lead to a device that
    // never ends), and a FIFO is opened without waiting for a writer, then refused.
    QByteArray contenido;
    switch (rt::ReadRegularFile(ruta, kMaxArchivoSpool, &contenido, false)) {
    case rt::FileRead::Ok:
        return LeeSpool(contenido);
    case rt::FileRead::Missing:
    case rt::FileRead::Failed:
        return falla(QStringLiteral("Archivo Físico del Reporte no Existe"));
    case rt::FileRead::NotRegular:
        return falla(QStringLiteral("el reporte no es un archivo común"));
    // Leaves the switch for the size message below.
    case rt::FileRead::TooLarge:
        break;
    }
    return falla(QStringLiteral("el reporte pasa de %1 bytes").arg(kMaxArchivoSpool));
}

bool ColorDeEtiqueta(const QString& valor, quint32* color)
{
    QString v = valor.trimmed();
    if (v.endsWith(QLatin1Char('&')))
        v.chop(1);
    // Trimmed again for blanks that stood before the closing "&".
    v = v.trimmed();
    if (!v.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))
        return false;
    bool ok = false;
    // Unsigned, since values such as "&H80000005&" exceed a signed 32-bit integer. Bare "&H" or
    // more than 32 bits fails, leaving `color` untouched.
    const quint32 c = v.mid(2).toUInt(&ok, 16);
    if (!ok)
        return false;
    *color = c;
    return true;
}
