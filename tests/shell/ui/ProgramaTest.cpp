// The real KV744 beside the host stand-in, on a virtual X server.
#include "platform/host/HostWindowProbe.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace {

const QString kTitulo = QStringLiteral("0744 Renta Anual 2012 - Persona Natural - Otras Rentas - v 1.0");

bool esperaVentana(host::X11HostWindowProbe& sonda, const QString& titulo, int ms)
{
    const QDeadlineTimer limite(ms);
    while (!limite.hasExpired()) {
        if (sonda.visibleTopLevelWindowTitled(titulo))
            return true;
        QThread::msleep(100);
    }
    return false;
}

void termina(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(3000);
    }
}

class Programa : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString bin = QCoreApplication::applicationDirPath();
        kv744 = QDir(bin).filePath(QStringLiteral("KV744"));
        velquora = QDir(bin).filePath(QStringLiteral("velquora"));
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty() || !QFileInfo::exists(kv744) || !QFileInfo::exists(velquora))
            GTEST_SKIP() << "Xvfb, KV744 or velquora not available";

        // Xvfb chooses a free display and writes its number once it accepts clients. Nothing reads the
        // programs' messages: a full pipe would stop them.
        servidor.setStandardErrorFile(QProcess::nullDevice());
        for (QProcess* p : {&anfitrion, &programa, &segundo}) {
            p->setStandardOutputFile(QProcess::nullDevice());
            p->setStandardErrorFile(runtime.filePath(p->objectName() + QStringLiteral("err.txt")), QIODevice::Append);
        }
        servidor.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("1280x1024x24")});
        ASSERT_TRUE(servidor.waitForStarted(5000));
        QByteArray numero;
        const QDeadlineTimer limite(15000);
        while (!numero.contains('\n') && !limite.hasExpired() && servidor.state() == QProcess::Running) {
            servidor.waitForReadyRead(200);
            numero += servidor.readAllStandardOutput();
        }
        ASSERT_TRUE(numero.contains('\n')) << "Xvfb did not report its display";
        pantalla = QStringLiteral(":") + QString::fromLatin1(numero.trimmed());

        entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("DISPLAY"), pantalla);
        entorno.remove(QStringLiteral("QT_QPA_PLATFORM"));
        entorno.insert(QStringLiteral("WINDIR"), windir.path());
        entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        entorno.remove(QStringLiteral("KV744_LOGON_USER"));
        entorno.remove(QStringLiteral("KV744_LOGON_PASSWORD"));

        QProcess init;
        init.setProcessEnvironment(entorno);
        init.start(velquora, {QStringLiteral("init"), host.path()});
        ASSERT_TRUE(init.waitForFinished(30000));
        ASSERT_EQ(init.exitCode(), 0) << init.readAllStandardError().toStdString();
    }

    void TearDown() override
    {
        termina(segundo);
        termina(programa);
        termina(anfitrion);
        termina(servidor);
    }

    QString leeErrores() const
    {
        QFile f(runtime.filePath(QStringLiteral("err.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QString kv744, velquora, pantalla;
    QTemporaryDir windir, runtime, host;
    QProcessEnvironment entorno;
    QProcess servidor, anfitrion, programa, segundo;
};

} // namespace

TEST_F(Programa, StartsBesideTheHostAndOnlyOnce)
{
    host::X11HostWindowProbe sonda(pantalla);

    // Without the host window the program ends with its message.
    programa.setProcessEnvironment(entorno);
    programa.start(kv744, {});
    ASSERT_TRUE(programa.waitForStarted(5000));
    EXPECT_TRUE(esperaVentana(sonda, QStringLiteral("Error al ejecutar el módulo"), 60000))
        << sonda.visibleTopLevelTitles().join(QStringLiteral(" | ")).toStdString() << " state " << int(programa.state())
        << " exit " << programa.exitCode() << "/" << int(programa.exitStatus()) << " " << leeErrores().toStdString();
    EXPECT_FALSE(sonda.visibleTopLevelWindowTitled(kTitulo));
    termina(programa);

    anfitrion.setProcessEnvironment(entorno);
    anfitrion.setStandardErrorFile(runtime.filePath(QStringLiteral("velquora-err.txt")));
    anfitrion.start(velquora, {});
    ASSERT_TRUE(anfitrion.waitForStarted(5000));
    ASSERT_TRUE(esperaVentana(sonda, QStringLiteral("Velquora"), 60000))
        << sonda.visibleTopLevelTitles().join(QStringLiteral(" | ")).toStdString() << " state "
        << int(anfitrion.state()) << " exit " << anfitrion.exitCode() << " "
        << [this] {
               QFile f(runtime.filePath(QStringLiteral("velquora-err.txt")));
               return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
           }();

    programa.start(kv744, {});
    ASSERT_TRUE(programa.waitForStarted(5000));
    ASSERT_TRUE(esperaVentana(sonda, kTitulo, 60000));

    // A second start shows the single-instance message; the first keeps running.
    segundo.setProcessEnvironment(entorno);
    segundo.start(kv744, {});
    ASSERT_TRUE(segundo.waitForStarted(5000));
    EXPECT_TRUE(esperaVentana(sonda, QStringLiteral("Declaración Pago Anual Impuesto a la Renta"), 60000));
    EXPECT_EQ(programa.state(), QProcess::Running);
    EXPECT_TRUE(sonda.visibleTopLevelWindowTitled(kTitulo));
}
