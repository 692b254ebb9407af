#pragma once
// One poll tick's reading: the bytes the port holds go into the sample store.

#include <functional>

#include "acquisition/ComPort.h"

// Bounds a tick's reading in steps of at most 1024 bytes: 256 steps a 50 ms tick take 5.2 MB/s,
// above what native-USB boards bring (a 12 Mbit/s port carries at most about 1.2 MB/s) and four
// times the fastest serial adapters, so a tick never falls behind a line.
inline constexpr int MAX_READS_PER_TICK = 256;

// Reads in steps of at most 1024 bytes until nothing waits, whatever the line rate (boards on
// native USB send as fast as they can, and a short step does not mean the line is quiet), up to
// MAX_READS_PER_TICK steps. Each step goes into the sample store and then, when given, to
// onBytes. Answers the count, or -1 when the port's slot holds no port.
int PollPort(CComPort& port, int nPort, const std::function<void(const unsigned char*, int)>& onBytes = {});
