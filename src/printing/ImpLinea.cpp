/*
 * Turns drawing requests into lines of spool text and sends them to the output device. All writing
 * ends in EscribeRenglon, which checks the device and the limits and keeps the byte count. Two
 * ways of counting sheets live side by side: EscribeLinea and EscribeEtiqueta advance iLineaHoja
 * and iNroHojas through CuentaLinea, while EscribeCabecera advances iPaginaReporte and hands its
 * value back for the positioned calls that follow. Texts lose their separators before they enter a
 * command, so none can split it.
 */
#include "printing/ImpLinea.h"

#include "printing/LectorSpool.h"

#include "platform/runtime/Formulario.h"

namespace {

const QString kNuevaHoja = QStringLiteral("pNuevaHoja");

QString SinSaltos(QString texto)
{
    texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texto;
}

} // namespace

QString AlineaDerecha(const QString& texto, int ancho)
{
    // With `ancho` 8, "4711" gets four blanks; with `ancho` 100 a five-character text gets 80 and
    // stays at 85.
    const int faltan = ancho - int(texto.size());
    if (faltan <= 0)
        return texto;
    return QString(qMin(faltan, 80), QLatin1Char(' ')) + texto;
}

QString LimpiaCampoSpool(const QString& texto)
{
    // Each replaced character becomes one blank, so CR LF leaves two and the length does not
    // change, which keeps padding done beforehand.
    QString limpio = SinSaltos(texto);
    limpio.replace(QLatin1Char('|'), QLatin1Char(' '));
    return limpio;
}

int ImpLinea::LineasPorHoja() const
{
    if (lineasPorHojaFijas > 0)
        return lineasPorHojaFijas;
    return iAnchoLinea < 83 ? 85 : 83;
}

void ImpLinea::EscribeRenglon(const QString& linea)
{
    if (!salida_ || !salida_->isWritable())
        throw ErrorSpool(52, QStringLiteral("Nombre o número de archivo incorrecto"));
    const QByteArray bytes = linea.toUtf8() + "\r\n";
    // The length limit counts characters of `linea`, the size limit UTF-8 bytes with the CR LF.
    // Both are checked before the write, so a refused line leaves the device and the count as they
    // were.
    if (linea.size() > kMaxLineaSpool || bytesEscritos_ + bytes.size() > kMaxArchivoSpool)
        throw ErrorSpool(6, QStringLiteral("El reporte excede el tamaño máximo que se puede visualizar e imprimir (%1 MB). "
                                           "No se generó el reporte.")
                                .arg(kMaxArchivoSpool / (1024 * 1024)));
    // A partial write is a failure too, and the total grows only after a complete one.
    if (salida_->write(bytes) != bytes.size())
        throw ErrorSpool(57, QStringLiteral("Error de E/S en dispositivo"));
    bytesEscritos_ += bytes.size();
}

void ImpLinea::EscribeEtiqueta(const QString& etiqueta)
{
    if (iNroHojas > 1)
        return;
    EscribeRenglon(SinSaltos(etiqueta));
    CuentaLinea();
}

void ImpLinea::EscribeNuevaHoja() { EscribeRenglon(kNuevaHoja); }

void ImpLinea::EscribeLinea(QString& texto)
{
    // 32592 is the last y that can still grow, to 32767. A sheet break does not reset iPosLinea,
    // so counting from 0 the 187th line lands at 32725 and the 188th throws unless the caller
    // resets it.
    if (iPosLinea > 32767 - 175)
        throw ErrorSpool(6, QStringLiteral("Desbordamiento"));
    iPosLinea += 175;
    // One pass of arg() over all the fields: a "%n" in the text stays as it is.
    texto = QStringLiteral("pPos|10|%1|%2|False|8|%3|")
                .arg(QString::number(iPosLinea), LimpiaCampoSpool(texto), QString::number(iNroHojas - 1));
    EscribeRenglon(texto);
    CuentaLinea();
}

void ImpLinea::CuentaLinea()
{
    iLineaHoja += 1;
    // With 83 lines per sheet the break follows the 83rd line at once, even when no other line
    // comes; iNroHojas is then above 1 and EscribeEtiqueta drops its tags.
    if (iLineaHoja >= LineasPorHoja()) {
        iLineaHoja = 0;
        iNroHojas += 1;
        EscribeRenglon(kNuevaHoja);
    }
}

