/*
 * Turns a widget's keys, wheel and left clicks into calls of the handlers, by filtering the
 * widget's events before it sees them. Keys and wheel turns handled here go no further, while
 * clicks still reach the widget.
 */
#include "view/TraceInput.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

// Every handler must be set, as calling an empty std::function throws.
CTraceInput::CTraceInput(QWidget* widget, Handlers handlers) : m_handlers(std::move(handlers))
{
    // The keys reach the picture once it has the focus; a click gives it.
    widget->setFocusPolicy(Qt::StrongFocus);
    widget->installEventFilter(this);
}

bool CTraceInput::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Combinations with these modifiers are left to others, such as shortcuts.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            break;
        switch (key->key()) {
        case Qt::Key_Left: m_handlers.browse(-1); return true;
        case Qt::Key_Right: m_handlers.browse(1); return true;
        case Qt::Key_PageUp: m_handlers.browse(-10); return true;
        case Qt::Key_PageDown: m_handlers.browse(10); return true;
        case Qt::Key_Home: m_handlers.browseToEnd(false); return true;
        case Qt::Key_End: m_handlers.browseToEnd(true); return true;
        default: break;
        }
        break;
    }
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        // Sideways motion counts only when there is no vertical motion. Three turns of 50 add up
        // to 150: one notch of 120, with 30 kept for the next event. Division truncates towards
        // zero, so turning back works alike.
        m_wheelEighths += delta.y() != 0 ? delta.y() : -delta.x();
        const int notches = m_wheelEighths / 120;
        m_wheelEighths -= notches * 120;
        if (notches != 0) {
            if (wheel->modifiers() & Qt::ControlModifier)
                m_handlers.zoom(notches);
            else
                m_handlers.browse(-notches);  // turned away from the user: back in time
        }
        // Taken even when no notch is complete, so the widget never sees part of a turn.
        return true;
    }
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            m_handlers.cursor(mouse->position().toPoint().x(), (mouse->modifiers() & Qt::ShiftModifier) != 0);
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
