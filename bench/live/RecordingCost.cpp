/*
 * Runs each program alternately without and with a recording and prints what the recording adds as
 * Markdown tables. The runs are collected per program in two parallel vectors, indexed like the
 * list of programs, and only their medians and ranges are printed. A missed target shows in the
 * table but does not change the exit status, which is 1 only when the temporary folder cannot be
 * made.
 */
#include "RecordingCost.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "LiveLoad.h"
#include "ProcessFigures.h"
#include "Stats.h"

namespace bench {

namespace {

constexpr double kCostTarget = 0.1;  // points of one core

// Picks one figure out of each run and hands the values to the bench::statsOf of Stats.h. The
// qualification is needed, as this overload hides the other one inside the unnamed namespace.
Stats statsOf(const std::vector<LiveFigures>& runs, double (*figure)(const LiveFigures&))
{
    std::vector<double> values;
    for (const LiveFigures& r : runs)
        values.push_back(figure(r));
    return bench::statsOf(values);
}

// The shares are fractions of one core; the tables and kCostTarget are in percent.
double cpuPercent(const LiveFigures& f) { return 100 * f.cpuShare; }
double wakeUps(const LiveFigures& f) { return f.wakeUps; }

// The median share of one thread name over the runs, in % of one core (0 where it did not run).
double threadMedian(const std::vector<LiveFigures>& runs, const std::string& name)
{
    std::vector<double> values;
    for (const LiveFigures& r : runs) {
        const auto it = r.cpuShareByThread.find(name);
        // A run without the thread counts as 0 instead of being left out, so the median is over
        // all runs: 0, 0 and 0.4 give 0.
        values.push_back(it == r.cpuShareByThread.end() ? 0 : 100 * it->second);
    }
    return bench::statsOf(values).median;
}

}  // namespace

int reportRecordingCost(const std::vector<Program>& programs, int seconds, int rounds)
{
    char folder[] = "/tmp/kivrel-bench-record-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("kivrel-bench-live: mkdtemp");
        return 1;
    }
    // One path serves every recording run and is removed once at the end.
    const std::string file = std::string(folder) + "/line.wav";
    const double loadBefore = loadAverage();
    std::vector<std::vector<LiveFigures>> plain(programs.size()), recording(programs.size());
    long long dropped = 0;
    {
        // One X server serves all runs and is gone before the second load average is taken.
        XServer screen(1920, 1080);
        for (int round = 0; round < rounds; ++round) {
            for (size_t p = 0; p < programs.size(); ++p) {
                // The two ways run back to back within a round, so a slow change in the machine's
                // load touches both about equally. The defaults of measureLive give random bytes
                // at 960 bytes/s.
                plain[p].push_back(measureLive(screen, programs[p].path, 50, seconds));
                recording[p].push_back(measureLive(screen, programs[p].path, 50, seconds, {"--record=" + file}));
                dropped += plain[p].back().dropped + recording[p].back().dropped;
            }
        }
    }
    const double loadAfter = loadAverage();
    // The file has to go first, since rmdir removes only an empty folder.
    unlink(file.c_str());
    rmdir(folder);

    std::printf("Load average %.2f before, %.2f after; 1920 × 1080, random bytes at 960 bytes/s every 50 ms, "
                "%d rounds of %d s each way, turn about.\n",
                loadBefore, loadAfter, rounds, seconds);
    for (const Program& p : programs)
        std::printf("%s: `%s`.\n", p.label.c_str(), p.path.c_str());
    std::printf("\n| program | CPU share of one core, not recording | recording (--record) | recording costs | wake-ups a second, not recording / recording | target |\n"
                "|---|---:|---:|---:|---:|---|\n");
    for (size_t p = 0; p < programs.size(); ++p) {
        const Stats a = statsOf(plain[p], cpuPercent), b = statsOf(recording[p], cpuPercent);
        // The difference of the medians, not the median of the differences: 2.133 % and 2.201 %
        // give +0.068 points, within the target of 0.1.
        const double more = b.median - a.median;
        std::printf("| %s | %s | %s | %+.3f points | %.1f / %.1f | ≤ %+.1f point: %s |\n", programs[p].label.c_str(), percentRange(a).c_str(),
                    percentRange(b).c_str(), more, statsOf(plain[p], wakeUps).median, statsOf(recording[p], wakeUps).median, kCostTarget,
                    more <= kCostTarget ? "met" : "**missed**");
    }
    // Where the difference lies: each thread's median share, not recording → recording.
    std::printf("\n| program | thread | not recording | recording |\n|---|---|---:|---:|\n");
    for (size_t p = 0; p < programs.size(); ++p) {
        // The names of both ways together, sorted and without duplicates, so a thread that runs
        // only while recording still gets its row, with 0 on the other side.
        std::set<std::string> names;
        for (const auto* runs : {&plain[p], &recording[p]})
            for (const LiveFigures& r : *runs)
                for (const auto& [name, share] : r.cpuShareByThread)
                    names.insert(name);
        for (const std::string& name : names)
            std::printf("| %s | %s | %.3f %% | %.3f %% |\n", programs[p].label.c_str(), name.c_str(), threadMedian(plain[p], name),
                        threadMedian(recording[p], name));
    }
    if (dropped > 0)
        std::printf("\n%lld bytes dropped unread.\n", dropped);
    std::printf("\n");
    return 0;
}

}  // namespace bench
