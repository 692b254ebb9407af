/*
 * Decides which samples each screen column stands for and reduces them to strokes. Setting the
 * zoom or trigger and scrolling only store state; the next Follow picks the frame from it, takes
 * each channel's column peaks, makes strokes and compares them with the last ones to find the
 * columns to repaint. A browsed place takes precedence over the trigger, and the trigger over the
 * free sweep or ring. Scrolling and zooming rely on the column count and frame the last Follow
 * left.
 */
#include "view/TimeBase.h"

#include <algorithm>

namespace {
constexpr std::size_t MAX_CHANGED_RUNS = 4;
}  // namespace

void CTimeBase::SetZoom(Zoom zoom, const SampleSeries& series)
{
    zoom.level = std::clamp(zoom.level, int(Zoom::IN_MOST), int(Zoom::OUT_MOST));
    if (zoom == m_zoom)
        return;
    // Browsing, the sample in the middle of the view stays there.
    std::optional<qint64> middle;
    // The middle sample must be read off the old grid before m_zoom changes. The new grid counts
    // from sample 0, even if the browsed one counted from a trigger's edge.
    if (m_browse && m_columns > 0)
        middle = m_browse->grid.FirstSample(m_browse->firstColumn + m_columns / 2);
    m_zoom = zoom;
    if (middle) {
        const ColumnGrid grid = Grid(0);
        // Browse limits the result to the history, so near either end the middle sample may move.
        Browse(series, grid, grid.ColumnOf(*middle) - m_columns / 2);
    }
}

void CTimeBase::SetTrigger(const TriggerSettings& trigger, bool fromNow)
{
    m_trigger.Configure(trigger, fromNow);
    // A browsed place would hide the trigger's frame, because CurrentFrame looks at it first.
    m_browse.reset();
}

qint64 CTimeBase::NewestFirst(const SampleSeries& series, const ColumnGrid& grid) const
{
    // When a sample covers several columns, the window must end at the last of them, which is the
    // one before End()'s column. At 4 columns a sample and an End() of 100 that is column 399,
    // where sample 99 starts only at 396.
    const qint64 newest = grid.columnsPerSample > 1 ? grid.ColumnOf(series.End()) - 1 : grid.ColumnOf(series.End() - 1);
    return newest - m_columns + 1;
}

void CTimeBase::Browse(const SampleSeries& series, const ColumnGrid& grid, qint64 first)
{
    const qint64 oldest = grid.ColumnOf(series.Begin());
    // The oldest column is applied last and so wins. A history shorter than the window starts at
    // the left edge and leaves the columns on the right empty.
    first = std::max(oldest, std::min(first, NewestFirst(series, grid)));
    m_browse = TraceFrame{FrameKind::Window, grid, first, 0};
}

void CTimeBase::Scroll(const SampleSeries& series, qint64 columns)
{
    if (m_browse) {
        Browse(series, m_browse->grid, m_browse->firstColumn + columns);
        return;
    }
    // From the picture on screen: a window stays where it is, a sweep or the ring becomes the
    // newest window.
    if (m_frame && m_frame->kind == FrameKind::Window)
        Browse(series, m_frame->grid, m_frame->firstColumn + columns);
    else
        Browse(series, Grid(0), NewestFirst(series, Grid(0)) + columns);
}

void CTimeBase::ScrollToOldest(const SampleSeries& series) { Browse(series, Grid(0), Grid(0).ColumnOf(series.Begin())); }

void CTimeBase::ScrollToNewest(const SampleSeries& series) { Browse(series, Grid(0), NewestFirst(series, Grid(0))); }

// Returns nullopt only for the bytes' ring at actual size; any other picture, waiting for an edge
// included, has a frame.
std::optional<TraceFrame> CTimeBase::CurrentFrame(const SampleSeries& series) const
{
    if (m_browse)
        return m_browse;
    if (m_trigger.Settings().mode != TriggerMode::Off) {
        // The grid starts at the edge's sample, so column 0 is the edge. With 800 columns and a
        // position of 50 the window starts at column -400, which puts the edge in screen column
        // 400.
        if (const std::optional<qint64> edge = m_trigger.Shown())
            return TraceFrame{FrameKind::Window, Grid(*edge), -qint64(TriggerScreenColumn()), 0};
        // A default frame rather than nullopt, which would bring up the ring. With neither an edge
        // nor a wait, the picture runs on as if the trigger were off.
        if (m_trigger.Waiting())
            return TraceFrame{};
    }
    if (m_zoom.IsActualSize() && !m_numbers)
        return std::nullopt;
    return SweepFrame(series, Grid(0));
}

