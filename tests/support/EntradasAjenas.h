#pragma once

// What a careless or hostile account of a shared folder (or of the temporary folder) may leave at a name the
// programs open or lock: a FIFO, a folder, a symbolic link, a device node, or a regular file that another process
// holds locked (flock) for a minute. Header only: the tests of every folder use it.

#include "support/Maquina.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace kvtest {

enum class Entrada { Fifo,
                     Carpeta,
                     Enlace,
                     Dispositivo,
                     Bloqueado };

inline const char* NombreDe(Entrada e)
{
    switch (e) {
    case Entrada::Fifo:
        return "a FIFO";
    case Entrada::Carpeta:
        return "a folder";
    case Entrada::Enlace:
        return "a symbolic link";
    case Entrada::Dispositivo:
        return "a device node";
    case Entrada::Bloqueado:
        return "a file another process holds locked";
    }
    return "?";
}

// The words a refusal uses for what the entry is (none for a held file: it is a regular file).
inline QString PalabrasDe(Entrada e)
{
    switch (e) {
    case Entrada::Fifo:
        return QStringLiteral("una FIFO");
    case Entrada::Carpeta:
        return QStringLiteral("una carpeta");
    case Entrada::Enlace:
        return QStringLiteral("un enlace simbólico");
    case Entrada::Dispositivo:
        return QStringLiteral("un dispositivo");
    case Entrada::Bloqueado:
        return QStringLiteral("está bloqueado por otro programa");
    }
    return {};
}

inline constexpr Entrada kEntradas[] = {Entrada::Fifo, Entrada::Carpeta, Entrada::Enlace, Entrada::Dispositivo,
                                        Entrada::Bloqueado};

