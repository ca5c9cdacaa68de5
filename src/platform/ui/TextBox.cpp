#include "TextBox.h"

#include "platform/runtime/KeyCodes.h"
#include "platform/runtime/Strings.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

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

void TextBox::applyReadOnly()
{
    const bool readOnly = locked_ || programOnly_;
    if (readOnly == isReadOnly())
        return;
    setReadOnly(readOnly);
    setCursor(Qt::IBeamCursor);
}

bool TextBox::roomFor(const QString& typed) const
{
    if (amount_ && wholeDigits_ > 0) {
        // Its whole digits and its decimals, each counted in the text the key would leave; a key
        // that adds to neither past its count has room (a text written by the program may hold more).
        auto digits = [](const QString& t) {
            const qsizetype point = t.indexOf(QLatin1Char('.'));
            auto count = [&t](qsizetype from, qsizetype to) {
                return int(std::count_if(t.cbegin() + from, t.cbegin() + to, [](QChar c) { return c.isDigit(); }));
            };
            return std::pair{count(0, point < 0 ? t.size() : point), point < 0 ? 0 : count(point + 1, t.size())};
        };
        const auto [whole, decimals] = digits(textWith(typed));
        const auto [wholeNow, decimalsNow] = digits(text());
        if ((whole > wholeDigits_ && whole > wholeNow) || (decimals > decimals_ && decimals > decimalsNow))
            return false;
    }
    if (limit_ <= 0)
        return true;
    QString t = textWith(typed);
    // An amount's limit is on its digits, its point and its sign: the separators typed with them
    // never push a digit out.
    if (amount_)
        t.remove(QLatin1Char(','));
    return t.size() <= limit_;
}

int TextBox::withinLimit(int ascii)
{
    // Only a character typed into an editable box takes room: Enter, Backspace and a dropped key do not.
    if (ascii <= 0 || ascii == rt::key::Enter || ascii == rt::key::Backspace || isReadOnly() || roomFor(QString(QChar(ascii))))
        return ascii;
    if (amount_ && filter_)
        (void)filter_(rt::key::AmountPastLimit);
    return 0;
}

QString TextBox::textWith(const QString& typed) const
{
    QString t = text();
    int at = cursorPosition();
    if (hasSelectedText()) {
        at = selectionStart();
        t.remove(at, selectedText().size());
    }
    return t.insert(at, typed);
}

bool TextBox::holdsDecimalComma() const
{
    return amount_ && !rt::CommasAreThousandsSeparators(text());
}

void TextBox::refuseDecimalComma()
{
    if (!filter_)
        return;
    // What is left of an amount typed with its separators once a digit past the limit was refused
    // ("12,345,678,90" in a box of ten digits) is told as that digit was: by the limit.
    const int most = wholeDigits_ > 0 ? wholeDigits_ : limit_;
    if (most > 0 && rt::DigitsMeant(text()) > most) {
        (void)filter_(rt::key::AmountPastLimit);
        return;
    }
    (void)filter_(rt::key::DecimalComma);
}

void TextBox::discardRefusedEdit()
{
    if (!holdsRefusedEdit())
        return;
    refused_ = false;
    if (text() == textOnEntry_ && !holdsDecimalComma())
        return;
    setText(!amount_ || rt::CommasAreThousandsSeparators(textOnEntry_) ? textOnEntry_ : QString());
    // The user's own undoing of the edit: whoever follows the typing learns the text back.
    emit textEdited(text());
}

bool TextBox::focusNextPrevChild(bool next)
{
    // Tab, Shift+Tab and Enter as Tab leave only an amount whose separators are whole.
    if (hasFocus() && holdsDecimalComma()) {
        refuseDecimalComma();
        return true;
    }
    return QLineEdit::focusNextPrevChild(next);
}

void TextBox::selectForTyping()
{
    selectAll();
    selectOnRelease_ = true;
}

namespace {

// A change of the active window (a message, another program) or a list that drops down takes the
// focus away and gives it back: neither is leaving the box nor entering it.
bool lentFocus(const QFocusEvent* event)
{
    return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}

} // namespace

void TextBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Entered (the window's first focus included), not back from a message or a refusal of its comma.
    const bool back = lentFocus(event) && lent_;
    lent_ = false;
    returned_ = back;
    if (!back && !holdsRefusedEdit())
        textOnEntry_ = text();
    if (lentFocus(event) && text() != textWhenLent_)
        selectForTyping(); // a window that closed back onto the box wrote into it meanwhile
}

void TextBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    lent_ = lentFocus(event);
    if (!lentFocus(event))
        selectOnRelease_ = false;
    else
        textWhenLent_ = text();
}

