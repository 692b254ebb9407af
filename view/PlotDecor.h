#pragma once
// What the plot's background shows beyond its size.

#include <QStringList>
#include <vector>

#include "view/Legend.h"

// What the background says in a numbers format besides the size: the rows' decimal labels,
// bottom to top, and the legend. Empty: the bytes' "00".."FF" and no legend.
struct PlotDecor {
    QStringList rowLabels;
    std::vector<LegendEntry> legend;
    friend bool operator==(const PlotDecor&, const PlotDecor&) = default;
};
