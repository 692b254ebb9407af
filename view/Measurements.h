#pragma once
// What the measurement box says of the samples in view, and of the two cursors.

#include <QStringList>
#include <optional>

#include "acquisition/SampleSeries.h"

struct Measurements {
    qint64 count = 0;
    double min = 0, max = 0, mean = 0;
    double PeakToPeak() const { return max - min; }
    // The mean distance in samples between the first and the last rising crossing of the middle
    // level; none with fewer than two crossings.
    std::optional<double> periodSamples;
};

// The samples first <= index < end that the series holds.
Measurements Measure(const SampleSeries& series, qint64 first, qint64 end);

// "Min 0", "Max 255", "Mean 127.50", "Pk-pk 255", then "Period 0.100 s" and "Freq 10.000 Hz" when
// the period is known; nothing without samples.
QStringList MeasurementLines(const Measurements& measurements, double samplesPerSecond);
// "Δt 0.100 s", "1/Δt 10.000 Hz" (not for the same sample) and "ΔV 32", each B minus A.
QStringList CursorLines(qint64 a, double valueA, qint64 b, double valueB, double samplesPerSecond);
