#include "platform/host/ShellOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QUrl>

namespace host {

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
    return QDesktopServices::openUrl(url);
}

} // namespace host
