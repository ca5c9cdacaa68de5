#include "printing/spool/RegistroSpool.h"

#include "platform/db/Database.h"
#include "platform/runtime/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr int kIntentos = 1000;

ResultadoSpool Falla(int numero, const QString& texto)
{
    ResultadoSpool r;
    r.numero = numero;
    r.texto = texto;
    return r;
}

ResultadoSpool FallaBase(const db::DbError& e)
{
    return Falla(e.number ? e.number : db::jet::Generic, e.description);
}

// A highest value as a whole number: Null counts 0; anything but digits (blanks around them
// allowed) is refused.
bool LeeMaximo(const QVariant& valor, qint64* numero)
{
    if (valor.isNull()) {
        *numero = 0;
        return true;
    }
    static const QRegularExpression digitos(QStringLiteral("^\\s*(\\d{1,18})\\s*$"));
    const QRegularExpressionMatch m = digitos.match(valor.toString());
    if (!m.hasMatch())
        return false;
    *numero = m.captured(1).toLongLong();
    return true;
}

// Creates `ruta` only when nothing (not even a link) is at its name, and writes `contenido`.
// False with `*ocupado` when the name is taken; a half-written file is removed.
bool CreaNuevo(const QString& ruta, const QByteArray& contenido, bool* ocupado)
{
    *ocupado = false;
    const std::unique_ptr<QFile> archivo = rt::CreateNewFile(ruta);
    if (!archivo) {
        *ocupado = QFileInfo(ruta).exists() || QFileInfo(ruta).isSymLink();
        return false;
    }
    const bool escrito = (contenido.isEmpty() || archivo->write(contenido) == contenido.size()) && archivo->flush();
    archivo->close();
    if (!escrito || archivo->error() != QFileDevice::NoError) {
        QFile::remove(ruta);
        return false;
    }
    return true;
}

} // namespace

ResultadoSpool RegistraArchivoSpool(db::Database& base, const PedidoSpool& pedido)
{
    if (!QFileInfo(pedido.carpeta).isDir())
        return Falla(76, QStringLiteral("No se encontró la ruta de acceso (%1)").arg(pedido.carpeta));

    // Both maxima and the new row in one immediate transaction: a second program waits for it.
    db::Transaction transaccion(base);
    if (!transaccion.beginError().ok())
        return FallaBase(transaccion.beginError());

    db::DbError e;
    const QVariant maxSecuencia =
        base.scalar(QStringLiteral("SELECT max(Secuencia) FROM SPOOL WHERE CodRep = ?"), {pedido.codRep}, &e);
    if (!e.ok())
        return FallaBase(e);
    const QVariant maxArchivo = base.scalar(QStringLiteral("SELECT max(substr(Archivo, 1, 8)) FROM SPOOL"), {}, &e);
    if (!e.ok())
        return FallaBase(e);
    qint64 secuencia = 0, numero = 0;
    if (!LeeMaximo(maxSecuencia, &secuencia))
        return Falla(db::jet::TypeConversion,
                     QStringLiteral("La secuencia más alta del reporte %1 en SPOOL (\"%2\") no es un número entero.")
                         .arg(pedido.codRep, maxSecuencia.toString()));
    if (!LeeMaximo(maxArchivo, &numero))
        return Falla(db::jet::TypeConversion,
                     QStringLiteral("El archivo de reporte más alto en SPOOL (\"%1\") no es un número de ocho cifras.")
                         .arg(maxArchivo.toString()));
    if (secuencia >= kSecuenciaSpoolMaxima)
        return Falla(6, QStringLiteral("Se agotó la numeración del reporte %1: la secuencia %2 es la última.")
                            .arg(pedido.codRep)
                            .arg(kSecuenciaSpoolMaxima));

    // A file left in the folder under the next name is passed over, never overwritten.
    const QDir carpeta(pedido.carpeta);
    for (int intento = 0; intento < kIntentos; ++intento) {
        ++numero;
        if (numero > kArchivoSpoolMaximo)
            return Falla(6, QStringLiteral("Se agotó la numeración de los archivos de reporte: %1.PRN es el último.")
                                .arg(kArchivoSpoolMaximo));
        const QString nombre = QStringLiteral("%1.PRN").arg(numero, 8, 10, QLatin1Char('0'));
        const QString ruta = carpeta.filePath(nombre);
        bool ocupado = false;
        if (!CreaNuevo(ruta, pedido.contenido, &ocupado)) {
            if (ocupado)
                continue;
            return Falla(75, QStringLiteral("Error de acceso a la ruta o el archivo (%1)").arg(ruta));
        }
        e = base.execute(QStringLiteral("INSERT INTO SPOOL (CodRep, Secuencia, Archivo, Fecha, Usuario, tip_doc_d, "
                                        "DOC_ID_D) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {pedido.codRep, QStringLiteral("%1").arg(secuencia + 1, 6, 10, QLatin1Char('0')), nombre,
                          pedido.momento, pedido.usuario, pedido.tipDoc, pedido.docId});
        if (e.ok())
            e = transaccion.commit();
        if (!e.ok()) {
            QFile::remove(ruta);
            return FallaBase(e);
        }
        ResultadoSpool r;
        r.archivo = nombre;
        return r;
    }
    return Falla(75, QStringLiteral("Error de acceso a la ruta o el archivo (%1): no hay un nombre libre.")
                         .arg(pedido.carpeta));
}
