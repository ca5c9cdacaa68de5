#pragma once

#include <QTabWidget>

namespace ui {

// Tab control that reports a user's change of tab together with the tab that was shown before
// (the old Click(PreviousTab) event) and lets the handler force the previous tab back.
//
// Its captions can wrap, as those of the old tab controls did: with a caption width set, a caption
// wider than it is shown on two lines (or more, when two are still too wide), broken at the blanks
// so that the lines are as even as can be; the tab strip grows to the lines. caption() gives a
// tab's caption as it was given.
class TabControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TabControl(QWidget* parent = nullptr);

    [[nodiscard]] int previousTab() const { return previous_; }
    // Shows the tab without raising tabClicked.
    void forceTab(int index);

    // Widest line of a caption in pixels; 0 (the default) keeps every caption on one line.
    void setCaptionWidth(int pixels);
    [[nodiscard]] int captionWidth() const { return captionWidth_; }
    [[nodiscard]] QString caption(int index) const;

    // Wide enough for the whole tab strip (Qt's own hint counts on the scroll arrows).
    [[nodiscard]] QSize sizeHint() const override;

signals:
    void tabClicked(int previousTab);

protected:
    void tabInserted(int index) override;
    void changeEvent(QEvent* event) override;

private:
    void rewrap(int index);

    int previous_ = 0;
    bool forcing_ = false;
    int captionWidth_ = 0;
};

// The caption broken into lines no wider than `width` pixels in the font's measures ("\n" between
// them): two lines as even as can be, or as many as it takes when two are too wide. Mnemonic
// markers ("&") are not measured. A caption without blanks, or no wider than `width`, is kept whole.
[[nodiscard]] QString wrapCaption(const QString& caption, const QFontMetrics& metrics, int width);

} // namespace ui
