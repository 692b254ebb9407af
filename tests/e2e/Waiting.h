#pragma once
// How long the end-to-end tests wait for the program, and the one way they wait.

#include <functional>

namespace e2e {

inline constexpr int kWaitMs = 10000;  // generous: ctest runs other programs beside us

// Polls (while handling events) until done answers true or the time is up.
bool waitFor(const std::function<bool()>& done, int timeoutMs = kWaitMs);

}  // namespace e2e
