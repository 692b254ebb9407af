/*
 * Measures the CPU share of each text feed twice, drawn as bytes and read as text, and prints both
 * as one Markdown table. For each entry of kFeeds the two runs get the same wave, rate and period
 * and differ only in the format argument. The shares are gathered by feed index in two parallel
 * vectors. Only the text side is held against a target, and a miss leaves the exit status at 0.
 */
#include "TextLinesCost.h"

#include <cstdio>
#include <vector>

#include "LiveLoad.h"
#include "ProcessFigures.h"
#include "Stats.h"

namespace bench {

namespace {

struct TextFeed {
    const char* feed;
    Wave wave;
    double atMost;  // % of a core, read as text
};

// 115200 baud at 8N1: 11520 bytes a second. Both sides are told the rate, so the time ruler's
// seconds are the line's, and their format: the program remembers the last one given.
constexpr double kBytesPerSecond = 11520;
const std::vector<std::string> kAsBytes = {"--baud=115200", "--format=bytes"};
const std::vector<std::string> kAsText = {"--baud=115200", "--format=text"};
// A line of two channels is 9 bytes, so 11520 bytes/s carry 1280 lines a second. A line of eight
// is 33 bytes, about 349 lines a second.
const TextFeed kFeeds[] = {
    {"`123,456\\r\\n` (two channels), 11520 bytes/s every 50 ms", Wave::TextPair, 3},
    {"eight channels of sines `v1,…,v8\\r\\n`, 11520 bytes/s every 50 ms", Wave::TextEight, 5},
};

}  // namespace

int reportTextLinesCost(const std::string& program, int seconds, int rounds)
{
    // At 11520 bytes/s a period of 50 ms makes chunks of 576 bytes.
    constexpr double kPeriodMs = 50;
    const double loadBefore = loadAverage();
    const size_t count = std::size(kFeeds);
    std::vector<std::vector<double>> bytes(count), text(count);
    long long dropped = 0;
    {
        XServer screen(1920, 1080);
        for (int round = 0; round < rounds; ++round) {
            // Every feed has its turn in each round, so a drift of the machine is spread over all
            // of them.
            for (size_t i = 0; i < count; ++i) {
                const TextFeed& f = kFeeds[i];
                const LiveFigures asBytes = measureLive(screen, program, kPeriodMs, seconds, kAsBytes, kBytesPerSecond, f.wave);
                const LiveFigures asText = measureLive(screen, program, kPeriodMs, seconds, kAsText, kBytesPerSecond, f.wave);
                // From a fraction of one core to percent, the unit of atMost and percentRange.
                bytes[i].push_back(100 * asBytes.cpuShare);
                text[i].push_back(100 * asText.cpuShare);
                dropped += asBytes.dropped + asText.dropped;
            }
        }
    }
    std::printf("Load average %.2f before, %.2f after; 1920 × 1080, maximized, both at `--baud=115200`, %d rounds of %d s each way, turn about.\n\n", loadBefore,
                loadAverage(), rounds, seconds);
    std::printf("| feed | CPU, as bytes (`--format=bytes`): median (min–max) | CPU, as text (`--format=text`): median (min–max) | target |\n"
                "|---|---:|---:|---|\n");
    for (size_t i = 0; i < count; ++i) {
        const TextFeed& f = kFeeds[i];
        // Each vector holds one value per round.
        const Stats b = statsOf(bytes[i]), t = statsOf(text[i]);
        std::printf("| %s | %s | %s | ≤ %g %% as text: %s |\n", f.feed, percentRange(b).c_str(), percentRange(t).c_str(), f.atMost,
                    t.median <= f.atMost ? "met" : "**missed**");
    }
    if (dropped > 0)
        std::printf("\n%lld bytes dropped unread.\n", dropped);
    std::printf("\n");
    return 0;
}

}  // namespace bench
