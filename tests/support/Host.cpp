#include "support/Host.h"

#include "support/Messages.h"

#include "hoststub/HostFolder.h"
#include "hoststub/HostTables.h"
#include "installer/DefinicionTabla.h"
#include "installer/Instalador.h"
#include "installer/TablasModulo.h"
#include "platform/db/FailureHook.h"
#include "platform/ini/Profile.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <utility>

namespace kvtest {

::testing::AssertionResult CreateTables(db::Database& db, Tables tables)
{
    // One transaction spans both sets of tables; a table that fails returns its name and error
    // without reaching commit().
    db::Transaction t(db);
    for (const db::TableDef& def : hoststub::HostTables()) {
        const db::DbError e = db.tableDefs().createTable(def);
        if (!e.ok())
            return ::testing::AssertionFailure() << def.name.toStdString() << ": " << e.description.toStdString();
    }
    if (tables == Tables::HostAndModule) {
        for (const TablaModulo& m : TablasModulo()) {
            const db::DbError e = db.tableDefs().createTable(DefinicionTabla(m, true));
            if (!e.ok())
                return ::testing::AssertionFailure() << m.nombre << ": " << e.description.toStdString();
        }
    }
    const db::DbError e = t.commit();
    if (!e.ok())
        return ::testing::AssertionFailure() << "COMMIT: " << e.description.toStdString();
    return ::testing::AssertionSuccess();
}

TableDatabase::TableDatabase(Tables tables)
{
    // A constructor cannot return an assertion result, so a failure is recorded with EXPECT_TRUE
    // and the object still exists. Nothing is created when the scratch database itself did not
    // open.
    if (*this) {
        EXPECT_TRUE(CreateTables(db(), tables));
    }
}

::testing::AssertionResult InsertDemoRows(db::Database& db, const QStringList& tables)
{
    db::Transaction t(db);
    for (const hoststub::DemoRow& r : hoststub::DemoRows(QLatin1String(kUser))) {
        if (!tables.contains(r.table, Qt::CaseInsensitive))
            continue;
        // One mark per value: three values give "VALUES (?,?,?)". The statement names no columns,
        // so each demo row must hold a value for every column, in the table's order.
        const QStringList marks(r.values.size(), QStringLiteral("?"));
        const QString sql = QStringLiteral("INSERT INTO ") + r.table + QStringLiteral(" VALUES (")
                            + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        if (::testing::AssertionResult done = Exec(db, sql, r.values); !done)
            return done;
    }
    const db::DbError e = t.commit();
    if (!e.ok())
        return ::testing::AssertionFailure() << "COMMIT: " << e.description.toStdString();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult WriteParameterRows(const ScratchDatabase& base)
{
    ScriptedMessages quiet;
    QStringList notes;
    Instalador installer;
    // The lambda holds `notes` by reference; `notes` is declared before the installer and so
    // outlives it.
    installer.setAvisos([&notes](const QString& note) { notes << note; });
    db::DbError e;
    auto own = base.openAnother(&e);
    if (!own)
        return ::testing::AssertionFailure() << "second connection: " << e.description.toStdString();
    // SQLite then does not wait for the disk on this connection. It must run before the
    // transaction starts, as SQLite refuses to change this setting inside one.
    if (::testing::AssertionResult fast = Exec(*own, QStringLiteral("PRAGMA synchronous=OFF")); !fast)
        return fast;
    // The installer owns the connection from here on, so the transaction below reaches it through
    // dbDatos().
    installer.usaBaseDatos(std::move(own), base.dir.path() + QLatin1Char('/'));
    try {
        db::Transaction t(*installer.dbDatos());
        installer.GrabaFilasParametro();
        e = t.commit();
    } catch (const Instalador::FinPrograma&) {
        // The installer ends by throwing; the exception becomes a failed assertion carrying the
        // boxes and notes it had shown, so the test program goes on.
        return ::testing::AssertionFailure() << "installer ended: " << (quiet.texts() + notes).join(QLatin1Char('\n')).toStdString();
    }
    // A good commit is not enough: the installer counts its failed statements apart, and one of
    // those also fails the call.
    if (!e.ok() || installer.sentenciasFallidas() != 0)
        return ::testing::AssertionFailure() << e.description.toStdString() << " "
                                             << (quiet.texts() + notes).join(QLatin1Char('\n')).toStdString();
    return ::testing::AssertionSuccess();
}

std::unique_ptr<db::Database> OpenHost(const QString& windir, db::DbError* err)
{
    const QString ini = windir + QStringLiteral("/KV000.INI");
    const QString options = QStringLiteral("Options");
    const QString sys = ini::ReadProfileString(ini, options, QStringLiteral("SysPath"));
    // Path and name are joined with nothing between them, so DBPath must end in "/": "/x/host/"
    // and "a.db" give "/x/host/a.db".
    const QString dbPath = ini::ReadProfileString(ini, options, QStringLiteral("DBPath"))
                           + ini::ReadProfileString(ini, options, QStringLiteral("DBName"));
    const db::Logon logon = db::LoadLogon(windir);
    auto opened = db::Database::open(dbPath, sys + QStringLiteral("KV000.MDW"), logon.user, logon.password);
    const db::DbError& e = opened.error();
    // `err` is written on success too. A caller that passes it must look at it or at the null
    // pointer, since no test failure is recorded then.
    if (err)
        *err = e;
    else
        EXPECT_TRUE(opened.ok()) << e.number << " " << e.description.toStdString();
    return opened.ok() ? opened.take() : nullptr;
}

namespace {

// The first host folder of each layout that a test program lays out is kept as its model, and a later one of the
// same layout is a copy of it: the same files with the same modes and bytes, KV000.INI naming the copy's folder.
// The stand-in and the installer write nothing else that names the folder; each copy is checked for it. A model
// serves only the process that made it, under the same account, mask and environment (the folder variable
// aside), and only while no statement failure is armed or counted; otherwise the folder is laid out as before.
struct Modelo {
    // Owns the model's temporary folder, which is deleted from disk when this entry is.
    std::unique_ptr<HostFolder> carpeta;
};

QString LeeMascara()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& linea : status.readAll().split('\n'))
        if (linea.startsWith("Umask:"))
            return QString::fromLatin1(linea.mid(6).trimmed());
    return {};
}

// Two folders may share a model only when their keys are equal. WINDIR is left out because each
// folder sets it to its own path, and the rest is sorted so that order does not matter. Layout 2,
// user and group 1000 and mask 0022 start the key with "2|1000|1000|0022|".
QString ClaveModelo(HostFolder::Layout layout)
{
    QStringList entorno = QProcessEnvironment::systemEnvironment().toStringList();
    entorno.removeIf([](const QString& v) { return v.startsWith(QLatin1String("WINDIR=")); });
    entorno.sort();
    const QString mascara = LeeMascara();
    if (mascara.isEmpty())
        return {};
    return QStringLiteral("%1|%2|%3|%4|").arg(int(layout)).arg(::geteuid()).arg(::getegid()).arg(mascara)
           + entorno.join(QLatin1Char('\n'));
}

// Process that owns the models, 0 until Modelos() is first called. A forked child inherits the
// value and sees that it differs from its own id.
pid_t g_duenoModelos = 0;

std::map<QString, Modelo>& Modelos()
{
    // Kept until the process ends and removed then by the process that made them: a child that ends through
    // exit() leaves them to its parent.
    static auto* modelos = new std::map<QString, Modelo>;
    // True on the first call only, so the exit handler is registered once.
    if (g_duenoModelos == 0) {
        g_duenoModelos = ::getpid();
        std::atexit([] {
            if (::getpid() == g_duenoModelos)
                modelos->clear();
        });
    }
    return *modelos;
}

// Copies the folder `de` into the folder `a`, which holds at most empty folders of the same names: folders and regular files only, each with the group and the
// mode it has.
bool CopiaCarpeta(const QString& de, const QString& a)
{
    const QDir origen(de);
    // Hidden and System make the listing include dot files, sockets and broken links, so that an
    // entry which cannot be copied fails the copy instead of being left out of it.
    for (const QFileInfo& e : origen.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat st {};
        // lstat does not follow links, so a symbolic link is neither folder nor regular file here
        // and ends the copy.
        if (::lstat(QFile::encodeName(e.filePath()).constData(), &st) != 0)
            return false;
        const QString destino = a + QLatin1Char('/') + e.fileName();
        const QByteArray destinoBytes = QFile::encodeName(destino);
        if (S_ISDIR(st.st_mode)) {
            // The folders the constructor made (windows/, host/) are there already, empty.
            struct stat hay {};
            const bool vacia = ::lstat(destinoBytes.constData(), &hay) == 0 && S_ISDIR(hay.st_mode)
                               && QDir(destino).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            // A new folder starts as 0700 so that its contents can be written whatever mode it
            // ends with; the final mode is set below, after the recursion. A folder that already
            // holds something makes mkdir fail, and the copy with it.
            if ((!vacia && ::mkdir(destinoBytes.constData(), 0700) != 0) || !CopiaCarpeta(e.filePath(), destino))
                return false;
        } else if (S_ISREG(st.st_mode)) {
            if (!QFile::copy(e.filePath(), destino))
                return false;
        } else {
            return false;
        }
        // The group first (a change of group clears a setgid bit), then the mode.
        struct stat hecho {};
        // The owner is left alone (-1). The mask keeps the permission, setuid, setgid and sticky
        // bits and drops the file type: 042770 becomes 02770. An explicit chmod is not cut down by
        // the umask.
        if (::lstat(destinoBytes.constData(), &hecho) != 0
            || (hecho.st_gid != st.st_gid && ::chown(destinoBytes.constData(), uid_t(-1), st.st_gid) != 0)
            || ::chmod(destinoBytes.constData(), st.st_mode & 07777) != 0)
            return false;
    }
    return true;
}

// True when no file under `carpeta` holds `texto`.
bool NadieNombra(const QString& carpeta, const QByteArray& texto)
{
    for (const QFileInfo& e : QDir(carpeta).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (e.isDir()) {
            if (!NadieNombra(e.filePath(), texto))
                return false;
            continue;
        }
        QFile f(e.filePath());
        // A file that cannot be read counts as a hit, since nothing shows that the text is absent.
        // The search is over raw bytes, so it covers the database as well as text files.
        if (!f.open(QIODevice::ReadOnly) || f.readAll().contains(texto))
            return false;
    }
    return true;
}

// Set while a model is being built: the model's own constructor calls copyModel() too, and without
// this it would find no model in the map and start another without end.
bool g_haciendoModelo = false;

} // namespace

