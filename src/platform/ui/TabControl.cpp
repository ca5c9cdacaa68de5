/*
 * Tab control that tells listeners which tab the user left and lays long captions out on several
 * lines. A change of the current tab reaches the lambda connected in the constructor, which emits
 * tabClicked unless forceTab is at work. Each inserted tab keeps its caption in the tab bar's
 * data, and rewrap derives the shown text from it whenever the width, font or style changes. The
 * strip's own size hint then makes room for the extra lines.
 */
#include "TabControl.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStyle>
#include <QTabBar>

namespace ui {

namespace {

int shownWidth(const QFontMetrics& metrics, const QString& text)
{
    return metrics.size(Qt::TextShowMnemonic, text).width();
}

// Qt's tab strip measures a caption's width by all its lines but its height by one.
class TabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override
    {
        QSize size = QTabBar::tabSizeHint(index);
        const qsizetype lines = tabText(index).count(QLatin1Char('\n')) + 1;
        if (lines > 1)
            size.rheight() += int(lines - 1) * fontMetrics().lineSpacing();
        return size;
    }
};

} // namespace

QString wrapCaption(const QString& caption, const QFontMetrics& metrics, int width)
{
    if (width <= 0 || shownWidth(metrics, caption) <= width || !caption.contains(QLatin1Char(' ')))
        return caption;
    // Two lines, broken at the blank that leaves the wider of them narrowest.
    int best = -1;
    int bestWidth = 0;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] != QLatin1Char(' '))
            continue;
        const QString first = caption.left(i).trimmed();
        const QString second = caption.mid(i + 1).trimmed();
        if (first.isEmpty() || second.isEmpty())
            continue;
        const int wider = std::max(shownWidth(metrics, first), shownWidth(metrics, second));
        // A tie keeps the earlier blank. With every character 10 pixels wide, "uno dos tres" gives
        // 80 at the first blank and 70 at the second, so it breaks after "dos".
        if (best < 0 || wider < bestWidth) {
            best = i;
            bestWidth = wider;
        }
    }
    if (best < 0)
        return caption;
    if (bestWidth <= width)
        return caption.left(best).trimmed() + QLatin1Char('\n') + caption.mid(best + 1).trimmed();
    // Still too wide: word by word, as many lines as it takes.
    QStringList lines;
    QString line;
    for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // A word wider than the limit still gets a line to itself, since an empty line takes any
        // word.
        if (!line.isEmpty() && shownWidth(metrics, longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines.join(QLatin1Char('\n'));
}

TabControl::TabControl(QWidget* parent) : QTabWidget(parent)
{
    setTabBar(new TabBar(this));
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        const int before = previous_;
        // Updated before the signal: going from tab 0 to 2, a handler that calls forceTab(0)
        // leaves 0 here, which a later assignment would overwrite with 2.
        previous_ = index;
        if (!forcing_ && index != before)
            emit tabClicked(before);
    });
}

void TabControl::forceTab(int index)
{
    forcing_ = true;
    setCurrentIndex(index);
    // Read back rather than copied from the argument, as Qt ignores an index out of range.
    previous_ = currentIndex();
    forcing_ = false;
}

void TabControl::setCaptionWidth(int pixels)
{
    captionWidth_ = pixels;
    for (int i = 0; i < count(); ++i)
        rewrap(i);
}

QString TabControl::caption(int index) const
{
    const QVariant stored = tabBar()->tabData(index);
    return stored.isValid() ? stored.toString() : tabText(index);
}

QSize TabControl::sizeHint() const
{
    QSize size = QTabWidget::sizeHint();
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    size.setWidth(std::max(size.width(), tabBar()->sizeHint().width() + frame));
    return size;
}

void TabControl::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    // Stored before rewrap puts line breaks into the tab's text, so that later wraps start from
    // the unbroken caption.
    tabBar()->setTabData(index, tabText(index));
    rewrap(index);
}

void TabControl::changeEvent(QEvent* event)
{
    QTabWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        for (int i = 0; i < count(); ++i)
            rewrap(i);
}

void TabControl::rewrap(int index)
{
    const QString shown = ui::wrapCaption(caption(index), tabBar()->fontMetrics(), captionWidth_);
    if (tabText(index) != shown)
        setTabText(index, shown);
}

} // namespace ui
