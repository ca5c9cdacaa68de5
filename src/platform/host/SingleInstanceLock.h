#pragma once

#include <QString>

namespace host {

// The previous-instance test: a lock that the program holds for its whole life. It is an
// advisory lock (flock) on a file in the user's runtime folder named after the program, the user
// and the session and display the program runs on, so that the same user may run the program on
// another display or session. The runtime folder is $XDG_RUNTIME_DIR; without it, the folder
// "runtime-<account>" of the temporary folder, which is made for the account alone (0700) and
// must be a folder of this account (not a link), else the lock is refused, naming the folder, its
// owner and what to do: any account may put something at a name of the temporary folder, never
// inside a folder of this one. The operating system drops the lock when the program ends, however
// it ends: a lock file left behind by a program that died is taken over by the next start. The
// descriptor is not inherited by programs started from here. Only a regular file of this account
// is locked: anything else at the name (a FIFO, a folder, a link) is refused, unopened, with a
// reason.
class SingleInstanceLock {
public:
    SingleInstanceLock() = default;
    // A lock file folder of the caller's choice (tests).
    explicit SingleInstanceLock(QString directory) : directory_(std::move(directory)) {}
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when this object now holds the lock for `name` (or already held it). False when another
    // holder has it, or the lock file cannot be used (refusal() then says why).
    [[nodiscard]] bool tryLock(const QString& name);
    // Why the last tryLock could not use the lock file, naming it and what to do; empty when it
    // succeeded or another holder has the lock.
    [[nodiscard]] QString refusal() const { return refusal_; }
    void release();
    [[nodiscard]] bool isLocked() const { return fd_ >= 0; }
    [[nodiscard]] QString lockFilePath() const { return path_; }

    // The file that would be locked for `name` in `directory` (empty: the runtime folder, which
    // need not be there yet), for the current user, session and display.
    [[nodiscard]] static QString lockFilePathFor(const QString& name, const QString& directory = QString());
    // The session and display the lock is scoped to, from the environment: the X display
    // ($DISPLAY, without its screen number), the Wayland display ($WAYLAND_DISPLAY) and the login
    // session ($XDG_SESSION_ID); "nodisplay" when none is set.
    [[nodiscard]] static QString sessionScope();

private:
    QString directory_;
    QString path_;
    QString refusal_;
    int fd_ = -1;
};

} // namespace host
