/*
 * Draws what lies over and around the plot: strokes, ruler, marks, history bar, cursors and text
 * boxes. Shapes are filled rectangles whose right and bottom edges are exclusive, and text goes
 * straight to the DC. The Rect functions work out the areas without a DC; the level mark, history
 * bar and cursor take their own from them when drawn, while the info line and text boxes are
 * handed theirs.
 */
#include "view/TimeBaseDrawing.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>

#include "view/DrawingResources.h"

namespace {

// Used both to size the boxes and to place their text, so the two stay in step.
constexpr int BOX_PADDING = 4;

QFontMetrics Metrics() { return QFontMetrics(QGuiApplication::font()); }

CBrush& Brush(COLORREF colour)
{
    // One brush a colour, made once.
    static std::vector<std::pair<COLORREF, std::unique_ptr<CBrush>>> brushes;
    for (auto& [c, brush] : brushes)
        if (c == colour)
            return *brush;
    brushes.emplace_back(colour, std::make_unique<CBrush>());
    brushes.back().second->CreateSolidBrush(colour);
    return *brushes.back().second;
}

// The frame's top edge.
int Top(const CRect& rcDraw) { return rcDraw.top + PLOT_MARGIN; }

}  // namespace

void Fill(CDC* pDC, const CRect& r, COLORREF colour)
{
    CRect box = r;
    pDC->FillRect(&box, &Brush(colour));
}

void DrawStrokes(CDC* pDC, const std::vector<TraceStroke>& strokes, int firstX, int lastX, COLORREF colour)
{
    // One column more on each side, because a stroke also covers its neighbours' pixels. With no
    // strokes last is -1 and the loop does not run.
    const int first = std::max(0, firstX - TRACE_LEFT - 1);
    const int last = std::min(int(strokes.size()) - 1, lastX - TRACE_LEFT + 1);
    for (int c = first; c <= last; ++c) {
        const TraceStroke& s = strokes[std::size_t(c)];
        // The stroke is widened by one pixel all round: top and bottom both at 100 fill rows 99 to
        // 101.
        if (s.drawn)
            Fill(pDC, {TRACE_LEFT + c - 1, s.top - 1, TRACE_LEFT + c + 2, s.bottom + 2}, colour);
    }
}

CRect InfoLineRect(const CRect& rcDraw, const QString& text)
{
    const QFontMetrics fm = Metrics();
    const int right = rcDraw.right - 30;
    // One pixel wider than the text on each side; DrawInfoLine starts one pixel in to match.
    return {right - fm.horizontalAdvance(text) - 1, rcDraw.bottom - 30, right + 1, rcDraw.bottom - 30 + fm.height() + 1};
}

void DrawInfoLine(CDC* pDC, const CRect& rect, const QString& text)
{
    if (!text.isEmpty())
        pDC->TextOut(rect.left + 1, rect.top, text);
}

std::vector<RulerLabel> RulerLabels(const std::vector<RulerTick>& ticks)
{
    const QFontMetrics fm = Metrics();
    std::vector<RulerLabel> labels;
    for (const RulerTick& tick : ticks)
        labels.push_back({TRACE_LEFT + tick.column, fm.horizontalAdvance(tick.label), tick.label});
    return labels;
}

CRect RulerRect(const PlotLayout& layout)
{
    // Labels are centred on their ticks, so those at both ends reach half their width beyond the
    // trace. The sample text stands for the width to allow.
    const int half = Metrics().horizontalAdvance(QStringLiteral("-000 ms")) / 2 + 2;
    return {TRACE_LEFT - half, layout.baseline - 6, TRACE_LEFT + layout.ringLength + half, layout.baseline + 14 + Metrics().height()};
}

void DrawRuler(CDC* pDC, const PlotLayout& layout, const std::vector<RulerLabel>& labels, const CRect& paint)
{
    for (const RulerLabel& label : labels) {
        const int left = label.x - label.width / 2;
        if (std::max(left, label.x) + 1 <= paint.left || std::min(left, label.x) >= paint.right)
            continue;
        // The tick's lowest row is the one just above the baseline.
        Fill(pDC, {label.x, layout.baseline - 5, label.x + 1, layout.baseline}, FRAME_COLOR);
        if (left < paint.right && left + label.width > paint.left)
            pDC->TextOut(left, layout.baseline + 12, label.text);
    }
}

CRect LevelMarkRect(const PlotLayout& layout, int y)
{
    const int x = TRACE_LEFT + layout.ringLength + 2;
    return {x, y - 4, x + 9, y + 5};
}

