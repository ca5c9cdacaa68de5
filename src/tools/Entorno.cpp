/*
 * Gives command-line tools their common ground: numbered errors thrown as ErrorTecnico, queries
 * that throw on failure, and objects that hold a lock, a work file or a read snapshot for as long
 * as they live. Failures of the database layer arrive as result values and are turned into
 * exceptions here. BloqueoEjecucion and ArchivoTrabajo both keep an open, locked descriptor and
 * share one release step, which their destructors also run. EliminaRestos relies on those locks to
 * tell abandoned files from files in use.
 */
#include "tools/Entorno.h"

#include "declaration/model/Casillas.h"
#include "platform/runtime/SafeFile.h"
#include "printing/LectorSpool.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace herramientas {

namespace {

// Removes a file this run holds open under its lock, then lets the lock go (nothing when none is held).
void SueltaArchivo(int& fd, QString& ruta)
{
    // A negative descriptor means nothing is held, which makes a second release harmless. The name
    // is removed before the descriptor is closed: with the lock dropped first, another process
    // could lock the file and then lose its name to this unlink.
    if (fd < 0)
        return;
    ::unlink(QFile::encodeName(ruta).constData());
    ::close(fd);
    fd = -1;
    ruta.clear();
}

} // namespace

QString TextoError(int numero)
{
    switch (numero) {
    case 6:
        return QStringLiteral("Desbordamiento");
    case kTiposNoCoinciden:
        return QStringLiteral("No coinciden los tipos");
    case kArchivoNoEncontrado:
        return QStringLiteral("No se encontró el archivo");
    case kErrorAccesoArchivo:
        return QStringLiteral("Error de acceso a la ruta o el archivo");
    case kRutaNoEncontrada:
        return QStringLiteral("No se encontró la ruta de acceso");
    case kUsoNoValidoNull:
        return QStringLiteral("Uso no válido de Null");
    default:
        return QStringLiteral("Error definido por la aplicación o por el objeto");
    }
}

ErrorTecnico Error(int numero, const QString& detalle)
{
    // With a detail, error 53 for /tmp/a reads "No se encontró el archivo (/tmp/a)".
    QString texto = TextoError(numero);
    if (!detalle.isEmpty())
        texto += QStringLiteral(" (") + detalle + QLatin1Char(')');
    return ErrorTecnico(numero, texto);
}

void Lanza(int numero, const QString& detalle)
{
    throw Error(numero, detalle);
}

ErrorTecnico ErrorBase(const db::DbError& e)
{
    return ErrorTecnico(e.number ? e.number : db::jet::Generic, e.description);
}

void LanzaBase(const db::DbError& e)
{
    throw ErrorBase(e);
}

void LanzaDesbordamiento(const QString& detalle)
{
    LanzaBase(db::DbError::make(db::jet::NumericOverflow, detalle));
}

void CompruebaCasilla(int casilla, const QString& valor)
{
    if (casillas::ExcedeCasilla(casilla, valor))
        LanzaDesbordamiento(CasillaConValor(casilla, valor));
}

std::unique_ptr<db::Recordset> Consulta(db::Database& base, const QString& sql, const QVariantList& valores)
{
    db::Result<std::unique_ptr<db::Recordset>> rs = base.openRecordset(sql, valores);
    if (!rs.ok())
        LanzaBase(rs.error());
    return rs.take();
}

void Mensaje(const QString& texto, const QString& titulo, rt::MsgIcon icono)
{
    rt::MsgBox(texto, rt::MsgButtons::Ok, icono, titulo);
}

int SalidaTrasCerrarBase(int salida, int salidaErrorDisco)
{
    const db::DbError detenido = db::TakeStoppedCheckpoint();
    if (detenido.ok())
        return salida;
    Mensaje(QStringLiteral("Error tecnico: %1 - %2").arg(detenido.number).arg(detenido.description),
            QStringLiteral("Mensaje"), rt::MsgIcon::Critical);
    // A run that had already failed keeps its own status: 0 becomes salidaErrorDisco, while 2
    // stays 2.
    return salida == 0 ? salidaErrorDisco : salida;
}

