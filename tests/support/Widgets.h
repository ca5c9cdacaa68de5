#pragma once

// Input to widgets as a user gives it (the test program links Qt6::Test).

#include <QString>
#include <QTest>
#include <QWidget>

namespace kvtest {

// Types text into a widget key by key; "\r" is the Return key.
inline void TypeKeys(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        if (c == QLatin1Char('\r'))
            QTest::keyClick(w, Qt::Key_Return);
        else
            QTest::keyClick(w, c.toLatin1());
    }
}

// Clicks a check box or option button on its box, at the left edge.
inline void ClickBox(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, w->height() / 2));
}

} // namespace kvtest
