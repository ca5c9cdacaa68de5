#include "platform/db/Database.h"
#include "platform/db/FailureHook.h"
#include "platform/db/JetLike.h"
#include "platform/db/LogRecord.h"
#include "platform/db/LogEmptying.h"
#include "platform/db/Opening.h"
#include "platform/db/Password.h"
#include "platform/db/SqlUtil.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/SafeFile.h"
#include "platform/runtime/Strings.h"

#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <sqlite3.h>

#include <chrono>
#include <thread>
#include <vector>

#include <fcntl.h>

#include <sys/stat.h>
#include <unistd.h>

namespace db {

using detail::ExecRaw;
using detail::Quote;
using detail::Prepared;
using detail::ChangedWhileOpening;
using detail::CheckedFile;
using detail::CheckSideFiles;
using detail::Connection;
using detail::ExamineFile;
using detail::FileKind;
using detail::OpenCheckedFile;

namespace {

QString TextArg(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(p, sqlite3_value_bytes(v));
}

void ResultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_result_text64(ctx, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

bool AnyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

void FnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const int start = sqlite3_value_int(argv[1]);
    const int len = argc > 2 ? sqlite3_value_int(argv[2]) : -1;
    ResultText(ctx, rt::Mid(TextArg(argv[0]), start, len));
}

void FnLen(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, rt::Len(TextArg(argv[0])));
}

// A one-argument text function: Null in, Null out.
template <QString (*Convert)(const QString&)>
void FnText(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    ResultText(ctx, Convert(TextArg(argv[0])));
}

void FnVal(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_int(ctx, 0);
    const rt::Decimal d = rt::Val(TextArg(argv[0]));
    if (d == d.truncate())
        sqlite3_result_int64(ctx, d.toInt64());
    else
        sqlite3_result_double(ctx, d.toDouble());
}

void FnFormat(sqlite3_context* ctx, int /*argc*/, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QString pattern = sqlite3_value_type(argv[1]) == SQLITE_NULL ? QString() : TextArg(argv[1]);
    QVariant value;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
        value = QVariant(qlonglong(sqlite3_value_int64(argv[0])));
        break;
    case SQLITE_FLOAT:
        value = QVariant(sqlite3_value_double(argv[0]));
        break;
    default:
        value = QVariant(TextArg(argv[0])); // a DATE column's ISO text is read as a date
        break;
    }
    ResultText(ctx, rt::FormatValue(value, pattern));
}

void FnJetLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, JetLike(TextArg(argv[0]), TextArg(argv[1])) ? 1 : 0);
}

void RegisterFunctions(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "mid", 2, flags, nullptr, FnMid, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "mid", 3, flags, nullptr, FnMid, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "len", 1, flags, nullptr, FnLen, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ucase", 1, flags, nullptr, FnText<rt::UCase>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "lcase", 1, flags, nullptr, FnText<rt::LCase>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "val", 1, flags, nullptr, FnVal, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "format", 2, flags, nullptr, FnFormat, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "jetlike", 2, flags, nullptr, FnJetLike, nullptr, nullptr, nullptr);
}

// A database that was read-only to a program that opened it keeps the -wal and -shm files SQLite made then,
// with the database's mode of that moment: read-only. Once the database may be written again, every writer
// would fail on them. Such files of this user get the database's mode back before the connection is made
// (their contents stay: the -wal may hold committed transactions, and the -shm may be in use).
// Each file is changed through its own descriptor, opened without following a link: a name swapped meanwhile is
// left alone.
void RestoreJournalModes(const QString& dbPath)
{
    const QByteArray base = QFile::encodeName(dbPath);
    struct stat db {};
    if (::stat(base.constData(), &db) != 0 || ::access(base.constData(), R_OK | W_OK) != 0)
        return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const QByteArray side = base + suffix;
        const int fd = ::open(side.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        const mode_t wanted = db.st_mode & 07777;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid()
            && (st.st_mode & 07777) != wanted && (st.st_mode & S_IWUSR) == 0)
            (void)::fchmod(fd, wanted);
        ::close(fd);
    }
}

