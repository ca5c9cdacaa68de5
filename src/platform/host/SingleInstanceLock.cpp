#include "platform/host/SingleInstanceLock.h"

#include "platform/runtime/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

// The name only names a file: anything but letters, digits, '.', '-' and '_' becomes '_'.
QString safeFileStem(const QString& name)
{
    QString out;
    for (QChar c : name) {
        const bool ok = (c.unicode() < 128 && c.isLetterOrNumber()) || c == u'-' || c == u'_' || c == u'.';
        out.append(ok ? c : QChar(u'_'));
    }
    if (out.isEmpty() || out.startsWith(u'.'))
        out.prepend(u'_');
    // Within the length a file name may have, whatever the environment holds.
    out.truncate(200);
    return out;
}

// The runtime folder ($XDG_RUNTIME_DIR), which the system makes for the account alone; else, in the temporary
// folder, which every account may write, a folder of the account alone that the program makes and checks
// (`temporary`), named as Qt names the runtime folder it makes there: "runtime-<account>".
QString defaultDirectory(bool* temporary = nullptr)
{
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const bool inRuntime = !runtime.isEmpty() && QDir(runtime).exists();
    if (temporary)
        *temporary = !inRuntime;
    if (inRuntime)
        return runtime;
    return QDir(QDir::tempPath()).filePath(safeFileStem(QStringLiteral("runtime-") + rt::AccountName(::geteuid())));
}

} // namespace

QString SingleInstanceLock::sessionScope()
{
    QStringList parts;
    QString x11 = qEnvironmentVariable("DISPLAY").trimmed();
    // ":0" and ":0.0" are the same display: the screen number does not count.
    const qsizetype colon = x11.lastIndexOf(u':');
    const qsizetype dot = x11.lastIndexOf(u'.');
    if (colon >= 0 && dot > colon)
        x11.truncate(dot);
    if (!x11.isEmpty())
        parts << QStringLiteral("x") + x11;
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY").trimmed();
    if (!wayland.isEmpty())
        parts << QStringLiteral("w") + wayland;
    const QString session = qEnvironmentVariable("XDG_SESSION_ID").trimmed();
    if (!session.isEmpty())
        parts << QStringLiteral("s") + session;
    return parts.isEmpty() ? QStringLiteral("nodisplay") : parts.join(u'-');
}

QString SingleInstanceLock::lockFilePathFor(const QString& name, const QString& directory)
{
    const QString dir = directory.isEmpty() ? defaultDirectory() : directory;
    // Per user, since the temporary folder is shared, and per session and display.
    return QDir(dir).filePath(safeFileStem(name + u'-' + QString::number(getuid()) + u'-' + sessionScope())
                              + QStringLiteral(".lock"));
}

SingleInstanceLock::~SingleInstanceLock() { release(); }

bool SingleInstanceLock::tryLock(const QString& name)
{
    bool temporary = false;
    const QString folder = directory_.isEmpty() ? defaultDirectory(&temporary) : directory_;
    const QString path = lockFilePathFor(name, folder);
    if (fd_ >= 0) {
        if (path == path_)
            return true;
        release();
    }
    refusal_.clear();
    if (temporary) {
        // Anything another account put at its name is neither used nor changed.
        if (const rt::Status made = rt::MakePrivateFolder(folder); !made.ok()) {
            refusal_ = QStringLiteral("La carpeta del archivo de bloqueo %1 %2").arg(folder, made.reason());
            return false;
        }
    }
    // Opened as no other file: anything at the name but a regular file of this account is refused, unopened.
    const rt::Result<int> opened = rt::OpenRegularFile(path, O_RDWR | O_CREAT, rt::FileAccount::Own);
    if (!opened.ok()) {
        refusal_ = QStringLiteral("El archivo de bloqueo %1 %2").arg(path, opened.reason());
        return false;
    }
    const int fd = *opened;
    if (const int err = rt::TryLock(fd); err != 0) {
        ::close(fd);
        if (err != EWOULDBLOCK)
            refusal_ = QStringLiteral("El archivo de bloqueo %1 no se puede bloquear: %2").arg(path, rt::SystemErrorText(err));
        return false;
    }
    fd_ = fd;
    path_ = path;
    return true;
}

void SingleInstanceLock::release()
{
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
    // The file stays: removing it could let a third program lock a fresh file while a second one
    // still holds the old one.
}

} // namespace host
