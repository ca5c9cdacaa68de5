#pragma once

#include <QTabWidget>

namespace ui {

// Tab control that reports a user's change of tab together with the tab that was shown before
// (the old Click(PreviousTab) event) and lets the handler force the previous tab back.
class TabControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TabControl(QWidget* parent = nullptr);

    int previousTab() const { return previous_; }
    // Shows the tab without raising tabClicked.
    void forceTab(int index);

signals:
    void tabClicked(int previousTab);

private:
    int previous_ = 0;
    bool forcing_ = false;
};

} // namespace ui
