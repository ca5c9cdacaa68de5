#pragma once

#include <QLineEdit>
#include <functional>

namespace ui {

// Key-press filter in the manner of the old KeyPress event: it receives the character code of the key
// (13 for Enter, 8 for Backspace) and returns the code to use instead, or 0 to drop the key.
using KeyFilter = std::function<int(int keyAscii)>;

// Single-line text box as the windows expect it:
// - the length limit only stops typing; text set by code is never cut. In a box that keeps amounts
//   it limits the amount, not the characters: its thousands separators do not count, and a key that
//   would take the amount past it is refused through the filter (rt::key::AmountPastLimit), which
//   tells the user, the text as it was;
// - a key filter can replace or drop each typed character;
// - every road that puts text into the box passes the filter and the limit: a key (AltGr's
//   characters included), the text an input method commits, the characters of a key that gives
//   several. A key with Ctrl, Alt or Meta is a command, never text: one that no access key of the
//   window took puts nothing into the box (the box's editing commands, Ctrl+A, Ctrl+C, Ctrl+Z and
//   the like, still work);
// - a box the program alone writes (setProgramOnly: filled from its register or a dialog) is the
//   line edit's own read-only box: no key the platform binds to editing (Delete, Backspace, cut, undo,
//   the delete-word and delete-line keys, the line editor's Ctrl+D, Ctrl+H, Ctrl+K, Ctrl+U, Ctrl+W),
//   no input method, no drop or paste changes its text; its keys still reach the filter (a digit or
//   Enter that opens its register), and the program writes it with setText;
// - pasting into the box is refused (Ctrl+V, Shift+Insert, the context menu, a right or middle click,
//   dropping text) without touching the system clipboard;
// - Enter can move to the next field;
// - "locked" keeps the box focusable but refuses edits;
// - a box entered shows its whole text selected (selectForTyping), so that typing replaces it;
// - a decimal mark the filter refuses (rt::key::DecimalMarkRefused) is dropped; the filter has told
//   the user so and been answered, so the keys typed after it are kept (within a text composed at
//   once, the digits that follow the mark go with it);
// - a box that keeps amounts (setAmount) takes a comma its filter gives as rt::key::GroupSeparator as
//   typed (a box that does not keep amounts drops it), and is not left with a text the amount rule (rt::IsNumeric) does not take
//   because of its commas ("1,50", "2500,50"): Tab, Enter and the window's checks refuse it through the
//   filter (rt::key::DecimalComma), its text as typed. It decides from its text alone: nothing it
//   learnt of an earlier key or stay of the focus changes what a key does.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    void setLimit(int maxChars) { limit_ = maxChars; }
    [[nodiscard]] int limit() const { return limit_; }
    // The old MaxLength property (0: no limit), with the same meaning as the limit above. They stand in
    // for QLineEdit's own, which would cut the text already in the box.
    void setMaxLength(int maxChars) { setLimit(maxChars); }
    [[nodiscard]] int maxLength() const { return limit_; }

    void setKeyFilter(KeyFilter filter) { filter_ = std::move(filter); }
    void setEnterAsTab(bool on) { enterAsTab_ = on; }
    [[nodiscard]] bool enterAsTab() const { return enterAsTab_; }

    // The filter set, empty when none: the characters the box can hold.
    const KeyFilter& keyFilter() const { return filter_; }

    void setLocked(bool locked)
    {
        locked_ = locked;
        applyReadOnly();
    }
    [[nodiscard]] bool locked() const { return isReadOnly(); }
    // The program alone writes the box, whatever its lock.
    void setProgramOnly(bool on)
    {
        programOnly_ = on;
        applyReadOnly();
    }
    [[nodiscard]] bool programOnly() const { return programOnly_; }