// A program of another account that could only read the database leaves its -wal and -shm files behind, owned by
// that account with the database's mode of reading: SQLite made them for its reading and could not remove them
// at its end, as only a connection that may write the database can. No connection of this account could write
// them, and every write of the database would be refused as read-only. So, when this account may write the
// database and cannot write such a file: with the database locked exclusively (no connection of any program
// holds the log or its index meanwhile, nor can start to), the files that cannot be written are removed, a log
// only while it holds nothing (SQLite makes both anew, as this account's). When that cannot be done (a program
// still holds them, the log holds transactions, the folder does not let them go) the opening is refused with
// the files' names and their owner.
DbError RecoverForeignSideFiles(const CheckedFile& file)
{
    const QByteArray base = QFile::encodeName(file.path);
    if (::faccessat(AT_FDCWD, base.constData(), R_OK | W_OK, AT_EACCESS) != 0)
        return {}; // a reader: it uses the files as they are, or makes its own
    struct Side {
        QByteArray path;
        struct stat st;
    };
    std::vector<Side> foreign;
    for (const char* suffix : {"-wal", "-shm"}) {
        Side side{base + suffix, {}};
        if (::lstat(side.path.constData(), &side.st) == 0 && S_ISREG(side.st.st_mode)
            && ::faccessat(AT_FDCWD, side.path.constData(), R_OK | W_OK, AT_EACCESS) != 0)
            foreign.push_back(side);
    }
    if (foreign.empty())
        return {};

    auto refusal = [&](const QString& why) {
        QStringList names;
        QStringList owners;
        for (const Side& side : foreign) {
            names << QFile::decodeName(side.path);
            const QString owner = rt::AccountName(side.st.st_uid);
            if (!owners.contains(owner))
                owners << owner;
        }
        return DbError::make(jet::SideFileUnusable,
                             QStringLiteral("%1: de la cuenta %2, que esta cuenta no puede escribir; %3")
                                 .arg(names.join(QStringLiteral(", ")), owners.join(QStringLiteral(", ")), why));
    };

    // Locked exclusively: in WAL mode a connection holds its shared lock on the database as long as it is open.
    // In exclusive locking mode this connection keeps its log index in its own memory and never opens the -shm.
    auto opened = OpenCheckedFile(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                                  [](int) { return DbError::make(jet::DatabaseLocked); });
    if (!opened.ok() && opened.error().number == jet::SideFileUnusable)
        return opened.error();
    const Connection h = opened.ok() ? opened.take() : Connection();
    int rc = h ? SQLITE_OK : SQLITE_CANTOPEN;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(h.get(), Database::kBusyTimeoutMs);
        rc = ExecRaw(h.get(), QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"), {}, detail::Counting::Uncounted);
    }
    if (rc == SQLITE_OK)
        rc = ExecRaw(h.get(), QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, detail::Counting::Uncounted);
    DbError result;
    if (rc != SQLITE_OK) {
        result = refusal(QStringLiteral("otro programa los tiene en uso"));
    } else {
        for (const Side& side : foreign) {
            struct stat now {};
            if (::lstat(side.path.constData(), &now) != 0)
                continue;
            if (side.path.endsWith("-wal") && now.st_size > 0) {
                result = refusal(QStringLiteral("el registro guarda transacciones que sólo su cuenta puede pasar a la base"));
                break;
            }
            if (::unlink(side.path.constData()) != 0) {
                result = refusal(QStringLiteral("la carpeta no deja quitarlos"));
                break;
            }
        }
    }
    return result;
}

