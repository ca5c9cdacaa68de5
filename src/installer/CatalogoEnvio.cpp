/*
 * Parses the submission catalogue from raw bytes into typed rows, or stops at the first fault with
 * a message naming the file and line. The bytes are decoded, split into lines, checked for blank
 * lines, and then each line is cut into fields, validated and converted. Rows are returned only if
 * every line passes, which lets the installer finish reading before it touches the database.
 */
#include "installer/CatalogoEnvio.h"

#include "installer/TablasModulo.h"
#include "platform/runtime/Codec.h"
#include "platform/runtime/Strings.h"

#include <QRegularExpression>

namespace {

constexpr int kCampos = 13;
constexpr int kAnchoTabla = 30;

QStringList partirLineas(const QString& texto)
{
    QString t = texto;
    // CR LF must be replaced before lone CR, or each CR LF would become two line ends and add a
    // blank line. "a\r\nb\r" ends up as the two lines a and b.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lineas = t.split(QLatin1Char('\n'));
    // A final line ending does not open another line.
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    return lineas;
}

// An empty name passes; callers that need a real table must check that separately.
bool nombreValido(const QString& nombre)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]*$"));
    return nombre.size() <= kAnchoTabla && re.match(nombre).hasMatch();
}

bool leeByte(const QString& campo, int* valor)
{
    static const QRegularExpression re(QStringLiteral("^\\+?[0-9]+$"));
    const QString t = campo.trimmed();
    if (!re.match(t).hasMatch())
        return false;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    // "+7" gives 7 and "256" is refused. Digits too many for a 64-bit integer clear ok, and *valor
    // is left untouched on refusal.
    if (!ok || v < 0 || v > 255)
        return false;
    *valor = int(v);
    return true;
}

bool leeNumero(const QString& campo, double* valor)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
    const QString t = campo.trimmed();
    if (t.size() > 20 || !re.match(t).hasMatch())
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return false;
    *valor = v;
    return true;
}

} // namespace

bool EsTablaDeEnvio(const QString& tabla)
{
    const QString t = tabla.toUpper();
    if (t == QLatin1String("CAB") || t == QLatin1String("DET"))
        return true;
    // Both the table and its "H" twin must be module tables, so a history name such as HF0728ITF
    // would itself need HHF0728ITF to qualify.
    return BuscaTablaModulo(t) != nullptr && BuscaTablaModulo(QLatin1Char('H') + t) != nullptr;
}

rt::Result<QList<FilaEnvio>> LeeCatalogoEnvio(const QByteArray& contenido, const QString& nombreArchivo)
{
    QList<FilaEnvio> filas;
    const QStringList lineas = partirLineas(rt::DecodeExternal(contenido));

    auto falla = [&](int numero, const QString& motivo) -> rt::Result<QList<FilaEnvio>> {
        return rt::Fail(QStringLiteral("Archivo %1, línea %2: %3").arg(nombreArchivo).arg(numero).arg(motivo));
    };

    // Becomes the index of the first blank line, or the line count if there is none; only lines
    // before it are parsed.
    int fin = int(lineas.size());
    for (int i = 0; i < lineas.size(); ++i) {
        if (lineas[i].trimmed().isEmpty()) {
            fin = i;
            break;
        }
    }
    // Covers both an empty file and one whose first line is blank.
    if (fin == 0)
        return falla(1, QStringLiteral("el archivo no tiene ninguna línea del catálogo; no se carga nada."));
    for (int i = fin; i < lineas.size(); ++i) {
        if (!lineas[i].trimmed().isEmpty())
            return falla(fin + 1, QStringLiteral("línea en blanco antes de otras líneas; no se carga nada."));
    }

    for (int i = 0; i < fin; ++i) {
        const QString& linea = lineas[i];
        const int numero = i + 1;
        QStringList campos;
        int desde = 0;
        // Fields are numbered from 0, as in the messages. Each must be closed by its own "|", so
        // after the loop desde stands just past the thirteenth.
        for (int c = 0; c < kCampos; ++c) {
            const int barra = linea.indexOf(QLatin1Char('|'), desde);
            if (barra < 0)
                return falla(numero, QStringLiteral("la línea no tiene los 13 campos terminados en \"|\"."));
            campos << linea.mid(desde, barra - desde);
            desde = barra + 1;
        }
        if (desde < linea.size())
            return falla(numero, QStringLiteral("la línea tiene texto después del campo 13."));

        FilaEnvio f;
        f.tablaO = rt::Trim(campos[1]);
        f.tablaD = campos[2].isEmpty() ? QStringLiteral(" ") : campos[2];
        f.tablaExt = rt::Trim(campos[3]);
        // tablaD keeps its surrounding blanks, so its raw length is limited as well: "ABC" with 28
        // blanks after it trims to 3 characters but is refused at 31.
        if (!nombreValido(f.tablaO) || !nombreValido(rt::Trim(campos[2])) || !nombreValido(f.tablaExt)
            || campos[2].size() > kAnchoTabla)
            return falla(numero, QStringLiteral("un nombre de tabla tiene caracteres no permitidos o más de 30 caracteres."));
        if (f.tablaO.compare(QLatin1String("CONTROL"), Qt::CaseInsensitive) != 0 && !EsTablaDeEnvio(f.tablaO))
            return falla(numero, QStringLiteral("la tabla \"%1\" no es una tabla de la declaración enviada.").arg(f.tablaO));

        // The order of these pointers ties fields 4 to 6 to their members; the next array does the
        // same for fields 7 to 12.
        int* bytes[] = {&f.indice, &f.obliga, &f.cTipDocD};
        for (int c = 0; c < 3; ++c) {
            if (!leeByte(campos[4 + c], bytes[c]))
                return falla(numero, QStringLiteral("el campo %1 debe ser un número entero de 0 a 255.").arg(4 + c));
        }
        double* numeros[] = {&f.cDocIdD, &f.cFormulario, &f.cPeriodo, &f.cEstado, &f.cEnvio, &f.cSemana};
        for (int c = 0; c < 6; ++c) {
            if (!leeNumero(campos[7 + c], numeros[c]))
                return falla(numero, QStringLiteral("el campo %1 debe ser un número.").arg(7 + c));
        }
        filas << f;
    }
    // Repeated tablaO values are kept; the installer then inserts the first and updates that row
    // with the later one.
    return filas;
}
