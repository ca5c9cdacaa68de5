#pragma once

#include "TextBox.h"

namespace ui {

// Masked date or period box. In the mask "#" is a digit place, "\x" a literal x and any other character
// a literal; empty digit places show the prompt "_". text() keeps the prompts ("__/__/____", "__/2012"),
// so the checks see exactly what the user left; clipText() gives the typed digits alone. A typed digit
// fills the first empty place wherever the caret stands; a full box is typed over from the caret.
class MaskedBox : public TextBox {
    Q_OBJECT
public:
    explicit MaskedBox(const QString& mask = QString(), QWidget* parent = nullptr);

    void setMask(const QString& mask);
    [[nodiscard]] QString mask() const { return maskSource_; }
    [[nodiscard]] QString clipText() const;
    // Empty text clears every digit place; otherwise the digits of the text fill the places in order
    // (a text already in the mask's shape is taken as it stands).
    void setMaskedText(const QString& value);
    // Text set by code goes through setMaskedText, so the prompts stay ("" gives the empty mask).
    void setText(const QString& text) { setMaskedText(text); }
    [[nodiscard]] bool isSlot(int pos) const { return pos >= 0 && pos < slots_.size() && slots_[pos]; }

    [[nodiscard]] static constexpr QChar prompt() { return QChar('_'); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    [[nodiscard]] int nextSlot(int from) const;
    [[nodiscard]] int previousSlot(int before) const;
    void typeDigit(QChar digit);
    // Puts the prompt back in the digit places of the selection; false without a selection.
    bool clearSelectedSlots(QString* text, int* start) const;

    QString maskSource_;
    QString template_;
    QList<bool> slots_;
};

} // namespace ui
