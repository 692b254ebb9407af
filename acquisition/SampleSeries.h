#pragma once
// Numbered samples as the time-base views read them: a window [Begin, End) of a series that only
// grows at its end and forgets at its start. Bytes today; other kinds of numbers feed the same views.

#include <QtGlobal>

class SampleSeries {
public:
    virtual ~SampleSeries() = default;
    // The oldest sample still held, and one past the newest (the count ever taken).
    virtual qint64 Begin() const = 0;
    virtual qint64 End() const = 0;
    // Sample index, Begin() <= index < End().
    virtual double Value(qint64 index) const = 0;
    // Changes whenever the series starts over (a capture loaded), so what was derived from it is
    // thrown away; appending keeps it.
    virtual quint64 Generation() const = 0;
};

// A generation no series of the process had before.
quint64 NewSeriesGeneration();
