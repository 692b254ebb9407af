#pragma once
// A character's time on the line: every byte read is one sample, and it took the bits of one
// character (start, data, parity, stop: 10 at 8N1) at the line's rate. The recording, the export
// and the readout all take their times from here, so they agree at every rate.

#include <QtGlobal>

#include "platform/SerialFraming.h"

class CLineTiming {
public:
    explicit CLineTiming(qint32 baudRate, const platform::SerialFraming& framing = {});

    // baud / bits: 960 at 9600 8N1, 7.5 at 75 8N1.
    double CharactersPerSecond() const;
    // The time from the first sample to sample index in whole 1/unitsPerSecond, cut (not rounded):
    // index × bits / baud seconds, exact in whole numbers for any index and any units up to 10^9.
    qint64 SampleTime(qint64 index, qint64 unitsPerSecond) const;
    // A WAV header's whole frames a second: characters a second to the nearest whole number, a half
    // rounded up (8 at 75 baud 8N1, 13 at 134), and at least 1.
    quint32 WavFrameRate() const;

private:
    qint64 m_baudRate;  // at least 1
    qint64 m_bits;
};

// The timing of COM1 as it is read now: its rate and its framing.
CLineTiming Com1Timing();
