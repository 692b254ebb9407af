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

int ValueY(const PlotLayout& layout, double value) { return layout.baseline - int(std::floor(value * layout.rowStep / 16.0)); }

std::vector<TraceStroke> FrameStrokes(CColumnPeaks& peaks, const SampleSeries& series, const TraceFrame& frame, const PlotLayout& layout)
{
    const int columns = std::max(0, layout.ringLength);
    std::vector<TraceStroke> strokes(static_cast<std::size_t>(columns));
    std::optional<float> joined;  // the last sample of the column drawn just before
    for (int c = 0; c < columns; ++c) {
        const std::optional<qint64> column = GridColumnAt(frame, c, columns);
        const ColumnPeak peak = column ? peaks.Column(series, frame.grid, *column) : ColumnPeak{};
        if (!peak.present) {
            joined.reset();
            continue;
        }
        const float low = joined ? std::min(peak.min, *joined) : peak.min;
        const float high = joined ? std::max(peak.max, *joined) : peak.max;
        strokes[std::size_t(c)] = {ValueY(layout, high), ValueY(layout, low), true};
        joined = peak.last;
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
