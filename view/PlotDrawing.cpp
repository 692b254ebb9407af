#include "view/PlotDrawing.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>

#include "acquisition/SampleStore.h"
#include "view/DrawingResources.h"
#include "view/KivrelView.h"

void CKivrelView::DrawPlot(CDC* pDC)
{
    const PlotLayout layout = ApplyPlotLayout(g_rcDraw);
    FollowLayout(layout);
    DrawPlotBackground(pDC, g_rcDraw, layout, m_decor);
    if (!m_timeBase.Frame())
        DrawTrace(pDC, layout, TRACE_LEFT, TRACE_LEFT + layout.ringLength - 1, ShownSamples());
    ComposeTimeBase(pDC, layout, g_rcDraw);
}

PlotLayout ApplyPlotLayout(const CRect& rcDraw)
{
    const PlotLayout layout = ComputePlotLayout(rcDraw);
    g_ringLength = layout.ringLength;
    return layout;
}

void DrawPlotBackground(CDC* pDC, const CRect& rcDraw, const PlotLayout& layout, const PlotDecor& decor)
{
    const int L = rcDraw.left;
    const int T = rcDraw.top;
    const int R = rcDraw.right;
    const int B = rcDraw.bottom;
    const int rowStep = layout.rowStep;
    const int columnStep = layout.columnStep;
    const int baseline = layout.baseline;
    const int gridEnd = layout.gridEnd;

    pDC->SelectObject(&g_penFrame);

    // Frame.
    pDC->MoveTo(L + PLOT_MARGIN, T + PLOT_MARGIN);
    pDC->LineTo(R - PLOT_MARGIN, T + PLOT_MARGIN);
    pDC->LineTo(R - PLOT_MARGIN, B - PLOT_MARGIN);
    pDC->LineTo(L + PLOT_MARGIN, B - PLOT_MARGIN);
    pDC->LineTo(L + PLOT_MARGIN, T + PLOT_MARGIN);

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
        if (decor.rowLabels.size() == 17) {
            // Right-aligned, ending where the row's tick begins.
            const QString& label = decor.rowLabels[n];
            pDC->TextOut(55 - QFontMetrics(QGuiApplication::font()).horizontalAdvance(label), y - 7, label);
        } else {
            const QString label = n == 16 ? QStringLiteral("FF") : QString::asprintf("%02X", n * 16);
            pDC->TextOut(40, y - 7, label);
        }
    }
    DrawLegend(pDC, layout, decor.legend);
}

void DrawTrace(CDC* pDC, const PlotLayout& layout, int firstColumn, int lastColumn, const TraceSamples& samples)
{
    // Segment i joins point i - 1 to point i; only those that reach the columns are drawn.
    const int first = std::max(1, firstColumn - TRACE_LEFT - TRACE_REACH);
    const int last = std::min(layout.ringLength - 1, lastColumn - TRACE_LEFT + TRACE_REACH + 1);
    if (first > last)
        return;
    pDC->SelectObject(&g_penTrace);
    const unsigned char* values = samples.values;
    pDC->MoveTo(TRACE_LEFT + first - 1, SampleY(layout, values[first - 1]));
    // One polyline, broken where the next byte will land.
    for (int i = first; i <= last; ++i) {
        const int x = TRACE_LEFT + i;
        const int y = SampleY(layout, values[i]);
        if (i == samples.writeIndex)
            pDC->MoveTo(x, y);
        else
            pDC->LineTo(x, y);
    }
}
