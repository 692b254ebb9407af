#pragma once
// CWnd: a window object. It creates no window of its own; classes that need one attach a
// QWidget. Timers work with or without a widget and arrive through the message map.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <memory>

#include "framework/CmdTarget.h"


class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    QWidget* GetSafeWidget() const { return m_pWidget.data(); }

    // Starts (or restarts) timer nIDEvent; its ticks reach the WM_TIMER entry of the map.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);
    bool HasTimer(UINT_PTR nIDEvent) const { return m_timers.count(nIDEvent) != 0; }
    int TimerCount() const { return int(m_timers.size()); }

    // Asks for a repaint of the rectangle, or of the whole window when there is none. Requests
    // add up until the paint. No background is erased before it.
    void InvalidateRect(const CRect* lpRect, BOOL bErase = TRUE);
    void Invalidate(BOOL bErase = TRUE) { InvalidateRect(nullptr, bErase); }
    void GetClientRect(CRect* lpRect) const;
    void SetWindowText(const QString& text);
    QString GetWindowText() const;
    BOOL ShowWindow(int nCmdShow);
    void UpdateWindow();
    void DragAcceptFiles(BOOL bAccept = TRUE);
    BOOL IsWindowVisible() const;

    // The default handling of the message being dispatched: nothing is left to do here.
    void Default() {}

    // Delivers a timer tick as WM_TIMER through the message map.
    void DispatchTimer(UINT_PTR nIDEvent);

protected:
    // Attaches the window; it is deleted with this object unless Qt deleted it first.
    void AttachWidget(QWidget* widget);

    QPointer<QWidget> m_pWidget;

private:
    QString m_strText;
    std::unique_ptr<QObject> m_timerHost;
    std::map<UINT_PTR, int> m_timers;  // nIDEvent -> Qt timer id
};
