/*
 * Turns a range of samples into figures, and the figures into lines of text. Measure goes over the
 * range twice, because the level its rising edges must cross lies midway between the minimum and
 * maximum found in the first pass. The text functions are given the sample rate, and leave out
 * times and frequencies when it is zero or negative.
 */
#include "view/Measurements.h"

#include <algorithm>
#include <cmath>

#include "view/EdgeDetector.h"
#include "view/QuantityText.h"

Measurements Measure(const SampleSeries& series, qint64 first, qint64 end, double hysteresis)
{
    first = std::max(first, series.Begin());
    end = std::min(end, series.End());
    Measurements result;
    double sum = 0;
    for (qint64 index = first; index < end; ++index) {
        const double value = series.Value(index);
        if (std::isnan(value))
            continue;
        // The first number sets both ends, so the zeros they start from are not taken for
        // readings.
        result.min = result.count == 0 ? value : std::min(result.min, value);
        result.max = result.count == 0 ? value : std::max(result.max, value);
        sum += value;
        ++result.count;
    }
    // An empty range, or one of gaps alone, has no middle level; the count of 0 makes the line
    // functions return nothing.
    if (result.count == 0)
        return result;
    result.mean = sum / double(result.count);

    // The same hysteresis as the trigger's, so noise on a flat part counts no period.
    CEdgeDetector rising(TriggerEdge::Rising, (result.min + result.max) / 2, hysteresis);
    std::optional<qint64> firstEdge;
    qint64 lastEdge = 0;
    qint64 edges = 0;
    for (qint64 index = first; index < end; ++index) {
        if (!rising.Take(series.Value(index)))
            continue;
        if (!firstEdge)
            firstEdge = index;
        lastEdge = index;
        ++edges;
    }
    // Edges bound one period fewer than their number: edges at samples 100, 200 and 300 give (300
    // - 100) / 2 = 100.
    if (edges >= 2)
        result.periodSamples = double(lastEdge - *firstEdge) / double(edges - 1);
    return result;
}

namespace {

// Edges come at rising indexes, so a known period is at least one sample and the frequency has no
// zero divisor. 100 samples at 1000 a second give 0.1 s and 10 Hz.
QStringList PeriodLines(const Measurements& measurements, double samplesPerSecond)
{
    if (!measurements.periodSamples || samplesPerSecond <= 0)
        return {};
    return {QStringLiteral("Period %1").arg(SecondsText(*measurements.periodSamples / samplesPerSecond)),
            QStringLiteral("Freq %1").arg(HertzText(samplesPerSecond / *measurements.periodSamples))};
}

}  // namespace

QStringList MeasurementLines(const Measurements& measurements, double samplesPerSecond)
{
    if (measurements.count == 0)
        return {};
    QStringList lines{
        QStringLiteral("Min %1").arg(measurements.min),
        QStringLiteral("Max %1").arg(measurements.max),
        QStringLiteral("Mean %1").arg(measurements.mean, 0, 'f', 2),
        QStringLiteral("Pk-pk %1").arg(measurements.PeakToPeak()),
    };
    return lines << PeriodLines(measurements, samplesPerSecond);
}

QStringList NumberMeasurementLines(const QString& label, const Measurements& measurements, double samplesPerSecond)
{
    if (measurements.count == 0)
        return {};
    QStringList lines{
        label,
        QStringLiteral("Min %1").arg(NumberText(measurements.min)),
        QStringLiteral("Max %1").arg(NumberText(measurements.max)),
        QStringLiteral("Mean %1").arg(NumberText(measurements.mean, 6)),
        QStringLiteral("Pk-pk %1").arg(NumberText(measurements.PeakToPeak())),
    };
    return lines << PeriodLines(measurements, samplesPerSecond);
}

QStringList CursorLines(qint64 a, double valueA, qint64 b, double valueB, double samplesPerSecond)
{
    QStringList lines;
    if (samplesPerSecond > 0) {
        const double seconds = double(b - a) / samplesPerSecond;
        lines << QStringLiteral("Δt %1").arg(SecondsText(seconds));
        // The same sample would divide by zero. Δt is negative when B stands before A, but its
        // inverse is taken from the size alone.
        if (b != a)
            lines << QStringLiteral("1/Δt %1").arg(HertzText(1 / std::abs(seconds)));
    }
    // NaN on either side makes the difference NaN, so one test covers both cursors.
    if (!std::isnan(valueB - valueA))
        lines << QStringLiteral("ΔV %1").arg(valueB - valueA);
    return lines;
}
