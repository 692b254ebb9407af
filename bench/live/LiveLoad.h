#pragma once
// CPU share, wake-ups and resident memory of the program while it shows a live line.

#include <map>
#include <string>
#include <vector>

#include "KivrelRun.h"
#include "LineFeed.h"
#include "ProcessFigures.h"
#include "XServer.h"

namespace bench {

struct LiveFigures {
    double cpuShare = 0;      // of one core, kivrel, all threads
    double xvfbShare = 0;     // of one core, the X server (it receives what kivrel paints)
    double wakeUps = 0;       // a second, kivrel, all threads: sleeps and preemptions
    double preemptions = 0;   // a second, of those
    double pooledWakeUps = 0; // a second, the toolkit's pooled helper threads
    std::map<std::string, double> cpuShareByThread;  // of one core, by thread name
    long peakKb = 0;
    long rssKb = 0;
    long anonKb = 0, fileKb = 0, shmemKb = 0;  // of rssKb: anonymous, file pages, shared memory
    long long dropped = 0;    // bytes the program left unread so long that the line lost them
    Rect view;
};

// The figures of a run between two samples of the program's threads, beside the X server's
// activity over the same span; the program's memory as it is now.
LiveFigures figuresBetween(const KivrelRun& kivrel, const ThreadsSample& from, const ThreadsSample& to, const Activity& xserver);

// Runs the program maximized for the given seconds on a line that carries nothing (period 0) or
// the wave's bytes at the given rate in chunks of the given period; extraArguments go to the program.
LiveFigures measureLive(XServer& screen, const std::string& program, double periodMs, int seconds,
                        const std::vector<std::string>& extraArguments = {}, double bytesPerSecond = 960, Wave wave = Wave::Random);

}  // namespace bench