// The first statements of a connection. Reading the schema proves the file is a database we may read; switching
// to WAL needs the file not to be held exclusively by someone else. The schema is read inside one read
// transaction: the schema a statement is prepared against and the one its step finds are then one snapshot, so
// programs that keep dropping and creating tables meanwhile cannot send it back to be prepared again and again.
// A "database schema has changed" met all the same (the snapshot taken while a schema was being read) is tried
// again within the busy timeout, like a lock.
int FirstStatements(sqlite3* h)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        int rc = ExecRaw(h, QStringLiteral("BEGIN DEFERRED"), {}, detail::Counting::Uncounted);
        if (rc == SQLITE_OK) {
            rc = ExecRaw(h, QStringLiteral("SELECT count(*) FROM sqlite_master"));
            // A database already in WAL keeps it inside the snapshot; another needs the switch outside any
            // transaction.
            bool wal = false;
            if (rc == SQLITE_OK) {
                Prepared mode(h, QStringLiteral("PRAGMA journal_mode"), detail::Counting::Uncounted);
                rc = mode.ok() ? mode.step() : mode.prepareResult();
                if (rc == SQLITE_ROW) {
                    wal = detail::ColumnValue(mode.get(), 0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
                    rc = SQLITE_OK;
                }
            }
            if (rc == SQLITE_OK && wal)
                rc = ExecRaw(h, QStringLiteral("PRAGMA journal_mode=WAL"));
            const int end = ExecRaw(h, rc == SQLITE_OK ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"), {},
                                    detail::Counting::Uncounted);
            if (rc == SQLITE_OK)
                rc = end;
            if (rc == SQLITE_OK && !wal)
                rc = ExecRaw(h, QStringLiteral("PRAGMA journal_mode=WAL"));
        }
        if ((rc & 0xff) != SQLITE_SCHEMA || clock.elapsed() >= Database::kBusyTimeoutMs)
            return rc;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Opens a connection on the checked file (an empty one only when this layer has just made it) and prepares it
// (WAL, busy timeout, functions). A failure of SQLite becomes the caller's error through `failed`.
Result<Connection> OpenConnection(const CheckedFile& file, const std::function<DbError(int rc)>& failed)
{
    auto opened = OpenCheckedFile(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, failed);
    if (!opened.ok())
        return opened.error();
    Connection h = opened.take();
    sqlite3_extended_result_codes(h.get(), 1);
    sqlite3_busy_timeout(h.get(), Database::kBusyTimeoutMs);
    if (const int rc = FirstStatements(h.get()); rc != SQLITE_OK)
        return failed(rc);
    RegisterFunctions(h.get());
    return Result<Connection>(std::move(h));
}

// Checks an account against the workgroup file, which is only read (but for the one-time move of an old account
// to the current password form).
DbError CheckLogon(const CheckedFile& file, const QString& user, const QString& password)
{
    const QString& path = file.path;
    // A file that is no database is never handed to SQLite (which would write a header into an empty one); as a
    // workgroup it is one that cannot be read.
    if (file.kind != FileKind::Database)
        return DbError::make(jet::WorkgroupMissing, path);
    auto stepError = [&path](int rc) {
        if (rc == detail::kInjectedFailure)
            return DbError::make(jet::DiskError, detail::InjectedDescription());
        if ((rc & 0xff) == SQLITE_IOERR)
            return DbError::make(jet::DiskError, path);
        return DbError::make(jet::WorkgroupMissing, path);
    };
    auto opened = OpenCheckedFile(file, SQLITE_OPEN_READONLY, [&path](int) { return DbError::make(jet::WorkgroupMissing, path); });
    if (!opened.ok())
        return opened.error();
    Connection connection = opened.take();
    sqlite3* wg = connection.get();
    int rc = SQLITE_OK;
    sqlite3_extended_result_codes(wg, 1);
    sqlite3_busy_timeout(wg, Database::kBusyTimeoutMs);
    DbError result;
    QString salt, hash;
    {
        Prepared st(wg, QStringLiteral("SELECT salt, hash FROM accounts WHERE user = ? COLLATE NOCASE"));
        if (!st.ok()) {
            result = stepError(st.prepareResult());
        } else if (!detail::BindAll(st.get(), {user}).ok()) {
            result = DbError::make(jet::WorkgroupMissing, path);
        } else {
            rc = st.step();
            if (rc == SQLITE_ROW) {
                salt = detail::ColumnValue(st.get(), 0).toString();
                hash = detail::ColumnValue(st.get(), 1).toString();
            } else if (rc != SQLITE_DONE) {
                result = stepError(rc);
            }
            if (rc != SQLITE_ROW || user.isEmpty() || !detail::VerifyPassword(salt, hash, password))
                result = result.ok() ? DbError::make(jet::BadLogon) : result;
        }
    }
    connection.reset();
    if (result.ok() && detail::IsLegacyHash(hash)) {
        // Best effort: a workgroup file the user may not write keeps the old form, and still works. The file
        // checked is written, or none.
        auto writable = OpenCheckedFile(file, SQLITE_OPEN_READWRITE, [](int) { return DbError::make(jet::WorkgroupMissing); });
        if (writable.ok()) {
            sqlite3* rw = writable->get();
            sqlite3_busy_timeout(rw, 100);
            const QString fresh = detail::HashPassword(password);
            if (!fresh.isEmpty())
                ExecRaw(rw, QStringLiteral("UPDATE accounts SET salt = NULL, hash = ? WHERE user = ? COLLATE NOCASE AND hash = ?"),
                        {fresh, user, hash}, detail::Counting::Uncounted);
        }
    }
    return result;
}

// Makes a new empty file at `name` (the host folder's group and mode, rt::kHostMode: its owner's alone unless the
// folder is shared; no file there, no link followed) and examines it as any other: the
// file examined is the one made, or the name was swapped meanwhile (3045). A file that cannot be made is
// `failure`.
Result<CheckedFile> MakeFile(const QString& name, int failure)
{
    auto made = rt::CreateNewFile(name, rt::kHostMode);
    if (!made.ok())
        return DbError::make(failure, name);
    struct stat st {};
    const bool known = ::fstat((*made)->handle(), &st) == 0;
    CheckedFile file = ExamineFile(name);
    if (!known || file.device != st.st_dev || file.inode != st.st_ino)
        return ChangedWhileOpening(name);
    return file;
}

// The error of a failed open: 3051 for a file held locked or that cannot be opened, 3343 for a file that is no
// database, 3043 for an I/O failure.
DbError OpenError(int rc, const QString& path)
{
    if (rc == detail::kInjectedFailure)
        return DbError::make(jet::DiskError, detail::InjectedDescription());
    if (rc == detail::kReplacedFile)
        return ChangedWhileOpening(path);
    if (rc == detail::kRecordNotWritten)
        return detail::RecordNotWritten(path);
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return DbError::make(jet::UnrecognizedFormat, path);
    case SQLITE_IOERR:
    case SQLITE_FULL:
        return DbError::make(jet::DiskError, path);
    default:
        return DbError::make(jet::DatabaseLocked, path);
    }
}

