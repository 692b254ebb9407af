#pragma once
// Median, 95th percentile and range of a set of measurements.

#include <vector>

namespace bench {

struct Stats {
    double median = 0, p95 = 0, min = 0, max = 0, mean = 0;
};

Stats statsOf(std::vector<double> values);

}  // namespace bench
