#include "LiveLoad.h"

#include <cstdio>
#include <memory>

#include "BenchSupport.h"
#include "KivrelRun.h"
#include "ProcessFigures.h"
#include "PseudoTerminal.h"

namespace bench {

LiveFigures measureLive(XServer& screen, const std::string& feed, int seconds)
{
    std::fprintf(stderr, "live at %d x %d, feed %s, %d s...\n", screen.width(), screen.height(), feed.c_str(), seconds);
    // A quiet line is a pseudo-terminal nobody writes to; a live one is the demo's.
    std::unique_ptr<PseudoTerminal> quiet;
    ChildProcess demo;
    std::string device;
    if (feed == "none") {
        quiet = std::make_unique<PseudoTerminal>();
        if (!quiet->isOpen())
            fail("no pseudo-terminal");
        device = quiet->slavePath();
    } else {
        ChildOptions options;
        options.captureStdout = true;
        if (demo.start({KIVREL_DEMO_PROGRAM, "--wave=" + feed}, options))
            device = demo.readLine(5000);
        if (device.empty())
            fail("kivrel-demo gave no pseudo-terminal");
    }
    KivrelRun kivrel;
    if (!kivrel.start(screen, device))
        fail("kivrel showed no maximized, painted window");
    sleepMs(2000);  // past start-up: the figures are for the steady state
    const CpuSample from = cpuOf(kivrel.process.pid());
    const CpuSample serverFrom = cpuOf(screen.serverPid());
    sleepMs(seconds * 1000.0);
    const CpuSample to = cpuOf(kivrel.process.pid());
    const CpuSample serverTo = cpuOf(screen.serverPid());
    LiveFigures figures;
    figures.feed = feed;
    const double wall = std::chrono::duration<double>(to.at - from.at).count();
    figures.cpuShare = (to.cpuSeconds - from.cpuSeconds) / wall;
    figures.xvfbShare = (serverTo.cpuSeconds - serverFrom.cpuSeconds) / wall;
    figures.peakKb = statusKb(kivrel.process.pid(), "VmHWM");
    figures.rssKb = statusKb(kivrel.process.pid(), "VmRSS");
    figures.view = kivrel.view;
    return figures;
}

}  // namespace bench