const QString kIdent = QStringLiteral(R"((\[[^\]]+\]|"(?:[^"]|"")+"|`[^`]+`|[^\s(\[\]"`;,]+))");

QString Unquote(const QString& ident)
{
    if (ident.size() >= 2) {
        const QChar a = ident.front();
        const QChar b = ident.back();
        if ((a == QLatin1Char('[') && b == QLatin1Char(']')) || (a == QLatin1Char('`') && b == QLatin1Char('`')))
            return ident.mid(1, ident.size() - 2);
        if (a == QLatin1Char('"') && b == QLatin1Char('"'))
            return ident.mid(1, ident.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }
    return ident;
}

QStringList SplitIdentList(const QString& list)
{
    QStringList out;
    static const QRegularExpression re(QStringLiteral(R"(\s*)") + kIdent + QStringLiteral(R"(\s*(?:,|$))"));
    auto it = re.globalMatch(list);
    while (it.hasNext())
        out.append(Unquote(it.next().captured(1)));
    return out;
}

// The statement without the blanks and comments before it.
QString SkipLeadingComments(const QString& sql)
{
    qsizetype i = 0;
    while (i < sql.size()) {
        if (sql[i].isSpace()) {
            ++i;
        } else if (sql.mid(i, 2) == QLatin1String("--")) {
            const qsizetype nl = sql.indexOf(QLatin1Char('\n'), i);
            i = nl < 0 ? sql.size() : nl + 1;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype e = sql.indexOf(QLatin1String("*/"), i + 2);
            i = e < 0 ? sql.size() : e + 2;
        } else {
            break;
        }
    }
    return sql.mid(i);
}

// Cuts a text into its statements (a ";" ends one where SQLite says the statement is
// complete, so quotes, comments and trigger bodies stay whole). Blank and comment-only chunks
// are left out.
QStringList SplitStatements(sqlite3* db, const QString& sql)
{
    QStringList out;
    qsizetype start = 0;
    auto blank = [db](const QString& chunk) {
        const QByteArray u = chunk.toUtf8();
        sqlite3_stmt* st = nullptr;
        const int rc = sqlite3_prepare_v2(db, u.constData(), int(u.size()), &st, nullptr);
        if (st)
            sqlite3_finalize(st);
        return rc == SQLITE_OK && st == nullptr;
    };
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (sql[i] != QLatin1Char(';'))
            continue;
        const QString chunk = sql.mid(start, i - start + 1);
        if (sqlite3_complete(chunk.toUtf8().constData())) {
            if (!blank(chunk))
                out.append(chunk);
            start = i + 1;
        }
    }
    const QString rest = sql.mid(start);
    if (!rest.trimmed().isEmpty() && !blank(rest))
        out.append(rest);
    return out;
}

} // namespace

Database::Database(sqlite3* handle, const QString& path)
    : db_(handle), path_(path), tableDefs_(std::make_unique<TableDefs>(*this))
{
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    logEmptying_ = std::make_unique<detail::LogEmptying>(db_);
}

