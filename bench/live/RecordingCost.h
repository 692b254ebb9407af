#pragma once
// What recording the line costs: CPU share at 960 bytes/s with and without --record, turn about in
// one sitting, as a Markdown table on stdout, with the share of each thread.

#include <string>
#include <vector>

#include "BenchSupport.h"

namespace bench {

// Rounds of one run without and one with a recording of each program, each the given seconds;
// answers the exit status.
int reportRecordingCost(const std::vector<Program>& programs, int seconds, int rounds);

}  // namespace bench
