/*
 * Reads a process's counters from /proc and turns them into rates. threadsOf takes a snapshot of
 * counters that only grow, and activityBetween subtracts two snapshots and keeps the time between
 * them. The breakdowns by thread or name build a reduced end sample and pass it through the same
 * subtraction. That works because activityBetween walks the end sample only and ignores threads
 * found just in the first.
 */
#include "ProcessFigures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace bench {

namespace {

// The key must stand at the start of the line: "voluntary_ctxt_switches" is also the tail of
// "nonvoluntary_ctxt_switches". The + 1 skips the colon and strtoull the blanks after it. A
// missing file or key counts as 0.
unsigned long long statusCount(const std::string& path, const char* key)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::strtoull(line.c_str() + std::strlen(key) + 1, nullptr, 10);
    return 0;
}

}  // namespace

ThreadsSample threadsOf(pid_t pid)
{
    ThreadsSample sample;
    std::error_code error;
    // With the error code a process that is already gone gives an empty sample instead of an
    // exception.
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        const std::string dir = task.path().string();
        ThreadCounts counts;
        // schedstat: nanoseconds on a processor, to the nanosecond (stat's utime and stime come in
        // clock ticks, 0.05 % of a 20 s span each: too coarse for a quiet line).
        std::ifstream schedstat(dir + "/schedstat");
        // The first field is the time on a processor; if the file cannot be opened, runNs stays 0.
        schedstat >> counts.runNs;
        counts.sleeps = statusCount(dir + "/status", "voluntary_ctxt_switches");
        counts.preemptions = statusCount(dir + "/status", "nonvoluntary_ctxt_switches");
        const pid_t tid = pid_t(std::atoi(task.path().filename().c_str()));
        sample.threads[tid] = counts;
        std::ifstream comm(dir + "/comm");
        std::getline(comm, sample.names[tid]);
    }
    sample.at = Clock::now();
    return sample;
}

Activity activityBetween(const ThreadsSample& from, const ThreadsSample& to)
{
    Activity activity;
    for (const auto& [tid, now] : to.threads) {
        const auto before = from.threads.find(tid);
        // A thread born since the first sample starts from zero. For example, runNs going from
        // 1,000,000,000 to 1,500,000,000 over 20 s is a share of 0.025.
        const ThreadCounts then = before == from.threads.end() ? ThreadCounts{} : before->second;
        activity.counts.runNs += now.runNs - then.runNs;
        activity.counts.sleeps += now.sleeps - then.sleeps;
        activity.counts.preemptions += now.preemptions - then.preemptions;
    }
    activity.seconds = std::chrono::duration<double>(to.at - from.at).count();
    return activity;
}

Activity activityBetween(const ThreadsSample& from, const ThreadsSample& to, const std::string& threadName)
{
    // Only the end sample is filtered, by the names the threads have at the end; the time is
    // carried over for the division.
    ThreadsSample named{{}, {}, to.at};
    for (const auto& [tid, name] : to.names)
        if (name == threadName)
            named.threads.emplace(tid, to.threads.at(tid));
    return activityBetween(from, named);
}

std::map<std::string, double> cpuShareByThreadName(const ThreadsSample& from, const ThreadsSample& to)
{
    std::map<std::string, double> shares;
    // One thread at a time; threads that share a name add up in the same entry.
    for (const auto& [tid, name] : to.names)
        shares[name] += activityBetween(from, {{{tid, to.threads.at(tid)}}, {}, to.at}).cpuShare();
    return shares;
}

std::string wakeUpsByThread(const ThreadsSample& from, const ThreadsSample& to)
{
    std::vector<std::pair<double, std::string>> threads;
    for (const auto& [tid, name] : to.names) {
        ThreadsSample one{{{tid, to.threads.at(tid)}}, {}, to.at};
        const double perSecond = activityBetween(from, one).wakeUpsPerSecond();
        if (perSecond > 0)
            threads.emplace_back(perSecond, name);
    }
    // Sorting through reverse iterators leaves the largest rate first. Threads of the same name
    // keep separate entries here.
    std::sort(threads.rbegin(), threads.rend());
    std::string text;
    for (const auto& [perSecond, name] : threads) {
        char figure[32];
        std::snprintf(figure, sizeof figure, " %.1f", perSecond);
        text += (text.empty() ? "" : ", ") + name + figure;
    }
    return text;
}

// Unlike statusCount, answers -1 when nothing is found, so that a real 0 can be told apart.
// "VmRSS:   51200 kB" gives 51200, as atol stops at the unit.
long statusKb(pid_t pid, const char* key)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + std::strlen(key) + 1);
    return -1;
}

double loadAverage()
{
    // Only the first figure, the one-minute average, is asked for; it stays 0 if the call fails.
    double load[1] = {0};
    getloadavg(load, 1);
    return load[0];
}

}  // namespace bench
