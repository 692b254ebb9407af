#pragma once
// The bytes a second the line actually delivers, over the last second of reads: shown beside the
// rate the sample times assume, so a mismatch is visible.

#include <QtGlobal>
#include <deque>
#include <optional>

class CByteRateMeter {
public:
    void Add(int count, qint64 nowMs);
    // The bytes added in the second up to nowMs (a read at exactly a second before no longer
    // counts); none before the first Add.
    std::optional<double> BytesPerSecond(qint64 nowMs) const;
    void Reset();

private:
    struct Read {
        qint64 ms;
        qint64 bytes;
    };
    // Reads of the last second, one per millisecond at most, oldest first.
    std::deque<Read> m_reads;
    bool m_started = false;
};
