#include "TabControl.h"

namespace ui {

TabControl::TabControl(QWidget* parent) : QTabWidget(parent)
{
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        const int before = previous_;
        previous_ = index;
        if (!forcing_ && index != before)
            emit tabClicked(before);
    });
}

void TabControl::forceTab(int index)
{
    forcing_ = true;
    setCurrentIndex(index);
    previous_ = currentIndex();
    forcing_ = false;
}

} // namespace ui
