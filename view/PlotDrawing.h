#pragma once
// The two layers of the plot's picture: everything that follows only the size, and the trace.

#include "framework/gdi/DC.h"
#include "view/PlotDecor.h"
#include "view/PlotLayout.h"
#include "view/TraceSamples.h"

// The layout of rcDraw, with the sample store's ring set to the length that fits it.
PlotLayout ApplyPlotLayout(const CRect& rcDraw);

// Frame, caption, axes, column ticks, the labelled, dashed rows and the legend.
void DrawPlotBackground(CDC* pDC, const CRect& rcDraw, const PlotLayout& layout, const PlotDecor& decor = {});

// The trace's segments that reach columns firstColumn to lastColumn, broken at the write position.
void DrawTrace(CDC* pDC, const PlotLayout& layout, int firstColumn, int lastColumn, const TraceSamples& samples);
