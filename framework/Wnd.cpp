/*
 * Forwards the window calls of a CWnd to an attached QWidget and turns Qt timer events into
 * WM_TIMER messages. SetTimer and KillTimer keep two maps in step, one from nIDEvent to Qt id and
 * one back, so a tick can find its event and go through DispatchTimer to the message map. Without
 * a widget the drawing and showing calls do nothing, while the title is kept until AttachWidget
 * applies it.
 */
#include "framework/Wnd.h"

#include <QTimer>
#include <QTimerEvent>
#include <QWidget>

namespace {

// Receives Qt timer events for a CWnd and hands them on as WM_TIMER.
class TimerHost : public QObject {
public:
    explicit TimerHost(CWnd* owner) : m_owner(owner) {}
    std::map<int, UINT_PTR> ids;  // Qt timer id -> nIDEvent

protected:
    void timerEvent(QTimerEvent* event) override
    {
        const auto it = ids.find(event->timerId());
        if (it != ids.end())
            m_owner->DispatchTimer(it->second);
    }

private:
    CWnd* m_owner;
};

}  // namespace

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    delete m_pWidget.data();  // null when Qt has already destroyed it with its parent
}

void CWnd::AttachWidget(QWidget* widget)
{
    m_pWidget = widget;
    // A null text means no title was set, so the widget keeps its own; an empty but non-null one
    // is applied.
    if (!m_strText.isNull())
        widget->setWindowTitle(m_strText);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void*)
{
    if (!m_timerHost)
        m_timerHost = std::make_unique<TimerHost>(this);
    auto* host = static_cast<TimerHost*>(m_timerHost.get());
    // Stopping the old timer first leaves one Qt timer per nIDEvent; if startTimer then fails, the
    // old one is gone too and 0 is returned.
    KillTimer(nIDEvent);
    const int qtId = host->startTimer(int(nElapse), Qt::PreciseTimer);
    if (qtId == 0)
        return 0;
    host->ids[qtId] = nIDEvent;
    m_timers[nIDEvent] = qtId;
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    const auto it = m_timers.find(nIDEvent);
    if (it == m_timers.end())
        return FALSE;
    auto* host = static_cast<TimerHost*>(m_timerHost.get());
    host->killTimer(it->second);
    host->ids.erase(it->second);
    m_timers.erase(it);
    return TRUE;
}

void CWnd::DispatchTimer(UINT_PTR nIDEvent)
{
    if (const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_TIMER))
        (this->*e->pfnTimer)(nIDEvent);
    else
        Default();
}

void CWnd::InvalidateRect(const CRect* lpRect, BOOL)
{
    if (!m_pWidget)
        return;
    if (lpRect)
        m_pWidget->update(QRect(lpRect->left, lpRect->top, lpRect->Width(), lpRect->Height()));
    else
        m_pWidget->update();
}

void CWnd::GetClientRect(CRect* lpRect) const
{
    *lpRect = CRect{};
    if (m_pWidget)
        *lpRect = CRect{0, 0, m_pWidget->width(), m_pWidget->height()};
}

void CWnd::SetWindowText(const QString& text)
{
    m_strText = text;
    if (m_pWidget)
        m_pWidget->setWindowTitle(text);
}

QString CWnd::GetWindowText() const { return m_pWidget ? m_pWidget->windowTitle() : m_strText; }

BOOL CWnd::ShowWindow(int nCmdShow)
{
    if (!m_pWidget)
        return FALSE;
    QWidget* widget = m_pWidget;
    // Read before the switch, as the result tells whether the window was visible earlier, not
    // whether the call worked.
    const bool wasVisible = widget->isVisible();
    switch (nCmdShow) {
    case SW_HIDE:
        widget->hide();
        break;
    case SW_SHOWMAXIMIZED:
        widget->setWindowState(widget->windowState() | Qt::WindowMaximized);
        widget->show();
        break;
    default:
        if (widget->isWindow() && !widget->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            // A window's first showing waits for the event loop, so a state asked for before
            // then (maximized at start-up) is the one it first appears in: no flash of a small
            // window, no paint at the wrong size.
            QTimer::singleShot(0, widget, [widget] {
                // Checked again because an explicit show or hide may have come since, and it wins;
                // with the widget as context, the call is dropped if the widget is destroyed
                // first.
                if (!widget->testAttribute(Qt::WA_WState_ExplicitShowHide))
                    widget->show();
            });
        } else {
            widget->show();
        }
        break;
    }
    return wasVisible ? TRUE : FALSE;
}

void CWnd::UpdateWindow()
{
    // repaint draws at once, where InvalidateRect only queues a paint.
    if (m_pWidget && m_pWidget->isVisible())
        m_pWidget->repaint();
}

void CWnd::DragAcceptFiles(BOOL bAccept)
{
    if (m_pWidget)
        m_pWidget->setAcceptDrops(bAccept != FALSE);
}

BOOL CWnd::IsWindowVisible() const { return m_pWidget && m_pWidget->isVisible() ? TRUE : FALSE; }
