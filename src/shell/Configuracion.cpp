// Configuration file and database connection.
#include "shell/ModGen.h"

#include "platform/db/Database.h"
#include "platform/ini/Profile.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString rutaIni()
{
    return ini::LocateIni(QString::fromLatin1(kArchivoIni));
}

QString leeOpcion(const QString& archivo, const char* clave)
{
    return rt::Trim(ini::ReadProfileString(archivo, QString::fromLatin1(kSeccionIni), QString::fromLatin1(clave)));
}

} // namespace

void LeeConfiguracion(EstadoAplicacion& estado)
{
    const QString archivo = rutaIni();
    estado.sSysPath = leeOpcion(archivo, "SysPath");
    if (!estado.sSysPath.isEmpty())
        QDir::setCurrent(estado.sSysPath);
    estado.sRutaBD = leeOpcion(archivo, "DBPath");
    estado.sRutaBD += leeOpcion(archivo, "DBName");
    estado.sRutaRpt = estado.sSysPath + QStringLiteral("RPT");
    estado.sRutaTmp = estado.sSysPath + QStringLiteral("TMP");
    estado.sSysUser = leeOpcion(archivo, "SysUser");
}

QString MensajeConexion(const db::DbError& error)
{
    if (error.number == db::jet::DatabaseLocked)
        return rt::Str(error.number) + QStringLiteral("- Base esta bloqueda");
    QString texto = db::ErrorText(error.number);
    if (texto.isEmpty())
        texto = error.description;
    return texto + QLatin1Char('\n') + rt::Str(error.number);
}

bool AbreBaseDatos(EstadoAplicacion& estado)
{
    const QString archivo = rutaIni();
    const QString grupoTrabajo = estado.sSysPath + QStringLiteral("KV000.MDW");
    ini::WriteProfileString(archivo, QString::fromLatin1(kSeccionIni), QStringLiteral("SystemDB"), grupoTrabajo);

    // The logon is a setting of the installation; it is never shown or written anywhere.
    const db::Logon logon = db::LoadLogon(QFileInfo(archivo).absolutePath());

    estado.rsError.reset();
    estado.rsContribuyentes.reset();
    estado.dbBase.reset();
    db::DbError error;
    estado.dbBase = db::Database::open(estado.sRutaBD, grupoTrabajo, logon.user, logon.password, &error);
    if (estado.dbBase)
        return true;
    if (error.ok())
        error = db::DbError::make(db::jet::Generic);
    rt::MsgBox(MensajeConexion(error), rt::MsgButtons::Ok, rt::MsgIcon::None, QStringLiteral("Error de Conección"));
    return false;
}

void CierraBaseDatos(EstadoAplicacion& estado)
{
    estado.rsContribuyentes.reset();
    estado.rsError.reset();
    estado.dbBase.reset();
}

bool EjecutaSQL(EstadoAplicacion& estado, const QString& sSentencia, const QVariantList& valores, db::DbError* error)
{
    db::DbError resultado;
    if (!estado.dbBase)
        resultado = db::DbError::make(db::jet::Generic, QStringLiteral("la base de datos no está abierta"));
    else
        resultado = estado.dbBase->execute(sSentencia, valores);
    if (error)
        *error = resultado;
    if (resultado.ok())
        return true;
    rt::MsgBox(QStringLiteral("Error Número : ") + QString::number(resultado.number) + QLatin1Char('\n')
                   + resultado.description,
               rt::MsgButtons::Ok, rt::MsgIcon::Critical, QStringLiteral("Error al Ejecutar Sentencia SQL"));
    return false;
}
