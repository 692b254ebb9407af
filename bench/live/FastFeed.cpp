#include "FastFeed.h"

#include <atomic>
#include <cstdio>
#include <thread>

#include "BenchSupport.h"
#include "KivrelRun.h"
#include "ProcessFigures.h"
#include "PseudoTerminal.h"
#include "view/PlotLayout.h"

namespace bench {

namespace {

constexpr double kLevelMs = 1000;
constexpr int kLevels = 10;
constexpr int kMaxChunk = 4096;

// Level k alternates between two values 16 apart, in a band of its own: the value between them is
// crossed by the trace of that level only, so a probe there cannot be red from another second.
unsigned char levelValue(int level, long long index) { return static_cast<unsigned char>(0x08 + 0x18 * (level % kLevels) + 0x10 * (index % 2)); }
unsigned char probeValue(int level) { return static_cast<unsigned char>(0x08 + 0x18 * (level % kLevels) + 0x08); }

// Sends the flow on its schedule until `seconds` passed; a write the terminal cannot take yet
// blocks, so the board falls behind its schedule as a held-back board does.
void sendFlow(PseudoTerminal& line, double bytesPerSecond, int seconds, Clock::time_point start, std::atomic<long long>& written)
{
    std::vector<unsigned char> chunk;
    long long sent = 0;
    const auto end = start + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        const long long owed = (long long)(bytesPerSecond * std::chrono::duration<double>(Clock::now() - start).count());
        if (owed <= sent) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            continue;
        }
        chunk.resize(size_t(std::min<long long>(owed - sent, kMaxChunk)));
        for (size_t i = 0; i < chunk.size(); ++i) {
            const long long index = sent + (long long)i;
            chunk[i] = levelValue(int(double(index) / bytesPerSecond * 1000 / kLevelMs), index);
        }
        if (!line.write(chunk.data(), chunk.size()))
            fail("write to the pseudo-terminal failed");
        sent += (long long)chunk.size();
        written = sent;
    }
}

}  // namespace

FastFeedFigures measureFastFeed(XServer& screen, const std::string& program, double bytesPerSecond, int seconds)
{
    std::fprintf(stderr, "%s: %.0f bytes/s offered for %d s...\n", program.c_str(), bytesPerSecond, seconds);
    PseudoTerminal line;
    KivrelRun kivrel;
    kivrel.startOn(screen, program, line);
    const PlotLayout layout = ComputePlotLayout(CRect{0, 0, kivrel.view.width, kivrel.view.height});
    const int x = kivrel.view.x + TRACE_LEFT + layout.ringLength / 2;

    FastFeedFigures figures;
    std::atomic<long long> written{0};
    const ThreadsSample from = threadsOf(kivrel.process.pid());
    const auto start = Clock::now();
    std::thread board(sendFlow, std::ref(line), bytesPerSecond, seconds, start, std::ref(written));
    // Each change of level is due at a whole second: it shows when the new level's probe turns red.
    for (int level = 1; level < seconds; ++level) {
        const auto due = start + std::chrono::milliseconds(int(level * kLevelMs));
        std::this_thread::sleep_until(due);
        const int y = kivrel.view.y + SampleY(layout, probeValue(level));
        bool seen = false;
        while (!seen && msSince(due) < 2 * kLevelMs) {
            seen = screen.pixel(x, y) == kTrace;
            if (!seen)
                sleepMs(1);
        }
        if (seen)
            figures.changeMs.push_back(msSince(due));
        else
            ++figures.changeTimeouts;
    }
    board.join();
    const int pending = line.pendingOnSlave();
    const ThreadsSample to = threadsOf(kivrel.process.pid());
    figures.cpuShare = activityBetween(from, to).cpuShare();
    figures.offered = bytesPerSecond * seconds;
    figures.taken = double(written.load() - std::max(pending, 0));
    return figures;
}

}  // namespace bench
