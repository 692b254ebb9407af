#pragma once
// What /proc and the kernel tell about a process and the machine.

#include <sys/types.h>

#include "BenchSupport.h"

namespace bench {

struct CpuSample {
    double cpuSeconds = 0;
    Clock::time_point at;
};

// The processor time the process used so far, user and system.
CpuSample cpuOf(pid_t pid);
// A figure of /proc/PID/status in kB (VmHWM, VmRSS), or -1.
long statusKb(pid_t pid, const char* key);
double loadAverage();

}  // namespace bench