std::vector<ColumnSpan> CTimeBase::Follow(const SampleSeries& series, const PlotLayout& layout, qint64 nowMs, bool held)
{
    const SampleSeries* const channels[] = {&series};
    return FollowChannels(channels, series, layout, nowMs, held, false);
}

std::vector<ColumnSpan> CTimeBase::Follow(const ChannelHistory& numbers, const PlotLayout& layout, qint64 nowMs, bool held)
{
    std::array<const SampleSeries*, MAX_CHANNELS> channels{};
    for (int c = 0; c < numbers.Channels(); ++c)
        channels[std::size_t(c)] = &numbers.Channel(c);
    // The frame and the trigger come from this one channel, and every channel is then drawn on
    // that frame, so they share one time axis.
    const SampleSeries& frameSeries = numbers.Channel(std::clamp(Trigger().channel, 0, MAX_CHANNELS - 1));
    return FollowChannels(std::span(channels.data(), std::size_t(numbers.Channels())), frameSeries, layout, nowMs, held, true);
}

namespace {

// The lowest and highest value the columns show, of every channel.
std::optional<std::pair<double, double>> PeaksExtent(const std::vector<std::vector<ColumnPeak>>& channels)
{
    std::optional<std::pair<double, double>> extent;
    for (const std::vector<ColumnPeak>& peaks : channels)
        for (const ColumnPeak& peak : peaks)
            if (peak.present)
                extent = extent ? std::pair(std::min<double>(extent->first, peak.min), std::max<double>(extent->second, peak.max)) : std::pair<double, double>(peak.min, peak.max);
    return extent;
}

}  // namespace

