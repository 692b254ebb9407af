/*
 * Holds the GDI objects and paint state that all drawing shares. Creating skips pens that already
 * have a handle and releasing empties everything, so the pair can run again for another view.
 */
#include "view/DrawingResources.h"

// Constructed empty in this order, destroyed in the reverse order at exit.
CBitmap g_bmpBackBuffer;
CBrush g_brushBackground;
CPen g_penTrace;
CPen g_penFrame;
CPen g_penGrid;

CRect g_rcClient;
CRect g_rcDraw;
BOOL g_bBackBufferReady = 0;
PlotBackground g_plotBackground;

void CreatePlotPens()
{
    if (!g_penFrame.GetSafeHandle())
        g_penFrame.CreatePen(PS_SOLID, 0, FRAME_COLOR);
    if (!g_penTrace.GetSafeHandle())
        g_penTrace.CreatePen(PS_SOLID, TRACE_WIDTH, TRACE_COLOR);
    if (!g_penGrid.GetSafeHandle())
        g_penGrid.CreatePen(PS_DASH, 0, FRAME_COLOR);
}

void ReleaseDrawingResources()
{
    g_penFrame.DeleteObject();
    g_penTrace.DeleteObject();
    g_penGrid.DeleteObject();
    g_brushBackground.DeleteObject();
    g_bmpBackBuffer.DeleteObject();
    // Cleared along with the surface, so the next OnDraw creates a bitmap and brush instead of
    // fitting a deleted one.
    g_bBackBufferReady = 0;
    g_plotBackground.Clear();
}
