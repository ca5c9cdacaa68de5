#include "platform/runtime/SafeFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>
#include <vector>

namespace rt {

namespace {

constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

QString SystemError(const QString& what, const QString& path, int err)
{
    return QStringLiteral("%1 %2: %3").arg(what, path, SystemErrorText(err));
}

QMutex g_hostMutex;
QString g_hostDatabase;

// A file of another account that this one cannot use as `what` says ("reemplazarlo ni escribirlo"): whose it is
// and what that account must do, after the file's name.
QString ForeignOwnerText(const QString& path, const QString& what)
{
    return QStringLiteral("es de la cuenta %1 y esta cuenta no puede %2: la cuenta %1 debe borrarlo, o darle el grupo y "
                          "los permisos de la base de datos")
        .arg(FileOwner(path), what);
}

// What an entry that is not a regular file is, for a message.
QString KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("una carpeta");
    if (S_ISFIFO(mode))
        return QStringLiteral("una FIFO");
    if (S_ISLNK(mode))
        return QStringLiteral("un enlace simbólico");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("un dispositivo");
    if (S_ISSOCK(mode))
        return QStringLiteral("un socket");
    return QStringLiteral("un archivo especial");
}

// The refusal of an entry that is not a folder, after its name.
QString NotFolderText(mode_t mode, uid_t owner, const QString& path)
{
    return QStringLiteral("no es una carpeta sino %1 de la cuenta %2: la cuenta %2 debe quitarlo de %3")
        .arg(S_ISREG(mode) ? QStringLiteral("un archivo") : KindOf(mode), AccountName(owner),
             QFileInfo(path).absolutePath());
}

// The refusal of an entry that is not a regular file, after its name.
QString NotRegularText(mode_t mode, uid_t owner)
{
    return QStringLiteral("no es un archivo común sino %1 de la cuenta %2: la cuenta %2 debe quitarlo de esa carpeta")
        .arg(KindOf(mode), AccountName(owner));
}

// Opens `name` as OpenRegularFile says. The descriptor, or -1 with the reason after the file's name in `why` and the
// system's error in `err` (0 when the file was refused for what it is).
int OpenChecked(const QByteArray& name, int flags, FileAccount account, int createMode, int* err, QString* why)
{
    *err = 0;
    struct stat st {};
    // Refused by its entry, unopened: opening a device may act on it, and a FIFO is never waited on.
    if (::lstat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        *why = NotRegularText(st.st_mode, st.st_uid);
        return -1;
    }
    int fd;
    do {
        fd = ::open(name.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode_t(createMode));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        *err = errno;
        // Put there meanwhile: a link (ELOOP), a socket or a FIFO without a reader (ENXIO), a folder (EISDIR).
        if (::lstat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
            *err = 0;
            *why = NotRegularText(st.st_mode, st.st_uid);
        } else {
            *why = SystemErrorText(*err);
        }
        return -1;
    }
    if (const Status regular = CheckRegularFile(fd, account); !regular.ok()) {
        ::close(fd);
        *why = regular.reason();
        return -1;
    }
    // A regular file reads and writes the same either way: the usual mode for whoever uses the descriptor.
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0)
        (void)::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return fd;
}

// Gives a file or folder this account has just made (or owns) the host's group and `mode`. The group may be
// refused (an account not of the database's group): the mode is set all the same.
bool GiveHostAccess(int fd, mode_t mode, long long group)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    if (group >= 0 && st.st_gid != gid_t(group))
        (void)::fchown(fd, uid_t(-1), gid_t(group));
    // A folder's setgid bit (given by a setgid parent) is kept: what is made inside takes its group.
    const mode_t keep = S_ISDIR(st.st_mode) ? (st.st_mode & S_ISGID) : 0;
    return ::fchmod(fd, mode | keep) == 0;
}

// Writes the whole of `fd`'s new contents over the file at `target` in place, under its lock: for a file of
// another account in a folder that keeps each account's files, which may be written but not renamed over. Another
// program's lock is waited for a few seconds at most. Fails with the reason, the file's name first.
Status OverwriteInPlace(const QString& target, int source)
{
    const Result<int> opened = OpenRegularFile(target, O_WRONLY);
    if (!opened.ok())
        return Fail(QFileInfo(target).isFile() && !QFileInfo(target).isSymLink() ? ForeignFileText(target)
                                                                                 : target + QLatin1Char(' ') + opened.reason());
    const int fd = *opened;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_nlink != 1) {
        ::close(fd);
        return Fail(ForeignFileText(target));
    }
    if (const Status locked = LockWithin(fd, target); !locked.ok()) {
        ::close(fd);
        return Fail(target + QLatin1Char(' ') + locked.reason());
    }
    bool ok = ::ftruncate(fd, 0) == 0 && ::lseek(source, 0, SEEK_SET) == 0;
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(source, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(fd, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            ok = w > 0;
            done += ok ? w : 0;
        }
    }
    ok = ok && ::fsync(fd) == 0;
    const int err = ok ? 0 : errno;
    if (::close(fd) != 0 || !ok)
        return Fail(SystemError(QStringLiteral("No se puede escribir"), target, err ? err : EIO));
    return {};
}

