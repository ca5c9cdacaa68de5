// The opening's check of a log left at a database's name, and the moving of a connection's log into the file it
// holds. The record's format is in LogRecordFormat, the pages' hashes in PageHashes, the VFS in LogVfs and the
// checkpoint rules in CheckpointRules.

#include "platform/db/LogRecord.h"

#include "platform/db/CheckpointRules.h"
#include "platform/db/Database.h"
#include "platform/db/LogRecordFormat.h"
#include "platform/db/LogVfs.h"
#include "platform/db/Opening.h"
#include "platform/runtime/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QRegularExpression>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db::detail {

namespace {

// An opening that meets a log started by a program of the same file between its reading of the log and of the
// record looks again, this often and this far apart.
constexpr int kLooks = 3;
constexpr std::chrono::milliseconds kLookPause(20);

// `path` as a shell takes it in a command a message gives: as it is when it holds nothing a shell reads otherwise,
// else in single quotes.
QString ShellWord(const QString& path)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./,:+=@%-]+$"));
    if (plain.match(path).hasMatch())
        return path;
    QString quoted = path;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// What the opening found of a log with pages at the name.
enum class LogFound {
    OfFile,        // the file's own: the record shows it, and the file's bytes are a state the record keeps
    OfAnotherFile, // a record of another file, or a file whose bytes are none the record keeps
    Untold,        // no record, a damaged one, or one of another log of the file: nothing tells whose it is
};

struct LogCheck {
    LogFound found = LogFound::OfFile;
    QString why; // for Untold: what is wrong with the record
};

LogCheck LookAtLog(const QByteArray& path, const QByteArray& log, const std::string& recordPath, const FileIdentity& file)
{
    const int fd = ::open(log.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st {};
    unsigned char header[kLogHeader];
    const bool hasPages = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= kLogHeader + kFrameHeader
                          && ReadWhole(fd, header, sizeof header, 0) && IsLogHeader(header);
    // A log that is absent, holds no page or has no valid header is nothing SQLite would apply.
    if (!hasPages) {
        ::close(fd);
        return {};
    }
    // The log first, then the record: a program of this file that starts a new log meanwhile has written the record
    // of that log before its header. The record's hashes are read as far as the file's pages can go.
    const int db = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat dbStat {};
    FileIdentity opened;
    const bool same = db >= 0 && ::fstat(db, &dbStat) == 0 && IdentityOf(db, &opened) && opened == file;
    RecordHead record;
    PageHashes hashes;
    const RecordFound read = ReadRecord(recordPath, &record, &hashes, same ? PageCount(std::uint64_t(dbStat.st_size), 512) : 0);
    LogCheck check;
    if (read == RecordFound::Missing)
        check = {LogFound::Untold, QStringLiteral("falta")};
    else if (read == RecordFound::Damaged)
        check = {LogFound::Untold, QStringLiteral("está dañado")};
    else if (read == RecordFound::Earlier)
        check = {LogFound::Untold, QStringLiteral("es de una versión anterior de los programas")};
    else if (!OfFile(record, file) || !same)
        check = {LogFound::OfAnotherFile, {}};
    else if (!HasSalts(record, header + kSaltsAt))
        check = {LogFound::Untold, QStringLiteral("es de otro -wal de este archivo")};
    else if (!IsRecordedState(record, hashes, db, fd))
        // Bytes copied over the file in place (a backup put back after a crash) keep its identity, and are not
        // what the log's pages were written on.
        check = {LogFound::OfAnotherFile, {}};
    if (db >= 0)
        ::close(db);
    ::close(fd);
    return check;
}

} // namespace

DbError RecordNotWritten(const QString& database)
{
    const QString record = database + QLatin1String(kRecordSuffix);
    // A record another account left, which this one may not write: whose it is and what that account must do.
    const QString owner = rt::FileOwner(record);
    if (!owner.isEmpty() && owner != rt::AccountName(::geteuid()))
        return DbError::make(jet::DiskError, rt::ForeignFileText(record));
    return DbError::make(jet::DiskError, QStringLiteral("no se puede escribir %1").arg(record));
}

