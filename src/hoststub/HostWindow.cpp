/*
 * Shows a window with two buttons, each of which starts a program found in one configured folder.
 * A click goes through start(), which builds the path, checks the file, hands it to the launcher
 * and writes the outcome in the status label. The launcher can be injected, so the window works
 * without starting real processes.
 */
#include "hoststub/HostWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

namespace hoststub {

HostWindow::HostWindow(QString programDir, Launcher launcher, QWidget* parent)
    : QWidget(parent), programDir_(std::move(programDir)), launcher_(std::move(launcher))
{
    // An empty launcher selects the default, which runs the program without arguments and with
    // programDir_ as its working directory.
    if (!launcher_) {
        launcher_ = [this](const QString& program) {
            return QProcess::startDetached(program, {}, programDir_);
        };
    }
    setWindowTitle(title());
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("Sistema base: módulos instalados"), this);
    kv744_ = new QPushButton(QStringLiteral("KV744 - Renta Anual 2012"), this);
    kv744_->setObjectName(QStringLiteral("KV744"));
    tab744_ = new QPushButton(QStringLiteral("TAB744 - Instalar tablas del módulo"), this);
    tab744_->setObjectName(QStringLiteral("TAB744"));
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    layout->addWidget(caption);
    layout->addWidget(kv744_);
    layout->addWidget(tab744_);
    layout->addWidget(status_);
    connect(kv744_, &QPushButton::clicked, this, [this] { start(QStringLiteral("KV744")); });
    connect(tab744_, &QPushButton::clicked, this, [this] { start(QStringLiteral("TAB744")); });
    resize(360, 160);
}

QString HostWindow::statusText() const { return status_->text(); }

QString HostWindow::programPath(const QString& name) const { return QDir(programDir_).filePath(name); }

void HostWindow::start(const QString& name)
{
    const QString program = programPath(name);
    const QFileInfo info(program);
    // Checked before launching, so a missing or non-executable file gets its own message and the
    // launcher is not called.
    if (!info.isFile() || !info.isExecutable()) {
        status_->setText(QStringLiteral("No se encontró el programa %1.").arg(program));
        return;
    }
    if (!launcher_(program)) {
        status_->setText(QStringLiteral("No se pudo iniciar %1.").arg(program));
        return;
    }
    // Says only that the launch succeeded; the detached program's later fate is not followed.
    status_->setText(QStringLiteral("%1 iniciado.").arg(name));
}

} // namespace hoststub
