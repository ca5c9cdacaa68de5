#include "platform/runtime/SafeFile.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace {

constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

QString SystemError(const QString& what, const QString& path, int err)
{
    return QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(err)));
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
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = QStringLiteral("%1/.%2.%3.tmp")
                                 .arg(folder, target.fileName())
                                 .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
        const int fd = ::open(QFile::encodeName(name).constData(), kCreateFlags, createMode);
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
    int mode = mode_;
    if (mode == kDefaultMode) {
        struct stat st {};
        if (::lstat(QFile::encodeName(path_).constData(), &st) == 0 && S_ISREG(st.st_mode))
            mode = int(st.st_mode & 07777);
    }
    if (mode != kDefaultMode && ::fchmod(fd_, mode_t(mode)) != 0)
        return fail(SystemError(QStringLiteral("No se pueden poner los permisos de"), temp_, errno));
    if (::fsync(fd_) != 0)
        return fail(SystemError(QStringLiteral("No se puede escribir"), path_, errno));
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
    const int fd = ::open(QFile::encodeName(path).constData(), kCreateFlags, mode == kDefaultMode ? 0666 : 0600);
    if (fd < 0) {
        return Fail(SystemError(QStringLiteral("No se puede crear"), path, errno));
    }
    if (mode != kDefaultMode && ::fchmod(fd, mode_t(mode)) != 0) {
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

bool RemoveUnheldFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool removed = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
}

FileRead ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray* contents, bool followLink)
{
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), flags);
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
