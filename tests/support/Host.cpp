#include "support/Host.h"

#include "support/Messages.h"

#include "hoststub/HostFolder.h"
#include "hoststub/HostTables.h"
#include "installer/DefinicionTabla.h"
#include "installer/Instalador.h"
#include "installer/TablasModulo.h"
#include "platform/ini/Profile.h"

#include <QDir>
#include <QFile>

namespace kvtest {

::testing::AssertionResult CreateTables(db::Database& db, Tables tables)
{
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
    installer.setAvisos([&notes](const QString& note) { notes << note; });
    db::DbError e;
    auto own = base.openAnother(&e);
    if (!own)
        return ::testing::AssertionFailure() << "second connection: " << e.description.toStdString();
    if (::testing::AssertionResult fast = Exec(*own, QStringLiteral("PRAGMA synchronous=OFF")); !fast)
        return fast;
    installer.usaBaseDatos(std::move(own), base.dir.path() + QLatin1Char('/'));
    try {
        db::Transaction t(*installer.dbDatos());
        installer.GrabaFilasParametro();
        e = t.commit();
    } catch (const Instalador::FinPrograma&) {
        return ::testing::AssertionFailure() << "installer ended: " << (quiet.texts() + notes).join(QLatin1Char('\n')).toStdString();
    }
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
    const QString dbPath = ini::ReadProfileString(ini, options, QStringLiteral("DBPath"))
                           + ini::ReadProfileString(ini, options, QStringLiteral("DBName"));
    const db::Logon logon = db::LoadLogon(windir);
    auto opened = db::Database::open(dbPath, sys + QStringLiteral("KV000.MDW"), logon.user, logon.password);
    const db::DbError& e = opened.error();
    if (err)
        *err = e;
    else
        EXPECT_TRUE(opened.ok()) << e.number << " " << e.description.toStdString();
    return opened.ok() ? opened.take() : nullptr;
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
    windirEnv_.emplace("WINDIR", windir.toUtf8());
    logonUser_.emplace("KV744_LOGON_USER", QByteArray());
    logonPassword_.emplace("KV744_LOGON_PASSWORD", QByteArray());
    passwordCost_.emplace("KV744_PASSWORD_COST", QByteArray("minimum"));
    if (layout == Layout::Empty)
        ok = true;
    else
        EXPECT_TRUE(build(layout));
}

::testing::AssertionResult HostFolder::build(Layout layout)
{
    ok = false;
    ScriptedMessages quiet;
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
    QFile::remove(kept_);
    // The WAL is folded into the file first, so that the copy holds every row.
    if (auto db = open()) {
        EXPECT_TRUE(Exec(*db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
    }
    EXPECT_TRUE(QFile::copy(dbPath, kept_));
}

void HostFolder::restore() const
{
    ASSERT_FALSE(kept_.isEmpty()) << "keep() first";
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(dbPath + QLatin1String(suffix));
    ASSERT_TRUE(QFile::copy(kept_, dbPath));
    QFile(dbPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace kvtest
