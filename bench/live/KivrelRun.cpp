/*
 * Starts the program on a device, finds its view by looking at the window's pixels, and ends it
 * again. start() polls until the maximized window shows the same view twice running, then leaves
 * the window and the view's rectangle in the object for the measurements to probe. startOn() wraps
 * it for a pseudo-terminal and turns every failure into the end of the benchmark.
 */
#include "KivrelRun.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "BenchSupport.h"

namespace bench {

// The view's client area in a window's picture: the grey area whose frame line runs 10 pixels
// inside it; its margins outside the frame (10 rows at the top, 9 at the bottom) are the widest
// grey rows in the window.
std::optional<Rect> findView(const std::vector<unsigned>& pixels, int width, int height)
{
    if (pixels.empty())
        return std::nullopt;
    const auto at = [&](int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; };
    // For each row, the first column and the length of its longest grey run; of equally long runs
    // the leftmost stays.
    std::vector<std::pair<int, int>> runs(size_t(height), {0, 0});
    int widest = 0;
    for (int y = 0; y < height; ++y) {
        int start = 0, run = 0;
        for (int x = 0; x < width; ++x) {
            if (at(x, y) == kBackground) {
                if (run++ == 0)
                    start = x;
                if (run > runs[size_t(y)].second)
                    runs[size_t(y)] = {start, run};
            } else {
                run = 0;
            }
        }
        widest = std::max(widest, runs[size_t(y)].second);
    }
    if (widest < 100)
        return std::nullopt;
    // Holds when all the given rows lie in the picture and have their longest run at this left
    // edge and of the full width.
    const auto margin = [&](int y, int rows, int left) {
        for (int r = y; r < y + rows; ++r)
            if (r < 0 || r >= height || runs[size_t(r)].second != widest || runs[size_t(r)].first != left)
                return false;
        return true;
    };
    for (int top = 0; top + 10 < height; ++top) {
        const int left = runs[size_t(top)].first;
        if (!margin(top, 10, left) || at(left + 10, top + 10) != kFrame)
            continue;
        // The bottom is exclusive and is tried from the picture's lower edge upwards, so the
        // tallest fit wins. A view of 800 × 600 at the origin needs frame pixels at (10, 10),
        // (790, 10) and (10, 590).
        for (int bottom = height; bottom - 10 > top + 10; --bottom)
            if (margin(bottom - 9, 9, left) && at(left + widest - 10, top + 10) == kFrame && at(left + 10, bottom - 10) == kFrame)
                return Rect{left, top, widest, bottom - top};
    }
    return std::nullopt;
}

void endProgram(ChildProcess& program)
{
    if (!EndChild(program.pid()))
        std::fprintf(stderr, "kivrel-bench-live: kivrel did not end within 20 s of SIGTERM; killed it\n");
    program.stop();
}

bool KivrelRun::start(XServer& screen, const std::string& program, const std::string& device, int timeoutMs)
{
    ChildOptions options;
    options.environment = screen.environment();
    std::vector<std::string> arguments{program, "--port=" + device};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    if (!process.start(arguments, options))
        return false;
    const auto start = Clock::now();
    std::optional<Rect> last;
    while (msSince(start) < timeoutMs) {
        if (const std::optional<Window> w = screen.mainWindowOf(process.pid()); w && screen.maximized(*w)) {
            window = *w;
            const Rect client = screen.geometry(window);
            std::optional<Rect> found = findView(screen.grab(client), client.width, client.height);
            if (found) {
                // findView counts from the window's corner, while the probes of the measurements
                // take screen coordinates.
                found->x += client.x;
                found->y += client.y;
            }
            // A single match could be a picture still being laid out. A look that finds no view
            // clears last, so two equal looks are needed afresh.
            if (found && last == found) {
                view = *found;
                return true;
            }
            last = found;
        }
        sleepMs(20);
    }
    return false;
}

void KivrelRun::startOn(XServer& screen, const std::string& program, const PseudoTerminal& line)
{
    if (!line.isOpen())
        fail("no pseudo-terminal");
    if (!start(screen, program, line.slavePath()))
        fail("kivrel showed no maximized, painted window");
}

}  // namespace bench