Database::~Database()
{
    for (sqlite3_stmt* st : std::as_const(cache_))
        sqlite3_finalize(st);
    cache_.clear();
    // A save of several commits in course ends here (OneSave): its log is emptied as any save's.
    logEmptying_.reset();
    if (db_)
        detail::CloseConnection{}(db_);
}

sqlite3_stmt* Database::takeCached(const QString& sql)
{
    const auto it = cache_.find(sql);
    if (it == cache_.end())
        return nullptr;
    sqlite3_stmt* st = it.value();
    cache_.erase(it);
    return st;
}

void Database::giveBack(const QString& sql, sqlite3_stmt* stmt)
{
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (cache_.size() >= kCachedStatements) {
        sqlite3_finalize(stmt);
        return;
    }
    cache_.insert(sql, stmt);
}

Result<std::unique_ptr<Database>> Database::open(const QString& dbPath, const QString& workgroupPath,
                                                 const QString& user, const QString& password)
{
    failure::configureFromEnvironment();

    // 1. The workgroup file and the account.
    if (workgroupPath.isEmpty())
        return DbError::make(jet::WorkgroupMissing);
    const CheckedFile workgroup = ExamineFile(workgroupPath);
    if (const DbError side = CheckSideFiles(workgroup.path); !side.ok())
        return side;
    const DbError logon = CheckLogon(workgroup, user, password);
    if (!logon.ok())
        return logon;

    // 2. The database file: opened, never created, and never written unless it is a database.
    const CheckedFile file = ExamineFile(dbPath);
    switch (file.kind) {
    case FileKind::Database:
        break;
    case FileKind::Missing:
        return DbError::make(jet::FileNotFound, dbPath);
    case FileKind::Other:
        if (QFileInfo(dbPath).isDir())
            return DbError::make(jet::FileNotFound, dbPath);
        return DbError::make(jet::UnrecognizedFormat, dbPath);
    case FileKind::Unreadable:
        return DbError::make(jet::DatabaseLocked, dbPath);
    }
    if (const DbError side = CheckSideFiles(file.path); !side.ok())
        return side;
    RestoreJournalModes(file.path);
    if (const DbError side = RecoverForeignSideFiles(file); !side.ok())
        return side;
    auto connection = OpenConnection(file, [&dbPath](int rc) { return OpenError(rc, dbPath); });
    if (!connection.ok())
        return connection.error();
    // What the program makes in the host folder from now on takes this file's group and mode.
    rt::SetHostDatabase(file.path);
    return std::unique_ptr<Database>(new Database(connection.take().release(), dbPath));
}

DbError Database::createWorkgroup(const QString& path, const QString& user, const QString& password)
{
    if (user.isEmpty())
        return DbError::make(jet::BadLogon);
    CheckedFile file = ExamineFile(path);
    if (DbError side = CheckSideFiles(file.path); !side.ok())
        return side;
    switch (file.kind) {
    case FileKind::Database:
        break;
    case FileKind::Missing: {
        // With the database's group and mode: its owner's only, or the group's in a shared folder.
        auto made = MakeFile(path, jet::WorkgroupMissing);
        if (!made.ok())
            return made.error();
        file = made.take();
        break;
    }
    case FileKind::Other:
        return DbError::make(QFileInfo(path).isFile() ? jet::UnrecognizedFormat : jet::WorkgroupMissing, path);
    case FileKind::Unreadable:
        return DbError::make(jet::WorkgroupMissing, path);
    }
    const QString hash = detail::HashPassword(password);
    if (hash.isEmpty())
        return DbError::make(jet::Generic, QStringLiteral("contraseña"));
    auto opened = OpenCheckedFile(file, SQLITE_OPEN_READWRITE, [&path](int) { return DbError::make(jet::WorkgroupMissing, path); });
    if (!opened.ok())
        return opened.error();
    const Connection connection = opened.take();
    sqlite3* h = connection.get();
    sqlite3_busy_timeout(h, Database::kBusyTimeoutMs);
    int rc = ExecRaw(h, QStringLiteral("CREATE TABLE IF NOT EXISTS accounts("
                                       "user TEXT PRIMARY KEY COLLATE NOCASE, salt TEXT, hash TEXT)"));
    if (rc == SQLITE_OK)
        rc = ExecRaw(h, QStringLiteral("INSERT OR REPLACE INTO accounts(user, salt, hash) VALUES (?, NULL, ?)"),
                     {user, hash});
    if (rc == detail::kInjectedFailure)
        return DbError::make(jet::DiskError, detail::InjectedDescription());
    if (rc != SQLITE_OK)
        return DbError::make(jet::WorkgroupMissing, path);
    return {};
}

