#include "view/TimeRuler.h"

#include <algorithm>
#include <cmath>

namespace {

// A round step: mantissa × 10^exponent seconds, with mantissa 1, 2 or 5; no finer than 1 ns, the
// ruler's finest unit.
struct Step {
    int mantissa;
    int exponent;
    double Seconds() const { return mantissa * std::pow(10.0, exponent); }
};

Step RoundStep(double atLeastSeconds)
{
    constexpr int FINEST_EXPONENT = -9;
    int exponent = std::max(FINEST_EXPONENT, int(std::floor(std::log10(atLeastSeconds))));
    // A hair of slack, so a step the spacing hits exactly is not passed over by a rounding error.
    const double needed = atLeastSeconds * (1 - 1e-9);
    for (;; ++exponent) {
        for (const int mantissa : {1, 2, 5}) {
            const Step step{mantissa, exponent};
            if (step.Seconds() >= needed)
                return step;
        }
    }
}

// The step's count of ticks as a whole number in the largest unit it is whole in.
QString Label(qint64 ticks, const Step& step)
{
    if (ticks == 0)
        return QStringLiteral("0");
    static const char* const UNITS[] = {"s", "ms", "µs", "ns"};
    const int unitExponent = std::min(0, -3 * ((2 - step.exponent) / 3));
    qint64 value = ticks * step.mantissa;
    for (int i = unitExponent; i < step.exponent; ++i)
        value *= 10;
    return QStringLiteral("%1 %2").arg(value).arg(QString::fromUtf8(UNITS[-unitExponent / 3]));
}

}  // namespace

std::vector<RulerTick> RulerTicks(double secondsPerColumn, int columns, double zeroColumn, int minSpacing)
{
    std::vector<RulerTick> ticks;
    if (!(secondsPerColumn > 0) || columns <= 0)
        return ticks;
    const Step step = RoundStep(std::max(1, minSpacing) * secondsPerColumn);
    const double stepColumns = step.Seconds() / secondsPerColumn;
    // The multiples whose unrounded column lies within half a column of the range, and one more
    // either side for the rounding to decide.
    const qint64 first = qint64(std::floor((-0.5 - zeroColumn) / stepColumns));
    const qint64 last = qint64(std::ceil((columns - 0.5 - zeroColumn) / stepColumns));
    for (qint64 n = first; n <= last; ++n) {
        const long column = std::lround(zeroColumn + double(n) * stepColumns);
        if (column >= 0 && column < columns)
            ticks.push_back({int(column), Label(n, step)});
    }
    return ticks;
}
