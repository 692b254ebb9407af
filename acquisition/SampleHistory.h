#pragma once
// Every byte received, numbered from the first, the last HISTORY_CAPACITY of them kept: what the
// time-base views zoom, trigger and scroll through. The sample store's ring is the picture at
// Actual Size and wraps at the window's width; this keeps going.

#include <vector>

#include "acquisition/SampleSeries.h"

// As many samples as a capture file holds.
inline constexpr int HISTORY_CAPACITY = 100000;

class SampleHistory final : public SampleSeries {
public:
    SampleHistory();

    void Append(const unsigned char* bytes, int count);
    // Starts over with these samples only, numbered from 0 (a capture file's).
    void Assign(const unsigned char* bytes, int count);

    qint64 Begin() const override { return m_end > HISTORY_CAPACITY ? m_end - HISTORY_CAPACITY : 0; }
    qint64 End() const override { return m_end; }
    double Value(qint64 index) const override { return m_ring[std::size_t(index % HISTORY_CAPACITY)]; }
    unsigned char Byte(qint64 index) const { return m_ring[std::size_t(index % HISTORY_CAPACITY)]; }
    quint64 Generation() const override { return m_generation; }

private:
    std::vector<unsigned char> m_ring;
    qint64 m_end = 0;
    quint64 m_generation;
};

// The process's history, fed by AppendSamples.
SampleHistory& ReceivedHistory();
