#pragma once
// Numbers as the picture shows them: times and frequencies with three decimals in a unit that
// keeps them readable, a byte in hex.

#include <QString>

// "0.100 s" from a tenth of a second up (in magnitude), "8.333 ms" from a millisecond,
// "520.8 µs" below; "0 s" for nothing.
QString SecondsText(double seconds);
// "10.000 Hz", "1.152 kHz" from 1000 Hz.
QString HertzText(double hertz);
// "E0", "05": two upper-case hex digits.
QString HexByteText(int value);
// A number of a numbers format as received: "512", "-2.5", "0.001", "1.5e+12" (at most
// `digits` significant digits, no trailing zeros).
QString NumberText(double value, int digits = 10);