// Syncs the folder so the rename itself survives a crash. Best effort: some file systems refuse it.
void SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString SystemErrorText(int err)
{
    switch (err) {
    case EACCES:
    case EPERM:
        return QStringLiteral("permiso denegado");
    case ENOENT:
        return QStringLiteral("no existe el archivo o la carpeta");
    case ENOTDIR:
        return QStringLiteral("una parte de la ruta no es una carpeta");
    case EISDIR:
        return QStringLiteral("es una carpeta");
    case EEXIST:
        return QStringLiteral("ya existe");
    case ENOSPC:
        return QStringLiteral("no queda espacio en el disco");
    case EDQUOT:
        return QStringLiteral("se agotó la cuota de disco");
    case EROFS:
        return QStringLiteral("el sistema de archivos es de solo lectura");
    case ELOOP:
        return QStringLiteral("es un enlace simbólico");
    case ENAMETOOLONG:
        return QStringLiteral("el nombre es demasiado largo");
    case EIO:
        return QStringLiteral("error de entrada o salida");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("está en uso");
    case EAGAIN:
        return QStringLiteral("no está disponible por ahora; intente de nuevo");
    case ENOLCK:
        return QStringLiteral("el sistema no tiene bloqueos disponibles");
    default:
        return QStringLiteral("error del sistema %1").arg(err);
    }
}

QString AccountName(unsigned uid)
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid_t(uid), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(qulonglong(uid));
}

QString ForeignFileText(const QString& path)
{
    return path + QLatin1Char(' ') + ForeignOwnerText(path, QStringLiteral("reemplazarlo ni escribirlo"));
}

QString FileOwner(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return AccountName(st.st_uid);
}

void SetHostDatabase(const QString& databaseFile)
{
    const QMutexLocker lock(&g_hostMutex);
    g_hostDatabase = QFileInfo(databaseFile).absoluteFilePath();
}

