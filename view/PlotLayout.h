#pragma once
// The plot's layout for a drawing rectangle: 32-bit integers, every division truncating.

#include "framework/AfxTypes.h"

struct PlotLayout {
    int rowStep;      // pixels between two of the 17 rows
    int plotWidth;
    int ringLength;   // samples that fit the width, capped at the store's capacity
    int columnStep;   // pixels between two of the 17 column ticks
    int baseline;     // y of the x axis and of the value 0
    int gridEnd;      // x where the axis and the dashed rows end
};

PlotLayout ComputePlotLayout(const CRect& rcDraw);

// Pixels between each edge of the drawing rectangle and the plot's frame.
inline constexpr int PLOT_MARGIN = 10;

// The trace point of sample i stands in column TRACE_LEFT + i.
inline constexpr int TRACE_LEFT = 60;
// Columns a trace segment can reach beyond those of its two points: the pen's width at most.
inline constexpr int TRACE_REACH = 3;

// y of a sample value on this layout.
inline int SampleY(const PlotLayout& layout, unsigned char value) { return layout.baseline - (int(value) * layout.rowStep) / 16; }
