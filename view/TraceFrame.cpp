#include "view/TraceFrame.h"

#include <algorithm>
#include <cmath>

TraceFrame SweepFrame(const SampleSeries& series, const ColumnGrid& grid)
{
    if (series.End() <= 0)
        return {FrameKind::Sweep, grid, 0, -1};
    // Zoomed in, a sample is complete only in its last column.
    const qint64 newest = grid.columnsPerSample > 1 ? grid.ColumnOf(series.End()) - 1 : grid.ColumnOf(series.End() - 1);
    return {FrameKind::Sweep, grid, 0, newest};
}

std::optional<qint64> GridColumnAt(const TraceFrame& frame, int c, int columns)
{
    switch (frame.kind) {
    case FrameKind::Window:
        return frame.firstColumn + c;
    case FrameKind::Sweep: {
        // The newest column at or before the newest written that falls on screen column c.
        const qint64 back = ((frame.newestColumn - c) % columns + columns) % columns;
        if (back == columns - 1)
            return std::nullopt;  // the gap: the column written next
        return frame.newestColumn - back;
    }
    case FrameKind::Empty:
        break;
    }
    return std::nullopt;
}

void FramePeaks(CColumnPeaks& peaks, const SampleSeries& series, const TraceFrame& frame, int columns, std::vector<ColumnPeak>& out)
{
    out.assign(std::size_t(std::max(0, columns)), {});
    for (int c = 0; c < columns; ++c)
        if (const std::optional<qint64> column = GridColumnAt(frame, c, columns))
            out[std::size_t(c)] = peaks.Column(series, frame.grid, *column);
}

std::vector<TraceStroke> PeakStrokes(const std::vector<ColumnPeak>& peaks, const PlotLayout& layout, const VerticalRange& range)
{
    std::vector<TraceStroke> strokes(peaks.size());
    std::optional<float> joined;  // the last sample of the column drawn just before
    for (std::size_t c = 0; c < peaks.size(); ++c) {
        const ColumnPeak& peak = peaks[c];
        if (!peak.present) {
            joined.reset();
            continue;
        }
        const float low = joined ? std::min(peak.min, *joined) : peak.min;
        const float high = joined ? std::max(peak.max, *joined) : peak.max;
        strokes[c] = {RangeY(layout, range, high), RangeY(layout, range, low), true};
        joined = peak.last == peak.last ? std::optional<float>(peak.last) : std::nullopt;
    }
    return strokes;
}

std::pair<qint64, qint64> FrameSamples(const SampleSeries& series, const TraceFrame& frame, int columns)
{
    qint64 first = 0;
    qint64 end = 0;
    switch (frame.kind) {
    case FrameKind::Window:
        first = frame.grid.FirstSample(frame.firstColumn);
        end = frame.grid.EndSample(frame.firstColumn + columns - 1);
        break;
    case FrameKind::Sweep:
        first = frame.grid.FirstSample(frame.newestColumn - columns + 2);
        end = frame.grid.EndSample(frame.newestColumn);
        break;
    case FrameKind::Empty:
        return {0, 0};
    }
    return {std::max(first, series.Begin()), std::min(end, series.End())};
}
