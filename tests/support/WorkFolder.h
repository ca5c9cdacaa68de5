#pragma once

// The host's work folder (TMP/) gone from under the programs, and a host folder shared by a group as the README
// has it, to see a road make the work folder again as `velquora init` makes it, or stop.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace kvtest {

// How the work folder is gone.
enum class WorkFolderGone {
    Missing, // not there: a host folder cleaned, or copied in part
    File,    // a plain file at its name, which no folder can be made over
};
inline void PrintTo(WorkFolderGone how, std::ostream* os) { *os << (how == WorkFolderGone::Missing ? "Missing" : "File"); }

// Removes the folder `folder` with what it holds; for File writes a plain file at its name.
inline ::testing::AssertionResult TakeAwayWorkFolder(const QString& folder, WorkFolderGone how)
{
    const QFileInfo info(folder);
    if (info.isDir() && !info.isSymLink() ? !QDir(folder).removeRecursively() : (info.exists() && !QFile::remove(folder)))
        return ::testing::AssertionFailure() << "cannot remove " << folder.toStdString();
    if (how == WorkFolderGone::File) {
        QFile f(folder);
        if (!f.open(QIODevice::WriteOnly) || f.write("not a folder\n") < 0)
            return ::testing::AssertionFailure() << "cannot write " << folder.toStdString();
    }
    return ::testing::AssertionSuccess();
}

// Whether another program could take the lock (flock) of the file at `path` now, as a road's hold would: a lock of
// an open of its own, let go at once. Nothing at the name: another program would make the file and take it.
inline bool LockFileFree(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return taken;
}

// Whether a program holds the lock file at `path`, looked at until it does, at most `ms` (a bound far above the
// half-second in which a holder takes its hold again after its lock file is removed).
inline bool LockFileHeldWithin(const QString& path, int ms = 30000)
{
    const QDeadlineTimer limit(ms);
    for (;;) {
        if (QFileInfo(path).isFile() && !LockFileFree(path))
            return true;
        if (limit.hasExpired())
            return false;
        QThread::msleep(20);
    }
}

// A host folder and its database file shared by a group as the README says (`chgrp grupo`, the folder 2770, the
// database 0660) while the object lives; then given back their groups and modes. The group is one the account
// may give other than its own (another of its groups; for root, one no account of the machine uses), else its own.
class SharedByGroup {
public:
    SharedByGroup(const QString& folder, const QString& databaseFile)
        : folder_(QFile::encodeName(folder)), database_(QFile::encodeName(databaseFile))
    {
        group = ::getegid();
        if (::geteuid() == 0) {
            group = gid_t(0x60000000u + unsigned(::getpid()) % 0x1000000u);
        } else {
            std::vector<gid_t> groups(size_t(std::max(::getgroups(0, nullptr), 0)));
            const int n = groups.empty() ? 0 : ::getgroups(int(groups.size()), groups.data());
            for (int i = 0; i < n; ++i)
                if (groups[size_t(i)] != ::getegid())
                    group = groups[size_t(i)];
        }
        for (const QByteArray* p : {&folder_, &database_}) {
            struct stat st {};
            if (::stat(p->constData(), &st) != 0) {
                error_ = "cannot stat " + p->toStdString();
                return;
            }
            old_.push_back(st);
        }
        if (::chown(folder_.constData(), uid_t(-1), group) != 0 || ::chmod(folder_.constData(), 02770) != 0
            || ::chown(database_.constData(), uid_t(-1), group) != 0 || ::chmod(database_.constData(), 0660) != 0)
            error_ = "cannot give the host folder and its database the group " + std::to_string(group);
    }
    ~SharedByGroup()
    {
        if (old_.size() != 2)
            return;
        const QByteArray* paths[] = {&folder_, &database_};
        for (size_t i = 0; i < 2; ++i) {
            (void)::chown(paths[i]->constData(), uid_t(-1), old_[i].st_gid);
            (void)::chmod(paths[i]->constData(), old_[i].st_mode & 07777);
        }
    }
    SharedByGroup(const SharedByGroup&) = delete;
    SharedByGroup& operator=(const SharedByGroup&) = delete;

    [[nodiscard]] ::testing::AssertionResult ok() const
    {
        return error_.empty() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << error_;
    }

    // Whether `path` is a folder of the group with mode 2770, as `velquora init` makes the host's folders there
    // (the database's group and mode, searchable where readable, setgid inside a setgid folder).
    [[nodiscard]] ::testing::AssertionResult madeForTheGroup(const QString& path) const
    {
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return ::testing::AssertionFailure() << path.toStdString() << " is no folder";
        if (st.st_gid != group || (st.st_mode & 07777) != 02770)
            return ::testing::AssertionFailure() << path.toStdString() << " has group " << st.st_gid << " and mode 0"
                                                 << std::oct << (st.st_mode & 07777) << std::dec << ", not " << group
                                                 << " and 02770";
        return ::testing::AssertionSuccess();
    }

    gid_t group;

private:
    QByteArray folder_;
    QByteArray database_;
    std::vector<struct stat> old_;
    std::string error_;
};

} // namespace kvtest