HostAccess HostFileAccess()
{
    QString database;
    {
        const QMutexLocker lock(&g_hostMutex);
        database = g_hostDatabase;
    }
    HostAccess access;
    if (database.isEmpty())
        return access;
    struct stat st {};
    if (::stat(QFile::encodeName(database).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        // Never less than the owner's reading and writing: the program must read back what it writes.
        access.mode = (st.st_mode & 0666) | 0600;
        access.group = st.st_gid;
    } else if (::stat(QFile::encodeName(QFileInfo(database).absolutePath()).constData(), &st) == 0 && S_ISDIR(st.st_mode)
               && (st.st_mode & S_IWGRP)) {
        // No database yet (it is being made): a folder its group may write is shared, and so is what is made in it.
        access.mode = 0660;
        access.group = st.st_gid;
    }
    return access;
}

Status MakeHostFolder(const QString& path)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const HostAccess access = HostFileAccess();
    const mode_t mode = mode_t(access.mode | ((access.mode & 0444) >> 2));
    // The folders from the first missing one down.
    QStringList missing;
    for (QString at = clean; !at.isEmpty() && at != QLatin1String("/"); at = QFileInfo(at).path()) {
        struct stat st {};
        if (::lstat(QFile::encodeName(at).constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return Fail(QStringLiteral("No se puede crear la carpeta %1: %2 no es una carpeta").arg(clean, at));
            break;
        }
        missing.prepend(at);
    }
    for (const QString& at : missing) {
        if (::mkdir(QFile::encodeName(at).constData(), 0700) != 0 && errno != EEXIST)
            return Fail(SystemError(QStringLiteral("No se puede crear la carpeta"), at, errno));
    }
    // Made now or before by this account: given the host's group and mode, never fewer permissions than it has.
    const int fd = ::open(QFile::encodeName(clean).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return Fail(SystemError(QStringLiteral("No se puede abrir la carpeta"), clean, errno));
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid()) {
        const bool made = missing.contains(clean);
        const mode_t wanted = made ? mode : mode_t((st.st_mode & 0777) | mode);
        if ((st.st_mode & 0777) != wanted || (access.group >= 0 && st.st_gid != gid_t(access.group)))
            (void)GiveHostAccess(fd, wanted, access.group);
    }
    ::close(fd);
    for (const QString& at : missing) {
        if (at == clean)
            continue;
        const int above = ::open(QFile::encodeName(at).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (above >= 0) {
            (void)GiveHostAccess(above, mode, access.group);
            ::close(above);
        }
    }
    return {};
}

Status MakePrivateFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // Whatever is at the name already (made meanwhile too) is looked at below.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return Fail(QStringLiteral("no se puede crear: ") + SystemErrorText(errno));
    const auto foreign = [](uid_t owner) {
        return Fail(QStringLiteral("es de la cuenta %1 y no de esta: la cuenta %1 debe borrarla").arg(AccountName(owner)));
    };
    // What is at the name, told before it is opened: another account's folder this one may not open (its mode 0700)
    // is named with its owner all the same. Empty when it is a folder of this account (or nothing is there).
    struct stat st {};
    const auto refusedByEntry = [&]() -> Status {
        if (::lstat(name.constData(), &st) != 0)
            return {};
        if (!S_ISDIR(st.st_mode))
            return Fail(NotFolderText(st.st_mode, st.st_uid, path));
        if (st.st_uid != ::geteuid())
            return foreign(st.st_uid);
        return {};
    };
    if (Status entry = refusedByEntry(); !entry.ok())
        return entry;
    // Never through a link, and nothing but a folder is opened; what is opened is looked at again below, as something
    // else may have been put at the name meanwhile.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (Status entry = refusedByEntry(); !entry.ok())
            return entry;
        return Fail(QStringLiteral("no se puede abrir: ") + SystemErrorText(err));
    }
    Status checked;
    if (::fstat(fd, &st) != 0)
        checked = Fail(QStringLiteral("no se puede abrir: ") + SystemErrorText(errno));
    else if (st.st_uid != ::geteuid())
        checked = foreign(st.st_uid);
    // A mode the umask left narrower, or one given wider since: this account's alone, exactly.
    else if ((st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0)
        checked = Fail(QStringLiteral("no se le pueden poner los permisos 0700: ") + SystemErrorText(errno));
    ::close(fd);
    return checked;
}

Status CheckRegularFile(int fd, FileAccount account)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return Fail(SystemErrorText(errno));
    if (!S_ISREG(st.st_mode))
        return Fail(NotRegularText(st.st_mode, st.st_uid));
    if (account == FileAccount::Own && st.st_uid != ::geteuid())
        return Fail(QStringLiteral("es de la cuenta %1 y no de esta: la cuenta %1 debe borrarlo").arg(AccountName(st.st_uid)));
    return {};
}

Result<int> OpenRegularFile(const QString& path, int flags, FileAccount account, int createMode)
{
    int err = 0;
    QString why;
    const int fd = OpenChecked(QFile::encodeName(path), flags, account, createMode, &err, &why);
    if (fd >= 0)
        return fd;
    if ((err == EACCES || err == EPERM) && QFileInfo(path).isFile())
        return Fail(ForeignOwnerText(path, QStringLiteral("abrirlo")));
    if (err != 0)
        return Fail(QStringLiteral("no se puede abrir: ") + why);
    return Fail(why);
}

int TryLock(int fd)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return 0;
        if (errno != EINTR)
            return errno;
    }
}

Status LockWithin(int fd, const QString& path, int waitMs)
{
    const QDeadlineTimer deadline(std::max(waitMs, 0));
    for (;;) {
        const int err = TryLock(fd);
        if (err == 0)
            return {};
        if (err != EWOULDBLOCK)
            return Fail(SystemErrorText(err));
        if (deadline.hasExpired())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::clamp<qint64>(deadline.remainingTime(), 1, 20)));
    }
    struct stat st {};
    const QString owner = ::fstat(fd, &st) == 0 ? AccountName(st.st_uid) : FileOwner(path);
    return Fail(QStringLiteral("está bloqueado por otro programa (el archivo es de la cuenta %1): cierre el programa que "
                               "lo usa, o espere a que termine, e intente de nuevo")
                    .arg(owner));
}

