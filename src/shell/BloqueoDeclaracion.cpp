#include "shell/BloqueoDeclaracion.h"

#include "platform/runtime/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <utility>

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

db::DbError BloqueoDeclaracion::Toma(const QString& carpeta, const QString& ruc, const QString& ejercicio, int semana)
{
    if (carpeta.isEmpty() || ruc.trimmed().isEmpty() || !QFileInfo(carpeta).isDir())
        return {};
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
        return db::DbError::make(db::jet::Generic, QStringLiteral("%1: %2").arg(ruta, abierto.reason()));
    if (rt::TryLock(*abierto) != 0) {
        ::close(*abierto);
        return db::DbError::make(db::jet::CouldNotUpdateLocked);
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
