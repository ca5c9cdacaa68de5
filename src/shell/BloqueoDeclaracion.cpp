#include "shell/BloqueoDeclaracion.h"

#include "platform/runtime/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QTimer>

#include <utility>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How often the idle program looks at its holds: with the database's idle looks, every half second.
constexpr int kVigilanciaMs = 500;

// The holds of this program, by lock file: one descriptor each, however many takers share it. A second
// descriptor of the same file would be refused by the first one's lock.
struct Retenida {
    int fd = -1; // -1 while let go: its file was removed or replaced and it could not be taken again yet
    int tomas = 0;
    QString carpeta;
    dev_t dispositivo = 0; // the held file's
    ino_t nodo = 0;
    unsigned long long interrupciones = 0; // times its file was found no longer at its name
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

// A hold that cannot be taken, told by what stops it alone (no engine's text before it): it is no database error.
db::DbError FallaBloqueo(const QString& texto) { return db::DbError{kBloqueoImposible, texto}; }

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

// Locks the lock file at `ruta` in the work folder `carpeta` (made when missing) into `r`.
db::DbError Bloquea(const QString& carpeta, const QString& ruta, Retenida& r)
{
    if (db::DbError e = CarpetaDeTrabajo(carpeta); !e.ok())
        return e;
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
        return FallaBloqueo(QStringLiteral("%1: no se puede bloquear: %2: el sistema de archivos de la carpeta de trabajo "
                                           "debe dar bloqueos de archivos; pida que lo revisen e intente de nuevo")
                                .arg(ruta, rt::SystemErrorText(err)));
    }
    struct stat st {};
    (void)::fstat(*abierto, &st);
    r.fd = *abierto;
    r.carpeta = carpeta;
    r.dispositivo = st.st_dev;
    r.nodo = st.st_ino;
    return {};
}

// Whether the file `r` holds is still the one at its name.
bool SigueEnSuNombre(const QString& ruta, const Retenida& r)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(ruta).constData(), &st) == 0 && st.st_dev == r.dispositivo && st.st_ino == r.nodo;
}

// A hold of the program looked at (under cerrojo()): its file no longer at its name, it is let go and taken again
// there.
db::DbError Renueva(const QString& ruta, Retenida& r)
{
    if (r.fd >= 0) {
        if (SigueEnSuNombre(ruta, r))
            return {};
        ::close(std::exchange(r.fd, -1));
        ++r.interrupciones;
    }
    return Bloquea(r.carpeta, ruta, r);
}

// The idle looks: a timer on the application's thread, started once the program holds a declaration.
void ArrancaVigilancia()
{
    static bool pedida = false; // under cerrojo()
    QCoreApplication* app = QCoreApplication::instance();
    if (pedida || !app)
        return;
    pedida = true;
    QMetaObject::invokeMethod(
        app,
        [] {
            auto* reloj = new QTimer(QCoreApplication::instance());
            reloj->setInterval(kVigilanciaMs);
            QObject::connect(reloj, &QTimer::timeout, reloj, [] { BloqueoDeclaracion::Vigila(); });
            reloj->start();
        },
        Qt::QueuedConnection);
}

} // namespace

BloqueoDeclaracion::~BloqueoDeclaracion() { Suelta(); }

BloqueoDeclaracion::BloqueoDeclaracion(BloqueoDeclaracion&& otro) noexcept : tomas_(std::move(otro.tomas_))
{
    otro.tomas_.clear();
}

BloqueoDeclaracion& BloqueoDeclaracion::operator=(BloqueoDeclaracion&& otro) noexcept
{
    if (this != &otro) {
        Suelta();
        tomas_ = std::move(otro.tomas_);
        otro.tomas_.clear();
    }
    return *this;
}

QString BloqueoDeclaracion::Archivo(const QString& carpeta, const QString& ruc, const QString& ejercicio, int semana)
{
    return QDir(carpeta).filePath(QStringLiteral("0744-%1-%2-%3.lck").arg(ruc.trimmed(), ejercicio.trimmed()).arg(semana));
}

db::DbError BloqueoDeclaracion::Toma(const QString& carpeta, const QString& ruc, const QString& ejercicio, int semana)
{
    if (ruc.trimmed().isEmpty())
        return {};
    if (db::DbError e = CarpetaDeTrabajo(carpeta); !e.ok())
        return e;
    const QString ruta = Archivo(carpeta, ruc, ejercicio, semana);
    for (const Tenencia& t : std::as_const(tomas_))
        if (t.ruta == ruta)
            return {};
    const QMutexLocker<QMutex> bloqueado(&cerrojo());
    auto it = retenidas().find(ruta);
    if (it != retenidas().end()) {
        if (db::DbError e = Renueva(ruta, *it); !e.ok())
            return e;
        ++it->tomas;
        tomas_ << Tenencia{ruta, it->interrupciones};
        return {};
    }
    Retenida r;
    if (db::DbError e = Bloquea(carpeta, ruta, r); !e.ok())
        return e;
    r.tomas = 1;
    retenidas().insert(ruta, r);
    tomas_ << Tenencia{ruta, 0};
    ArrancaVigilancia();
    return {};
}

void BloqueoDeclaracion::Suelta()
{
    if (tomas_.isEmpty())
        return;
    const QMutexLocker<QMutex> bloqueado(&cerrojo());
    for (const Tenencia& t : std::as_const(tomas_)) {
        auto it = retenidas().find(t.ruta);
        if (it == retenidas().end())
            continue;
        if (--it->tomas == 0) {
            if (it->fd >= 0)
                ::close(it->fd);
            retenidas().erase(it);
        }
    }
    tomas_.clear();
}

db::DbError BloqueoDeclaracion::Comprueba()
{
    const QMutexLocker<QMutex> bloqueado(&cerrojo());
    db::DbError primero;
    for (const Tenencia& t : std::as_const(tomas_)) {
        auto it = retenidas().find(t.ruta);
        if (it == retenidas().end())
            continue;
        if (db::DbError e = Renueva(t.ruta, *it); !e.ok() && primero.ok())
            primero = e;
    }
    return primero;
}

bool BloqueoDeclaracion::Interrumpida() const
{
    const QMutexLocker<QMutex> bloqueado(&cerrojo());
    for (const Tenencia& t : tomas_) {
        auto it = retenidas().constFind(t.ruta);
        if (it != retenidas().cend() && it->interrupciones != t.interrupciones)
            return true;
    }
    return false;
}

void BloqueoDeclaracion::Reanuda()
{
    const QMutexLocker<QMutex> bloqueado(&cerrojo());
    for (Tenencia& t : tomas_) {
        auto it = retenidas().constFind(t.ruta);
        if (it != retenidas().cend())
            t.interrupciones = it->interrupciones;
    }
}

QStringList BloqueoDeclaracion::Archivos() const
{
    QStringList r;
    for (const Tenencia& t : tomas_)
        r << t.ruta;
    return r;
}

void BloqueoDeclaracion::Vigila()
{
    const QMutexLocker<QMutex> bloqueado(&cerrojo());
    for (auto it = retenidas().begin(); it != retenidas().end(); ++it)
        (void)Renueva(it.key(), *it);
}
