#pragma once

#include <QString>
#include <QList>
#include <memory>

namespace host {

// Tells whether the host system's window is on the screen: a visible top-level window whose
// title equals the text exactly (case-sensitive, blanks included).
class HostWindowProbe {
public:
    virtual ~HostWindowProbe() = default;
    [[nodiscard]] virtual bool visibleTopLevelWindowTitled(const QString& exactTitle) = 0;
};

// Looks at the X server named by $DISPLAY (or by displayName when given). Top-level windows are
// the children of the root window; under a window manager the client window inside a frame is
// found by its WM_STATE property. Only viewable windows count; the title is _NET_WM_NAME
// (UTF-8) or else WM_NAME. Without a reachable display the answer is false.
class X11HostWindowProbe : public HostWindowProbe {
public:
    explicit X11HostWindowProbe(QString displayName = QString());
    [[nodiscard]] bool visibleTopLevelWindowTitled(const QString& exactTitle) override;

    // Titles of the viewable top-level windows, in stacking order (bottom first); for diagnostics.
    [[nodiscard]] QList<QString> visibleTopLevelTitles();

    // Whether the display can be opened now.
    bool displayReachable() const;

private:
    QString displayName_;
};

// A scripted desktop for tests.
class FakeHostWindowProbe : public HostWindowProbe {
public:
    void addWindow(const QString& title, bool visible = true) { windows_.append({title, visible}); }
    void clear() { windows_.clear(); }
    [[nodiscard]] bool visibleTopLevelWindowTitled(const QString& exactTitle) override
    {
        ++calls_;
        lastTitle_ = exactTitle;
        for (const auto& w : windows_)
            if (w.visible && !w.title.isEmpty() && w.title == exactTitle)
                return true;
        return false;
    }
    [[nodiscard]] int calls() const { return calls_; }
    [[nodiscard]] QString lastTitle() const { return lastTitle_; }

private:
    struct Window {
        QString title;
        bool visible;
    };
    QList<Window> windows_;
    int calls_ = 0;
    QString lastTitle_;
};

// The probe for the running desktop.
[[nodiscard]] std::unique_ptr<HostWindowProbe> makeHostWindowProbe();

} // namespace host
