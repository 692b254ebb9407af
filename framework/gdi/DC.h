#pragma once
// CDC: a device context. A memory context draws into the bitmap selected into it; a paint
// context (PaintDC.h) draws into a window during its paint. Coordinates are logical pixels; a
// device may have several device pixels to a logical one (a scaled screen), and the context
// draws at the device's resolution.

#include <QPainter>
#include <QString>
#include <memory>
#include <optional>

#include "framework/gdi/Gdi.h"
#include "framework/gdi/GdiTypes.h"

class QPaintDevice;

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Makes this object a memory context; it draws nowhere until a bitmap is selected.
    BOOL CreateCompatibleDC(CDC* pDC);
    bool IsAttached() const { return m_bAttached; }
    // Device pixels to a logical pixel on the device drawn on; 1 until there is one.
    qreal GetDevicePixelRatio() const { return m_ratio; }

    // A pen or bitmap that holds no object is not selected; the previous one is returned.
    CPen* SelectObject(CPen* pPen);
    CBitmap* SelectObject(CBitmap* pBitmap);
    // Stops drawing into the selected bitmap, so the bitmap can be remade.
    void ReleaseBitmap();

    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y);
    BOOL TextOut(int x, int y, const QString& text);
    void FillRect(const CRect* lpRect, CBrush* pBrush);
    // Copies device pixels, as many as the rectangle covers on the source: the two contexts
    // share a pixel ratio, as a compatible one does.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, std::uint32_t dwRop);

    CPoint OffsetViewportOrg(int nWidth, int nHeight);
    CPoint SetViewportOrg(int x, int y);
    CPoint SetWindowOrg(int x, int y);
    int SetMapMode(int nMapMode);
    CPoint SetBrushOrg(int x, int y);
    int IntersectClipRect(const CRect* lpRect);
    void ResetClip();
    // The smallest rectangle around what can be drawn (logical units): the clipping region, or
    // for a paint context the area being painted.
    int GetClipBox(CRect* lpRect) const;
    // The device pixels a logical rectangle covers, even in part.
    void LPtoDP(CRect* lpRect) const;
    int SetBkMode(int nBkMode);
    UINT SetTextAlign(UINT nFlags);

protected:
    // Starts drawing on a device (a bitmap's image or a window).
    void BeginOn(QPaintDevice* device, QImage* pixels);

    bool m_bAttached = false;

private:
    void ApplyOrigins();
    // Until the next ApplyOrigins, the painter's coordinates are the device's pixels.
    void UseDevicePixels();
    void FlushPen();
    // What the origins add to logical coordinates.
    CPoint OriginOffset() const;
    // Logical coordinates with the origins applied: the device's own, unscaled.
    CRect Offset(const CRect& rect) const;
    CPoint Offset(CPoint point) const;
    // The clip in device pixels: all of the bitmap when there is none (a bitmap is selected).
    CRect DeviceClip() const;

    std::unique_ptr<QPainter> m_painter;
    QImage* m_pPixels = nullptr;  // the selected bitmap's pixels: lines into it are rasterised here
    CPen m_defaultPen;
    CPen* m_pPen = &m_defaultPen;
    CBitmap* m_pBitmap = nullptr;
    CPoint m_current;
    CPoint m_viewportOrg;
    CPoint m_windowOrg;
    CPoint m_brushOrg;
    qreal m_ratio = 1;
    std::optional<CRect> m_clip;  // logical, origins applied: it does not move with them
    int m_nBkMode = OPAQUE;
    UINT m_nTextAlign = 0;
    int m_nMapMode = MM_TEXT;
};
