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

namespace {

// Column c from its lowest to its highest sample, joined to the last sample of the column before.
TraceStroke PeakStroke(const std::vector<ColumnPeak>& peaks, std::size_t c, const PlotLayout& layout, const VerticalRange& range)
{
    const ColumnPeak& peak = peaks[c];
    if (!peak.present)
        return {};
    float low = peak.min;
    float high = peak.max;
    if (c > 0 && peaks[c - 1].present && peaks[c - 1].last == peaks[c - 1].last) {
        low = std::min(low, peaks[c - 1].last);
        high = std::max(high, peaks[c - 1].last);
    }
    return {RangeY(layout, range, high), RangeY(layout, range, low), true};
}

}  // namespace

std::vector<TraceStroke> PeakStrokes(const std::vector<ColumnPeak>& peaks, const PlotLayout& layout, const VerticalRange& range)
{
    std::vector<TraceStroke> strokes(peaks.size());
    for (std::size_t c = 0; c < peaks.size(); ++c)
        strokes[c] = PeakStroke(peaks, c, layout, range);
    return strokes;
}

void UpdatePeakStrokes(std::vector<TraceStroke>& strokes, const std::vector<ColumnPeak>& peaksBefore, const std::vector<ColumnPeak>& peaks,
                       const PlotLayout& layout, const VerticalRange& range)
{
    if (strokes.size() != peaks.size() || peaksBefore.size() != peaks.size()) {
        strokes = PeakStrokes(peaks, layout, range);
        return;
    }
    // A tick changes a few columns; mapping every column to pixels again was most of a tick's work.
    for (std::size_t c = 0; c < peaks.size(); ++c)
        if (peaks[c] != peaksBefore[c] || (c > 0 && peaks[c - 1] != peaksBefore[c - 1]))
            strokes[c] = PeakStroke(peaks, c, layout, range);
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
