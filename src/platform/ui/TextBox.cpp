#include "TextBox.h"

#include "platform/runtime/KeyCodes.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ui {

bool isPasteKey(const QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste))
        return true;
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Insert && (mods & Qt::ShiftModifier))
        return true;
    if (event->key() == Qt::Key_Menu)
        return true;
    return false;
}

TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

bool TextBox::roomFor(int chars) const
{
    if (limit_ <= 0)
        return true;
    const int selected = hasSelectedText() ? int(selectedText().size()) : 0;
    return text().size() - selected + chars <= limit_;
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    if (isPasteKey(event)) {
        event->accept();
        return;
    }
    const QString typed = event->text();
    const int key = event->key();
    int ascii = 0;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        ascii = rt::key::Enter;
    else if (key == Qt::Key_Backspace)
        ascii = rt::key::Backspace;
    else if (typed.size() == 1 && typed[0].isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        ascii = typed[0].unicode();

    if (ascii == 0) { // navigation, deletion and other editing keys
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (filter_)
        ascii = filter_(ascii);
    emit keyAccepted(ascii);
    if (ascii == 0) {
        event->accept();
        return;
    }
    if (ascii == rt::key::Enter) {
        emit returnPressed();
        if (enterAsTab_)
            focusNextPrevChild(true);
        event->accept();
        return;
    }
    if (ascii == rt::key::Backspace) {
        if (!isReadOnly())
            backspace();
        event->accept();
        return;
    }
    if (isReadOnly() || !roomFor(1)) {
        event->accept();
        return;
    }
    insert(QString(QChar(ascii)));
    event->accept();
}

void TextBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
        event->accept(); // the X11 selection paste and the context menu both stay closed
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void TextBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void TextBox::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

void TextBox::dragEnterEvent(QDragEnterEvent* event)
{
    event->ignore();
}

void TextBox::dropEvent(QDropEvent* event)
{
    event->ignore();
}

void TextBox::inputMethodEvent(QInputMethodEvent* event)
{
    // Composed text counts as typing: it passes the filter character by character and the limit.
    const QString commit = event->commitString();
    if (commit.isEmpty() || event->preeditString().size() > 0) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    for (QChar ch : commit) {
        int ascii = ch.unicode();
        if (filter_)
            ascii = filter_(ascii);
        emit keyAccepted(ascii);
        if (ascii != 0 && ascii != rt::key::Backspace && ascii != rt::key::Enter && !isReadOnly() && roomFor(1))
            insert(QString(QChar(ascii)));
    }
    event->accept();
}

} // namespace ui
