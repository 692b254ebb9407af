#pragma once
// The program's CPU share on the same feed over the network: the pseudo-terminal served by ser2net
// over RFC 2217, beside the pseudo-terminal read directly.

#include <string>

#include "LiveLoad.h"

namespace bench {

// As measureLive, with the line read as rfc2217://127.0.0.1:PORT through ser2net.
LiveFigures measureLiveOverRfc2217(XServer& screen, const std::string& program, double periodMs, int seconds);

}  // namespace bench
