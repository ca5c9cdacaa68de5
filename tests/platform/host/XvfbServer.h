#pragma once

// A private X server for tests. Its display number is drawn at random far above the ones servers choosing the
// first free number take: a server of another test ending on a low number may still be reachable by its
// sockets for a moment, and a server started on that number at that moment would lose its clients to it. Xvfb
// writes the number through a pipe once it takes connections (-displayfd); a number another server holds makes
// it exit, and another is drawn. `screen` is the first screen's geometry and depth; with `noReset` the server does
// not reset whenever its last client leaves (a program that connects during a reset is refused).

#include <QRandomGenerator>
#include <QString>

#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>
#include <unistd.h>

namespace testsupport {

class XvfbServer {
public:
    explicit XvfbServer(std::string screen = "800x600x24", bool noReset = false) : screen_(std::move(screen)), noReset_(noReset) {}

    static QString binary()
    {
        for (const char* p : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
            if (::access(p, X_OK) == 0)
                return QString::fromLatin1(p);
        return QString();
    }

    bool start()
    {
        const QString bin = binary();
        if (bin.isEmpty())
            return false;
        for (int intento = 0; intento < 10; ++intento) {
            if (startOn(bin, 1000 + int(QRandomGenerator::global()->bounded(20000))))
                return true;
        }
        return false;
    }

    void stop()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }

    ~XvfbServer() { stop(); }
    QString display() const { return display_; }

private:
    bool startOn(const QString& bin, int numero)
    {
        const std::string pantalla = ":" + std::to_string(numero);
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        const std::string exe = bin.toStdString();
        const std::string fdArg = std::to_string(fds[1]);
        std::vector<std::string> args{exe, pantalla, "-displayfd", fdArg, "-nolisten", "tcp", "-screen", "0", screen_};
        if (noReset_)
            args.emplace_back("-noreset");
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const int devnull = ::open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                ::dup2(devnull, 1);
                ::dup2(devnull, 2);
            }
            ::execv(exe.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        if (pid_ < 0) {
            ::close(fds[0]);
            return false;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (::poll(&p, 1, 30000) > 0) { // a loaded machine may take many seconds to start it
            char c;
            if (::read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number.push_back(c);
        }
        ::close(fds[0]);
        if (number.empty()) {
            stop();
            return false;
        }
        display_ = QStringLiteral(":") + QString::fromStdString(number);
        return true;
    }

    std::string screen_;
    bool noReset_ = false;
    pid_t pid_ = -1;
    QString display_;
};

} // namespace testsupport
