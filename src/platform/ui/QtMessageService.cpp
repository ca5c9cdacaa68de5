#include "QtMessageService.h"
#include "Appearance.h"
#include "WindowGeometry.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace ui {

namespace {

// A button of the box: its role, and its text as it reads on the desktops the windows were written
// for, whatever Qt's translation.
struct ButtonFace {
    QMessageBox::StandardButton role;
    QString text;
};

ButtonFace faceOf(rt::MsgAnswer answer)
{
    switch (answer) {
    case rt::MsgAnswer::Ok:
        return {QMessageBox::Ok, QStringLiteral("Aceptar")};
    case rt::MsgAnswer::Cancel:
        return {QMessageBox::Cancel, QStringLiteral("Cancelar")};
    case rt::MsgAnswer::Yes:
        return {QMessageBox::Yes, QStringLiteral("&Sí")};
    case rt::MsgAnswer::No:
        return {QMessageBox::No, QStringLiteral("&No")};
    case rt::MsgAnswer::Retry:
        return {QMessageBox::Retry, QStringLiteral("&Reintentar")};
    }
    return {QMessageBox::Ok, QString()};
}

QMessageBox::Icon toIcon(rt::MsgIcon icon)
{
    switch (icon) {
    case rt::MsgIcon::Critical:
        return QMessageBox::Critical;
    case rt::MsgIcon::Question:
        return QMessageBox::Question;
    case rt::MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case rt::MsgIcon::Information:
        return QMessageBox::Information;
    case rt::MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A message box centred on its owner once it knows its size (it sets it as it is shown).
class CenteredBox : public QMessageBox {
public:
    CenteredBox(Icon icon, const QString& title, const QString& text, QWidget* owner)
        : QMessageBox(icon, title, text, QMessageBox::NoButton, owner), owner_(owner)
    {
        // A title and a close box: a message is answered, never minimised.
        setWindowFlags(kModalWindowFlags);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        if (owner_)
            centerOn(this, owner_);
    }

private:
    QPointer<QWidget> owner_;
};

} // namespace

rt::MsgAnswer QtMessageService::show(const rt::MessageRequest& request)
{
    QWidget* owner = parent_ ? parent_ : ownerWindow();
    CenteredBox box(toIcon(request.icon), request.title, request.text, owner);
    const QList<rt::MsgAnswer> answers = rt::ButtonAnswers(request.buttons);
    QList<QAbstractButton*> buttons;
    for (rt::MsgAnswer a : answers) {
        const ButtonFace face = faceOf(a);
        QPushButton* b = box.addButton(face.role);
        b->setText(face.text);
        buttons.append(b);
    }
    int def = request.defaultButton;
    if (def < 0 || def >= buttons.size())
        def = 0;
    if (!buttons.isEmpty())
        box.setDefaultButton(static_cast<QPushButton*>(buttons[def]));
    // The window the user was working in takes the keyboard back once the box is answered, with
    // the control that had the focus, rather than whichever window the desktop picks.
    const QPointer<QWidget> back = owner ? owner->window() : nullptr;
    const QPointer<QWidget> focus = QApplication::focusWidget();
    box.exec();
    returnFocus(back, focus);
    const int index = buttons.indexOf(box.clickedButton());
    if (index < 0) // closed with Escape or the close box
        return answers.contains(rt::MsgAnswer::Cancel) ? rt::MsgAnswer::Cancel : rt::DefaultAnswer(request);
    return answers[index];
}

} // namespace ui
