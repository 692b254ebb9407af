/*
 * Measures what a view of the time base costs beside Actual Size on the same feed, and prints one
 * Markdown row per entry of kComparisons. Each entry is run once plainly and once with its
 * arguments in every round, and the CPU shares are gathered by entry index in two parallel
 * vectors. The medians then decide whether the entry's own target is met; a miss is printed but
 * does not change the exit status.
 */
#include "TimeBaseCost.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "LiveLoad.h"
#include "ProcessFigures.h"
#include "Stats.h"

namespace bench {

namespace {

// A feed measured at Actual Size and in a view of the time base, and what the view may cost: at
// most `pointsMore` above Actual Size, or at most `atMost` % of a core.
struct Comparison {
    const char* feed;
    const char* view;
    Wave wave;
    double bytesPerSecond;
    std::vector<std::string> arguments;
    // Each entry sets one of the two. An entry must not leave both empty, since the report reads
    // atMost without a check when pointsMore is missing.
    std::optional<double> pointsMore, atMost;
};

// At 64 samples a column, 960 bytes/s fill 15 columns a second and 11520 bytes/s fill 180. The
// sine of 200 samples passes 4.8 periods a second at 960 bytes/s.
const Comparison kComparisons[] = {
    {"random, 960 bytes/s every 50 ms", "64 samples a column (`--zoom=64`)", Wave::Random, 960, {"--zoom=64"}, 0.5, std::nullopt},
    {"sine of 200 samples, 960 bytes/s every 50 ms", "triggered (`--trigger=normal,rising,0x80,50`)", Wave::Sine, 960, {"--trigger=normal,rising,0x80,50"}, 0.5,
     std::nullopt},
    {"sine of 200.37 samples, 960 bytes/s every 50 ms", "triggered (`--trigger=normal,rising,0x80,50`)", Wave::SlidingSine, 960,
     {"--trigger=normal,rising,0x80,50"}, 0.5, std::nullopt},
    {"random, 11520 bytes/s every 50 ms", "64 samples a column (`--zoom=64`)", Wave::Random, 11520, {"--zoom=64"}, std::nullopt, 3},
};

}  // namespace

int reportTimeBaseCost(const std::string& program, int seconds, int rounds)
{
    constexpr double kPeriodMs = 50;
    const double loadBefore = loadAverage();
    const size_t count = std::size(kComparisons);
    std::vector<std::vector<double>> actual(count), view(count);
    long long dropped = 0;
    {
        XServer screen(1920, 1080);
        for (int round = 0; round < rounds; ++round) {
            for (size_t i = 0; i < count; ++i) {
                const Comparison& c = kComparisons[i];
                // The plain run gets no arguments but the same wave, rate and period, so the view
                // is the only difference between the two.
                const LiveFigures plain = measureLive(screen, program, kPeriodMs, seconds, {}, c.bytesPerSecond, c.wave);
                const LiveFigures other = measureLive(screen, program, kPeriodMs, seconds, c.arguments, c.bytesPerSecond, c.wave);
                actual[i].push_back(100 * plain.cpuShare);
                view[i].push_back(100 * other.cpuShare);
                dropped += plain.dropped + other.dropped;
            }
        }
    }
    std::printf("Load average %.2f before, %.2f after; 1920 × 1080, maximized, %d rounds of %d s each way, turn about.\n\n", loadBefore,
                loadAverage(), rounds, seconds);
    std::printf("| feed | view | CPU, Actual Size: median (min–max) | CPU, the view: median (min–max) | difference | target |\n"
                "|---|---|---:|---:|---:|---|\n");
    for (size_t i = 0; i < count; ++i) {
        const Comparison& c = kComparisons[i];
        const Stats a = statsOf(actual[i]), b = statsOf(view[i]);
        // In percentage points of one core; negative when the view is the cheaper one.
        const double more = b.median - a.median;
        char target[96];
        // A limit in points is held against the difference, a limit in percent against the view's
        // own median. With medians of 2.0 and 2.4 the difference of 0.4 meets 0.5 points; for the
        // last entry a view at 2.9 % meets 3 %, whatever Actual Size costs.
        if (c.pointsMore)
            std::snprintf(target, sizeof target, "≤ %+.1f point: %s", *c.pointsMore, more <= *c.pointsMore ? "met" : "**missed**");
        else
            std::snprintf(target, sizeof target, "≤ %g %%: %s", *c.atMost, b.median <= *c.atMost ? "met" : "**missed**");
        // The difference is printed for every entry, also where the target does not depend on it.
        std::printf("| %s | %s | %s | %s | %+.3f points | %s |\n", c.feed, c.view, percentRange(a).c_str(), percentRange(b).c_str(), more, target);
    }
    if (dropped > 0)
        std::printf("\n%lld bytes dropped unread.\n", dropped);
    std::printf("\n");
    return 0;
}

}  // namespace bench
