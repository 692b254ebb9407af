/*
 * An event filter on the whole application turns key and activation events into queued calls of
 * one callback, with m_pending folding together those that arrive before the call runs.
 */
#include "platform/LockKeyWatch.h"

#include <QApplicationStateChangeEvent>
#include <QCoreApplication>

namespace platform {

LockKeyWatch::LockKeyWatch(std::function<void()> onMayHaveChanged, QObject* parent)
    : QObject(parent), m_onMayHaveChanged(std::move(onMayHaveChanged))
{
    QCoreApplication::instance()->installEventFilter(this);
    schedule();
}

bool LockKeyWatch::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        schedule();
        break;
    case QEvent::ApplicationStateChange:
        if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() == Qt::ApplicationActive)
            schedule();
        break;
    default:
        break;
    }
    // False lets the event travel on to its receiver.
    return false;
}

void LockKeyWatch::schedule()
{
    if (m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the callback runs, so an event arriving during it queues another
            // call.
            m_pending = false;
            m_onMayHaveChanged();
        },
        Qt::QueuedConnection);
}

}  // namespace platform