BloqueoEjecucion::~BloqueoEjecucion() { Suelta(); }

rt::Result<BloqueoEjecucion::Estado> BloqueoEjecucion::Toma(const QString& ruta)
{
    // Whatever this object held before is released first, even if the new lock is then refused.
    Suelta();
    const QByteArray nombre = QFile::encodeName(ruta);
    // A copy that ends between our opening and our lock removes the file we opened: try again.
    for (int intento = 0; intento < 10; ++intento) {
        rt::Result<int> abierto = rt::OpenLockFile(ruta);
        if (!abierto.ok())
            return rt::Fail(abierto.reason());
        const int fd = *abierto;
        // The lock attempt does not wait. When it is refused, only our descriptor is closed; the
        // file belongs to its holder and keeps its name.
        if (const int error = rt::TryLock(fd); error != 0) {
            ::close(fd);
            if (error == EWOULDBLOCK)
                return Ocupado;
            return rt::Fail(rt::SystemErrorText(error));
        }
        struct stat visto {
        }, nombrado{};
        // The locked file must still be the one at that name. Say we open inode 10, its holder
        // removes it and ends, and a third copy creates and locks inode 11: our lock on 10 would
        // succeed as well, and two copies would run. lstat does not follow a link, so a link at
        // the name does not match either.
        if (::fstat(fd, &visto) != 0 || ::lstat(nombre.constData(), &nombrado) != 0
            || visto.st_ino != nombrado.st_ino || visto.st_dev != nombrado.st_dev) {
            ::close(fd);
            continue;
        }
        // Who holds it, for a person who looks, where this account may write it; nothing depends on the contents.
        const QByteArray dueno = QByteArray::number(qint64(::getpid())) + '\n';
        if (::ftruncate(fd, 0) == 0)
            (void)!::write(fd, dueno.constData(), size_t(dueno.size()));
        fd_ = fd;
        ruta_ = ruta;
        return Tomado;
    }
    // Ten lost races are reported as a failure, not as Ocupado, since no holder was seen.
    return rt::Fail(rt::SystemErrorText(EAGAIN));
}

void BloqueoEjecucion::Suelta() { SueltaArchivo(fd_, ruta_); }

Instantanea::Instantanea(db::Database& base) : base_(base)
{
    // propia_ stays false here, so Termina leaves the caller's transaction open.
    if (base_.inTransaction())
        return;
    db::DbError e = base_.execute(QStringLiteral("BEGIN DEFERRED"));
    if (!e.ok())
        LanzaBase(e);
    // Set before the first read because a constructor that throws does not run the destructor:
    // Termina has to be called by hand below, and it acts only when this is true. The read itself
    // is needed because SQLite's deferred BEGIN takes no snapshot until something is read.
    propia_ = true;
    // Takes the snapshot; only whether it was taken matters.
    if (const db::Result<QVariant> instantanea = base_.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")); !instantanea.ok()) {
        Termina();
        LanzaBase(instantanea.error());
    }
}

Instantanea::~Instantanea() { Termina(); }

void Instantanea::Termina()
{
    if (!propia_)
        return;
    propia_ = false;
    // SQLite can roll a transaction back by itself after some errors, and a second ROLLBACK would
    // then fail.
    if (base_.inTransaction())
        (void)base_.execute(QStringLiteral("ROLLBACK")); // nothing was written under it
}

ArchivoTrabajo::~ArchivoTrabajo() { Elimina(); }