// False is no test failure here, only the sign for the constructor to clear what was copied and
// call build().
bool HostFolder::copyModel(Layout layout)
{
    // The process check keeps a forked child off its parent's models, whose folders the parent may
    // delete while the child runs.
    if (layout == Layout::Empty || g_haciendoModelo || db::failure::watching()
        || (g_duenoModelos != 0 && g_duenoModelos != ::getpid()))
        return false;
    const QString clave = ClaveModelo(layout);
    if (clave.isEmpty())
        return false;
    std::map<QString, Modelo>& modelos = Modelos();
    auto it = modelos.find(clave);
    if (it == modelos.end()) {
        g_haciendoModelo = true;
        auto carpeta = std::make_unique<HostFolder>(layout);
        g_haciendoModelo = false;
        // The model's variables go back to this folder's, which it set over.
        carpeta->passwordCost_.reset();
        // The model outlives this folder, so its variables are released now; otherwise WINDIR
        // would go on naming the model's windows folder.
        carpeta->logonPassword_.reset();
        carpeta->logonUser_.reset();
        carpeta->windirEnv_.reset();
        // A model that was not built is dropped, not stored, so the next folder of this layout
        // tries again.
        if (!carpeta->ok)
            return false;
        it = modelos.emplace(clave, Modelo{std::move(carpeta)}).first;
    }
    const Modelo& m = it->second;
    const QString rootModelo = m.carpeta->root.path();
    if (!CopiaCarpeta(rootModelo, root.path()))
        return false;
    QFile ini(iniPath);
    if (!ini.open(QIODevice::ReadWrite))
        return false;
    QByteArray texto = ini.readAll();
    // Both paths end in "/", and each occurrence is replaced: "/tmp/a/host/" becomes
    // "/tmp/b/host/" in SysPath and wherever else the file holds it.
    texto.replace(QFile::encodeName(m.carpeta->sysPath), QFile::encodeName(sysPath));
    // Rewriting the same file keeps the group and mode just copied. It is emptied first because
    // the new text may be shorter, and rewound because readAll() left the position at the end.
    if (!ini.resize(0) || !ini.seek(0) || ini.write(texto) != texto.size())
        return false;
    // Closing flushes the text, which the search and the profile read below take from disk.
    ini.close();
    if (!NadieNombra(root.path(), QFile::encodeName(rootModelo)))
        return false;
    dbPath = sysPath + ini::ReadProfileString(iniPath, QStringLiteral("Options"), QStringLiteral("DBName"));
    return QFile::exists(dbPath);
}

