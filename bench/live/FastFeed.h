#pragma once
// A board on native USB: bytes offered into a pseudo-terminal far faster than any serial line,
// held back by the terminal when the reader does not keep up (as USB holds a board back).

#include <string>
#include <vector>

#include "XServer.h"

namespace bench {

struct FastFeedFigures {
    double offered = 0;   // bytes the board meant to send
    double taken = 0;     // bytes the program read off the line in that time
    double cpuShare = 0;  // of one core, kivrel, all threads
    std::vector<double> changeMs;  // from a change of the flow's level to its showing on screen
    int changeTimeouts = 0;
};

// Offers bytesPerSecond for the given seconds; the flow moves to a new level of the plot every
// second. A change not shown within 2 s counts as timed out.
FastFeedFigures measureFastFeed(XServer& screen, const std::string& program, double bytesPerSecond, int seconds);

}  // namespace bench
