#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

// Ends the process's event loop right after the widget's first paint, so that
// a start-up can be measured as a whole process up to its first painted window.
inline void QuitAfterFirstPaint(QWidget& widget) {
    class Watcher final : public QObject {
    public:
        using QObject::QObject;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && !m_done) {
                m_done = true;
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            }
            return QObject::eventFilter(watched, event);
        }

    private:
        bool m_done = false;
    };
    widget.installEventFilter(new Watcher(&widget));
}
