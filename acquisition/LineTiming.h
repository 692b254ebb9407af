#pragma once
// A sample's time: every byte read is one sample, and it took the bits of one character (start,
// data, parity, stop: 10 at 8N1) at the line's rate, unless the user set the samples a second
// (a device that pauses between bytes). The recording, the export and the readout all take their
// times from here, so they agree at every rate.

#include <QtGlobal>

#include "platform/SerialFraming.h"

class CLineTiming {
public:
    // A sample of bytesPerSample characters (a frame of binary numbers).
    explicit CLineTiming(qint32 baudRate, const platform::SerialFraming& framing = {}, int bytesPerSample = 1);
    // A rate set by the user, kept to the millihertz (0.001 to MAX_SAMPLE_RATE samples a second).
    static CLineTiming FromSamplesPerSecond(double samplesPerSecond);

    // Beyond any line's characters a second (20 Mbaud at 5N1 is 2.9 million), and low enough
    // that SampleTime stays exact in 64 bits at nanoseconds.
    static constexpr double MAX_SAMPLE_RATE = 4000000;

    // Samples a second: baud / bits, 960 at 9600 8N1, 7.5 at 75 8N1; or the rate set.
    double CharactersPerSecond() const;
    // The time from the first sample to sample index in whole 1/unitsPerSecond, cut (not rounded):
    // index × bits / baud seconds, exact in whole numbers for any index and any units up to 10^9.
    qint64 SampleTime(qint64 index, qint64 unitsPerSecond) const;
    // A WAV header's whole frames a second: characters a second to the nearest whole number, a half
    // rounded up (8 at 75 baud 8N1, 13 at 134), and at least 1.
    quint32 WavFrameRate() const;

private:
    CLineTiming(qint64 ratePerSecond, qint64 perSample) : m_baudRate(ratePerSecond), m_bits(perSample) {}

    // A sample takes m_bits of m_baudRate a second: bits at the baud rate, or 1000 at a set rate
    // in millihertz.
    qint64 m_baudRate;  // at least 1
    qint64 m_bits;
};

// The timing of COM1 as it is read now: the samples a second set for it, else its rate and its
// framing, a sample being a row of the line's numbers format (a frame exactly; a text line as long
// as the mean so far, a character until a line gave a row).
CLineTiming Com1Timing();
