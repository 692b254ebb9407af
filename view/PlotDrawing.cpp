#include "acquisition/SampleStore.h"
#include "view/DrawingResources.h"
#include "view/KivrelView.h"
#include "view/PlotLayout.h"

void CKivrelView::DrawPlot(CDC* pDC)
{
    const int L = g_rcDraw.left;
    const int T = g_rcDraw.top;
    const int R = g_rcDraw.right;
    const int B = g_rcDraw.bottom;

    pDC->SelectObject(&g_penFrame);
    const PlotLayout layout = ComputePlotLayout(g_rcDraw);
    g_ringLength = layout.ringLength;
    const int rowStep = layout.rowStep;
    const int columnStep = layout.columnStep;
    const int baseline = layout.baseline;
    const int gridEnd = layout.gridEnd;

    // Frame.
    pDC->MoveTo(L + 10, T + 10);
    pDC->LineTo(R - 10, T + 10);
    pDC->LineTo(R - 10, B - 10);
    pDC->LineTo(L + 10, B - 10);
    pDC->LineTo(L + 10, T + 10);

    pDC->TextOut(L + 30, B - 30, QStringLiteral("Tamrell: Scan RS232 1 Byte"));

    // Axes.
    pDC->MoveTo(60, baseline);
    pDC->LineTo(gridEnd, baseline);
    pDC->MoveTo(60, baseline);
    pDC->LineTo(60, baseline - 16 * rowStep);

    // Column ticks hang below the axis; the last stands one step past the grid end.
    for (int k = 0; k <= 16; ++k) {
        const int x = 60 + k * columnStep;
        pDC->MoveTo(x, baseline);
        pDC->LineTo(x, baseline + 10);
    }

    // Rows, bottom to top: a tick left of the axis, then the dashed line across the plot.
    for (int n = 0; n <= 16; ++n) {
        pDC->SelectObject(&g_penFrame);
        const int y = baseline - n * rowStep;
        pDC->MoveTo(60, y);
        pDC->LineTo(55, y);
        pDC->SelectObject(&g_penGrid);
        pDC->LineTo(gridEnd, y);
        const QString label = n == 16 ? QStringLiteral("FF") : QString::asprintf("%02X", n * 16);
        pDC->TextOut(40, y - 7, label);
    }

    // Trace: one polyline, broken where the next byte will land.
    pDC->SelectObject(&g_penTrace);
    for (int i = 0; i < g_ringLength; ++i) {
        const int y = SampleY(layout, g_samples[i]);
        const int x = 60 + i;
        if (i == 0 || i == g_writeIndex)
            pDC->MoveTo(x, y);
        else
            pDC->LineTo(x, y);
    }
}