std::vector<ColumnSpan> CTimeBase::FollowChannels(std::span<const SampleSeries* const> channels, const SampleSeries& frameSeries, const PlotLayout& layout,
                                                  qint64 nowMs, bool held, bool numbers)
{
    // Both comparisons need the previous call's values, so they come before m_numbers and m_layout
    // are overwritten.
    const bool otherLayout = !FollowsLayout(layout);
    const bool otherSource = numbers != m_numbers;
    m_numbers = numbers;
    m_layout = layout;
    m_columns = std::max(0, layout.ringLength);
    const int at = TriggerScreenColumn();
    const qint64 spc = m_zoom.SamplesPerColumn();
    const qint64 cps = m_zoom.ColumnsPerSample();
    // Samples before the edge's column and from it on to the right edge.
    m_trigger.SetFrame(at * spc / cps, ((m_columns - at) * spc + cps - 1) / cps);
    // Numbers: the bytes' hysteresis scaled to the range (2 of 256 rows' worth).
    const VerticalRange before = numbers ? m_scale.Shown() : BYTE_RANGE;
    // This uses the previous call's range, since the new one is known only once the peaks are
    // taken. A range 1024 high gives a hysteresis of 8.
    m_trigger.SetHysteresis(numbers ? 2 * (before.high - before.low) / 256 : TRIGGER_HYSTERESIS);
    if (!held)
        m_trigger.Update(frameSeries, nowMs);

    const std::optional<TraceFrame> frame = CurrentFrame(frameSeries);
    const bool otherKind = otherSource || frame.has_value() != m_frame.has_value() || (frame && frame->kind != m_frame->kind);
    m_frame = frame;
    if (!frame) {
        // Dropping the strokes means that the next frame is drawn from scratch.
        m_strokes.clear();
        return otherKind || otherLayout ? std::vector<ColumnSpan>{{TRACE_LEFT - TRACE_REACH, TRACE_LEFT + m_columns + TRACE_REACH}} : std::vector<ColumnSpan>{};
    }
    m_columnPeaks.resize(channels.size());
    // Each channel has its own entry in m_peaks, so there may be at most MAX_CHANNELS of them.
    for (std::size_t c = 0; c < channels.size(); ++c)
        FramePeaks(m_peaks[c], *channels[c], *frame, m_columns, m_columnPeaks[c]);
    bool otherRange = false;
    if (numbers)
        otherRange = m_scale.Follow(PeaksExtent(m_columnPeaks), frameSeries.Generation());
    const VerticalRange range = numbers ? m_scale.Shown() : BYTE_RANGE;
    // The last strokes were drawn of m_strokePeaks; on the same layout and range they hold for
    // every column whose peaks stayed.
    const bool strokesHold = !otherKind && !otherLayout && range == m_strokesRange && m_strokes.size() == channels.size() &&
                             m_strokePeaks.size() == channels.size();
    std::vector<std::vector<TraceStroke>> strokes(channels.size());
    for (std::size_t c = 0; c < channels.size(); ++c) {
        if (strokesHold) {
            // Works on a copy, because m_strokes is still needed below to find what changed.
            strokes[c] = m_strokes[c];
            UpdatePeakStrokes(strokes[c], m_strokePeaks[c], m_columnPeaks[c], layout, range);
        } else {
            strokes[c] = PeakStrokes(m_columnPeaks[c], layout, range);
        }
    }
    // Only after the strokes are made, since the update reads both sets. The swap also leaves the
    // old buffers for the next call to reuse.
    m_strokePeaks.swap(m_columnPeaks);
    m_strokesRange = range;

    std::vector<ColumnSpan> changed;
    const auto sameSizes = [&] {
        for (std::size_t c = 0; c < strokes.size(); ++c)
            if (strokes[c].size() != m_strokes[c].size())
                return false;
        return true;
    };
    // The column loop below indexes old and new strokes alike, so any difference in channel count
    // or size has to end here.
    if (otherKind || otherLayout || otherRange || strokes.size() != m_strokes.size() || !sameSizes()) {
        changed.push_back({TRACE_LEFT - TRACE_REACH, TRACE_LEFT + m_columns + TRACE_REACH});
    } else {
        for (int c = 0; c < m_columns; ++c) {
            bool same = true;
            for (std::size_t k = 0; k < strokes.size() && same; ++k)
                same = strokes[k][std::size_t(c)] == m_strokes[k][std::size_t(c)];
            if (same)
                continue;
            // A stroke is three pixels wide.
            const int x = TRACE_LEFT + c;
            // Spans that touch or overlap are joined. After a change at x = 100, which gives 99 to
            // 101, one at 103 extends the span to 104, while one at 104 starts a new span at 103.
            if (!changed.empty() && changed.back().last >= x - 2)
                changed.back().last = x + 1;
            else
                changed.push_back({x - 1, x + 1});
        }
    }
    m_strokes = std::move(strokes);
    // A frame that moved (a trigger on a signal that slides against its samples) changes runs of
    // columns all across: one paint of their span costs less than one a run.
    if (changed.size() > MAX_CHANGED_RUNS)
        changed = {{changed.front().first, changed.back().last}};
    return changed;
}

const std::vector<TraceStroke>& CTimeBase::Strokes(int channel) const
{
    // Gives a channel that isn't drawn something to refer to. Other references point into
    // m_strokes, which the next Follow replaces.
    static const std::vector<TraceStroke> none;
    return channel >= 0 && channel < StrokeChannels() ? m_strokes[std::size_t(channel)] : none;
}

std::optional<int> CTimeBase::TriggerColumn() const
{
    // A browsed frame is a Window too, so the kind alone does not tell that the edge is in its
    // place.
    if (!m_browse && m_frame && m_frame->kind == FrameKind::Window && m_trigger.Shown())
        return TriggerScreenColumn();
    return std::nullopt;
}

std::pair<qint64, qint64> CTimeBase::ShownSamples(const SampleSeries& series) const
{
    if (!m_frame)
        return {std::max(series.Begin(), series.End() - m_columns), series.End()};
    return FrameSamples(series, *m_frame, m_columns);
}
