#pragma once
// Binary samples, N channels interleaved: a frame is one value of each channel in turn, each value
// 16 bits (unsigned or signed, either byte order) or a 32-bit float, little-endian. A frame split
// between chunks waits for its rest. A float NaN or infinity is kept as NaN: a gap, as a channel a
// row says nothing of.

#include <QtGlobal>
#include <array>

#include "acquisition/SampleFormat.h"

class ChannelHistory;

class CBinarySampleParser {
public:
    // A binary format (not Bytes or Text) and 1..MAX_CHANNELS channels (taken into that range).
    CBinarySampleParser(SampleFormat format, int channels);

    void Take(const unsigned char* bytes, int count, ChannelHistory& numbers);

    // The next byte received is dropped (each call one more), so frames begin a byte later.
    void SkipByte()
    {
        ++m_toSkip;
        ++m_skipped;
    }
    // Bytes SkipByte asked to drop so far, modulo a frame.
    int Alignment() const { return int(m_skipped % m_frameSize); }
    int FrameSize() const { return m_frameSize; }

private:
    double Value(const unsigned char* at) const;

    SampleFormat m_format;
    int m_channels;
    int m_valueSize;
    int m_frameSize;
    std::array<unsigned char, 4 * MAX_CHANNELS> m_pending{};  // a frame's first bytes
    int m_pendingCount = 0;
    qint64 m_toSkip = 0;
    qint64 m_skipped = 0;  // counted when asked, so the alignment shown moves at once
};
