#pragma once
// Which edge of the samples a triggered picture stands on, as a bench scope chooses it: Normal
// keeps the newest edge whose frame is complete, Auto lets go of it after a while without a
// newer one, Single holds the first and stops. Samples are scanned once, as they arrive.

#include <deque>
#include <optional>

#include "acquisition/SampleSeries.h"
#include "view/EdgeDetector.h"
#include "view/TraceSettings.h"

class CTrigger {
public:
    CTrigger();

    // Forgets every edge; the next Update scans the series from its oldest held sample (a loaded
    // capture triggers too), and Single waits again. fromNow: Single takes only edges in samples
    // that come after this call or after Arm (a live line: the next edge, not one already past).
    void Configure(const TriggerSettings& settings, bool fromNow = false);
    const TriggerSettings& Settings() const { return m_settings; }
    // How far past the level the signal must have been for an edge (TRIGGER_HYSTERESIS for
    // bytes); the edges found stay.
    void SetHysteresis(double hysteresis) { m_detector.SetHysteresis(hysteresis); }

    // A frame takes `before` samples before the edge's sample and `from` from it on (the edge's
    // included): an edge is complete once the series' End() reaches edge + from. The edge shown
    // stays shown.
    void SetFrame(qint64 before, qint64 from);
    qint64 FrameBefore() const { return m_before; }
    qint64 FrameFrom() const { return m_from; }

    // Scans the samples gained since the last call (all of them again when the series started
    // over, or from Begin() when it forgot samples not yet scanned) and decides; nowMs is Auto's
    // clock. True when Shown(), Waiting() or Stopped() changed in this call (Configure and Arm
    // change them at once, before any Update).
    bool Update(const SampleSeries& series, qint64 nowMs);

    // The sample index of the edge the picture stands on; none: the untriggered picture.
    std::optional<qint64> Shown() const { return m_shown; }
    // Normal or Single with no edge to show yet: the picture is an empty trace.
    bool Waiting() const;
    // Single has shown its edge and takes no other until Arm.
    bool Stopped() const { return m_stopped; }
    // Single takes the next edge after the one shown; that edge stays shown until then.
    void Arm();

private:
    void Forget();
    // The newest complete edge found; the edges not complete yet wait in m_pending.
    std::optional<qint64> Scan(const SampleSeries& series);
    void Decide(const SampleSeries& series, qint64 nowMs, std::optional<qint64> newestComplete);

    TriggerSettings m_settings;
    CEdgeDetector m_detector;
    qint64 m_before = 0;
    qint64 m_from = 1;

    std::optional<quint64> m_generation;  // of the series scanned; none: nothing scanned yet
    qint64 m_scanned = 0;                 // the next sample to scan
    // Edges whose frame is not complete yet, oldest first. Single keeps only its one candidate
    // and scans no further until it is taken, so Arm goes on right after it.
    std::deque<qint64> m_pending;
    std::optional<qint64> m_shown;
    qint64 m_shownAtMs = 0;  // when Auto took the edge shown
    bool m_stopped = false;
    bool m_fromNow = false;
    bool m_skipToEnd = false;  // the next Update scans from the series' end
};
