#pragma once
// Which samples each column of the picture shows, away from Actual Size's ring: a sweep that
// overwrites the columns left to right with a gap where the next column lands (the ring at
// another scale), or a window of consecutive columns (history, a triggered frame).

#include <optional>
#include <vector>

#include "view/ColumnPeaks.h"
#include "view/PlotLayout.h"
#include "view/VerticalScale.h"

enum class FrameKind { Sweep, Window, Empty };

struct TraceFrame {
    FrameKind kind = FrameKind::Empty;
    ColumnGrid grid;
    qint64 firstColumn = 0;   // Window: the grid column at screen column 0
    qint64 newestColumn = 0;  // Sweep: the grid column that holds the newest sample
    friend bool operator==(const TraceFrame&, const TraceFrame&) = default;
};

// The sweep over series: the grid from sample 0, the newest sample's column last written.
TraceFrame SweepFrame(const SampleSeries& series, const ColumnGrid& grid);

// The grid column screen column c of a picture columns wide shows; none for the sweep's gap and
// an empty frame.
std::optional<qint64> GridColumnAt(const TraceFrame& frame, int c, int columns);

// What one screen column draws: a vertical stroke from top to bottom (y, both included).
struct TraceStroke {
    int top = 0;
    int bottom = 0;
    bool drawn = false;
    friend bool operator==(const TraceStroke&, const TraceStroke&) = default;
};

// The peaks of the frame's columns, `columns` of them (absent where the frame shows no sample),
// into out.
void FramePeaks(CColumnPeaks& peaks, const SampleSeries& series, const TraceFrame& frame, int columns, std::vector<ColumnPeak>& out);

// The strokes of those columns over range: each column from its lowest to its highest sample,
// joined to the last sample of the column before it.
std::vector<TraceStroke> PeakStrokes(const std::vector<ColumnPeak>& peaks, const PlotLayout& layout, const VerticalRange& range);
// The same from strokes drawn of peaksBefore on the same layout and range: only the columns whose
// peak or whose left neighbour's peak changed are computed anew (all when the sizes differ).
void UpdatePeakStrokes(std::vector<TraceStroke>& strokes, const std::vector<ColumnPeak>& peaksBefore, const std::vector<ColumnPeak>& peaks,
                       const PlotLayout& layout, const VerticalRange& range);

// The samples the frame shows, [first, end) clipped to what series holds.
std::pair<qint64, qint64> FrameSamples(const SampleSeries& series, const TraceFrame& frame, int columns);
