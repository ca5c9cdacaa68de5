#include "platform/ini/Profile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace ini;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class Profile : public testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath("KV000.INI"); }
};

} // namespace

TEST_F(Profile, ReadsWithClassicSemantics)
{
    writeAll(path(), "; host settings\r\n"
                     "orphan=before any section\r\n"
                     "[Options]\r\n"
                     "  SysPath =  /srv/host/  \r\n"
                     "DBName=\"KV000.DB\"\r\n"
                     "Empty=\r\n"
                     ";SysUser=commented\r\n"
                     "SysUser=ANA\r\n"
                     "SysUser=second\r\n"
                     "[ other ]\r\n"
                     "SysUser=BETO\r\n");
    struct { const char* section; const char* key; const char* value; } cases[] = {
        {"Options", "SysPath", "/srv/host/"}, {"OPTIONS", "syspath", "/srv/host/"}, {"Options", "DBName", "KV000.DB"},
        {"Options", "Empty", ""}, {"Options", "SysUser", "ANA"}, {"Other", "SysUser", "BETO"},
        {"Options", "Missing", ""}, {"Missing", "SysPath", ""}, {"", "orphan", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadProfileString(path(), c.section, c.key).toStdString(), c.value) << c.section << "/" << c.key;
    EXPECT_EQ(ReadProfileString(dir.filePath("none.ini"), "Options", "SysPath"), "");
    EXPECT_FALSE(ReadProfileString(dir.filePath("none.ini"), "Options", "SysPath").isNull());
    EXPECT_EQ(ReadProfileString(path(), "Options", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ReadProfileString(path(), "Options", "Empty", "dflt"), "");
    EXPECT_EQ(ReadProfileKeys(path(), "options"), QStringList({"SysPath", "DBName", "Empty", "SysUser", "SysUser"}));
}

TEST_F(Profile, ReadsWindows1252AndUtf8)
{
    writeAll(path(), "[Options]\nSysUser=Pe\xf1" "a\n");
    EXPECT_EQ(ReadProfileString(path(), "Options", "SysUser"), QStringLiteral("Peña"));
    writeAll(path(), "\xef\xbb\xbf[Options]\nSysUser=Pe\xc3\xb1" "a\n");
    EXPECT_EQ(ReadProfileString(path(), "Options", "SysUser"), QStringLiteral("Peña"));
}

TEST_F(Profile, WriteCreatesFileAndSectionAndKeepsOtherLines)
{
    ASSERT_TRUE(WriteProfileString(path(), "Options", "SysPath", "/srv/host"));
    EXPECT_EQ(readAll(path()), "[Options]\nSysPath=/srv/host\n");

    writeAll(path(), "; keep me\r\n[Options]\r\nSysPath=/old\r\nDBName=a.db\r\n\r\n[Other]\r\nX=1\r\n");
    ASSERT_TRUE(WriteProfileString(path(), "OPTIONS", "syspath", QStringLiteral("/nuevo/año")));
    ASSERT_TRUE(WriteProfileString(path(), "Options", "SysUser", "ANA"));
    ASSERT_TRUE(WriteProfileString(path(), "Third", "K", "v"));
    EXPECT_EQ(readAll(path()), QByteArray("; keep me\r\n[Options]\r\nSysPath=/nuevo/a\xc3\xb1o\r\nDBName=a.db\r\n"
                                          "SysUser=ANA\r\n\r\n[Other]\r\nX=1\r\n[Third]\r\nK=v\r\n"));
    EXPECT_EQ(ReadProfileString(path(), "options", "SYSPATH"), QStringLiteral("/nuevo/año"));

    ASSERT_TRUE(DeleteProfileKey(path(), "Options", "DBName"));
    EXPECT_EQ(ReadProfileString(path(), "Options", "DBName"), "");
    EXPECT_EQ(ReadProfileString(path(), "Other", "X"), "1");
}

TEST_F(Profile, WriteRefusesTextThatWouldChangeTheFileStructure)
{
    writeAll(path(), "[Options]\nSysPath=/a\n");
    EXPECT_FALSE(WriteProfileString(path(), "Options", "SysPath", "/b\n[Evil]\nX=1"));
    EXPECT_FALSE(WriteProfileString(path(), "Options", "Sys=Path", "v"));
    EXPECT_FALSE(WriteProfileString(path(), "Opt]ions", "K", "v"));
    EXPECT_FALSE(WriteProfileString(path(), "Options", "", "v"));
    EXPECT_EQ(readAll(path()), "[Options]\nSysPath=/a\n");
    EXPECT_FALSE(WriteProfileString(dir.filePath("no/such/folder/x.ini"), "A", "B", "C"));
}

TEST_F(Profile, LocateIniUsesWindirThenXdgConfigHome)
{
    const QByteArray savedWindir = qgetenv("WINDIR");
    const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
    const QByteArray savedHome = qgetenv("HOME");

    qputenv("WINDIR", dir.path().toUtf8());
    EXPECT_EQ(LocateIni("KV000.INI"), dir.filePath("KV000.INI"));
    writeAll(dir.filePath("kv000.ini"), "[Options]\n");
    EXPECT_EQ(LocateIni("KV000.INI"), dir.filePath("kv000.ini")); // differing only in case

    qunsetenv("WINDIR");
    qputenv("XDG_CONFIG_HOME", "/xdg/config");
    EXPECT_EQ(LocateIni("KV000.INI"), "/xdg/config/KV000.INI");
    qunsetenv("XDG_CONFIG_HOME");
    qputenv("HOME", "/home/someone");
    EXPECT_EQ(LocateIni("KV000.INI"), "/home/someone/.config/KV000.INI");

    auto restore = [](const char* name, const QByteArray& v) {
        if (v.isNull())
            qunsetenv(name);
        else
            qputenv(name, v);
    };
    restore("WINDIR", savedWindir);
    restore("XDG_CONFIG_HOME", savedXdg);
    restore("HOME", savedHome);
}
