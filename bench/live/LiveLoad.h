#pragma once
// CPU share and resident memory of the program while it shows a live line.

#include <string>

#include "XServer.h"

namespace bench {

struct LiveFigures {
    std::string feed;      // "none" (port open, nothing arrives), "sine" or "random"
    double cpuShare = 0;   // of one core, kivrel
    double xvfbShare = 0;  // of one core, the X server (it receives what kivrel paints)
    long peakKb = 0;
    long rssKb = 0;
    Rect view;
};

// Runs the program maximized for the given seconds on a line that carries nothing (feed "none")
// or the demo's wave at 960 bytes/s.
LiveFigures measureLive(XServer& screen, const std::string& feed, int seconds);

}  // namespace bench