bool ArchivoTrabajo::Crea(const QString& ruta, const QByteArray& contenido, bool* existia)
{
    // One object holds one file at most, so an earlier one is removed first.
    Elimina();
    if (existia)
        *existia = false;
    const QByteArray nombre = QFile::encodeName(ruta);
    rt::Result<std::unique_ptr<QFile>> creado = rt::CreateNewFile(ruta, kModoSalida);
    if (!creado.ok()) {
        // exists() follows links and is false for one whose target is gone; isSymLink() still
        // reports that name as taken.
        if (existia)
            *existia = QFileInfo(ruta).exists() || QFileInfo(ruta).isSymLink();
        return false;
    }
    const std::unique_ptr<QFile> archivo = creado.take();
    // The QFile closes its own descriptor when it goes out of scope. The duplicate refers to the
    // same open file, so the lock taken through it lasts until Elimina, and close-on-exec keeps it
    // out of programs started later.
    const int fd = ::fcntl(archivo->handle(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        ::unlink(nombre.constData());
        return false;
    }
    // Locked before the contents are written, so that another run's clean-up finds the file held
    // during a long write.
    bool ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    qsizetype hecho = 0;
    // One write may take only part of the data: if 4096 of 10000 bytes go out, the next starts at
    // 4096. An interrupted call is repeated, a result of 0 counts as failure so the loop cannot
    // spin, and empty contents skip it.
    while (ok && hecho < contenido.size()) {
        const ssize_t n = ::write(fd, contenido.constData() + hecho, size_t(contenido.size() - hecho));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        hecho += ok ? n : 0;
    }
    if (!ok) {
        ::unlink(nombre.constData());
        ::close(fd);
        return false;
    }
    fd_ = fd;
    ruta_ = ruta;
    return true;
}

void ArchivoTrabajo::Elimina() { SueltaArchivo(fd_, ruta_); }

int EliminaRestos(const QString& carpeta, const QRegularExpression& patron, int edadMinimaSeg)
{
    int eliminados = 0;
    // With 60 seconds, at 12:00:00 the limit is 11:59:00 and a file changed at 11:59:30 is left
    // alone. The margin covers the moment in which a new file exists but is not locked yet.
    const QDateTime limite = QDateTime::currentDateTime().addSecs(-edadMinimaSeg);
    for (const QFileInfo& f : QDir(carpeta).entryInfoList(QDir::Files | QDir::System | QDir::Hidden)) {
        if (!patron.match(f.fileName()).hasMatch() || f.isSymLink() || !f.isFile() || f.lastModified() > limite)
            continue;
        // A file some run still holds is in use; the lock is kept until it is gone.
        if (rt::RemoveUnheldFile(f.absoluteFilePath()))
            ++eliminados;
    }
    return eliminados;
}

void CopiaReemplazando(const QString& origen, const QString& destino)
{
    // Read as any file of the folder: a FIFO or a device put at its name is refused without waiting on it.
    QByteArray datos;
    // Lanza does not return, so the cases without a break do not run into the next one.
    switch (rt::ReadRegularFile(origen, kMaxArchivoSpool, &datos, false)) {
    case rt::FileRead::Ok:
        break;
    case rt::FileRead::Missing:
        Lanza(kArchivoNoEncontrado, origen);
    case rt::FileRead::NotRegular:
        Lanza(kErrorAccesoArchivo, origen + QStringLiteral(" no es un archivo común"));
    case rt::FileRead::TooLarge:
    case rt::FileRead::Failed:
        Lanza(kErrorAccesoArchivo, origen);
    }
    if (const rt::Status escrito = rt::WriteFileAtomically(destino, datos, kModoSalida); !escrito.ok()) {
        // Looked at only after the write failed, to tell a missing folder (76) from other access
        // errors (75).
        if (!QFileInfo(destino).absoluteDir().exists())
            Lanza(kRutaNoEncontrada, destino);
        Lanza(kErrorAccesoArchivo, escrito.reason()); // names the file, and whose it is where that matters
    }
}

QByteArray TextoConSaltos(const QStringList& lineas)
{
    // The lines "a" and "b" give a\r\nb\r\n; an empty list gives no bytes at all.
    QByteArray salida;
    for (const QString& l : lineas)
        salida += l.toUtf8() + "\r\n";
    return salida;
}

} // namespace herramientas
