#pragma once
// What the measurement box says of the samples in view, and of the two cursors.

#include <QStringList>
#include <optional>

#include "acquisition/SampleSeries.h"
#include "view/TraceSettings.h"

struct Measurements {
    qint64 count = 0;
    double min = 0, max = 0, mean = 0;
    double PeakToPeak() const { return max - min; }
    // The mean distance in samples between the first and the last rising crossing of the middle
    // level; none with fewer than two crossings.
    std::optional<double> periodSamples;
};

// The samples first <= index < end that the series holds, but NaN (a gap); rising crossings need
// the signal hysteresis below the middle level first.
Measurements Measure(const SampleSeries& series, qint64 first, qint64 end, double hysteresis = TRIGGER_HYSTERESIS);

// "Min 0", "Max 255", "Mean 127.50", "Pk-pk 255", then "Period 0.100 s" and "Freq 10.000 Hz" when
// the period is known; nothing without samples.
QStringList MeasurementLines(const Measurements& measurements, double samplesPerSecond);
// A channel of numbers: its label, then "Min -2.5", "Max 1000", "Mean 498.75", "Pk-pk 1002.5" and
// the period and frequency as above; nothing without samples.
QStringList NumberMeasurementLines(const QString& label, const Measurements& measurements, double samplesPerSecond);
// "Δt 0.100 s", "1/Δt 10.000 Hz" (not for the same sample) and "ΔV 32", each B minus A (no ΔV
// where a cursor stands in a gap).
QStringList CursorLines(qint64 a, double valueA, qint64 b, double valueB, double samplesPerSecond);
