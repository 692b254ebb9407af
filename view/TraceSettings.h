#pragma once
// How the picture is taken from the samples: the zoom and the trigger.

#include <QtGlobal>

// Horizontal zoom in powers of two: level 0 is Actual Size (one sample a column, the ring);
// level n > 0 puts 2^n samples in a column, level -n gives a sample 2^n columns.
struct Zoom {
    static constexpr int IN_MOST = -4;  // 1/16 sample a column
    static constexpr int OUT_MOST = 6;  // 64 samples a column
    int level = 0;

    int SamplesPerColumn() const { return level > 0 ? 1 << level : 1; }
    int ColumnsPerSample() const { return level < 0 ? 1 << -level : 1; }
    bool IsActualSize() const { return level == 0; }
    friend bool operator==(const Zoom&, const Zoom&) = default;
};

enum class TriggerMode { Off, Auto, Normal, Single };
enum class TriggerEdge { Rising, Falling, Either };

// A rising edge counts only after the signal was at least this far below the level (a falling
// one, above it): noise around the level makes no edge.
inline constexpr int TRIGGER_HYSTERESIS = 2;
// Auto shows the untriggered picture after this long without a trigger.
inline constexpr int AUTO_TRIGGER_WAIT_MS = 100;

struct TriggerSettings {
    TriggerMode mode = TriggerMode::Off;
    TriggerEdge edge = TriggerEdge::Rising;
    double level = 0x80;  // 0..255 for bytes; in the channel's own numbers otherwise
    int position = 50;    // where the edge stands, percent of the width from the left
    int channel = 0;      // the channel whose edges count (numbers formats), 0..MAX_CHANNELS-1
    friend bool operator==(const TriggerSettings&, const TriggerSettings&) = default;
};

// The numbers the plot's height spans in a numbers format: low at the baseline (the bytes' 00),
// high at the top row (the bytes' FF).
struct VerticalRange {
    double low = 0;
    double high = 255;
    friend bool operator==(const VerticalRange&, const VerticalRange&) = default;
};