Result<std::unique_ptr<Database>> Database::create(const QString& path)
{
    failure::configureFromEnvironment();
    CheckedFile file = ExamineFile(path);
    if (const DbError side = CheckSideFiles(file.path); !side.ok())
        return side;
    bool made = false;
    switch (file.kind) {
    case FileKind::Database:
        break;
    case FileKind::Missing: {
        // Readable by its owner only, or by the group of a shared folder (SQLite gives its -wal and -shm files the
        // same mode).
        rt::SetHostDatabase(path);
        auto nuevo = MakeFile(path, jet::FileNotFound);
        if (!nuevo.ok())
            return nuevo.error();
        file = nuevo.take();
        made = true;
        break;
    }
    case FileKind::Other:
        return DbError::make(QFileInfo(path).isFile() ? jet::UnrecognizedFormat : jet::FileNotFound, path);
    case FileKind::Unreadable:
        return DbError::make(jet::DatabaseLocked, path);
    }
    auto connection = OpenConnection(file, [&path](int rc) {
        return (rc & 0xff) == SQLITE_CANTOPEN ? DbError::make(jet::FileNotFound, path) : OpenError(rc, path);
    });
    if (!connection.ok()) {
        // The empty file made above would be refused from now on: it goes, when the name still holds it.
        struct stat now {};
        const QByteArray name = QFile::encodeName(file.path);
        if (made && ::lstat(name.constData(), &now) == 0 && now.st_dev == file.device && now.st_ino == file.inode)
            ::unlink(name.constData());
        return connection.error();
    }
    rt::SetHostDatabase(file.path);
    return std::unique_ptr<Database>(new Database(connection.take().release(), path));
}

qint64 Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

bool Database::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

DbError Database::mapError(int rc, const QString& sql) const
{
    if (rc == detail::kInjectedFailure)
        return DbError::make(jet::DiskError, detail::InjectedDescription());
    // Refused before its first step (detail::BeforeFirstStep): nothing was written.
    if (rc == detail::kReplacedFile)
        return detail::ReplacedWhileOpen(path_);
    if (rc == detail::kRecordNotWritten)
        return detail::RecordNotWritten(QFile::decodeName(sqlite3_db_filename(db_, "main")));
    const int primary = rc & 0xff;
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
    static const QRegularExpression jetRe(QStringLiteral(R"(^JET(\d+):(.*)$)"));
    const auto m = jetRe.match(msg);
    if (m.hasMatch())
        return DbError::make(m.captured(1).toInt(), m.captured(2));

    const QString head = SkipLeadingComments(sql).left(12).toUpper();
    switch (rc) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_ROWID:
        return DbError::make(jet::DuplicateKey, msg);
    case SQLITE_CONSTRAINT_NOTNULL: {
        // "NOT NULL constraint failed: T.c"
        const QString where = msg.section(QStringLiteral(": "), 1);
        const QString table = where.section(QLatin1Char('.'), 0, 0);
        const QString field = where.section(QLatin1Char('.'), 1);
        const bool inKey = tableDefs_->primaryKey(table).contains(field, Qt::CaseInsensitive);
        return DbError::make(inKey ? jet::NullInKey : jet::RequiredNull, where);
    }
    default:
        break;
    }
    switch (primary) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
        return {};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbError::make(head.startsWith(QLatin1String("COMMIT")) || head.startsWith(QLatin1String("END"))
                                     || head.startsWith(QLatin1String("RELEASE"))
                                 ? jet::CouldNotSaveLocked
                                 : jet::CouldNotUpdateLocked);
    case SQLITE_READONLY:
        return DbError::make(jet::ReadOnly, msg);
    case SQLITE_MISMATCH:
        return DbError::make(jet::TypeConversion, msg);
    case SQLITE_TOOBIG:
        return DbError::make(jet::TextTooLong, msg);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return DbError::make(jet::UnrecognizedFormat, msg);
    case SQLITE_IOERR:
    case SQLITE_FULL:
        return DbError::make(jet::DiskError, msg);
    case SQLITE_CONSTRAINT:
        if (rc == SQLITE_CONSTRAINT_CHECK)
            return DbError::make(jet::ValidationRule, msg);
        return DbError::make(jet::Generic, msg);
    case SQLITE_ERROR:
        if (msg.startsWith(QLatin1String("table ")) && msg.endsWith(QLatin1String("already exists")))
            return DbError::make(jet::TableExists, msg.section(QLatin1Char(' '), 1, 1));
        if (msg.startsWith(QLatin1String("index ")) && msg.endsWith(QLatin1String("already exists")))
            return DbError::make(jet::IndexExists, msg.section(QLatin1Char(' '), 1, 1));
        if (msg.startsWith(QLatin1String("no such table")))
            return DbError::make(head.startsWith(QLatin1String("DROP")) ? jet::TableDoesNotExist : jet::TableNotFound,
                                 msg.section(QStringLiteral(": "), 1));
        if (msg.startsWith(QLatin1String("no such column")) || msg.contains(QLatin1String("has no column named")))
            return DbError::make(jet::TooFewParameters, msg);
        if (msg.contains(QLatin1String("syntax error")) || msg.startsWith(QLatin1String("incomplete input"))
            || msg.startsWith(QLatin1String("unrecognized token")))
            return DbError::make(jet::SyntaxError, msg);
        return DbError::make(jet::Generic, msg);
    default:
        return DbError::make(jet::Generic, msg);
    }
}