Result<int> OpenLockFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < 10; ++attempt) {
        int err = 0;
        QString why;
        int fd = OpenChecked(name, O_RDWR, FileAccount::Any, 0600, &err, &why);
        if (fd < 0 && (err == EACCES || err == EPERM))
            fd = OpenChecked(name, O_RDONLY, FileAccount::Any, 0600, &err, &why);
        if (fd < 0 && err == ENOENT) {
            const HostAccess access = HostFileAccess();
            fd = OpenChecked(name, O_RDWR | O_CREAT | O_EXCL, FileAccount::Any, 0600, &err, &why);
            if (fd < 0 && err == EEXIST)
                continue;
            if (fd >= 0)
                (void)GiveHostAccess(fd, access.mode, access.group);
        }
        if (fd < 0) {
            if ((err == EACCES || err == EPERM) && QFileInfo(path).isFile())
                return Fail(ForeignOwnerText(path, QStringLiteral("abrirlo")));
            // No file to open, and none may be made: the folder is the one to mend, by its owner.
            if (err == EACCES || err == EPERM) {
                const QString folder = QFileInfo(path).absolutePath();
                return Fail(QStringLiteral("%1: esta cuenta no puede crear archivos en la carpeta %2, que es de la cuenta "
                                           "%3: la cuenta %3 debe darle el grupo y los permisos de la base de datos, o "
                                           "borrarla para que se cree de nuevo")
                                .arg(why, folder, FileOwner(folder)));
            }
            return Fail(why);
        }
        return fd;
    }
    return Fail(SystemErrorText(EAGAIN));
}

QRegularExpression AtomicTemporaryPattern(const QString& namePattern, QRegularExpression::PatternOptions options)
{
    return QRegularExpression(QStringLiteral("^\\.(?:%1)\\.[0-9a-f]{8}\\.tmp$").arg(namePattern), options);
}

AtomicFile::AtomicFile(const QString& path, int mode) : path_(path), mode_(mode) {}

AtomicFile::~AtomicFile() { abandon(); }

Status AtomicFile::open()
{
    abandon();
    failed_ = false;
    const QFileInfo target(path_);
    const QString folder = target.absolutePath();
    // While being written the temporary is private unless the file will be readable by others anyway.
    const int createMode = mode_ == kDefaultMode ? 0666 : 0600;
    if (mode_ == kHostMode)
        host_ = HostFileAccess();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = QStringLiteral("%1/.%2.%3.tmp")
                                 .arg(folder, target.fileName())
                                 .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
        // Read too: its contents may have to be copied over another account's file (commit).
        const int fd = ::open(QFile::encodeName(name).constData(), (kCreateFlags & ~O_WRONLY) | O_RDWR, createMode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return Fail(SystemError(QStringLiteral("No se puede crear"), name, errno));
        }
        // Held while it is written: a clean-up removes only temporaries nobody holds.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !file_.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
            ::close(fd);
            ::unlink(QFile::encodeName(name).constData());
            return Fail(QStringLiteral("No se puede abrir %1").arg(name));
        }
        fd_ = fd;
        temp_ = name;
        return {};
    }
    return Fail(QStringLiteral("No se puede crear un temporal junto a %1").arg(path_));
}

bool AtomicFile::write(const QByteArray& data)
{
    if (!isOpen() || failed_)
        return false;
    if (file_.write(data) != data.size())
        failed_ = true;
    return !failed_;
}

Status AtomicFile::commit()
{
    if (!isOpen())
        return Fail(QStringLiteral("%1 no está abierto").arg(path_));
    auto fail = [&](const QString& text) -> Status {
        abandon();
        return Fail(text);
    };
    if (failed_ || !file_.flush())
        return fail(QStringLiteral("No se puede escribir %1").arg(path_));
    // The mode: as asked, else that of the regular file being replaced (a link gives no mode of its own).
    int mode = mode_ == kHostMode ? int(host_.mode) : mode_;
    if (mode_ == kHostMode && host_.group >= 0)
        (void)::fchown(fd_, uid_t(-1), gid_t(host_.group));
    if (mode == kDefaultMode) {
        struct stat st {};
        if (::lstat(QFile::encodeName(path_).constData(), &st) == 0 && S_ISREG(st.st_mode))
            mode = int(st.st_mode & 07777);
    }
    if (mode != kDefaultMode && ::fchmod(fd_, mode_t(mode)) != 0)
        return fail(SystemError(QStringLiteral("No se pueden poner los permisos de"), temp_, errno));
    if (::fsync(fd_) != 0)
        return fail(SystemError(QStringLiteral("No se puede escribir"), path_, errno));
    // Another account's file in a folder that keeps each account's files: its contents are replaced.
    struct stat target {};
    const bool foreign = ::lstat(QFile::encodeName(path_).constData(), &target) == 0 && target.st_uid != ::geteuid();
    if (foreign && S_ISREG(target.st_mode)) {
        struct stat folder {};
        if (::stat(QFile::encodeName(QFileInfo(path_).absolutePath()).constData(), &folder) == 0
            && (folder.st_mode & S_ISVTX) && folder.st_uid != ::geteuid()) {
            const Status written = OverwriteInPlace(path_, fd_);
            abandon();
            return written;
        }
    }
    file_.close();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(QFile::encodeName(temp_).constData());
        temp_.clear();
        return Fail(SystemError(QStringLiteral("No se puede escribir"), path_, err));
    }
    if (::rename(QFile::encodeName(temp_).constData(), QFile::encodeName(path_).constData()) != 0) {
        const int err = errno;
        ::unlink(QFile::encodeName(temp_).constData());
        temp_.clear();
        if (foreign && !S_ISREG(target.st_mode))
            return Fail(path_ + QLatin1Char(' ') + NotRegularText(target.st_mode, target.st_uid));
        if (foreign && (err == EPERM || err == EACCES))
            return Fail(ForeignFileText(path_));
        return Fail(SystemError(QStringLiteral("No se puede reemplazar"), path_, err));
    }
    temp_.clear();
    SyncFolder(QFileInfo(path_).absolutePath());
    return {};
}

