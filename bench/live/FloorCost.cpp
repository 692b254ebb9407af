/*
 * Measures each program and the floor on two screen sizes, then prints all the figures as one
 * Markdown table. The first loop of reportFloor only gathers, into vectors indexed by size,
 * program and feed; the second turns the rounds into medians and ranges through the cell helpers
 * and row(). Memory of a program is set against the floor's median peak on the same screen size.
 * At least one program and one round are needed, because the heading and the resident row read the
 * last round with back().
 */
#include "FloorCost.h"

#include <cstdio>
#include <functional>

#include "LiveLoad.h"
#include "ProcessFigures.h"
#include "StartTime.h"
#include "Stats.h"

namespace bench {

namespace {

// Above the floor's peak at 3840 x 2160, what the program may keep beside its back buffer.
constexpr double kAboveFloorTargetMb = 8;

struct Feed {
    const char* name;
    double periodMs;
};
// The quiet line has to stay first: the row of resident memory by kind reads feed 0 and names it a
// quiet line.
const Feed kFloorFeeds[] = {{"quiet line", 0}, {"random, 960 bytes/s every 50 ms", 50}};

// The figures come in units of 1024 bytes, so 8192 becomes 8 MB.
double mb(long kb) { return double(kb) / 1024; }

// A pattern may use fewer than three values, since printf ignores surplus arguments; a text longer
// than 95 bytes is cut.
std::string text(const char* pattern, double a, double b = 0, double c = 0)
{
    char cell[96];
    std::snprintf(cell, sizeof cell, pattern, a, b, c);
    return cell;
}

// "97.3 MB (97.2–97.4)": the median and range of the rounds' peaks.
std::string peakCell(const std::vector<LiveFigures>& runs)
{
    std::vector<double> peaks;
    for (const LiveFigures& r : runs)
        peaks.push_back(mb(r.peakKb));
    const Stats s = statsOf(peaks);
    return text("%.1f MB (%.1f–%.1f)", s.median, s.min, s.max);
}

double medianPeak(const std::vector<LiveFigures>& runs)
{
    std::vector<double> peaks;
    for (const LiveFigures& r : runs)
        peaks.push_back(mb(r.peakKb));
    return statsOf(peaks).median;
}

// What is resident at the end of the last round: anonymous / file pages / shared memory (the
// window's store, which the X server shares).
std::string kindsCell(const std::vector<LiveFigures>& runs)
{
    const LiveFigures& r = runs.back();
    return text("%.1f / %.1f / %.1f MB", mb(r.anonKb), mb(r.fileKb), mb(r.shmemKb));
}

// The number of cells must be that of the programs plus one for the floor, or the line does not
// fit the table's header.
void row(const std::string& figure, const std::vector<std::string>& cells, const std::string& target)
{
    std::printf("| %s |", figure.c_str());
    for (const std::string& cell : cells)
        std::printf(" %s |", cell.c_str());
    std::printf(" %s |\n", target.c_str());
}

}  // namespace

int reportFloor(const std::vector<Program>& programs, const std::string& floor, int seconds, int rounds, int startRuns)
{
    // Read before the first run, because the runs themselves raise the load; the second reading is
    // taken when the report is printed.
    const double loadBefore = loadAverage();
    const std::vector<std::pair<int, int>> sizes{{1920, 1080}, {3840, 2160}};
    // [size][program][feed] and [size] for the floor, every round's figures.
    std::vector<std::vector<std::vector<std::vector<LiveFigures>>>> runs(sizes.size());
    std::vector<std::vector<LiveFigures>> floorRuns(sizes.size());
    std::vector<std::vector<double>> starts;
    std::vector<double> floorStarts;
    for (size_t s = 0; s < sizes.size(); ++s) {
        // Each size has an X server of its own, which lives for one pass of this loop.
        XServer screen(sizes[s].first, sizes[s].second);
        runs[s].assign(programs.size(), std::vector<std::vector<LiveFigures>>(std::size(kFloorFeeds)));
        for (int round = 0; round < rounds; ++round) {
            // Programs alternate inside each feed and round instead of running in blocks, so a
            // slow drift of the machine falls on all of them alike.
            for (size_t f = 0; f < std::size(kFloorFeeds); ++f)
                for (size_t p = 0; p < programs.size(); ++p)
                    runs[s][p][f].push_back(measureLive(screen, programs[p].path, kFloorFeeds[f].periodMs, seconds));
            // The floor runs once a round and on a quiet line only; this one series is the
            // baseline for both feeds.
            floorRuns[s].push_back(measureLive(screen, floor, 0, seconds));
        }
        // Starts are measured on the first size only. The last row of the table names that size in
        // fixed text, so the two have to change together.
        if (s > 0)
            continue;
        for (const Program& p : programs)
            starts.push_back(measureStart(screen, p.path, startRuns));
        floorStarts = measureStart(screen, floor, startRuns);
    }

    std::printf("Load average %.2f before, %.2f after; %d rounds of %d s a run, turn about; maximized views %d × %d and %d × %d.\n",
                loadBefore, loadAverage(), rounds, seconds, runs[0][0][0].back().view.width, runs[0][0][0].back().view.height,
                runs[1][0][0].back().view.width, runs[1][0][0].back().view.height);
    for (const Program& p : programs)
        std::printf("%s: `%s`.\n", p.label.c_str(), p.path.c_str());
    std::printf("floor: `%s`.\n\n| figure |", floor.c_str());
    for (const Program& p : programs)
        std::printf(" %s |", p.label.c_str());
    std::printf(" floor | target |\n|---|");
    // One column for each program and one more for the floor, hence the <=: two programs give
    // three right-aligned columns.
    for (size_t i = 0; i <= programs.size(); ++i)
        std::printf("---:|");
    std::printf("---|\n");

    // Builds the cells of a row in the header's order: the programs as given, then the floor.
    const auto cells = [&](const std::function<std::string(size_t)>& ofProgram, const std::string& ofFloor) {
        std::vector<std::string> all;
        for (size_t p = 0; p < programs.size(); ++p)
            all.push_back(ofProgram(p));
        all.push_back(ofFloor);
        return all;
    };
    for (size_t s = 0; s < sizes.size(); ++s) {
        const std::string screen = std::to_string(sizes[s].first) + " × " + std::to_string(sizes[s].second);
        // Medians are compared, not single rounds: a program at 104.0 MB beside a floor of 97.3 MB
        // shows as +6.7 MB.
        const double floorPeak = medianPeak(floorRuns[s]);
        const bool judged = s + 1 == sizes.size();
        for (size_t f = 0; f < std::size(kFloorFeeds); ++f) {
            bool met = true;
            row("peak resident memory (VmHWM), " + screen + ", " + kFloorFeeds[f].name, cells([&](size_t p) {
                    const double above = medianPeak(runs[s][p][f]) - floorPeak;
                    met = met && above <= kAboveFloorTargetMb;
                    return peakCell(runs[s][p][f]) + text(", %+.1f MB over the floor", above);
                }, peakCell(floorRuns[s])),
                judged ? text("≤ floor + %g MB: ", kAboveFloorTargetMb) + (met ? "met" : "**missed**") : "");
        }
        row("resident at the end, anonymous / files / shared, " + screen + ", quiet line",
            cells([&](size_t p) { return kindsCell(runs[s][p][0]); }, kindsCell(floorRuns[s])), "");
    }
    const Stats floorStart = statsOf(floorStarts);
    row("start to first painted frame, 1920 × 1080, median of " + std::to_string(startRuns), cells([&](size_t p) {
            const Stats st = statsOf(starts[p]);
            return text("%.0f ms (%.0f–%.0f)", st.median, st.min, st.max);
        }, text("%.0f ms (%.0f–%.0f)", floorStart.median, floorStart.min, floorStart.max)),
        "");
    std::printf("\n");
    // The figures are only reported: the status is 0 whatever they say.
    return 0;
}

}  // namespace bench
