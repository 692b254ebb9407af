#include "view/Trigger.h"

CTrigger::CTrigger() : m_detector(m_settings.edge, m_settings.level) {}

void CTrigger::Configure(const TriggerSettings& settings, bool fromNow)
{
    m_settings = settings;
    m_fromNow = fromNow && settings.mode == TriggerMode::Single;
    m_skipToEnd = m_fromNow;
    m_detector = CEdgeDetector(settings.edge, settings.level);
    m_generation.reset();
    Forget();
}

void CTrigger::SetFrame(qint64 before, qint64 from)
{
    m_before = before;
    m_from = from;
}

bool CTrigger::Update(const SampleSeries& series, qint64 nowMs)
{
    const std::optional<qint64> shown = m_shown;
    const bool waiting = Waiting();
    const bool stopped = m_stopped;
    if (m_settings.mode != TriggerMode::Off) {
        if (m_generation != series.Generation()) {
            // Another series: its indices say nothing about the edges found before.
            Forget();
            m_generation = series.Generation();
            m_scanned = series.Begin();
        }
        if (m_skipToEnd) {
            m_skipToEnd = false;
            m_detector.Reset();
            m_pending.clear();
            m_scanned = series.End();
        } else if (m_scanned < series.Begin()) {
            // Samples forgotten before they were scanned: whether the signal was armed went with
            // them, and so did the samples of the edges still waiting for their frame.
            m_detector.Reset();
            m_pending.clear();
            m_scanned = series.Begin();
        }
        Decide(series, nowMs, Scan(series));
    }
    return m_shown != shown || Waiting() != waiting || m_stopped != stopped;
}

bool CTrigger::Waiting() const
{
    return (m_settings.mode == TriggerMode::Normal || m_settings.mode == TriggerMode::Single) && !m_shown;
}

void CTrigger::Arm()
{
    m_stopped = false;
    m_skipToEnd = m_fromNow;
}

void CTrigger::Forget()
{
    m_detector.Reset();
    m_pending.clear();
    m_shown.reset();
    m_stopped = false;
}

std::optional<qint64> CTrigger::Scan(const SampleSeries& series)
{
    std::optional<qint64> newestComplete;
    const bool single = m_settings.mode == TriggerMode::Single;
    if (single && (m_stopped || !m_pending.empty()))
        return newestComplete;
    const qint64 end = series.End();
    while (m_scanned < end) {
        const qint64 index = m_scanned++;
        if (!m_detector.Take(series.Value(index)))
            continue;
        if (single) {
            m_pending.push_back(index);
            break;
        }
        // Edges are found in order, so a complete one makes every older one complete and of no
        // further use: what waits is only the edges within the last frame's worth of samples.
        if (index + m_from <= end) {
            m_pending.clear();
            newestComplete = index;
        } else {
            m_pending.push_back(index);
        }
    }
    return newestComplete;
}

void CTrigger::Decide(const SampleSeries& series, qint64 nowMs, std::optional<qint64> newestComplete)
{
    while (!m_pending.empty() && m_pending.front() + m_from <= series.End()) {
        newestComplete = m_pending.front();
        m_pending.pop_front();
    }
    switch (m_settings.mode) {
    case TriggerMode::Off:
        break;
    case TriggerMode::Single:
        if (!m_stopped && newestComplete) {
            m_shown = newestComplete;
            m_stopped = true;
        }
        break;
    case TriggerMode::Normal:
    case TriggerMode::Auto:
        if (newestComplete) {
            m_shown = newestComplete;
            m_shownAtMs = nowMs;
        } else if (m_settings.mode == TriggerMode::Auto && m_shown && nowMs - m_shownAtMs > AUTO_TRIGGER_WAIT_MS) {
            m_shown.reset();
        }
        break;
    }
}
