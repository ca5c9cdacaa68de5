#pragma once

#include "platform/runtime/MessageService.h"

class QWidget;

namespace ui {

// Modal message boxes on screen. The parent is the active window when none is given.
class QtMessageService : public rt::MessageService {
public:
    explicit QtMessageService(QWidget* parent = nullptr) : parent_(parent) {}
    rt::MsgAnswer show(const rt::MessageRequest& request) override;

private:
    QWidget* parent_;
};

} // namespace ui
