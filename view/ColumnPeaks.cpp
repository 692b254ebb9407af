#include "view/ColumnPeaks.h"

#include <algorithm>

#include "acquisition/SampleHistory.h"

namespace {
// Rounds towards minus infinity, as a grid needs left of its origin too.
qint64 FloorDiv(qint64 a, qint64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

qint64 ColumnGrid::FirstSample(qint64 column) const
{
    return columnsPerSample > 1 ? origin + FloorDiv(column, columnsPerSample) : origin + column * samplesPerColumn;
}

qint64 ColumnGrid::EndSample(qint64 column) const
{
    return columnsPerSample > 1 ? FirstSample(column) + 1 : origin + (column + 1) * samplesPerColumn;
}

qint64 ColumnGrid::ColumnOf(qint64 index) const
{
    return columnsPerSample > 1 ? (index - origin) * columnsPerSample : FloorDiv(index - origin, samplesPerColumn);
}

ColumnPeak CColumnPeaks::Column(const SampleSeries& series, const ColumnGrid& grid, qint64 column)
{
    const qint64 first = std::max(grid.FirstSample(column), series.Begin());
    const qint64 end = std::min(grid.EndSample(column), series.End());
    if (first >= end)
        return {};
    if (end - first == 1) {
        const float v = float(series.Value(first));
        return v == v ? ColumnPeak{v, v, v, true} : ColumnPeak{};  // NaN: a gap
    }
    // Whole columns of many samples are kept; a column the line is still filling is not.
    const bool complete = first == grid.FirstSample(column) && end == grid.EndSample(column);
    if (m_gridId == 0 || grid != m_grid || series.Generation() != m_generation) {
        m_grid = grid;
        m_generation = series.Generation();
        ++m_gridId;
        // Room for every column the history can hold.
        const std::size_t size = std::size_t(HISTORY_CAPACITY / grid.samplesPerColumn + 2);
        if (m_kept.size() != size)
            m_kept.assign(size, {});
    }
    const qint64 size = qint64(m_kept.size());
    Kept& kept = m_kept[std::size_t(((column % size) + size) % size)];
    if (complete && kept.grid == m_gridId && kept.column == column)
        return kept.peak;
    // NaN samples (a channel a row said nothing of) are skipped; a column of only NaN is absent.
    ColumnPeak peak;
    for (qint64 i = first; i < end; ++i) {
        const float v = float(series.Value(i));
        if (v != v)
            continue;
        peak.min = peak.present ? std::min(peak.min, v) : v;
        peak.max = peak.present ? std::max(peak.max, v) : v;
        peak.present = true;
    }
    peak.last = float(series.Value(end - 1));
    if (complete)
        kept = {column, m_gridId, peak};
    return peak;
}
