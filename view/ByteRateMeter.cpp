/*
 * Keeps a sliding window of reads: Add drops what has aged out and appends, BytesPerSecond sums
 * what is still inside.
 */
#include "view/ByteRateMeter.h"

namespace {
constexpr qint64 WINDOW_MS = 1000;
}

void CByteRateMeter::Add(int count, qint64 nowMs)
{
    m_started = true;
    while (!m_reads.empty() && m_reads.front().ms <= nowMs - WINDOW_MS)
        m_reads.pop_front();
    if (!m_reads.empty() && m_reads.back().ms == nowMs)
        m_reads.back().bytes += count;
    else
        m_reads.push_back({nowMs, count});
}

std::optional<double> CByteRateMeter::BytesPerSecond(qint64 nowMs) const
{
    if (!m_started)
        return std::nullopt;
    qint64 bytes = 0;
    for (const Read& read : m_reads) {
        // Only Add prunes, so after a quiet spell old reads are still queued: at 2500 ms one from
        // 1500 is passed over.
        if (read.ms > nowMs - WINDOW_MS)
            bytes += read.bytes;
    }
    return double(bytes);  // over one second
}

void CByteRateMeter::Reset()
{
    m_reads.clear();
    m_started = false;
}
