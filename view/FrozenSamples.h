#pragma once
// The samples held still: a copy of the store (and of the numbers) as it was when the trace froze,
// drawn (and read under the pointer) in its place while the store goes on taking the line's bytes.

#include <optional>
#include <vector>

#include "acquisition/ChannelHistory.h"
#include "acquisition/SampleHistory.h"
#include "view/TraceSamples.h"

class CFrozenSamples {
public:
    void Hold();
    void Release();
    bool IsHeld() const { return !m_values.empty(); }
    // The held copy while held, the store otherwise.
    TraceSamples Samples() const;
    // The history as it was, or as it is.
    const SampleHistory& History() const { return m_history ? *m_history : ReceivedHistory(); }
    const ChannelHistory& Numbers() const { return m_numbers ? *m_numbers : ReceivedNumbers(); }

private:
    std::optional<SampleHistory> m_history;
    std::optional<ChannelHistory> m_numbers;
    std::vector<unsigned char> m_values;
    int m_writeIndex = 0;
};
