#pragma once
// Median, 95th percentile and range of a set of measurements.

#include <string>
#include <vector>

namespace bench {

struct Stats {
    double median = 0, p95 = 0, min = 0, max = 0, mean = 0;
};

Stats statsOf(std::vector<double> values);

// A share in percent as the tables write it: "2.133 % (2.078–2.297)", the median and the range.
std::string percentRange(const Stats& s);

}  // namespace bench
