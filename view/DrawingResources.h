#pragma once
// The drawing resources the paint and the plot share, made once and reused by every paint.

#include "framework/gdi/Gdi.h"
#include "view/PlotBackground.h"

extern CBitmap g_bmpBackBuffer;
extern CBrush g_brushBackground;
extern CPen g_penTrace;
extern CPen g_penFrame;
extern CPen g_penGrid;

extern CRect g_rcClient;  // the client rectangle of the latest paint, normalised
extern CRect g_rcDraw;    // the same rectangle as read; all drawing derives from it
extern BOOL g_bBackBufferReady;
extern PlotBackground g_plotBackground;  // what lies behind the trace, for the latest size

inline constexpr COLORREF FRAME_COLOR = RGB(0, 0, 1);       // 0x010000
inline constexpr COLORREF TRACE_COLOR = RGB(255, 0, 0);     // 0x0000FF
inline constexpr COLORREF BACKGROUND_COLOR = RGB(160, 160, 160);
inline constexpr int TRACE_WIDTH = 3;

// Makes the three pens, in the order frame, trace, grid. Pens already made stay as they are.
void CreatePlotPens();
// Lets the pens, brush and surface go with the view that made them, so a later view starts afresh.
void ReleaseDrawingResources();
