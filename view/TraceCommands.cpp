#include <algorithm>

#include "view/KivrelView.h"

void CKivrelView::SetZoom(Zoom zoom)
{
    zoom.level = std::clamp(zoom.level, Zoom::IN_MOST, Zoom::OUT_MOST);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    Invalidate(FALSE);
}

void CKivrelView::SetTrigger(const TriggerSettings& trigger)
{
    m_trigger = trigger;
    Invalidate(FALSE);
    ShowStatus();
}

void CKivrelView::ArmTrigger()
{
    Invalidate(FALSE);
    ShowStatus();
}

void CKivrelView::ShowMeasurements(bool shown)
{
    if (shown == m_bMeasurements)
        return;
    m_bMeasurements = shown;
    Invalidate(FALSE);
}

void CKivrelView::TimingChanged() { Invalidate(FALSE); }
