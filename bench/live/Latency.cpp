#include "Latency.h"

#include <cstdio>
#include <random>
#include <thread>

#include "BenchSupport.h"
#include "KivrelRun.h"
#include "LineFeed.h"
#include "PseudoTerminal.h"
#include "view/PlotLayout.h"

namespace bench {

namespace {

constexpr double kGiveUpMs = 1000;

PlotLayout layoutOf(const KivrelRun& kivrel) { return ComputePlotLayout(CRect{0, 0, kivrel.view.width, kivrel.view.height}); }

}  // namespace

// Each trial writes one byte and waits for its pixel: the newest point, at the write position,
// joined to its predecessor (the trace breaks only after it). Two levels take turns, so the
// pixel is not red before the write.
LatencyFigures measureLoneBytes(XServer& screen, const std::string& program, int trials, double minPauseMs, double maxPauseMs)
{
    std::fprintf(stderr, "%s: byte-to-pixel latency after %g to %g ms of quiet, %d trials...\n", program.c_str(), minPauseMs, maxPauseMs, trials);
    PseudoTerminal pty;
    KivrelRun kivrel;
    kivrel.startOn(screen, program, pty);
    const PlotLayout layout = layoutOf(kivrel);
    LatencyFigures figures;
    std::vector<unsigned char> ring(size_t(layout.ringLength), 0);
    int writeIndex = 0;
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> pause(minPauseMs, maxPauseMs);  // spreads the writes over the poll period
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
        sleepMs(pause(random));
        // The other level than the newest sample's, so the new point climbs to a fresh pixel.
        unsigned char value = ring[size_t(writeIndex - 1)] == levels[0] ? levels[1] : levels[0];
        const int x = kivrel.view.x + TRACE_LEFT + writeIndex;
        const int y = kivrel.view.y + SampleY(layout, value);
        if (screen.pixel(x, y) == kTrace)
            fail("the pixel of the next sample is red before it arrives");
        const auto sent = Clock::now();
        if (!pty.write(&value, 1))
            fail("write to the pseudo-terminal failed");
        bool seen = false;
        while (msSince(sent) < kGiveUpMs) {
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

// The flow stays in 0x10..0x60; the marked byte is 0xF0, so its pixel is red only once it is
// drawn, unless a marked byte of the ring's previous lap lies within the pen's reach (then the
// trial is skipped). The pixel is probed between chunks, which keep their times.
LatencyFigures measureSteadyFlow(XServer& screen, const std::string& program, int trials)
{
    std::fprintf(stderr, "%s: byte-to-pixel latency in a steady flow, %d trials...\n", program.c_str(), trials);
    constexpr unsigned char kFlowLow = 0x10, kFlowHigh = 0x60, kMark = 0xF0;
    PseudoTerminal line;
    KivrelRun kivrel;
    kivrel.startOn(screen, program, line);
    const PlotLayout layout = layoutOf(kivrel);
    LineFeed feed(line, 10, kFlowLow, kFlowHigh);
    feed.run(2000);  // a flow under way, not its start
    LatencyFigures figures;
    std::mt19937 random(54321);
    std::uniform_real_distribution<double> pause(200, 400);
    while (int(figures.ms.size()) + figures.timeouts < trials) {
        feed.run(pause(random));
        std::this_thread::sleep_until(feed.nextDue());
        const long long index = feed.nextChunkLastIndex();
        const int x = kivrel.view.x + TRACE_LEFT + int(index % layout.ringLength);
        const int y = kivrel.view.y + SampleY(layout, kMark);
        if (screen.pixel(x, y) == kTrace) {
            if (++figures.skipped > trials)
                fail("the top row of the plot stays red where marked bytes are to show");
            continue;
        }
        const auto sent = Clock::now();
        feed.send(kMark);
        bool seen = false;
        while (!seen && msSince(sent) < kGiveUpMs) {
            if (Clock::now() >= feed.nextDue())
                feed.send();
            seen = screen.pixel(x, y) == kTrace;
            if (!seen)
                sleepMs(0.25);
        }
        if (seen)
            figures.ms.push_back(msSince(sent));
        else
            ++figures.timeouts;
        if (feed.dropped() > 0)
            fail("kivrel fell behind the flow and the line dropped bytes: the trace's columns are no longer known");
    }
    if (figures.skipped > 0)
        std::fprintf(stderr, "%d trials skipped: a marked byte of the previous lap lay under the probe\n", figures.skipped);
    return figures;
}

}  // namespace bench
