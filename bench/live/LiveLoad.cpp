/*
 * Runs the program on a pseudo-terminal and turns two samples of its threads into LiveFigures.
 * measureLive starts the program, feeds the line through start-up, samples, feeds it for the
 * measured span and samples again; figuresBetween then does the arithmetic. Memory is read from
 * the process itself, not from the samples, so figuresBetween has to run while the program is
 * still alive.
 */
#include "LiveLoad.h"

#include <cstdio>
#include <optional>

#include "BenchSupport.h"
#include "KivrelRun.h"
#include "LineFeed.h"
#include "ProcessFigures.h"
#include "PseudoTerminal.h"

namespace bench {

LiveFigures figuresBetween(const KivrelRun& kivrel, const ThreadsSample& from, const ThreadsSample& to, const Activity& xserver)
{
    const Activity activity = activityBetween(from, to);
    LiveFigures figures;
    figures.cpuShare = activity.cpuShare();
    figures.xvfbShare = xserver.cpuShare();
    figures.wakeUps = activity.wakeUpsPerSecond();
    figures.preemptions = activity.preemptionsPerSecond();
    figures.pooledWakeUps = activityBetween(from, to, "Thread (pooled)").wakeUpsPerSecond();
    figures.cpuShareByThread = cpuShareByThreadName(from, to);
    // Memory is a reading of this moment, not a difference; a key that is not found gives -1.
    figures.peakKb = statusKb(kivrel.process.pid(), "VmHWM");
    figures.rssKb = statusKb(kivrel.process.pid(), "VmRSS");
    figures.anonKb = statusKb(kivrel.process.pid(), "RssAnon");
    figures.fileKb = statusKb(kivrel.process.pid(), "RssFile");
    figures.shmemKb = statusKb(kivrel.process.pid(), "RssShmem");
    figures.view = kivrel.view;
    return figures;
}

LiveFigures measureLive(XServer& screen, const std::string& program, double periodMs, int seconds, const std::vector<std::string>& extraArguments,
                        double bytesPerSecond, Wave wave)
{
    std::fprintf(stderr, "%s at %d x %d, %s, %d s...\n", program.c_str(), screen.width(), screen.height(),
                 periodMs > 0 ? (std::to_string(int(bytesPerSecond)) + " bytes/s every " + std::to_string(int(periodMs)) + " ms").c_str() : "quiet line",
                 seconds);
    // Declared before kivrel and feed, so it is destroyed after both; the feed keeps a reference
    // to it.
    PseudoTerminal line;
    KivrelRun kivrel;
    kivrel.extraArguments = extraArguments;
    kivrel.startOn(screen, program, line);
    std::optional<LineFeed> feed;
    if (periodMs > 0)
        feed.emplace(line, periodMs, 0x10, 0xF0, bytesPerSecond, wave);
    // Without a feed the time is slept through, so a quiet line gets the same start-up and the
    // same span.
    const auto wait = [&](double ms) { feed ? feed->run(ms) : sleepMs(ms); };
    wait(2000);  // past start-up: the figures are for the steady state
    const ThreadsSample from = threadsOf(kivrel.process.pid());
    const ThreadsSample serverFrom = threadsOf(screen.serverPid());
    wait(seconds * 1000.0);
    const ThreadsSample to = threadsOf(kivrel.process.pid());
    std::fprintf(stderr, "  wake-ups a second by thread: %s\n", wakeUpsByThread(from, to).c_str());
    // The server's span ends slightly later than the program's, but each activity is divided by
    // its own seconds, so the shares stay comparable.
    const Activity server = activityBetween(serverFrom, threadsOf(screen.serverPid()));
    LiveFigures figures = figuresBetween(kivrel, from, to, server);
    figures.dropped = feed ? feed->dropped() : 0;
    return figures;
}

}  // namespace bench
