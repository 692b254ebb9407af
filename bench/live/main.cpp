// Live figures of the real program on an X server of its own (Xvfb with openbox): CPU share,
// wake-ups and peak memory with the port open and quiet and while random bytes arrive at
// 960 bytes/s, at 1920 x 1080 and 3840 x 2160; at 1920 x 1080 also byte-to-pixel latencies and
// the time from start to the first painted frame. Several builds of the program can be measured
// in one sitting, turn about, one column each. Prints a Markdown report on stdout, progress on
// stderr.

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "FastFeed.h"
#include "FloorCost.h"
#include "Latency.h"
#include "LiveLoad.h"
#include "ProcessFigures.h"
#include "RecordingCost.h"
#include "StartTime.h"
#include "Stats.h"
#include "TextLinesCost.h"
#include "TimeBaseCost.h"

using namespace bench;

namespace {

// Holds the defaults for whatever the command line leaves out. The mode flags are independent of
// each other; main tests them in a fixed order and the first one set wins: recording, time base,
// text lines, floor, fast only, start only.
struct Options {
    std::vector<Program> programs;
    int liveSeconds = 20;
    int latencyTrials = 200;
    int quietTrials = 20;
    int flowTrials = 40;
    int startRuns = 10;
    int rounds = 3;  // of the modes that compare turn about
    bool fastOnly = false;
    double fastBytesPerSecond = 500000;
    bool startOnly = false;
    bool recordingOnly = false;
    bool timeBaseOnly = false;
    bool textLinesOnly = false;
    // An empty string means the mode is off, so parse accepts no empty path for it.
    std::string floor;  // --floor: the bare window measured beside the program
};

// A native-USB board's flow (500 000 bytes/s unless --fast-rate says otherwise), and what the
// program must keep up with.
constexpr int kFastSeconds = 10;
// The two are judged in opposite directions: the share taken, in percent, must reach at least its
// figure, while the worst delay, in milliseconds, may be at most its figure.
constexpr double kTakenTarget = 95, kChangeTarget = 500;

// The line's feeds, with targets in % of one core and wake-ups a second for 1920 x 1080 and
// 3840 x 2160 (none where no target is set).
struct Feed {
    const char* name;
    double periodMs;  // 0: the port open and nothing arriving
    // CPU targets are in percent, but LiveFigures holds the share as a fraction, so main
    // multiplies by 100 before comparing: 0.025 is 2.5 % and just meets a target of 2.5. An empty
    // optional leaves the cell without a verdict.
    std::optional<double> cpuFullHd, cpuUhd, wakeUps;
    // Comes last with a default so that only a feed with another rate has to name it. Rate times
    // period gives the chunk: 960 × 0.05 s = 48 bytes, 9600 × 0.05 s = 480 bytes, and 960 × 0.01 s
    // = 9.6, hence 9 or 10.
    double bytesPerSecond = 960;
};
// The position in this array is the feed's index in ScreenFigures::live. A feed inserted or moved
// here shifts the indices named just below.
const Feed kFeeds[] = {
    {"quiet line", 0, 0.05, 0.05, 3},
    {"random, 960 bytes/s every 10 ms (9 or 10 bytes)", 10, 2.5, std::nullopt, std::nullopt},
    {"random, 960 bytes/s every 50 ms (48 bytes)", 50, 1.5, 2.5, std::nullopt},
    // A board that sends ten times the rate the line is set to: a pseudo-terminal does not hold it back.
    {"random, 480 bytes every 50 ms", 50, 3, std::nullopt, std::nullopt, 9600},
};
// Positions in kFeeds, used for the rows that pick out one feed or compare two. They must follow
// any reordering of the array.
constexpr int kTenMsFeed = 1, kFiftyMsFeed = 2, kBurstFeed = 3;
constexpr double kWakeUpRatioTarget = 1.25;
// Compared with the peak in KB divided by 1024, so the limit is 46080 KB.
constexpr double kPeakMbTarget = 45;
constexpr double kStartMsTarget = 100;

struct ScreenFigures {
    int width, height;
    // Filled by main in measuring order, feeds outside and programs inside, so both indices match
    // kFeeds and the programs' columns.
    std::vector<std::vector<LiveFigures>> live;  // [feed][program]
};

// Looks for the first line that starts with the key and returns what follows the colon and one
// blank: "model name : X" gives "X". A matching line must have that colon and blank. A file that
// cannot be opened or has no such line gives "?".
std::string firstLine(const std::string& path, const std::string& key)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return line.substr(line.find(':') + 2);
    return "?";
}

