/*
 * Turns the command line into one action and an exit status. With arguments it runs init, send or
 * wait under a console-only application object and reports through report(); without arguments it
 * opens the host window and runs the event loop until that ends. Status 0 is success, 1 a failed
 * command and 2 a command line that was not understood.
 */
#include "hoststub/Velquora.h"

#include "hoststub/HostFolder.h"
#include "hoststub/HostWindow.h"
#include "platform/host/HostWindowProbe.h"
#include "platform/host/WindowSystem.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>

#include <cstdio>

namespace hoststub {

namespace {

void printLine(FILE* f, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), f);
    std::fputc('\n', f);
}

int usage()
{
    printLine(stderr, QStringLiteral("uso: velquora [init CARPETA | send CARPETA RUC [PERIODO [FORMULARIO]] | wait [SEGUNDOS]]"));
    return 2;
}

// Notes are printed before the result is looked at, so a failed command still shows them on
// standard output; the error goes to standard error.
int report(const HostResult& r)
{
    for (const QString& n : r.notes)
        printLine(stdout, n);
    if (!r.ok) {
        printLine(stderr, QStringLiteral("velquora: %1").arg(r.error));
        return 1;
    }
    return 0;
}

// True once a visible host window is on the display. Otherwise false, with the reason in *why: no
// display named, a display that could not be opened, or no such window in time.
bool waitForHostWindow(int seconds, QString* why)
{
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty()) {
        *why = QStringLiteral("no display to look at: DISPLAY is not set");
        return false;
    }
    host::X11HostWindowProbe probe;
    // Widened before multiplying: 3,000,000 s gives 3,000,000,000 ms, which does not fit in a
    // 32-bit int.
    const QDeadlineTimer deadline(qint64(seconds) * 1000);
    for (;;) {
        // The probe comes before the deadline check, so a wait of 0 seconds still looks once.
        if (probe.visibleTopLevelWindowTitled(HostWindow::title()))
            return true;
        if (deadline.hasExpired())
            break;
        QThread::msleep(100);
    }
    if (!probe.displayReachable())
        *why = QStringLiteral("cannot open display %1").arg(display);
    else
        *why = QStringLiteral("no visible window titled \"%1\" on display %2 after %3 s")
                   .arg(HostWindow::title(), display)
                   .arg(seconds);
    return false;
}

} // namespace

int RunVelquora(int argc, char** argv)
{
    if (argc >= 2) {
        // QCoreApplication needs no display, so wait can report a missing DISPLAY itself instead
        // of failing at startup.
        QCoreApplication app(argc, argv);
        const QStringList args = app.arguments().mid(1);
        const QString command = args.value(0);
        if (command == QLatin1String("init") && args.size() == 2)
            return report(InitHostFolder(args.at(1)));
        if (command == QLatin1String("send") && args.size() >= 3 && args.size() <= 5)
            return report(SendDeclaration(args.at(1), args.at(2), args.value(3, QString::fromLatin1(kEjercicio)),
                                          args.value(4, QString::fromLatin1(kFormulario))));
        if (command == QLatin1String("wait") && args.size() <= 2) {
            bool ok = true;
            // Text that is not an integer clears ok, and a negative number is refused too; both
            // end in the usage message with status 2.
            const int seconds = args.size() == 2 ? args.at(1).toInt(&ok) : 10;
            if (!ok || seconds < 0)
                return usage();
            HostResult r;
            r.ok = waitForHostWindow(seconds, &r.error);
            return report(r);
        }
        return usage();
    }
    const auto app = host::startWindowedApplication(argc, argv);
    // Created after the application object, which widgets require, and destroyed before it on
    // return.
    HostWindow window(QCoreApplication::applicationDirPath());
    window.show();
    return app->exec();
}

} // namespace hoststub
