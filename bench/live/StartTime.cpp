#include "StartTime.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "BenchSupport.h"
#include "ChildProcess.h"
#include "KivrelRun.h"
#include "PseudoTerminal.h"

namespace bench {

namespace {

// The view's grey in the middle of the program's window, wherever the window manager put it. A
// block of rows, not one: a dashed grid row can lie on any single row of the view.
bool painted(XServer& screen, pid_t pid)
{
    const std::optional<Window> window = screen.mainWindowOf(pid);
    if (!window)
        return false;
    const Rect client = screen.geometry(*window);
    const Rect probe{client.x + client.width / 2 - 32, client.y + client.height / 2 - 8, 64, 16};
    if (client.width < 64 || client.height < 16)
        return false;
    const std::vector<unsigned> p = screen.grab(probe);
    return !p.empty() && std::count(p.begin(), p.end(), kBackground) >= long(p.size()) / 2;
}

}  // namespace

std::vector<double> measureStart(XServer& screen, const std::string& program, int runs)
{
    std::fprintf(stderr, "%s: start to first paint, %d runs (and one unrecorded)...\n", program.c_str(), runs);
    PseudoTerminal pty;
    if (!pty.isOpen())
        fail("no pseudo-terminal");
    std::vector<double> ms;
    for (int run = 0; run <= runs; ++run) {
        ChildProcess kivrel;
        ChildOptions options;
        options.environment = screen.environment();
        const auto start = Clock::now();
        if (!kivrel.start({program, "--port=" + pty.slavePath()}, options))
            fail("kivrel could not be started");
        while (!painted(screen, kivrel.pid()) && msSince(start) < 15000)
            sleepMs(1);
        const double took = msSince(start);
        if (!painted(screen, kivrel.pid()))
            fail("no painted view within 15 s (start " + std::to_string(run) + ", " +
                 (screen.mainWindowOf(kivrel.pid()) ? "its window shows no grey in the middle)" : "no window of it is mapped)"));
        if (run > 0)  // the first start also loads the libraries from disk
            ms.push_back(took);
        endProgram(kivrel);
        sleepMs(200);
    }
    return ms;
}

}  // namespace bench
