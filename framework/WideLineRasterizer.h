#pragma once
// Draws wide solid lines straight into 32-bit pixels. QPainter's stroker takes milliseconds for
// a few thousand short wide segments; a trace of a noisy line needs far less.

#include <QImage>

#include "framework/AfxTypes.h"

class WideLineRasterizer {
public:
    // Draws into image (32 bits a pixel), only inside clip (device pixels, right/bottom exclusive).
    WideLineRasterizer(QImage& image, const CRect& clip);

    // A line of the given width from (x0, y0) to (x1, y1), both ends included, with square ends
    // of half the width around each end point.
    void drawLine(int x0, int y0, int x1, int y1, int width, QRgb color);

private:
    void horizontalSpan(int y, int xFrom, int xTo, QRgb color);
    void verticalSpan(int x, int yFrom, int yTo, QRgb color);

    uchar* m_bits;
    qsizetype m_stride;
    CRect m_clip;
};
