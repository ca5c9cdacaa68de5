#include "Units.h"

#include "platform/runtime/Formulario.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace ui {

int twipsToPixels(int twips)
{
    return (twips >= 0 ? twips + 7 : twips - 7) / 15;
}

int boxWidthForChars(const QWidget* box, int chars)
{
    const QFontMetrics fm = box->fontMetrics();
    int widest = 0;
    for (QChar c : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÑÁÉÍÓÚ"))
        widest = std::max(widest, fm.horizontalAdvance(c));
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    // The frame each side, the box's own margin of 2 pixels each side and the caret.
    return chars * widest + 2 * frame + 4 + 1 + 2;
}

int boxWidthForText(const QWidget* box, const QString& text)
{
    const QFontMetrics fm = box->fontMetrics();
    QChar digit = QLatin1Char('0');
    for (QChar c : QStringLiteral("0123456789"))
        if (fm.horizontalAdvance(c) > fm.horizontalAdvance(digit))
            digit = c;
    QString widest = text;
    for (QChar& c : widest)
        if (c.isDigit())
            c = digit;
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    return fm.horizontalAdvance(widest) + 2 * frame + 4 + 1 + 2;
}

QColor colorFromVb(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

quint32 vbFromColor(const QColor& color)
{
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

void setBackColor(QWidget* widget, quint32 bgr)
{
    QPalette pal = widget->palette();
    const QColor c = colorFromVb(bgr);
    // A control that takes a value (a box, a drop-down list) and takes none while disabled, by itself
    // or with its frame, is drawn on the read-only grey whatever its colour when it takes one.
    const bool takesValue = qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget)
                            || qobject_cast<QAbstractSpinBox*>(widget);
    const QColor readOnly = colorFromVb(quint32(colores::kGris));
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor back = takesValue && g == QPalette::Disabled ? readOnly : c;
        pal.setColor(g, QPalette::Base, back);
        pal.setColor(g, QPalette::Window, back);
        // A drop-down list that takes no typing draws its face with the button colour.
        if (qobject_cast<QComboBox*>(widget))
            pal.setColor(g, QPalette::Button, back);
    }
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
    widget->setProperty("vbBackColor", QVariant::fromValue<quint32>(bgr));
}

void setHelpId(QWidget* widget, int id)
{
    widget->setProperty("helpContextId", id);
}

int helpId(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property("helpContextId");
        if (v.isValid() && v.toInt() != 0)
            return v.toInt();
    }
    return 0;
}

} // namespace ui
