#pragma once
// What recording the line costs: CPU share at 960 bytes/s with and without --record, turn about in
// one sitting, as a Markdown table on stdout.

#include <string>

namespace bench {

// Rounds of one run without and one with a recording, each the given seconds; answers the exit status.
int reportRecordingCost(const std::string& program, int seconds, int rounds);

}  // namespace bench
