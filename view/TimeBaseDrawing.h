#pragma once
// What the time base draws on the picture besides the trace: the strokes of a zoomed or
// triggered frame, the info line on the caption's row, the time ruler, the trigger level's mark,
// where the view stands in the history, the measurement box and the cursors; and the readout
// beside the pointer, drawn on the window only. Each has its rectangle, so a change repaints
// just that.

#include <QStringList>
#include <vector>

#include "framework/gdi/DC.h"
#include "view/PlotLayout.h"
#include "view/TimeRuler.h"
#include "view/TraceFrame.h"

// Fills r with one colour (a brush a colour, made once).
void Fill(CDC* pDC, const CRect& r, COLORREF colour);

// The strokes that reach client columns firstX to lastX.
void DrawStrokes(CDC* pDC, const std::vector<TraceStroke>& strokes, int firstX, int lastX, COLORREF colour);

// Text is measured once, when it changes, and kept with where it goes: measuring is most of what
// drawing a label costs, and a paint may meet a label many times a second.
CRect InfoLineRect(const CRect& rcDraw, const QString& text);
void DrawInfoLine(CDC* pDC, const CRect& rect, const QString& text);

struct RulerLabel {
    int x;      // the tick's client column
    int width;  // of its text
    QString text;
    friend bool operator==(const RulerLabel&, const RulerLabel&) = default;
};
std::vector<RulerLabel> RulerLabels(const std::vector<RulerTick>& ticks);
CRect RulerRect(const PlotLayout& layout);
// The ticks and labels that meet paint.
void DrawRuler(CDC* pDC, const PlotLayout& layout, const std::vector<RulerLabel>& labels, const CRect& paint);

// The trigger level's mark right of the plot, pointing at row y.
CRect LevelMarkRect(const PlotLayout& layout, int y);
void DrawLevelMark(CDC* pDC, const PlotLayout& layout, int y, COLORREF colour);

// A thin bar under the plot: all the history, and darker the part in view ([from, to) as
// fractions of it).
CRect HistoryBarRect(const CRect& rcDraw, const PlotLayout& layout);
void DrawHistoryBar(CDC* pDC, const CRect& rcDraw, const PlotLayout& layout, double from, double to);

// A box of lines inside the plot's top right.
CRect MeasurementBoxRect(const CRect& rcDraw, const PlotLayout& layout, const QStringList& lines);
// A box of lines beside the pointer, inside client.
CRect ReadoutRect(const CRect& client, int x, int y, const QStringList& lines);
void DrawTextBox(CDC* pDC, const CRect& box, const QStringList& lines);

// A cursor's vertical line at client column x, with its name at the top.
CRect CursorRect(const CRect& rcDraw, const PlotLayout& layout, int x);
void DrawCursor(CDC* pDC, const CRect& rcDraw, const PlotLayout& layout, int x, const QString& name);
