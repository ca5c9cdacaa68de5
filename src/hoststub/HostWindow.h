#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace hoststub {

// The host system's window: the module checks for a visible top-level window with this exact
// title before it runs. Its buttons start the module's programs found beside this program.
class HostWindow : public QWidget {
    Q_OBJECT
public:
    [[nodiscard]] static QString title() { return QStringLiteral("Velquora"); }

    // Starts a program detached; returns whether it started. Replaced in tests.
    using Launcher = std::function<bool(const QString& program)>;

    explicit HostWindow(QString programDir, Launcher launcher = {}, QWidget* parent = nullptr);

    QPushButton* mainProgramButton() const { return kv744_; }
    QPushButton* installerButton() const { return tab744_; }
    [[nodiscard]] QString statusText() const;

    // Path of a program of the module beside this one.
    [[nodiscard]] QString programPath(const QString& name) const;

private:
    void start(const QString& name);

    QString programDir_;
    Launcher launcher_;
    QPushButton* kv744_ = nullptr;
    QPushButton* tab744_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace hoststub
