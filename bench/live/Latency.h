#pragma once
// Byte-to-pixel latency: from a byte written to the line until its pixel shows on the screen.

#include <string>
#include <vector>

#include "XServer.h"

namespace bench {

struct LatencyFigures {
    std::vector<double> ms;
    int timeouts = 0;
    int skipped = 0;  // steady flow: trials whose pixel was red before the byte went out
};

// Each trial waits a pause drawn from minPauseMs..maxPauseMs with the line quiet, then writes one
// byte and waits for its pixel.
LatencyFigures measureLoneBytes(XServer& screen, const std::string& program, int trials, double minPauseMs, double maxPauseMs);

// Random bytes flow at 960 bytes/s in 10 ms chunks, below the top of the plot; now and then a
// chunk ends in a byte at the top, and the trial waits for its pixel while the flow goes on.
LatencyFigures measureSteadyFlow(XServer& screen, const std::string& program, int trials);

}  // namespace bench
