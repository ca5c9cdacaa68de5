#include "printing/ListaInconsistencias.h"

#include "platform/runtime/Codec.h"
#include "platform/runtime/Formulario.h"
#include "platform/runtime/Strings.h"

#include <QFile>

bool LeeListaInconsistencias(const QString& ruta, QStringList* lineas, QString* error)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        if (error)
            *error = archivo.errorString();
        return false;
    }
    const QString texto = rt::DecodeExternal(archivo.readAll());
    QStringList l = texto.split(QLatin1Char('\n'));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast(); // the line end of the last line
    for (QString& s : l)
        if (s.endsWith(QLatin1Char('\r')))
            s.chop(1);
    *lineas = l;
    return true;
}

QList<ComandoSpool> ComandosInconsistencias(const QStringList& lineas, const QDateTime& momento)
{
    QList<ComandoSpool> c;
    int hoja = 0;
    auto texto = [&](int x, int y, const QString& t, bool negrita) {
        ComandoSpool k;
        k.tipo = ComandoSpool::Tipo::Texto;
        k.token = QStringLiteral("pPos");
        k.x = x;
        k.y = y;
        k.texto = t;
        k.negrita = negrita;
        k.tamano = 8;
        k.hoja = hoja;
        c.append(k);
    };
    texto(400, 30, QStringLiteral("TAVRO"), true);
    texto(400, 300, momento.date().toString(QStringLiteral("dd/MM/yyyy")), true);
    texto(9000, 300, QStringLiteral("PAG. 1 "), true);
    texto(4000, 300, QStringLiteral("INCONSISTENCIAS DETECTADAS "), true);
    texto(400, 570, momento.time().toString(QStringLiteral("HH:mm:ss")), true);
    texto(3000, 570, QLatin1String(kFormulario) + QStringLiteral(" XDV Renta ") + QLatin1String(kEjercicio) + QStringLiteral(" - Personas Naturales - v 1.0"), true);

    qint64 n = 0; // message number, running over the sheets
    int k = 0;    // printed lines on the sheet
    for (const QString& linea : lineas) {
        ++n;
        ++k;
        const int largo = int(rt::Trim(linea).size());
        const QString numero = rt::Str(n) + QStringLiteral(". ");
        if (largo <= 90) {
            texto(400, 1000 + (k - 1) * 270, numero + linea, false);
        } else {
            texto(400, 1000 + (k - 1) * 270, numero + rt::Left(linea, 89) + QStringLiteral("-"), false);
            texto(400, 1000 + k * 270, QStringLiteral("    ") + rt::Mid(linea, 90, largo - 89), false);
            ++k;
        }
        if (k >= 40) {
            ComandoSpool salto;
            salto.tipo = ComandoSpool::Tipo::NuevaHoja;
            salto.token = QStringLiteral("pNuevaHoja");
            c.append(salto);
            ++hoja;
            k = 0;
        }
    }
    ++k;
    const int y = 1000 + (k - 1) * 270;
    texto(500, y, QStringLiteral(" Inconsistencias Detectadas : ") + rt::Str(n), false);
    ComandoSpool marco;
    marco.tipo = ComandoSpool::Tipo::Cuadro;
    marco.token = QStringLiteral("pCuadro");
    marco.x = 300;
    marco.y = 900;
    marco.x2 = 10000;
    marco.y2 = y + 270;
    marco.hoja = hoja;
    c.append(marco);
    return c;
}
