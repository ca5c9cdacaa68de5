// Every program with windows, started where it cannot show one, says so in one line on standard error,
// naming what is missing, and ends with status 1: no display named, a display nobody serves, a window
// system Qt has no plugin for. Started on a display that is there, it shows its window.

#include "support/Maquina.h"
#include "../platform/host/XvfbServer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Salida {
    bool termino = false;
    QProcess::ExitStatus como = QProcess::NormalExit;
    int codigo = -1;
    QString error;
};

Salida Corre(const QString& programa, const QProcessEnvironment& entorno, const QStringList& argumentos = {})
{
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.start(programa, argumentos);
    Salida s;
    s.termino = p.waitForFinished(20000);
    if (!s.termino) {
        p.kill();
        p.waitForFinished();
    }
    s.como = p.exitStatus();
    s.codigo = p.exitCode();
    s.error = QString::fromLocal8Bit(p.readAllStandardError());
    return s;
}

// The environment of the test without any window system named.
QProcessEnvironment SinVentanas(const QTemporaryDir& carpeta)
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM"})
        e.remove(QString::fromLatin1(v));
    // The programs find no host folder here; they must not get that far.
    e.insert(QStringLiteral("WINDIR"), carpeta.path());
    e.insert(QStringLiteral("XDG_RUNTIME_DIR"), carpeta.path());
    return e;
}

// A display number no server answers on.
QString PantallaAusente()
{
    for (int n = 917;; ++n)
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            return QStringLiteral(":%1").arg(n);
}

QStringList Programas()
{
    QStringList p = {QStringLiteral(KV744_EXE), QStringLiteral(VELQUORA_EXE)};
    p += QString::fromLatin1(CAPTURAS_EXES).split(QLatin1Char('|'));
    return p;
}

TEST(ProgramaSinPantalla, EachProgramWithWindowsSaysWhatIsMissingInOneLineAndEndsWithOne)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString ausente = PantallaAusente();
    struct Caso {
        const char* que;
        QStringList variables; // NAME=value
        QString falta;         // what the line names
    };
    const Caso casos[] = {
        {"X11 asked for, DISPLAY not set", {QStringLiteral("QT_QPA_PLATFORM=xcb")}, QStringLiteral("DISPLAY is not set")},
        {"no platform asked for, DISPLAY not set", {}, QStringLiteral("DISPLAY is not set")},
        {"a display nobody serves", {QStringLiteral("DISPLAY=") + ausente}, QStringLiteral("cannot open display ") + ausente},
        {"a window system without a plugin", {QStringLiteral("QT_QPA_PLATFORM=ninguna")}, QStringLiteral("\"ninguna\"")},
    };
    for (const QString& programa : Programas()) {
        const QString nombre = QFileInfo(programa).fileName();
        for (const Caso& c : casos) {
            SCOPED_TRACE((nombre + QStringLiteral(": ") + QString::fromLatin1(c.que)).toStdString());
            QProcessEnvironment e = SinVentanas(carpeta);
            for (const QString& v : c.variables)
                e.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
            const Salida s = Corre(programa, e);
            ASSERT_TRUE(s.termino);
            EXPECT_EQ(s.como, QProcess::NormalExit) << s.error.toStdString();
            EXPECT_EQ(s.codigo, 1) << s.error.toStdString();
            const QStringList lineas = s.error.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            EXPECT_EQ(lineas.size(), 1) << s.error.toStdString();
            EXPECT_TRUE(lineas.value(0).startsWith(nombre + QStringLiteral(": "))) << s.error.toStdString();
            EXPECT_TRUE(lineas.value(0).contains(c.falta)) << s.error.toStdString();
        }
    }
}

// The host window opens on a display that is there: the check before the window system starts refuses
// only what Qt could not use.
TEST(ProgramaSinPantalla, TheHostWindowStillOpensOnADisplayThatIsThere)
{
    // The waiter connects and lets go while the window program connects: a server that resets whenever its last
    // client leaves would refuse the window meanwhile (scripts/run starts its server so too).
    testsupport::XvfbServer servidor{"800x600x24", true};
    if (!servidor.start()) {
        kvtest::FaltaEnLaMaquina("Xvfb is not installed or did not start");
        GTEST_SKIP() << "Xvfb is not installed or did not start";
    }
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    QProcessEnvironment e = SinVentanas(carpeta);
    e.insert(QStringLiteral("DISPLAY"), servidor.display());
    QProcess ventana;
    ventana.setProcessEnvironment(e);
    ventana.start(QStringLiteral(VELQUORA_EXE));
    ASSERT_TRUE(ventana.waitForStarted());
    const Salida espera = Corre(QStringLiteral(VELQUORA_EXE), e, {QStringLiteral("wait"), QStringLiteral("15")});
    const bool seguia = !ventana.waitForFinished(200);
    ventana.terminate();
    ventana.waitForFinished(5000);
    EXPECT_TRUE(seguia) << ventana.readAllStandardError().toStdString();
    EXPECT_EQ(espera.codigo, 0) << espera.error.toStdString();
}

} // namespace
