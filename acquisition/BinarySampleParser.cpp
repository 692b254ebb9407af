/*
 * Cuts a byte stream, arriving in chunks of any size, into frames and appends each whole frame to
 * a ChannelHistory as a row of doubles. Take first drops the bytes SkipByte asked for, then reads
 * a frame straight from the chunk, or from m_pending when it was split. Pending bytes and the skip
 * count live on between calls, so chunks must come in the order received.
 */
#include "acquisition/BinarySampleParser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "acquisition/ChannelHistory.h"

// The frame size is computed last, from the two members before it. A value size of at least 1
// keeps it above zero, so Take moves on and Alignment can divide by it.
CBinarySampleParser::CBinarySampleParser(SampleFormat format, int channels)
    : m_format(format),
      m_channels(std::clamp(channels, 1, MAX_CHANNELS)),
      m_valueSize(std::max(1, BinaryValueSize(format))),
      m_frameSize(m_channels * m_valueSize)
{
}

double CBinarySampleParser::Value(const unsigned char* at) const
{
    const auto u16le = [at] { return std::uint16_t(at[0] | at[1] << 8); };
    const auto u16be = [at] { return std::uint16_t(at[0] << 8 | at[1]); };
    switch (m_format) {
    case SampleFormat::U16le:
        return u16le();
    case SampleFormat::U16be:
        return u16be();
    case SampleFormat::I16le:
        return std::int16_t(u16le());
    case SampleFormat::I16be:
        return std::int16_t(u16be());
    case SampleFormat::F32le: {
        // Put together byte by byte, so the result does not depend on the byte order of the host.
        const std::uint32_t bits = std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return std::isfinite(value) ? double(value) : std::numeric_limits<double>::quiet_NaN();
    }
    default:
        return std::numeric_limits<double>::quiet_NaN();
    }
}

void CBinarySampleParser::Take(const unsigned char* bytes, int count, ChannelHistory& numbers)
{
    double values[MAX_CHANNELS];
    int i = 0;
    while (i < count) {
        if (m_toSkip > 0) {
            const int skip = int(std::min<qint64>(m_toSkip, count - i));
            m_toSkip -= skip;
            i += skip;
            continue;
        }
        const unsigned char* frame = bytes + i;
        // With frames of 4 bytes and 3 pending, a chunk of 6 gives 1 byte to finish that frame, 4
        // read in place and 1 left pending.
        if (m_pendingCount > 0 || count - i < m_frameSize) {
            const int taken = std::min(m_frameSize - m_pendingCount, count - i);
            std::memcpy(m_pending.data() + m_pendingCount, bytes + i, std::size_t(taken));
            m_pendingCount += taken;
            i += taken;
            if (m_pendingCount < m_frameSize)
                break;
            m_pendingCount = 0;
            frame = m_pending.data();
        } else {
            i += m_frameSize;
        }
        for (int c = 0; c < m_channels; ++c)
            values[c] = Value(frame + c * m_valueSize);
        numbers.AppendRow(values, m_channels);
    }
}
