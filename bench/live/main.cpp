// Live figures of the real program on an X server of its own (Xvfb with openbox): CPU share and
// peak memory with the port open and nothing arriving and while live at 960 bytes/s, at
// 1920 x 1080 and 3840 x 2160; byte-to-pixel latency and the time from start to the first
// painted frame at 1920 x 1080. Prints a Markdown report on stdout, progress on stderr.

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Latency.h"
#include "LiveLoad.h"
#include "ProcessFigures.h"
#include "StartTime.h"
#include "Stats.h"

using namespace bench;

namespace {

struct Options {
    int liveSeconds = 20;
    int latencyTrials = 200;
    int startRuns = 10;
};

// Targets in % of one core, for the 1920 x 1080 and 3840 x 2160 screens.
struct CpuTarget {
    const char* feed;
    double fullHd;
    double uhd;
};
constexpr CpuTarget kCpuTargets[] = {{"none", 0.3, 0.3}, {"sine", 1.5, 4}, {"random", 2.5, 7}};
constexpr double kPeakMbTarget = 50;

std::string firstLine(const std::string& path, const std::string& key)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return line.substr(line.find(':') + 2);
    return "?";
}

const char* mark(bool met) { return met ? "met" : "**missed**"; }

std::string feedName(const std::string& feed) { return feed == "none" ? "port open, no data" : feed + " data, 960 bytes/s"; }

void usage()
{
    std::puts("usage: kivrel-bench-live [--seconds=N] [--trials=N] [--starts=N]\n"
              "Runs kivrel maximized on Xvfb screens of 1920 x 1080 and 3840 x 2160 with openbox and prints a\n"
              "Markdown report: CPU share and peak memory with the port open and no data, and live with sine\n"
              "and random data (N seconds each, default 20); at 1920 x 1080 also byte-to-pixel latency\n"
              "(N trials, default 200) and start to first paint (N runs, default 10).");
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto number = [&](const char* prefix) { return std::atoi(arg.c_str() + std::strlen(prefix)); };
        if (arg.rfind("--seconds=", 0) == 0)
            options.liveSeconds = std::max(1, number("--seconds="));
        else if (arg.rfind("--trials=", 0) == 0)
            options.latencyTrials = std::max(1, number("--trials="));
        else if (arg.rfind("--starts=", 0) == 0)
            options.startRuns = std::max(1, number("--starts="));
        else {
            usage();
            return arg == "--help" ? 0 : 2;
        }
    }
    std::signal(SIGPIPE, SIG_IGN);

    const double loadBefore = loadAverage();
    struct ScreenFigures {
        int width, height;
        std::vector<LiveFigures> live;
    };
    std::vector<ScreenFigures> screens{{1920, 1080, {}}, {3840, 2160, {}}};
    LatencyFigures latency;
    std::vector<double> starts;
    for (ScreenFigures& s : screens) {
        XServer screen(s.width, s.height);
        for (const CpuTarget& target : kCpuTargets)
            s.live.push_back(measureLive(screen, target.feed, options.liveSeconds));
        if (&s == &screens.front()) {
            latency = measureLatency(screen, options.latencyTrials);
            starts = measureStart(screen, options.startRuns);
        }
    }
    const Stats lat = statsOf(latency.ms);
    const Stats start = statsOf(starts);
    const double loadAfter = loadAverage();

    utsname system{};
    uname(&system);
    std::printf("Machine: %s, %ld logical CPUs, Linux %s; load average %.2f before, %.2f after the run.\n",
                firstLine("/proc/cpuinfo", "model name").c_str(), sysconf(_SC_NPROCESSORS_ONLN), system.release, loadBefore, loadAfter);
    std::printf("Screens: Xvfb 1920 x 1080 x 24 and 3840 x 2160 x 24 with openbox; maximized views %d x %d and %d x %d.\n\n",
                screens[0].live[0].view.width, screens[0].live[0].view.height, screens[1].live[0].view.width, screens[1].live[0].view.height);
    std::printf("| figure | value | target | |\n|---|---|---|---|\n");
    for (const ScreenFigures& s : screens) {
        for (std::size_t i = 0; i < s.live.size(); ++i) {
            const LiveFigures& f = s.live[i];
            const double target = s.width == 1920 ? kCpuTargets[i].fullHd : kCpuTargets[i].uhd;
            std::printf("| CPU share of one core, %d x %d, %s, %d s | %.2f %% (X server: %.2f %%) | ≤ %g %% | %s |\n", s.width, s.height,
                        feedName(f.feed).c_str(), options.liveSeconds, 100 * f.cpuShare, 100 * f.xvfbShare, target, mark(100 * f.cpuShare <= target));
        }
    }
    for (const ScreenFigures& s : screens) {
        for (const LiveFigures& f : s.live) {
            const double peakMb = double(f.peakKb) / 1024;
            const bool judged = s.width == 1920;
            std::printf("| peak resident memory (VmHWM), %d x %d, %s | %.1f MB (VmRSS at the end %.1f MB) | %s | %s |\n", s.width, s.height,
                        feedName(f.feed).c_str(), peakMb, double(f.rssKb) / 1024, judged ? "≤ 50 MB" : "", judged ? mark(peakMb <= kPeakMbTarget) : "");
        }
    }
    std::printf("| byte-to-pixel latency, median of %zu trials | %.1f ms | ≤ 26 ms | %s |\n", latency.ms.size(), lat.median, mark(lat.median <= 26));
    std::printf("| byte-to-pixel latency, p95 | %.1f ms (min %.1f, max %.1f, %d timed out) | ≤ 52 ms | %s |\n", lat.p95, lat.min, lat.max,
                latency.timeouts, mark(lat.p95 <= 52 && latency.timeouts == 0));
    std::printf("| start to first painted frame, median of %zu runs | %.0f ms (min %.0f, max %.0f) | ≤ 150 ms | %s |\n", starts.size(),
                start.median, start.min, start.max, mark(start.median <= 150));
    std::printf("\n");
    return 0;
}
