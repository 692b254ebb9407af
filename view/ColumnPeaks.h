#pragma once
// A series seen through a grid of columns: each column the lowest and the highest of its samples
// (a spike of one sample is always seen, a band of alternating values stays a band) and its last
// one, which the next column joins. Complete columns are computed once and kept, so a view
// that moves on with the line reads only the samples that came.

#include <vector>

#include "acquisition/SampleSeries.h"

struct ColumnPeak {
    float min = 0;
    float max = 0;
    float last = 0;        // NaN when the column ends in a gap: nothing joins it
    bool present = false;  // some sample of the column is held and is a number
    // A NaN last is never equal: such a column counts as changed.
    friend bool operator==(const ColumnPeak&, const ColumnPeak&) = default;
};

// The grid: with samplesPerColumn s, column k holds samples [origin + k·s, origin + (k+1)·s);
// with columnsPerSample n, column k shows sample origin + floor(k / n). One of the two is 1.
struct ColumnGrid {
    qint64 origin = 0;
    int samplesPerColumn = 1;
    int columnsPerSample = 1;
    friend bool operator==(const ColumnGrid&, const ColumnGrid&) = default;

    // The first sample column k shows, and one past its last.
    qint64 FirstSample(qint64 column) const;
    qint64 EndSample(qint64 column) const;
    // The column that shows sample index.
    qint64 ColumnOf(qint64 index) const;
};

class CColumnPeaks {
public:
    // Column k of grid over series as it holds now.
    ColumnPeak Column(const SampleSeries& series, const ColumnGrid& grid, qint64 column);

private:
    struct Kept {
        qint64 column = 0;
        quint64 grid = 0;  // the grid it was computed on; 0: none
        ColumnPeak peak;
    };
    // Kept columns at column modulo the size, each valid for the grid it names: a new grid (a
    // trigger moves it at every frame) makes them stale without touching them.
    std::vector<Kept> m_kept;
    ColumnGrid m_grid;
    quint64 m_generation = 0;
    quint64 m_gridId = 0;
};
