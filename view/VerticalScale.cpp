#include "view/VerticalScale.h"

#include <algorithm>
#include <cmath>

namespace {

// What an automatic range leaves above and below the values, as a share of their span.
constexpr double MARGIN = 0.05;
// The range before any value came.
constexpr VerticalRange EMPTY_RANGE{0, 16};
constexpr int MAX_DECIMALS = 6;
// The finest step: values closer than this (denormals) would make a step of zero, and no range.
constexpr double MIN_STEP = 1e-300;

// The smallest of 1, 2, 5 times a power of ten that is at least x > 0.
double RoundStepAtLeast(double x)
{
    const double power = std::pow(10.0, std::floor(std::log10(x)));
    for (const double m : {1.0, 2.0, 5.0})
        if (m * power >= x * (1 - 1e-12))
            return m * power;
    return 10 * power;
}

double NextRoundStep(double step)
{
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double m = step / power;
    return m < 1.5 ? 2 * power : m < 3.5 ? 5 * power : 10 * power;
}

bool IsWholeAt(double value, int decimals)
{
    const double scaled = value * std::pow(10.0, decimals);
    return std::abs(scaled - std::round(scaled)) <= 1e-9 * std::max(1.0, std::abs(scaled));
}

}  // namespace

int RangeY(const PlotLayout& layout, const VerticalRange& range, double value)
{
    const double height = 16.0 * layout.rowStep;
    // A hair added before rounding down: a value on a round row (1.0 over 0.9..2.5) lands on that
    // row, not one pixel below it through the error of its decimal arithmetic. Bytes, at
    // multiples of 1/16, never come that near a whole pixel.
    double up = std::floor((value - range.low) * height / (range.high - range.low) + 1e-7);
    // Clamped in floating point: a value far beyond the range must not overflow an int.
    if (!(up > 0))
        up = 0;
    else if (up > height)
        up = height;
    return layout.baseline - int(up);
}

VerticalRange RoundRangeCovering(double min, double max)
{
    const double span = max - min;
    const double pad = span > 0 ? span * MARGIN : min != 0 ? std::abs(min) * MARGIN * 2 : 1;
    const double lo = min - pad;
    const double hi = max + pad;
    if (!std::isfinite(hi - lo))
        return {-0x1p1022, 0x1p1022};  // values near the double's limits: the widest range that has a height
    // The next step up always covers what the first missed by rounding low down; a few tries
    // bound the loop whatever the arithmetic does.
    double step = RoundStepAtLeast(std::max((hi - lo) / 16, MIN_STEP));
    for (int tries = 0; tries < 4; ++tries, step = NextRoundStep(step)) {
        const double low = std::floor(lo / step) * step;
        if (low + 16 * step >= hi)
            return {low, low + 16 * step};
    }
    return {lo, hi};
}

QStringList RowLabels(const VerticalRange& range)
{
    const double step = (range.high - range.low) / 16;
    int decimals = 0;
    while (decimals < MAX_DECIMALS && !(IsWholeAt(range.low, decimals) && IsWholeAt(step, decimals)))
        ++decimals;
    QStringList labels;
    for (int n = 0; n <= 16; ++n) {
        double value = range.low + n * step;
        if (std::abs(value) < std::abs(step) * 1e-9)
            value = 0;  // no "-0.0"
        labels << QString::number(value, 'f', decimals);
    }
    return labels;
}

bool CVerticalScale::Follow(std::optional<std::pair<double, double>> extent, quint64 generation)
{
    if (generation != m_generation) {
        m_generation = generation;
        m_auto.reset();
    }
    if (extent && (!m_auto || extent->first < m_auto->low || extent->second > m_auto->high))
        m_auto = RoundRangeCovering(extent->first, extent->second);
    const VerticalRange shown = Shown();
    const bool changed = shown != m_shown;
    m_shown = shown;
    return changed;
}

VerticalRange CVerticalScale::Shown() const { return m_fixed ? *m_fixed : m_auto ? *m_auto : EMPTY_RANGE; }
