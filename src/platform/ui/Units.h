#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

class QWidget;

namespace ui {

// 1440 twips per inch; the windows were laid out at 96 dots per inch (15 twips per pixel).
[[nodiscard]] int twipsToPixels(int twips);
// Width of a single-line box of the widget's font that shows `chars` of the widest capital letter
// whole (its frame, margins and caret included).
[[nodiscard]] int boxWidthForChars(const QWidget* box, int chars);
// Width of a single-line box of the widget's font that shows `text` whole, each digit drawn as the
// widest digit (frame, margins and caret included).
int boxWidthForText(const QWidget* box, const QString& text);

// Colours written as &H00BBGGRR.
[[nodiscard]] QColor colorFromVb(quint32 bgr);
[[nodiscard]] quint32 vbFromColor(const QColor& color);

// Background colour of a box, label or drop-down list (a list's face too). A label keeps it when
// disabled; a box or list disabled, by itself or with its frame, takes the read-only grey
// (colores::kGris), as every control that takes no input.
void setBackColor(QWidget* widget, quint32 bgr);

// Help topic of a window or control; F1 opens the topic of the nearest widget that has one.
void setHelpId(QWidget* widget, int helpId);
[[nodiscard]] int helpId(const QWidget* widget);

} // namespace ui
