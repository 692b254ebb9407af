#pragma once
// The time ruler's ticks along the bottom of the plot: round times (1, 2 or 5 × a power of ten
// seconds), far enough apart for their labels.

#include <QString>
#include <vector>

struct RulerTick {
    int column;
    QString label;  // "0", "-40 ms", "2 s", "500 µs", "15.5 s"
};

// Every multiple of the smallest round step at least minSpacing columns long whose column lies in
// [0, columns); time 0 stands at zeroColumn (which may lie outside), a time t at zeroColumn +
// t / secondsPerColumn rounded to the nearest column. Labels are in the largest unit the time
// reaches, with the decimals the step needs there.
std::vector<RulerTick> RulerTicks(double secondsPerColumn, int columns, double zeroColumn, int minSpacing);
