#include "view/PointerWatch.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>

CPointerWatch::CPointerWatch(QWidget* widget, Handler handler) : m_handler(std::move(handler))
{
    // Moves arrive without a button held only while the widget tracks the mouse.
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

bool CPointerWatch::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
        m_pointer = static_cast<QEnterEvent*>(event)->position().toPoint();
        m_handler(m_pointer);
        break;
    case QEvent::MouseMove:
        m_pointer = static_cast<QMouseEvent*>(event)->position().toPoint();
        m_handler(m_pointer);
        break;
    case QEvent::Leave:
        m_pointer.reset();
        m_handler(m_pointer);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
