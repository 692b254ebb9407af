#include "framework/gdi/LineRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Walks the offset delta * i / len, rounded half away from zero, along i = 0, 1, 2, ... without
// a division per pixel: next() answers whether the offset moves on by one (in the direction of
// delta's sign) at the next i. Needs |delta| <= len.
class RoundedStep {
public:
    RoundedStep(int delta, int len) : m_step(2 * qint64(std::abs(delta))), m_den(2 * qint64(len)), m_num(len) {}
    bool next()
    {
        m_num += m_step;
        if (m_num < m_den)
            return false;
        m_num -= m_den;
        return true;
    }

private:
    qint64 m_step;
    qint64 m_den;
    qint64 m_num;
};

}  // namespace

LineRasterizer::LineRasterizer(QImage& image, const CRect& clip)
    : m_bits(image.bits()), m_stride(image.bytesPerLine()),
      m_clip{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, image.width()),
             std::min(clip.bottom, image.height())}
{
}

template <bool Clipped, int Width>
inline void LineRasterizer::horizontalSpan(int y, int xFrom, int xTo, QRgb color)
{
    if constexpr (Clipped) {
        if (y < m_clip.top || y >= m_clip.bottom)
            return;
        xFrom = std::max(xFrom, m_clip.left);
        xTo = std::min(xTo, m_clip.right - 1);
        if (xFrom > xTo)
            return;
    }
    QRgb* p = reinterpret_cast<QRgb*>(m_bits + y * m_stride) + xFrom;
    if constexpr (Width > 0) {
        for (int k = 0; k < Width; ++k)
            p[k] = color;
    } else {
        for (int k = xTo - xFrom; k >= 0; --k)
            *p++ = color;
    }
}

template <bool Clipped, int Width>
inline void LineRasterizer::verticalSpan(int x, int yFrom, int yTo, QRgb color)
{
    if constexpr (Clipped) {
        if (x < m_clip.left || x >= m_clip.right)
            return;
        yFrom = std::max(yFrom, m_clip.top);
        yTo = std::min(yTo, m_clip.bottom - 1);
        if (yFrom > yTo)
            return;
    }
    uchar* p = m_bits + yFrom * m_stride + x * qsizetype(sizeof(QRgb));
    const int count = Width > 0 ? Width : yTo - yFrom + 1;
    for (int k = 0; k < count; ++k, p += m_stride)
        *reinterpret_cast<QRgb*>(p) = color;
}

// One horizontal span per row, the centre stepping along the line; y0 <= y1. The ends are
// round, of the pen's width (cap); the spans between may be longer (span).
template <bool Clipped, int Width>
void LineRasterizer::steepLine(int x0, int y0, int x1, int y1, Extent cap, Extent span, QRgb color)
{
    for (int y = y0 - cap.below; y < y0; ++y) {
        const Extent row = roundEnd<Width>(y - y0, cap);
        horizontalSpan<Clipped, Width>(y, x0 - row.below, x0 + row.above, color);
    }
    RoundedStep step(x1 - x0, y1 - y0);
    const int xStep = x1 < x0 ? -1 : 1;
    for (int y = y0, x = x0; y <= y1; ++y) {
        horizontalSpan<Clipped, Width>(y, x - span.below, x + span.above, color);
        if (step.next())
            x += xStep;
    }
    for (int y = y1 + 1; y <= y1 + cap.above; ++y) {
        const Extent row = roundEnd<Width>(y - y1, cap);
        horizontalSpan<Clipped, Width>(y, x1 - row.below, x1 + row.above, color);
    }
}

// One vertical span per column; x0 <= x1.
template <bool Clipped, int Width>
void LineRasterizer::shallowLine(int x0, int y0, int x1, int y1, Extent cap, Extent span, QRgb color)
{
    for (int x = x0 - cap.below; x < x0; ++x) {
        const Extent column = roundEnd<Width>(x - x0, cap);
        verticalSpan<Clipped, Width>(x, y0 - column.below, y0 + column.above, color);
    }
    RoundedStep step(y1 - y0, x1 - x0);
    const int yStep = y1 < y0 ? -1 : 1;
    for (int x = x0, y = y0; x <= x1; ++x) {
        verticalSpan<Clipped, Width>(x, y - span.below, y + span.above, color);
        if (step.next())
            y += yStep;
    }
    for (int x = x1 + 1; x <= x1 + cap.above; ++x) {
        const Extent column = roundEnd<Width>(x - x1, cap);
        verticalSpan<Clipped, Width>(x, y1 - column.below, y1 + column.above, color);
    }
}

