#pragma once
// What numbers as text lines cost: CPU share at 1920 x 1080 of lines of two and of eight channels
// at 115200 baud, read as text (`--format=text`) beside the same bytes drawn as bytes, turn about
// in one sitting, as a Markdown table on stdout.

#include <string>

namespace bench {

// Rounds of each pair of runs, each run the given seconds; answers the exit status.
int reportTextLinesCost(const std::string& program, int seconds, int rounds);

}  // namespace bench
