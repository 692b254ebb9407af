#include "RecordingCost.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "LiveLoad.h"
#include "ProcessFigures.h"
#include "Stats.h"

namespace bench {

int reportRecordingCost(const std::string& program, int seconds, int rounds)
{
    char folder[] = "/tmp/kivrel-bench-record-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("kivrel-bench-live: mkdtemp");
        return 1;
    }
    const std::string file = std::string(folder) + "/line.wav";
    const double loadBefore = loadAverage();
    std::vector<double> plain, recording;
    long long dropped = 0;
    {
        XServer screen(1920, 1080);
        for (int round = 0; round < rounds; ++round) {
            const LiveFigures without = measureLive(screen, program, 50, seconds);
            const LiveFigures with = measureLive(screen, program, 50, seconds, {"--record=" + file});
            plain.push_back(100 * without.cpuShare);
            recording.push_back(100 * with.cpuShare);
            dropped += without.dropped + with.dropped;
        }
    }
    const double loadAfter = loadAverage();
    unlink(file.c_str());
    rmdir(folder);

    const Stats a = statsOf(plain), b = statsOf(recording);
    std::printf("Load average %.2f before, %.2f after; 1920 × 1080, random bytes at 960 bytes/s every 50 ms, "
                "%d rounds of %d s each way, turn about.\n\n",
                loadBefore, loadAfter, rounds, seconds);
    std::printf("| CPU share of one core | median | min | max |\n|---|---:|---:|---:|\n");
    std::printf("| not recording | %.3f %% | %.3f %% | %.3f %% |\n", a.median, a.min, a.max);
    std::printf("| recording (--record) | %.3f %% | %.3f %% | %.3f %% |\n", b.median, b.min, b.max);
    const double more = b.median - a.median;
    std::printf("| recording costs | %+.3f points | | |\n\nTarget: at most 0.1 point more: %s.%s\n", more, more <= 0.1 ? "met" : "**missed**",
                dropped > 0 ? (" " + std::to_string(dropped) + " bytes dropped unread.").c_str() : "");
    return 0;
}

}  // namespace bench