namespace {

// The program's first checkpoint stopped by its record, until the program has told it.
struct StoppedCheckpoints {
    std::mutex mutex;
    enum class State { None,
                       Kept,
                       Told } state = State::None;
    DbError first;
    std::function<void()> notice;
};

StoppedCheckpoints& StoppedKept()
{
    static StoppedCheckpoints stopped;
    return stopped;
}

// The log's pages wait for a record that cannot be written: whose the record is, and what brings them into the file.
DbError StoppedCheckpointError(const QString& database)
{
    const QString log = database + QStringLiteral("-wal");
    const QString record = database + QLatin1String(kRecordSuffix);
    const QString owner = rt::FileOwner(record);
    const QString waiting = QStringLiteral("%1 guarda cambios grabados que no pasaron a %2, y no pasarán mientras ").arg(log, database);
    const QString copy = QStringLiteral(": una copia de %1 sola no los tiene. ").arg(database);
    if (!owner.isEmpty() && owner != rt::AccountName(::geteuid()))
        return DbError::make(jet::DiskError,
                             waiting
                                 + QStringLiteral("%1 sea de la cuenta %2 y esta cuenta no pueda escribirlo").arg(record, owner)
                                 + copy
                                 + QStringLiteral("La cuenta %1 debe darle el grupo y los permisos de la base de datos: "
                                                  "chgrp \"$(stat -c %G %2)\" %3 && chmod --reference=%2 %3")
                                       .arg(owner, ShellWord(database), ShellWord(record)));
    return DbError::make(jet::DiskError,
                         waiting + QStringLiteral("no se pueda escribir %1").arg(record) + copy
                             + QStringLiteral("Dé a esta cuenta permiso de escritura sobre él y revise que el disco "
                                              "tenga espacio: chmod u+w %1")
                                   .arg(ShellWord(record)));
}

} // namespace

void NoteStoppedCheckpoint(const char* database) noexcept
{
    try {
        StoppedCheckpoints& stopped = StoppedKept();
        std::function<void()> notice;
        {
            const std::lock_guard<std::mutex> lock(stopped.mutex);
            if (stopped.state != StoppedCheckpoints::State::None)
                return;
            stopped.first = StoppedCheckpointError(QFile::decodeName(database));
            stopped.state = StoppedCheckpoints::State::Kept;
            notice = stopped.notice;
        }
        // Told from the application's thread once the layer's call is over, never from inside SQLite.
        if (QCoreApplication* app = QCoreApplication::instance(); app && notice)
            QMetaObject::invokeMethod(app, std::move(notice), Qt::QueuedConnection);
    } catch (...) { // NOLINT(bugprone-empty-catch): nothing may leave SQLite's calls
        // Kept without its notice: the program tells it when it closes the database.
    }
}

DbError CheckLogBelongs(const QString& path, const FileIdentity& file)
{
    const QByteArray name = QFile::encodeName(path);
    const QByteArray log = name + "-wal";
    const QByteArray recordPath = name + kRecordSuffix;
    LogCheck check;
    for (int look = 0; look < kLooks; ++look) {
        if (look > 0)
            std::this_thread::sleep_for(kLookPause);
        try {
            check = LookAtLog(name, log, recordPath.toStdString(), file);
        } catch (...) {
            check = {LogFound::Untold, QStringLiteral("no se pudo leer")};
        }
        if (check.found == LogFound::OfFile)
            return {};
    }
    const QString logName = QFile::decodeName(log);
    if (check.found == LogFound::Untold) {
        // The log is most likely the file's own: SQLite itself brings it into the file, once copies of both are kept.
        const QString recordName = QFile::decodeName(recordPath);
        const QString owner = rt::FileOwner(recordName);
        const QString record = owner.isEmpty() ? recordName : QStringLiteral("%1, de la cuenta %2,").arg(recordName, owner);
        return DbError::make(jet::SideFileUnusable,
                             QStringLiteral("%1 puede guardar cambios de este archivo que no pasaron a él, y no se puede "
                                            "saber si son suyos: %2 %3. Con todos los programas cerrados, guarde una "
                                            "copia de los dos y pase el -wal al archivo: cp -p %4 %5 && cp -p %6 %7 && "
                                            "sqlite3 %4 \"PRAGMA wal_checkpoint(TRUNCATE);\"")
                                 .arg(logName, record, check.why, ShellWord(path), ShellWord(path + QStringLiteral(".antes")),
                                      ShellWord(logName), ShellWord(logName + QStringLiteral(".antes"))));
    }
    // The log's changes are another file's, which keeps them: the log is moved aside, never applied here.
    return DbError::make(jet::SideFileUnusable,
                         QStringLiteral("%1 guarda cambios hechos en otro archivo (una carpeta copiada mientras estaba en "
                                        "uso o tras una caída, u otro archivo puesto con ese nombre): el archivo "
                                        "original los conserva. Con todos los programas cerrados, aparte el -wal: mv %2 %3 "
                                        "&& rm -f %4 %5")
                             .arg(logName, ShellWord(logName), ShellWord(logName + QStringLiteral(".descartado")),
                                  ShellWord(path + QStringLiteral("-shm")), ShellWord(path + QLatin1String(kRecordSuffix))));
}

