/*
 * Sizes and paints the box of channel labels near the plot's top left corner. One function works
 * out the rectangle from the label widths in the application font and the other draws into it, so
 * both must keep to the same padding, swatch size and font. With no entries the rectangle is empty
 * and nothing is drawn.
 */
#include "view/Legend.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>

#include "view/DrawingResources.h"
#include "view/TimeBaseDrawing.h"

namespace {
constexpr int PADDING = 4;
constexpr int SWATCH = 10;
}  // namespace

CRect LegendRect(const PlotLayout& layout, const std::vector<LegendEntry>& entries)
{
    if (entries.empty())
        return {};
    const QFontMetrics fm(QGuiApplication::font());
    int width = 0;
    for (const LegendEntry& entry : entries)
        width = std::max(width, fm.horizontalAdvance(entry.label));
    const int left = TRACE_LEFT + 6;
    // Sixteen row steps above the baseline is the top grid line; the box starts 6 pixels below it.
    const int top = layout.baseline - 16 * layout.rowStep + 6;
    // Two labels at most 30 wide in a font 15 high give 8 + 10 + 4 + 30 = 52 wide and 8 + 30 = 38
    // high.
    return {left, top, left + 2 * PADDING + SWATCH + PADDING + width, top + 2 * PADDING + int(entries.size()) * fm.height()};
}

void DrawLegend(CDC* pDC, const PlotLayout& layout, const std::vector<LegendEntry>& entries)
{
    const CRect box = LegendRect(layout, entries);
    if (entries.empty())
        return;
    Fill(pDC, box, FRAME_COLOR);
    Fill(pDC, {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, RGB(255, 255, 240));
    const int height = QFontMetrics(QGuiApplication::font()).height();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int top = box.top + PADDING + int(i) * height;
        const int swatchTop = top + (height - SWATCH) / 2;
        // Framed, so a light colour shows on the box too.
        const CRect swatch{box.left + PADDING, swatchTop, box.left + PADDING + SWATCH, swatchTop + SWATCH};
        Fill(pDC, swatch, FRAME_COLOR);
        Fill(pDC, {swatch.left + 1, swatch.top + 1, swatch.right - 1, swatch.bottom - 1}, entries[i].colour);
        pDC->TextOut(box.left + 2 * PADDING + SWATCH, top, entries[i].label);
    }
}
