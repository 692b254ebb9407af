#pragma once
// Time from starting the program until its view shows on the screen.

#include <string>
#include <vector>

#include "XServer.h"

namespace bench {

// Milliseconds of each of the given runs (one more run, unrecorded, loads the libraries first).
std::vector<double> measureStart(XServer& screen, const std::string& program, int runs);

}  // namespace bench
