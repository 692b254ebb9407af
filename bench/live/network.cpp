// The program's CPU share at 960 bytes/s over rfc2217:// (a pseudo-terminal served by ser2net)
// beside the same feed read from the pseudo-terminal directly, turn about, in one sitting, at
// 1920 x 1080. Prints a Markdown table on stdout, progress on stderr.
//   kivrel-bench-network [--seconds=N] [--rounds=N]

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "LiveLoad.h"
#include "NetworkLoad.h"
#include "ProcessFigures.h"
#include "Stats.h"

using namespace bench;

namespace {

// Passed to both measurements, so that the two ways of reading get the same rhythm. The report
// text below states it as 50 ms by hand.
constexpr double kPeriodMs = 50;
constexpr double kRatioTarget = 1.2;

// Takes a copy, so sorting leaves the caller's order alone. An even count averages the two middle
// values: 1, 2, 3, 4 gives 2.5. The list must not be empty, which holds because at least one round
// is run.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    int seconds = 20, rounds = 3;
    for (int i = 1; i < argc; ++i) {
        // The 10 here and the 9 below are the lengths of the prefixes, used both to compare and to
        // find the number behind them.
        if (std::strncmp(argv[i], "--seconds=", 10) == 0)
            seconds = std::max(1, std::atoi(argv[i] + 10));
        else if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
        else {
            std::puts("usage: kivrel-bench-network [--seconds=N] [--rounds=N]");
            return 2;
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    const double loadBefore = loadAverage();
    std::vector<double> local, network, localWake, networkWake;
    long localPeak = 0, networkPeak = 0;
    {
        // The inner block ends the server's life before the report is made.
        XServer screen(1920, 1080);
        for (int r = 0; r < rounds; ++r) {
            // Both ways are measured in each round, so a drift of the machine reaches both.
            const LiveFigures pty = measureLive(screen, KIVREL_PROGRAM, kPeriodMs, seconds);
            const LiveFigures rfc = measureLiveOverRfc2217(screen, KIVREL_PROGRAM, kPeriodMs, seconds);
            local.push_back(100 * pty.cpuShare);
            network.push_back(100 * rfc.cpuShare);
            localWake.push_back(pty.wakeUps);
            networkWake.push_back(rfc.wakeUps);
            // Memory keeps the highest peak of all rounds, while CPU and wake-ups are reported as
            // medians.
            localPeak = std::max(localPeak, pty.peakKb);
            networkPeak = std::max(networkPeak, rfc.peakKb);
        }
    }
    // Divides the medians, not round by round: 1.0 % against 0.9 % gives 1.11 and meets the target
    // of 1.2.
    const double ratio = median(network) / median(local);
    std::printf("Load average %.2f before, %.2f after; %d rounds of %d s each, turn about, 1920 × 1080, random bytes at 960 "
                "bytes/s every 50 ms.\n\n",
                loadBefore, loadAverage(), rounds, seconds);
    std::printf("| figure | pseudo-terminal | rfc2217:// through ser2net | target |\n|---|---:|---:|---|\n");
    std::printf("| CPU share of one core (median) | %.3f %% | %.3f %% | rfc2217 within %.1f× of the pseudo-terminal: %.2f×, %s |\n",
                median(local), median(network), kRatioTarget, ratio, ratio <= kRatioTarget ? "met" : "**missed**");
    std::printf("| wake-ups a second (median) | %.1f | %.1f | |\n", median(localWake), median(networkWake));
    std::printf("| peak resident memory (VmHWM) | %.1f MB | %.1f MB | |\n", localPeak / 1024.0, networkPeak / 1024.0);
    return 0;
}
