#pragma once
// Shared by the end-to-end tests and the live benchmark, which both run an X server of their own.

#include <string>

// Reads what "Xvfb -displayfd FD" writes into the pipe once it accepts connections: the display
// number and a line feed. Answers ":N", or an empty string when nothing came within timeoutMs.
std::string ReadXvfbDisplay(int readFd, int timeoutMs);
