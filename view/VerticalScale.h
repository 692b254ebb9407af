#pragma once
// The numbers the plot's height spans in a numbers format: value to y over a range, the round
// range the picture picks for itself, and the 17 row labels it gives.

#include <QStringList>
#include <optional>
#include <utility>

#include "view/PlotLayout.h"
#include "view/TraceSettings.h"

// The bytes' own scale: 0x100 would stand at the top row, so a byte's y is the ring's arithmetic.
inline constexpr VerticalRange BYTE_RANGE{0, 256};

// y of value on layout: low at the baseline, high 16 rows up; values beyond the range stay at
// its edge, so a trace never leaves the rows the plot repaints.
int RangeY(const PlotLayout& layout, const VerticalRange& range, double value);

// Round values covering [min, max] with a margin: 16 steps of 1, 2 or 5 times a power of ten,
// from a multiple of the step.
VerticalRange RoundRangeCovering(double min, double max);

// The 17 row labels, bottom to top, in decimal with as few decimals as the range's step needs.
QStringList RowLabels(const VerticalRange& range);

// The range shown: set by the user, or automatic, which moves only when what is in view leaves it
// (so the labels do not jitter) or the numbers start over.
class CVerticalScale {
public:
    void SetFixed(std::optional<VerticalRange> range) { m_fixed = range; }
    const std::optional<VerticalRange>& Fixed() const { return m_fixed; }
    // Takes the lowest and highest value in view (none: nothing in view) of numbers of this
    // generation; answers whether the range shown changed.
    bool Follow(std::optional<std::pair<double, double>> extent, quint64 generation);
    VerticalRange Shown() const;

private:
    std::optional<VerticalRange> m_fixed;
    std::optional<VerticalRange> m_auto;
    quint64 m_generation = 0;
    VerticalRange m_shown = Shown();
};
