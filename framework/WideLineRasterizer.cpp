/*
 * Draws a wide line as a row of one-pixel-thick spans: horizontal ones for a steep line, vertical
 * ones for a flat one. drawLine steps the centre along the longer axis and adds the square ends;
 * the span functions clip and write the pixels.
 */
#include "framework/WideLineRasterizer.h"

#include <algorithm>
#include <cstdlib>

// The pixel pointer is taken once, so the image must outlive this object and keep its buffer.
// Clamping the clip to the image keeps the spans inside that buffer.
WideLineRasterizer::WideLineRasterizer(QImage& image, const CRect& clip)
    : m_bits(image.bits()), m_stride(image.bytesPerLine()),
      m_clip{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, image.width()),
             std::min(clip.bottom, image.height())}
{
}

void WideLineRasterizer::horizontalSpan(int y, int xFrom, int xTo, QRgb color)
{
    if (y < m_clip.top || y >= m_clip.bottom)
        return;
    // Both ends are inclusive here, while the clip's right edge is exclusive; a span wholly
    // outside ends up with xFrom > xTo and draws nothing.
    xFrom = std::max(xFrom, m_clip.left);
    xTo = std::min(xTo, m_clip.right - 1);
    auto* row = reinterpret_cast<QRgb*>(m_bits + y * m_stride);
    for (int x = xFrom; x <= xTo; ++x)
        row[x] = color;
}

void WideLineRasterizer::verticalSpan(int x, int yFrom, int yTo, QRgb color)
{
    if (x < m_clip.left || x >= m_clip.right)
        return;
    yFrom = std::max(yFrom, m_clip.top);
    yTo = std::min(yTo, m_clip.bottom - 1);
    uchar* p = m_bits + yFrom * m_stride + x * qsizetype(sizeof(QRgb));
    for (int y = yFrom; y <= yTo; ++y, p += m_stride)
        *reinterpret_cast<QRgb*>(p) = color;
}

void WideLineRasterizer::drawLine(int x0, int y0, int x1, int y1, int width, QRgb color)
{
    // Width 4 gives 1 below and 2 above, with the centre making 4; width 0 gives an empty span.
    const int below = (width - 1) / 2;  // pixels on each side of the centre line
    const int above = width - 1 - below;
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    if (std::abs(dy) >= std::abs(dx)) {
        // Steep: one horizontal span per row, the centre stepping along the line.
        if (dy < 0) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        const int len = std::abs(y1 - y0);
        const int ddx = x1 - x0;
        for (int y = y0 - below; y < y0; ++y)
            horizontalSpan(y, x0 - below, x0 + above, color);
        for (int i = 0; i <= len; ++i) {
            // Adding half the divisor with the sign of ddx rounds halves away from zero: for ddx
            // 3, len 4, i 2 it is 16 / 8 = 2, for ddx -3 it is -2. A single point has len 0 and
            // must not divide.
            const int x = len == 0 ? x0 : x0 + (2 * ddx * i + (ddx >= 0 ? len : -len)) / (2 * len);
            horizontalSpan(y0 + i, x - below, x + above, color);
        }
        for (int y = y1 + 1; y <= y1 + above; ++y)
            horizontalSpan(y, x1 - below, x1 + above, color);
    } else {
        if (dx < 0) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        const int len = x1 - x0;
        const int ddy = y1 - y0;
        for (int x = x0 - below; x < x0; ++x)
            verticalSpan(x, y0 - below, y0 + above, color);
        // No test for 0 is needed: this branch has |dx| > |dy|, so len is at least 1.
        for (int i = 0; i <= len; ++i) {
            const int y = y0 + (2 * ddy * i + (ddy >= 0 ? len : -len)) / (2 * len);
            verticalSpan(x0 + i, y - below, y + above, color);
        }
        for (int x = x1 + 1; x <= x1 + above; ++x)
            verticalSpan(x, y1 - below, y1 + above, color);
    }
}
