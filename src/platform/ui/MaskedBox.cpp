#include "MaskedBox.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace ui {

MaskedBox::MaskedBox(const QString& mask, QWidget* parent) : TextBox(parent)
{
    setMask(mask);
}

void MaskedBox::setMask(const QString& mask)
{
    maskSource_ = mask;
    template_.clear();
    slots_.clear();
    for (int i = 0; i < mask.size(); ++i) {
        if (mask[i] == '\\' && i + 1 < mask.size()) {
            template_ += mask[++i];
            slots_.append(false);
        } else if (mask[i] == '#') {
            template_ += prompt();
            slots_.append(true);
        } else {
            template_ += mask[i];
            slots_.append(false);
        }
    }
    QLineEdit::setText(template_);
}

QString MaskedBox::clipText() const
{
    const QString t = text();
    QString out;
    for (int i = 0; i < t.size() && i < slots_.size(); ++i)
        if (slots_[i] && t[i] != prompt())
            out += t[i];
    return out;
}

void MaskedBox::setMaskedText(const QString& value)
{
    if (template_.isEmpty()) {
        QLineEdit::setText(value);
        return;
    }
    if (value.size() == template_.size()) {
        bool shaped = true;
        for (int i = 0; i < value.size() && shaped; ++i)
            shaped = slots_[i] ? (value[i].isDigit() || value[i] == prompt()) : value[i] == template_[i];
        if (shaped) {
            QLineEdit::setText(value);
            return;
        }
    }
    QString t = template_;
    int pos = nextSlot(0);
    for (QChar ch : value) {
        if (pos < 0)
            break;
        if (ch.isDigit()) {
            t[pos] = ch;
            pos = nextSlot(pos + 1);
        }
    }
    QLineEdit::setText(t);
}

int MaskedBox::nextSlot(int from) const
{
    for (int i = qMax(0, from); i < slots_.size(); ++i)
        if (slots_[i])
            return i;
    return -1;
}

int MaskedBox::previousSlot(int before) const
{
    for (int i = qMin(before, int(slots_.size())) - 1; i >= 0; --i)
        if (slots_[i])
            return i;
    return -1;
}

bool MaskedBox::clearSelectedSlots(QString* t, int* start) const
{
    if (!hasSelectedText())
        return false;
    *start = selectionStart();
    const int end = *start + int(selectedText().size());
    for (int i = *start; i < end && i < t->size() && i < slots_.size(); ++i)
        if (slots_[i])
            (*t)[i] = prompt();
    return true;
}

void MaskedBox::typeDigit(QChar digit)
{
    QString t = text();
    if (t.size() != template_.size())
        t = template_;
    // A digit typed over a selection replaces all of it, as typing over selected text does.
    int pos = cursorPosition();
    clearSelectedSlots(&t, &pos);
    // The digit goes into the first free place wherever the caret stands (a box entered by Tab or a
    // click has its caret anywhere, often after the literals); a full box is typed over from the caret.
    int free = -1;
    for (int i = nextSlot(0); i >= 0 && free < 0; i = nextSlot(i + 1))
        if (t[i] == prompt())
            free = i;
    pos = free >= 0 ? free : nextSlot(pos);
    if (pos < 0)
        return;
    t[pos] = digit;
    QLineEdit::setText(t);
    const int after = nextSlot(pos + 1);
    setCursorPosition(after < 0 ? int(t.size()) : after);
}

void MaskedBox::keyPressEvent(QKeyEvent* event)
{
    if (template_.isEmpty()) {
        TextBox::keyPressEvent(event);
        return;
    }
    if (isPasteKey(event)) {
        event->accept();
        return;
    }
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        TextBox::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        if (!isReadOnly()) {
            QString t = text();
            int pos = -1;
            if (!clearSelectedSlots(&t, &pos)) {
                if (key == Qt::Key_Backspace) {
                    pos = previousSlot(cursorPosition());
                    if (pos >= 0)
                        t[pos] = prompt();
                } else {
                    const int p = nextSlot(cursorPosition());
                    if (p >= 0)
                        t[p] = prompt();
                    pos = cursorPosition();
                }
            }
            QLineEdit::setText(t);
            if (pos >= 0)
                setCursorPosition(pos);
        }
        event->accept();
        return;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && typed[0].isPrint() && !isCommandKey(event)) {
        int ascii = typed[0].unicode();
        event->accept();
        if (isReadOnly())
            return;
        if (ascii >= '0' && ascii <= '9')
            typeDigit(QChar(ascii));
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        // The selection goes to the clipboard and its digit places are emptied; the literals stay.
        if (hasSelectedText() && !isReadOnly()) {
            copy();
            QString t = text();
            int pos = 0;
            clearSelectedSlots(&t, &pos);
            QLineEdit::setText(t);
            setCursorPosition(pos);
        }
        event->accept();
        return;
    }
    // Cursor movement, selection and copying; any other editing key (undo, word deletion...) would
    // break the mask's shape, so its change is taken back.
    const QString before = text();
    const int cursor = cursorPosition();
    // The plain line edit's handling, past TextBox's limit and filter, which the mask replaces.
    QLineEdit::keyPressEvent(event); // NOLINT(bugprone-parent-virtual-call)
    if (text() != before) {
        QLineEdit::setText(before);
        setCursorPosition(qMin(cursor, int(before.size())));
    }
}

void MaskedBox::inputMethodEvent(QInputMethodEvent* event)
{
    if (!isReadOnly())
        for (QChar ch : event->commitString())
            if (ch.isDigit())
                typeDigit(ch);
    event->accept();
}

} // namespace ui
