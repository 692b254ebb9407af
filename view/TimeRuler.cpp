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

// ticks steps in the largest unit the time reaches ("1.5 s", "500 ms"), with the decimals the
// step needs there, so the labels of one ruler agree.
QString Label(qint64 ticks, const Step& step)
{
    if (ticks == 0)
        return QStringLiteral("0");
    static const char* const UNITS[] = {"s", "ms", "µs", "ns"};
    const qint64 count = ticks * step.mantissa;  // in 10^exponent seconds
    const double seconds = std::abs(double(count)) * std::pow(10.0, step.exponent);
    int unit = 0;  // the unit's exponent: 0, -3, -6 or -9
    while (unit > -9 && seconds < std::pow(10.0, unit) * (1 - 1e-9))
        unit -= 3;
    const QString name = QString::fromUtf8(UNITS[-unit / 3]);
    if (step.exponent >= unit) {
        qint64 value = count;
        for (int i = unit; i < step.exponent; ++i)
            value *= 10;
        return QStringLiteral("%1 %2").arg(value).arg(name);
    }
    const int decimals = unit - step.exponent;
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const qint64 magnitude = count < 0 ? -count : count;
    return QStringLiteral("%1%2.%3 %4")
        .arg(count < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / scale)
        .arg(magnitude % scale, decimals, 10, QLatin1Char('0'))
        .arg(name);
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
