#pragma once

// A run of one of the programs that might wait for ever: ended after a bound, so that a program that waits fails
// the test instead of stopping it.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// How a bounded run ended: its exit status (-1 when it did not exit normally, -2 when it did not end in time and was
// killed) and what it wrote to its error output.
struct CorridaAcotada {
    int salida = -1;
    QString error;
};

// Runs `programa` in `env`, ended after `ms`; `enElHijo` runs in the child before the program starts.
inline CorridaAcotada CorreConLimite(const QProcessEnvironment& env, const QString& programa, const QStringList& argumentos,
                                     int ms, const std::function<void()>& enElHijo = {})
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (enElHijo)
        p.setChildProcessModifier(enElHijo);
    p.start(programa, argumentos);
    if (!p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished(5000);
        return {-2, QString::fromUtf8(p.readAllStandardError())};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}
