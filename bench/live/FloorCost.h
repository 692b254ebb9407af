#pragma once
// The program beside the floor: a bare Qt Widgets window with the same menus, toolbar and status
// bar and one back buffer of its client's size (bench/floor). Peak resident memory at 1920 x 1080
// and 3840 x 2160, what is resident at the end by kind, and the start to the first painted frame,
// turn about in one sitting, as a Markdown table on stdout.

#include <string>
#include <vector>

#include "BenchSupport.h"

namespace bench {

// Rounds of runs of each program (quiet line and 960 bytes/s every 50 ms) and of the floor, each
// the given seconds, then startRuns starts of each; answers the exit status.
int reportFloor(const std::vector<Program>& programs, const std::string& floor, int seconds, int rounds, int startRuns);

}  // namespace bench