void DrawLevelMark(CDC* pDC, const PlotLayout& layout, int y, COLORREF colour)
{
    // A small triangle pointing at the trace from the right.
    const CRect r = LevelMarkRect(layout, y);
    // Column j is 2 * (j / 2) + 1 pixels high: 1 at the tip and 9 at j = 8, which fills
    // LevelMarkRect's height exactly.
    for (int j = 0; j < 9; ++j)
        Fill(pDC, {r.left + j, y - j / 2, r.left + j + 1, y + j / 2 + 1}, colour);
}

CRect HistoryBarRect(const CRect& rcDraw, const PlotLayout& layout)
{
    // Below the frame, clear of the caption's row.
    return {TRACE_LEFT, rcDraw.bottom - 7, TRACE_LEFT + std::max(1, layout.ringLength), rcDraw.bottom - 4};
}

void DrawHistoryBar(CDC* pDC, const CRect& rcDraw, const PlotLayout& layout, double from, double to)
{
    const CRect bar = HistoryBarRect(rcDraw, layout);
    Fill(pDC, bar, RGB(210, 210, 210));
    const int width = bar.right - bar.left;
    const int left = bar.left + int(std::clamp(from, 0.0, 1.0) * width);
    // A long history would shrink the shown part to nothing, so it gets two pixels: on a bar 800
    // wide, from and to both 0.5 fill 400 to 402. The fill below is still cut at the bar's end.
    const int right = std::max(left + 2, bar.left + int(std::clamp(to, 0.0, 1.0) * width));
    Fill(pDC, {left, bar.top, std::min(right, bar.right), bar.bottom}, RGB(60, 60, 60));
}

CRect MeasurementBoxRect(const CRect& rcDraw, const PlotLayout& layout, const QStringList& lines)
{
    const QFontMetrics fm = Metrics();
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, fm.horizontalAdvance(line));
    // The right edge is fixed just inside the trace's end, and wider lines push the left edge
    // outwards.
    const int right = TRACE_LEFT + layout.ringLength - 4;
    const int top = Top(rcDraw) + 6;
    return {right - width - 2 * BOX_PADDING, top, right, top + int(lines.size()) * fm.height() + 2 * BOX_PADDING};
}

CRect ReadoutRect(const CRect& client, int x, int y, const QStringList& lines)
{
    const QFontMetrics fm = Metrics();
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, fm.horizontalAdvance(line));
    width += 2 * BOX_PADDING;
    const int height = int(lines.size()) * fm.height() + 2 * BOX_PADDING;
    // Below right of the pointer, turned to the other side near an edge.
    int left = x + 14;
    int top = y + 18;
    // With the client's right edge at 800, a box 100 wide for x = 780 would end at 894, so it goes
    // to 672 to 772 instead.
    if (left + width > client.right)
        left = x - 8 - width;
    if (top + height > client.bottom)
        top = y - 8 - height;
    // The client's left and top edges are applied last, so a box too large for the window keeps
    // its beginning visible.
    return {std::max(client.left, left), std::max(client.top, top), std::max(client.left, left) + width, std::max(client.top, top) + height};
}

void DrawTextBox(CDC* pDC, const CRect& box, const QStringList& lines)
{
    // The border is what remains of this fill once the inner one covers all but a pixel on each
    // side.
    Fill(pDC, box, FRAME_COLOR);
    Fill(pDC, {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, RGB(255, 255, 240));
    // The line height must be the one the box was sized with, as the text is not clipped to the
    // box.
    const int height = Metrics().height();
    for (int i = 0; i < lines.size(); ++i)
        pDC->TextOut(box.left + BOX_PADDING, box.top + BOX_PADDING + i * height, lines[i]);
}

CRect CursorRect(const CRect& rcDraw, const PlotLayout& layout, int x)
{
    static const int width = Metrics().horizontalAdvance(QStringLiteral("B")) + 4;
    // Extends equally to both sides of the line, although the name stands only on its right.
    return {x - width, Top(rcDraw) + 1, x + width, layout.baseline + 1};
}

void DrawCursor(CDC* pDC, const CRect& rcDraw, const PlotLayout& layout, int x, const QString& name)
{
    const CRect r = CursorRect(rcDraw, layout, x);
    // Dashes of two pixels with gaps of two, starting below the name. Counted from the rectangle's
    // top, they fall on the same rows at each repaint, and the last is cut at the bottom.
    for (int y = r.top + Metrics().height(); y < r.bottom; y += 4)
        Fill(pDC, {x, y, x + 1, std::min(y + 2, r.bottom)}, RGB(0, 0, 200));
    pDC->TextOut(x + 2, r.top, name);
}