template <int Width>
LineRasterizer::Extent LineRasterizer::roundEnd(int offset, Extent pen)
{
    if constexpr (Width > 0) {
        return pen;  // the 3-pixel pen: a disc that small is its square
    } else {
        // The pen's centre lies middle / 2 pixels past the centre pixel's (a half for even widths).
        const double middle = (pen.above - pen.below) / 2.0;
        const double radius = (pen.below + pen.above + 1) / 2.0;
        const double across = offset - middle;
        const double half = std::sqrt(std::max(0.0, radius * radius - across * across)) + 1e-9;
        return {-int(std::ceil(middle - half)), int(std::floor(middle + half))};
    }
}

LineRasterizer::Extent LineRasterizer::extent(int length)
{
    const int below = (length - 1) / 2;  // pixels before the centre line
    return {below, length - 1 - below};
}

void LineRasterizer::drawLine(int x0, int y0, int x1, int y1, qreal width, QRgb color)
{
    const bool steep = std::abs(y1 - y0) >= std::abs(x1 - x0);
    if (steep ? y1 < y0 : x1 < x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    // A span across the major axis is the width over the cosine of the slope, so a sloped line
    // is as thick across as a level one.
    const int major = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    const int capLength = int(std::lround(width));
    const int spanLength = major == 0 ? capLength : int(std::lround(width * std::hypot(double(x1 - x0), double(y1 - y0)) / major));
    const Extent cap = extent(capLength);
    const Extent span = extent(spanLength);

    // Every pixel the line can touch; per-pixel clipping only where that box leaves the clip.
    const int before = std::max(cap.below, span.below);
    const int after = std::max(cap.above, span.above);
    const int left = std::min(x0, x1) - before;
    const int right = std::max(x0, x1) + after;
    const int top = std::min(y0, y1) - before;
    const int bottom = std::max(y0, y1) + after;
    if (right < m_clip.left || left >= m_clip.right || bottom < m_clip.top || top >= m_clip.bottom)
        return;
    const bool inside = left >= m_clip.left && right < m_clip.right && top >= m_clip.top && bottom < m_clip.bottom;

    // Spans of a known width (the 3 pixels of a trace pen) compile to straight stores.
    const bool three = capLength == 3 && spanLength == 3;
    if (steep) {
        if (!inside)
            steepLine<true, 0>(x0, y0, x1, y1, cap, span, color);
        else if (three)
            steepLine<false, 3>(x0, y0, x1, y1, cap, span, color);
        else
            steepLine<false, 0>(x0, y0, x1, y1, cap, span, color);
    } else {
        if (!inside)
            shallowLine<true, 0>(x0, y0, x1, y1, cap, span, color);
        else if (three)
            shallowLine<false, 3>(x0, y0, x1, y1, cap, span, color);
        else
            shallowLine<false, 0>(x0, y0, x1, y1, cap, span, color);
    }
}

void LineRasterizer::square(int x, int y, int side, QRgb color)
{
    const int right = std::min(x + side, m_clip.right);
    const int bottom = std::min(y + side, m_clip.bottom);
    for (int row = std::max(y, m_clip.top); row < bottom; ++row) {
        QRgb* p = reinterpret_cast<QRgb*>(m_bits + row * m_stride);
        for (int column = std::max(x, m_clip.left); column < right; ++column)
            p[column] = color;
    }
}

void LineRasterizer::drawThinLine(int x0, int y0, int x1, int y1, QRgb color, int thickness, std::optional<Dash> dash)
{
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int steps = xMajor ? std::abs(dx) : std::abs(dy);
    const int xStep = dx < 0 ? -1 : 1;
    const int yStep = dy < 0 ? -1 : 1;
    // The square reaches thickness - 1 pixels past its last step, so a dash has that many steps less.
    const int period = dash ? dash->on + dash->off : 1;
    const int onSteps = dash ? std::max(1, dash->on - (thickness - 1)) : 1;
    RoundedStep minor(xMajor ? dy : dx, steps);
    for (int k = 0, x = x0, y = y0; k < steps; ++k) {
        if (k % period < onSteps)
            square(x, y, thickness, color);
        const bool minorMoves = minor.next();
        if (xMajor) {
            x += xStep;
            y += minorMoves ? yStep : 0;
        } else {
            y += yStep;
            x += minorMoves ? xStep : 0;
        }
    }
}
