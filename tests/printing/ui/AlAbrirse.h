#pragma once

// Runs an action on a modal window once it is shown (the windows run their own exec()).

#include <QApplication>
#include <QTimer>

#include <functional>

// Runs `accion` on the next modal window of class T once it is shown.
template <typename T>
void AlAbrirse(const std::function<void(T*)>& accion)
{
    // Owned by the application, so a window that never opens leaves no timer behind.
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, accion] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget()); w && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            accion(w);
        }
    });
    timer->start();
}
