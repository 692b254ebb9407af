#pragma once
// One poll tick's reading: the bytes the port holds go into the sample store.

#include <functional>

#include "acquisition/ComPort.h"

// Bounds a tick's reading in 1024-byte steps: 128 steps a 50 ms tick take 2.6 MB/s, twice what
// the fastest serial adapters (12 Mbaud) bring, so a tick never falls behind a line.
inline constexpr int MAX_READS_PER_TICK = 128;

// Reads in steps of at most 1024 bytes while full steps come, whatever the line rate (boards on
// native USB send as fast as they can), appends what it read to the sample store and answers
// the count, or -1 when the port's slot holds no port. onBytes, when given, sees each chunk read,
// in order, as it went into the store.
int PollPort(CComPort& port, int nPort, const std::function<void(const unsigned char*, int)>& onBytes = {});
