#include "framework/gdi/DC.h"

#include <algorithm>

#include "framework/gdi/DevicePixels.h"
#include "framework/gdi/LineRasterizer.h"

namespace {

QPen qtPen(const CPen& pen)
{
    QPen q(QColor::fromRgb(AfxQRgb(pen.Color())));
    q.setWidth(pen.Width());
    q.setCosmetic(pen.Width() <= 1);
    // The end point of a line is not drawn: the next segment starts there.
    q.setCapStyle(pen.Width() <= 1 ? Qt::FlatCap : Qt::RoundCap);
    q.setJoinStyle(Qt::RoundJoin);
    if (pen.Style() == PS_DASH)
        q.setDashPattern({qreal(LineRasterizer::DASH_ON), qreal(LineRasterizer::DASH_OFF)});
    return q;
}

// The dashes of a one-pixel dashed pen in device pixels: the period keeps its logical length,
// the dash takes its share of it, each rounded to whole pixels once so that all dashes match.
LineRasterizer::Dash DeviceDash(qreal ratio)
{
    const int on = int(std::lround(LineRasterizer::DASH_ON * ratio));
    const int period = int(std::lround((LineRasterizer::DASH_ON + LineRasterizer::DASH_OFF) * ratio));
    return {on, std::max(1, period - on)};
}

QRect AsQRect(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

CDC::CDC() { m_defaultPen.CreatePen(PS_SOLID, 0, RGB(0, 0, 0)); }

CDC::~CDC() = default;

BOOL CDC::CreateCompatibleDC(CDC*)
{
    if (m_bAttached)
        return FALSE;
    m_bAttached = true;
    return TRUE;
}

void CDC::BeginOn(QPaintDevice* device, QImage* pixels)
{
    m_painter.reset();
    m_pPixels = pixels;
    m_painter = std::make_unique<QPainter>(device);
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    // The painter's own scale, which is what it draws at: a device may report a ratio below 1.
    m_ratio = m_painter->isActive() ? m_painter->deviceTransform().m11() : 1;
    if (m_clip) {
        UseDevicePixels();
        m_painter->setClipRect(AsQRect(DeviceClip()));
    }
    ApplyOrigins();
    FlushPen();
}

CPen* CDC::SelectObject(CPen* pPen)
{
    CPen* previous = m_pPen;
    if (!pPen || !pPen->GetSafeHandle())
        return previous;
    m_pPen = pPen;
    FlushPen();
    return previous;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    CBitmap* previous = m_pBitmap;
    if (!m_bAttached || !pBitmap || !pBitmap->GetSafeHandle())
        return previous;
    m_pBitmap = pBitmap;
    BeginOn(&pBitmap->Image(), &pBitmap->Image());
    return previous;
}

void CDC::ReleaseBitmap()
{
    m_painter.reset();
    m_pBitmap = nullptr;
    m_pPixels = nullptr;
}

void CDC::FlushPen()
{
    if (m_painter)
        m_painter->setPen(qtPen(*m_pPen));
}

void CDC::ApplyOrigins()
{
    if (m_painter)
        m_painter->setTransform(QTransform::fromTranslate(m_viewportOrg.x - m_windowOrg.x, m_viewportOrg.y - m_windowOrg.y));
}

void CDC::UseDevicePixels()
{
    if (m_painter)
        m_painter->setTransform(QTransform::fromScale(1 / m_ratio, 1 / m_ratio));
}

CPoint CDC::OriginOffset() const { return {m_viewportOrg.x - m_windowOrg.x, m_viewportOrg.y - m_windowOrg.y}; }

CRect CDC::Offset(const CRect& rect) const
{
    const CPoint o = OriginOffset();
    return {rect.left + o.x, rect.top + o.y, rect.right + o.x, rect.bottom + o.y};
}

CPoint CDC::Offset(CPoint point) const
{
    const CPoint o = OriginOffset();
    return {point.x + o.x, point.y + o.y};
}

CPoint CDC::MoveTo(int x, int y)
{
    const CPoint previous = m_current;
    m_current = {x, y};
    return previous;
}

CRect CDC::DeviceClip() const
{
    return m_clip ? DevicePixels(m_ratio).Covering(*m_clip) : CRect{0, 0, m_pPixels->width(), m_pPixels->height()};
}

BOOL CDC::LineTo(int x, int y)
{
    if (!m_painter)
        return FALSE;
    const int width = m_pPen->Width();
    const int style = m_pPen->Style();
    if (m_pPixels && (width <= 1 ? style == PS_SOLID || style == PS_DASH : style == PS_SOLID)) {
        // Lines into a bitmap are drawn here, with the platform's end points (see the rasterizer),
        // in device pixels: a wide pen keeps its logical width, a one-pixel pen is as wide as one
        // logical pixel in whole device pixels, so that all such lines are alike.
        const DevicePixels device(m_ratio);
        const CPoint from = Offset(m_current);
        const CPoint to = Offset(CPoint{x, y});
        LineRasterizer raster(*m_pPixels, DeviceClip());
        const QRgb color = AfxQRgb(m_pPen->Color());
        if (width > 1) {
            raster.drawLine(device.Centre(from.x), device.Centre(from.y), device.Centre(to.x), device.Centre(to.y), width * m_ratio, color);
        } else {
            const std::optional<LineRasterizer::Dash> dash = style == PS_DASH ? std::optional(DeviceDash(m_ratio)) : std::nullopt;
            raster.drawThinLine(device.PenCorner(from.x), device.PenCorner(from.y), device.PenCorner(to.x), device.PenCorner(to.y), color,
                                device.PenWidth(), dash);
        }
    } else {
        m_painter->drawLine(m_current.x, m_current.y, x, y);
    }
    m_current = {x, y};
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, const QString& text)
{
    if (!m_painter)
        return FALSE;
    const QPen pen = m_painter->pen();
    m_painter->setPen(Qt::black);  // the context's default text colour
    m_painter->setBackgroundMode(m_nBkMode == TRANSPARENT ? Qt::TransparentMode : Qt::OpaqueMode);
    m_painter->setBackground(Qt::white);
    m_painter->drawText(x, y + m_painter->fontMetrics().ascent(), text);
    m_painter->setPen(pen);
    return TRUE;
}

void CDC::FillRect(const CRect* lpRect, CBrush* pBrush)
{
    if (!m_painter || !pBrush || !pBrush->GetSafeHandle())
        return;
    CRect device = *lpRect;
    LPtoDP(&device);
    UseDevicePixels();
    m_painter->fillRect(AsQRect(device), QColor::fromRgb(AfxQRgb(pBrush->Color())));
    ApplyOrigins();
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, std::uint32_t)
{
    if (!m_painter || !pSrcDC || !pSrcDC->m_pPixels)
        return FALSE;
    // An empty source rectangle would mean the whole image to Qt.
    if (nWidth <= 0 || nHeight <= 0)
        return TRUE;
    // Pixel for pixel, to the device pixels a fill of the same rectangle would cover.
    const CRect source = DevicePixels(pSrcDC->m_ratio).Covering(CRect{xSrc, ySrc, xSrc + nWidth, ySrc + nHeight});
    CRect target{x, y, x + nWidth, y + nHeight};
    LPtoDP(&target);
    m_painter->setCompositionMode(QPainter::CompositionMode_Source);
    UseDevicePixels();
    m_painter->drawImage(QRect(target.left, target.top, source.Width(), source.Height()), *pSrcDC->m_pPixels, AsQRect(source));
    ApplyOrigins();
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return TRUE;
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    const CPoint previous = m_viewportOrg;
    m_viewportOrg.x += nWidth;
    m_viewportOrg.y += nHeight;
    ApplyOrigins();
    return previous;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    const CPoint previous = m_viewportOrg;
    m_viewportOrg = {x, y};
    ApplyOrigins();
    return previous;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    const CPoint previous = m_windowOrg;
    m_windowOrg = {x, y};
    ApplyOrigins();
    return previous;
}

int CDC::SetMapMode(int nMapMode)
{
    const int previous = m_nMapMode;
    m_nMapMode = nMapMode;  // only MM_TEXT (one logical unit per pixel) is drawn
    return previous;
}

CPoint CDC::SetBrushOrg(int x, int y)
{
    const CPoint previous = m_brushOrg;
    m_brushOrg = {x, y};  // solid brushes only: the origin changes nothing visible
    return previous;
}

int CDC::IntersectClipRect(const CRect* lpRect)
{
    // Kept with the origins applied: the clipping region does not move with later origin changes.
    CRect clip = Offset(*lpRect);
    if (m_clip) {
        clip.left = std::max(clip.left, m_clip->left);
        clip.top = std::max(clip.top, m_clip->top);
        clip.right = std::min(clip.right, m_clip->right);
        clip.bottom = std::min(clip.bottom, m_clip->bottom);
    }
    m_clip = clip;
    if (m_painter) {
        UseDevicePixels();  // a clip set in device pixels stays there whatever the transform
        m_painter->setClipRect(AsQRect(DeviceClip()));
        ApplyOrigins();
    }
    return 1;
}

int CDC::GetClipBox(CRect* lpRect) const
{
    CRect box{};
    if (m_clip)
        box = *m_clip;
    else if (m_pBitmap)
        box = CRect{0, 0, m_pBitmap->LogicalSize().width(), m_pBitmap->LogicalSize().height()};
    const CPoint o = OriginOffset();
    *lpRect = CRect{box.left - o.x, box.top - o.y, box.right - o.x, box.bottom - o.y};
    return box.right > box.left && box.bottom > box.top ? SIMPLEREGION : NULLREGION;
}

void CDC::LPtoDP(CRect* lpRect) const { *lpRect = DevicePixels(m_ratio).Covering(Offset(*lpRect)); }

void CDC::ResetClip()
{
    m_clip.reset();
    if (m_painter)
        m_painter->setClipping(false);
}

int CDC::SetBkMode(int nBkMode)
{
    const int previous = m_nBkMode;
    m_nBkMode = nBkMode;
    return previous;
}

UINT CDC::SetTextAlign(UINT nFlags)
{
    const UINT previous = m_nTextAlign;
    m_nTextAlign = nFlags;  // left, top, no current-position update: the only alignment drawn
    return previous;
}
