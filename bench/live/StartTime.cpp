#include "StartTime.h"

#include <algorithm>
#include <cstdio>

#include "BenchSupport.h"
#include "Child.h"
#include "PseudoTerminal.h"

namespace bench {

std::vector<double> measureStart(XServer& screen, int runs)
{
    std::fprintf(stderr, "start to first paint, %d runs (and one unrecorded)...\n", runs);
    PseudoTerminal pty;
    if (!pty.isOpen())
        fail("no pseudo-terminal");
    // The view's grey in the middle of the screen. A block of rows, not one: a dashed grid row
    // can lie on any single row of the maximized view and leave too little grey there.
    const Rect probe{screen.width() / 2 - 32, screen.height() / 2 - 8, 64, 16};
    const auto painted = [&] {
        const std::vector<unsigned> p = screen.grab(probe);
        return std::count(p.begin(), p.end(), kBackground) >= long(p.size()) / 2;
    };
    std::vector<double> ms;
    for (int run = 0; run <= runs; ++run) {
        Child kivrel;
        const auto start = Clock::now();
        kivrel.start({KIVREL_PROGRAM, "--port=" + pty.slavePath()}, screen.environment());
        while (!painted() && msSince(start) < 15000)
            sleepMs(0.5);
        const double took = msSince(start);
        if (!painted())
            fail("no painted view within 15 s");
        if (run > 0)  // the first start also loads the libraries from disk
            ms.push_back(took);
        kivrel.stop();
        const auto gone = Clock::now();
        while (painted() && msSince(gone) < 5000)
            sleepMs(5);
        sleepMs(200);
    }
    return ms;
}

}  // namespace bench
