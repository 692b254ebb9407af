/*
 * Measures and sleeps in fractional milliseconds on the benchmark's clock, and ends the whole
 * process with status 1 after printing the reason to stderr.
 */
#include "BenchSupport.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace bench {

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

void sleepMs(double ms) { std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms)); }

void fail(const std::string& why)
{
    std::fprintf(stderr, "kivrel-bench-live: %s\n", why.c_str());
    std::exit(1);
}

}  // namespace bench
