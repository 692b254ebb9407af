#pragma once
// One poll tick's reading: the bytes the port holds go into the sample store.

#include "acquisition/ComPort.h"

// Above this rate one 1024-byte step per 50 ms tick falls behind the line (9600 baud brings about
// 48 bytes a tick, 230400 baud about 1150).
inline constexpr qint32 FAST_LINE_RATE = 200000;
// Bounds a tick's reading even when the line brings more than the tick can take.
inline constexpr int MAX_READS_PER_TICK = 64;

// Reads one step of at most 1024 bytes; on a fast line reads on in such steps while the driver
// holds more. Appends what it read to the sample store and answers the count, or -1 when the
// port's slot holds no port.
int PollPort(CComPort& port, int nPort);
