#pragma once
// The picture's time base away from the window: zoom, trigger and a place in the history turned
// into the frame the trace is drawn from, its strokes column by column (a set for each channel of
// numbers), and which columns changed since the last look. No widget here: the view hands in the
// samples, the layout and the clock, and repaints what it is told changed.

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "acquisition/ChannelHistory.h"

#include "view/ColumnPeaks.h"
#include "view/TraceChanges.h"
#include "view/TraceFrame.h"
#include "view/TraceSettings.h"
#include "view/Trigger.h"
#include "view/VerticalScale.h"

class CTimeBase {
public:
    void SetZoom(Zoom zoom, const SampleSeries& series);
    Zoom GetZoom() const { return m_zoom; }
    // fromNow: Single waits for an edge in samples still to come (see CTrigger::Configure).
    void SetTrigger(const TriggerSettings& trigger, bool fromNow);
    const TriggerSettings& Trigger() const { return m_trigger.Settings(); }
    void ArmTrigger() { m_trigger.Arm(); }
    bool TriggerStopped() const { return m_trigger.Stopped(); }
    bool TriggerWaiting() const { return m_trigger.Waiting(); }

    // Moves the view through the history by columns (negative: back), or to its oldest or newest
    // end; the view then stays there until StopBrowsing.
    void Scroll(const SampleSeries& series, qint64 columns);
    void ScrollToOldest(const SampleSeries& series);
    void ScrollToNewest(const SampleSeries& series);
    void StopBrowsing() { m_browse.reset(); }
    bool IsBrowsing() const { return m_browse.has_value(); }

    // Takes the samples as they are now on this layout: the trigger looks at what came (unless
    // the picture is held), and the frame and its strokes follow. Answers the screen columns whose
    // strokes changed since the last call (all of them for another frame kind or layout).
    std::vector<ColumnSpan> Follow(const SampleSeries& series, const PlotLayout& layout, qint64 nowMs, bool held);
    // The same for numbers: a set of strokes for each channel over the vertical range, the frame
    // and the trigger on the trigger's channel; Actual Size is the sweep at one sample a column.
    // The columns that changed are those of any channel.
    std::vector<ColumnSpan> Follow(const ChannelHistory& numbers, const PlotLayout& layout, qint64 nowMs, bool held);

    // The frame of the last Follow; none: Actual Size's ring, drawn from the sample store.
    const std::optional<TraceFrame>& Frame() const { return m_frame; }
    // Channel c's strokes (the bytes' are channel 0); empty for a channel not drawn.
    const std::vector<TraceStroke>& Strokes(int channel = 0) const;
    int StrokeChannels() const { return int(m_strokes.size()); }

    // Numbers: the range set by the user (none: automatic), and the one the last Follow drew on.
    void SetVerticalRange(std::optional<VerticalRange> range) { m_scale.SetFixed(range); }
    const std::optional<VerticalRange>& FixedVerticalRange() const { return m_scale.Fixed(); }
    VerticalRange ShownVerticalRange() const { return m_scale.Shown(); }
    // The screen columns and the layout of the last Follow.
    int Columns() const { return m_columns; }
    bool FollowsLayout(const PlotLayout& layout) const
    {
        return layout.ringLength == m_layout.ringLength && layout.rowStep == m_layout.rowStep && layout.baseline == m_layout.baseline;
    }
    // The screen column of the trigger's edge while a triggered frame shows.
    std::optional<int> TriggerColumn() const;
    // Where the picture stands in the series: the samples shown, [first, end).
    std::pair<qint64, qint64> ShownSamples(const SampleSeries& series) const;

private:
    ColumnGrid Grid(qint64 origin) const { return {origin, m_zoom.SamplesPerColumn(), m_zoom.ColumnsPerSample()}; }
    int TriggerScreenColumn() const { return m_columns * m_trigger.Settings().position / 100; }
    // The frame the picture shows now.
    std::optional<TraceFrame> CurrentFrame(const SampleSeries& series) const;
    // The newest window's first column on grid.
    qint64 NewestFirst(const SampleSeries& series, const ColumnGrid& grid) const;
    void Browse(const SampleSeries& series, const ColumnGrid& grid, qint64 first);
    // Follow for channels drawn on a frame taken from frameSeries.
    std::vector<ColumnSpan> FollowChannels(std::span<const SampleSeries* const> channels, const SampleSeries& frameSeries, const PlotLayout& layout,
                                           qint64 nowMs, bool held, bool numbers);

    Zoom m_zoom;
    CTrigger m_trigger;
    std::optional<TraceFrame> m_browse;
    std::optional<TraceFrame> m_frame;
    std::vector<std::vector<TraceStroke>> m_strokes;
    PlotLayout m_layout{};
    int m_columns = 0;
    bool m_numbers = false;
    std::array<CColumnPeaks, MAX_CHANNELS> m_peaks;
    std::vector<std::vector<ColumnPeak>> m_columnPeaks;  // kept between calls: no allocation a tick
    std::vector<std::vector<ColumnPeak>> m_strokePeaks;  // what m_strokes were drawn of
    VerticalRange m_strokesRange;
    CVerticalScale m_scale;
};