// The pattern must contain exactly one conversion, and that for a double. Cells with several
// numbers are joined from several calls.
std::string format(const char* pattern, double value)
{
    char text[64];
    // snprintf cuts the text at 63 characters and always ends it, so patterns have to stay short.
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// A table cell: the value, and whether it meets its target when there is one.
std::string judged(const std::string& value, std::optional<bool> met)
{
    // The outer optional says whether there is a target, the bool inside whether it was met.
    // Callers with a fixed target pass a plain bool, which converts to a filled optional.
    return met ? value + (*met ? ", met" : ", **missed**") : value;
}

// Prints one table line at once. The number of cells must equal the number of program columns in
// the header printed before, or the target lands under the wrong heading. An empty target still
// prints its cell.
void row(const std::string& figure, const std::vector<std::string>& cells, const std::string& target)
{
    std::printf("| %s |", figure.c_str());
    for (const std::string& cell : cells)
        std::printf(" %s |", cell.c_str());
    std::printf(" %s |\n", target.c_str());
}

std::string screenName(const ScreenFigures& s) { return std::to_string(s.width) + " × " + std::to_string(s.height); }

// The caller picks the statistic (median, worst, p95), so one set of figures can fill several
// rows. A trial that timed out fails the target whatever the value: 9.5 ms against 10 ms with one
// timeout reads "9.5 ms (1 timed out), **missed**".
std::string latencyCell(const LatencyFigures& f, double value, std::optional<double> target)
{
    std::string cell = format("%.1f ms", value);
    if (f.timeouts > 0)
        cell += " (" + std::to_string(f.timeouts) + " timed out)";
    // The bool is wrapped explicitly because a bool and std::nullopt have no common type for the
    // conditional operator.
    return judged(cell, target ? std::optional<bool>(value <= *target && f.timeouts == 0) : std::nullopt);
}

// Calls cellOf with 0, 1, 2 and so on, so that cell p stands in the column of program p.
template <typename CellOf>
std::vector<std::string> cellsOf(size_t programs, const CellOf& cellOf)
{
    std::vector<std::string> cells;
    for (size_t p = 0; p < programs; ++p)
        cells.push_back(cellOf(p));
    return cells;
}

// Adds the fast feed's rows to a table whose header is already printed, both for --fast-only and
// at the end of the full report. It takes the number of cells from the figures, so there must be
// one entry for each program, in column order.
void fastFeedRows(const std::vector<FastFeedFigures>& fast, double bytesPerSecond)
{
    const std::string feed = format("%.0f bytes/s", bytesPerSecond) + " for " + std::to_string(kFastSeconds) + " s, 1920 × 1080";
    row("share of " + feed + " taken", cellsOf(fast.size(), [&](size_t p) {
            const double share = 100 * fast[p].taken / fast[p].offered;
            return judged(format("%.1f %%", share), share >= kTakenTarget);
        }),
        format("≥ %g %%", kTakenTarget));
    row("CPU share of one core, " + feed, cellsOf(fast.size(), [&](size_t p) { return format("%.1f %%", 100 * fast[p].cpuShare); }), "");
    row("change of level → on screen, worst of " + std::to_string(kFastSeconds - 1) + ", " + feed, cellsOf(fast.size(), [&](size_t p) {
            const FastFeedFigures& f = fast[p];
            // With no change seen at all there is no worst or median to show, so the cell is a
            // dash and statsOf is not asked about an empty list.
            std::string cell = f.changeMs.empty() ? std::string("-") : format("%.0f ms", statsOf(f.changeMs).max) + format(" (median %.0f)", statsOf(f.changeMs).median);
            if (f.changeTimeouts > 0)
                cell += " (" + std::to_string(f.changeTimeouts) + " not within 2 s)";
            // The worst change is judged, not the median. The check for an empty list stands first
            // so that statsOf is skipped then, and a run without a single measured change counts
            // as missed, as does one with a timeout.
            return judged(cell, !f.changeMs.empty() && f.changeTimeouts == 0 && statsOf(f.changeMs).max <= kChangeTarget);
        }),
        format("≤ %g ms", kChangeTarget));
}

// The defaults and rates in this text are written by hand; a change in Options or kFeeds has to be
// repeated here.
void usage()
{
    std::puts("usage: kivrel-bench-live [--program=LABEL=PATH]... [--seconds=N] [--trials=N] [--quiet-trials=N]\n"
              "                         [--flow-trials=N] [--starts=N] [--rounds=N] [--recording | --time-base | --text-lines | --floor[=PATH]]\n"
              "                         [--fast-only | --start-only] [--fast-rate=BYTES_PER_SECOND]\n"
              "Runs kivrel maximized on Xvfb screens of 1920 x 1080 and 3840 x 2160 with openbox and prints a\n"
              "Markdown report: CPU share, wake-ups a second and peak memory with the port open and quiet, and\n"
              "with random bytes at 960 bytes/s in 10 ms and in 50 ms chunks and 480 bytes every 50 ms (N seconds\n"
              "each, default 20), with the toolkit's pooled threads' wake-ups for the last; at\n"
              "1920 x 1080 also byte-to-pixel latency of lone bytes 20 to 80 ms apart (default 200 trials), of a\n"
              "first byte after at least 1 s of quiet (default 20) and in a steady flow (default 40), and start\n"
              "to first paint (default 10 runs), and a board's 500 000 bytes/s (--fast-rate) for 10 s: share taken, CPU and\n"
              "time for a change of level to show (--fast-only: that alone; --start-only: start to first paint\n"
              "alone). Each --program adds a build of kivrel to measure, turn about with the others, in a column\n"
              "of its own (default: the kivrel built beside this benchmark).\n"
              "--recording measures only the CPU share (and each thread's) at 960 bytes/s with and without --record, --rounds\n"
              "(default 3) turn about.\n"
              "--time-base measures only the CPU share at 1920 x 1080 at Actual Size beside --zoom=64 (random bytes at\n"
              "960 and 11520 bytes/s) and beside --trigger=normal,rising,0x80,50 (sines of 200 and 200.37 samples at\n"
              "960 bytes/s), --rounds (default 3) turn about.\n"
              "--text-lines measures only the CPU share at 1920 x 1080 of text lines at 115200 baud (11520 bytes/s), \"123,456\" and eight\n"
              "channels of sines, read with --format=text beside the same bytes as bytes, --rounds (default 3) turn about.\n"
              "--floor measures only peak memory at 1920 x 1080 and 3840 x 2160 (quiet line and 960 bytes/s) and start\n"
              "to first paint beside a bare window with the same menus, toolbar, status bar and one back buffer\n"
              "(kivrel-floor, built beside this benchmark, or PATH), --rounds (default 3) turn about.");
}

// Returns false for an argument it does not know or cannot use, and main then prints the usage.
// After true there is at least one program, and each path to be run has passed the check for an
// executable file.
bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Gives an empty optional when the prefix does not match, which lets the chain below test
        // and bind in one step. atoi yields 0 for text that is no number, and max raises that to
        // 1, so "--rounds=0" and "--rounds=abc" both mean one round and no count is ever zero.
        const auto number = [&](const char* prefix) {
            return arg.rfind(prefix, 0) == 0 ? std::optional<int>(std::max(1, std::atoi(arg.c_str() + std::strlen(prefix)))) : std::nullopt;
        };
        if (arg.rfind("--program=", 0) == 0) {
            const std::string value = arg.substr(std::strlen("--program="));
            // Splits at the first equals sign, so a path may contain one but a label may not:
            // "new=/opt/a=b" gives the label "new" and the path "/opt/a=b".
            const size_t equals = value.find('=');
            // Refuses a value without an equals sign, with an empty label or with an empty path.
            if (equals == std::string::npos || equals == 0 || equals + 1 == value.size())
                return false;
            options.programs.push_back({value.substr(0, equals), value.substr(equals + 1)});
        } else if (const auto n = number("--seconds=")) {
            options.liveSeconds = *n;
        } else if (const auto n = number("--trials=")) {
            options.latencyTrials = *n;
        } else if (const auto n = number("--quiet-trials=")) {
            options.quietTrials = *n;
        } else if (const auto n = number("--flow-trials=")) {
            options.flowTrials = *n;
        } else if (const auto n = number("--rounds=")) {
            options.rounds = *n;
        } else if (const auto n = number("--starts=")) {
            options.startRuns = *n;
        } else if (arg == "--fast-only") {
            options.fastOnly = true;
        } else if (const auto n = number("--fast-rate=")) {
            // Read as a whole number like the counts, although the field is a double: 2.5 becomes
            // 2.
            options.fastBytesPerSecond = *n;
        } else if (arg == "--start-only") {
            options.startOnly = true;
        } else if (arg == "--recording") {
            options.recordingOnly = true;
        } else if (arg == "--time-base") {
            options.timeBaseOnly = true;
        } else if (arg == "--text-lines") {
            options.textLinesOnly = true;
        } else if (arg == "--floor") {
            // Without a path the mode uses the floor program whose path was set at build time.
            options.floor = KIVREL_FLOOR_PROGRAM;
        } else if (arg.rfind("--floor=", 0) == 0 && arg.size() > std::strlen("--floor=")) {
            options.floor = arg.substr(std::strlen("--floor="));
        } else {
            return false;
        }
    }
    // The default joins only when no program was named, so a single --program replaces it instead
    // of adding a second column.
    if (options.programs.empty())
        options.programs.push_back({"kivrel", KIVREL_PROGRAM});
    // Gathers the paths first, the floor's too, so that a wrong one stops the run before a long
    // measurement has begun.
    std::vector<std::string> paths;
    for (const Program& p : options.programs)
        paths.push_back(p.path);
    if (!options.floor.empty())
        paths.push_back(options.floor);
    for (const std::string& path : paths)
        if (access(path.c_str(), X_OK) != 0) {
            std::fprintf(stderr, "kivrel-bench-live: %s is not an executable file\n", path.c_str());
            // Leaves directly instead of returning false: the arguments were well formed, and the
            // usage text would bury the message.
            std::exit(2);
        }
    return true;
}

}  // namespace