HostFolder::HostFolder(Layout layout)
{
    EXPECT_TRUE(root.isValid());
    windir = root.filePath(QStringLiteral("windows"));
    dir = root.filePath(QStringLiteral("host"));
    QDir().mkpath(windir);
    QDir().mkpath(dir);
    iniPath = windir + QStringLiteral("/KV000.INI");
    sysPath = hoststub::HostPath(dir);
    workgroupPath = sysPath + QStringLiteral("KV000.MDW");
    // The environment is set before copyModel() and build(), since the model's key and the code
    // they run read it.
    windirEnv_.emplace("WINDIR", windir.toUtf8());
    logonUser_.emplace("KV744_LOGON_USER", QByteArray());
    logonPassword_.emplace("KV744_LOGON_PASSWORD", QByteArray());
    passwordCost_.emplace("KV744_PASSWORD_COST", QByteArray("minimum"));
    if (layout == Layout::Empty) {
        ok = true;
    } else if (copyModel(layout)) {
        ok = true;
    } else {
        // What a failed copy left goes first: the stand-in lays out an empty folder.
        for (const QString& sub : {windir, dir}) {
            QDir(sub).removeRecursively();
            QDir().mkpath(sub);
        }
        dbPath.clear();
        EXPECT_TRUE(build(layout));
    }
}

