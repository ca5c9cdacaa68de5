/*
 * Routes each message to one replaceable service and brings back the button chosen. MsgBox packs
 * its arguments into a request and hands it to whatever messages() gives at that moment: the
 * service last set, or the standard-error one when none is. The services here wait for no user,
 * and fall back on DefaultAnswer.
 */
#include "platform/runtime/MessageService.h"

#include <cstdio>

namespace rt {

namespace {

// Null means the standard-error service. The pointer is not owned, so a service must be replaced
// here before it is destroyed.
MessageService* g_service = nullptr;

StderrMessageService& stderrService()
{
    // Built on first use, so a message sent during static initialisation finds it ready.
    static StderrMessageService service;
    return service;
}

} // namespace

QList<MsgAnswer> ButtonAnswers(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return {MsgAnswer::Ok};
    case MsgButtons::OkCancel:
        return {MsgAnswer::Ok, MsgAnswer::Cancel};
    case MsgButtons::YesNo:
        return {MsgAnswer::Yes, MsgAnswer::No};
    case MsgButtons::YesNoCancel:
        return {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
    case MsgButtons::RetryCancel:
        return {MsgAnswer::Retry, MsgAnswer::Cancel};
    }
    // Reached only by a value outside the enumeration; it keeps the list from being empty, which
    // DefaultAnswer relies on for first().
    return {MsgAnswer::Ok};
}

MsgAnswer DefaultAnswer(const MessageRequest& request)
{
    const QList<MsgAnswer> answers = ButtonAnswers(request.buttons);
    // For YesNo, index 1 gives No, while 2 or -1 gives Yes.
    if (request.defaultButton < 0 || request.defaultButton >= answers.size())
        return answers.first();
    return answers.at(request.defaultButton);
}

MsgAnswer StderrMessageService::show(const MessageRequest& request)
{
    QString text = request.text;
    // The pair goes first; otherwise "\r\n" would turn into two separators.
    text.replace(QLatin1String("\r\n"), QLatin1String(" / "));
    text.replace(u'\n', QLatin1String(" / "));
    text.replace(u'\r', QLatin1String(" / "));
    const QString line = request.title.isEmpty() ? text : request.title + QLatin1String(": ") + text;
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
    return DefaultAnswer(request);
}

MsgAnswer ScriptedMessageService::show(const MessageRequest& request)
{
    // Recorded before answering, so requests are kept whether or not an answer was queued. A
    // queued answer is returned without checking that the request has that button.
    shown.append(request);
    if (!answers_.isEmpty())
        return answers_.takeFirst();
    return DefaultAnswer(request);
}

void setMessageService(MessageService* service)
{
    g_service = service;
}

MessageService& messages()
{
    return g_service ? *g_service : stderrService();
}

MsgAnswer MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title, int defaultButton)
{
    MessageRequest request;
    request.text = text;
    request.title = title;
    request.icon = icon;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return messages().show(request);
}

} // namespace rt
