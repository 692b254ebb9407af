#pragma once
// Draws solid and dashed lines straight into 32-bit pixels. QPainter's stroker takes
// milliseconds for a few thousand short wide segments, and its one-pixel lines drop whichever
// end point lies further right or down; the platform's lines always keep the start and leave
// the end to the next line.

#include <QImage>
#include <optional>

#include "framework/gdi/GdiTypes.h"

class LineRasterizer {
public:
    // Draws into image (32 bits a pixel), only inside clip (device pixels, right/bottom exclusive).
    LineRasterizer(QImage& image, const CRect& clip);

    // A line of the given width from (x0, y0) to (x1, y1), both ends included, with round ends
    // of the width (rounded) around each end point; as thick across at every slope.
    void drawLine(int x0, int y0, int x1, int y1, qreal width, QRgb color);

    // Lengths along a dashed line, in pixels.
    struct Dash {
        int on;
        int off;
    };
    // The path of a square of side thickness whose top-left corner steps from (x0, y0) up to, not
    // including, (x1, y1): a one-pixel line when thickness is 1. Dashed: every dash is dash.on
    // pixels long, square included, and every gap dash.off, counted from the line's start.
    void drawThinLine(int x0, int y0, int x1, int y1, QRgb color, int thickness, std::optional<Dash> dash);

    // The dashes of a one-pixel dashed pen, at one device pixel a logical one.
    static constexpr int DASH_ON = 18;
    static constexpr int DASH_OFF = 6;

private:
    // Pixels on either side of a centre line, for a run of the given length.
    struct Extent {
        int below;
        int above;
    };
    static Extent extent(int length);
    // The row or column of a round end at offset from its centre pixel, for a pen of extent pen:
    // the pixels whose centres lie within half the pen's width of the pen's centre.
    template <int Width>
    static Extent roundEnd(int offset, Extent pen);

    // Width is the span length when known at compile time, else 0; clipped spans may be shorter.
    template <bool Clipped, int Width>
    void steepLine(int x0, int y0, int x1, int y1, Extent cap, Extent span, QRgb color);
    template <bool Clipped, int Width>
    void shallowLine(int x0, int y0, int x1, int y1, Extent cap, Extent span, QRgb color);
    template <bool Clipped, int Width>
    void horizontalSpan(int y, int xFrom, int xTo, QRgb color);
    template <bool Clipped, int Width>
    void verticalSpan(int x, int yFrom, int yTo, QRgb color);
    void square(int x, int y, int side, QRgb color);

    uchar* m_bits;
    qsizetype m_stride;
    CRect m_clip;
};
