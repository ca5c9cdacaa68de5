#pragma once

#include "platform/runtime/MessageService.h"

class QWidget;

namespace ui {

// Modal message boxes on screen, centred on their owner: the parent given, or else the window
// they belong to (ownerWindow: the modal window in front, the active window, ...).
class QtMessageService : public rt::MessageService {
public:
    explicit QtMessageService(QWidget* parent = nullptr) : parent_(parent) {}
    [[nodiscard]] rt::MsgAnswer show(const rt::MessageRequest& request) override;

private:
    QWidget* parent_;
};

} // namespace ui
