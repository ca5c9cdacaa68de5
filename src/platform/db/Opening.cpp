#include "platform/db/Opening.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db::detail {

namespace {

// The files SQLite keeps beside a database file: its rollback journal, its write-ahead log and the log's index.
constexpr const char* kSideSuffixes[] = {"-journal", "-wal", "-shm"};

DbError Changed(const CheckedFile& file)
{
    return ChangedWhileOpening(file.name);
}

} // namespace

DbError ChangedWhileOpening(const QString& name)
{
    return DbError::make(jet::SideFileUnusable, QStringLiteral("%1 cambió mientras se abría").arg(name));
}

CheckedFile ExamineFile(const QString& name)
{
    CheckedFile file;
    file.name = name;
    file.path = name;
    if (name.isEmpty())
        return file;
    const QString resolved = QFileInfo(name).canonicalFilePath();
    if (!resolved.isEmpty())
        file.path = resolved;
    const QByteArray path = QFile::encodeName(file.path);
    struct stat st {};
    // A link left at the name leads nowhere (or in a loop): there is no file.
    if (::lstat(path.constData(), &st) != 0 || S_ISLNK(st.st_mode))
        return file;
    // A folder, a FIFO, a device: never opened (a FIFO would wait for a writer).
    if (!S_ISREG(st.st_mode)) {
        file.kind = FileKind::Other;
        return file;
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        file.kind = errno == ENOENT || errno == ELOOP ? FileKind::Missing : FileKind::Unreadable;
        return file;
    }
    struct stat held {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
        ::close(fd);
        file.kind = FileKind::Other;
        return file;
    }
    file.device = held.st_dev;
    file.inode = held.st_ino;
    static const QByteArray kHeader("SQLite format 3\0", 16);
    char header[16];
    qsizetype got = 0;
    while (got < qsizetype(sizeof header)) {
        const ssize_t n = ::read(fd, header + got, sizeof header - size_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    file.kind = QByteArray(header, got) == kHeader ? FileKind::Database : FileKind::Other;
    return file;
}

DbError CheckSideFiles(const QString& path)
{
    for (const char* suffix : kSideSuffixes) {
        const QString side = path + QLatin1String(suffix);
        struct stat st {};
        if (::lstat(QFile::encodeName(side).constData(), &st) != 0)
            continue;
        if (!S_ISREG(st.st_mode))
            return DbError::make(jet::SideFileUnusable, QStringLiteral("%1 no es un archivo común").arg(side));
        if (st.st_nlink > 1)
            return DbError::make(jet::SideFileUnusable,
                                 QStringLiteral("%1 es también otro archivo (tiene %2 nombres)").arg(side).arg(qulonglong(st.st_nlink)));
    }
    return {};
}

void CloseConnection::operator()(sqlite3* h) const
{
    sqlite3_close_v2(h);
}

Result<Connection> OpenCheckedFile(const CheckedFile& file, int flags, const std::function<DbError(int rc)>& failed)
{
    const QByteArray path = QFile::encodeName(file.path);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.constData(), &raw, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
    Connection h(raw);
    if (rc != SQLITE_OK) {
        // The resolved path had no link when it was checked: one there now is a name swapped meanwhile.
        if (h && sqlite3_extended_errcode(h.get()) == SQLITE_CANTOPEN_SYMLINK)
            return Changed(file);
        return failed(rc);
    }
    // SQLite opens the database file itself and leaves its side files until the first statement. The file it
    // holds is the one checked when the name SQLite resolved is the one checked (its side files are named after
    // it), SQLite finds its own file at that name (same inode), and the name is still the regular file checked.
    const char* held = sqlite3_db_filename(h.get(), "main");
    if (!held || QFile::decodeName(held) != file.path)
        return Changed(file);
    int moved = 1;
    if (sqlite3_file_control(h.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || moved != 0)
        return Changed(file);
    struct stat now {};
    if (::lstat(path.constData(), &now) != 0 || !S_ISREG(now.st_mode) || now.st_dev != file.device || now.st_ino != file.inode)
        return Changed(file);
    // The side files SQLite will open are those beside the checked file: checked again now that nothing can
    // lead SQLite elsewhere.
    if (DbError side = CheckSideFiles(file.path); !side.ok())
        return side;
    return Result<Connection>(std::move(h));
}

} // namespace db::detail
