/*
 * Runs a callback on a left double click through an event filter that the widget owns as its
 * child, so both end together.
 */
#include "app/DoubleClicks.h"

#include <QMouseEvent>

namespace {

class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(QObject* parent, std::function<void()> call) : QObject(parent), m_call(std::move(call)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_call();
            // The event stops here, so the widget's own handler does not see it.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_call;
};

}  // namespace

void CallOnDoubleClick(QWidget* widget, std::function<void()> call) { widget->installEventFilter(new DoubleClickFilter(widget, std::move(call))); }