void ImpLinea::EscribePos(int x, int y, const QString& texto, bool negrita, int tamano, int hoja)
{
    // One pass of arg() over all the fields: a "%n" in the text stays as it is.
    EscribeRenglon(QStringLiteral("pPos|%1|%2|%3|%4|%5|%6|")
                       .arg(QString::number(x), QString::number(y), LimpiaCampoSpool(texto),
                            negrita ? QStringLiteral("True") : QStringLiteral("False"), QString::number(tamano),
                            QString::number(hoja)));
}

void ImpLinea::EscribeCuadro(int x1, int y1, int x2, int y2, int hoja)
{
    // Chained arg() is enough here: the numbers put in cannot contain a "%n" for a later call to
    // replace.
    EscribeRenglon(QStringLiteral("pCuadro|%1|%2|%3|%4|%5|").arg(x1).arg(y1).arg(x2).arg(y2).arg(hoja));
}

void ImpLinea::EscribeCabecera(int& hoja, int desplazamiento, const QString& tabla, const DatosCabecera& datos)
{
    // From -1 the first call gives sheet 0, which needs no break before it; the page shows h + 1.
    iPaginaReporte += 1;
    hoja = iPaginaReporte;
    if (hoja != 0) {
        EscribeNuevaHoja();
        EscribeEtiqueta(tabla == QLatin1String("F0724EXTRANJ") ? EtiquetaSpool::OrientacionHorizontal
                                                               : EtiquetaSpool::OrientacionVertical);
    }
    const int d = desplazamiento;
    const int h = hoja;
    EscribePos(d + 300, 350, QStringLiteral("TAVRO"), true, 16, h);
    EscribePos(d + 300, 750, QStringLiteral("DECLARACION"), false, 8, h);
    EscribePos(d + 550, 1100, QStringLiteral("PAGO"), false, 8, h);
    EscribePos(d + 550, 1330, QString::fromLatin1(kFormulario), true, 12, h);
    EscribeCuadro(d + 150, 300, d + 1700, 1640, h);
    EscribeCuadro(d + 8500, 300, d + 11000, 650, h);
    EscribePos(d + 3050, 400, QStringLiteral("DECLARACIÓN PAGO ANUAL IMPUESTO A LA RENTA"), true, 9, h);
    EscribePos(d + 9000, 400, QStringLiteral("Pag. ") + QString::number(h + 1), false, 8, h);
    EscribePos(d + 4100, 670, QStringLiteral("PERSONAS NATURALES"), true, 9, h);
    EscribePos(d + 3750, 900, QStringLiteral("Ejercicio Gravable ") + QLatin1String(kEjercicio), false, 8, h);
    EscribeCuadro(d + 1700, 300, d + 8500, 1100, h);
    EscribePos(d + 1750, 1170, QStringLiteral("RUC"), false, 8, h);
    EscribePos(d + 3850, 1170, datos.rucDeclarante, true, 8, h);
    EscribeCuadro(d + 8500, 1100, d + 11000, 1370, h);
    EscribePos(d + 9030, 1170, QString(8, QLatin1Char(' ')), false, 8, h);
    EscribePos(d + 9030, 1440, datos.casilla028, false, 8, h);
    EscribeCuadro(d + 1700, 1100, d + 3800, 1370, h);
    EscribeCuadro(d + 1700, 1370, d + 3800, 1640, h);
    EscribePos(d + 1750, 1450, QStringLiteral("Apellidos y nombres"), false, 8, h);
    EscribePos(d + 3850, 1450, datos.razonSocial, true, 8, h);
    EscribeCuadro(d + 3800, 1370, d + 8500, 1640, h);
    EscribePos(d + 9000, 670, QStringLiteral("Copia para el"), false, 8, h);
    EscribePos(d + 9000, 900, QStringLiteral("Contribuyente"), false, 8, h);
    EscribeCuadro(d + 8500, 300, d + 11000, 1100, h);
    EscribeCuadro(d + 8500, 1100, d + 11000, 1640, h);
    // The order number alone decides on both boxes: when it is blank the control number is not
    // printed either.
    if (!datos.nroOrden.trimmed().isEmpty()) {
        EscribeCuadro(d + 150, 1640, d + 2650, 1910, h);
        EscribePos(d + 300, 1720, QStringLiteral("NRO. CONTROL: "), false, 8, h);
        EscribePos(d + 1800, 1720, AlineaDerecha(datos.nroControl, 8), true, 8, h);
        EscribeCuadro(d + 8500, 1640, d + 11000, 1910, h);
        EscribePos(d + 8700, 1720, QStringLiteral("NRO. ORDEN: "), false, 8, h);
        EscribePos(d + 9950, 1720, AlineaDerecha(datos.nroOrden, 8), true, 8, h);
    }
}
