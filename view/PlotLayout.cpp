#include "view/PlotLayout.h"

#include "acquisition/SampleStore.h"

PlotLayout ComputePlotLayout(const CRect& rc)
{
    PlotLayout layout{};
    layout.rowStep = ((rc.bottom - PLOT_MARGIN) - (rc.top + PLOT_MARGIN)) * 80 / 100 / 16;
    layout.plotWidth = ((rc.right - PLOT_MARGIN) - (rc.left + PLOT_MARGIN)) * 90 / 100;
    const int ringLength = layout.plotWidth - 60;
    // A window wide enough to pass the store would make the ring write past it.
    layout.ringLength = ringLength > SAMPLE_CAPACITY ? SAMPLE_CAPACITY : ringLength;
    layout.columnStep = layout.plotWidth / 16;
    layout.baseline = rc.bottom - 60;
    layout.gridEnd = 15 * layout.columnStep + 60;
    return layout;
}