// An exclusive lock (flock) on the regular file at `ruta`, held by a child process for `segundos` or until this
// object goes. ok() once the child holds it.
class BloqueoAjeno {
public:
    explicit BloqueoAjeno(const QString& ruta, int segundos = 60)
    {
        int tubo[2];
        if (::pipe(tubo) != 0)
            return;
        const QByteArray nombre = QFile::encodeName(ruta);
        hijo_ = ::fork();
        if (hijo_ == 0) {
            ::close(tubo[0]);
            const int fd = ::open(nombre.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
                ::_exit(1);
            (void)!::write(tubo[1], "x", 1);
            struct timespec espera {
                segundos, 0
            };
            while (::nanosleep(&espera, &espera) != 0) {
            }
            ::_exit(0);
        }
        ::close(tubo[1]);
        char c = 0;
        ok_ = hijo_ > 0 && ::read(tubo[0], &c, 1) == 1;
        ::close(tubo[0]);
    }
    ~BloqueoAjeno()
    {
        if (hijo_ > 0) {
            ::kill(hijo_, SIGKILL);
            ::waitpid(hijo_, nullptr, 0);
        }
    }
    BloqueoAjeno(const BloqueoAjeno&) = delete;
    BloqueoAjeno& operator=(const BloqueoAjeno&) = delete;
    bool ok() const { return ok_; }

private:
    pid_t hijo_ = -1;
    bool ok_ = false;
};

// An entry put at a name: `hecha` when it is there; `falta` says why not when the machine cannot make it (a device
// node needs root); `bloqueo` holds the lock of a held file.
struct EntradaPuesta {
    bool hecha = false;
    std::string falta;
    std::unique_ptr<BloqueoAjeno> bloqueo;
};

// Puts an entry of kind `e` at `ruta`: a link leads to `destino` (a file the test keeps), a held file holds
// "ajeno\n".
inline EntradaPuesta PonEntrada(Entrada e, const QString& ruta, const QString& destino)
{
    EntradaPuesta p;
    const QByteArray nombre = QFile::encodeName(ruta);
    switch (e) {
    case Entrada::Fifo:
        p.hecha = ::mkfifo(nombre.constData(), 0666) == 0;
        break;
    case Entrada::Carpeta:
        p.hecha = ::mkdir(nombre.constData(), 0777) == 0;
        break;
    case Entrada::Enlace:
        p.hecha = ::symlink(QFile::encodeName(destino).constData(), nombre.constData()) == 0;
        break;
    case Entrada::Dispositivo:
        // The numbers of /dev/null.
        if (::mknod(nombre.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
            p.hecha = true;
        else
            p.falta = ::geteuid() == 0 ? "this machine refuses device nodes (mknod)" : "needs root to make a device node (mknod)";
        break;
    case Entrada::Bloqueado: {
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly) || f.write("ajeno\n") != 6)
            break;
        f.close();
        ::chmod(nombre.constData(), 0666);
        p.bloqueo = std::make_unique<BloqueoAjeno>(ruta);
        p.hecha = p.bloqueo->ok();
        break;
    }
    }
    return p;
}

// Whether the machine could not make the entry (a device node needs root): the gap is noted (FaltaEnLaMaquina) and
// the test goes on without that kind.
inline bool FaltaLaEntrada(const EntradaPuesta& puesta)
{
    if (puesta.falta.empty())
        return false;
    FaltaEnLaMaquina(puesta.falta);
    return true;
}

// Takes away the entry PonEntrada put at `ruta` (the lock of a held file let go first): true when it is gone.
inline bool QuitaEntrada(Entrada e, const QString& ruta, EntradaPuesta& puesta)
{
    puesta.bloqueo.reset();
    return e == Entrada::Carpeta ? QDir().rmdir(ruta) : QFile::remove(ruta);
}

// What is at `ruta`, as far as a program could have changed it: its kind, identity, owner and mode, and the bytes
// of a regular file or the target of a link.
inline QByteArray Huella(const QString& ruta)
{
    const QByteArray nombre = QFile::encodeName(ruta);
    struct stat st {};
    if (::lstat(nombre.constData(), &st) != 0)
        return "(nothing)";
    QByteArray h = QByteArray::number(qulonglong(st.st_mode), 8) + ' ' + QByteArray::number(qulonglong(st.st_ino)) + ' '
                   + QByteArray::number(qulonglong(st.st_uid)) + ' ' + QByteArray::number(qulonglong(st.st_rdev));
    if (S_ISLNK(st.st_mode))
        h += ' ' + QFile::encodeName(QFile::symLinkTarget(ruta));
    if (S_ISREG(st.st_mode)) {
        QFile f(ruta);
        if (f.open(QIODevice::ReadOnly))
            h += ' ' + QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
    }
    return h;
}

// Runs `accion` in a child process and gives back its text, or nothing when it did not end within `ms` (it is
// then killed): a call that would wait for ever fails the test instead of stopping it.
inline std::optional<QString> EnUnHijo(const std::function<QString()>& accion, int ms)
{
    int tubo[2];
    if (::pipe(tubo) != 0)
        return std::nullopt;
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ::close(tubo[0]);
        const QByteArray texto = accion().toUtf8();
        qsizetype hecho = 0;
        while (hecho < texto.size()) {
            const ssize_t n = ::write(tubo[1], texto.constData() + hecho, size_t(texto.size() - hecho));
            if (n <= 0)
                break;
            hecho += n;
        }
        ::_exit(0);
    }
    ::close(tubo[1]);
    if (hijo < 0) {
        ::close(tubo[0]);
        return std::nullopt;
    }
    (void)::fcntl(tubo[0], F_SETFL, O_NONBLOCK);
    QByteArray leido;
    bool termino = false;
    for (int t = 0; t <= ms; t += 10) {
        char trozo[4096];
        ssize_t n;
        while ((n = ::read(tubo[0], trozo, sizeof trozo)) > 0)
            leido.append(trozo, n);
        if (::waitpid(hijo, nullptr, WNOHANG) == hijo) {
            termino = true;
            while ((n = ::read(tubo[0], trozo, sizeof trozo)) > 0)
                leido.append(trozo, n);
            break;
        }
        ::usleep(10000);
    }
    ::close(tubo[0]);
    if (!termino) {
        ::kill(hijo, SIGKILL);
        ::waitpid(hijo, nullptr, 0);
        return std::nullopt;
    }
    return QString::fromUtf8(leido);
}

} // namespace kvtest
