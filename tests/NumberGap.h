#pragma once
// A row that holds nothing for a channel, as the decoder keeps it.

#include <limits>

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