DbError Database::run(const QString& sql, const QVariantList& params)
{
    rowsAffected_ = 0;
    if (!params.isEmpty()) {
        Statement st(*this, sql);
        if (st.hasMore())
            return fail(DbError::make(jet::SyntaxError, QStringLiteral("una sola sentencia con parámetros")));
        if (!st.ok())
            return fail(st.error());
        int changes = 0;
        const DbError e = st.run(params, &changes);
        if (!e.ok())
            return fail(e);
        rowsAffected_ = changes;
        return fail({});
    }

    // Without values the text may hold several statements: they run in order and the first
    // failure stops the rest.
    const QByteArray u = sql.toUtf8();
    const char* p = u.constData();
    const char* const end = p + u.size();
    int statements = 0;
    int changes = 0;
    while (p < end) {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        int prc = sqlite3_prepare_v2(db_, p, int(end - p), &raw, &tail);
        const QString text = QString::fromUtf8(p, int((tail ? tail : end) - p));
        const bool counted = raw && !detail::IsRollbackText(text);
        if (prc == SQLITE_OK && counted)
            prc = detail::CountPrepare(text);
        if (prc != SQLITE_OK) {
            if (raw)
                sqlite3_finalize(raw);
            return fail(mapError(prc, text));
        }
        p = tail ? tail : end;
        if (!raw)
            continue; // blanks or a comment
        ++statements;
        if (sqlite3_bind_parameter_count(raw) > 0) {
            sqlite3_finalize(raw);
            return fail(DbError::make(jet::TooFewParameters, text.trimmed()));
        }
        int rc = detail::BeforeFirstStep(raw, counted, detail::IsCommitText(text));
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            }
        }
        sqlite3_finalize(raw);
        if (rc != SQLITE_DONE)
            return fail(mapError(rc, text));
        changes += sqlite3_changes(db_);
    }
    if (statements == 0)
        return fail(DbError::make(jet::SyntaxError));
    rowsAffected_ = changes;
    return fail({});
}

DbError Database::execute(const QString& sql, const QVariantList& params)
{
    if (!params.isEmpty())
        return executeOne(sql, params);
    const QStringList statements = SplitStatements(db_, sql);
    if (statements.size() <= 1)
        return executeOne(sql, params);
    int affected = 0;
    for (const QString& one : statements) {
        DbError e = executeOne(one, {});
        if (!e.ok())
            return e;
        affected += rowsAffected_;
    }
    rowsAffected_ = affected;
    return fail({});
}

