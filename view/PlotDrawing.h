#pragma once
// The two layers of the plot's picture: everything that follows only the size, and the trace.

#include <QStringList>
#include <vector>

#include "framework/DC.h"
#include "view/Legend.h"
#include "view/PlotLayout.h"
#include "view/TraceSamples.h"

// What the background says in a numbers format besides the size: the rows' decimal labels,
// bottom to top, and the legend. Empty: the bytes' "00".."FF" and no legend.
struct PlotDecor {
    QStringList rowLabels;
    std::vector<LegendEntry> legend;
    friend bool operator==(const PlotDecor&, const PlotDecor&) = default;
};

// The layout of rcDraw, with the sample store's ring set to the length that fits it.
PlotLayout ApplyPlotLayout(const CRect& rcDraw);

// Frame, caption, axes, column ticks, the labelled, dashed rows and the legend.
void DrawPlotBackground(CDC* pDC, const CRect& rcDraw, const PlotLayout& layout, const PlotDecor& decor = {});

// The trace's segments that reach columns firstColumn to lastColumn, broken at the write position.
void DrawTrace(CDC* pDC, const PlotLayout& layout, int firstColumn, int lastColumn, const TraceSamples& samples);