::testing::AssertionResult HostFolder::build(Layout layout)
{
    // Cleared first, so that each early return below leaves the folder marked as not built.
    ok = false;
    ScriptedMessages quiet;
    // An empty dbPath means not laid out yet. A folder made as Host and then built as Installed
    // skips this step and only gets the installer.
    if (dbPath.isEmpty() && layout != Layout::Empty) {
        const hoststub::HostResult r = hoststub::InitHostFolder(dir);
        if (!r.ok)
            return ::testing::AssertionFailure() << "host stand-in: " << r.error.toStdString();
        dbPath = sysPath + ini::ReadProfileString(iniPath, QStringLiteral("Options"), QStringLiteral("DBName"));
    }
    if (layout == Layout::Installed) {
        Instalador installer(iniPath);
        installer.setAvisos([](const QString&) {});
        const int status = installer.InicioInstalador();
        if (status != Instalador::Correcto)
            return ::testing::AssertionFailure() << "installer: " << status << " "
                                                 << quiet.texts().join(QLatin1Char('\n')).toStdString();
    }
    ok = true;
    return ::testing::AssertionSuccess();
}

std::unique_ptr<db::Database> HostFolder::open(db::DbError* err) const
{
    const db::Logon logon = db::LoadLogon(windir);
    // Uses the dbPath found when the folder was laid out; a DBName changed later with setOption()
    // is seen by OpenHost, not here.
    auto opened = db::Database::open(dbPath, workgroupPath, logon.user, logon.password);
    const db::DbError& e = opened.error();
    if (err)
        *err = e;
    else
        EXPECT_TRUE(opened.ok()) << e.number << " " << e.description.toStdString();
    return opened.ok() ? opened.take() : nullptr;
}

void HostFolder::writeLoadFile(const QByteArray& contents) const
{
    QFile f(sysPath + QStringLiteral("tmp/env744.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contents);
}

void HostFolder::setOption(const QString& key, const QString& value) const
{
    (void)ini::WriteProfileString(iniPath, QStringLiteral("Options"), key, value);
}

void HostFolder::keep()
{
    kept_ = root.filePath(QStringLiteral("kept.db"));
    // QFile::copy does not overwrite, so an earlier copy is removed to let keep() be called again.
    QFile::remove(kept_);
    // The WAL is folded into the file first, so that the copy holds every row.
    if (auto db = open()) {
        // This connection closes at the end of the block, before the file is copied.
        EXPECT_TRUE(Exec(*db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
    }
    EXPECT_TRUE(QFile::copy(dbPath, kept_));
}

void HostFolder::restore() const
{
    ASSERT_FALSE(kept_.isEmpty()) << "keep() first";
    // The WAL files belong to the database being replaced; SQLite could replay a leftover one into
    // the restored file. Connections should be closed before this, as an open one would stay on
    // the removed file.
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(dbPath + QLatin1String(suffix));
    ASSERT_TRUE(QFile::copy(kept_, dbPath));
    QFile(dbPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace kvtest
