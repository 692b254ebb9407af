#pragma once
// Time from starting the program until its view shows on the screen.

#include <vector>

#include "XServer.h"

namespace bench {

// Milliseconds of each of the given runs (one more run, unrecorded, loads the libraries first).
std::vector<double> measureStart(XServer& screen, int runs);

}  // namespace bench
