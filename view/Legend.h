#pragma once
// The legend of a numbers format inside the plot's top left: a line a channel, a swatch of its
// trace's colour and its label.

#include <QString>
#include <vector>

#include "framework/gdi/DC.h"
#include "view/PlotLayout.h"

struct LegendEntry {
    QString label;
    COLORREF colour;
    friend bool operator==(const LegendEntry&, const LegendEntry&) = default;
};

CRect LegendRect(const PlotLayout& layout, const std::vector<LegendEntry>& entries);
void DrawLegend(CDC* pDC, const PlotLayout& layout, const std::vector<LegendEntry>& entries);
