#pragma once

// A private X server for tests. Its display number is drawn at random far above the ones servers choosing the
// first free number take: a server of another test ending on a low number may still be reachable by its
// sockets for a moment, and a server started on that number at that moment would lose its clients to it. Xvfb
// writes the number through a pipe once it takes connections; a number another server holds makes it exit,
// and another is drawn.

#include <QRandomGenerator>
#include <QString>

#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

class XvfbServer {
public:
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
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const int devnull = ::open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                ::dup2(devnull, 1);
                ::dup2(devnull, 2);
            }
            ::execl(exe.c_str(), exe.c_str(), pantalla.c_str(), "-displayfd", fdArg.c_str(), "-nolisten", "tcp",
                    "-screen", "0", "800x600x24", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (pid_ < 0) {
            ::close(fds[0]);
            return false;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (::poll(&p, 1, 10000) > 0) {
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

    pid_t pid_ = -1;
    QString display_;
};

} // namespace testsupport
