#include "view/Measurements.h"

#include <algorithm>
#include <cmath>

#include "view/EdgeDetector.h"
#include "view/QuantityText.h"

Measurements Measure(const SampleSeries& series, qint64 first, qint64 end)
{
    first = std::max(first, series.Begin());
    end = std::min(end, series.End());
    Measurements result;
    if (first >= end)
        return result;
    result.count = end - first;
    result.min = result.max = series.Value(first);
    double sum = 0;
    for (qint64 index = first; index < end; ++index) {
        const double value = series.Value(index);
        result.min = std::min(result.min, value);
        result.max = std::max(result.max, value);
        sum += value;
    }
    result.mean = sum / double(result.count);

    // The same hysteresis as the trigger's, so noise on a flat part counts no period.
    CEdgeDetector rising(TriggerEdge::Rising, (result.min + result.max) / 2);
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
    if (edges >= 2)
        result.periodSamples = double(lastEdge - *firstEdge) / double(edges - 1);
    return result;
}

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
    if (measurements.periodSamples && samplesPerSecond > 0) {
        lines << QStringLiteral("Period %1").arg(SecondsText(*measurements.periodSamples / samplesPerSecond));
        lines << QStringLiteral("Freq %1").arg(HertzText(samplesPerSecond / *measurements.periodSamples));
    }
    return lines;
}

QStringList CursorLines(qint64 a, double valueA, qint64 b, double valueB, double samplesPerSecond)
{
    QStringList lines;
    if (samplesPerSecond > 0) {
        const double seconds = double(b - a) / samplesPerSecond;
        lines << QStringLiteral("Δt %1").arg(SecondsText(seconds));
        if (b != a)
            lines << QStringLiteral("1/Δt %1").arg(HertzText(1 / std::abs(seconds)));
    }
    lines << QStringLiteral("ΔV %1").arg(valueB - valueA);
    return lines;
}