// Runs one of the special modes and returns, or takes the full course: all measurements first,
// screen by screen, then the report from the stored figures. Nothing is printed on stdout here
// between two measurements, and the rows can follow another order than the runs.
int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        usage();
        // "--help" fails in parse like an unknown argument. Only when it stands alone does the
        // usage count as success; otherwise the exit code is 2.
        return argc == 2 && std::strcmp(argv[1], "--help") == 0 ? 0 : 2;
    }
    // A write to a pipe or socket whose reader has gone then fails with an error instead of ending
    // the benchmark by signal.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<Program>& programs = options.programs;
    if (options.recordingOnly)
        return reportRecordingCost(programs, options.liveSeconds, options.rounds);
    // This mode and the text-lines mode compare settings of one build, so only the first program
    // is measured and further ones are left out.
    if (options.timeBaseOnly)
        return reportTimeBaseCost(programs.front().path, options.liveSeconds, options.rounds);
    if (options.textLinesOnly)
        return reportTextLinesCost(programs.front().path, options.liveSeconds, options.rounds);
    if (!options.floor.empty())
        return reportFloor(programs, options.floor, options.liveSeconds, options.rounds, options.startRuns);

    // Read before any program is started here, so that the report can show how busy the machine
    // already was beside the value after the run.
    const double loadBefore = loadAverage();
    std::vector<FastFeedFigures> fast;
    if (options.fastOnly) {
        // One server serves all the programs in this mode, so each build meets the same screen.
        XServer screen(1920, 1080);
        for (const Program& p : programs)
            fast.push_back(measureFastFeed(screen, p.path, options.fastBytesPerSecond, kFastSeconds));
        std::printf("Load average %.2f before, %.2f after the run.\n\n| figure |", loadBefore, loadAverage());
        for (const Program& p : programs)
            std::printf(" %s (`%s`) |", p.label.c_str(), p.path.c_str());
        std::printf(" target |\n|---|");
        // One right-aligned column for each program, between the left column for the figure and
        // the last one for the target. The count must match the header above.
        for (size_t i = 0; i < programs.size(); ++i)
            std::printf("---:|");
        std::printf("---|\n");
        fastFeedRows(fast, options.fastBytesPerSecond);
        std::printf("\n");
        return 0;
    }
    if (options.startOnly) {
        XServer screen(1920, 1080);
        std::vector<Stats> starts;
        for (const Program& p : programs)
            starts.push_back(statsOf(measureStart(screen, p.path, options.startRuns)));
        std::printf("Load average %.2f before, %.2f after the run.\n\n", loadBefore, loadAverage());
        for (size_t p = 0; p < programs.size(); ++p)
            std::printf("%s: start to first painted frame, median of %d: %.0f ms (min %.0f, max %.0f)\n", programs[p].label.c_str(),
                        options.startRuns, starts[p].median, starts[p].min, starts[p].max);
        return 0;
    }
    // The order matters: the latency, start and fast-feed runs happen on the first screen only,
    // and the report takes the two view sizes from positions 0 and 1.
    std::vector<ScreenFigures> screens{{1920, 1080, {}}, {3840, 2160, {}}};
    std::vector<LatencyFigures> lone, quiet, flow;
    std::vector<std::vector<double>> starts;
    for (ScreenFigures& s : screens) {
        // Lives for one pass of the loop, so the first server is gone before the larger screen is
        // set up.
        XServer screen(s.width, s.height);
        // Programs change in the inner loop, so the builds are compared under the same feed
        // shortly after one another and a slow drift of the machine touches them alike.
        for (const Feed& feed : kFeeds) {
            // Opens the row for this feed; the results of the programs are then appended to it
            // through back().
            s.live.emplace_back();
            for (const Program& p : programs)
                s.live.back().push_back(measureLive(screen, p.path, feed.periodMs, options.liveSeconds, {}, feed.bytesPerSecond));
        }
        // Compares addresses to tell the first screen from the other. What follows is measured on
        // that one only, which leaves one entry per program in each of these lists.
        if (&s != &screens.front())
            continue;
        // The same measurement as for the lone bytes below, but with gaps of 1000 to 1100 ms
        // instead of 20 to 80 ms, which is why it has its own, smaller number of trials.
        for (const Program& p : programs)
            quiet.push_back(measureLoneBytes(screen, p.path, options.quietTrials, 1000, 1100));
        for (const Program& p : programs)
            flow.push_back(measureSteadyFlow(screen, p.path, options.flowTrials));
        for (const Program& p : programs)
            lone.push_back(measureLoneBytes(screen, p.path, options.latencyTrials, 20, 80));
        for (const Program& p : programs)
            starts.push_back(measureStart(screen, p.path, options.startRuns));
        for (const Program& p : programs)
            fast.push_back(measureFastFeed(screen, p.path, options.fastBytesPerSecond, kFastSeconds));
    }
    const double loadAfter = loadAverage();

    utsname system{};
    uname(&system);
    std::printf("Machine: %s, %ld logical CPUs, Linux %s; load average %.2f before, %.2f after the run.\n",
                firstLine("/proc/cpuinfo", "model name").c_str(), sysconf(_SC_NPROCESSORS_ONLN), system.release, loadBefore, loadAfter);
    for (const Program& p : programs)
        std::printf("%s: `%s`.\n", p.label.c_str(), p.path.c_str());
    // The view sizes come from the first feed of the first program and stand for all columns. The
    // indices hold because parse leaves at least one program.
    const Rect& fullHd = screens[0].live[0][0].view;
    const Rect& uhd = screens[1].live[0][0].view;
    std::printf("Screens: Xvfb 1920 × 1080 × 24 and 3840 × 2160 × 24 with openbox; maximized views %d × %d and %d × %d.\n\n",
                fullHd.width, fullHd.height, uhd.width, uhd.height);

    std::printf("| figure |");
    for (const Program& p : programs)
        std::printf(" %s |", p.label.c_str());
    std::printf(" target |\n|---|");
    for (size_t i = 0; i < programs.size(); ++i)
        std::printf("---:|");
    std::printf("---|\n");

    // Calls the given function at once for each column, so the lambdas below may capture loop
    // variables by reference.
    const auto perProgram = [&](const auto& cellOf) {
        std::vector<std::string> cells;
        for (size_t p = 0; p < programs.size(); ++p)
            cells.push_back(cellOf(p));
        return cells;
    };
    // Writes the target column from the same optional that judges the cells, so text and verdict
    // cannot drift apart. Without a target the cell stays empty.
    const auto limit = [](std::optional<double> target, const char* unit) { return target ? format("≤ %g", *target) + unit : std::string(); };
    const int seconds = options.liveSeconds;
    for (const ScreenFigures& s : screens) {
        for (size_t f = 0; f < std::size(kFeeds); ++f) {
            const std::optional<double> target = kFeeds[f].wakeUps;
            row("wake-ups a second, " + screenName(s) + ", " + kFeeds[f].name + ", " + std::to_string(seconds) + " s",
                perProgram([&](size_t p) {
                    const LiveFigures& l = s.live[f][p];
                    return judged(format("%.1f", l.wakeUps) + format(" (%.1f preempted)", l.preemptions),
                                  target ? std::optional<bool>(l.wakeUps <= *target) : std::nullopt);
                }),
                limit(target, ""));
        }
        // Shown for the burst feed alone. The last column names the expected value, but the cells
        // carry no verdict.
        row("pooled helper threads' wake-ups a second, " + screenName(s) + ", " + kFeeds[kBurstFeed].name,
            perProgram([&](size_t p) { return format("%.1f", s.live[kBurstFeed][p].pooledWakeUps); }), "0 (asleep)");
        // Tells whether smaller, more frequent chunks wake the program more often at the same byte
        // rate: 30 against 25 wake-ups gives 1.20 and is met, 40 against 25 gives 1.60 and is
        // missed.
        row("wake-ups, every 10 ms ÷ every 50 ms, " + screenName(s), perProgram([&](size_t p) {
                const double ratio = s.live[kTenMsFeed][p].wakeUps / s.live[kFiftyMsFeed][p].wakeUps;
                return judged(format("%.2f", ratio), ratio <= kWakeUpRatioTarget);
            }),
            format("≤ %g", kWakeUpRatioTarget));
    }
    for (const ScreenFigures& s : screens) {
        for (size_t f = 0; f < std::size(kFeeds); ++f) {
            // The width picks the target column of the feed; any width other than 1920 takes the
            // one for 3840 x 2160.
            const std::optional<double> target = s.width == 1920 ? kFeeds[f].cpuFullHd : kFeeds[f].cpuUhd;
            row("CPU share of one core, " + screenName(s) + ", " + kFeeds[f].name + ", " + std::to_string(seconds) + " s",
                perProgram([&](size_t p) {
                    const LiveFigures& l = s.live[f][p];
                    std::string cell = format("%.3f %%", 100 * l.cpuShare) + format(" (X server %.3f %%)", 100 * l.xvfbShare);
                    // Bytes that were never read cost the program no CPU time, so a low share with
                    // dropped bytes is shown as such and counted as missed.
                    if (l.dropped > 0)
                        cell += " (" + std::to_string(l.dropped) + " bytes dropped unread)";
                    return judged(cell, target ? std::optional<bool>(100 * l.cpuShare <= *target && l.dropped == 0) : std::nullopt);
                }),
                limit(target, " %"));
        }
    }
    for (const ScreenFigures& s : screens) {
        for (size_t f = 0; f < std::size(kFeeds); ++f) {
            // The memory target is set for the smaller screen only; the larger one gets its
            // figures without a verdict.
            const bool withTarget = s.width == 1920;
            row("peak resident memory (VmHWM), " + screenName(s) + ", " + kFeeds[f].name, perProgram([&](size_t p) {
                    const LiveFigures& l = s.live[f][p];
                    const double peakMb = double(l.peakKb) / 1024;
                    return judged(format("%.1f MB", peakMb) + format(" (at the end %.1f MB)", double(l.rssKb) / 1024),
                                  withTarget ? std::optional<bool>(peakMb <= kPeakMbTarget) : std::nullopt);
                }),
                withTarget ? format("≤ %g MB", kPeakMbTarget) : "");
        }
    }
    // The limit stands twice in this row and in the other latency rows, as a number for the
    // verdict and as text for the last column. Change both together.
    row("first byte after 1 to 1.1 s of quiet → on screen, median of " + std::to_string(options.quietTrials),
        perProgram([&](size_t p) { return latencyCell(quiet[p], statsOf(quiet[p].ms).median, 10); }), "≤ 10 ms");
    row("first byte after 1 to 1.1 s of quiet → on screen, worst",
        perProgram([&](size_t p) { return latencyCell(quiet[p], statsOf(quiet[p].ms).max, std::nullopt); }), "");
    row("steady flow (960 bytes/s every 10 ms) → on screen, worst of " + std::to_string(options.flowTrials),
        perProgram([&](size_t p) { return latencyCell(flow[p], statsOf(flow[p].ms).max, 55); }), "≤ 55 ms");
    row("steady flow → on screen, median", perProgram([&](size_t p) { return latencyCell(flow[p], statsOf(flow[p].ms).median, std::nullopt); }), "");
    row("lone bytes 20 to 80 ms apart → on screen, median of " + std::to_string(options.latencyTrials),
        perProgram([&](size_t p) { return latencyCell(lone[p], statsOf(lone[p].ms).median, 26); }), "≤ 26 ms");
    // The verdict is on p95. The maximum is appended after it for information, so a cell reads
    // like "41.0 ms, met (max 60.2)".
    row("lone bytes 20 to 80 ms apart → on screen, p95 (max)", perProgram([&](size_t p) {
            const Stats st = statsOf(lone[p].ms);
            return latencyCell(lone[p], st.p95, 52) + format(" (max %.1f)", st.max);
        }),
        "≤ 52 ms");
    // Only the median is judged; one slow start shows up in the maximum without failing the row.
    row("start to first painted frame, median of " + std::to_string(options.startRuns), perProgram([&](size_t p) {
            const Stats st = statsOf(starts[p]);
            return judged(format("%.0f ms", st.median) + format(" (min %.0f", st.min) + format(", max %.0f)", st.max), st.median <= kStartMsTarget);
        }),
        format("≤ %g ms", kStartMsTarget));
    // These figures were taken on the first screen, and the rows continue the same table, so no
    // header is printed again.
    fastFeedRows(fast, options.fastBytesPerSecond);
    std::printf("\n");
    return 0;
}
