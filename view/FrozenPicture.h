#pragma once
// The trace held still: a copy of the store as it was when the picture froze, drawn (and read
// under the pointer) in its place while the store goes on taking the line's bytes.

#include <vector>

#include "view/TraceSamples.h"

class CFrozenPicture {
public:
    void Hold();
    void Release();
    bool IsHeld() const { return !m_values.empty(); }
    // The held copy while held, the store otherwise.
    TraceSamples Samples() const;

private:
    std::vector<unsigned char> m_values;
    int m_writeIndex = 0;
};
