#include "Latency.h"

#include <cstdio>
#include <random>

#include "BenchSupport.h"
#include "KivrelRun.h"
#include "PseudoTerminal.h"
#include "view/PlotLayout.h"

namespace bench {

// Each trial writes one byte and waits for its pixel: the newest point, at the write position,
// joined to its predecessor (the trace breaks only after it). Two levels take turns, so the
// pixel is not red before the write.
LatencyFigures measureLatency(XServer& screen, int trials)
{
    std::fprintf(stderr, "byte-to-pixel latency, %d trials...\n", trials);
    PseudoTerminal pty;
    if (!pty.isOpen())
        fail("no pseudo-terminal");
    KivrelRun kivrel;
    if (!kivrel.start(screen, pty.slavePath()))
        fail("kivrel showed no maximized, painted window");
    const CRect client{0, 0, kivrel.view.width, kivrel.view.height};
    const PlotLayout layout = ComputePlotLayout(client);
    LatencyFigures figures;
    figures.ringLength = layout.ringLength;
    std::vector<unsigned char> ring(size_t(layout.ringLength), 0);
    int writeIndex = 0;
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> pause(0.0, 60.0);  // spreads the writes over the poll period
    constexpr unsigned char levels[2] = {0x40, 0xC0};
    for (int trial = 0; trial < trials; ++trial) {
        if (writeIndex == 0) {
            // A lone point at the left edge draws nothing: lay a first point to join to.
            const unsigned char first = levels[1];
            if (!pty.write(&first, 1))
                fail("write to the pseudo-terminal failed");
            ring[0] = first;
            writeIndex = 1;
            sleepMs(120);
        }
        sleepMs(20 + pause(random));
        // The other level than the newest sample's, so the new point climbs to a fresh pixel.
        unsigned char value = ring[size_t(writeIndex - 1)] == levels[0] ? levels[1] : levels[0];
        const int x = kivrel.view.x + 60 + writeIndex;
        const int y = kivrel.view.y + SampleY(layout, value);
        if (screen.pixel(x, y) == kTrace)
            fail("the pixel of the next sample is red before it arrives");
        const auto sent = Clock::now();
        if (!pty.write(&value, 1))
            fail("write to the pseudo-terminal failed");
        bool seen = false;
        while (msSince(sent) < 1000) {
            if (screen.pixel(x, y) == kTrace) {
                seen = true;
                break;
            }
            sleepMs(0.25);
        }
        if (seen)
            figures.ms.push_back(msSince(sent));
        else
            ++figures.timeouts;
        ring[size_t(writeIndex)] = value;
        writeIndex = (writeIndex + 1) % layout.ringLength;
    }
    return figures;
}

}  // namespace bench
