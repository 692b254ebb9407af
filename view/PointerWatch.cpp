#include "view/PointerWatch.h"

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
    // Only a move counts: a window that opens under a resting pointer keeps its pane for what the
    // program has to say.
    switch (event->type()) {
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