    // Selects the whole text, as a box just entered shows it (after its on-entry rewrite, or when a
    // window that closed back onto it wrote into it), so that typing replaces it. The press of a click would place the caret: the release of the first click
    // into the box (the one that brought the focus, or the first into a box entered by the keyboard)
    // selects the whole text again, until a key is typed; a later click places the caret.
    void selectForTyping();

    // The box keeps amounts: its commas are thousands separators or nothing.
    void setAmount(bool on) { amount_ = on; }
    // The whole digits and decimals the amount keeps (0: only the limit): a key that would take the
    // amount past either is refused as one past the limit, through the filter (rt::key::AmountPastLimit).
    void setAmountDigits(int whole, int decimals)
    {
        wholeDigits_ = whole;
        decimals_ = decimals;
    }
    [[nodiscard]] bool isAmount() const { return amount_; }
    // True while the box keeps amounts and holds a comma that is no thousands separator ("1,50",
    // "2500,50", "1,5000"): the box is not to be left, nor its text read as a number.
    [[nodiscard]] bool holdsDecimalComma() const;
    // Refuses such a comma through the filter, which tells the user.
    void refuseDecimalComma();
    // The window refused the text as the box was left (its digits, a range): the focus comes back to
    // the box, whose text when entered stays the one an exit goes back to. Cleared when the box is
    // left again and its text taken.
    void setRefusedEdit(bool refused) { refused_ = refused; }
    // The box holds a text refused on leaving it: a decimal comma, or one the window refused.
    [[nodiscard]] bool holdsRefusedEdit() const { return refused_ || holdsDecimalComma(); }
    // The box held the focus when another window took the keyboard, and has not had it back since:
    // while its window is inactive, a click in it moves its focus without telling the box it is left.
    [[nodiscard]] bool focusLentAway() const { return lent_; }
    // Leaving the window without saving (its exit): a refused text goes back to what the box showed
    // when it was entered, so that nothing reads it, nothing stores it and nothing refuses it again.
    void discardRefusedEdit();
    // True when the box's last focus came back to it from another window or a list (a message
    // answered, a list closed): no entry. The first focus of a window that opens is an entry.
    [[nodiscard]] bool focusReturned() const { return returned_; }

signals:
    // A key that reached the box, after the filter (0 when the filter dropped it).
    void keyAccepted(int keyAscii);
    void doubleClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Whether the text, once `typed` replaces the selection at the caret, is within the limit.
    [[nodiscard]] bool roomFor(const QString& typed) const;
    // The key kept by the filter when there is room for it; else 0, an amount box's filter having
    // told the user why.
    [[nodiscard]] int withinLimit(int ascii);
    // The text once `typed` replaces the selection at the caret.
    [[nodiscard]] QString textWith(const QString& typed) const;
    // Types `text` character by character, each as a key through the filter and the limit.
    void typeIn(const QString& text);

    // Read-only while locked or written by the program alone; the pointer over it stays the text one.
    void applyReadOnly();

    int limit_ = 0;
    int wholeDigits_ = 0;
    int decimals_ = 0;
    bool locked_ = false;
    bool programOnly_ = false;
    KeyFilter filter_;
    bool enterAsTab_ = false;
    bool amount_ = false;
    // The whole text is selected again when the left button is released.
    bool selectOnRelease_ = false;
    // The text when another window took the focus: one written meanwhile is selected on return.
    QString textWhenLent_;
    // The text when the box was entered, for an edit left without saving.
    QString textOnEntry_;
    // The focus went to another window or a drop-down list, and is to come back.
    bool lent_ = false;
    // The last focus came back after such a loan.
    bool returned_ = false;
    // The window refused the text as the box was left.
    bool refused_ = false;
};

// True for the key combinations that paste: Ctrl+V, Shift+Insert, the menu key.
[[nodiscard]] bool isPasteKey(const QKeyEvent* event);
// True for a key pressed with Ctrl, Alt or Meta (AltGr aside, which types): a command, never text.
[[nodiscard]] bool isCommandKey(const QKeyEvent* event);

} // namespace ui