void AtomicFile::abandon()
{
    if (file_.isOpen())
        file_.close();
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.isEmpty()) {
        ::unlink(QFile::encodeName(temp_).constData());
        temp_.clear();
    }
}

Status WriteFileAtomically(const QString& path, const QByteArray& data, int mode)
{
    AtomicFile f(path, mode);
    if (Status opened = f.open(); !opened.ok())
        return opened;
    if (!f.write(data))
        return Fail(QStringLiteral("No se puede escribir %1").arg(path));
    return f.commit();
}

Result<std::unique_ptr<QFile>> CreateNewFile(const QString& path, int mode)
{
    // Read before the file is there: it may be the database itself.
    const HostAccess host = mode == kHostMode ? HostFileAccess() : HostAccess{};
    const int fd = ::open(QFile::encodeName(path).constData(), kCreateFlags, mode == kDefaultMode ? 0666 : 0600);
    if (fd < 0) {
        return Fail(SystemError(QStringLiteral("No se puede crear"), path, errno));
    }
    if (mode == kHostMode ? !GiveHostAccess(fd, host.mode, host.group)
                          : mode != kDefaultMode && ::fchmod(fd, mode_t(mode)) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(QFile::encodeName(path).constData());
        return Fail(SystemError(QStringLiteral("No se pueden poner los permisos de"), path, err));
    }
    auto file = std::make_unique<QFile>(path);
    if (!file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(QFile::encodeName(path).constData());
        return Fail(QStringLiteral("No se puede abrir %1").arg(path));
    }
    return file;
}

bool RemoveUnheldFile(const QString& path, RemovedFile* removed)
{
    const QByteArray name = QFile::encodeName(path);
    const Result<int> opened = OpenRegularFile(path, O_RDONLY);
    if (!opened.ok())
        return false; // not there, or not a regular file: left as it is
    const int fd = *opened;
    // Only the file locked: not another one put at its name meanwhile.
    struct stat held {
    }, named{};
    const bool gone = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0
                      && ::lstat(name.constData(), &named) == 0 && held.st_dev == named.st_dev
                      && held.st_ino == named.st_ino && ::unlink(name.constData()) == 0;
    ::close(fd);
    if (gone && removed)
        *removed = {quint64(held.st_dev), quint64(held.st_ino), quint64(held.st_nlink)};
    return gone;
}

FileRead ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray* contents, bool followLink)
{
    const QByteArray name = QFile::encodeName(path);
    // What is at the name is looked at before it is opened: a device or a FIFO is never opened (opening one may act
    // on it). What is opened is looked at again below, for an entry put there meanwhile.
    struct stat before {};
    if ((followLink ? ::stat(name.constData(), &before) : ::lstat(name.constData(), &before)) != 0)
        return FileRead::Missing;
    if (!S_ISREG(before.st_mode))
        return !followLink && S_ISLNK(before.st_mode) ? FileRead::Missing : FileRead::NotRegular;
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
    int fd;
    do {
        fd = ::open(name.constData(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return FileRead::Missing;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FileRead::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return FileRead::Failed;
    if (!S_ISREG(st.st_mode))
        return FileRead::NotRegular;
    if (st.st_size > maxBytes)
        return FileRead::TooLarge;
    // The file may still grow while it is read: never more than the cap.
    const QByteArray data = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return FileRead::Failed;
    if (data.size() > maxBytes)
        return FileRead::TooLarge;
    *contents = data;
    return FileRead::Ok;
}

} // namespace rt
