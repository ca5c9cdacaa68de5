#include "platform/runtime/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace rt;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

int ModeOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class SafeFile : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
        out = dir.filePath("out");
        victim = dir.filePath("victim.txt");
        WriteAll(victim, "keep me");
    }
    // A symbolic link at `name` in the output folder pointing at the victim file.
    QString linkAt(const QString& name)
    {
        QString link = QDir(out).filePath(name);
        EXPECT_TRUE(QFile::link(victim, link));
        return link;
    }

    QTemporaryDir dir;
    QString out;
    QString victim;
};

} // namespace

TEST_F(SafeFile, WritesWholeFileAndReplacesOldContent)
{
    const QString path = QDir(out).filePath("a.txt");
    const Status first = WriteFileAtomically(path, "first version, longer");
    ASSERT_TRUE(first.ok()) << first.reason().toStdString();
    const Status second = WriteFileAtomically(path, "second");
    ASSERT_TRUE(second.ok()) << second.reason().toStdString();
    EXPECT_EQ(ReadAll(path), "second");
    EXPECT_EQ(Entries(out), QStringList{"a.txt"});
}

TEST_F(SafeFile, SymlinkAtTargetIsReplacedNotFollowed)
{
    const QString link = linkAt("KV000.LOGON");
    const Status written = WriteFileAtomically(link, "secret", 0600);
    ASSERT_TRUE(written.ok()) << written.reason().toStdString();
    EXPECT_EQ(ReadAll(victim), "keep me");
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(link), "secret");
    EXPECT_EQ(ModeOf(link), 0600);

    // The streaming form as well.
    const QString link2 = linkAt("report.ERR");
    AtomicFile f(link2);
    const Status opened = f.open();
    ASSERT_TRUE(opened.ok()) << opened.reason().toStdString();
    EXPECT_TRUE(f.write("line 1\n"));
    EXPECT_TRUE(f.write("line 2\n"));
    const Status committed = f.commit();
    ASSERT_TRUE(committed.ok()) << committed.reason().toStdString();
    EXPECT_EQ(ReadAll(victim), "keep me");
    EXPECT_FALSE(QFileInfo(link2).isSymLink());
    EXPECT_EQ(ReadAll(link2), "line 1\nline 2\n");
}

TEST_F(SafeFile, FailureLeavesTargetAndNoTemporary)
{
    // The name is taken by a folder: the rename fails after the temporary was written.
    const QString blocked = QDir(out).filePath("busy");
    ASSERT_TRUE(QDir(out).mkdir("busy"));
    const Status refused = WriteFileAtomically(blocked, "data");
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.reason().isEmpty());
    EXPECT_EQ(Entries(out), QStringList{"busy"});

    // A missing folder: nothing is created anywhere.
    EXPECT_FALSE(WriteFileAtomically(QDir(out).filePath("no/such/file"), "data").ok());
    EXPECT_EQ(Entries(out), QStringList{"busy"});

    // A streaming file abandoned (explicitly or by going out of scope) leaves the old content.
    const QString path = QDir(out).filePath("spool.txt");
    WriteAll(path, "old");
    {
        AtomicFile f(path);
        ASSERT_TRUE(f.open().ok());
        ASSERT_TRUE(f.write("half written"));
        EXPECT_EQ(Entries(out).size(), 3); // busy, the temporary, spool.txt
    }
    {
        AtomicFile f(path);
        ASSERT_TRUE(f.open().ok());
        ASSERT_TRUE(f.write("half written"));
        f.abandon();
        EXPECT_FALSE(f.commit().ok());
    }
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ((Entries(out)), (QStringList{"busy", "spool.txt"}));
}

TEST_F(SafeFile, ModesAppliedOrKept)
{
    const QString path = QDir(out).filePath("m.txt");
    ASSERT_TRUE(WriteFileAtomically(path, "x", 0640).ok());
    EXPECT_EQ(ModeOf(path), 0640);
    // The default keeps the replaced file's mode.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0604), 0);
    ASSERT_TRUE(WriteFileAtomically(path, "y").ok());
    EXPECT_EQ(ModeOf(path), 0604);
    // An explicit mode is exact whatever the umask.
    const mode_t old = ::umask(077);
    ASSERT_TRUE(WriteFileAtomically(path, "z", 0660).ok());
    ::umask(old);
    EXPECT_EQ(ModeOf(path), 0660);
}

TEST_F(SafeFile, CreateNewFileRefusesAnyExistingName)
{
    const QString path = QDir(out).filePath("lock");
    {
        Result<std::unique_ptr<QFile>> created = CreateNewFile(path, 0600);
        ASSERT_TRUE(created.ok()) << created.reason().toStdString();
        const std::unique_ptr<QFile> f = created.take();
        EXPECT_EQ(f->write("pid"), 3);
    }
    EXPECT_EQ(ReadAll(path), "pid");
    EXPECT_EQ(ModeOf(path), 0600);
    const Result<std::unique_ptr<QFile>> taken = CreateNewFile(path);
    EXPECT_FALSE(taken.ok());
    EXPECT_FALSE(taken.reason().isEmpty());

    const QString link = linkAt("lock2");
    EXPECT_FALSE(CreateNewFile(link).ok());
    EXPECT_EQ(ReadAll(victim), "keep me");
    // A dangling link is refused too: it is not followed to create its target.
    const QString dangling = QDir(out).filePath("lock3");
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dangling));
    EXPECT_FALSE(CreateNewFile(dangling).ok());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("nowhere")));
}
