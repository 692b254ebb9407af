/*
 * Reduces a set of measurements to a few figures and formats them for the tables.
 */
#include "Stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {

// Takes a copy, as it sorts the values; an empty set gives all zeros.
Stats statsOf(std::vector<double> values)
{
    Stats s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    const auto quantile = [&](double q) {
        // Nearest rank.
        const size_t rank = size_t(std::ceil(q * double(values.size())));
        // Ranks count from 1: for ten values, 0.95 gives rank 10, index 9, which is the maximum.
        return values[std::min(values.size() - 1, rank == 0 ? 0 : rank - 1)];
    };
    s.median = values.size() % 2 ? values[values.size() / 2] : (values[values.size() / 2 - 1] + values[values.size() / 2]) / 2;
    s.p95 = quantile(0.95);
    s.min = values.front();
    s.max = values.back();
    double sum = 0;
    for (const double v : values)
        sum += v;
    s.mean = sum / double(values.size());
    return s;
}

std::string percentRange(const Stats& s)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.3f %% (%.3f–%.3f)", s.median, s.min, s.max);
    return text;
}

}  // namespace bench
