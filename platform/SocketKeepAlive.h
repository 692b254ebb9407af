#pragma once
// TCP keepalive tuned so that a peer that went silent (a pulled cable, a host switched off) is
// noticed within a bound, not after the system's default of over two hours.

#include <QtGlobal>

namespace platform {

// Probes a connected socket after idleSeconds of silence, then every intervalSeconds, and gives
// it up after count unanswered probes. False when the system refused.
bool keepAlive(qintptr socket, int idleSeconds, int intervalSeconds, int count);

}  // namespace platform
