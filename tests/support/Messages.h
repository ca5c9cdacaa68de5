#pragma once

// Scripted message boxes: every box a test's code shows is recorded, and answered from a queue.

#include "platform/runtime/MessageService.h"

#include <QString>
#include <QStringList>

namespace kvtest {

// Installs itself as the process-wide message service for its lifetime; the service it replaced
// (another script, or the standard-error default) is back afterwards, so scripts nest. Queue the
// answers of the boxes that ask something; a box with no queued answer gets the service's default.
class ScriptedMessages : public rt::ScriptedMessageService {
public:
    ScriptedMessages() : previous_(&rt::messages()) { rt::setMessageService(this); }
    ~ScriptedMessages() override { rt::setMessageService(previous_); }
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    // The boxes shown so far as "title|text".
    QStringList texts() const
    {
        QStringList out;
        for (const rt::MessageRequest& m : shown)
            out << m.title + QLatin1Char('|') + m.text;
        return out;
    }
    // True when a box showed exactly this text.
    bool showed(const QString& text) const
    {
        for (const rt::MessageRequest& m : shown)
            if (m.text == text)
                return true;
        return false;
    }
    void clear() { shown.clear(); }

private:
    rt::MessageService* previous_;
};

} // namespace kvtest