bool isCommandKey(const QKeyEvent* event)
{
    const auto mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::GroupSwitchModifier);
    // AltGr (Ctrl+Alt where the platform reports it so, or the group switch) types the characters
    // the keyboard puts on its third level: those are typing.
    if (mods & Qt::GroupSwitchModifier)
        return false;
    if (mods == (Qt::ControlModifier | Qt::AltModifier))
        return false;
    return mods != Qt::NoModifier;
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    selectOnRelease_ = false;
    if (isPasteKey(event)) {
        event->accept();
        return;
    }
    const QString typed = event->text();
    const int key = event->key();
    const bool command = isCommandKey(event);
    int ascii = 0;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        ascii = rt::key::Enter;
    else if (key == Qt::Key_Backspace)
        ascii = rt::key::Backspace;
    else if (typed.size() == 1 && typed[0].isPrint() && !command)
        ascii = typed[0].unicode();

    if (ascii == 0 && !command && typed.size() > 1 && !isReadOnly()) {
        // Several characters from one key (a composed character, a pair of surrogates): typed one
        // by one through the filter and the limit.
        typeIn(typed);
        event->accept();
        return;
    }
    if (ascii == 0) {
        // Navigation, deletion and the other editing commands, a key with Ctrl, Alt or Meta among
        // them: the line edit sees the key without its text, so that it never inserts it past the
        // filter (a combination no access key of the window took puts nothing into the box).
        QKeyEvent withoutText(event->type(), key, event->modifiers(), event->nativeScanCode(), event->nativeVirtualKey(),
                              event->nativeModifiers(), QString(), event->isAutoRepeat(), quint16(event->count()), event->device());
        withoutText.setAccepted(false);
        QLineEdit::keyPressEvent(&withoutText);
        event->setAccepted(withoutText.isAccepted());
        return;
    }
    if (ascii == rt::key::Enter && holdsDecimalComma()) {
        refuseDecimalComma();
        event->accept();
        return;
    }
    if (filter_)
        ascii = filter_(ascii);
    // The user has answered the refusal: the keys typed from now on are typed anew.
    if (ascii == rt::key::DecimalMarkRefused)
        ascii = 0;
    // A comma the filter takes as a thousands separator is typed as it comes into a box that keeps
    // amounts; whether it is one is decided from the whole text when the box is left.
    if (ascii == rt::key::GroupSeparator)
        ascii = amount_ ? ',' : 0;
    ascii = withinLimit(ascii);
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
    if (isReadOnly()) {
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
    // A press on selected text would start dragging it, and its release would drop the selection.
    if (selectOnRelease_ && event->button() == Qt::LeftButton)
        deselect();
    QLineEdit::mousePressEvent(event);
}

void TextBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    if (selectOnRelease_ && event->button() == Qt::LeftButton) {
        selectOnRelease_ = false;
        if (!hasSelectedText())
            selectAll();
    }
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
    // The text being composed (shown underlined until it is committed) is the input method's own.
    // A box the user does not edit takes nothing from an input method, as the line edit's own.
    if (isReadOnly()) {
        event->ignore();
        return;
    }
    const QString commit = event->commitString();
    if (commit.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    if (!event->preeditString().isEmpty() || !event->attributes().isEmpty()) {
        QInputMethodEvent composing(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&composing);
    }
    // The characters the commit replaces (counted from the caret) go, as in any line edit; the
    // commit is then typed in their place.
    if (event->replacementLength() > 0) {
        const qsizetype from = std::clamp<qsizetype>(cursorPosition() + event->replacementStart(), 0, text().size());
        const qsizetype length = std::min<qsizetype>(event->replacementLength(), text().size() - from);
        if (length > 0) {
            setSelection(int(from), int(length));
            del();
        }
    }
    typeIn(commit);
    event->accept();
}

void TextBox::typeIn(const QString& text)
{
    // The text was composed before the refusal of a decimal mark in it was answered: the digits
    // that follow the mark in it are its fraction and go with it.
    bool droppingFraction = false;
    for (QChar ch : text) {
        int ascii = ch.unicode();
        if (droppingFraction && ch.isDigit())
            continue;
        droppingFraction = false;
        if (!ch.isPrint()) {
            emit keyAccepted(0);
            continue;
        }
        if (filter_)
            ascii = filter_(ascii);
        if (ascii == rt::key::DecimalMarkRefused) {
            droppingFraction = true;
            ascii = 0;
        }
        if (ascii == rt::key::GroupSeparator)
            ascii = amount_ ? ',' : 0;
        if (ascii > 0 && ascii != rt::key::Enter && ascii != rt::key::Backspace && !isReadOnly())
            ascii = withinLimit(ascii);
        emit keyAccepted(ascii);
        if (ascii > 0 && ascii != rt::key::Backspace && ascii != rt::key::Enter && !isReadOnly())
            insert(QString(QChar(ascii)));
    }
}

} // namespace ui
