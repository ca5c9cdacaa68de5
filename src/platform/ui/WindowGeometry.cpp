#include "WindowGeometry.h"

#include <QScreen>
#include <QWidget>

namespace ui {

void growToContent(QWidget* window)
{
    if (!window)
        return;
    // The layouts of pages not shown yet keep the hints they measured first: measured afresh.
    for (QWidget* child : window->findChildren<QWidget*>())
        child->updateGeometry();
    QSize size = window->size().expandedTo(window->sizeHint()).expandedTo(window->minimumSizeHint());
    if (const QScreen* screen = window->screen())
        size = size.boundedTo(screen->availableGeometry().size());
    if (size != window->size())
        window->resize(size);
}

} // namespace ui
