/*
 * Keeps received bytes in a ring where sample n sits at slot n % HISTORY_CAPACITY, so m_end alone
 * gives the write position and the window held.
 */
#include "acquisition/SampleHistory.h"

#include <algorithm>
#include <cstring>

SampleHistory::SampleHistory() : m_ring(std::size_t(HISTORY_CAPACITY), 0), m_generation(NewSeriesGeneration()) {}

void SampleHistory::Append(const unsigned char* bytes, int count)
{
    if (count <= 0)
        return;
    // Only the last capacity's worth can stay.
    if (count > HISTORY_CAPACITY) {
        bytes += count - HISTORY_CAPACITY;
        // Skipped bytes are still numbered: of 100,003 bytes, 3 are passed over and m_end grows by
        // 100,003.
        m_end += count - HISTORY_CAPACITY;
        count = HISTORY_CAPACITY;
    }
    const int at = int(m_end % HISTORY_CAPACITY);
    const int first = std::min(count, HISTORY_CAPACITY - at);
    std::memcpy(m_ring.data() + at, bytes, std::size_t(first));
    std::memcpy(m_ring.data(), bytes + first, std::size_t(count - first));
    m_end += count;
}

void SampleHistory::Assign(const unsigned char* bytes, int count)
{
    m_end = 0;
    m_generation = NewSeriesGeneration();
    Append(bytes, count);
}

SampleHistory& ReceivedHistory()
{
    static SampleHistory history;
    return history;
}
