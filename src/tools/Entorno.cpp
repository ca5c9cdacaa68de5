#include "tools/Entorno.h"

#include "platform/ini/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace herramientas {

QString TextoError(int numero)
{
    switch (numero) {
    case 6: return QStringLiteral("Desbordamiento");
    case kTiposNoCoinciden: return QStringLiteral("No coinciden los tipos");
    case kArchivoNoEncontrado: return QStringLiteral("No se encontró el archivo");
    case kErrorAccesoArchivo: return QStringLiteral("Error de acceso a la ruta o el archivo");
    case kRutaNoEncontrada: return QStringLiteral("No se encontró la ruta de acceso");
    case kUsoNoValidoNull: return QStringLiteral("Uso no válido de Null");
    default: return QStringLiteral("Error definido por la aplicación o por el objeto");
    }
}

void Lanza(int numero, const QString& detalle)
{
    QString texto = TextoError(numero);
    if (!detalle.isEmpty())
        texto += QStringLiteral(" (") + detalle + QLatin1Char(')');
    throw ErrorTecnico(numero, texto);
}

void LanzaBase(const db::DbError& e)
{
    throw ErrorTecnico(e.number ? e.number : db::jet::Generic, e.description);
}

std::unique_ptr<db::Recordset> Consulta(db::Database& base, const QString& sql, const QVariantList& valores)
{
    db::DbError error;
    auto rs = base.openRecordset(sql, valores, db::RecordsetType::Snapshot, &error);
    if (!rs || !error.ok())
        LanzaBase(error.ok() ? base.lastError() : error);
    return rs;
}

QString RutaIni() { return ini::LocateIni(QStringLiteral("KV000.INI")); }

QString LeeOpcion(const QString& clave)
{
    return ini::ReadProfileString(RutaIni(), QStringLiteral("Options"), clave).trimmed();
}

bool GrabaOpcion(const QString& clave, const QString& valor)
{
    return ini::WriteProfileString(RutaIni(), QStringLiteral("Options"), clave, valor);
}

void Mensaje(const QString& texto, const QString& titulo, rt::MsgIcon icono)
{
    rt::MsgBox(texto, rt::MsgButtons::Ok, icono, titulo);
}

bool CreaArchivoExclusivo(const QString& ruta, const QByteArray& contenido, bool* existia)
{
    if (existia)
        *existia = false;
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (existia)
            *existia = QFileInfo::exists(ruta);
        return false;
    }
    const bool escrito = archivo.write(contenido) == contenido.size() && archivo.flush();
    archivo.close();
    if (!escrito || archivo.error() != QFileDevice::NoError) {
        QFile::remove(ruta);
        return false;
    }
    return true;
}

void CopiaReemplazando(const QString& origen, const QString& destino)
{
    QFile entrada(origen);
    if (!entrada.open(QIODevice::ReadOnly))
        Lanza(kArchivoNoEncontrado, origen);
    const QByteArray datos = entrada.readAll();
    QSaveFile salida(destino);
    if (!salida.open(QIODevice::WriteOnly))
        Lanza(QFileInfo(destino).absoluteDir().exists() ? kErrorAccesoArchivo : kRutaNoEncontrada, destino);
    if (salida.write(datos) != datos.size() || !salida.commit())
        Lanza(kErrorAccesoArchivo, destino);
}

QByteArray TextoConSaltos(const QStringList& lineas)
{
    QByteArray salida;
    for (const QString& l : lineas)
        salida += l.toUtf8() + "\r\n";
    return salida;
}

} // namespace herramientas