DbError Database::executeOne(const QString& sql, const QVariantList& params)
{
    // Adding a key to a table: SQLite cannot, so the table is rebuilt with it.
    static const QRegularExpression alterRe(
        QStringLiteral(R"(^\s*ALTER\s+TABLE\s+)") + kIdent
            + QStringLiteral(R"(\s+ADD\s+CONSTRAINT\s+)") + kIdent
            + QStringLiteral(R"(\s+PRIMARY\s+KEY\s*\((.*)\)\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QString lead = SkipLeadingComments(sql);
    if (params.isEmpty()) {
        const auto m = alterRe.match(lead);
        if (m.hasMatch()) {
            rowsAffected_ = 0;
            return fail(tableDefs_->createPrimaryKey(Unquote(m.captured(1)), Unquote(m.captured(2)),
                                                     SplitIdentList(m.captured(3))));
        }
    }

    static const QRegularExpression createRe(
        QStringLiteral(R"(^\s*CREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?)") + kIdent,
        QRegularExpression::CaseInsensitiveOption);
    const auto cm = createRe.match(lead);
    const QString created = cm.hasMatch() ? Unquote(cm.captured(1)) : QString();
    const bool existed = !created.isEmpty() && tableDefs_->tableExists(created);

    // A table made here gets the layer's column rules: NOCASE text, Jet type names and the
    // enforcing triggers (zero-length text refused until allowed). All or nothing.
    std::unique_ptr<Transaction> tx;
    if (!created.isEmpty() && !existed)
        tx = std::make_unique<Transaction>(*this);
    if (tx && !tx->beginError().ok())
        return fail(tx->beginError());
    DbError e = run(sql, params);
    if (!e.ok() || !tx)
        return e;
    const int affected = rowsAffected_;
    if (tableDefs_->tableExists(created)) {
        e = tableDefs_->normalize(created);
        if (!e.ok())
            return fail(e);
    }
    e = tx->commit();
    rowsAffected_ = affected;
    return fail(e);
}

Result<QVariant> Database::scalar(const QString& sql, const QVariantList& params)
{
    Statement st(*this, sql);
    DbError e = st.error();
    QVariant out;
    if (st.ok()) {
        e = st.bind(params);
        if (e.ok() && st.next() && st.columnCount() > 0)
            out = st.value(0);
        if (e.ok())
            e = st.error();
        st.reset();
    }
    if (!fail(e).ok())
        return e;
    return out;
}

Result<std::unique_ptr<Recordset>> Database::openRecordset(const QString& sql, const QVariantList& params)
{
    return loaded(std::unique_ptr<Recordset>(new Recordset(*this, sql, params)));
}

Result<std::unique_ptr<Recordset>> Database::openTable(const QString& name)
{
    const QString stored = tableDefs_->storedName(name);
    if (stored.isEmpty())
        return fail(DbError::make(jet::TableNotFound, name));
    return loaded(std::unique_ptr<Recordset>(new Recordset(*this, QStringLiteral("SELECT * FROM %1 ORDER BY _rowid_").arg(Quote(stored)), {})));
}

Result<std::unique_ptr<Recordset>> Database::loaded(std::unique_ptr<Recordset> rs)
{
    const DbError e = fail(rs->load());
    if (!e.ok())
        return e;
    return rs;
}

// ---------------------------------------------------------------------------------------------

Transaction::Transaction(Database& db) : db_(db)
{
    QString sql;
    if (db_.inTransaction()) {
        savepoint_ = QStringLiteral("kv_sp%1").arg(++db_.savepointCounter_);
        sql = QStringLiteral("SAVEPOINT ") + savepoint_;
    } else {
        sql = QStringLiteral("BEGIN IMMEDIATE");
    }
    const int rc = ExecRaw(db_.db_, sql);
    if (rc == SQLITE_OK)
        active_ = true;
    else
        beginError_ = db_.mapError(rc, sql);
}

Transaction::~Transaction()
{
    if (active_)
        rollback();
}

DbError Transaction::commit()
{
    if (!beginError_.ok())
        return beginError_;
    if (!active_)
        return DbError::make(jet::InvalidOperation);
    const QString sql = savepoint_.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + savepoint_;
    const int rc = ExecRaw(db_.db_, sql);
    if (rc != SQLITE_OK) {
        DbError e = db_.mapError(rc, sql);
        rollback();
        if (rc == detail::kReplacedFile)
            detail::MovePagesIntoHeldFile(db_.db_, false);
        return e;
    }
    active_ = false;
    return {};
}

void Transaction::rollback()
{
    if (!active_)
        return;
    active_ = false;
    if (savepoint_.isEmpty()) {
        if (db_.inTransaction())
            ExecRaw(db_.db_, QStringLiteral("ROLLBACK"), {}, detail::Counting::Uncounted);
    } else {
        ExecRaw(db_.db_, QStringLiteral("ROLLBACK TO ") + savepoint_, {}, detail::Counting::Uncounted);
        ExecRaw(db_.db_, QStringLiteral("RELEASE ") + savepoint_, {}, detail::Counting::Uncounted);
    }
}

} // namespace db
