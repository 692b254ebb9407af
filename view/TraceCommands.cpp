/*
 * Carries out the user's commands on the time base: each changes a setting or the view, then has
 * UpdatePicture work out and repaint what differs. Where the measurement box must follow at once,
 * m_measuredAtMs is zeroed first.
 */
#include <algorithm>

#include "view/KivrelView.h"

void CKivrelView::SetZoom(Zoom zoom)
{
    if (zoom.level < Zoom::IN_MOST || zoom.level > Zoom::OUT_MOST || zoom == GetZoom())
        return;
    m_timeBase.SetZoom(zoom, FrameSeries());
    UpdatePicture();
}

void CKivrelView::SetTrigger(const TriggerSettings& settings)
{
    TriggerSettings trigger = settings;
    trigger.channel = std::clamp(trigger.channel, 0, MAX_CHANNELS - 1);
    // A picture held by Single lets go: the new trigger shows what it finds.
    if (IsTriggerStopped())
        m_frozenSamples.Release();
    m_timeBase.SetTrigger(trigger, IsConnected());
    UpdatePicture();
    ShowStatus();
}

void CKivrelView::ArmTrigger()
{
    if (!IsTriggerStopped())
        return;
    // Arming also leaves the history and releases the samples held when Single stopped, before the
    // picture is worked out again.
    m_timeBase.ArmTrigger();
    m_timeBase.StopBrowsing();
    m_frozenSamples.Release();
    UpdatePicture();
    ShowStatus();
}

void CKivrelView::ShowMeasurements(bool shown)
{
    if (shown == m_bMeasurements)
        return;
    m_bMeasurements = shown;
    m_measuredAtMs = 0;
    UpdatePicture();
}

void CKivrelView::TimingChanged()
{
    m_measuredAtMs = 0;
    UpdatePicture();
    if (m_bReadoutShown)
        ShowReadout(m_pointerWatch->Pointer());
}

void CKivrelView::Browse(int tenths)
{
    if (!IsFrozen())
        return;
    CRect client;
    GetClientRect(&client);
    // Multiplying first keeps a whole view exact: 10 tenths of 805 give 805, not 800. The minimum
    // of 10 keeps one tenth from becoming 0.
    m_timeBase.Scroll(FrameSeries(), qint64(tenths) * std::max(10, ComputePlotLayout(client).ringLength) / 10);
    UpdatePicture();
}

void CKivrelView::BrowseToEnd(bool newest)
{
    if (!IsFrozen())
        return;
    if (newest)
        m_timeBase.ScrollToNewest(FrameSeries());
    else
        m_timeBase.ScrollToOldest(FrameSeries());
    UpdatePicture();
}

void CKivrelView::SetCursor(int x, bool b)
{
    // A column without samples leaves the cursor where it was.
    const std::optional<std::pair<qint64, qint64>> samples = SamplesAtColumn(x);
    if (!samples)
        return;
    (b ? m_cursorB : m_cursorA) = samples->first;
    m_measuredAtMs = 0;
    UpdatePicture();
}
