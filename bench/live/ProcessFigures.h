#pragma once
// What /proc and the kernel tell about a process and the machine.

#include <sys/types.h>

#include <map>
#include <string>

#include "BenchSupport.h"

namespace bench {

// What the kernel counts for one thread, or summed over threads: time on a processor, and the
// times it left one, by going to sleep (each ends in a wake-up) or by being preempted.
struct ThreadCounts {
    unsigned long long runNs = 0;
    unsigned long long sleeps = 0;
    unsigned long long preemptions = 0;
};

struct ThreadsSample {
    std::map<pid_t, ThreadCounts> threads;
    std::map<pid_t, std::string> names;
    Clock::time_point at;
};

// Every thread of the process as it stands now.
ThreadsSample threadsOf(pid_t pid);

// What the threads alive at `to` did since `from`, summed; all of it for a thread born since. A
// thread that ended in between is missing from both: the program under test keeps its threads.
struct Activity {
    ThreadCounts counts;
    double seconds = 0;
    double cpuShare() const { return double(counts.runNs) / 1e9 / seconds; }
    double wakeUpsPerSecond() const { return double(counts.sleeps + counts.preemptions) / seconds; }
    double preemptionsPerSecond() const { return double(counts.preemptions) / seconds; }
};
Activity activityBetween(const ThreadsSample& from, const ThreadsSample& to);
// The same for the threads of one name only ("Thread (pooled)": the toolkit's helpers).
Activity activityBetween(const ThreadsSample& from, const ThreadsSample& to, const std::string& threadName);
// The CPU share of one core of each name's threads ("kivrel": the main thread), summed.
std::map<std::string, double> cpuShareByThreadName(const ThreadsSample& from, const ThreadsSample& to);
// Wake-ups a second of each thread that had any, busiest first ("name 12.3, other 0.1"): where
// the process's wake-ups come from.
std::string wakeUpsByThread(const ThreadsSample& from, const ThreadsSample& to);

// A figure of /proc/PID/status in kB (VmHWM, VmRSS), or -1.
long statusKb(pid_t pid, const char* key);
double loadAverage();

}  // namespace bench
