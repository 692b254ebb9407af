#pragma once
// What every part of the live benchmark shares: the clock, waiting, giving up, and the colours
// the view paints.

#include <chrono>
#include <string>

namespace bench {

using Clock = std::chrono::steady_clock;

// A build of the program under test, and the label of its column in a report.
struct Program {
    std::string label;
    std::string path;
};

inline constexpr unsigned kBackground = 0xA0A0A0;
inline constexpr unsigned kFrame = 0x000001;
inline constexpr unsigned kTrace = 0xFF0000;

double msSince(Clock::time_point t);
void sleepMs(double ms);
[[noreturn]] void fail(const std::string& why);

}  // namespace bench
