/*
 * Keeps a drawn background as a list of the pixels that differ from the fill colour, and paints a
 * box of it back from that list. Follow redraws and captures only when the rectangle or pixel
 * ratio is new; Restore lays down the fill first, then the kept pixels over it. m_rcFor marks the
 * capture as usable: Capture sets it last, and without it Restore leaves the surface alone.
 */
#include "view/PlotBackground.h"

#include <algorithm>

void PlotBackground::Follow(const CRect& rcDraw, const QImage& surface, const CRect& area, QRgb fill, const std::function<void()>& drawBackground)
{
    if (IsFor(rcDraw, surface.devicePixelRatio()))
        return;
    drawBackground();
    Capture(surface, area, rcDraw, fill);
}

void PlotBackground::Capture(const QImage& surface, const CRect& area, const CRect& rcDraw, QRgb fill)
{
    Clear();
    const CRect r{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, surface.width()), std::min(area.bottom, surface.height())};
    // An area wholly off the surface keeps nothing and leaves m_rcFor unset, so the next Follow
    // draws again.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    const int width = r.right - r.left;
    const auto row = [&](int y) { return reinterpret_cast<const QRgb*>(surface.constScanLine(y)) + r.left; };

    // Counted first, then placed: the image is read row by row but kept column by column.
    m_columnStart.assign(std::size_t(width) + 1, 0);
    for (int y = r.top; y < r.bottom; ++y) {
        const QRgb* p = row(y);
        for (int x = 0; x < width; ++x)
            m_columnStart[std::size_t(x) + 1] += p[x] != fill;
    }
    // Running totals turn the counts into starts: columns with 2, 0 and 1 pixels give 0, 2, 2, 3,
    // so the middle column's range is empty.
    for (int x = 0; x < width; ++x)
        m_columnStart[std::size_t(x) + 1] += m_columnStart[std::size_t(x)];
    m_ink.resize(std::size_t(m_columnStart.back()));
    std::vector<int> next(m_columnStart.begin(), m_columnStart.end() - 1);
    // Going down the rows leaves each column sorted by y, which the binary search in Restore
    // needs.
    for (int y = r.top; y < r.bottom; ++y) {
        const QRgb* p = row(y);
        for (int x = 0; x < width; ++x)
            if (p[x] != fill)
                m_ink[std::size_t(next[std::size_t(x)]++)] = {y, p[x]};
    }
    m_area = r;
    m_fill = fill;
    m_ratio = surface.devicePixelRatio();
    m_rcFor = rcDraw;
}

void PlotBackground::Restore(QImage& surface, const CRect& box) const
{
    if (!m_rcFor)
        return;
    const CRect r{std::max(box.left, m_area.left), std::max(box.top, m_area.top), std::min(box.right, m_area.right), std::min(box.bottom, m_area.bottom)};
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    uchar* const bits = surface.bits();  // once: every scanLine() call checks for sharing
    const qsizetype stride = surface.bytesPerLine();
    const auto row = [&](int y) { return reinterpret_cast<QRgb*>(bits + y * stride); };
    for (int y = r.top; y < r.bottom; ++y)
        std::fill(row(y) + r.left, row(y) + r.right, m_fill);
    for (int x = r.left; x < r.right; ++x) {
        // Columns are counted from the captured area's left edge, while x is a surface column.
        const auto begin = m_ink.begin() + m_columnStart[std::size_t(x - m_area.left)];
        const auto end = m_ink.begin() + m_columnStart[std::size_t(x - m_area.left) + 1];
        auto it = std::lower_bound(begin, end, r.top, [](const Ink& ink, int y) { return ink.y < y; });
        for (; it != end && it->y < r.bottom; ++it)
            row(it->y)[x] = it->colour;
    }
}

void PlotBackground::Clear()
{
    m_rcFor.reset();
    m_columnStart.clear();
    m_ink.clear();
}