void RemoveLeftTemporaries(const QString& path)
{
    const QFileInfo database(path);
    const QDir folder = database.absoluteDir();
    const QString pattern = QLatin1Char('.') + database.fileName() + QLatin1String(kRecordSuffix) + QStringLiteral(".*.tmp");
    for (const QString& name : folder.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System))
        (void)rt::RemoveUnheldFile(folder.filePath(name));
}

void MovePagesIntoHeldFile(sqlite3* h, bool wait)
{
    if (!h || StillAtItsName(h))
        return;
    sqlite3_file* file = nullptr;
    GuardedFile* log = sqlite3_file_control(h, "main", SQLITE_FCNTL_JOURNAL_POINTER, &file) == SQLITE_OK
                           ? GuardedOrNull(file)
                           : nullptr;
    if (!log || !log->isLog || !LogOfHeldFile(log))
        return;
    if (!sqlite3_get_autocommit(h))
        (void)sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    if (wait)
        (void)sqlite3_wal_checkpoint_v2(h, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    else
        (void)EmptyLogWithoutWaiting(h, "main");
}

bool EmptyLogWithoutWaiting(sqlite3* h, const char* schema)
{
    const ConnectionLock connection(h);
    // The connection's own wait (the layer's, or one a caller set with PRAGMA busy_timeout) comes back after.
    int timeoutMs = Database::kBusyTimeoutMs;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "PRAGMA busy_timeout", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        timeoutMs = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_busy_timeout(h, 0);
    const int rc = sqlite3_wal_checkpoint_v2(h, schema, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_busy_timeout(h, timeoutMs);
    // Without synchronous writes the checkpoint syncs nothing: its end is here.
    bool settled = true;
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(h, schema, SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && IsHeldDatabase(file)) {
        try {
            settled = EndWriting(GuardedOrNull(file));
        } catch (...) {
            // The record stays marked Checkpointing: an opening takes the file as that state allows.
            settled = false;
        }
    }
    return rc == SQLITE_OK && settled;
}

ConnectionLock::ConnectionLock(sqlite3* h, bool wait) : mutex_(h ? sqlite3_db_mutex(h) : nullptr)
{
    if (wait)
        sqlite3_mutex_enter(mutex_);
    else
        taken_ = !mutex_ || sqlite3_mutex_try(mutex_) == SQLITE_OK;
}

ConnectionLock::~ConnectionLock()
{
    if (taken_)
        sqlite3_mutex_leave(mutex_);
}

} // namespace db::detail

namespace db {

DbError TakeStoppedCheckpoint()
{
    detail::StoppedCheckpoints& stopped = detail::StoppedKept();
    const std::lock_guard<std::mutex> lock(stopped.mutex);
    if (stopped.state != detail::StoppedCheckpoints::State::Kept)
        return {};
    stopped.state = detail::StoppedCheckpoints::State::Told;
    return std::exchange(stopped.first, {});
}

void SetStoppedCheckpointNotice(std::function<void()> notice)
{
    detail::StoppedCheckpoints& stopped = detail::StoppedKept();
    const std::lock_guard<std::mutex> lock(stopped.mutex);
    stopped.notice = std::move(notice);
}

} // namespace db
