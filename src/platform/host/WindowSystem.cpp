#include "platform/host/WindowSystem.h"

#include <QApplication>
#include <QByteArray>
#include <QByteArrayList>
#include <QDir>
#include <QFileInfo>
#include <QList>

#include <cstdio>
#include <cstdlib>

// Xlib last: its macros (None, Bool, Status, ...) clash with Qt names.
#include <X11/Xlib.h>

namespace host {

namespace {

// The value that follows `option` on the command line ("-platform xcb"; Qt takes "--platform" too).
QByteArray optionValue(int argc, char** argv, const char* option)
{
    for (int i = 1; i + 1 < argc; ++i) {
        QByteArray arg(argv[i]);
        if (arg.startsWith("--"))
            arg.remove(0, 1);
        if (arg == option)
            return QByteArray(argv[i + 1]);
    }
    return {};
}

// The platforms Qt tries, in its order: the command line's, else QT_QPA_PLATFORM's, else the session's
// (an X11 session, or Wayland, then X11). Each name without its arguments ("offscreen:configfile=..." is
// "offscreen").
QByteArrayList platformsTried(int argc, char** argv)
{
    QByteArray names = optionValue(argc, argv, "-platform");
    if (names.isEmpty())
        names = qgetenv("QT_QPA_PLATFORM");
    if (names.isEmpty())
        names = qgetenv("XDG_SESSION_TYPE") == "wayland" ? QByteArray("wayland;xcb") : QByteArray("xcb");
    QByteArrayList tried;
    for (const QByteArray& entry : names.split(';')) {
        const QByteArray name = entry.left(entry.indexOf(':') < 0 ? entry.size() : entry.indexOf(':')).trimmed();
        if (!name.isEmpty())
            tried << name;
    }
    return tried;
}

// The connection the check opened, held until Qt has its own: an X server whose last client goes resets
// itself and refuses connections meanwhile, so a check that let go of a server nobody else used yet could
// make Qt's own connection fail.
::Display* g_checkedDisplay = nullptr;

void releaseCheckedDisplay()
{
    if (g_checkedDisplay)
        XCloseDisplay(g_checkedDisplay);
    g_checkedDisplay = nullptr;
}

QString x11Missing(int argc, char** argv)
{
    QByteArray display = optionValue(argc, argv, "-display");
    if (display.isEmpty())
        display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("no display to show the windows on: DISPLAY is not set");
    ::Display* d = XOpenDisplay(display.constData());
    if (!d)
        return QStringLiteral("cannot open display %1").arg(QString::fromLocal8Bit(display));
    releaseCheckedDisplay();
    g_checkedDisplay = d;
    return {};
}

QString waylandMissing()
{
    const QString name = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    const QString socket = QDir::isAbsolutePath(name) ? name : QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(name);
    if (!QFileInfo(socket).exists())
        return QStringLiteral("no Wayland display %1").arg(socket);
    return {};
}

// What Qt says while it starts its platform, kept until it is known whether it started.
QList<QPair<QtMsgType, QString>> g_startupMessages;
QString g_program;

void startupMessage(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtFatalMsg) {
        g_startupMessages.append({type, text});
        return;
    }
    // What Qt names before it gives up (the plugin it could not find or load) is what is missing; its last
    // words only say that it gives up.
    QString why = text;
    for (const auto& [kind, said] : g_startupMessages)
        if (kind == QtWarningMsg || kind == QtCriticalMsg)
            why = said;
    std::fprintf(stderr, "%s: no window system: %s\n", qPrintable(g_program), qPrintable(why.section(QLatin1Char('\n'), 0, 0).simplified()));
    std::fflush(stderr);
    std::_Exit(1);
}

QString missingWindowSystem(int argc, char** argv)
{
    QStringList reasons;
    for (const QByteArray& name : platformsTried(argc, argv)) {
        QString why;
        if (name == "xcb")
            why = x11Missing(argc, argv);
        else if (name.startsWith("wayland"))
            why = waylandMissing();
        if (why.isEmpty())
            return {};
        reasons << why;
    }
    return reasons.join(QStringLiteral("; "));
}

} // namespace

std::unique_ptr<QApplication> startWindowedApplication(int& argc, char** argv)
{
    g_program = QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "")).fileName();
    if (const QString why = missingWindowSystem(argc, argv); !why.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(g_program), qPrintable(why));
        std::exit(1);
    }
    const QtMessageHandler previous = qInstallMessageHandler(startupMessage);
    auto app = std::make_unique<QApplication>(argc, argv);
    releaseCheckedDisplay();
    qInstallMessageHandler(previous);
    for (const auto& [type, text] : std::exchange(g_startupMessages, {}))
        previous(type, QMessageLogContext(), text);
    return app;
}

} // namespace host
