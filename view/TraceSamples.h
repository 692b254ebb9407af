#pragma once
// What a trace is drawn from: the ring's values and the write position where it breaks.

struct TraceSamples {
    const unsigned char* values;
    int writeIndex;
};

// The sample store as it is now.
TraceSamples StoreSamples();
