#include "platform/hostconfig/HostConfig.h"

#include "platform/ini/Profile.h"

#include "support/Database.h"
#include "support/Environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/file.h>
#include <unistd.h>

namespace {

QByteArray Lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// KV000.INI in a folder of its own and the logon beside it; the host folder is a scratch database's
// (KV000.db and its workgroup file KV000.MDW), closed for the code under test to open.
struct Host {
    kvtest::ScopedEnv sinUsuario{"KV744_LOGON_USER", QByteArray()};
    kvtest::ScopedEnv sinClave{"KV744_LOGON_PASSWORD", QByteArray()};
    kvtest::ScratchDatabase base;
    QTemporaryDir windir;
    QString ini;
    QString sys;

    Host()
    {
        base.close();
        ini = windir.filePath(QStringLiteral("KV000.INI"));
        sys = base.dir.path() + QLatin1Char('/');
        for (const auto& [k, v] : {std::pair<QString, QString>{"SysPath", "  " + sys + " "}, {"DBPath", sys}, {"DBName", "KV000.db"}, {"SysUser", "ADMIN"}})
            EXPECT_TRUE(ini::WriteProfileString(ini, "Options", k, v));
        EXPECT_TRUE(db::WriteLogonFile(windir.path(), QLatin1String(kvtest::kUser), QLatin1String(kvtest::kPassword)));
    }
};

} // namespace

