#pragma once

// Another program on the test's host folder, in a process of its own: the concurrency actor (ACTOR_EXE), whose
// "edit" opens a declaration in the main program's declaration store and keeps it open, and whose "hold" holds a
// declaration as the programs' roads hold it. It inherits the test's environment (WINDIR names the test's host).

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <csignal>
#include <sys/types.h>

class OtroPrograma {
public:
    explicit OtroPrograma(const QStringList& argumentos)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // "edit" keeps the declaration open until this file appears (grabe).
        env.insert(QStringLiteral("KV744_ACTOR_STOP"), parada_.filePath(QStringLiteral("nunca")));
        proceso_.setProcessEnvironment(env);
        proceso_.start(QStringLiteral(ACTOR_EXE), argumentos);
    }
    ~OtroPrograma() { mata(); }
    OtroPrograma(const OtroPrograma&) = delete;
    OtroPrograma& operator=(const OtroPrograma&) = delete;

    // The next line it prints ("ready", "held", "refused <messages>"; after grabe, the outcome of the save), waited
    // for 60 s at most.
    QString primera()
    {
        QElapsedTimer reloj;
        reloj.start();
        while (!proceso_.canReadLine() && proceso_.state() != QProcess::NotRunning && reloj.elapsed() < 60000)
            (void)proceso_.waitForReadyRead(100);
        if (!proceso_.canReadLine())
            return QStringLiteral("(nothing; exit %1) %2").arg(proceso_.exitCode()).arg(QString::fromUtf8(proceso_.readAllStandardError()));
        return QString::fromUtf8(proceso_.readLine()).trimmed();
    }
    // "edit" saves what it has open: its stop file appears.
    void grabe()
    {
        QFile f(parada_.filePath(QStringLiteral("nunca")));
        (void)f.open(QIODevice::WriteOnly);
    }
    // Stops it where it is (SIGSTOP: it looks at nothing) or lets it go on (SIGCONT).
    bool detiene(bool detenido) { return ::kill(pid_t(proceso_.processId()), detenido ? SIGSTOP : SIGCONT) == 0; }
    // Killed as the system ends a program (SIGKILL): it lets nothing go itself.
    void mata()
    {
        if (proceso_.state() == QProcess::NotRunning)
            return;
        proceso_.kill();
        (void)proceso_.waitForFinished(30000);
    }

    // The first line of a program run until it prints it, then killed.
    static QString Primera(const QStringList& argumentos)
    {
        OtroPrograma p(argumentos);
        return p.primera();
    }

private:
    QTemporaryDir parada_;
    QProcess proceso_;
};
