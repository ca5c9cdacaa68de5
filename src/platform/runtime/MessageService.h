#pragma once

#include <QList>
#include <QString>

namespace rt {

enum class MsgIcon { None,
                     Critical,
                     Question,
                     Exclamation,
                     Information };
enum class MsgButtons { Ok,
                        OkCancel,
                        YesNo,
                        YesNoCancel,
                        RetryCancel };
enum class MsgAnswer { Ok,
                       Cancel,
                       Yes,
                       No,
                       Retry };

struct MessageRequest {
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    int defaultButton = 0; // 0-based index into the buttons, left to right
};

// Answers of the buttons in display order; e.g. YesNoCancel -> Yes, No, Cancel.
[[nodiscard]] QList<MsgAnswer> ButtonAnswers(MsgButtons buttons);
// Answer of the request's default button (the first button when the index is out of range).
[[nodiscard]] MsgAnswer DefaultAnswer(const MessageRequest& request);

class MessageService {
public:
    virtual ~MessageService() = default;
    [[nodiscard]] virtual MsgAnswer show(const MessageRequest& request) = 0;
};

// One line "title: text" on standard error (line breaks shown as " / "); returns the default answer.
class StderrMessageService : public MessageService {
public:
    [[nodiscard]] MsgAnswer show(const MessageRequest& request) override;
};

// For tests: records every request; returns the queued answers in order, then the default answer.
class ScriptedMessageService : public MessageService {
public:
    [[nodiscard]] MsgAnswer show(const MessageRequest& request) override;
    void queue(MsgAnswer answer) { answers_.append(answer); }
    [[nodiscard]] int pending() const { return int(answers_.size()); }
    QList<MessageRequest> shown;

private:
    QList<MsgAnswer> answers_;
};

// Process-wide service; nullptr restores the standard-error default. Not owned.
void setMessageService(MessageService* service);
MessageService& messages();

// A service in place for its lifetime: the one it replaced (messages() when it was made) is back when it
// goes, so they nest.
class ScopedMessageService : public MessageService {
public:
    ScopedMessageService() : previous_(&messages()) { setMessageService(this); }
    ~ScopedMessageService() override { setMessageService(previous_); }
    ScopedMessageService(const ScopedMessageService&) = delete;
    ScopedMessageService& operator=(const ScopedMessageService&) = delete;

protected:
    [[nodiscard]] MessageService& previous() const { return *previous_; }

private:
    MessageService* previous_;
};

// Shows nothing while it is in place: each message gets its default answer (a rehearsal, a check).
class SilencedMessages : public ScopedMessageService {
public:
    [[nodiscard]] MsgAnswer show(const MessageRequest& request) override { return DefaultAnswer(request); }
};

MsgAnswer MsgBox(const QString& text, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None,
                 const QString& title = QString(), int defaultButton = 0);

} // namespace rt
