#include "platform/host/ShellOpen.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QUrl>

#include <optional>

namespace host {

namespace {

// Browsers that draw their pages inside a terminal. The desktop's opener starts them without one, so
// they show nothing anybody sees.
bool isTextModeBrowser(const QString& program)
{
    // www-browser and the like are links to the browser chosen for them.
    const QString target = QFileInfo(program).canonicalFilePath();
    const QString name = QFileInfo(target.isEmpty() ? program : target).fileName();
    for (const char* text : {"lynx", "w3m", "links", "links2", "elinks", "browsh"})
        if (name == QLatin1String(text))
            return true;
    return false;
}

// The program of a command line: its first word, unquoted.
QString programOf(const QString& commandLine)
{
    QString word = commandLine.trimmed().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (word.size() >= 2 && (word.startsWith(QLatin1Char('"')) || word.startsWith(QLatin1Char('\''))))
        word = word.mid(1, word.size() - 2);
    return word;
}

// The desktop's handler of https addresses (xdg-mime), or "" when none is set.
QString defaultHttpsHandler()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        return QString();
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/https")});
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return QString();
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

// Whether the desktop entry `id` is found and starts a program that opens a window of its own: not in a
// terminal, not a text-mode browser. Unset when no such entry is found (the opener then goes on to the
// browser list).
std::optional<bool> desktopEntryOpensWindow(const QString& id)
{
    QStringList dirs{QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)};
    const QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    dirs += dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& dir : dirs) {
        QFile file(dir + QStringLiteral("/applications/") + id);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        bool entry = false, terminal = false;
        QString exec;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.startsWith(QLatin1Char('[')))
                entry = line == QLatin1String("[Desktop Entry]");
            else if (entry && line.startsWith(QLatin1String("Terminal=")))
                terminal = line.mid(9).trimmed() == QLatin1String("true");
            else if (entry && line.startsWith(QLatin1String("Exec=")))
                exec = programOf(line.mid(5));
        }
        const QString program = QStandardPaths::findExecutable(exec);
        if (program.isEmpty())
            return std::nullopt;
        return !terminal && !isTextModeBrowser(program);
    }
    return std::nullopt;
}

// The first program of a list of commands that is on the PATH, or "".
QString firstFound(const QStringList& commands)
{
    for (const QString& command : commands) {
        QString program = QStandardPaths::findExecutable(programOf(command));
        if (!program.isEmpty())
            return program;
    }
    return QString();
}

} // namespace

bool HasWebBrowser()
{
    // Without xdg-open, Qt tries $DEFAULT_BROWSER, $BROWSER, then a few browsers by name.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()) {
        QStringList candidates;
        for (const char* variable : {"DEFAULT_BROWSER", "BROWSER"})
            if (!qEnvironmentVariableIsEmpty(variable))
                candidates << qEnvironmentVariable(variable);
        candidates << QStringLiteral("google-chrome") << QStringLiteral("firefox") << QStringLiteral("mozilla")
                   << QStringLiteral("opera");
        const QString program = firstFound(candidates);
        return !program.isEmpty() && !isTextModeBrowser(program);
    }
    // xdg-open takes the desktop's handler of the scheme, then the first of $BROWSER's programs, or of
    // its own list, that is installed.
    const QString handler = defaultHttpsHandler();
    if (!handler.isEmpty())
        if (const std::optional<bool> opens = desktopEntryOpensWindow(handler))
            return *opens;
    const QString browsers = qEnvironmentVariableIsEmpty("BROWSER")
                                 ? QStringLiteral("x-www-browser:firefox:iceweasel:seamonkey:mozilla:epiphany:"
                                                  "konqueror:chromium:chromium-browser:google-chrome:www-browser:"
                                                  "links2:elinks:links:lynx:w3m")
                                 : qEnvironmentVariable("BROWSER");
    const QString program = firstFound(browsers.split(QLatin1Char(':'), Qt::SkipEmptyParts));
    return !program.isEmpty() && !isTextModeBrowser(program);
}

bool ShellOpen(const QString& pathOrUrl)
{
    const QString text = pathOrUrl.trimmed();
    if (text.isEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    QUrl url;
    if (scheme.match(text).hasMatch()) {
        url = QUrl(text, QUrl::StrictMode);
    } else {
        url = QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
    }
    if (!url.isValid())
        return false;
    const QString urlScheme = url.scheme().toLower();
    if ((urlScheme == QLatin1String("http") || urlScheme == QLatin1String("https")) && !HasWebBrowser())
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace host
