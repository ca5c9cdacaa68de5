#include "printing/ListaInconsistencias.h"

#include "platform/runtime/Codec.h"
#include "platform/runtime/Formulario.h"
#include "platform/runtime/SafeFile.h"
#include "platform/runtime/Strings.h"
#include "printing/LectorSpool.h"

#include <algorithm>

rt::Result<QStringList> LeeListaInconsistencias(const QString& ruta)
{
    // Read as any file of the folder: a FIFO or a device at its name is refused without waiting on it.
    QByteArray contenido;
    switch (rt::ReadRegularFile(ruta, kMaxArchivoSpool, &contenido)) {
    case rt::FileRead::Ok:
        break;
    case rt::FileRead::Missing:
        return rt::Fail(QStringLiteral("No se puede abrir %1").arg(ruta));
    case rt::FileRead::NotRegular:
        return rt::Fail(QStringLiteral("%1 no es un archivo común").arg(ruta));
    case rt::FileRead::TooLarge:
        return rt::Fail(QStringLiteral("%1 pasa de %2 bytes").arg(ruta).arg(kMaxArchivoSpool));
    case rt::FileRead::Failed:
        return rt::Fail(QStringLiteral("No se puede leer %1").arg(ruta));
    }
    const QString texto = rt::DecodeExternal(contenido);
    QStringList l = texto.split(QLatin1Char('\n'));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast(); // the line end of the last line
    for (QString& s : l)
        if (s.endsWith(QLatin1Char('\r')))
            s.chop(1);
    return l;
}

namespace {

constexpr int kXLinea = 400;
constexpr int kMarcoDerecho = 10000;
// Ink kept off the frame's right side.
constexpr double kHolgura = 60;

// The printed lines of one message: its number and text, then, when that does not fit, pieces of at
// most 89 characters ended by "-" (the first at the 89th character, as a message of more than 90
// characters always splits) and the rest, each further piece after four blanks.
QStringList PiezasDeMensaje(const QString& numero, const QString& linea, const std::function<bool(const QString&)>& cabe)
{
    const int largo = int(rt::Trim(linea).size());
    QStringList piezas;
    QString prefijo = numero;
    QString resto = linea;
    if (largo > 90 && cabe(numero + rt::Left(linea, 89) + QStringLiteral("-"))) {
        piezas << numero + rt::Left(linea, 89) + QStringLiteral("-");
        prefijo = QStringLiteral("    ");
        resto = rt::Mid(linea, 90, largo - 89);
    }
    while (resto.size() > 1 && !cabe(prefijo + resto)) {
        qsizetype n = std::min<qsizetype>(89, resto.size() - 1);
        while (n > 1 && !cabe(prefijo + resto.left(n) + QStringLiteral("-")))
            --n;
        piezas << prefijo + resto.left(n) + QStringLiteral("-");
        resto = resto.mid(n);
        prefijo = QStringLiteral("    ");
    }
    piezas << prefijo + resto;
    return piezas;
}

} // namespace

QList<ComandoSpool> ComandosInconsistencias(const QStringList& lineas, const QDateTime& momento, const MedidaLineas& medida)
{
    QList<ComandoSpool> c;
    int hoja = 0;
    int k = 0; // printed lines on the sheet
    auto texto = [&](int x, int y, const QString& t, bool negrita) {
        ComandoSpool comando;
        comando.tipo = ComandoSpool::Tipo::Texto;
        comando.token = QStringLiteral("pPos");
        comando.x = x;
        comando.y = y;
        comando.texto = t;
        comando.negrita = negrita;
        comando.tamano = 8;
        comando.hoja = hoja;
        c.append(comando);
    };
    texto(400, 30, QStringLiteral("TAVRO"), true);
    texto(400, 300, momento.date().toString(QStringLiteral("dd/MM/yyyy")), true);
    texto(9000, 300, QStringLiteral("PAG. 1 "), true);
    texto(4000, 300, QStringLiteral("INCONSISTENCIAS DETECTADAS "), true);
    texto(400, 570, momento.time().toString(QStringLiteral("HH:mm:ss")), true);
    texto(3000, 570, QLatin1String(kFormulario) + QStringLiteral(" XDV Renta ") + QLatin1String(kEjercicio) + QStringLiteral(" - Personas Naturales - v 1.0"), true);

    // The frame stays on the printable width, and every line inside it.
    const int derecho = int(std::min<double>(kMarcoDerecho, medida.anchoImprimible - 15));
    auto cabe = [&](const QString& t) { return kXLinea + medida.ancho(t) <= derecho - kHolgura; };
    auto saltoDeHoja = [&] {
        ComandoSpool salto;
        salto.tipo = ComandoSpool::Tipo::NuevaHoja;
        salto.token = QStringLiteral("pNuevaHoja");
        c.append(salto);
        ++hoja;
        k = 0;
    };
    qint64 n = 0; // message number, running over the sheets
    for (const QString& linea : lineas) {
        ++n;
        const QStringList piezas = PiezasDeMensaje(rt::Str(n) + QStringLiteral(". "), linea, cabe);
        for (qsizetype i = 0; i < piezas.size(); ++i) {
            // A message begun on the sheet's last line keeps its second line there, as a sheet
            // holds 41 lines then; any further line goes on to the next sheet.
            if (i > 0 && k >= 41)
                saltoDeHoja();
            ++k;
            texto(kXLinea, 1000 + (k - 1) * 270, piezas.at(i), false);
        }
        if (k >= 40)
            saltoDeHoja();
    }
    ++k;
    const int y = 1000 + (k - 1) * 270;
    texto(500, y, QStringLiteral(" Inconsistencias Detectadas : ") + rt::Str(n), false);
    ComandoSpool marco;
    marco.tipo = ComandoSpool::Tipo::Cuadro;
    marco.token = QStringLiteral("pCuadro");
    marco.x = 300;
    marco.y = 900;
    marco.x2 = derecho;
    marco.y2 = y + 270;
    marco.hoja = hoja;
    c.append(marco);
    return c;
}
