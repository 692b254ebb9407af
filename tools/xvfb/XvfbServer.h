#pragma once
// Starts an X server of our own, for the end-to-end tests and the live benchmark.

#include <string>

#include "ChildProcess.h"

// Starts Xvfb as server with one screen of width x height at 24 bits, on a display number it
// picks itself, its output going to logPath. Answers ":N" once the server accepts connections,
// or an empty string when it did not start within 15 s.
std::string StartXvfb(ChildProcess& server, int width, int height, const std::string& logPath = {});
