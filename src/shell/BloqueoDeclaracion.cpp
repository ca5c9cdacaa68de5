#include "shell/BloqueoDeclaracion.h"

#include "platform/runtime/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <utility>

#include <cerrno>
#include <unistd.h>

namespace {

// The holds of this program, by lock file: one descriptor each, however many takers share it. A second
// descriptor of the same file would be refused by the first one's lock.
struct Retenida {
    int fd = -1;
    int tomas = 0;
};

QMutex& cerrojo()
{
    static QMutex m;
    return m;
}

QHash<QString, Retenida>& retenidas()
{
    static QHash<QString, Retenida> r;
    return r;
}

} // namespace

BloqueoDeclaracion::~BloqueoDeclaracion() { Suelta(); }

BloqueoDeclaracion::BloqueoDeclaracion(BloqueoDeclaracion&& otro) noexcept : rutas_(std::move(otro.rutas_))
{
    otro.rutas_.clear();
}

BloqueoDeclaracion& BloqueoDeclaracion::operator=(BloqueoDeclaracion&& otro) noexcept
{
    if (this != &otro) {
        Suelta();
        rutas_ = std::move(otro.rutas_);
        otro.rutas_.clear();
    }
    return *this;
}

QString BloqueoDeclaracion::Archivo(const QString& carpeta, const QString& ruc, const QString& ejercicio, int semana)
{
    return QDir(carpeta).filePath(QStringLiteral("0744-%1-%2-%3.lck").arg(ruc.trimmed(), ejercicio.trimmed()).arg(semana));
}

namespace {

// A hold that cannot be taken, told by what stops it alone (no engine's text before it): it is no database error.
db::DbError FallaBloqueo(const QString& texto) { return db::DbError{db::jet::Generic, texto}; }

// The work folder the lock files go in: the folder at `carpeta` (a link to one included), or, when nothing has that
// name, a new one made as velquora init makes the host's folders (rt::MakeHostFolder: the database's group and
// mode). Anything else is the refusal, naming the folder and what to do.
db::DbError CarpetaDeTrabajo(const QString& carpeta)
{
    if (carpeta.isEmpty())
        return FallaBloqueo(QStringLiteral("No se conoce la carpeta de trabajo: revise SysPath en KV000.INI e intente de nuevo"));
    const QFileInfo info(carpeta);
    if (info.isDir())
        return {};
    if (info.exists() || info.isSymLink())
        return FallaBloqueo(QStringLiteral("La carpeta de trabajo %1 no es una carpeta: borre o cambie de nombre lo que hay "
                                           "con ese nombre e intente de nuevo")
                                .arg(QDir::cleanPath(info.absoluteFilePath())));
    if (const rt::Status hecha = rt::MakeHostFolder(carpeta); !hecha.ok())
        return FallaBloqueo(hecha.reason()
                            + QStringLiteral(": cree la carpeta de trabajo con el grupo y los permisos de la carpeta del "
                                             "sistema, como la crea velquora init, e intente de nuevo"));
    return {};
}

} // namespace

db::DbError BloqueoDeclaracion::Toma(const QString& carpeta, const QString& ruc, const QString& ejercicio, int semana)
{
    if (ruc.trimmed().isEmpty())
        return {};
    if (db::DbError e = CarpetaDeTrabajo(carpeta); !e.ok())
        return e;
    const QString ruta = Archivo(carpeta, ruc, ejercicio, semana);
    if (rutas_.contains(ruta))
        return {};
    const QMutexLocker<QMutex> bloqueado(&cerrojo());
    auto it = retenidas().find(ruta);
    if (it != retenidas().end()) {
        ++it->tomas;
        rutas_ << ruta;
        return {};
    }
    // The file stays when the hold goes: only its lock counts, whoever made it.
    const rt::Result<int> abierto = rt::OpenLockFile(ruta);
    if (!abierto.ok())
        return FallaBloqueo(QStringLiteral("%1: %2").arg(ruta, abierto.reason()));
    // Only another holder is "locked": any other refusal of the system (no lock left for it, ENOLCK) is no wait
    // away from being mended, and is told with the file.
    if (const int err = rt::TryLock(*abierto); err != 0) {
        ::close(*abierto);
        if (err == EWOULDBLOCK)
            return db::DbError::make(db::jet::CouldNotUpdateLocked);
        return FallaBloqueo(QStringLiteral("%1: no se puede bloquear: %2").arg(ruta, rt::SystemErrorText(err)));
    }
    retenidas().insert(ruta, Retenida{*abierto, 1});
    rutas_ << ruta;
    return {};
}

void BloqueoDeclaracion::Suelta()
{
    if (rutas_.isEmpty())
        return;
    const QMutexLocker<QMutex> bloqueado(&cerrojo());
    for (const QString& ruta : std::as_const(rutas_)) {
        auto it = retenidas().find(ruta);
        if (it == retenidas().end())
            continue;
        if (--it->tomas == 0) {
            ::close(it->fd);
            retenidas().erase(it);
        }
    }
    rutas_.clear();
}
