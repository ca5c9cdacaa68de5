// Configuration file and database connection.
#include "shell/ModGen.h"

#include "platform/db/Database.h"
#include "platform/hostconfig/HostConfig.h"
#include "platform/runtime/MessageService.h"

#include <QDir>

#include <future>

// The connection is made whole on the second thread and handed over once: only one thread uses it.
struct EstadoAplicacion::AperturaAdelantada {
    QString ini, baseDatos, grupoTrabajo;
    std::future<db::Result<std::unique_ptr<db::Database>>> conexion;
};

void LeeConfiguracion(EstadoAplicacion& estado)
{
    const hostcfg::Options opciones = hostcfg::Options::Read();
    estado.sSysPath = opciones.sysPath;
    if (!estado.sSysPath.isEmpty())
        QDir::setCurrent(estado.sSysPath);
    estado.sRutaBD = opciones.DatabaseFile();
    estado.sRutaRpt = hostcfg::JoinPath(estado.sSysPath, hostcfg::kReportFolder);
    estado.sRutaTmp = hostcfg::JoinPath(estado.sSysPath, hostcfg::kWorkFolder);
    estado.sSysUser = opciones.sysUser;
}

QString MensajeConexion(const db::DbError& error)
{
    return hostcfg::ConnectionMessage(error, QStringLiteral("- Base esta bloqueda"), hostcfg::Description::Fixed);
}

bool AbreBaseDatos(EstadoAplicacion& estado)
{
    const QString archivo = hostcfg::IniPath();
    const QString grupoTrabajo = hostcfg::WorkgroupFile(estado.sSysPath);
    estado.rsContribuyentes.reset();
    estado.dbBase.reset();
    const std::shared_ptr<EstadoAplicacion::AperturaAdelantada> adelantada = std::move(estado.aperturaAdelantada);
    // An INI that cannot be read, is not there or has no [Options] names nothing to open: it is named, with what
    // is wrong, in place of the failure of an opening of empty names. It is left as it is.
    if (const QString motivo = hostcfg::IniWithoutOptions(archivo); !motivo.isEmpty()) {
        rt::MsgBox(motivo, rt::MsgButtons::Ok, rt::MsgIcon::None, QStringLiteral("Error de Conección"));
        return false;
    }
    hostcfg::RecordWorkgroup(archivo, grupoTrabajo);

    // The logon is a setting of the installation; it is never shown or written anywhere.
    const bool usaAdelantada = adelantada && adelantada->ini == archivo && adelantada->baseDatos == estado.sRutaBD
                               && adelantada->grupoTrabajo == grupoTrabajo;
    auto conexion = usaAdelantada ? adelantada->conexion.get() : hostcfg::Connect(archivo, estado.sRutaBD, grupoTrabajo);
    if (conexion.ok()) {
        estado.dbBase = conexion.take();
        return true;
    }
    rt::MsgBox(MensajeConexion(conexion.error()), rt::MsgButtons::Ok, rt::MsgIcon::None, QStringLiteral("Error de Conección"));
    return false;
}

void AdelantaAperturaBaseDatos(EstadoAplicacion& estado)
{
    auto adelantada = std::make_shared<EstadoAplicacion::AperturaAdelantada>();
    adelantada->ini = hostcfg::IniPath();
    adelantada->baseDatos = estado.sRutaBD;
    adelantada->grupoTrabajo = hostcfg::WorkgroupFile(estado.sSysPath);
    adelantada->conexion = std::async(std::launch::async, hostcfg::Connect, adelantada->ini, adelantada->baseDatos,
                                      adelantada->grupoTrabajo);
    estado.aperturaAdelantada = std::move(adelantada);
}

void CierraBaseDatos(EstadoAplicacion& estado)
{
    estado.rsContribuyentes.reset();
    estado.dbBase.reset();
    AvisaPuntoDeControlDetenido();
}

void AvisaPuntoDeControlDetenido()
{
    if (const db::DbError detenido = db::TakeStoppedCheckpoint(); !detenido.ok())
        rt::MsgBox(QStringLiteral("Error Número : ") + QString::number(detenido.number) + QLatin1Char('\n')
                       + detenido.description,
                   rt::MsgButtons::Ok, rt::MsgIcon::Critical, QStringLiteral("Declaración Pago Anual Impuesto a la Renta"));
}

db::DbError EjecutaSQL(db::Database* base, const QString& sSentencia, const QVariantList& valores)
{
    db::DbError resultado = base ? base->execute(sSentencia, valores)
                                 : db::DbError::make(db::jet::Generic, QStringLiteral("la base de datos no está abierta"));
    if (!resultado.ok())
        rt::MsgBox(QStringLiteral("Error Número : ") + QString::number(resultado.number) + QLatin1Char('\n')
                       + resultado.description,
                   rt::MsgButtons::Ok, rt::MsgIcon::Critical, QStringLiteral("Error al Ejecutar Sentencia SQL"));
    return resultado;
}
