#pragma once
// Byte-to-pixel latency: from a byte written to the line until its pixel shows on the screen.

#include <vector>

#include "XServer.h"

namespace bench {

struct LatencyFigures {
    std::vector<double> ms;
    int timeouts = 0;
    int ringLength = 0;
};

// Each trial writes one byte and waits for its pixel.
LatencyFigures measureLatency(XServer& screen, int trials);

}  // namespace bench