TEST(HostConfig, JoinPathPutsOneSeparator)
{
    const struct {
        const char* carpeta;
        const char* esperado;
    } casos[] = {
        {"/host/", "/host/KV000.MDW"},
        {"/host", "/host/KV000.MDW"},
        {"/host//", "/host/KV000.MDW"},
        {"C:\\XDV\\", "C:\\XDV\\KV000.MDW"},
        {"", "KV000.MDW"},
        {"/", "/KV000.MDW"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(hostcfg::WorkgroupFile(QString::fromLatin1(c.carpeta)), QString::fromLatin1(c.esperado)) << c.carpeta;
}

TEST(HostConfig, OptionsAreReadTrimmed)
{
    Host h;
    const hostcfg::Options o = hostcfg::Options::Read(h.ini);
    EXPECT_EQ(o.sysPath, h.sys);
    EXPECT_EQ(o.DatabaseFile(), h.sys + "KV000.db");
    EXPECT_EQ(o.sysUser, "ADMIN");
    EXPECT_EQ(o.sysMenu, "");
    EXPECT_EQ(QFileInfo(o.iniPath).absoluteDir(), QDir(h.windir.path()));

    const kvtest::ScopedEnv windir("WINDIR", h.windir.path().toLocal8Bit());
    EXPECT_EQ(hostcfg::IniPath(), h.ini);
    EXPECT_EQ(hostcfg::Options::Read().dbName, "KV000.db");
}

TEST(HostConfig, OptionIsWrittenOnlyWhenItChangesAndNoIniIsCreated)
{
    Host h;
    EXPECT_EQ(hostcfg::RecordWorkgroup(h.ini, h.sys + "KV000.MDW"), hostcfg::IniWrite::Written);
    EXPECT_EQ(ini::ReadProfileString(h.ini, "Options", "SystemDB"), h.sys + "KV000.MDW");

    // The same value again leaves the file as it is, byte for byte and inode for inode.
    const QByteArray antes = Lee(h.ini);
    const QDateTime cambio = QFileInfo(h.ini).lastModified();
    QFile::setPermissions(h.ini, QFile::ReadOwner);
    EXPECT_EQ(hostcfg::RecordWorkgroup(h.ini, h.sys + "KV000.MDW"), hostcfg::IniWrite::Unchanged);
    QFile::setPermissions(h.ini, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(Lee(h.ini), antes);
    EXPECT_EQ(QFileInfo(h.ini).lastModified(), cambio);

    // A key present with an empty value is a change to make.
    ASSERT_TRUE(ini::WriteProfileString(h.ini, "Options", "SysMenu", ""));
    EXPECT_EQ(hostcfg::WriteOption(h.ini, hostcfg::key::SysMenu, ""), hostcfg::IniWrite::Unchanged);
    EXPECT_EQ(hostcfg::WriteOption(h.ini, hostcfg::key::SysVersion, ""), hostcfg::IniWrite::Written);

    const QString otro = h.windir.filePath("otro/KV000.INI");
    EXPECT_EQ(hostcfg::RecordWorkgroup(otro, "/x/KV000.MDW"), hostcfg::IniWrite::NoIni);
    EXPECT_FALSE(QFileInfo::exists(otro));
    EXPECT_FALSE(QFileInfo::exists(h.windir.filePath("otro")));
}

// Any user who can read the INI can hold its side lock. The workgroup key is then not written: the
// write gives up after the busy timeout, says so on standard error, and the program goes on to its
// connection.
TEST(HostConfig, WorkgroupWriteGivesUpWhileAnotherProgramHoldsTheIniLock)
{
    Host h;
    const QByteArray antes = Lee(h.ini);
    const QByteArray lado = QFile::encodeName(h.windir.filePath(QStringLiteral(".KV000.INI.lock")));
    const int fd = ::open(lado.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0); // another open file: the writer's own flock conflicts with it

    testing::internal::CaptureStderr();
    auto escritura = std::async(std::launch::async, [&] { return hostcfg::RecordWorkgroup(h.ini, h.sys + "KV000.MDW"); });
    const bool acabo = escritura.wait_for(std::chrono::milliseconds(ini::kLockTimeoutMs + 20000)) == std::future_status::ready;
    ::close(fd); // lets a writer that still waits finish
    const hostcfg::IniWrite r = escritura.get();
    const std::string aviso = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(acabo) << "the write waited for the lock without limit";
    EXPECT_EQ(r, hostcfg::IniWrite::Failed);
    EXPECT_NE(aviso.find("No se grabó SystemDB"), std::string::npos) << aviso;
    EXPECT_EQ(Lee(h.ini), antes);
    const auto c = hostcfg::Connect(h.ini, h.sys + "KV000.db", h.sys + "KV000.MDW");
    EXPECT_TRUE(c.ok()) << c.error().description.toStdString();

    // Once the lock is free the key is written.
    EXPECT_EQ(hostcfg::RecordWorkgroup(h.ini, h.sys + "KV000.MDW"), hostcfg::IniWrite::Written);
}

TEST(HostConfig, ConnectOpensWithTheLogonBesideTheIni)
{
    Host h;
    auto c = hostcfg::Connect(h.ini, h.sys + "KV000.db", hostcfg::WorkgroupFile(h.sys));
    ASSERT_TRUE(c.ok()) << c.error().description.toStdString();
    EXPECT_NE(c->get(), nullptr);

    const struct {
        const char* base;
        const char* grupo;
        int numero;
    } fallas[] = {
        {"falta.db", "KV000.MDW", db::jet::FileNotFound},
        {"KV000.db", "falta.MDW", db::jet::WorkgroupMissing},
    };
    for (const auto& f : fallas) {
        c = hostcfg::Connect(h.ini, h.sys + f.base, h.sys + f.grupo);
        EXPECT_FALSE(c.ok());
        EXPECT_EQ(c.error().number, f.numero) << f.base;
    }
    EXPECT_FALSE(QFileInfo::exists(h.sys + "falta.db"));

    ASSERT_TRUE(db::WriteLogonFile(h.windir.path(), QLatin1String(kvtest::kUser), "otraclav"));
    c = hostcfg::Connect(h.ini, h.sys + "KV000.db", h.sys + "KV000.MDW");
    EXPECT_EQ(c.error().number, db::jet::BadLogon);
    EXPECT_FALSE(c.error().description.contains("otraclav"));
}

TEST(HostConfig, ConnectionMessageInTheProgramsWords)
{
    const db::DbError bloqueada{db::jet::DatabaseLocked, QStringLiteral("detalle")};
    EXPECT_EQ(hostcfg::ConnectionMessage(bloqueada, "- Base esta bloqueda"), " 3051- Base esta bloqueda");
    const db::DbError falta{db::jet::FileNotFound, QStringLiteral("propia (x.db)")};
    EXPECT_EQ(hostcfg::ConnectionMessage(falta, "-"), "propia (x.db)\n 3024");
    // A missing database is named by its file in either wording.
    EXPECT_EQ(hostcfg::ConnectionMessage(falta, "-", hostcfg::Description::Fixed), "propia (x.db)\n 3024");
    // A side file that cannot be used is named in every program's words.
    const db::DbError lateral = db::DbError::make(db::jet::SideFileUnusable, QStringLiteral("/h/KV000.db-journal no es un archivo común"));
    EXPECT_EQ(hostcfg::ConnectionMessage(lateral, "-", hostcfg::Description::Fixed), lateral.description + "\n 3045");
}
