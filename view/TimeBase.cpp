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
    if (m_browse && m_columns > 0)
        middle = m_browse->grid.FirstSample(m_browse->firstColumn + m_columns / 2);
    m_zoom = zoom;
    if (middle) {
        const ColumnGrid grid = Grid(0);
        Browse(series, grid, grid.ColumnOf(*middle) - m_columns / 2);
    }
}

void CTimeBase::SetTrigger(const TriggerSettings& trigger, bool fromNow)
{
    m_trigger.Configure(trigger, fromNow);
    m_browse.reset();
}

qint64 CTimeBase::NewestFirst(const SampleSeries& series, const ColumnGrid& grid) const
{
    const qint64 newest = grid.columnsPerSample > 1 ? grid.ColumnOf(series.End()) - 1 : grid.ColumnOf(series.End() - 1);
    return newest - m_columns + 1;
}

void CTimeBase::Browse(const SampleSeries& series, const ColumnGrid& grid, qint64 first)
{
    const qint64 oldest = grid.ColumnOf(series.Begin());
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

std::optional<TraceFrame> CTimeBase::CurrentFrame(const SampleSeries& series) const
{
    if (m_browse)
        return m_browse;
    if (m_trigger.Settings().mode != TriggerMode::Off) {
        if (const std::optional<qint64> edge = m_trigger.Shown())
            return TraceFrame{FrameKind::Window, Grid(*edge), -qint64(TriggerScreenColumn()), 0};
        if (m_trigger.Waiting())
            return TraceFrame{};
    }
    if (m_zoom.IsActualSize())
        return std::nullopt;
    return SweepFrame(series, Grid(0));
}

std::vector<ColumnSpan> CTimeBase::Follow(const SampleSeries& series, const PlotLayout& layout, qint64 nowMs, bool held)
{
    const bool otherLayout = !FollowsLayout(layout);
    m_layout = layout;
    m_columns = std::max(0, layout.ringLength);
    const int at = TriggerScreenColumn();
    const qint64 spc = m_zoom.SamplesPerColumn();
    const qint64 cps = m_zoom.ColumnsPerSample();
    // Samples before the edge's column and from it on to the right edge.
    m_trigger.SetFrame(at * spc / cps, ((m_columns - at) * spc + cps - 1) / cps);
    if (!held)
        m_trigger.Update(series, nowMs);

    const std::optional<TraceFrame> frame = CurrentFrame(series);
    const bool otherKind = frame.has_value() != m_frame.has_value() || (frame && frame->kind != m_frame->kind);
    m_frame = frame;
    if (!frame) {
        m_strokes.clear();
        return otherKind || otherLayout ? std::vector<ColumnSpan>{{TRACE_LEFT - TRACE_REACH, TRACE_LEFT + m_columns + TRACE_REACH}} : std::vector<ColumnSpan>{};
    }
    std::vector<TraceStroke> strokes = FrameStrokes(m_peaks, series, *frame, layout);
    std::vector<ColumnSpan> changed;
    if (otherKind || otherLayout || strokes.size() != m_strokes.size()) {
        changed.push_back({TRACE_LEFT - TRACE_REACH, TRACE_LEFT + m_columns + TRACE_REACH});
    } else {
        for (int c = 0; c < m_columns; ++c) {
            if (strokes[std::size_t(c)] == m_strokes[std::size_t(c)])
                continue;
            // A stroke is three pixels wide.
            const int x = TRACE_LEFT + c;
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

std::optional<int> CTimeBase::TriggerColumn() const
{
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
