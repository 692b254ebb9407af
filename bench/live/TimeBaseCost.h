#pragma once
// What the time base's views cost beside Actual Size: CPU share at 1920 x 1080 with 64 samples a
// column and with a trigger, each against Actual Size on the same feed, turn about in one
// sitting, as a Markdown table on stdout.

#include <string>

namespace bench {

// Rounds of each pair of runs, each run the given seconds; answers the exit status.
int reportTimeBaseCost(const std::string& program, int seconds, int rounds);

}  // namespace bench
