#pragma once
// How long a test waits for what a busy machine may deliver late: generous, since only a fault
// takes that long.

inline constexpr int kDeadlineMs = 15000;
