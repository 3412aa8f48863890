#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// Ends the process's event loop right after the widget's first paint, so that
// a start-up can be measured as a whole process up to its first painted window.
// The first paint is that of the window or of any widget in it: where its
// children cover the window whole (a form that fits the screen, in a scroll
// area without margins), the window itself gets no paint event at all. The
// quit is queued, so the paint that started it is finished first.
inline void QuitAfterFirstPaint(QWidget& widget) {
    class Watcher final : public QObject {
    public:
        Watcher(QWidget& window, QObject* parent) : QObject(parent), m_window(&window) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && !m_done && m_window) {
                auto* painted = qobject_cast<QWidget*>(watched);
                if (painted && (painted == m_window || m_window->isAncestorOf(painted))) {
                    m_done = true;
                    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
                }
            }
            return QObject::eventFilter(watched, event);
        }

    private:
        QPointer<QWidget> m_window;
        bool m_done = false;
    };
    qApp->installEventFilter(new Watcher(widget, &widget));
}
