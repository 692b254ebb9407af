#include "acquisition/SampleSeries.h"

#include <atomic>

// Unique across every series of the process, so a copy that starts over never matches another.
quint64 NewSeriesGeneration()
{
    static std::atomic<quint64> next{1};
    return next++;
}
